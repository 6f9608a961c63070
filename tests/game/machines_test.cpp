// The machines in small rooms made in code: the hover tanks, the mover robots, the wall
// spiders, the speeders with their mine and the platform-release bolt. Hits to die, the fire
// cone, the ground and mount searches, the moves, sight in the open and behind a wall, the
// first shot clear of the mount, and what bad room data leaves them doing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/combat/explosions.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/enemies/hover_tanks.hpp"
#include "game/enemies/mover_robots.hpp"
#include "game/enemies/platform_bolts.hpp"
#include "game/enemies/speeders.hpp"
#include "game/enemies/wall_spiders.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "game/stage/platforms.hpp"
#include "support/flyer_room.hpp"

namespace {

using test::FlyerRoom;
using test::kRoomH;
using test::kRoomW;

constexpr double kFloor = 240;  // top of the floor platforms of most rooms here

// Starts a room with the given placed instances in `room`'s world, as a room file gives them.
void start_placed(FlyerRoom& room, const std::vector<rt::PlacedInstance>& placed) {
    // Goes through room data instead of creating instances directly, so kinds are looked up by
    // name and messages about them can quote this file name and the object ids.
    rt::RoomData rd;
    rd.id = 952;
    rd.name = "rm_test_machines";
    rd.file = "rooms/rm_test_machines.tmj";
    rd.width = kRoomW;
    rd.height = kRoomH;
    rt::RoomLayer layer;
    layer.name = "Instances";
    layer.instances = placed;
    rd.layers.push_back(layer);
    room.world().add_room(rd);
    // Clears what was reported up to this point, so a test that counts messages afterwards sees
    // just those from starting the room.
    room.messages().clear();
    EXPECT_TRUE(room.world().start_room(rd.id));
}

// The id is what a message about this instance quotes: the bad-data test places object 7 and looks
// for "object 7" in the text.
rt::PlacedInstance at(int id, const char* kind, double x, double y, double xscale = 1) {
    rt::PlacedInstance p;
    p.object_id = id;
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.xscale = xscale;
    return p;
}

// A column of wall blocks at x from y0 down to y1.
void wall_column(FlyerRoom& room, double x, double y0, double y1) {
    // y1 is exclusive: a block starts at each kWallCell step above it, so the last block can reach
    // past y1 when the span is not a whole number of cells.
    for (double y = y0; y < y1; y += test::kWallCell) room.world().create(game::kWall1, x, y);
}

// Measures the expected part count instead of fixing it in a table: an explosion of this size is
// made in a room of its own and counted after one step. Callers must also step once before they
// count, or the two numbers are taken at different moments.
int explosion_parts(int size) {
    FlyerRoom ref;
    game::create_explosion(ref.world(), size, 200, 100, 1);
    ref.step();
    return ref.count(game::kExplosionPart);
}

TEST(Machines, HurtingHitsToDieAndTheExplosion) {
    // hits is the number of one-point hits until the instance is gone, and explosion is the size
    // handed to explosion_parts for comparison.
    struct Case {
        rt::KindId kind;
        const char* name;
        int hits, explosion;
    };
    const Case cases[] = {
        {game::kHover1, "hover1", 7, 16},          {game::kMover, "mover", 4, 16},
        {game::kMover2, "mover2", 4, 16},          {game::kMoverGoRound, "mover_go_round", 7, 16},
        {game::kSpider1, "spider1", 10, 24},       {game::kSpider2, "spider2", 10, 24},
        {game::kSpeeder1, "speeder1", 6, 16},      {game::kSpeeder2, "speeder2", 15, 24},
        {game::kBounceMine, "bounce_mine", 2, 16}, {game::kPlatRelease, "plat_release", 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlyerRoom room;
        room.platforms(0, kRoomW, kFloor);
        auto* e = room.make<game::EnemyParent>(c.kind, 200, 150);
        ASSERT_NE(e, nullptr);
        // The handle can still be looked up once the enemy is gone, while the pointer can't be
        // followed any more. The loop therefore asks for the handle before each use of e.
        const rt::Handle h = e->id;
        int taken = 0;
        // The limit of 50, well above the largest count of 15, makes an enemy that won't die fail
        // the comparison below instead of looping for ever.
        while (room.world().find(h) && taken < 50) {
            game::enemy_hit(*e, true, 1);
            ++taken;
            // The mine and the bolt have no alert to raise.
            if (room.world().find(h) && c.kind != game::kBounceMine) {
                // The bolt needs no exclusion by kind: its single hit removes it, so the lookup in
                // the condition already fails.
                EXPECT_GT(e->alert, 0);
            }
        }
        EXPECT_EQ(taken, c.hits);
        // Matches the one step that explosion_parts takes before counting.
        room.step();
        EXPECT_EQ(room.count(game::kExplosionPart), explosion_parts(c.explosion));
        EXPECT_EQ(room.count(game::kEnemyView), 0);
    }
}

TEST(Machines, HoverFireConeHoldsTheShotAhead) {
    // aim is in degrees with 90 pointing up, dir is 1 for right and -1 for left, and range is how
    // far the shot may tilt from straight ahead. Heading right with range 5 allows 355 to 5,
    // heading left 175 to 185. An aim outside goes to the upper edge if it points level or up,
    // else to the lower: 180 gives 5 and 190 gives 355.
    struct Case {
        double aim, dir, range, want;
    };
    const Case cases[] = {
        {180, 1, 5, 5},      // player level and behind: ahead, tilted up
        {350, 1, 5, 355},    // below and ahead: 5 degrees down
        {3, 1, 5, 3},        // inside the cone
        {190, 1, 5, 355},    // behind and below
        {0, -1, 5, 175},     // behind a tank heading left
        {200, -1, 4, 184},   // hover2's narrower cone
        {-170, -1, 5, 185},  // a negative aim taken by a true modulo
        {720, 1, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.aim) + " heading " + std::to_string(c.dir));
        // Results are expected within one turn from 0, so an aim of 720 must come back as 0 and
        // not as 360 or 720.
        EXPECT_NEAR(game::hover_fire_direction(c.aim, c.dir, c.range), c.want, 1e-9);
    }
}

TEST(Machines, HoverGroundIsTheFirstPlatformBelowWhateverItsThickness) {
    struct Case {
        const char* what;
        double plat_y, plat_yscale;
    };
    // The tank is placed at y 100; a platform 2 px thin between two of its 20-px steps, one a
    // step away, and one just above the room's bottom.
    const Case cases[] = {{"thin, between steps", 127, 0.25},
                          {"thick", 180, 1},
                          {"just above the bottom", kRoomH - 3, 1}};
    // In the first case the scaled platform covers y 127 to 129. From 100 the search steps to 120
    // and 140, so testing just those two points would miss it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlyerRoom room;
        rt::Instance* p = room.world().create(game::kPlatG1A, 150, c.plat_y);
        p->image_yscale = c.plat_yscale;
        room.world().create(game::kPlatG1A, 158, c.plat_y)->image_yscale = c.plat_yscale;
        auto* t = room.make<game::HoverTank>(game::kHover1, 155, 100);
        // Checked without a step, so the ground search must be finished when make returns. ypos
        // takes the platform's top and the tank sits 6 px higher: a platform at 127 puts it at
        // 121.
        EXPECT_DOUBLE_EQ(t->ypos, c.plat_y);
        EXPECT_DOUBLE_EQ(t->y, c.plat_y - 6);
    }
}

