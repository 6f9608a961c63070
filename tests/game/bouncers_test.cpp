// The bouncers in small rooms made in code: hits to die with the explosion and the spring
// gone, the jump's speed, landing only on platforms and only falling fast enough, the landing
// fans, the ladder, riding a moving platform, falling below the room or placed in the air;
// bouncer4's box, its turns at the edges, firing only in the upper half, the pad it holds, a
// box of no width, and the direction rooms give it.
#include "game/enemies/bouncers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "game/stage/solids.hpp"
#include "game/stage/teleports.hpp"
#include "support/blasts.hpp"
#include "support/flyer_room.hpp"
#include "support/stand_in_target.hpp"

namespace {

using game::Bouncer4;
using game::SpringBouncer;
using test::FlyerRoom;
using test::kRoomH;
using test::kRoomW;

constexpr double kPlat = 200;  // the top of the platform the spring bouncers stand on

// The origin is 8 px above the feet, so kPlat - 8 puts the bouncer standing on the platform.
SpringBouncer* spring_bouncer(FlyerRoom& room, rt::KindId kind, double x = 240) {
    return room.make<SpringBouncer>(kind, x, kPlat - 8);
}

TEST(Bouncers, HitsToDieTheExplosionAndTheSpringGoneWithIt) {
    struct Case {
        rt::KindId kind;
        int hits, explosion;
    };
    for (const Case& c : {Case{game::kBouncer1, 5, 24}, Case{game::kBouncer2, 5, 24},
                          Case{game::kBouncer3, 5, 24}, Case{game::kBouncer4, 15, 48}}) {
        SCOPED_TRACE(c.kind);
        FlyerRoom room;
        room.platforms(0, kRoomW, kPlat);
        // EnemyParent is the base the four kinds share here, which lets one loop hit the spring
        // bouncers and bouncer4 alike.
        auto* e = room.make<game::EnemyParent>(c.kind, 240, kPlat - 8);
        room.step();
        int taken = 0;
        while (!e->destroyed() && taken < 40) {
            game::enemy_hit(*e, true, 1);
            ++taken;
        }
        EXPECT_EQ(taken, c.hits);
        // The explosion is read straight after the killing hit, before another frame can change
        // it. The spring and the view are counted one frame later.
        const auto seen = test::blasts(room.world());
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].size, c.explosion);
        room.step();
        EXPECT_EQ(room.world().count(game::kEnemyPartOutline), 0);
        EXPECT_EQ(room.world().count(game::kEnemyView), 0);
    }
}

TEST(Bouncers, TheJumpCoversTheWayToThePlayerIn75To95FramesAtMost2) {
    for (double dx : {150.0, 400.0}) {
        // The number of frames a jump is planned for is random, so twenty seeds, 1 to 20, sample
        // the range.
        for (int t = 0; t < 20; ++t) {
            FlyerRoom room;
            room.platforms(0, kRoomW, kPlat);
            SpringBouncer* e = spring_bouncer(room, game::kBouncer1, 40);
            room.gs().stage.play_x = 40 + dx;
            room.world().random().reseed(t + 1);
            e->alert = game::kAlertFull;
            room.step();
            ASSERT_EQ(e->jumping, 1);
            // Over 150 px the speed runs from 150 / 95, about 1.58, up to 150 / 75, which is
            // exactly 2. Over 400 px even the slowest jump would need 400 / 95, about 4.2, so the
            // limit of 2 applies whatever the seed.
            if (dx == 150) {
                EXPECT_GE(e->xs, 150 / 95.0 - 1e-9);
                EXPECT_LE(e->xs, 2);
            } else {
                EXPECT_EQ(e->xs, 2);
            }
        }
    }
}

