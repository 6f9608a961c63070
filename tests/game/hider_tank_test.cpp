// The hider and the tank on a platform in a small room made in code: the stretch each measures,
// the hider's wake zone, its hidden frames and its speed-up, the tank's goal, volleys, push
// and drive, what kills them, and the settings rooms give them.
#include "game/enemies/hider_tank.hpp"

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
using test::placed_floor;

constexpr double kFloor = 200;                 // the platform's top
constexpr double kFloorL = 80, kFloorR = 400;  // its ends

void floor(FlyerRoom& room) {
    room.platforms(kFloorL, kFloorR, kFloor);
}

// Steps until `done` holds, at most `limit` frames; the frames it took, or -1.
template <class F>
int frames_until(FlyerRoom& room, int limit, F done) {
    for (int f = 1; f <= limit; ++f) {
        room.step();
        if (done()) return f;
    }
    return -1;
}

// --- The hider --------------------------------------------------------------------------------

TEST(Hider, RunEndsFromThePlatformAndTheSolidsBesideIt) {
    struct Case {
        const char* what;
        double wall_right_edge;  // 0: none
        double l, r;
    };
    const Case cases[] = {
        {"the platform's ends, 8 px in", 0, kFloorL + 8, kFloorR - 8},
        {"a block on the platform, 6 px from it", 136, 142, kFloorR - 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlyerRoom room;
        floor(room);
        if (c.wall_right_edge > 0)
            room.walls(c.wall_right_edge - 16, c.wall_right_edge, kFloor - 16);
        auto* h = room.make<game::Hider>(game::kHider, 200, kFloor);
        EXPECT_EQ(h->l, c.l);
        EXPECT_EQ(h->r, c.r);
        EXPECT_EQ(h->mask_index, rt::kNone);  // back on its own mask
    }
}

// The player over its run from 58 px above its feet to 12 below wakes it; it comes out in 10
// frames, stays out while he is there and sinks 6 frames after he left.
TEST(Hider, WakesOnlyForThePlayerOverItsRun) {
    struct Case {
        double dx, above;
        bool wakes;
    };
    // Its run is 88 to 392 (the platform's ends 8 px in); it stands at 200 on 200.
    const Case cases[] = {{0, 50, true},  {0, 57, true},   {0, 58, false},  {0, 60, false},
                          {0, -11, true}, {0, -12, false}, {-120, 0, true}, {-121, 0, false},
                          {199, 0, true}, {200, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + " " + std::to_string(c.above));
        FlyerRoom room;
        floor(room);
        auto* h = room.make<game::Hider>(game::kHider, 200, kFloor);
        room.gs().stage.play_x = 200 + c.dx;
        room.gs().stage.play_y = kFloor - c.above;
        const int out = frames_until(room, 60, [&] { return game::shows(*h, h->spr); });
        EXPECT_EQ(out, c.wakes ? 10 : -1);
    }
}

TEST(Hider, SinksSixFramesAfterThePlayerLeftAndRestsSunk) {
    FlyerRoom room;
    floor(room);
    auto* h = room.make<game::Hider>(game::kHider, 200, kFloor);
    room.gs().stage.play_x = 200;
    room.gs().stage.play_y = kFloor;
    room.step(20);
    ASSERT_TRUE(game::shows(*h, h->spr));
    room.gs().stage.play_y = kFloor - 100;
    const int sunk = frames_until(room, 60, [&] { return h->hiding == 1; });
    EXPECT_EQ(sunk, 6);
    const double x = h->x;
    room.step(12);
    EXPECT_EQ(h->image_index, 6);
    room.step(30);
    EXPECT_EQ(h->x, x);  // still while sunk
}

TEST(Hider, ShotOnlyWhileOutAndFasterWithLaterHits) {
    FlyerRoom room;
    floor(room);
    test::stage_sounds(room);
    room.gs().stage.play_x = 200;
    room.gs().stage.play_y = kFloor - 100;  // outside its zone
    room.gs().opt.opt_skill = 2;
    auto* h = room.make<game::Hider>(game::kHider, 200, kFloor);
    EXPECT_DOUBLE_EQ(h->movesp, 1.2);
    // Hidden, then emerging: nothing lost, no flash, the hit still sounds.
    for (int emerging = 0; emerging < 2; ++emerging) {
        if (emerging) {
            room.gs().stage.play_y = kFloor;
            room.step(3);
            ASSERT_TRUE(game::shows(*h, h->hidespr));
        }
        EXPECT_TRUE(game::enemy_hit(*h, true, 1));
        EXPECT_EQ(h->hits, 20);
        EXPECT_EQ(h->hiteffect, 0);
        EXPECT_GT(room.gs().sound.sfx_playing[game::SFX_ENEMY_HIT], 0);
        room.step();
    }
    room.gs().stage.play_x = h->x;
    room.step(12);
    ASSERT_TRUE(game::shows(*h, h->spr));
    struct Mark {
        double hits, movesp;
    };
    std::vector<Mark> seen;
    const test::Killed k = test::hit_until_gone(room, *h, 30, [&] {
        seen.push_back({h->hits, h->movesp});
        room.gs().stage.play_x = h->x;  // kept over its run
    });
    EXPECT_EQ(k.hits, 20);
    ASSERT_EQ(seen.size(), 19u);
    EXPECT_EQ(seen[10].hits, 9);
    EXPECT_DOUBLE_EQ(seen[10].movesp, 1.21);
    EXPECT_EQ(seen[18].hits, 1);
    EXPECT_DOUBLE_EQ(seen[18].movesp, 1.29);
    EXPECT_TRUE(test::explosion_is(room, 24, k.x, k.y));
}

TEST(Hider, SpeedBySkill) {
    const double want[] = {1.0, 1.1, 1.2};
    for (int skill = 0; skill < 3; ++skill) {
        FlyerRoom room;
        floor(room);
        room.gs().opt.opt_skill = skill;
        EXPECT_DOUBLE_EQ(room.make<game::Hider>(game::kHider, 200, kFloor)->movesp, want[skill]);
    }
}

// It turns at its ends and never leaves its run; its first way out is away from the player.
TEST(Hider, RunsToAndFroWithinItsRun) {
    FlyerRoom room;
    floor(room);
    auto* h = room.make<game::Hider>(game::kHider, 200, kFloor);
    room.gs().stage.play_y = kFloor;
    room.gs().stage.play_x = 250;
    room.step(2);
    EXPECT_EQ(h->dir, -1);
    double lo = h->x, hi = h->x;
    for (int f = 0; f < 800; ++f) {
        room.gs().stage.play_x = h->x;
        room.step();
        lo = std::min(lo, h->x);
        hi = std::max(hi, h->x);
    }
    EXPECT_DOUBLE_EQ(lo, h->l);
    EXPECT_DOUBLE_EQ(hi, h->r);
}

// --- The tank ---------------------------------------------------------------------------------

struct ShotSeen {
    int frame;
    double x, y, speed, dir;
};

// A tank at 240 on the floor with the player at `px`, alerted; the shells of its first volley.
std::vector<ShotSeen> first_volley(FlyerRoom& room, game::Tank*& t, double config, double skill,
                                   double px) {
    floor(room);
    room.platforms(440, 480, kFloor - 40);  // the player's, above the shells
    room.gs().opt.opt_skill = skill;
    t = room.make<game::Tank>(game::kTank1, 240, kFloor);
    t->config = config;
    test::stand_player(room, px, kFloor - 40);
    game::enemy_alert(*t);
    std::vector<ShotSeen> shots;
    for (int f = 1; f <= 120; ++f) {
        room.step();
        for (rt::Instance* i : room.world().all(game::kLazerFire)) {
            auto* b = static_cast<game::LazerFire*>(i);
            if (b->step == 0) shots.push_back({f, b->x, b->y, b->speed(), b->direction()});
        }
    }
    return shots;
}

TEST(Tank, VolleyOfItsRowStandingAndPushedBack) {
    struct Case {
        double config, skill;
        std::vector<int> barrels;
        int slot_frames;
        double speed;
    };
    const Case cases[] = {
        {3, 1, {1, 2, 7, 6}, 5, 2.5},
        {1, 2, {7, 6, 5, 2, 2}, 5, 2.5},
        {2, 0, {2, 7, 6, 5, 2}, 10, 1.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("config " + std::to_string(c.config));
        FlyerRoom room;
        game::Tank* t = nullptr;
        const std::vector<ShotSeen> shots = first_volley(room, t, c.config, c.skill, 470);
        ASSERT_GE(shots.size(), c.barrels.size());
        for (size_t k = 0; k < c.barrels.size(); ++k) {
            EXPECT_DOUBLE_EQ(shots[k].speed, c.speed);
            EXPECT_DOUBLE_EQ(shots[k].dir, 0);
        }
        // Slots are slot_frames apart; every shell leaves from its barrel, the tank pushed 2 px
        // back first.
        const int first = shots[0].frame;
        int slot = 0;
        for (size_t k = 0; k < c.barrels.size(); ++k) {
            const auto& row = t->volley_row();
            while (row[static_cast<size_t>(slot)] < 0) ++slot;
            EXPECT_EQ(shots[k].frame, first + slot * c.slot_frames) << k;
            EXPECT_EQ(shots[k].y, game::tank_barrel_y(kFloor, c.barrels[k])) << k;
            ++slot;
        }
    }
}

TEST(Tank, ConfigThreePushesEightPixelsNotPastItsDrive) {
    for (double home : {240.0, kFloorL + 8 + 4}) {
        SCOPED_TRACE(home);
        FlyerRoom room;
        game::Tank* t = nullptr;
        floor(room);
        room.platforms(440, 480, kFloor - 40);
        t = room.make<game::Tank>(game::kTank1, home, kFloor);
        t->config = 3;
        test::stand_player(room, 470, kFloor - 40);
        game::enemy_alert(*t);
        double before = 0;
        int shells = 0;
        for (int f = 0; f < 60 && shells < 4; ++f) {
            const double x = t->x;
            room.step();
            const int now = room.count(game::kLazerFire);
            if (now > 0 && shells == 0) before = x;
            shells = now;
            if (t->firing == 1) {
                EXPECT_EQ(t->hspeed(), 0);
            }
        }
        EXPECT_EQ(shells, 4);
        EXPECT_DOUBLE_EQ(t->x, std::max(t->movel, before - 8));
        room.step(30);
        EXPECT_EQ(room.count(game::kLazerFire), 4);  // the last three slots fire nothing
    }
}

// It keeps its range on its own side of the player, or goes to his other side when its drive
// is too short for that; it faces him either way.
TEST(Tank, KeepsItsRangeOrCrossesToTheOtherSide) {
    struct Case {
        double home, px;
        double want, facing;
    };
    // Its drive is 80 to 400 from any home on this floor (its own mask measures it). The
    // player stands on a ledge above, so the tank may drive under him.
    const Case cases[] = {{240, 300, 220, 1},
                          {240, 120, 200, -1},
                          {240, 380, 300, 1},
                          {100, 150, 230, -1},
                          {380, 340, 260, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.px);
        FlyerRoom room;
        floor(room);
        auto* t = room.make<game::Tank>(game::kTank1, c.home, kFloor);
        t->config = 1;
        t->canfire = 1e9;  // never fires here
        room.platforms(c.px - 8, c.px + 8, kFloor - 60);
        test::stand_player(room, c.px, kFloor - 60);
        game::enemy_alert(*t);
        room.step(400);
        EXPECT_EQ(t->wantx, c.want);
        EXPECT_NEAR(t->x, c.want, 5);
        EXPECT_EQ(t->image_xscale, c.facing);
    }
}

// Its drive ends hold at the end of every frame, also driving into them at full speed.
TEST(Tank, NeverEndsAFrameOutsideItsDrive) {
    FlyerRoom room;
    floor(room);
    auto* t = room.make<game::Tank>(game::kTank1, 240, kFloor);
    t->config = 2;
    room.platforms(0, 40, kFloor - 60);
    test::stand_player(room, 20, kFloor - 60);  // off its platform, far left: it drives left
    t->range = -400;
    t->canfire = 1e9;  // never fires here: nothing but its drive moves it
    for (int f = 0; f < 900; ++f) {
        game::enemy_alert(*t);
        room.step();
        ASSERT_GE(t->x, t->movel) << f;
        ASSERT_LE(t->x, t->mover) << f;
    }
    EXPECT_EQ(t->x, t->movel);
}

TEST(Tank, AlertLastsSixHundredFramesThenItDrivesHome) {
    FlyerRoom room;
    floor(room);
    auto* t = room.make<game::Tank>(game::kTank1, 240, kFloor);
    t->config = 1;
    test::wall_column(room, 300, kFloor - 48, kFloor);  // no sighting after the first
    test::stand_player(room, 380, kFloor);
    game::enemy_alert(*t);
    room.step(599);
    EXPECT_GT(t->alert, 0);
    EXPECT_NE(t->x, 240);
    room.step(1);
    EXPECT_EQ(t->alert, 0);
    room.step(600);
    EXPECT_NEAR(t->x, 240, 1);
}

TEST(Tank, ThirtyFiveHitsAndAnExplosionAboveIt) {
    FlyerRoom room;
    floor(room);
    test::stage_sounds(room);
    auto* t = room.make<game::Tank>(game::kTank1, 240, kFloor);
    t->config = 1;
    const test::Killed k = test::hit_until_gone(
        room, *t, 100, [&] { EXPECT_EQ(t->alert, 0) << "a hit does not alert it"; });
    EXPECT_EQ(k.hits, 35);
    EXPECT_TRUE(k.always_sounded);
    EXPECT_TRUE(test::explosion_is(room, 24, k.x, k.y - 14));
    room.step();
    EXPECT_EQ(room.count(game::kEnemyView), 0);
}

TEST(Tank, SeesThePlayerInTheOpenButNotThroughAWall) {
    struct Case {
        double dx;
        bool wall;
    };
    const Case cases[] = {{30, false}, {100, false}, {-100, false}, {240, false}, {100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + (c.wall ? " behind a wall" : ""));
        FlyerRoom room;
        room.platforms(0, 480, kFloor);
        auto* t = room.make<game::Tank>(game::kTank1, 200, kFloor);
        t->config = 1;
        if (c.wall) test::wall_column(room, 250, kFloor - 64, kFloor);
        test::stand_player(room, 200 + c.dx, kFloor);
        EXPECT_EQ(test::frames_until_seen(room, *t, c.wall ? 600 : 60) > 0, !c.wall);
    }
}

// Placed as rooms place them: each row of the volley table, a range, no message; a missing or
// unknown row is named with its room file and object, and it fires the first row.
TEST(Tank, SettingsRoomsGiveAndBadRows) {
    struct Case {
        std::vector<rt::Setting> settings;
        const char* message;  // nullptr: none
    };
    const Case cases[] = {
        {{num("config", 1)}, nullptr},
        {{num("config", 2), num("range", 60)}, nullptr},
        {{num("config", 3), num("hits", 3), num("canfiremax", 40), num("myView.maxDist", 220)},
         nullptr},
        {{}, "has no 'config' setting; it fires row 1"},
        {{num("config", 4)}, "is not 1, 2 or 3; it fires row 1"},
        {{num("config", 2.5)}, "is not 1, 2 or 3; it fires row 1"},
    };
    for (const Case& c : cases) {
        std::vector<rt::PlacedInstance> all;
        placed_floor(all, 10, 160, 320, kFloor);
        all.push_back(placed_at(1, "tank1", 240, kFloor, c.settings));
        const std::vector<std::string> m = load_placed(all);
        if (!c.message) {
            EXPECT_TRUE(m.empty()) << m.front();
            continue;
        }
        ASSERT_EQ(m.size(), 1u);
        EXPECT_NE(m[0].find("rm_test_placed.tmj: object 1: tank1"), std::string::npos) << m[0];
        EXPECT_NE(m[0].find(c.message), std::string::npos) << m[0];
    }
}

TEST(Tank, BadRowFiresTheFirstRow) {
    FlyerRoom room;
    game::Tank* t = nullptr;
    const std::vector<ShotSeen> shots = first_volley(room, t, 7, 1, 470);
    ASSERT_GE(shots.size(), 3u);
    EXPECT_EQ(shots[0].y, game::tank_barrel_y(kFloor, 7));
    EXPECT_EQ(shots[1].y, game::tank_barrel_y(kFloor, 6));
}

// Placed off any platform, each keeps to its own x, and the room file says so.
TEST(HiderAndTank, OffAnyPlatformReportedAndStill) {
    for (const char* kind : {"hider", "tank1"}) {
        SCOPED_TRACE(kind);
        std::vector<rt::PlacedInstance> all = {placed_at(1, kind, 240, kFloor, {num("config", 1)})};
        if (std::string(kind) == "hider") all[0].settings.clear();
        const std::vector<std::string> m = load_placed(all);
        ASSERT_EQ(m.size(), 1u);
        EXPECT_NE(m[0].find("stands on no platform"), std::string::npos) << m[0];
        FlyerRoom room;
        auto* e = room.make<game::EnemyParent>(
            std::string(kind) == "hider" ? game::kHider : game::kTank1, 240, kFloor);
        room.gs().stage.play_x = 240;
        room.gs().stage.play_y = kFloor;
        game::enemy_alert(*e);
        room.step(200);
        EXPECT_EQ(e->x, 240);
    }
}

}  // namespace