TEST(Machines, HoverCruiseSpeedAndTurnAtThePlatformEnd) {
    // The slower value is a fraction of a pixel per frame, which must be reached as exactly as the
    // whole one.
    for (double hsmax : {1.0, 0.3}) {
        FlyerRoom room;
        room.platforms(100, 300, kFloor);
        auto* t = room.make<game::HoverTank>(game::kHover1, 150, kFloor - 10);
        t->hsmax = hsmax;
        t->dir = 1;
        // Gives the tank time to get up to speed before it is measured.
        room.step(30);
        EXPECT_NEAR(std::fabs(t->hs), hsmax, 1e-9);
        // Patrolling for a long while it never leaves its platform.
        for (int f = 0; f < 2000; ++f) {
            room.step();
            ASSERT_GT(t->x, 100);
            ASSERT_LT(t->x, 300);
        }
    }
}

TEST(Machines, Hover2ShieldedTakesNoHarmAndOpensOnlyForANearPlayer) {
    // The middle distance, 100 px, lies within the reach of the other kinds in kMounted but beyond
    // the 60 px given there for hover2.
    struct Case {
        double distance;
        bool opens;
    };
    for (const Case& c : {Case{30, true}, Case{100, false}, Case{200, false}}) {
        SCOPED_TRACE(c.distance);
        FlyerRoom room;
        room.platforms(0, kRoomW, kFloor);
        auto* t = room.make<game::HoverTank>(game::kHover2, 100, kFloor - 10);
        t->dir = 1;
        // Holds the tank where it was made, so the distance to the player stays the one in the
        // case.
        t->hsmax = 0;
        room.make<game::Player>(game::kPlayer, 100 + c.distance, kFloor);
        // Hits before the first step, while the shield is still closed: the 7 hits that kill a
        // hover tank elsewhere must all be left, and no alert may be raised.
        game::enemy_hit(*t, true, 1);
        EXPECT_EQ(t->hits, 7);
        EXPECT_EQ(t->alert, 0);
        bool opened = false;
        // Stops at the first open frame, so a shield that closes again later doesn't hide that it
        // opened. For the two far players all 120 frames run.
        for (int f = 0; f < 120 && !opened; ++f) {
            room.step();
            opened = t->shielded == 0;
        }
        EXPECT_EQ(opened, c.opens);
    }
}