TEST(Bouncers, ItRisesThroughPlatformsAndLandsOnlyFallingFast) {
    for (rt::KindId kind : {game::kBouncer1, game::kBouncer3}) {
        SCOPED_TRACE(kind);
        FlyerRoom room;
        room.platforms(0, kRoomW, kPlat);
        room.platforms(200, 280, kPlat - 12);  // a platform just over it
        SpringBouncer* e = spring_bouncer(room, kind);
        // The target has the bouncer's own x, so there is no distance to cover and the jump goes
        // straight up through the platform above.
        room.gs().stage.play_x = 240;
        e->alert = game::kAlertFull;
        double top = e->y;
        bool landed = false;
        for (int i = 0; i < 200 && !landed; ++i) {
            room.step();
            top = std::min(top, e->y);
            // A value of 0 after a step counts as a landing, so the jump has to begin within the
            // first step. Full alert brings that about; without it the loop would end before the
            // bouncer left the ground.
            if (e->jumping == 0) {
                landed = true;
                // Its fall was fast enough where it landed.
                EXPECT_TRUE(e->jumpbase == kPlat - 8 || e->jumpbase == kPlat - 12 - 8)
                    << e->jumpbase;
            }
        }
        ASSERT_TRUE(landed);
        EXPECT_LT(top, kPlat - 12 - 8);  // it rose through the platform over it
    }
}

TEST(Bouncers, LandingFansAndTheWobble) {
    struct Case {
        rt::KindId kind;
        size_t shots;
    };
    for (const Case& c :
         {Case{game::kBouncer1, 6}, Case{game::kBouncer2, 9}, Case{game::kBouncer3, 6}}) {
        SCOPED_TRACE(c.kind);
        FlyerRoom room;
        room.platforms(0, kRoomW, kPlat);
        SpringBouncer* e = spring_bouncer(room, c.kind);
        // The landing is set up by hand instead of waiting for a whole jump: the bouncer hangs 20
        // px over its resting height and moves down at jumpsp, fast enough to land.
        e->jumping = 1;
        e->y = kPlat - 8 - 20;
        e->ys = e->jumpsp;
        int i = 0;
        while (e->jumping == 1 && i++ < 30) room.step();
        ASSERT_EQ(e->jumping, 0);
        // The fan leaves in the same frame as the landing, so the shots are counted before any
        // further step.
        EXPECT_EQ(room.world().count(game::kLazerFire), static_cast<int>(c.shots));
        for (rt::Instance* b : room.world().all(game::kLazerFire)) {
            // Directions strictly between 0 and 180 point upward, so no shot of the fan is sent
            // level or into the platform.
            EXPECT_GT(b->direction(), 0);
            EXPECT_LT(b->direction(), 180);
        }
        // It bobs three times over 100 frames, first down, by at most 3 px.
        double lowest = e->y;
        // y grows downward, so the lowest point of the bobbing is the largest y. The bouncer may
        // go 3 px either way from its resting height and must be back within 0.1 px of it after
        // 100 frames.
        for (int f = 0; f < 100; ++f) {
            room.step();
            lowest = std::max(lowest, e->y);
            EXPECT_GE(e->y, kPlat - 8 - 3.01);
        }
        EXPECT_GT(lowest, kPlat - 8 + 1);
        EXPECT_LE(lowest, kPlat - 8 + 3);
        EXPECT_NEAR(e->y, kPlat - 8, 0.1);
    }
}

TEST(Bouncers, OneOverALadderJumpsUnseen) {
    FlyerRoom room;
    room.platforms(0, kRoomW, kPlat);
    auto* ladder = room.world().create(game::kLadderPiece, 236, kPlat);
    // The ladder's top is level with the platform and the bouncer stands over it.
    ladder->image_yscale = 2;
    SpringBouncer* e = spring_bouncer(room, game::kBouncer1);
    room.step();
    EXPECT_EQ(e->jumping, 1);
    // Alert is still 0, so the jump came from the ladder and not from having seen the player.
    EXPECT_EQ(e->alert, 0);
}

TEST(Bouncers, ItRidesAMovingPlatform) {
    FlyerRoom room;
    room.walls(0, 16, kPlat);
    room.walls(kRoomW - 16, kRoomW, kPlat);
    auto* plat = room.make<game::Solid>(game::kPlatMove1, 100, kPlat);
    SpringBouncer* e = spring_bouncer(room, game::kBouncer1, 110);
    double moved = 0;
    for (int i = 0; i < 120; ++i) {
        const double before = e->x;
        room.step();
        // Absolute steps are added up, so a platform that turns and comes back still counts as
        // having moved. The total guards against passing with a platform that stands still.
        moved += std::abs(e->x - before);
        ASSERT_EQ(e->jumping, 0) << i;
        // The bouncer starts 10 px right of the platform's x and may drift by no more than 2 px
        // from that offset.
        EXPECT_NEAR(e->x - plat->x, 10, 2) << i;
    }
    EXPECT_GT(moved, 30);
}

