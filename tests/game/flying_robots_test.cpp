// The flying robots in small rooms made in code with the built sprites: how many hits each
// takes and how it goes, how long one sighting keeps it alerted, the sight probes against the
// player in open space and behind solids, the wander box and its cone, the teleporter's box,
// the laser's beam and sight as parts, the height matcher's limits, the swing, and the room
// settings they read or report.
#include "game/enemies/flying_robots.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/combat/explosions.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/enemies/flyers.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "runtime/room_data.hpp"
#include "support/flyer_room.hpp"

namespace {

using test::FlyerRoom;
using test::kRoomH;
using test::kRoomW;
using test::kWallCell;

// A row of the table that two tests below walk through: one counts the hits and the explosion's
// parts, the other the frames of alert. The numbers are the expected results, so a change to a
// robot's own settings has to be matched here.
struct KindCase {
    rt::KindId kind;
    const char* name;
    int hits;       // hurting hits to die
    int explosion;  // size of its death explosion
    int alerted;    // frames it acts alerted after one sighting
};
// Only robot11, robot15 and robot17 depart from the 99 alerted frames. Tests further down lean on
// these numbers, as when they step 90 frames and count on the robot being alerted throughout.
const KindCase kKinds[] = {
    {game::kRobot1, "robot1", 5, 16, 99},
    {game::kRobot2, "robot2", 8, 16, 99},
    {game::kRobot3, "robot3", 12, 16, 99},
    {game::kRobot4, "robot4", 5, 16, 99},
    {game::kRobot16, "robot16", 25, 16, 99},
    {game::kRobot6, "robot6", 5, 16, 99},
    {game::kRobot14, "robot14", 20, 16, 99},
    {game::kRobot11, "robot11", 10, 16, 299},
    {game::kRobot15, "robot15", 10, 16, 100},
    {game::kRobot17, "robot17", 15, 48, 200},
    {game::kLazerRobot1, "lazer_robot1", 25, 16, 99},
};

// Every kind gets a room of its own, so the counts after its death are exact: whatever parts,
// probes or sights are found there came from this one robot.
TEST(FlyingRobots, HitsToDieAndTheExplosion) {
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.name);
        FlyerRoom room;
        auto* e = room.make<game::EnemyParent>(c.kind, 200, 100);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(test::hit_until_gone(room, *e, 100).hits, c.hits);
        room.step();
        // Its explosion is the one of its size.
        EXPECT_EQ(room.count(game::kExplosionPart), test::explosion_parts_of(c.explosion));
        // No beam, sight or probe outlives it.
        EXPECT_EQ(room.count(game::kEnemyView), 0);
        // The laser robot's sight is a kThing, so this is the check that covers it.
        EXPECT_EQ(room.count(game::kThing), 0);
    }
}

// Both ways of raising the alert, told apart by `area`, must last equally long. The helper's count
// includes the frame on which the alert runs out, so a result of 100 stands for the 99 in the
// table.
TEST(FlyingRobots, AlertedFramesPerSighting) {
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.name);
        for (bool area : {false, true}) {
            FlyerRoom room;
            auto* e = room.make<game::EnemyParent>(c.kind, 200, 100);
            // The frame that drops it to 0 acts calm.
            EXPECT_EQ(test::frames_alerted(room, *e, area, 1000) - 1, c.alerted);
        }
    }
}

// A player standing on a wall floor; the robot hovers at (rx, ry).
struct SightCase {
    rt::KindId kind;
    // Measured to a point 12 px above the floor the player stands on. With the floor at 240 and
    // the player at x 200, an offset of (170, 170) puts the robot at (30, 58).
    double dx, dy;  // player minus robot, px
    bool sees;
};

TEST(FlyingRobots, SightInOpenSpace) {
    const SightCase cases[] = {
        {game::kRobot1, 0, 30, true},    {game::kRobot1, 100, 0, true},
        {game::kRobot1, 170, 170, true}, {game::kRobot1, -30, 0, true},
        {game::kRobot15, 30, 0, true},   {game::kRobot15, 0, 30, true},
        {game::kRobot15, 100, 0, false}, {game::kRobot15, 170, 170, false},
        {game::kRobot17, 0, 100, true},  {game::kLazerRobot1, -100, 100, true},
    };
    for (const SightCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.dx) + "," +
                     std::to_string(c.dy));
        FlyerRoom room;
        const double px = 200, floor = 240;
        room.walls(0, kRoomW, floor);
        const double rx = px - c.dx, ry = floor - 12 - c.dy;
        auto* e = room.make<game::EnemyParent>(c.kind, rx, ry);
        room.make<game::Player>(game::kPlayer, px, floor);
        int seen_at = -1;
        // The long wait is for the robots that must stay blind: they have to miss him for all 600
        // frames. A robot that should see him must do so within the first 120, and the loop ends
        // at that sighting.
        for (int f = 0; f < 600 && seen_at < 0; ++f) {
            room.step();
            if (e->alert > 0) seen_at = f;
        }
        if (c.sees) {
            EXPECT_GE(seen_at, 0);
            EXPECT_LT(seen_at, 120);
        } else {
            EXPECT_EQ(seen_at, -1);
        }
    }
}