// Sight of every kind with a probe, mounted as rooms mount it: the player 30, 100 and 200 px
// away in the open is seen within a few frames, and never from behind a wall.
struct Mounted {
    const char* name;
    rt::KindId kind;
    double max_seen;  // farthest distance it notices
};

// Places an enemy at about x, on or beside what its kind needs. Floor and mounts must be in the
// room before the enemy is made, because the searches for them are done by the time make returns.
// The caller lays the floor at kFloor; walls and ceilings are added here.
game::EnemyParent* mount(FlyerRoom& room, const Mounted& m, double x) {
    rt::World& w = room.world();
    switch (m.kind) {
        case game::kSpider1:
        case game::kSpider2:
            // On the right face of a wall column, its mask flush with the wall.
            wall_column(room, x - 20, 60, kFloor);
            return room.make<game::EnemyParent>(m.kind, x - 4 + 1, kFloor - 30);
        case game::kMover2:
            room.platforms(x - 40, x + 40, 150);
            // The platform at 150 is 8 px thick, so its underside is at 158, and mover2's position
            // is 7 px from its edge: 165 hangs it right against the ceiling.
            return room.make<game::EnemyParent>(m.kind, x, 158 + 7);
        case game::kSpeeder1:
            return room.make<game::EnemyParent>(m.kind, x, kFloor - 9);
        case game::kSpeeder2:
            return room.make<game::EnemyParent>(m.kind, x, kFloor - 1);
        case game::kMover:
            return room.make<game::EnemyParent>(m.kind, x, kFloor - 50);
        default:
            (void)w;
            return room.make<game::EnemyParent>(m.kind, x, kFloor - 10);
    }
}

// The sight test puts the player at 30, 100 and 200 px. A limit of 250 therefore means all three
// are noticed, and hover2's 60 means just the nearest.
const Mounted kMounted[] = {
    {"hover1", game::kHover1, 250},     {"hover2", game::kHover2, 60},
    {"mover", game::kMover, 250},       {"mover2", game::kMover2, 250},
    {"spider1", game::kSpider1, 250},   {"spider2", game::kSpider2, 250},
    {"speeder1", game::kSpeeder1, 250}, {"speeder2", game::kSpeeder2, 250},
};

TEST(Machines, SightInTheOpenAndNeverBehindAWall) {
    for (const Mounted& m : kMounted) {
        for (double distance : {30.0, 100.0, 200.0}) {
            for (bool wall : {false, true}) {
                SCOPED_TRACE(std::string(m.name) + " at " + std::to_string(distance) +
                             (wall ? " behind a wall" : ""));
                FlyerRoom room;
                room.platforms(0, kRoomW, kFloor);
                const double x = 100;
                game::EnemyParent* e = mount(room, m, x);
                ASSERT_NE(e, nullptr);
                // A patrolling tank would change its distance to the player and might turn away,
                // so it is stopped facing right.
                if (auto* t = dynamic_cast<game::HoverTank*>(e)) {
                    t->dir = 1;
                    t->hsmax = 0;
                }
                e->dir = 1;
                // The column stands halfway and runs from the top of the room to the floor,
                // leaving no gap to look over or under.
                if (wall) wall_column(room, x + distance / 2, 0, kFloor);
                room.make<game::Player>(game::kPlayer, x + distance, kFloor);
                int seen = -1;
                // A sighting ends the loop at once. Where none is expected, the enemy gets the
                // full 300 frames to make a wrong one.
                for (int f = 0; f < 300 && seen < 0; ++f) {
                    room.step();
                    if (e->alert > 0) seen = f;
                }
                // Distance counts even in the open: hover2 must notice the player at 30 px, but at
                // 100, beyond its 60, seen has to stay -1.
                if (wall || distance > m.max_seen)
                    EXPECT_EQ(seen, -1);
                else
                    EXPECT_GE(seen, 0);
            }
        }
    }
}

