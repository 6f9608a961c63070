// The wall jumpers in a shaft made in code: the walls and landing heights they measure, the
// leap, wobble and wait, the kick that makes a resting walljumper2 leap (once its wobble is
// over), the bursts and the mirrored pair of shots, what kills them, their sight, and a side
// without a wall.
#include "game/enemies/wall_jumpers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "support/creature_room.hpp"

namespace {

using test::FlyerRoom;
using test::load_placed;
using test::placed_at;

// A shaft of two wall columns, its inner faces at 160 and 320, from 64 to 240, with a floor at
// 240 between them.
constexpr double kFaceL = 160, kFaceR = 320, kWallTop = 64, kFloor = 240;

void shaft(FlyerRoom& room) {
    test::wall_column(room, kFaceL - 16, kWallTop, kFloor + 16);
    test::wall_column(room, kFaceR, kWallTop, kFloor + 16);
    room.walls(kFaceL, kFaceR, kFloor);
}

game::WallJumper* jumper(FlyerRoom& room, rt::KindId kind, double x, double y) {
    return room.make<game::WallJumper>(kind, x, y);
}

TEST(WallJumper, ClingsToTheNearerWallAndMeasuresItsLandings) {
    struct Case {
        double x;
        double pos, clings_x;
    };
    for (const Case& c : {Case{200, 0, kFaceL + 12}, Case{290, 1, kFaceR - 12}}) {
        SCOPED_TRACE(c.x);
        FlyerRoom room;
        shaft(room);
        auto* j = jumper(room, game::kWallJumper2, c.x, 150);
        EXPECT_EQ(j->pos, c.pos);
        EXPECT_EQ(j->x, c.clings_x);
        EXPECT_EQ(j->y, 150);
        EXPECT_EQ(j->posx[0], kFaceL + 12);
        EXPECT_EQ(j->posx[1], kFaceR - 12);
        // Half its height and 4 px from the floor; from the wall's top by the wall's own
        // 8 px steps.
        const double b = 8 + 4;
        for (size_t side = 0; side < 2; ++side) {
            EXPECT_EQ(j->bot[side], kFloor - b);
            EXPECT_GE(j->top[side], kWallTop);
            EXPECT_LE(j->top[side], kWallTop + b);
        }
    }
}

// Alerted it leaps at 2 px a frame to a height on the other wall inside its landings, wobbles
// about 100 frames at that wall, waits 60 and leaps back; calm it stays.
TEST(WallJumper, LeapsWobblesWaitsAndLeapsBack) {
    FlyerRoom room;
    shaft(room);
    auto* j = jumper(room, game::kWallJumper1, 200, 150);
    room.step(10);
    EXPECT_EQ(j->jumping, 0) << "calm";
    std::vector<int> landings;
    for (int f = 1; f <= 800; ++f) {
        if (j->alert < 450) game::enemy_alert(*j);
        const double before = j->jumping;
        room.step();
        if (before == 1 && j->jumping == 1) {
            EXPECT_NEAR(rt::point_distance(j->xprevious, j->yprevious, j->x, j->y), 2, 1e-9);
        }
        if (before == 1 && j->jumping == 0) {
            landings.push_back(f);
            EXPECT_NEAR(j->x, j->posx[static_cast<size_t>(j->pos)], 3);  // wobbling already
            EXPECT_GE(j->y, j->top[static_cast<size_t>(j->pos)]);
            EXPECT_LE(j->y, j->bot[static_cast<size_t>(j->pos)]);
            EXPECT_EQ(j->y, std::round(j->y));
        }
    }
    ASSERT_GE(landings.size(), 3u);
    // Between landings: the wobble (101 frames), the wait (60) and the leap (about 68 px).
    for (size_t k = 1; k < landings.size(); ++k) {
        EXPECT_GE(landings[k] - landings[k - 1], 101 + 60 + 68 / 2);
        EXPECT_LE(landings[k] - landings[k - 1], 101 + 60 + 110);
    }
}

TEST(WallJumper, CalmsBelowFourHundredAndFinishesItsLeap) {
    FlyerRoom room;
    shaft(room);
    auto* j = jumper(room, game::kWallJumper3, 200, 150);
    game::enemy_alert(*j);
    int f = 0;
    while (j->jumping == 0 && f++ < 400) room.step();
    ASSERT_EQ(j->jumping, 1);
    j->alert = 401;
    room.step(2);
    EXPECT_EQ(j->alert, 0);
    EXPECT_EQ(j->jumping, 1);
    room.step(200);
    EXPECT_EQ(j->jumping, 0);
    EXPECT_EQ(j->pos, 1);
    room.step(600);
    EXPECT_EQ(j->pos, 1) << "no leap while calm";
}

// A jumper in flight over a resting walljumper2 kicks it into a leap of its own, alert or not;
// one kicked in its wobble holds its wall until the wobble is over and then leaps from there.
TEST(WallJumper, KicksARestingWallJumper2) {
    for (bool wobbling : {false, true}) {
        SCOPED_TRACE(wobbling ? "in its wobble" : "resting");
        FlyerRoom room;
        shaft(room);
        auto* kicker = jumper(room, game::kWallJumper1, 200, 150);
        auto* kicked = jumper(room, game::kWallJumper2, 290, 150);
        kicker->top = kicker->bot = {150, 150};  // it leaps level across the shaft
        if (wobbling) {
            kicked->osc = 1;
            kicked->oscperc = 0.1;
            kicked->oscm = -1;
        }
        game::enemy_alert(*kicker);
        int kicked_at = -1, left_at = -1;
        for (int f = 1; f <= 300; ++f) {
            kicker->alert = 600;
            room.step();
            if (kicked_at < 0 && (kicked->forcejump == 1 || kicked->jumping == 1)) kicked_at = f;
            if (left_at < 0 && kicked->jumping == 1) {
                left_at = f;
                EXPECT_EQ(kicked->osc, 0);
                EXPECT_NEAR(kicked->xprevious, kicked->posx[1], 3.01);
            }
            if (left_at < 0 && kicked->osc == 1) {
                EXPECT_EQ(kicked->y, 150) << "held on its wall";
            }
        }
        EXPECT_EQ(kicked->alert, 0);
        ASSERT_GT(left_at, 0);
        if (wobbling)
            EXPECT_GT(left_at, kicked_at + 10) << "it waits for its wobble to end";
        else
            EXPECT_LE(left_at, kicked_at + 1);
    }
}

// walljumper2 fires 10 shots in 19 frames, then 70 frames after the last the next burst;
// walljumper3 bursts of 5 every 60.
TEST(WallJumper, BurstsOfAimedShots) {
    struct Case {
        rt::KindId kind;
        int burst, gap;
    };
    for (const Case& c : {Case{game::kWallJumper2, 10, 70}, Case{game::kWallJumper3, 5, 60}}) {
        SCOPED_TRACE(c.kind);
        FlyerRoom room;
        shaft(room);
        auto* j = jumper(room, c.kind, 200, 150);
        j->canjump = 1e9;
        j->canjumpmax = 1e9;  // it stays at its wall here
        auto& st = room.gs().stage;
        st.play_x = 300;
        st.play_y = 150;
        std::vector<int> shots;
        for (int f = 1; f <= 250; ++f) {
            game::enemy_alert(*j);
            room.step();
            for (rt::Instance* i : room.world().all(game::kLazerFire)) {
                auto* b = static_cast<game::LazerFire*>(i);
                if (b->step != 0) continue;
                shots.push_back(f);
                EXPECT_NEAR(b->direction() > 180 ? b->direction() - 360 : b->direction(), 0, 1);
                EXPECT_EQ(b->speed(), 1.5);
            }
        }
        ASSERT_GE(shots.size(), static_cast<size_t>(c.burst + 1));
        EXPECT_EQ(shots[static_cast<size_t>(c.burst - 1)] - shots[0], 2 * (c.burst - 1));
        EXPECT_EQ(shots[static_cast<size_t>(c.burst)] - shots[static_cast<size_t>(c.burst - 1)],
                  c.gap);
    }
}

// walljumper1's pair, mirrored about its level: the aimed shot never crosses that level.
TEST(WallJumper, MirroredPair) {
    struct Case {
        double dx, dy;        // the player from the jumper
        double lower, upper;  // directions of the shots from below and above
    };
    const Case cases[] = {
        {100, 0, 0, 0},      {100, 5, 0, 0},         {-100, 0, 180, 180},
        {100, 118, 315, 45}, {-100, -118, 225, 135},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        FlyerRoom room;
        shaft(room);
        auto* j = jumper(room, game::kWallJumper1, 200, 150);
        j->canjump = j->canjumpmax = 1e9;
        auto& st = room.gs().stage;
        st.play_x = j->x + c.dx;
        st.play_y = j->y + c.dy;
        game::enemy_alert(*j);
        room.step();
        std::vector<game::LazerFire*> pair;
        for (rt::Instance* i : room.world().all(game::kLazerFire))
            pair.push_back(static_cast<game::LazerFire*>(i));
        ASSERT_EQ(pair.size(), 2u);
        const game::LazerFire* lower = pair[0]->y > j->y ? pair[0] : pair[1];
        const game::LazerFire* upper = pair[0]->y > j->y ? pair[1] : pair[0];
        // They have made their first move already.
        EXPECT_NEAR(lower->y - lower->vspeed(), j->y + 18, 1e-9);
        EXPECT_NEAR(upper->y - upper->vspeed(), j->y - 18, 1e-9);
        EXPECT_NEAR(std::fmod(lower->direction(), 360), c.lower, 1e-6);
        EXPECT_NEAR(std::fmod(upper->direction(), 360), c.upper, 1e-6);
    }
}

TEST(WallJumper, HitsToDieSilently) {
    struct Case {
        rt::KindId kind;
        int hits;
    };
    for (const Case& c : {Case{game::kWallJumper1, 20}, Case{game::kWallJumper2, 10},
                          Case{game::kWallJumper3, 10}}) {
        SCOPED_TRACE(c.kind);
        FlyerRoom room;
        shaft(room);
        test::stage_sounds(room);
        auto* j = jumper(room, c.kind, 200, 150);
        const test::Killed k = test::hit_until_gone(room, *j, 100);
        EXPECT_EQ(k.hits, c.hits);
        EXPECT_FALSE(k.sounded);
        EXPECT_TRUE(test::explosion_is(room, 32, k.x, k.y));
        room.step();
        EXPECT_EQ(room.count(game::kEnemyView), 0);
    }
}

// At its wall it sees the player in the open: walljumper1 within its range, the others at any
// distance; none through a wall.
TEST(WallJumper, Sight) {
    struct Case {
        rt::KindId kind;
        double dx;
        bool wall, sees;
    };
    const Case cases[] = {
        {game::kWallJumper1, 30, false, true},  {game::kWallJumper1, 100, false, true},
        {game::kWallJumper1, 240, false, true}, {game::kWallJumper2, 30, false, true},
        {game::kWallJumper2, 280, false, true}, {game::kWallJumper3, 280, false, true},
        {game::kWallJumper2, 100, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.dx));
        FlyerRoom room;
        room.walls(0, 480, kFloor);
        test::wall_column(room, 16, kWallTop, kFloor);
        auto* j = jumper(room, c.kind, 60, kFloor - 40);
        j->canjump = j->canjumpmax = 1e9;
        if (c.wall) test::wall_column(room, j->x + 50, kFloor - 64, kFloor);
        test::stand_player(room, j->x + c.dx, kFloor);
        EXPECT_EQ(test::frames_until_seen(room, *j, c.sees ? 60 : 600) > 0, c.sees);
    }
}