// The slab at y 150 lies between the robot at y 100 and the player on the floor at 240. He is
// nearer to it than in the (170, 170) case of the open-space test, where the same kind sees him,
// so distance alone does not explain the blindness.
TEST(FlyingRobots, BlindBehindAWallOrAPlatform) {
    for (bool wall : {true, false}) {
        SCOPED_TRACE(wall ? "wall" : "platform");
        FlyerRoom room;
        const double floor = 240;
        room.walls(0, kRoomW, floor);
        if (wall)
            room.walls(100, 300, 150);
        else
            room.platforms(100, 300, 150);
        auto* e = room.make<game::EnemyParent>(game::kRobot1, 200, 100);
        room.make<game::Player>(game::kPlayer, 200, floor);
        for (int f = 0; f < 600; ++f) {
            room.step();
            // Checked on every frame, since an alert counts down again and a short sighting could
            // be over before the end of the loop.
            ASSERT_EQ(e->alert, 0) << f;
        }
    }
}

// The box sides are set after the robot is made and before its first step, so no frame is played
// with other values. The first robot has nowhere to go and must end exactly where it began; the
// second may move only 8 px each way and must stay slow while calm.
TEST(FlyingRobots, AZeroBoxHoldsStillAndSmallBoxesCrawl) {
    FlyerRoom room;
    auto* still = room.make<game::WanderRobot>(game::kRobot1, 100, 100);
    still->l = still->r = still->u = still->d = 0;
    auto* small = room.make<game::WanderRobot>(game::kRobot1, 300, 100);
    small->l = small->r = 8;
    small->u = small->d = 8;
    double fastest = 0;
    for (int f = 0; f < 600; ++f) {
        room.step();
        ASSERT_TRUE(std::isfinite(still->x) && std::isfinite(still->y));
        fastest = std::max(fastest, small->speed());
    }
    EXPECT_DOUBLE_EQ(still->x, 100);
    EXPECT_DOUBLE_EQ(still->y, 100);
    // The highest speed of all 600 calm frames, so the limit holds for each of them; the tiny
    // addition allows for rounding.
    EXPECT_LE(fastest, 0.25 + 1e-9);
    // Alerted, it reaches its alert cap.
    game::enemy_alert(*small);
    fastest = 0;
    // 90 frames fit inside the 99 that one alert lasts for this kind, so it does not calm down
    // during the measurement.
    for (int f = 0; f < 90; ++f) {
        room.step();
        fastest = std::max(fastest, small->speed());
    }
    EXPECT_GT(fastest, 0.5);
}

// Shots a wander robot fires in 99 alerted frames at a player at (dx, dy) from it.
int shots_at(rt::KindId kind, double maxang, double dx, double dy) {
    // No player is made: the robot aims by the position kept in the stage state. The result is the
    // number of shots still in the room at the end, which works as a count of those fired because
    // there is no wall or player for them to hit.
    FlyerRoom room;
    auto* e = room.make<game::WanderRobot>(kind, 200, 100);
    // An empty box keeps the robot at (200, 100), so the angle to the target is the same for every
    // shot.
    e->l = e->r = e->u = e->d = 0;
    e->maxang = maxang;
    room.gs().stage.play_x = 200 + dx;
    // The lift is added here so that it cancels out in the robot's aim, leaving (dx, dy) as the
    // exact direction tested.
    room.gs().stage.play_y = 100 + dy + game::kRobotAimLift;
    game::enemy_alert(*e);
    room.step(99);
    return room.count(game::kLazerFire);
}