TEST(Machines, SpeederSeesOnlyAhead) {
    FlyerRoom room;
    room.platforms(0, kRoomW, kFloor);
    auto* s = room.make<game::Speeder1>(game::kSpeeder1, 300, kFloor - 9);
    s->dir = 1;
    // Keeps the speeder at 300, so the player stays 100 px behind it, a distance at which it would
    // be noticed in front.
    s->movespd = 0;
    room.make<game::Player>(game::kPlayer, 200, kFloor);
    room.step(300);
    EXPECT_EQ(s->alert, 0);
}

TEST(Machines, FirstShotFliesClearOfTheMount) {
    for (const Mounted& m : kMounted) {
        if (m.kind == game::kMover2 || m.kind == game::kSpeeder2) continue;  // they never fire
        SCOPED_TRACE(m.name);
        FlyerRoom room;
        room.platforms(0, kRoomW, kFloor);
        game::EnemyParent* e = mount(room, m, 100);
        if (auto* t = dynamic_cast<game::HoverTank*>(e)) t->hsmax = 0;
        // Stops both the cruise and the charge, so the shot is judged against the mount the enemy
        // was placed on.
        if (auto* s = dynamic_cast<game::Speeder1*>(e)) s->chargespd = s->movespd = 0;
        // The speeder lobs at a player above it, on a ledge.
        const bool above = m.kind == game::kSpeeder1;
        // The ledge spans x 88 to 120 at y 170, with the speeder at x 100 and y 231, so the player
        // at 104 stands almost straight above.
        if (above) room.platforms(88, 120, 170);
        room.make<game::Player>(game::kPlayer, above ? 104 : 140, above ? 170 : kFloor);
        // hover2 starts shielded, so it is opened by hand, and canfire at 0 spares the wait before
        // the first shot.
        e->shielded = 0;
        e->canfire = 0;
        game::enemy_alert(*e);
        rt::Handle shot = rt::kNoone;
        for (int f = 0; f < 200 && shot == rt::kNoone; ++f) {
            room.step();
            // The alert is raised again after each step, so it can't run out before the shot
            // comes.
            game::enemy_alert(*e);
            if (auto* b = room.world().nearest(e->x, e->y, game::kLazerFire)) shot = b->id;
        }
        ASSERT_NE(shot, rt::kNoone);
        // Four more frames give a shot that starts inside its mount time to burst. It is looked up
        // by handle since a burst shot is gone.
        room.step(4);
        EXPECT_NE(room.world().find(shot), nullptr) << "the first shot burst on its mount";
    }
}

