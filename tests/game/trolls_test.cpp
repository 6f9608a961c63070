// The troll by a moving platform in a small room made in code: what wakes it, its dip and
// sweeps, the length of a move, its shots, what a hidden troll takes, what kills it, its sight,
// and the room data it needs (its platform and the ends of its run).
#include "game/enemies/trolls.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kinds.hpp"
#include "support/creature_room.hpp"

namespace {

using test::FlyerRoom;
using test::load_placed;
using test::num;
using test::placed_at;

constexpr double kSpotX = 200, kSpotY = 200;  // its hole
constexpr double kLx = 120, kLr = 360;        // its run

struct TrollRoom {
    FlyerRoom room;
    rt::Instance* plat = nullptr;
    game::Troll* troll = nullptr;
    explicit TrollRoom(double skill = 0) {
        room.gs().opt.opt_skill = skill;
        plat = room.world().create(game::kPlatMove1, kSpotX - 40, kSpotY - 8);
        troll = room.make<game::Troll>(game::kTroll1, kSpotX, kSpotY);
        troll->lx = kLx;
        troll->lr = kLr;
    }
    game::StageState& st() { return room.gs().stage; }
    void wake() {
        st().player_on_plat = plat->id;
        room.step();
    }
};

TEST(Troll, OnlyThePlayerOnItsPlatformWakesIt) {
    struct Case {
        const char* what;
        int on;  // 0 its platform, 1 another, 2 none, 3 the stage's start value
        bool wakes;
    };
    const Case cases[] = {{"its platform", 0, true},
                          {"another platform", 1, false},
                          {"no platform", 2, false},
                          {"the stage's start", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrollRoom t;
        rt::Instance* other = t.room.world().create(game::kPlatMove1, 400, 100);
        const double on[] = {static_cast<double>(t.plat->id), static_cast<double>(other->id),
                             static_cast<double>(rt::kNoone), 0};
        t.st().player_on_plat = on[c.on];
        game::enemy_alert(*t.troll);
        t.room.step(50);
        EXPECT_EQ(t.troll->mode == game::TrollMode::kChase, c.wakes);
    }
}

// Out for good: after the player left its platform it goes on sweeping and firing.
TEST(Troll, ComesOutDipsThenSweepsForGood) {
    TrollRoom t;
    t.wake();
    t.st().player_on_plat = rt::kNoone;
    t.room.step(20);
    EXPECT_TRUE(game::shows(*t.troll, t.troll->flysprite)) << "out in 20 frames";
    std::vector<double> ends;
    int shots = 0;
    double last = t.troll->targx;
    for (int f = 0; f < 1000; ++f) {
        t.room.step();
        shots += static_cast<int>(t.room.world().count(game::kLazerFire) > 0);
        if (t.troll->targx != last) {
            last = t.troll->targx;
            ends.push_back(last);
            EXPECT_GE(t.troll->targy, kSpotY - 31);
            EXPECT_LE(t.troll->targy, kSpotY - 26);
        }
    }
    EXPECT_EQ(t.troll->mode, game::TrollMode::kChase);
    ASSERT_GE(ends.size(), 4u);
    for (size_t k = 1; k < ends.size(); ++k) EXPECT_NE(ends[k], ends[k - 1]);
    EXPECT_GT(shots, 0);
}

// The dip goes 10 px down at its spot; its first sweep then goes to the left end while the
// player walks right, else to the right end.
TEST(Troll, FirstSweepByThePlayersWalk) {
    struct Case {
        double hspeed, first_end;
    };
    for (const Case& c : {Case{1.5, kLx}, Case{0, kLr}, Case{-1.5, kLr}}) {
        SCOPED_TRACE(c.hspeed);
        TrollRoom t;
        t.st().play_hspeed = c.hspeed;
        t.wake();
        EXPECT_EQ(t.troll->targx, kSpotX);
        EXPECT_EQ(t.troll->targy, kSpotY + 10);
        int f = 0;
        while (t.troll->targx == kSpotX && f++ < 200) t.room.step();
        EXPECT_EQ(t.troll->targx, c.first_end);
    }
}

// An end of its run at its own spot is a sweep like any other: it does not dip again, and
// goes on to the other end.
TEST(Troll, AnEndAtItsSpotIsNoSecondDip) {
    TrollRoom t;
    t.troll->lx = kSpotX;
    t.st().play_hspeed = 1;  // the first sweep goes to lx, its own x
    t.wake();
    std::vector<double> targets = {t.troll->targx};
    for (int f = 0; f < 600; ++f) {
        t.room.step();
        if (t.troll->targx != targets.back() || t.troll->targing == 0) {
            if (t.troll->targx != targets.back()) targets.push_back(t.troll->targx);
        }
    }
    ASSERT_GE(targets.size(), 3u);
    EXPECT_EQ(targets[1], kLr) << "from its spot, lx, it sweeps on to lr";
    for (size_t k = 2; k < targets.size(); ++k) EXPECT_NE(targets[k], targets[k - 1]);
}

TEST(Troll, MoveLengthsByChaseSpeed) {
    struct Case {
        double skill, chase_speed;  // 0: its own by skill
        int frames;
    };
    const Case cases[] = {{0, 0, 67}, {1, 0, 63}, {2, 0, 50}, {2, 0.008, 125}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.skill) + " " + std::to_string(c.chase_speed));
        TrollRoom t(c.skill);
        if (c.chase_speed > 0) t.troll->chase_speed = c.chase_speed;
        t.wake();  // the dip starts in this frame
        int frames = 1;
        while (t.troll->targing == 1 && frames < 500) {
            t.room.step();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(t.troll->y, kSpotY + 10);
    }
}

// Left of its run's middle it fires at 178 to 182 degrees, right of it at 358 to 2, only near
// the end of a move and well above its spot.
TEST(Troll, FiresOutwardNearEachEnd) {
    TrollRoom t(2);
    t.wake();
    int left = 0, right = 0;
    for (int f = 0; f < 800; ++f) {
        t.room.step();
        for (rt::Instance* i : t.room.world().all(game::kLazerFire)) {
            auto* b = static_cast<game::LazerFire*>(i);
            if (b->step != 0) continue;
            EXPECT_LT(b->y - 4, kSpotY - 25);
            EXPECT_GT(t.troll->targp, 0.8);
            const double d = b->direction();
            if (b->x < (kLx + kLr) / 2) {
                ++left;
                EXPECT_GE(d, 178);
                EXPECT_LT(d, 182);
            } else {
                ++right;
                EXPECT_TRUE(d >= 358 || d < 2) << d;
            }
        }
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
}

TEST(Troll, HiddenShotsCostNothingAndHitsToDieBySkill) {
    for (int skill = 0; skill < 3; ++skill) {
        SCOPED_TRACE(skill);
        TrollRoom t(skill);
        test::stage_sounds(t.room);
        game::Troll* tr = t.troll;
        EXPECT_TRUE(game::enemy_hit(*tr, true, 1));
        EXPECT_EQ(tr->hits, 6 + 2 * skill);
        EXPECT_EQ(tr->hiteffect, 0);
        EXPECT_GT(t.room.gs().sound.sfx_playing[game::SFX_ENEMY_HIT], 0);
        t.wake();
        const test::Killed k = test::hit_until_gone(t.room, *tr, 50);
        EXPECT_EQ(k.hits, 6 + 2 * skill);
        EXPECT_TRUE(k.always_sounded);
        EXPECT_TRUE(test::explosion_is(t.room, 32, k.x, k.y));
        t.room.step();
        EXPECT_EQ(t.room.count(game::kEnemyView), 0);
    }
}

TEST(Troll, SightFromItsHole) {
    struct Case {
        double dx;
        bool wall;
    };
    for (const Case& c : {Case{30, false}, Case{100, false}, Case{-100, false}, Case{240, false},
                          Case{100, true}}) {
        SCOPED_TRACE(c.dx);
        FlyerRoom room;
        room.walls(0, 480, kSpotY + 8);
        auto* tr = room.make<game::Troll>(game::kTroll1, 200, kSpotY + 8);
        if (c.wall) test::wall_column(room, 250, kSpotY - 56, kSpotY + 8);
        test::stand_player(room, 200 + c.dx, kSpotY + 8);
        EXPECT_EQ(test::frames_until_seen(room, *tr, c.wall ? 600 : 60) > 0, !c.wall);
    }
}

// Without a moving platform it is reported and comes out at its first sighting, so it can be
// shot and the stage cleared.
TEST(Troll, WithoutAPlatformItWakesWhenItSeesThePlayer) {
    std::vector<rt::PlacedInstance> all = {
        placed_at(1, "troll1", kSpotX, kSpotY, {num("lx", kLx), num("lr", kLr)})};
    const std::vector<std::string> m = load_placed(all);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NE(m[0].find("rm_test_placed.tmj: object 1: troll1"), std::string::npos) << m[0];
    EXPECT_NE(m[0].find("has no moving platform"), std::string::npos) << m[0];

    FlyerRoom room;
    auto* tr = room.make<game::Troll>(game::kTroll1, kSpotX, kSpotY);
    room.gs().stage.player_on_plat = rt::kNoone;
    room.step(30);
    EXPECT_EQ(tr->mode, game::TrollMode::kHide);
    game::enemy_alert_seen(*tr);
    room.step();
    EXPECT_EQ(tr->mode, game::TrollMode::kChase);
}

// Placed as rooms place it: the ends of its run and a slower chase, no message; a missing end
// is named, and that end is its own x.
TEST(Troll, SettingsRoomsGive) {
    struct Case {
        std::vector<rt::Setting> settings;
        std::vector<const char*> messages;
    };
    const Case cases[] = {
        {{num("lx", 152), num("lr", 285)}, {}},
        {{num("lx", 162), num("lr", 370), num("chase_speed", 0.008)}, {}},
        {{num("lx", 251), num("lr", 365), num("hits", 3), num("myView.maxDist", 220)}, {}},
        {{num("lr", 285)}, {"has no 'lx' setting"}},
        {{}, {"has no 'lx' setting", "has no 'lr' setting"}},
        {{num("lx", 1), num("lr", 2), num("chase_speed", 0)}, {"'chase_speed' 0"}},
    };
    for (const Case& c : cases) {
        std::vector<rt::PlacedInstance> all = {placed_at(2, "plat_move1", kSpotX - 40, kSpotY - 8),
                                               placed_at(1, "troll1", kSpotX, kSpotY, c.settings)};
        const std::vector<std::string> m = load_placed(all);
        ASSERT_EQ(m.size(), c.messages.size());
        for (size_t k = 0; k < m.size(); ++k) {
            EXPECT_NE(m[k].find("object 1: troll1"), std::string::npos) << m[k];
            EXPECT_NE(m[k].find(c.messages[k]), std::string::npos) << m[k];
        }
    }
    // chase_speed from the room holds at every skill; a missing end is its own x.
    for (int skill = 0; skill < 3; ++skill) {
        FlyerRoom room;
        room.gs().opt.opt_skill = skill;
        auto* tr = room.make<game::Troll>(game::kTroll1, kSpotX, kSpotY);
        EXPECT_EQ(tr->lx, kSpotX);
        EXPECT_EQ(tr->lr, kSpotX);
    }
}

}  // namespace