// The cone is measured from straight down to either side, and 0 switches it off. For (10, -100)
// the aim is about 174 degrees from down, outside a cone of 135, so nothing is fired.
TEST(FlyingRobots, TheAimCone) {
    struct Case {
        double maxang, dx, dy;
        bool fires;
    };
    const Case cases[] = {
        {0, 100, -50, true},    // no cone: any aim
        {45, 0, 100, true},     // straight down
        {45, 30, 100, true},    // 17 degrees off
        {45, 100, 50, false},   // 63 degrees off
        {45, 100, 100, false},  // on the edge: not strictly inside
        {135, 100, -10, true},  // a cone past level: the aim at 6 degrees is 96 from down
        {135, -100, -10, true}, {135, 10, -100, false},  // nearly straight up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxang) + " " + std::to_string(c.dx) + "," +
                     std::to_string(c.dy));
        // The first shot comes near the start of the alert and the second 55 frames later; a third
        // would need about 110 frames, more than the 99 played.
        const int shots = shots_at(game::kRobot1, c.maxang, c.dx, c.dy);
        // 99 frames at one shot every 55 frames: two volleys.
        EXPECT_EQ(shots, c.fires ? 2 : 0);
    }
}

// A single step after the alert must already give the whole ring.
TEST(FlyingRobots, RingRobotFiresSixTurningShots) {
    FlyerRoom room;
    auto* e = room.make<game::RingRobot>(game::kRobot6, 200, 100);
    game::enemy_alert(*e);
    room.step();
    std::vector<double> dirs;
    for (rt::Instance* i : room.world().all(game::kLazerFire)) dirs.push_back(i->direction());
    ASSERT_EQ(dirs.size(), 6u);
    // Sorted because the order in which the shots are listed does not matter. The directions
    // wanted are 5, 65, 125, 185, 245 and 305 degrees.
    std::sort(dirs.begin(), dirs.end());
    for (size_t i = 0; i < dirs.size(); ++i) EXPECT_NEAR(dirs[i], 5 + 60.0 * i, 1e-9);
}

// The switch is made by the hits left: at 10, half of the 20 this kind starts with, one step is
// enough to change both its fire mode and its sprite.
TEST(FlyingRobots, Robot14SwitchesToSeekersForGood) {
    FlyerRoom room;
    auto* e = room.make<game::SeekerRobot>(game::kRobot14, 200, 100);
    e->hits = 10;
    room.step();
    EXPECT_EQ(e->fire_mode, 1);
    EXPECT_EQ(e->sprite_index, room.world().sprites().find(game::kSprFloatRobot14b));
    game::enemy_alert(*e);
    room.step();
    const auto shots = room.world().all(game::kLazerFire);
    ASSERT_EQ(shots.size(), 2u);
    // A turn_towards other than 0 is what tells a seeker from a plain shot here.
    for (rt::Instance* s : shots) EXPECT_NE(static_cast<game::LazerFire*>(s)->turn_towards, 0);
    // Giving hits back must not undo the switch.
    e->hits = 15;
    room.step(5);
    EXPECT_EQ(e->fire_mode, 1);
}

// The box reaches half the width to each side of x 200, so a width of 60 allows targets from 170
// to 230, and a width of 0 allows only 200 itself.
TEST(FlyingRobots, TeleporterStaysInItsBoxAndNeedsAPlayer) {
    for (double width : {0.0, 10.0, 60.0}) {
        SCOPED_TRACE(width);
        FlyerRoom room;
        auto* e = room.make<game::TeleportRobot>(game::kRobot11, 200, 100);
        e->l = e->r = width / 2;
        room.walls(0, kRoomW, 240);
        game::enemy_alert(*e);
        // One alert lasts 299 frames for this kind, so it is alerted for all 200 of these and only
        // the lack of a player holds it back.
        room.step(200);
        EXPECT_DOUBLE_EQ(e->targx, 200);  // no player: no teleport
        EXPECT_EQ(room.count(game::kLazerFire), 0);
        auto* p = room.make<game::Player>(game::kPlayer, 400, 240);
        for (int f = 0; f < 400; ++f) {
            game::enemy_alert(*e);
            // Both places lie beyond even the widest box, so a target taken straight from the
            // player's x would break the limits checked below.
            p->x = f % 2 ? 20 : 460;  // far out on either side
            room.step();
            ASSERT_GE(e->targx, 200 - width / 2);
            ASSERT_LE(e->targx, 200 + width / 2);
            // Hits knock it up, never above its box.
            game::enemy_hit(*e, true, 1);
            // Ten hits kill this kind; refilling them after each one lets it live through all 400
            // frames.
            e->hits = 10;
            ASSERT_GE(e->targy, e->origy - e->u);
        }
        EXPECT_GT(room.count(game::kLazerFire), 0);
    }
}