TEST(Machines, MoverBouncesOffSolidsAndRoomEdges) {
    // Headings are in degrees with 90 up, so 45 goes up and right. A wall reverses the sideways
    // part, 180 - 45 = 135, and a ceiling the upward part, 360 - 45 = 315.
    struct Case {
        const char* what;
        double heading, want;
        bool wall_right;
    };
    const Case cases[] = {{"a wall on its right", 45, 135, true}, {"a ceiling", 45, 315, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlyerRoom room;
        if (c.wall_right)
            wall_column(room, 110, 0, kRoomH);
        else
            room.walls(0, kRoomW, 80);
        auto* m = room.make<game::Mover>(game::kMover, 100, 104);
        // Start, speed and heading are all set by hand, so the angle of the first impact is known.
        m->started = 1;
        m->spd = 1;
        m->dir = c.heading;
        // Ends with the first change of heading, because a second bounce would alter the angle
        // being checked.
        for (int f = 0; f < 20 && m->dir == c.heading; ++f) room.step();
        EXPECT_NEAR(m->dir, c.want, 1e-9);
    }
}

TEST(Machines, MoverGoRoundStepsWholePixelsAndTurnsAtASolid) {
    // moved is the distance covered in one frame. Fractions round up: 1.7 gives 2 px and 0.2 gives
    // 1, while 0 and a negative speed give none.
    struct Case {
        double spd, moved;
    };
    for (const Case& c :
         {Case{1, 1}, Case{1.7, 2}, Case{2, 2}, Case{0.2, 1}, Case{0, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.spd);
        FlyerRoom room;
        auto* m = room.make<game::MoverGoRound>(game::kMoverGoRound, 100, 100);
        m->dir = 0;
        m->spd = c.spd;
        room.step();
        EXPECT_DOUBLE_EQ(m->x, 100 + c.moved);
        EXPECT_DOUBLE_EQ(m->y, 100);
    }
    FlyerRoom room;
    wall_column(room, 107, 0, kRoomH);
    auto* m = room.make<game::MoverGoRound>(game::kMoverGoRound, 100, 100);
    m->dir = 0;
    m->spd = 2;
    room.step();  // 101: one step, then blocked: it turns up in that frame
    EXPECT_DOUBLE_EQ(m->x, 101);
    EXPECT_DOUBLE_EQ(m->dir, 90);
    // Now heading up, it uses its whole speed of 2 again: 100 - 2 = 98.
    room.step();
    EXPECT_DOUBLE_EQ(m->y, 98);
}

TEST(Machines, Mover2DropsOnlyOntoAPlatformAndStaysInTheRoom) {
    for (bool floor : {true, false}) {
        SCOPED_TRACE(floor ? "a floor below" : "nothing below");
        FlyerRoom room;
        room.platforms(0, kRoomW, 100);
        if (floor) room.platforms(0, kRoomW, kFloor);
        auto* m = room.make<game::Mover2>(game::kMover2, 100, 108 + 7);
        // Read back after creation, so the comparison at the end is with where the mover really
        // started.
        const double ceiling_y = m->y;
        // The alert is what sends it down. It is raised once, so after landing nothing keeps it on
        // the floor.
        game::enemy_alert(*m);
        room.step(200);
        ASSERT_NE(room.world().find(m->id), nullptr);
        if (floor) {
            // y + 7 is its lower edge, which must come to rest at the platform's top, less than 1
            // px above it and not below: over 239 and at most 240.
            EXPECT_EQ(m->onfloor, 1);
            EXPECT_LE(m->y + 7, kFloor);
            EXPECT_GT(m->y + 7, kFloor - 1);
            EXPECT_DOUBLE_EQ(m->spd, 1.3);
        } else {
            // With no floor to land on it must not begin the drop at all, so its height is
            // compared exactly.
            EXPECT_DOUBLE_EQ(m->y, ceiling_y);
        }
        room.step(400);
        EXPECT_GE(m->y, 0);
        EXPECT_LE(m->y, kRoomH);
        if (floor) {
            EXPECT_LT(m->y, 120);  // climbed back under its ceiling
        }
    }
}

TEST(Machines, SpiderClimbingRangeOnWallsAndLadders) {
    // top and bottom bound the mount. The expected values lie 20 px inside them, so 64 to 224
    // gives 84 and 204. A mount from 144 to 176 would give 164 and 156, which have crossed, and
    // both then fall back to the placed y of 160.
    struct Case {
        const char* what;
        bool ladder;
        double off;  // px its mask stands off the mount
        double top, bottom;
        double want_u, want_d;  // -1: collapsed to the placement
    };
    const Case cases[] = {
        {"wall, flush", false, 0, 64, 224, 64 + 20, 224 - 20},
        {"wall, 1 px off", false, 1, 64, 224, 64 + 20, 224 - 20},
        {"ladder between platforms", true, 0, 64, 224, 64 + 20, 224 - 20},
        {"wall shorter than its margins", false, 0, 144, 176, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlyerRoom room;
        const double mount_x = 200;
        if (c.ladder) {
            // This platform is 8 px thick, so placing it 8 px higher makes its underside meet the
            // ladder's first piece at c.top.
            room.platforms(180, 240, c.top - 8);
            room.platforms(180, 240, c.bottom);
            for (double y = c.top; y < c.bottom; y += 16)
                room.world().create(game::kLadderPiece, mount_x, y);
        } else {
            wall_column(room, mount_x - 16, c.top, c.bottom);
        }
        // Its mask starts 4 px left of its position: flush with the wall's right face.
        auto* s = room.make<game::WallSpider>(game::kSpider1, mount_x + 4 + c.off, 160);
        if (c.want_u < 0) {
            EXPECT_DOUBLE_EQ(s->u, 160);
            EXPECT_DOUBLE_EQ(s->d, 160);
        } else {
            // Half a block of slack is allowed, as the exact pixel where the mount is felt to end
            // is not the point here.
            EXPECT_NEAR(s->u, c.want_u, 8);
            EXPECT_NEAR(s->d, c.want_d, 8);
            EXPECT_LT(s->u, s->d);
        }
    }
}

// The target is 10.3 px away, so whole-pixel steps would pass it and turn back without end. The
// spider has to land on exactly 110.3, and one more frame must find it still there with its
// animation stopped.
TEST(Machines, SpiderStopsOnAFractionalTarget) {
    FlyerRoom room;
    wall_column(room, 184, 0, kRoomH);
    auto* s = room.make<game::WallSpider>(game::kSpider1, 204, 100);
    s->canmove = 1000;
    s->targy = 110.3;
    room.step(40);
    EXPECT_DOUBLE_EQ(s->y, 110.3);
    room.step();
    EXPECT_DOUBLE_EQ(s->y, 110.3);
    EXPECT_EQ(s->image_speed, 0);
}

TEST(Machines, SpeedersFaceTheirPlacedScale) {
    // The direction follows the sign of xscale and not its size: 2 gives 1 and -2 gives -1.
    struct Case {
        const char* kind;
        double xscale, dir;
    };
    for (const Case& c : {Case{"speeder1", 2, 1}, Case{"speeder1", -1, -1},
                          Case{"speeder2", -2, -1}, Case{"speeder2", 1, 1}}) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.xscale));
        FlyerRoom room;
        std::vector<rt::PlacedInstance> placed;
        // Sixty pieces 8 px apart make a floor from 0 to 480. Their ids start at 100 to stay clear
        // of the speeder's id 1.
        for (int i = 0; i < 60; ++i) placed.push_back(at(100 + i, "plat_g1_a", i * 8, kFloor));
        placed.push_back(at(1, c.kind, 240, kFloor - 9, c.xscale));
        start_placed(room, placed);
        auto* e =
            static_cast<game::EnemyParent*>(room.world().first(room.world().kinds().find(c.kind)));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->dir, c.dir);
    }
}

