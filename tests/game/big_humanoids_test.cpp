// The big humanoids in small rooms made in code: the measured walk and its turns, the alert's
// length and the waits at an end, the laser's cone and the grenade, the turn on a hit, hits to
// die with the explosion 8 px up, sight, and a humanoid placed with no floor.
#include "game/enemies/big_humanoids.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/framework/sound.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "support/blasts.hpp"
#include "support/flyer_room.hpp"
#include "support/stand_in_target.hpp"

namespace {

using game::BigHumanoid;
using test::FlyerRoom;
using test::kRoomW;

// The y of the floor's top edge. Humanoids and players are placed with their own y on it, so their
// origin is at the feet.
constexpr double kFloor = 240;

FlyerRoom with_target() {
    return FlyerRoom({.test_kinds = test::add_stand_in_target});
}

TEST(BigHumanoids, ACalmOneWalksItsPlatformEndToEndAndNeverOffIt) {
    FlyerRoom room;
    room.platforms(100, 300, kFloor);  // over open air, no walls near
    auto* e = room.make<BigHumanoid>(game::kBigHumanoid1, 200, kFloor);
    // The walk ends 8 px inside the platform's edges at 100 and 300, so the humanoid never stands
    // over open air.
    EXPECT_EQ(e->movel, 108);
    EXPECT_EQ(e->mover, 292);
    room.step(30);
    // The first direction is left open, so only the distance is checked: 30 frames at a third of a
    // pixel make 10.
    EXPECT_EQ(std::abs(e->x - 200), 10);  // a pixel every three frames
    double lo = e->x, hi = e->x;
    // At a pixel every three frames the 184 px between the ends take 552 frames, so 2400 are
    // enough to reach both ends, waits included.
    for (int i = 0; i < 2400; ++i) {
        room.step();
        lo = std::min(lo, e->x);
        hi = std::max(hi, e->x);
        // Looks for the platform 3 px below on every frame, which would catch even one step past
        // the edge.
        ASSERT_TRUE(room.world().place_meeting(*e, e->x, e->y + 3, game::kPlatformBase)) << i;
    }
    EXPECT_EQ(lo, 108);
    EXPECT_EQ(hi, 292);
    EXPECT_TRUE(room.messages().empty());
}

// The instances go through real room data because their order in the list is the point here. A
// humanoid that comes before the walls must still find them, so its measuring cannot depend on
// what was placed earlier.
TEST(BigHumanoids, WallsBoundTheWalkWhateverTheirPlacementOrder) {
    for (bool walls_first : {true, false}) {
        SCOPED_TRACE(walls_first);
        FlyerRoom room;
        rt::RoomData rd;
        rd.id = 960;
        rd.name = "rm_test_walk";
        rd.width = kRoomW;
        rd.height = 270;
        rt::RoomLayer layer;
        layer.name = "Instances";
        auto place = [&](const char* kind, double x, double y) {
            rt::PlacedInstance p;
            // Ids count up from 1, so each placed instance has its own.
            p.object_id = static_cast<int>(layer.instances.size()) + 1;
            p.kind = kind;
            p.x = x;
            p.y = y;
            layer.instances.push_back(p);
        };
        if (!walls_first) place("big_humanoid2", 200, kFloor);
        for (double x = 0; x < kRoomW; x += 16) place("wall_1", x, kFloor);
        place("wall_1", 96, kFloor - 16);
        place("wall_1", 320, kFloor - 16);
        if (walls_first) place("big_humanoid2", 200, kFloor);
        rd.layers.push_back(layer);
        room.world().add_room(rd);
        ASSERT_TRUE(room.world().start_room(rd.id));
        auto* e = static_cast<BigHumanoid*>(room.world().first(game::kBigHumanoid2));
        ASSERT_NE(e, nullptr);
        // The left wall at 96 is 16 px wide and ends at 112. The walk stops 12 px short of a wall,
        // more than the 8 px kept at a platform's edge.
        EXPECT_EQ(e->movel, 112 + 12);
        EXPECT_EQ(e->mover, 320 - 12);
        EXPECT_TRUE(room.messages().empty());
    }
}

// Without a floor there is nothing to measure, so one message is expected and the humanoid neither
// walks nor falls.
TEST(BigHumanoids, OneWithNoFloorIsReportedAndStaysPut) {
    FlyerRoom room;
    auto* e = room.make<BigHumanoid>(game::kBigHumanoid1, 200, 100);
    ASSERT_EQ(room.messages().size(), 1u);
    EXPECT_NE(room.messages()[0].find("no floor"), std::string::npos) << room.messages()[0];
    room.step(100);
    EXPECT_NEAR(e->x, 200, 1);
    EXPECT_EQ(e->y, 100);
}

// One humanoid with a target placed at px, py. Whether it shoots and whether it spends a reload
// are separate, because a laser outside its cone costs the reload and gives no shot.
struct FireCase {
    const char* what;
    rt::KindId kind;
    double facing;
    double px, py;  // the player
    bool fires;
    bool reloads;  // a reload spent, shot or not
};

TEST(BigHumanoids, FireOnlyAtAPlayerInFrontAndTheLaserOnlyInItsCone) {
    // Shots start 13 px above the floor, at y 227. Thirty degrees up over 100 px is a rise of
    // 57.7, to y 169.3, and the target's own y is put 7 px below that point, at 176.3.
    const double up30 = kFloor - 13 - std::tan(30 * M_PI / 180) * 100 + 7;
    const FireCase cases[] = {
        {"laser, level in front", game::kBigHumanoid1, 1, 300, kFloor, true, true},
        {"laser, behind", game::kBigHumanoid1, 1, 100, kFloor, false, false},
        {"laser, 30 degrees up: a reload without a shot", game::kBigHumanoid1, 1, 300, up30, false,
         true},
        {"laser facing left", game::kBigHumanoid1, -1, 100, kFloor, true, true},
        {"grenade, steeply up in front", game::kBigHumanoid2, 1, 240, 100, true, true},
        {"grenade, behind", game::kBigHumanoid2, -1, 250, kFloor, false, false},
    };
    for (const FireCase& c : cases) {
        SCOPED_TRACE(c.what);
        FlyerRoom room = with_target();
        room.walls(0, kRoomW, kFloor);
        auto* e = room.make<BigHumanoid>(c.kind, 200, kFloor);
        e->dir = c.facing;
        room.make<rt::Instance>(test::kStandInTarget, c.px, c.py);
        // Alerted by hand, so the outcome depends on facing and angle alone and not on whether the
        // humanoid has seen the target.
        e->alert = game::kAlertFull;
        room.step();
        const auto shots = room.world().all(game::kLazerFire);
        ASSERT_EQ(shots.size(), c.fires ? 1u : 0u);
        // A reload started in this step already reads one below its full length, while 0 means
        // that none was started and it can fire as soon as a target is in front.
        EXPECT_EQ(e->canfire, c.reloads ? e->canfiremax - 1 : 0);
        if (!c.fires) continue;
        auto* b = static_cast<game::LazerFire*>(shots[0]);
        EXPECT_NEAR(b->ystart, kFloor - 13, 1e-9);
        // Only the grenade bounces and falls. The laser shares the start height checked above and
        // needs none of this.
        if (c.kind == game::kBigHumanoid2) {
            EXPECT_EQ(b->bounce, 1);
            EXPECT_EQ(b->bounces, 6);
            EXPECT_DOUBLE_EQ(b->gravity, 0.04);
        }
    }
}

TEST(BigHumanoids, OneSightingKeepsItAlert200FramesAndAnAlertOneWaitsAtItsEnd) {
    FlyerRoom room;
    room.walls(0, kRoomW, kFloor);
    auto* e = room.make<BigHumanoid>(game::kBigHumanoid1, 200, kFloor);
    e->alert = game::kAlertFull;
    int frames = 0;
    while (e->alert > 0 && frames < 1000) {
        room.step();
        ++frames;
    }
    // The alert holds through 200 frames and reads 0 after one more, hence 201.
    EXPECT_EQ(frames, 201);
    // Kept alert at its end, it stands there; calm again, it turns and walks on.
    e->x = e->movel + 2;
    e->dir = -1;
    for (int i = 0; i < 400; ++i) {
        e->alert = game::kAlertFull;
        room.step();
    }
    EXPECT_EQ(e->x, e->movel);
    EXPECT_EQ(e->dir, -1);
    // 200 frames for the alert to run out, 64 for the wait at the end, and 3 for the first pixel
    // of the way back.
    room.step(200 + 64 + 3);
    EXPECT_GT(e->x, e->movel);
    EXPECT_EQ(e->dir, 1);
}

TEST(BigHumanoids, TenHitsAnExplosion8pxUpAndATurnOnEachHit) {
    FlyerRoom room = with_target();
    room.walls(0, kRoomW, kFloor);
    auto* e = room.make<BigHumanoid>(game::kBigHumanoid2, 200, kFloor);
    // Behind the humanoid, which stands at x 200 and faces right, so a turn on the hit shows as
    // dir -1.
    room.make<rt::Instance>(test::kStandInTarget, 100, kFloor);
    e->dir = 1;
    game::enemy_hit(*e, false, 1);  // a touch costs it nothing
    EXPECT_EQ(e->hits, 10);
    int taken = 0;
    std::vector<test::Blast> seen;
    while (!e->destroyed() && taken < 20) {
        // Cleared before each hit, so that every one of the ten has to start the sound itself and
        // an earlier one cannot pass for it.
        room.gs().sound.sfx_playing.fill(0);
        game::enemy_hit(*e, true, 1);
        ++taken;
        EXPECT_GT(room.gs().sound.sfx_playing[game::SFX_ENEMY_HIT], 0);
        // The last hit destroys it, so the turn is only checked while it lives. No step runs
        // inside the loop, and the reads of e after that hit rely on the instance still being in
        // memory.
        if (!e->destroyed()) {
            EXPECT_EQ(e->dir, -1);  // turned to the player behind it
        }
        EXPECT_EQ(e->alert, 0);  // a hit alone does not alert it
    }
    EXPECT_EQ(taken, 10);
    seen = test::blasts(room.world());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].size, 24);
    // The explosion is at y 232, 8 px above the feet.
    EXPECT_NEAR(seen[0].y, kFloor - 8, 1e-9);
}

