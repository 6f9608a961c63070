// The grouped flyers: their volleys at a craft below, closing while the hero is on foot, waves
// that open one after another as the lower wave falls, the quicker reload of a wave's
// survivors, the heavy flyer ev_flying7 stands in for, and the waves that could never open.
#include "game/enemies/grouped_flyers.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/framework/sound.hpp"
#include "game/kinds.hpp"
#include "runtime/world.hpp"
#include "support/blasts.hpp"
#include "support/craft_room.hpp"

namespace {

using game::GroupedFlyer;
using test::CraftRoom;

constexpr double kFlyerX = 480, kFlyerY = 150;

std::vector<GroupedFlyer*> flyers(rt::World& w) {
    std::vector<GroupedFlyer*> out;
    for (rt::Instance* i : w.all(game::kEvFlying6)) out.push_back(static_cast<GroupedFlyer*>(i));
    return out;
}

GroupedFlyer* flyer(rt::World& w) {
    rt::Instance* i = w.first(game::kEvFlying6);
    return i ? static_cast<GroupedFlyer*>(i) : nullptr;
}

// The hero's place as the enemies read it: in a craft or on foot at (x, y).
void put_player(CraftRoom& r, double x, double y, bool in_craft) {
    r.gs.stage.play_x = x;
    r.gs.stage.play_y = y;
    r.gs.stage.play_in_veh = in_craft ? 1 : 0;
}

std::vector<game::LazerFire*> bullets(rt::World& w) {
    std::vector<game::LazerFire*> out;
    for (rt::Instance* i : w.all(game::kLazerFire)) out.push_back(static_cast<game::LazerFire*>(i));
    return out;
}

// Hurting hits until it goes; how many it took.
int hits_to_destroy(rt::World& w, GroupedFlyer* f) {
    const rt::Handle id = f->id;
    int n = 0;
    while (w.find(id) && n < 100) {
        game::enemy_hit(*f, true, 1);
        ++n;
    }
    return n;
}

TEST(GroupedFlyers, HitsExplosionLifeBarAndVolleyByKind) {
    struct Case {
        const char* kind;
        int hits;
        double lifebar;
        int bullets;
        const char* bullet_sprite;
    };
    const Case cases[] = {
        {"ev_flying6", 10, 0, 3, "spr_en_bullet3"},
        {"ev_flying7", 20, 1, 5, "spr_bullet_orange_large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CraftRoom r({{c.kind, kFlyerX, kFlyerY}});
        rt::World& w = r.world();
        put_player(r, kFlyerX, kFlyerY + 120, true);
        r.step();
        ASSERT_EQ(w.count(game::kEvFlying7), 0) << "the stand-in is gone";
        GroupedFlyer* f = flyer(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->hits, c.hits);
        EXPECT_EQ(f->lifebar, c.lifebar);
        // It fired its volley at once at the craft straight below.
        const auto shots = bullets(w);
        ASSERT_EQ(static_cast<int>(shots.size()), c.bullets);
        for (game::LazerFire* b : shots) {
            EXPECT_EQ(b->sprite_index, w.sprites().find(c.bullet_sprite));
            // Made at (x + 2, y + 4) and moved once since.
            EXPECT_NEAR(b->x - b->hspeed(), f->xstart + 2, 1e-9);
            EXPECT_NEAR(b->y - b->vspeed(), f->ystart + 4, 1e-9);
            EXPECT_EQ(b->image_angle, 270);
        }
        for (game::LazerFire* b : shots) w.destroy(b);
        // Every hit but the last sounds; the last leaves an explosion of 32.
        r.gs.sound.sfx_playing[game::SFX_ENEMY_HIT] = 0;
        game::enemy_hit(*f, true, 1);
        EXPECT_GT(r.gs.sound.sfx_playing[game::SFX_ENEMY_HIT], 0);
        EXPECT_EQ(hits_to_destroy(w, f), c.hits - 1);
        const auto b = test::blasts(w);
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].size, 32);
        EXPECT_EQ(w.count(game::kEnemyView), 0) << "its probe went with it";
    }
}