TEST(Machines, MineLandsOnlyWhenFalling) {
    FlyerRoom room;
    room.platforms(0, kRoomW, 200);
    // Thrown up from under the platform: it passes through instead of being put on top.
    auto* m = room.make<game::BounceMine>(game::kBounceMine, 100, 206);
    m->set_vspeed(-2);
    room.step();
    EXPECT_GT(m->y, 200);
    // Falling onto the platform it bounces back up from 4 px above the top.
    FlyerRoom fall;
    fall.platforms(0, kRoomW, 200);
    auto* n = fall.make<game::BounceMine>(game::kBounceMine, 100, 190);
    n->set_vspeed(3);
    // At 3 px a frame the mine covers at least 9 of the 10 px to the platform, enough to touch
    // down and turn back up.
    fall.step(3);
    EXPECT_LT(n->vspeed(), 0);
    EXPECT_LE(n->y, 200);
}

TEST(Machines, MineLifetimeAndWallExplode) {
    FlyerRoom room;
    room.platforms(0, kRoomW, kFloor);
    auto* m = room.make<game::BounceMine>(game::kBounceMine, 100, 200);
    const rt::Handle h = m->id;
    int frames = 0;
    // The limit of 300 lets a mine that never goes off fail the upper bound of 126 instead of
    // hanging the test.
    while (room.world().find(h) && frames < 300) {
        room.step();
        ++frames;
    }
    EXPECT_GE(frames, 120);
    EXPECT_LE(frames, 126);
    EXPECT_GT(room.count(game::kExplosionPart), 0);
    FlyerRoom wall;
    // The column starts at 96, so the mine at 100 is made inside it and has to explode on its
    // first step, long before its lifetime is over.
    wall_column(wall, 96, 0, kRoomH);
    wall.make<game::BounceMine>(game::kBounceMine, 100, 100);
    wall.step();
    EXPECT_EQ(wall.count(game::kBounceMine), 0);
    EXPECT_GT(wall.count(game::kExplosionPart), 0);
}

