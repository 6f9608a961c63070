// The track turrets, the straight turret and the patrolling turret in small rooms made in code:
// the tracks their creates measure (and the ones that cannot be run), the steering, keeping
// away, the straight and wall cones, the patrol's firing stretches, riding tracks and the hits.
#include "game/enemies/moving_turrets.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/framework/sound.hpp"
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
using test::shots;
using test::wall_column;

// Top of the floor's blocks. Players are made at this y exactly, and a patroller on the floor 5 px
// above it.
constexpr double kFloor = 240;
// A ceiling is one row of 16 px blocks, so a slab laid at 48 has its underside at 64.
constexpr double kCeilingTop = 48, kCeilingUnder = 64;
// Distance from a track turret's origin to the face it is mounted on: 64 + 8 = 72 under a ceiling.
// The patrollers use 5 instead.
constexpr double kFlush = 8;

// --- The ceiling track -------------------------------------------------------------------------

TEST(MovingTurrets, TheCeilingTrackKeepsClearOfWallsLaddersAndTheCeilingsEnds) {
    struct Case {
        const char* what;
        double ceil_l, ceil_r;  // the ceiling slab's extent
        double wall_x;          // a wall column's left edge (0: none)
        double ladder_x;        // a ladder's x (0: none)
        double gap;             // px the turret hangs below the ceiling's underside less 8
        double want_l, want_r;
    };
    // The ends keep 8 px from the slab's edges and 10 px from a wall's face, so a wall at 272
    // stops the run at 262. A ladder at 150 counts 12 px more on its right side, so the run starts
    // at 172. The last case hangs at y 73 instead of 72 and must still find the same ceiling.
    const Case cases[] = {
        {"the ceiling's ends", 96, 320, 0, 0, 0, 96 + 8, 320 - 8},
        {"a wall on the right", 96, 320, 272, 0, 0, 104, 272 - 10},
        {"a ladder on the left", 96, 320, 0, 150, 0, 150 + 12 + 10, 312},
        {"one px off its ceiling", 96, 320, 0, 0, 1, 104, 312},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlyerRoom room;
        room.walls(c.ceil_l, c.ceil_r, kCeilingTop);
        if (c.wall_x > 0) wall_column(room, c.wall_x, kCeilingUnder, kFloor);
        if (c.ladder_x > 0)
            for (double y = kCeilingUnder; y < kFloor; y += 16)
                room.world().create(game::kLadderPiece, c.ladder_x, y);
        auto* t = room.make<game::Turret>(game::kTurret1Move, 200, kCeilingUnder + kFlush + c.gap);
        // The expected ends are matched loosely, to 8 px. The one-sided checks below are the
        // strict ones: a left end of 100 would pass here but fail against 96 + 8.
        EXPECT_NEAR(t->movel, c.want_l, 8.0);
        EXPECT_NEAR(t->mover, c.want_r, 8.0);
        EXPECT_GE(t->movel, c.ceil_l + 8 - 1e-9);
        EXPECT_LE(t->mover, c.ceil_r - 8 + 1e-9);
        // The 8 px tolerance alone would let the right end reach 270, 2 px from the wall. This
        // holds it to 262.
        if (c.wall_x > 0) {
            EXPECT_LE(t->mover, c.wall_x - 10 + 1e-9);
        }
        EXPECT_TRUE(room.messages().empty());
    }
}

TEST(MovingTurrets, ATrackShorterThanItsMarginsHoldsTheTurretWhereItWasPlacedAndItStillFires) {
    FlyerRoom room;
    room.walls(0, kRoomW, kFloor);
    // With 8 px kept at each end, 192 + 8 and 208 - 8 meet at 200, which leaves no run. Both ends
    // must then equal the x where the turret was placed.
    room.walls(192, 208, kCeilingTop);  // a ceiling of one block: shorter than its margins
    auto* t = room.make<game::Turret>(game::kTurret1Move, 200, kCeilingUnder + kFlush);
    EXPECT_DOUBLE_EQ(t->movel, 200);
    EXPECT_DOUBLE_EQ(t->mover, 200);
    room.make<game::Player>(game::kPlayer, 300, kFloor);
    for (int f = 0; f < 200; ++f) {
        // Refilled before every step, so the turret acts as fully alerted on each frame whether or
        // not it has noticed the player itself.
        t->alert = game::kAlertFull;
        room.step();
        ASSERT_DOUBLE_EQ(t->x, 200);
    }
    EXPECT_GT(room.count(game::kLazerFire), 0);
}