TEST(GroupedFlyers, VolleysAtTheCraftBelow) {
    // The small flyer: three bullets at 1.5, 2 and 2.5, straight down (firetype 0) or each at
    // the craft within 5 degrees (1), the type switching at random before a volley. The heavy
    // one: five at 2, fanned from 220 to 320 degrees, whatever the type.
    struct Case {
        const char* kind;
        std::vector<double> speeds;
        std::vector<double> fan;  // empty: by the type
    };
    const Case cases[] = {
        {"ev_flying6", {1.5, 2, 2.5}, {}},
        {"ev_flying7", {2, 2, 2, 2, 2}, {220, 245, 270, 295, 320}},
    };
    const double craft_dx = 40, craft_dy = 150;  // below and to the right, in the cone
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CraftRoom r({{c.kind, kFlyerX, kFlyerY}});
        rt::World& w = r.world();
        put_player(r, kFlyerX + craft_dx, kFlyerY + craft_dy, true);
        std::map<double, int> types;
        for (int f = 0; f < 2000 && types.size() < 2; ++f) {
            r.step();
            const auto shots = bullets(w);
            if (shots.empty()) continue;
            GroupedFlyer* e = flyer(w);
            ASSERT_NE(e, nullptr);
            ASSERT_EQ(shots.size(), c.speeds.size());
            const double sx = shots[0]->x, sy = shots[0]->y;
            const double aim = rt::point_direction(sx, sy, r.gs.stage.play_x, r.gs.stage.play_y);
            for (size_t i = 0; i < shots.size(); ++i) {
                EXPECT_EQ(shots[i]->speed(), c.speeds[i]);
                const double d = shots[i]->direction();
                if (!c.fan.empty())
                    EXPECT_NEAR(d, c.fan[i], 1e-9);
                else if (e->firetype == 0)
                    EXPECT_NEAR(d, 270, 1e-9);
                else
                    EXPECT_LE(std::abs(rt::angle_difference(d, aim)), 5);
            }
            types[e->firetype] += 1;
            for (game::LazerFire* b : shots) w.destroy(b);
        }
        EXPECT_EQ(types.size(), 2u) << "both types came up";
    }
}