TEST(Machines, BoltReleasesThePlatformAboveOnce) {
    // The 48 px platform spans x 100 to 148, so the bolts at 110 and 134 are both under it.
    struct Case {
        const char* what;
        int bolts;
        bool platform;
    };
    for (const Case& c : {Case{"one bolt", 1, true}, Case{"two bolts in one frame", 2, true},
                          Case{"no platform above", 1, false}}) {
        SCOPED_TRACE(c.what);
        FlyerRoom room;
        rt::Instance* plat = nullptr;
        if (c.platform) {
            plat = room.world().create(game::kPlatReleasable, 100, 150);
            plat->image_xscale = 3;  // 48 px
        }
        std::vector<game::EnemyParent*> bolts;
        for (int i = 0; i < c.bolts; ++i)
            bolts.push_back(room.make<game::EnemyParent>(game::kPlatRelease, 110 + 24 * i, 155));
        // All bolts are hit without a step between. The second finds the platform already
        // released, and must not leave another animation or another set of remains.
        for (game::EnemyParent* b : bolts) game::enemy_hit(*b, true, 1);
        EXPECT_EQ(room.count(game::kPlatRelease), 0);
        EXPECT_EQ(room.count(game::kPlatformBase), 0);
        std::vector<rt::Instance*> anims;
        // Other effects may use the same kind, so the animations are picked out by their sprite.
        for (rt::Instance* a : room.world().all(game::kThingEndAnimation))
            if (a->sprite_index == room.world().sprites().find(game::kSprPlatformDisappear))
                anims.push_back(a);
        EXPECT_EQ(anims.size(), c.platform ? 1u : 0u);
        if (!anims.empty()) {
            EXPECT_DOUBLE_EQ(anims[0]->image_xscale, 6);
            EXPECT_DOUBLE_EQ(anims[0]->x, 100);
        }
        const std::vector<rt::Instance*> remains = room.world().all(game::kThing);
        ASSERT_EQ(remains.size(), c.platform ? 1u : 0u);
        if (!remains.empty()) {
            // Frame 1 with speed 0 is a still picture: the remains must not cycle back to the
            // whole platform.
            EXPECT_EQ(remains[0]->image_index, 1);
            EXPECT_EQ(remains[0]->image_speed, 0);
        }
        room.step();
        // Each bolt explodes by itself, with or without a platform above: two bolts give twice the
        // parts of one explosion of size 8.
        EXPECT_EQ(room.count(game::kExplosionPart), c.bolts * explosion_parts(8));
    }
}

TEST(Machines, BoltDropsThePlayerStandingOnItsPlatform) {
    FlyerRoom room;
    room.platforms(0, kRoomW, kFloor);
    room.world().create(game::kPlatReleasable, 100, 150)->image_xscale = 3;
    auto* bolt = room.make<game::EnemyParent>(game::kPlatRelease, 124, 155);
    auto* p = room.make<game::Player>(game::kPlayer, 124, 150);
    room.step(30);
    // Proves the player was really standing on the platform. Without this, a player who had fallen
    // through earlier would pass the last check too.
    ASSERT_NEAR(p->y, 150, 0.5);
    game::enemy_hit(*bolt, true, 1);
    // Allows for the fall of 90 px from the platform at 150 to the floor at 240.
    room.step(40);
    EXPECT_GT(p->y, kFloor - 2);
}

TEST(Machines, MergeKeepsAPlatformWithRemainsOut) {
    FlyerRoom room;
    // The platform groups have to be set up before platforms_combine goes by them.
    game::init_plat_groups(room.gs());
    room.platforms(100, 132, 150);
    // A piece of a merge group showing the releasable platform's two frames, in the middle.
    rt::Instance* piece = room.world().create(game::kPlatG1A, 132, 150);
    // The piece fills the gap from 132 to 148, so the three runs form one unbroken row that would
    // otherwise invite a merge.
    piece->sprite_index = piece->mask_index = room.world().sprites().find(game::kSprPlatReleasable);
    room.platforms(148, 180, 150);
    room.world().create(game::kPlatRelease, 140, 155);
    game::platforms_combine(room.world());
    EXPECT_NE(room.world().find(piece->id), nullptr);
    // The bolt at 140 is below the middle of the kept piece, so hitting it has to release that
    // piece and leave its neighbours alone.
    auto* bolt = static_cast<game::EnemyParent*>(room.world().first(game::kPlatRelease));
    game::enemy_hit(*bolt, true, 1);
    EXPECT_EQ(room.world().find(piece->id), nullptr);
    EXPECT_EQ(room.count(game::kPlatformBase), 2);  // the merged runs either side stay
}