// The room has no blocks or platforms at all, so each kind lacks its own support. The word in each
// case is both the trace label and the text its message must contain.
TEST(MovingTurrets, ATrackTurretWithNothingToRunOnIsReportedAndStays) {
    struct Case {
        rt::KindId kind;
        const char* what;
    };
    for (const Case& c : {Case{game::kTurret1Move, "ceiling"}, Case{game::kTurret2Move, "platform"},
                          Case{game::kTurret2MoveV, "wall"}}) {
        SCOPED_TRACE(c.what);
        FlyerRoom room;
        auto* t = room.make<game::Turret>(c.kind, 200, 120);
        // Exactly one message must come from the create alone, before any frame runs. The assert
        // also guards the index into the list on the next line.
        ASSERT_EQ(room.messages().size(), 1u);
        EXPECT_NE(room.messages()[0].find(c.what), std::string::npos) << room.messages()[0];
        room.make<game::Player>(game::kPlayer, 300, 200);
        for (int f = 0; f < 100; ++f) {
            t->alert = game::kAlertFull;
            room.step();
        }
        EXPECT_DOUBLE_EQ(t->x, 200);
        EXPECT_DOUBLE_EQ(t->y, 120);
    }
}

TEST(MovingTurrets, AlertedTheCeilingTurretFollowsThePlayerAtOnePixelAFrameAndFiresDown) {
    FlyerRoom room;
    room.walls(0, kRoomW, kFloor);
    room.walls(64, 416, kCeilingTop);
    auto* t = room.make<game::Turret>(game::kTurret1Move, 200, kCeilingUnder + kFlush);
    room.make<game::Player>(game::kPlayer, 300, kFloor);
    double prev = t->x;
    // The player starts 100 px away, so at 1 px a frame the turret needs about 100 frames. The
    // rest is slack for it to settle and fire.
    for (int f = 0; f < 300; ++f) {
        t->alert = game::kAlertFull;
        room.step();
        EXPECT_LE(std::fabs(t->x - prev), 1 + 1e-9);
        EXPECT_GE(t->x, t->movel);
        EXPECT_LE(t->x, t->mover);
        prev = t->x;
        // Straight down is 270, so the cone allows 45 degrees to either side.
        for (game::LazerFire* b : shots(room)) {
            EXPECT_GE(b->direction(), 225 - 1e-9);
            EXPECT_LE(b->direction(), 315 + 1e-9);
        }
    }
    // Over the player, wherever its shots have pushed him.
    EXPECT_NEAR(t->x, room.gs().stage.play_x, 3);
    EXPECT_GT(room.count(game::kLazerFire), 0);
}

TEST(MovingTurrets, TheCheekyTurretClosesInOnlyWhenItCanReachThePlayerBeforeItOpens) {
    // Player 60 px to its right, top speed 2: it needs 30 frames.
    struct Case {
        double canfire;
        bool towards;
    };
    // It closes in when the reload left is no longer than the 30 frames the trip takes: 30 and 10
    // go towards the player, 31 and 80 go to the far end.
    for (const Case& c : {Case{31, false}, Case{30, true}, Case{10, true}, Case{80, false}}) {
        SCOPED_TRACE(c.canfire);
        FlyerRoom room;
        room.walls(0, kRoomW, kFloor);
        room.walls(32, 448, kCeilingTop);
        auto* t = room.make<game::Turret>(game::kTurretCheeky1Move, 200, kCeilingUnder + kFlush);
        room.make<game::Player>(game::kPlayer, 260, kFloor);
        // Set by hand because only one frame is run, and the turret's choice in it must not depend
        // on the player having stored his position first.
        room.gs().stage.play_x = 260;
        t->alert = game::kAlertFull;
        t->canfire = c.canfire;  // the frame chooses before it counts the reload down
        room.step();
        if (c.towards)
            EXPECT_DOUBLE_EQ(t->targx, 260);
        else
            EXPECT_DOUBLE_EQ(t->targx, t->movel);  // the far end from a player on its right
    }
}

// --- The straight and wall turrets -------------------------------------------------------------