// One distance to the player and whether the humanoid should notice. The table shows that
// big_humanoid2 sees less far: 240 px is within reach of big_humanoid1 but not of the other.
struct SightCase {
    rt::KindId kind;
    double dx;  // player minus humanoid, px, on one floor
    bool sees;
};

TEST(BigHumanoids, SightInTheOpenAndNoneThroughAWall) {
    const SightCase cases[] = {
        {game::kBigHumanoid1, 30, true},  {game::kBigHumanoid1, -100, true},
        {game::kBigHumanoid1, 240, true}, {game::kBigHumanoid2, -30, true},
        {game::kBigHumanoid2, 90, true},  {game::kBigHumanoid2, 240, false},
    };
    for (const SightCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.dx));
        FlyerRoom room;
        room.walls(0, kRoomW, kFloor);
        // Starts on the side away from the player, at 120 or 360, so even 240 px fits in the room.
        const double hx = c.dx > 0 ? 120 : 360;
        auto* e = room.make<BigHumanoid>(c.kind, hx, kFloor);
        room.make<game::Player>(game::kPlayer, hx + c.dx, kFloor);
        int seen_at = -1;
        for (int i = 0; i < 600 && seen_at < 0; ++i) {
            room.step();
            if (e->alert > 0) seen_at = i;
        }
        if (c.sees) {
            EXPECT_GE(seen_at, 0);
            // Sight must come within 60 frames, though the negative case waits out all 600 before
            // it counts as unseen.
            EXPECT_LT(seen_at, 60);
        } else {
            EXPECT_EQ(seen_at, -1);
        }
    }
    FlyerRoom room;
    room.walls(0, kRoomW, kFloor);
    // Four cells on top of each other make a wall 64 px high between the humanoid at 150 and the
    // player at 260. That distance of 110 px would be seen in the open.
    room.walls(200, 216, kFloor - 64);
    room.walls(200, 216, kFloor - 48);
    room.walls(200, 216, kFloor - 32);
    room.walls(200, 216, kFloor - 16);
    auto* e = room.make<BigHumanoid>(game::kBigHumanoid1, 150, kFloor);
    room.make<game::Player>(game::kPlayer, 260, kFloor);
    for (int i = 0; i < 600; ++i) {
        room.step();
        // Checked on every frame, so a short glimpse that fades again would fail as well.
        ASSERT_EQ(e->alert, 0) << i;
    }
}

TEST(BigHumanoids, TheDoorsAreaAlertWakesItToFire) {
    FlyerRoom room = with_target();
    room.walls(0, kRoomW, kFloor);
    auto* e = room.make<BigHumanoid>(game::kBigHumanoid1, 200, kFloor);
    e->dir = 1;
    room.make<rt::Instance>(test::kStandInTarget, 300, kFloor);
    // The rectangle from 150, 200 to 250, 250 holds the humanoid at 200, 240, and the call returns
    // how many enemies it alerted. The target in front of it then draws a shot in the very next
    // step.
    EXPECT_EQ(game::alert_enemies(room.world(), 150, 200, 250, 250), 1);
    room.step();
    EXPECT_EQ(room.world().count(game::kLazerFire), 1);
}

}  // namespace