TEST(Bouncers, BelowTheRoomItIsGoneWithItsSpringAndPlacedInTheAirItFalls) {
    FlyerRoom room;
    room.platforms(0, 200, kPlat);  // nothing under x 200 and beyond
    SpringBouncer* lost = spring_bouncer(room, game::kBouncer2, 300);
    SpringBouncer* faller = room.make<SpringBouncer>(game::kBouncer1, 100, 60);
    // The handle is kept because the bouncer is destroyed during the 300 steps, after which its
    // pointer must not be used. Looking the handle up then gives null.
    const rt::Handle h = lost->id;
    room.step(300);
    EXPECT_EQ(room.world().find(h), nullptr);
    EXPECT_EQ(faller->jumping, 0);
    EXPECT_NEAR(faller->y, kPlat - 8, 0.05);
    EXPECT_EQ(room.world().count(game::kEnemyPartOutline), 1);  // the faller's spring
    EXPECT_TRUE(room.messages().empty());
}

Bouncer4* bouncer4_in_box(FlyerRoom& room, double x = 240, double y = 120) {
    // A box of walls: 16..464 across, 40..216 down.
    room.walls(0, kRoomW, 216);
    room.walls(0, kRoomW, 24);
    // The side cells start at 40, where the ceiling row ends, and stop before 216, where the floor
    // row begins, so the box has no gap.
    for (double wy = 40; wy < 216; wy += 16) {
        room.world().create(game::kWall1, 0, wy);
        room.world().create(game::kWall1, kRoomW - 16, wy);
    }
    return room.make<Bouncer4>(game::kBouncer4, x, y);
}

TEST(Bouncers, Bouncer4MeasuresItsBoxAndTurnsAtItsEdges) {
    FlyerRoom room;
    Bouncer4* e = bouncer4_in_box(room);
    // The limits are for the bouncer's centre: 11 px of clearance from the walls on all four
    // sides. Vertically that gives 51 and 205, and firey is halfway between them at 128.
    EXPECT_EQ(e->lw, 16 + 11);
    EXPECT_EQ(e->rw, kRoomW - 16 - 11);
    EXPECT_EQ(e->uw, 40 + 11);
    EXPECT_EQ(e->dw, 216 - 11);
    EXPECT_EQ(e->firey, (51 + 205) / 2.0);
    struct Case {
        double x, y, dir, want;
    };
    // Starting 0.1 px inside an edge, one step at full speed goes past it. A side edge mirrors the
    // horizontal part, so 45 becomes 135. In a corner both parts turn in the same step, so 45
    // becomes 225 and 225 becomes 45.
    for (const Case& c : {Case{e->rw - 0.1, 120, 45, 135}, Case{e->rw - 0.1, e->uw + 0.1, 45, 225},
                          Case{e->lw + 0.1, e->dw - 0.1, 225, 45}}) {
        e->x = c.x;
        e->y = c.y;
        e->dir = c.dir;
        e->alert = game::kAlertFull;
        e->spd = e->maxspd;
        room.step();
        EXPECT_EQ(e->dir, c.want);
    }
}

TEST(Bouncers, Bouncer4FiresOnlyInTheUpperHalfAndHoldsItsPadClosed) {
    FlyerRoom room;
    Bouncer4* e = nullptr;
    // The bouncer starts at x 120, so the pad at 100 is the near one of the pair, and that is the
    // one checked.
    auto* pad = room.make<game::TeleportPad>(game::kTeleportRed, 100, 216);
    room.make<game::TeleportPad>(game::kTeleportRed, 400, 216);
    e = bouncer4_in_box(room, 120, 180);
    e->canfire = 0;
    e->alert = game::kAlertFull;
    e->dir = 315;  // down and right, in the lower half
    for (int i = 0; i < 20; ++i) {
        room.step();
        // This guards the test itself: the silence proves nothing unless the bouncer really stayed
        // below firey on all 20 frames.
        ASSERT_GT(e->y, e->firey);
        ASSERT_EQ(room.world().count(game::kLazerFire), 0) << i;
        // The pad is checked from the second frame on, so the bouncer has one frame to close it.
        if (i > 0) {
            EXPECT_EQ(pad->open, 0) << i;
        }
    }
    // Moved 20 px above firey and heading up, it has to fire its five shots within a single step.
    e->y = e->firey - 20;
    e->dir = 45;
    room.step();
    EXPECT_EQ(room.world().count(game::kLazerFire), 5);
    // Once its holder is gone the pad must open again, within five frames.
    room.world().destroy(e);
    room.step(5);
    EXPECT_EQ(pad->open, 1);
}