TEST(GroupedFlyers, SeesTheCraftOnlyStrictlyInsideTheCone) {
    // Straight down is 270; 240 and 300 are out.
    struct Case {
        double dir;
        bool fires;
    };
    const Case cases[] = {{270, true},  {241, true}, {299, true}, {240, false},
                          {300, false}, {90, false}, {180, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        CraftRoom r({{"ev_flying6", kFlyerX, kFlyerY}});
        rt::World& w = r.world();
        put_player(r, kFlyerX + rt::lengthdir_x(100, c.dir), kFlyerY + rt::lengthdir_y(100, c.dir),
                   true);
        EXPECT_EQ(game::below_in_cone(kFlyerX, kFlyerY, r.gs.stage.play_x, r.gs.stage.play_y),
                  c.fires);
        r.step();
        EXPECT_EQ(!bullets(w).empty(), c.fires);
    }
}

TEST(GroupedFlyers, CloseWhileTheHeroIsOnFootAndReopenInTheCraft) {
    CraftRoom r({{"ev_flying6", kFlyerX, kFlyerY},
                 {"ev_flying6", kFlyerX + 100, kFlyerY, "shielded = 1\ngroup = 1"}});
    rt::World& w = r.world();
    // Only an open flyer closes; the one closed by its wave stays as it is.
    put_player(r, 100, 300, false);
    r.step(200);
    auto all = flyers(w);
    ASSERT_EQ(all.size(), 2u);
    GroupedFlyer* open = all[0]->group == 0 ? all[0] : all[1];
    GroupedFlyer* waiting = all[0]->group == 0 ? all[1] : all[0];
    EXPECT_EQ(open->shielded, 1);
    EXPECT_EQ(open->tempshielded, 1);
    EXPECT_EQ(open->image_index, 7) << "folded shut";
    EXPECT_EQ(waiting->tempshielded, 0);
    // A shot at a closed flyer only flashes its shield.
    r.gs.sound.sfx_playing[game::SFX_ENEMY_HIT] = 0;
    game::enemy_hit(*open, true, 1);
    EXPECT_EQ(open->hits, 10);
    EXPECT_EQ(open->shieldeffect, 10);
    EXPECT_EQ(r.gs.sound.sfx_playing[game::SFX_ENEMY_HIT], 0);
    // In the craft again: the one closed by the hero opens on the next step, and unfolds over
    // 28 frames; the wave's stays shut.
    put_player(r, 100, 300, true);
    r.step();
    EXPECT_EQ(open->shielded, 0);
    EXPECT_EQ(open->tempshielded, 0);
    EXPECT_EQ(waiting->shielded, 1);
    r.step(27);
    EXPECT_EQ(open->image_index, 0);
}

TEST(GroupedFlyers, DriftJittersAboutHomeUnlessTheCraftIsBelow) {
    CraftRoom r({{"ev_flying6", kFlyerX, kFlyerY}});
    rt::World& w = r.world();
    put_player(r, kFlyerX + 300, kFlyerY - 50, true);  // above and aside: out of sight
    double farthest = 0;
    for (int f = 0; f < 600; ++f) {
        r.step();
        GroupedFlyer* e = flyer(w);
        farthest = std::max({farthest, std::abs(e->x - kFlyerX), std::abs(e->y - kFlyerY)});
    }
    EXPECT_LE(farthest, 1) << "at most a pixel from home";
    // The craft well below: it roams up to 20 px aside and sinks a quarter to a half of the way
    // down to the craft's height.
    const double craft_y = kFlyerY + 200;
    double lowest = kFlyerY, widest = 0;
    put_player(r, kFlyerX, craft_y, true);
    for (int f = 0; f < 900; ++f) {
        r.step();
        for (rt::Instance* b : w.all(game::kLazerFire)) w.destroy(b);
        GroupedFlyer* e = flyer(w);
        ASSERT_NE(e, nullptr);
        lowest = std::max(lowest, e->y);
        widest = std::max(widest, std::abs(e->x - kFlyerX));
    }
    EXPECT_GT(lowest, kFlyerY + 30);
    EXPECT_LE(lowest, kFlyerY + 0.5 * 200);
    EXPECT_GT(widest, 5);
    EXPECT_LE(widest, 20);
}

// rm5_v2's forty flyers: waves 1 to 8 of three, 9 to 12 of four; 1, 5 and 9 start open.
std::vector<test::PlacedObject> wave_chains() {
    std::vector<test::PlacedObject> out;
    for (int g = 1; g <= 12; ++g) {
        const int size = g <= 8 ? 3 : 4;
        const bool open = g == 1 || g == 5 || g == 9;
        for (int k = 0; k < size; ++k)
            out.push_back({"ev_flying6", 100.0 + 60 * g, 60.0 + 20 * k,
                           "group = " + std::to_string(g) + "\nshielded = " + (open ? "0" : "1")});
    }
    return out;
}

std::map<int, bool> waves_open(rt::World& w) {
    std::map<int, bool> out;
    for (GroupedFlyer* f : flyers(w)) {
        const int g = static_cast<int>(f->group);
        const bool open = f->shielded == 0;
        if (out.contains(g)) {
            EXPECT_EQ(out[g], open) << "wave " << g << " is open as one";
        }
        out[g] = open;
    }
    return out;
}

TEST(GroupedFlyers, FortyFlyersInThreeChainsOpenOneWaveAtATime) {
    CraftRoom r(wave_chains(), 960, 540);
    rt::World& w = r.world();
    put_player(r, 40, 10, true);  // above them all: nobody fires, nobody closes
    r.step();
    ASSERT_EQ(flyers(w).size(), 40u);
    EXPECT_TRUE(r.messages.empty()) << r.messages.front();
    std::map<int, bool> want;
    for (int g = 1; g <= 12; ++g) want[g] = g == 1 || g == 5 || g == 9;
    EXPECT_EQ(waves_open(w), want);
    // Destroy waves in the order a pilot might, one flyer at a time; a wave opens only once
    // the last of the wave below falls, and the last wave of a chain opens nothing.
    for (int g : {1, 2, 5, 3, 9, 4, 6, 10, 7, 11, 8, 12}) {
        SCOPED_TRACE("wave " + std::to_string(g));
        std::vector<GroupedFlyer*> members;
        for (GroupedFlyer* f : flyers(w))
            if (f->group == g) members.push_back(f);
        ASSERT_FALSE(members.empty());
        for (size_t k = 0; k < members.size(); ++k) {
            ASSERT_EQ(members[k]->shielded, 0) << "it is open when the pilot gets to it";
            hits_to_destroy(w, members[k]);
            const bool last = k + 1 == members.size();
            const bool chain_end = g == 4 || g == 8 || g == 12;
            if (last && !chain_end) want[g + 1] = true;
            want.erase(last ? g : -1);
            EXPECT_EQ(waves_open(w), want);
        }
    }
    EXPECT_TRUE(flyers(w).empty());
    EXPECT_TRUE(r.messages.empty()) << r.messages.front();
}

TEST(GroupedFlyers, EachLossMakesTheWavesSurvivorsReloadTenFramesSooner) {
    std::vector<test::PlacedObject> four;
    for (int k = 0; k < 4; ++k) four.push_back({"ev_flying6", 300.0 + 40 * k, 100, "group = 1"});
    four.push_back({"ev_flying6", 700, 100, "group = 2"});
    CraftRoom r(four);
    rt::World& w = r.world();
    put_player(r, 40, 380, true);
    r.step();
    auto all = flyers(w);
    GroupedFlyer* other_wave = nullptr;
    std::vector<GroupedFlyer*> wave;
    for (GroupedFlyer* f : all) {
        if (f->group == 1)
            wave.push_back(f);
        else
            other_wave = f;
    }
    ASSERT_EQ(wave.size(), 4u);
    ASSERT_NE(other_wave, nullptr);
    for (int lost = 1; lost <= 3; ++lost) {
        hits_to_destroy(w, wave[lost - 1]);
        EXPECT_EQ(wave[3]->canfiremax, 70 - 10 * lost);
    }
    EXPECT_EQ(other_wave->canfiremax, 70) << "another wave's reload is its own";
}

TEST(GroupedFlyers, HeavyFlyerHasItsLifeBarAndScaledReloadWhateverThePlacingOrder) {
    struct Case {
        double skill;
        double reload;
    };
    const Case skills[] = {{0, 140}, {1, 98}, {2, 81}};
    for (const Case& s : skills) {
        for (bool stand_in_first : {true, false}) {
            SCOPED_TRACE("skill " + std::to_string(s.skill) +
                         (stand_in_first ? ", stand-in first" : ", stand-in last"));
            const test::PlacedObject heavy{"ev_flying7", kFlyerX, kFlyerY,
                                           "group = 3\nshielded = 1"};
            const test::PlacedObject opener{"ev_flying6", kFlyerX + 60, kFlyerY, "group = 2"};
            std::vector<test::PlacedObject> objs = {{"room_control", 0, 0},
                                                    {"player_start", 200, CraftRoom::kFloor}};
            objs.insert(stand_in_first ? objs.begin() : objs.end(), {heavy, opener});
            CraftRoom r(objs, CraftRoom::kWidth, CraftRoom::kHeight, true);
            r.gs.opt.opt_skill = s.skill;
            r.step(2);
            rt::World& w = r.world();
            GroupedFlyer* f = nullptr;
            for (GroupedFlyer* g : flyers(w))
                if (g->group == 3) f = g;
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->canfiremax, s.reload);
            EXPECT_EQ(f->lifebar, 1);
            EXPECT_EQ(f->lifebar_orig, 20);
            EXPECT_EQ(f->shielded, 1) << "it keeps the stand-in's wave";
            EXPECT_EQ(f->sprite_index, w.sprites().find(game::kSprEvFly7Shield));
        }
    }
}