// The result is random, so each case is drawn 200 times, from a fixed seed that makes a failure
// repeatable. In the box from 200 to 200 the two limits leave 200 as the only answer.
TEST(FlyingRobots, PullBackLandsInsideEveryBox) {
    rt::Random r(7);
    struct Case {
        double t, lo, hi;
    };
    const Case cases[] = {{500, 190, 210}, {-50, 190, 210}, {500, 200, 200},
                          {0, 100, 300},   {200, 100, 300}, {301, 100, 300}};
    for (const Case& c : cases)
        for (int i = 0; i < 200; ++i) {
            const double v = game::pull_back(c.t, c.lo, c.hi, r);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
            // A target already inside the box comes back unchanged.
            if (c.t >= c.lo && c.t <= c.hi) {
                ASSERT_EQ(v, c.t);
            }
            // The pull is measured from the edge of the box, not from the target: 500 and 301 must
            // both land less than kPullBackMost from their upper limits.
            if (c.t > c.hi) {
                ASSERT_GT(v, c.hi - game::kPullBackMost);
            }
        }
}

// Without a platform the beam has to run down to the bottom of the room. Sight and beam come and
// go during the robot's cycle, so they are looked up by handle each frame and checked only while
// they exist.
TEST(FlyingRobots, LaserBeamReachesTheFloorAndGoesWithItsOwner) {
    for (bool pit : {false, true}) {
        SCOPED_TRACE(pit ? "pit" : "platform");
        FlyerRoom room;
        if (!pit) room.platforms(0, kRoomW, 200);
        auto* e = room.make<game::LaserRobot>(game::kLazerRobot1, 200, 100);
        e->radx = 61;
        e->rady = 8;
        game::enemy_alert(*e);
        bool beam_seen = false, sight_seen = false;
        for (int f = 0; f < 90; ++f) {
            room.step();
            if (rt::Instance* s = room.world().find(e->myAim)) {
                sight_seen = true;
                EXPECT_DOUBLE_EQ(s->x, e->x - 1);
                EXPECT_GE(s->image_yscale, 0);
            }
            if (rt::Instance* b = room.world().find(e->myLazer)) {
                beam_seen = true;
                EXPECT_DOUBLE_EQ(b->x, e->x - 1);
                // One unit of scale is 8 px of beam, so this is its lower end: a beam starting at
                // y 120 needs a scale of 10 to reach a platform at 200.
                EXPECT_NEAR(b->y + b->image_yscale * 8, pit ? kRoomH : 200, 1e-9);
            }
        }
        // Without these two flags the loop would also pass if neither part ever appeared.
        EXPECT_TRUE(sight_seen);
        EXPECT_TRUE(beam_seen);
    }
    // A beam removed by something else is remade; the robot's removal takes it along.
    FlyerRoom room;
    auto* e = room.make<game::LaserRobot>(game::kLazerRobot1, 200, 100);
    e->radx = 48;
    e->rady = 8;
    game::enemy_alert(*e);
    room.step(65);  // 40 frames to the first cycle, 20 of sight
    ASSERT_NE(room.world().find(e->myLazer), nullptr);
    // Only the beam is removed, while its owner is still in the firing part of its cycle. One step
    // later myLazer must lead to a living beam again.
    room.world().destroy(e->myLazer);
    room.step();
    EXPECT_NE(room.world().find(e->myLazer), nullptr);
    room.world().destroy(e);
    room.step();
    EXPECT_EQ(room.count(game::kLazerFire), 0);
    // The count of kThing takes in the outlines too, so they are subtracted to leave the sight and
    // its like.
    EXPECT_EQ(room.count(game::kThing) - room.count(game::kThingOutline), 0);
}

// The platform's top is only 4 px below the robot's y, much less than its rady of 30. The scale
// must stop at 0, since a negative one would turn the part upward.
TEST(FlyingRobots, LaserAboveItsFloorPointKeepsNoNegativeBeam) {
    FlyerRoom room;
    room.platforms(150, 250, 104);  // a platform just under the robot
    auto* e = room.make<game::LaserRobot>(game::kLazerRobot1, 200, 100);
    e->radx = 0;
    e->rady = 30;
    game::enemy_alert(*e);
    for (int f = 0; f < 90; ++f) {
        room.step();
        for (rt::Handle h : {e->myAim, e->myLazer})
            if (rt::Instance* i = room.world().find(h)) {
                ASSERT_GE(i->image_yscale, 0);
            }
    }
}