TEST(Bouncers, Bouncer4WithoutAPadOrInABoxOfNoWidth) {
    FlyerRoom room;
    // Walls 20 px apart: narrower than its clearance on both sides.
    room.walls(0, kRoomW, 216);
    room.walls(0, kRoomW, 24);
    for (double wy = 40; wy < 216; wy += 16) {
        room.world().create(game::kWall1, 200, wy);
        room.world().create(game::kWall1, 236, wy);
    }
    auto* e = room.make<Bouncer4>(game::kBouncer4, 226, 120);
    // The gap runs from 216 to 236. Clearance of 11 px on both sides would put the left limit at
    // 227 and the right one at 225, past each other, so both have to end up at one value.
    EXPECT_EQ(e->lw, e->rw);
    e->alert = game::kAlertFull;
    room.step(3);
    // Fragments made in the first three frames are left out of the count, so settling onto the
    // single allowed x does not add to the bounces.
    const int chips = room.world().count(game::kFragment);
    room.step(60);
    EXPECT_EQ(e->x, e->lw);
    // Bounces off the top and the bottom only, not every frame.
    EXPECT_LT(room.world().count(game::kFragment) - chips, 5 * 4);
    EXPECT_TRUE(room.messages().empty());
}

TEST(Bouncers, TheDirectionRoomsGiveAndABadOne) {
    using test::num;
    using test::placed;
    // 45 and 135 are accepted directions, and so are a hit count for bouncer4 and a view distance
    // for bouncer1. A direction of 90 gives exactly one message, which has to name the field.
    EXPECT_TRUE(test::load_placed({placed(1, "bouncer4", {num("dir", 45)}),
                                   placed(2, "bouncer4", {num("dir", 135), num("hits", 20)}),
                                   placed(3, "bouncer1", {num("myView.maxDist", 220)})})
                    .empty());
    const auto messages = test::load_placed({placed(1, "bouncer4", {num("dir", 90)})});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("'dir'"), std::string::npos) << messages[0];
}

TEST(Bouncers, SightOnAPlatformAndInItsBox) {
    for (double dx : {30.0, -100.0, 240.0}) {
        SCOPED_TRACE(dx);
        FlyerRoom room;
        room.platforms(0, kRoomW, kPlat);
        // The start is chosen by the side the player is on, which keeps both in the room: 120 +
        // 240 = 360 and 360 - 100 = 260.
        SpringBouncer* e = spring_bouncer(room, game::kBouncer3, dx > 0 ? 120 : 360);
        room.make<game::Player>(game::kPlayer, e->x + dx, kPlat);
        // -1 stands for not seen yet, so the check for at least 0 fails if the player goes
        // unnoticed. The loop runs to 120, but sight must come before frame 60.
        int seen_at = -1;
        for (int i = 0; i < 120 && seen_at < 0; ++i) {
            room.step();
            if (e->alert > 0) seen_at = i;
        }
        EXPECT_GE(seen_at, 0);
        EXPECT_LT(seen_at, 60);
    }
    FlyerRoom room;
    Bouncer4* e = bouncer4_in_box(room, 300, 120);
    // The player stands on the floor of the box, 200 px left of the bouncer and below it.
    room.make<game::Player>(game::kPlayer, 100, 216);
    int seen_at = -1;
    for (int i = 0; i < 120 && seen_at < 0; ++i) {
        room.step();
        if (e->alert > 0) seen_at = i;
    }
    EXPECT_GE(seen_at, 0);
    EXPECT_LT(seen_at, 60);
}

}  // namespace