TEST(MovingTurrets, TheStraightTurretFiresAlongItsLineWhereverThePlayerIs) {
    for (double xscale : {1.0, -1.0})
        for (double py : {40.0, 120.0, 238.0}) {
            SCOPED_TRACE(std::to_string(xscale) + " " + std::to_string(py));
            FlyerRoom room;
            room.walls(0, kRoomW, kFloor);
            // The x of the wall face behind the turret. Facing right, the column ends at 100, the
            // turret sits at 108 and the player at 160. Mirrored, the column starts at 300, the
            // turret sits at 292 and the player at 240. The player heights lie both above and
            // below the turret's 200.
            const double wall = xscale > 0 ? 100 : 300;
            wall_column(room, xscale > 0 ? wall - kWallCell : wall, 0, kFloor);
            auto* s = test::make_placed<game::Turret>(room.world(), game::kTurret8R,
                                                      wall + 8 * xscale, 200, xscale, 1);
            room.make<game::Player>(game::kPlayer, wall + 60 * xscale, py);
            for (int f = 0; f < 60; ++f) {
                s->alert = game::kAlertFull;
                room.step();
            }
            const auto fired = shots(room);
            // Without a shot the loop below would check nothing and pass.
            ASSERT_FALSE(fired.empty());
            for (game::LazerFire* b : fired)
                EXPECT_NEAR(b->direction(), xscale > 0 ? 0 : 180, 1e-9);
        }
}

TEST(MovingTurrets, TheMirroredWallTrackTurretFacesLeftWithItsMuzzleTenPixelsOut) {
    FlyerRoom room;
    room.walls(0, kRoomW, kFloor);
    wall_column(room, 300, 0, kFloor);
    auto* t =
        test::make_placed<game::Turret>(room.world(), game::kTurret2MoveV, 300 - 8, 150, -1, 1);
    EXPECT_EQ(t->aim, 180);
    EXPECT_EQ(t->fireoffx, -10);
    // Strictly greater, so the run has length; a track too short to run on would have equal ends.
    EXPECT_GT(t->moved, t->moveu);
    room.make<game::Player>(game::kPlayer, 200, kFloor);
    for (int f = 0; f < 120; ++f) {
        t->alert = game::kAlertFull;
        room.step();
        // The same 45 degrees to either side as under a ceiling, here around 180.
        for (game::LazerFire* b : shots(room)) {
            EXPECT_GE(b->direction(), 135 - 1e-9);
            EXPECT_LE(b->direction(), 225 + 1e-9);
            // The muzzle is compared only while the shot is new, since the turret keeps moving
            // along the wall afterwards. The 2.5 px allow for what it has moved since firing.
            if (b->step == 1) {
                EXPECT_NEAR(b->xstart, t->x - 10, 2.5);
            }
        }
    }
    EXPECT_GT(room.count(game::kLazerFire), 0);
}

// --- The patrolling turret ---------------------------------------------------------------------

TEST(MovingTurrets, PatrollersFireInTheLeftMiddleAndRightThirdsInTurn) {
    FlyerRoom room;
    room.walls(0, kRoomW, kFloor);
    wall_column(room, 0, 0, kFloor);
    wall_column(room, kRoomW - kWallCell, 0, kFloor);
    // The turn is shared through the stage state, and each create takes the next one. Starting
    // from 0 gives the first patroller the left third, so the order of creation below matters.
    room.gs().stage.bouncerFire = 0;
    std::vector<game::BounceTurret*> b;
    for (int i = 0; i < 4; ++i)
        b.push_back(room.make<game::BounceTurret>(game::kBounceH, 100 + 60 * i, kFloor - 5));
    // All four run between the same walls, so the first one's ends serve for all. A run from 20 to
    // 320, for example, would split into 20 to 120, 120 to 220 and 220 to 320.
    const double lw = b[0]->lw, rw = b[0]->rw, third = (rw - lw) / 3;
    const double want[][2] = {
        {lw, lw + third}, {lw + third, lw + 2 * third}, {lw + 2 * third, rw}, {lw, lw + third}};
    // The fourth patroller wraps round to the left third again.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(b[i]->firel, want[i][0], 1e-9) << i;
        EXPECT_NEAR(b[i]->firer, want[i][1], 1e-9) << i;
    }
    // It fires up in its stretch only, whatever the player does.
    for (int f = 0; f < 600; ++f) {
        // No player is made in this room, so the shots cannot depend on one.
        room.step();
        for (game::LazerFire* s : shots(room))
            if (s->step == 1) {
                EXPECT_NEAR(s->direction(), 90, 1e-9);
            }
    }
    EXPECT_GT(room.count(game::kLazerFire), 0);
}

