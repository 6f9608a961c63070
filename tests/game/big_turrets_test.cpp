// The big turrets in small rooms made in code: the column that wakes them, the hanging cone and
// muzzle, the flanked volleys, the floor track, the sixteen hits, and riding a moving platform.
#include "game/enemies/big_turrets.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/combat/explosions.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "game/stage/moving_platforms.hpp"
#include "support/flyer_room.hpp"
#include "support/placed_enemy.hpp"

namespace {

using test::FlyerRoom;
using test::kRoomW;
using test::kWallCell;

constexpr double kFloor = 240;
constexpr double kBase = 4;  // px from its origin down to its base

// A shot whose step is still 0 has not yet run its own step. Called once after room.step(), this
// therefore returns just the shots fired in that frame, with the direction and speed the turret
// gave them.
std::vector<game::LazerFire*> new_shots(FlyerRoom& room) {
    std::vector<game::LazerFire*> out;
    for (rt::Instance* i : room.world().all(game::kLazerFire))
        if (static_cast<game::LazerFire*>(i)->step == 0)
            out.push_back(static_cast<game::LazerFire*>(i));
    return out;
}

TEST(BigTurrets, OnlyThePlayerInItsColumnWakesIt) {
    struct Case {
        double dx, dy;
        bool wakes;
    };
    // The column's half width lies between 30 and 50 px: 30 to either side wakes the turret and 50
    // does not. The last case stands inside the column but level with the turret instead of above
    // it, and must not wake it.
    for (const Case& c : {Case{50, -60, false}, Case{-50, -60, false}, Case{30, -60, true},
                          Case{-30, -100, true}, Case{30, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.dx) + " " + std::to_string(c.dy));
        FlyerRoom room;
        room.walls(0, kRoomW, kFloor);
        auto* t = room.make<game::BigTurret>(game::kBigTurret, 200, kFloor - kBase);
        room.make<game::Player>(game::kPlayer, 200 + c.dx, t->y + c.dy);
        // The player instance and the position kept in the stage state are separate, so both are
        // set to the same point.
        room.gs().stage.play_x = 200 + c.dx;
        room.gs().stage.play_y = t->y + c.dy;
        int fired = 0;
        for (int f = 0; f < 200; ++f) {
            room.step();
            fired += static_cast<int>(new_shots(room).size());
        }
        EXPECT_EQ(fired > 0, c.wakes);
        EXPECT_EQ(t->myView, rt::kNoone);
    }
}

// The ceiling cells span y 32 to 48. With its vertical scale at -1 the turret's base points up, so
// an origin at 48 + 4 puts the base against the ceiling.
TEST(BigTurrets, HangingItAimsIntoItsDownwardConeFromTwelvePixelsBelow) {
    FlyerRoom room;
    room.walls(0, kRoomW, 32);
    room.walls(0, kRoomW, kFloor);
    auto* t =
        test::make_placed<game::BigTurret>(room.world(), game::kBigTurret, 200, 48 + kBase, 1, -1);
    for (double px : {180.0, 230.0, 400.0}) {
        SCOPED_TRACE(px);
        // One turret serves all three player positions, so the alert left from the previous
        // position has to be cleared. Otherwise the far player at 400 could be fired at on old
        // alert.
        t->alert = 0;
        room.make<game::Player>(game::kPlayer, px, kFloor);
        room.gs().stage.play_x = px;
        room.gs().stage.play_y = kFloor;
        int fired = 0;
        for (int f = 0; f < 120; ++f) {
            // Alert is refilled on each frame for the two near positions, which leaves only the
            // aim under test. For the player 200 px away it is left alone, and the turret must
            // stay silent.
            if (std::fabs(px - 200) < 40) t->alert = game::kAlertFull;
            room.step();
            for (game::LazerFire* b : new_shots(room)) {
                ++fired;
                // Straight down is 270, so the cone reaches 10 degrees to either side. From the
                // muzzle at y 64, the point (230, 240) is 30 px across and 176 down, about 279.7
                // degrees, just inside the limit.
                EXPECT_GE(b->direction(), 260 - 1e-9);
                EXPECT_LE(b->direction(), 280 + 1e-9);
                EXPECT_DOUBLE_EQ(b->ystart, t->y + 12);
            }
        }
        EXPECT_EQ(fired > 0, std::fabs(px - 200) < 40);
        for (rt::Instance* p : room.world().all(game::kPlayer)) room.world().destroy(p);
        for (rt::Instance* b : room.world().all(game::kLazerFire)) room.world().destroy(b);
    }
}

TEST(BigTurrets, TheFlankedTurretFiresVolleysOfThreeWithTheSlowerSideAlternating) {
    FlyerRoom room;
    room.walls(0, kRoomW, kFloor);
    auto* t = room.make<game::BigTurret>(game::kBigTurret2, 200, kFloor - kBase);
    room.make<game::Player>(game::kPlayer, 210, 60);
    room.gs().stage.play_x = 210;
    room.gs().stage.play_y = 60;
    struct Shot {
        double dir, speed;
    };
    std::vector<std::vector<Shot>> volleys;  // as each shot leaves, before its skill scaling
    // Frames without a new shot add nothing, so the list holds one entry per firing frame. The
    // limit of 300 frames ends the loop if the turret stops firing.
    for (int f = 0; f < 300 && volleys.size() < 3; ++f) {
        t->alert = game::kAlertFull;
        room.step();
        std::vector<Shot> v;
        for (game::LazerFire* b : new_shots(room)) v.push_back({b->direction(), b->speed()});
        if (!v.empty()) volleys.push_back(v);
    }
    ASSERT_EQ(volleys.size(), 3u);
    for (size_t i = 0; i < volleys.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(volleys[i].size(), 3u);
        // The shots are told apart by their order in the list: the middle one, then the one turned
        // -15 degrees, then the one turned +15. Changing the order in which the turret creates
        // them breaks these checks.
        const Shot& mid = volleys[i][0];
        const Shot& minus = volleys[i][1];
        const Shot& plus = volleys[i][2];
        EXPECT_NEAR(mid.speed, 3, 1e-9);
        // Adding 360 before fmod keeps the compared angle in 0 to 360. A shot at 350 gives 350 +
        // 15 + 360 = 725, which comes back as 5.
        EXPECT_NEAR(std::fmod(minus.dir + 15 + 360, 360), mid.dir, 1e-6);
        EXPECT_NEAR(std::fmod(plus.dir - 15 + 360, 360), mid.dir, 1e-6);
        // The first volley's slower shot is the one turned +15 degrees.
        const bool plus_slow = i % 2 == 0;
        EXPECT_NEAR(plus.speed, plus_slow ? 2.16 : 2.7, 1e-9);
        EXPECT_NEAR(minus.speed, plus_slow ? 2.7 : 2.16, 1e-9);
    }
}

TEST(BigTurrets, TheMovingTurretFollowsAlongItsFloorAndFiresBatchesOfFour) {
    FlyerRoom room;
    room.walls(0, kRoomW, kFloor);
    room.platforms(100, 300, kFloor - 8);  // the floor it runs on
    auto* t = room.make<game::BigTurret>(game::kBigMoveTurret, 200, kFloor - 8 - kBase);
    // The platform runs from 100 to 300, so the track's ends are about 16 px inside it, with 8 px
    // allowed for how the edge is found.
    EXPECT_NEAR(t->movel, 116, 8);
    EXPECT_NEAR(t->mover, 284, 8);
    room.make<game::Player>(game::kPlayer, 300, 100);
    room.gs().stage.play_x = 300;
    room.gs().stage.play_y = 100;
    room.step();  // its first calm frame takes the batch of four
    double prev = t->x;
    std::vector<int> at;
    // The player at x 300 is past the right end of the track, so the turret has to stop short of
    // him. At up to 1 px a frame, 200 frames leave ample time for the roughly 84 px from 200.
    for (int f = 0; f < 200; ++f) {
        t->alert = game::kAlertFull;
        room.step();
        EXPECT_LE(std::fabs(t->x - prev), 1 + 1e-9);
        EXPECT_LE(t->x, t->mover);
        prev = t->x;
        if (!new_shots(room).empty()) at.push_back(f);
    }
    EXPECT_DOUBLE_EQ(t->x, t->mover);  // stopped at its track's end
    // The checks below read at[4], so the run must contain a whole batch of four and the first
    // shot after the reload.
    ASSERT_GE(at.size(), 5u);
    // Four shots four frames apart, then the reload.
    EXPECT_EQ(at[1] - at[0], 4);
    EXPECT_EQ(at[2] - at[1], 4);
    EXPECT_EQ(at[3] - at[2], 4);
    EXPECT_GT(at[4] - at[3], 4);
    EXPECT_TRUE(room.messages().empty());
}

TEST(BigTurrets, TheySurviveFifteenHitsAndExplodeAtThirtyTwoOnTheSixteenth) {
    for (rt::KindId k : {game::kBigTurret, game::kBigMoveTurret, game::kBigTurret2}) {
        SCOPED_TRACE(k);
        FlyerRoom room;
        auto* e = room.make<game::EnemyParent>(k, 200, 120);
        room.messages().clear();
        int taken = 0;
        // No frame runs between the hits, so nothing but enemy_hit can change the count. The limit
        // of 100 ends the loop if the enemy does not die.
        while (room.world().exists(e->id) && taken < 100) {
            game::enemy_hit(*e, true, 1);
            ++taken;
        }
        EXPECT_EQ(taken, 16);
        const auto blasts = room.world().all(game::kExploder);
        ASSERT_EQ(blasts.size(), 1u);
        EXPECT_DOUBLE_EQ(blasts[0]->y, 120 - 16);
    }
}

TEST(BigTurrets, AFixedBigTurretOnAMovingPlatformStaysOnIt) {
    FlyerRoom room;
    for (double y = 0; y < kFloor; y += kWallCell) {
        room.world().create(game::kWall1, 16, y);
        room.world().create(game::kWall1, kRoomW - 32, y);
    }
    auto* plat = room.make<game::MovingPlatform>(game::kPlatMove1, 150, 150);
    auto* t = room.make<game::BigTurret>(game::kBigTurret, 166, 150 - kBase);
    // The turret already knows its platform when it is made, before the first step of the room.
    ASSERT_EQ(t->myPlat, plat->id);
    for (int f = 0; f < 300; ++f) {
        room.step();
        // It was placed 16 px right of the platform's x but rides at 17, and that offset has to
        // hold exactly on all 300 frames, also when the platform changes direction.
        ASSERT_DOUBLE_EQ(t->x, plat->x + 17) << f;
    }
}

}  // namespace