TEST(GroupedFlyers, HeavyFlyerMadeAfterTheFirstFramesSetUpStillGetsItsBarAndReload) {
    CraftRoom r({{"room_control", 0, 0}, {"player_start", 200, CraftRoom::kFloor}},
                CraftRoom::kWidth, CraftRoom::kHeight, true);
    r.gs.opt.opt_skill = 2;
    r.step(5);
    rt::World& w = r.world();
    rt::Instance* p = w.create(game::kEvFlying7, kFlyerX, kFlyerY);
    ASSERT_NE(p, nullptr);
    // A stand-in the first frame's set-up met, stepping only after it.
    static_cast<game::EnemyParent*>(p)->skill_update = 1;
    r.step();
    GroupedFlyer* f = flyer(w);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->canfiremax, 81);
    EXPECT_EQ(f->lifebar_orig, 20);
}

TEST(GroupedFlyers, AClosedWaveWithNobodyBelowItIsNamedAndOpens) {
    struct Case {
        const char* what;
        std::vector<test::PlacedObject> objects;
        std::map<int, bool> open_after;
        size_t messages;
    };
    const Case cases[] = {
        {"a closed wave 0",
         {{"ev_flying6", 300, 100, "shielded = 1"}, {"ev_flying6", 340, 100, "shielded = 1"}},
         {{0, true}},
         2},
        {"a gap in the numbers",
         {{"ev_flying6", 300, 100, "group = 1"},
          {"ev_flying6", 340, 100, "group = 3\nshielded = 1"},
          {"ev_flying6", 380, 100, "group = 4\nshielded = 1"}},
         {{1, true}, {3, true}, {4, false}},
         1},
        {"a closed wave whose lower wave is closed too",
         {{"ev_flying6", 300, 100, "group = 1\nshielded = 1"},
          {"ev_flying6", 340, 100, "group = 2\nshielded = 1"}},
         {{1, true}, {2, false}},
         1},
        {"a whole chain", wave_chains(), {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CraftRoom r(c.objects);
        rt::World& w = r.world();
        put_player(r, 40, 380, true);
        r.step();
        ASSERT_EQ(r.messages.size(), c.messages);
        for (const std::string& m : r.messages) {
            EXPECT_NE(m.find("ev_flying6"), std::string::npos) << m;
            EXPECT_NE(m.find("object"), std::string::npos) << m;
            EXPECT_NE(m.find("opens"), std::string::npos) << m;
        }
        if (!c.open_after.empty()) {
            EXPECT_EQ(waves_open(w), c.open_after);
        }
        r.step(10);
        EXPECT_EQ(r.messages.size(), c.messages) << "said once";
    }
}

TEST(GroupedFlyers, SettingsLoadWithoutAMessage) {
    CraftRoom r({{"ev_flying6", 300, 100,
                  "group = 2\nshielded = 0\ngroup_id = 1\nhits = 12\ncanfiremax = 50\n"
                  "canfire = canfiremax\nmyView.maxDist = 300"},
                 {"ev_flying7", 400, 100, "group = 2\nshielded = 0\ngroup_id = 1"}});
    r.step();
    EXPECT_TRUE(r.messages.empty()) << r.messages.front();
    GroupedFlyer* f = nullptr;
    for (GroupedFlyer* g : flyers(r.world()))
        if (g->lifebar == 0) f = g;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->hits, 12);
    EXPECT_EQ(f->canfiremax, 50);
}

}  // namespace