TEST(MovingTurrets, AHangingPatrollerFiresDownEveryEighteenFramesOverItsWholeRun) {
    FlyerRoom room;
    room.walls(0, kRoomW, kCeilingTop);
    wall_column(room, 0, 0, kFloor);
    wall_column(room, kRoomW - kWallCell, 0, kFloor);
    // The vertical scale of -1 hangs it upside down, 5 px under the ceiling. Unlike a patroller on
    // the floor, it takes no third and its firing stretch is the whole run.
    auto* b = test::make_placed<game::BounceTurret>(room.world(), game::kBounceH, 200,
                                                    kCeilingUnder + 5, 1, -1);
    EXPECT_DOUBLE_EQ(b->firel, b->lw);
    EXPECT_DOUBLE_EQ(b->firer, b->rw);
    std::vector<int> at;
    for (int f = 0; f < 200; ++f) {
        room.step();
        // A shot is at step 0 on one frame only, so each is recorded once, on the frame it
        // appears.
        for (game::LazerFire* s : shots(room))
            if (s->step == 0) {
                at.push_back(f);
                EXPECT_NEAR(s->direction(), 270, 1e-9);
            }
    }
    // Three shots give at least two intervals to compare; a steady 18 frames would give about
    // eleven shots in 200.
    ASSERT_GE(at.size(), 3u);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], 18);
}

// --- Riding tracks and hits -------------------------------------------------------------------

TEST(MovingTurrets, ATrackUnderAMovingPlatformMovesWithIt) {
    FlyerRoom room;
    wall_column(room, 16, 0, kFloor);
    wall_column(room, kRoomW - 32, 0, kFloor);
    auto* plat = room.make<game::MovingPlatform>(game::kPlatMove1, 150, 100);
    // A second piece beside it so the track has room.
    auto* t = room.make<game::Turret>(game::kTurret2Move, 166, 108 + kFlush);
    ASSERT_EQ(t->myPlat, plat->id);
    room.step();  // the first ride sets it 1 px right of its place, as every rider sits
    // Offsets from the platform are taken after that first ride; taken before it, the turret's own
    // would be 1 px out.
    const double off_l = t->movel - plat->x, off_r = t->mover - plat->x, off_x = t->x - plat->x;
    for (int f = 0; f < 200; ++f) {
        room.step();
        // The platform shuttles, so the ends keep their offsets only if they are carried along
        // with it each frame.
        EXPECT_NEAR(t->movel - plat->x, off_l, 1e-6) << f;
        EXPECT_NEAR(t->mover - plat->x, off_r, 1e-6) << f;
    }
    EXPECT_NEAR(t->x - plat->x, off_x, 1e-6);
}

TEST(MovingTurrets, HitsToDieAndTheSound) {
    struct Case {
        rt::KindId kind;
        const char* name;
        int hits;
        bool sound;
    };
    const Case cases[] = {
        {game::kTurret1Move, "turret1move", 5, true},
        {game::kTurretCheeky1Move, "turret_cheeky1_move", 5, false},
        {game::kTurret2Move, "turret2move", 5, true},
        {game::kTurret2MoveV, "turret2move_v", 5, true},
        {game::kTurret8R, "turret8_r", 5, false},
        {game::kBounceH, "bounce_h", 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlyerRoom room;
        auto* e = room.make<game::EnemyParent>(c.kind, 200, 120);
        // Nothing here can hold a track, so the track turrets report that when made. Those
        // messages are not what this test is about.
        room.messages().clear();
        // The handle tells when the enemy is gone: the lookup gives null once it has died.
        const rt::Handle h = e->id;
        int taken = 0;
        // The cap ends the loop for an enemy that never dies, and the count then fails the check
        // below.
        while (room.world().find(h) && taken < 100) {
            // Cleared before each hit so the check sees the sound of this hit alone, the killing
            // one included.
            room.gs().sound.sfx_playing[game::SFX_ENEMY_HIT] = 0;
            game::enemy_hit(*e, true, 1);
            ++taken;
            EXPECT_EQ(room.gs().sound.sfx_playing[game::SFX_ENEMY_HIT] > 0, c.sound);
        }
        EXPECT_EQ(taken, c.hits);
        EXPECT_EQ(e->lifebar, c.kind == game::kBounceH ? 1 : 0);
    }
}

}  // namespace