TEST(Machines, BadRoomDataIsReportedAndLeavesThemAtTheirPlacement) {
    struct Case {
        const char* kind;
        const char* says;
    };
    for (const Case& c :
         {Case{"hover1", "no platform below"}, Case{"speeder2", "no platform under"},
          Case{"mover2", "no platform above or below"},
          Case{"spider1", "neither a wall nor a ladder"}}) {
        SCOPED_TRACE(c.kind);
        FlyerRoom room;
        start_placed(room, {at(7, c.kind, 200, 100)});
        // Exactly one message: it has to name the room file, the object and the reason, and must
        // not be repeated for the same instance.
        ASSERT_EQ(room.messages().size(), 1u);
        EXPECT_NE(room.messages()[0].find("rm_test_machines.tmj"), std::string::npos);
        EXPECT_NE(room.messages()[0].find("object 7"), std::string::npos);
        EXPECT_NE(room.messages()[0].find(c.says), std::string::npos) << room.messages()[0];
        auto* e =
            static_cast<game::EnemyParent*>(room.world().first(room.world().kinds().find(c.kind)));
        ASSERT_NE(e, nullptr);
        // Raised now and every 50 frames, so the enemy also goes through its alerted behaviour
        // without the mount that behaviour relies on.
        game::enemy_alert(*e);
        for (int f = 0; f < 600; ++f) {
            room.step();
            ASSERT_TRUE(std::isfinite(e->x) && std::isfinite(e->y));
            // Compared as a std::string because two const char pointers would compare addresses.
            // hover1 is held just to a finite position, the others to within 10 px of their
            // placement.
            if (c.kind != std::string("hover1")) {
                ASSERT_NEAR(e->x, 200, 10);
                ASSERT_NEAR(e->y, 100, 10);
            }
            if (f % 50 == 0) game::enemy_alert(*e);
        }
    }
}

TEST(Machines, MineLayerStretchFromItsWallsAndCollapsedWhenTooShort) {
    // The stretch begins 46 px in from each wall face. A column at 100 ends at 116, giving 162,
    // and the wall at 380 gives 334. With walls at 200 and 280 the ends would be 262 and 234,
    // which have crossed, so both become the placed x of 240.
    struct Case {
        const char* what;
        double left_wall, right_wall;  // x of the wall columns (16 px wide)
        double want_l, want_r;
    };
    const Case cases[] = {{"walls far apart", 100, 380, 116 + 46, 380 - 46},
                          {"walls closer than its margins", 200, 280, 240, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlyerRoom room;
        room.platforms(0, kRoomW, kFloor);
        wall_column(room, c.left_wall, 96, kFloor);
        wall_column(room, c.right_wall, 96, kFloor);
        auto* s = room.make<game::Speeder2>(game::kSpeeder2, 240, kFloor - 1);
        EXPECT_DOUBLE_EQ(s->movel, c.want_l);
        EXPECT_DOUBLE_EQ(s->mover, c.want_r);
        room.make<game::Player>(game::kPlayer, 250, kFloor);
        int mines = 0;
        for (int f = 0; f < 300; ++f) {
            game::enemy_alert(*s);
            room.step();
            // The speeder may overrun the ends of its stretch while slowing down, by 30 px at
            // most.
            ASSERT_GE(s->x, c.want_l - 30);
            ASSERT_LE(s->x, c.want_r + 30);
            // Keeps the highest count seen, since mines blow up during the run and the last frame
            // could have none.
            mines = std::max(mines, room.count(game::kBounceMine));
        }
        if (c.want_l == c.want_r) {
            EXPECT_DOUBLE_EQ(s->x, 240);
        }
        EXPECT_GT(mines, 0);  // it still lays mines
    }
}

TEST(Machines, MoverWithoutScatterAimsTrue) {
    FlyerRoom room;
    auto* m = room.make<game::Mover>(game::kMover, 100, 100);
    m->accuracy = 0;
    m->canfire = 0;
    // Speed and acceleration at 0 keep the mover at exactly 100, 100, the point the expected
    // direction is worked out from.
    m->maxspeed = 0;
    m->accel = 0;
    room.platforms(240, 280, 200);
    auto* p = room.make<game::Player>(game::kPlayer, 260, 200);
    game::enemy_alert(*m);
    room.step();
    rt::Instance* b = room.world().first(game::kLazerFire);
    ASSERT_NE(b, nullptr);
    // Uses the player's position after the step, which need not be exactly the one it was created
    // at.
    EXPECT_NEAR(b->direction(), rt::point_direction(100, 100, p->x, p->y), 1e-9);
}

}  // namespace