// A side without a wall: the room's edge stands in, landings there lie between the ceiling
// and the floor, and the room file says so.
TEST(WallJumper, NoWallOnASideIsReported) {
    std::vector<rt::PlacedInstance> all;
    all.push_back(placed_at(1, "walljumper2", 60, 150));
    for (int k = 0; k < 12; ++k) all.push_back(placed_at(10 + k, "wall_1", 16, 64 + 16 * k));
    const std::vector<std::string> m = load_placed(all);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NE(m[0].find("rm_test_placed.tmj: object 1: walljumper2"), std::string::npos) << m[0];
    EXPECT_NE(m[0].find("no wall on its right"), std::string::npos) << m[0];

    FlyerRoom room;
    test::wall_column(room, 16, kWallTop, kFloor);
    room.walls(0, 480, kFloor);
    auto* j = jumper(room, game::kWallJumper2, 60, 150);
    EXPECT_EQ(j->posx[1], test::kRoomW - 12);
    EXPECT_EQ(j->bot[1], kFloor - 12);
    EXPECT_EQ(j->top[1], 12);
    game::enemy_alert(*j);
    for (int f = 0; f < 400; ++f) {
        j->alert = 600;
        room.step();
        ASSERT_LE(j->x, test::kRoomW - 12 + 3.01);
        ASSERT_GE(j->x, 32 + 12 - 3.01);
    }
}

}  // namespace