// This kind's u and d hold heights in the room, not distances as in the wander box. In the first
// case both keep 9 px from the solids: 48 + 9 = 57 and 208 - 9 = 199. The second gap is 16 px, too
// small for 9 on each side, so both limits fall together at 100, its middle.
TEST(FlyingRobots, HeightMatcherStaysBetweenItsSolids) {
    struct Case {
        double ceiling_bottom, floor_top;
        double lo, hi;  // where its moves may end
    };
    const Case cases[] = {{48, 208, 57, 199}, {92, 108, 100, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floor_top - c.ceiling_bottom);
        FlyerRoom room;
        // The height passed is the top of the wall, so one cell is taken off to put its underside
        // at ceiling_bottom.
        room.walls(0, kRoomW, c.ceiling_bottom - kWallCell);
        room.walls(0, kRoomW, c.floor_top);
        // Made after the walls, because its limits are read before any step and must already
        // reflect them.
        auto* e = room.make<game::HeightRobot>(game::kRobot15, 200, 100);
        EXPECT_DOUBLE_EQ(e->u, c.lo);
        EXPECT_DOUBLE_EQ(e->d, c.hi);
        // One target is above the ceiling and the other below the floor, so each limit is pressed
        // in turn.
        for (double py : {0.0, 500.0}) {
            room.gs().stage.play_y = py;
            game::enemy_alert(*e);
            room.step(26);
            EXPECT_GE(e->y, c.lo);
            EXPECT_LE(e->y, c.hi);
        }
    }
}

// The sign of rad chooses the side: 96 puts it right of x 200 after one step, -48 left of it, with
// its height unchanged in both cases.
TEST(FlyingRobots, SwingStartsOnTheSideOfItsRadius) {
    for (double rad : {96.0, -48.0}) {
        FlyerRoom room;
        auto* e = room.make<game::SwingRobot>(game::kRobot17, 200, 100);
        e->rad = rad;
        room.step();
        EXPECT_EQ(e->x > 200, rad > 0);
        EXPECT_DOUBLE_EQ(e->y, 100);
    }
}

using test::load_placed;
using test::num;
using test::placed;

// These go through the room loader instead of being set on the object, so the names and ranges are
// checked as well. Among them are empty and lopsided boxes, and a dotted name that reaches into
// the robot's sight probe.
TEST(FlyingRobots, RoomSettingsLoadWithoutAMessage) {
    const std::vector<rt::PlacedInstance> all = {
        placed(1, "robot1", {num("l", 0), num("r", 0), num("u", 0), num("d", 0)}),
        placed(2, "robot2", {num("l", 1), num("r", 1), num("u", 1), num("d", 1)}),
        placed(3, "robot3", {num("l", 0), num("r", 32), num("u", 32), num("d", 32)}),
        placed(4, "robot4", {num("l", 88), num("r", 88), num("u", 40), num("d", 0)}),
        placed(5, "robot16", {num("l", 160), num("r", 160), num("u", 32), num("d", 8)}),
        placed(6, "robot6", {num("l", 8), num("r", 8), num("u", 32), num("d", 64)}),
        placed(7, "robot14", {num("maxang", 45), num("bulletspeed", 2.5), num("canfiremax", 50)}),
        placed(8, "robot11", {num("canfire", 20), num("canfiremax", 20), num("hits", 15)}),
        placed(9, "robot1", {num("myView.maxDist", 220), num("maxspeed", 1), num("hits", 1)}),
        placed(10, "robot17", {num("rad", 96), num("zap1", 1), num("zap2", 0)}),
        placed(11, "lazer_robot1", {num("radx", 61), num("rady", 8), num("zap3", 1)}),
        placed(12, "lazer_robot1", {num("radx", 48), num("rady", 8), num("zap4", 1)}),
        placed(13, "robot15", {num("hits", 3), num("canfiremax", 6)}),
    };
    const std::vector<std::string> m = load_placed(all);
    EXPECT_TRUE(m.empty()) << m.front();
}

// Two cases leave out a setting the kind cannot do without; the other two give a value out of
// range, which the message must quote.
TEST(FlyingRobots, MissingAndBadSettingsAreReported) {
    struct Case {
        rt::PlacedInstance p;
        const char* wanted;  // a piece of the one message
    };
    const Case cases[] = {
        {placed(3, "robot17", {}), "rooms/rm_test_placed.tmj: object 3: robot17 has no 'rad'"},
        {placed(4, "lazer_robot1", {num("radx", 61)}), "object 4: lazer_robot1 has no 'rady'"},
        {placed(5, "robot1", {num("l", -8)}), "'l' -8"},
        {placed(6, "robot2", {num("maxang", 200)}), "'maxang' 200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        // Each object is loaded alone, so exactly one message may come back. That count is
        // asserted before m[0] is read, which would be out of bounds on an empty list.
        const std::vector<std::string> m = load_placed({c.p});
        ASSERT_EQ(m.size(), 1u);
        EXPECT_NE(m[0].find(c.wanted), std::string::npos) << m[0];
    }
}

}  // namespace
