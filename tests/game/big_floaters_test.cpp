// The big floaters and the big robots in small rooms made in code: hits to die and the
// explosion, the alerted frames, the hop's length and its box, big_floater1's levels, exhaust
// and spread, the volleys with and without a player, the escorts, the big robots' hop limit,
// bomb and fans, big_robot_7_1's measured box and fire modes, and the settings rooms give them.
#include "game/enemies/big_floaters.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/combat/explosions.hpp"
#include "game/enemies/big_robots.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "support/flyer_room.hpp"

namespace {

using test::FlyerRoom;
using test::kRoomH;
using test::kRoomW;
using test::kWallCell;
using test::load_placed;
using test::num;
using test::placed;

// What each kind should show in the tests that run over the whole table: the hits it takes to die
// and the size of its explosion, besides the alert time.
struct KindCase {
    rt::KindId kind;
    const char* name;
    int hits;
    int explosion;
    int to_calm;  // frames from one sighting until alert is back at 0
};
// The floaters and hopping robots act alerted 99 frames; the hop kinds hold 500 one more
// frame before dropping to 0. big_robot_7_1 acts 300.
const KindCase kKinds[] = {
    {game::kBigFloater1, "big_floater1", 50, 24, 100},
    {game::kBigFloater2, "big_floater2", 22, 24, 101},
    {game::kBigFloater3, "big_floater3", 40, 24, 101},
    {game::kBigFloater4, "big_floater4", 40, 24, 101},
    {game::kBigFloater5, "big_floater5", 33, 24, 101},
    {game::kBigFloater6, "big_floater6", 30, 64, 101},
    {game::kBigRobot11, "big_robot_1_1", 33, 64, 101},
    {game::kBigRobot12, "big_robot_1_2", 33, 64, 101},
    {game::kBigRobot51, "big_robot_5_1", 33, 64, 101},
    {game::kBigRobot71, "big_robot_7_1", 50, 64, 301},
};

// Sets by hand the box that a room's settings would give. A HopFlyer gets all four sides, a
// BigFloater only its reach up and down because it has no sideways box here, and a kind that is
// neither is left untouched.
void give_box(game::EnemyParent* e, double side, double updown) {
    if (auto* h = dynamic_cast<game::HopFlyer*>(e)) {
        h->l = h->r = side;
        h->u = h->d = updown;
    }
    if (auto* f = dynamic_cast<game::BigFloater*>(e)) f->u = f->d = updown;
}

// Each kind has to fall on exactly its listed hit, and the parts counted one step later must match
// the number that explosion_parts_of gives for the listed size.
TEST(BigFlyers, HitsToDieAndTheExplosion) {
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.name);
        FlyerRoom room;
        auto* e = room.make<game::EnemyParent>(c.kind, 200, 100);
        ASSERT_NE(e, nullptr);
        give_box(e, 40, 20);
        EXPECT_EQ(test::hit_until_gone(room, *e, 100).hits, c.hits);
        room.step();
        EXPECT_EQ(room.count(game::kExplosionPart), test::explosion_parts_of(c.explosion));
        // The floater's probe goes with it; its escorts keep theirs.
        EXPECT_EQ(room.count(game::kEnemyView), room.count(game::kFollower1));
        // big_floater1 makes an exhaust instance of its own, which must not outlive it.
        EXPECT_EQ(room.count(game::kExhaust), 0);
    }
}

// The time alerted must be the same whether the alert comes through an area or not, so each kind
// runs once for each way in a fresh room.
TEST(BigFlyers, AlertedFramesPerSighting) {
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.name);
        for (bool area : {false, true}) {
            FlyerRoom room;
            auto* e = room.make<game::EnemyParent>(c.kind, 200, 100);
            give_box(e, 40, 20);
            EXPECT_EQ(test::frames_alerted(room, *e, area, 1000), c.to_calm);
        }
    }
}

// The offsets run from the robot to a point 12 px above the floor at the player's x. Case -170,
// 170 puts the robot at x 410 and y 58, up and to the right of a player at x 240. The box of no
// size keeps the robot from hopping closer, so sight has to work from where it was placed.
TEST(BigFlyers, SightOfTheBigRobotsProbe) {
    struct Case {
        double dx, dy;
    };
    for (const Case& c : {Case{0, 30}, Case{100, 0}, Case{-170, 170}}) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        FlyerRoom room;
        const double floor = 240, px = 240;
        room.walls(0, kRoomW, floor);
        auto* e = room.make<game::HopRobot>(game::kBigRobot11, px - c.dx, floor - 12 - c.dy);
        give_box(e, 0, 0);
        room.make<game::Player>(game::kPlayer, px, floor);
        // Stays -1 if the robot is never alerted within the 200 frames, which fails the check
        // below.
        int seen = -1;
        for (int f = 0; f < 200 && seen < 0; ++f) {
            room.step();
            if (e->alert > 0) seen = f;
        }
        EXPECT_GE(seen, 0);
    }
}

// A hop of `kind` started by hand while calm (no new hop can start): its frames and where it
// ends, as a share of the way.
TEST(BigFlyers, HopLengthsSummedInDoubles) {
    // The expected position follows (1 - cos(pi * p)) / 2, where p is the progress added up step
    // by step. A p of 1.1 after 11 frames means steps of 0.1: ten of them sum to just under 1 in
    // doubles, so an eleventh is taken and the hop ends at share 0.976, a little back from its
    // target. For big_robot_1_2, 33 steps of 0.03 give 0.99 and the 34th gives 1.02. Replacing the
    // sum by a multiplication could change these frame counts.
    struct Case {
        rt::KindId kind;
        int frames;
        double share;  // of the way at its last position
    };
    const Case cases[] = {{game::kBigFloater2, 20, 1},
                          {game::kBigFloater3, 100, 1},
                          {game::kBigFloater4, 11, (1 - std::cos(M_PI * 1.1)) / 2},
                          {game::kBigRobot12, 34, (1 - std::cos(M_PI * 1.02)) / 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        FlyerRoom room;
        auto* e = room.make<game::HopFlyer>(c.kind, 100, 100);
        give_box(e, 100, 50);
        // The hop is set up field by field: start, target, progress 0, its full step per frame,
        // and last the flag that says it is under way. Nothing random picks the target, so the end
        // can be computed.
        e->fromx = 100;
        e->fromy = 100;
        e->targx = 180;
        e->targy = 140;
        e->targp = 0;
        e->targsp = e->targspmax;
        e->targing = 1;
        int frames = 0;
        // The limit of 500 ends the loop when a hop never finishes, and the frame count then fails
        // the check.
        while (e->targing == 1 && frames < 500) {
            room.step();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        // The way is 80 px across and 40 px down, so both axes must have covered the same share.
        // At 0.976, x ends near 178.
        EXPECT_NEAR((e->x - 100) / 80, c.share, 1e-9);
        EXPECT_NEAR((e->y - 100) / 40, c.share, 1e-9);
    }
}

TEST(BigFlyers, HopTargetsStayInNarrowBoxesAndAZeroHopKeepsItsHeading) {
    for (rt::KindId kind : {game::kBigFloater2, game::kBigFloater4, game::kBigRobot11}) {
        SCOPED_TRACE(kind);
        FlyerRoom room;
        room.walls(0, kRoomW, 240);
        auto* e = room.make<game::HopFlyer>(kind, 200, 100);
        // With 5 px to each side and 3 px up and down, targets around the start at 200, 100 must
        // lie within x 195 to 205 and y 97 to 103. The limits hold for the starting place, not for
        // wherever the last hop ended.
        e->l = e->r = 5;
        e->u = e->d = 3;
        auto* p = room.make<game::Player>(game::kPlayer, 460, 240);
        for (int f = 0; f < 600; ++f) {
            // Alerted anew on each frame, so the alert never runs out and hops keep coming for all
            // 600 frames.
            game::enemy_alert(*e);
            // The player jumps from one side to the other every 60 frames, far outside the box
            // both times, so the targets are pulled against both of its sides.
            p->x = f % 120 < 60 ? 20 : 460;
            room.step();
            if (e->targing == 1) {
                ASSERT_GE(e->targx, 195);
                ASSERT_LE(e->targx, 205);
                ASSERT_GE(e->targy, 97);
                ASSERT_LE(e->targy, 103);
            }
            ASSERT_TRUE(std::isfinite(e->x) && std::isfinite(e->y));
        }
    }
    // In a box of no size a hop lands where it starts: its heading stays, no NaN anywhere.
    FlyerRoom room;
    room.walls(0, kRoomW, 240);
    auto* e = room.make<game::HopFlyer>(game::kBigFloater2, 200, 100);
    e->l = e->r = e->u = e->d = 0;
    room.make<game::Player>(game::kPlayer, 200, 240);
    // Any value that a fresh heading would hardly match. A hop of length zero has no direction, so
    // the old one must survive.
    e->float_dir = 123;
    // Ends the wait between hops, so the hop starts in the very next step.
    e->canmove = 0;
    game::enemy_alert(*e);
    room.step();
    EXPECT_EQ(e->targing, 1);
    EXPECT_DOUBLE_EQ(e->float_dir, 123);
    EXPECT_DOUBLE_EQ(e->x, 200);
}

// The next level is drawn at random, so six seeds are tried. From 50 hits the levels change at 40,
// 30, 20 and 10, where the loop ends with the floater still alive.
TEST(BigFlyers, Floater1LevelsEveryTenthHit) {
    for (int seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        FlyerRoom room;
        room.world().random().reseed(seed);
        auto* f = room.make<game::BigFloater>(game::kBigFloater1, 200, 100);
        f->u = 15;
        f->d = 25;
        double level = f->flip;
        bool first = true;
        while (f->hits > 10) {
            game::enemy_hit(*f, true, 1);
            // Between the tens no level change is expected, so nothing is checked on those hits.
            if (std::fmod(f->hits, 10) == 0) {
                EXPECT_NE(f->flip, level);
                if (first) {
                    // It starts on the middle level, so the first change can only go to one of the
                    // outer two.
                    EXPECT_TRUE(f->flip == 2 || f->flip == 0);
                }
                first = false;
                level = f->flip;
                // For flip 0, 1 and 2 the glide's goal is y 100, 120 and 140.
                EXPECT_DOUBLE_EQ(f->movetoy, 100 + 20 * f->flip);
                // The glide must be over before the next hits, or a new level would be chosen
                // while the old one is still being approached.
                room.step(50);  // a glide takes 45 frames
                EXPECT_DOUBLE_EQ(f->locy, f->movetoy);
            }
        }
    }
}

// Runs each skill with the floater facing both ways, since the exhaust is mirrored with the facing
// while the gaps of the fan must not be.
TEST(BigFlyers, Floater1ExhaustAndSpread) {
    for (int skill : {0, 1, 2}) {
        for (double facing : {1.0, -1.0}) {
            SCOPED_TRACE(std::to_string(skill) + " " + std::to_string(facing));
            FlyerRoom room;
            room.gs().opt.opt_skill = skill;
            room.walls(0, kRoomW, 240);
            room.make<game::Player>(game::kPlayer, 200, 240);
            auto* f = room.make<game::BigFloater>(game::kBigFloater1, 200, 60);
            f->image_xscale = facing;
            game::enemy_alert(*f);
            room.step();
            rt::Instance* ex = room.world().find(f->myExhaust);
            ASSERT_NE(ex, nullptr);
            // The exhaust sits 7 px behind the floater: at x - 7 when it faces right and x + 7
            // when it faces left.
            EXPECT_DOUBLE_EQ(ex->x, f->x - 7 * facing);
            EXPECT_DOUBLE_EQ(ex->y, f->y + 4);
            EXPECT_DOUBLE_EQ(ex->image_xscale, facing);
            std::vector<double> dirs;
            for (rt::Instance* b : room.world().all(game::kLazerFire))
                dirs.push_back(b->direction());
            ASSERT_EQ(dirs.size(), 3u);
            // Sorted so that each difference below is between neighbours in the fan, whatever
            // order the shots were made in. This works as long as the fan does not lie across 0
            // degrees.
            std::sort(dirs.begin(), dirs.end());
            // Skill 0 gets the wider fan, with 30 degrees between shots where the other skills
            // have 20.
            const double spread = skill == 0 ? 30 : 20;
            EXPECT_NEAR(dirs[1] - dirs[0], spread, 1e-9);
            EXPECT_NEAR(dirs[2] - dirs[1], spread, 1e-9);
        }
    }
}

// No player is in the room, so kinds that need one to aim at must hold their fire while the others
// shoot. big_floater1 is the kind that stays silent, and for it the loop runs through all 98
// frames.
TEST(BigFlyers, VolleysWithoutAPlayer) {
    struct Case {
        rt::KindId kind;
        int shots;  // in its first volley
    };
    const Case cases[] = {
        {game::kBigFloater1, 0}, {game::kBigFloater2, 3}, {game::kBigFloater3, 8},
        {game::kBigFloater4, 1}, {game::kBigFloater5, 5}, {game::kBigFloater6, 10},
        {game::kBigRobot11, 5},  {game::kBigRobot12, 5},  {game::kBigRobot51, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        FlyerRoom room;
        auto* e = room.make<game::EnemyParent>(c.kind, 200, 100);
        give_box(e, 40, 20);
        const double x0 = e->x;
        int frames = 0;
        // Stops on the first frame with a shot, so the count below is that of one volley and a
        // second cannot add to it.
        while (room.count(game::kLazerFire) == 0 && frames < 98) {
            game::enemy_alert(*e);
            room.step();
            ++frames;
        }
        EXPECT_EQ(room.count(game::kLazerFire), c.shots);
        if (auto* h = dynamic_cast<game::HopFlyer*>(e)) {
            EXPECT_EQ(h->targing, 0);  // no hop without a player
            // Its idle floating may still carry it a few pixels, but far less than a hop would.
            EXPECT_NEAR(e->x, x0, 10);
        }
    }
}

TEST(BigFlyers, Floater4FiresTheWayItFaces) {
    for (double facing : {1.0, -1.0}) {
        FlyerRoom room;
        auto* e = room.make<game::HopFloater>(game::kBigFloater4, 200, 100);
        e->image_xscale = facing;
        give_box(e, 40, 20);
        game::enemy_alert(*e);
        // One alert lasts well beyond these 25 frames, enough for exactly one shot. Direction 0
        // points right and 180 left.
        room.step(25);
        auto shots = room.world().all(game::kLazerFire);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_DOUBLE_EQ(shots[0]->direction(), facing > 0 ? 0 : 180);
    }
}

TEST(BigFlyers, EscortsRideTheRingAndStayWhenFreed) {
    for (rt::KindId kind : {game::kBigFloater5, game::kBigFloater6}) {
        SCOPED_TRACE(kind);
        FlyerRoom room;
        auto* f = room.make<game::HopFloater>(kind, 200, 100);
        give_box(f, 40, 20);
        room.step(3);
        // The handles are copied because the floater that owns the list is destroyed further down.
        // A handle also shows that an escort is gone by finding nothing, where a pointer would
        // dangle.
        std::vector<rt::Handle> escorts(f->spinner.begin(), f->spinner.end());
        for (rt::Handle h : escorts) {
            rt::Instance* s = room.world().find(h);
            ASSERT_NE(s, nullptr);
            // The ring's radius is 35 px, measured from the floater's current place, so the
            // escorts must have moved along with it.
            EXPECT_NEAR(rt::point_distance(s->x, s->y, f->x, f->y), 35, 1e-9);
        }
        // Shooting one down leaves the floater whole and a gap in the ring.
        auto* first = game::as_enemy(room.world().find(escorts[0]));
        const double hits = f->hits;
        // Five hits bring an escort down.
        for (int i = 0; i < 5; ++i) game::enemy_hit(*first, true, 1);
        room.step();
        EXPECT_EQ(room.world().find(escorts[0]), nullptr);
        EXPECT_EQ(f->hits, hits);
        // The floater's removal leaves the others where they are, idling there (a pixel of
        // jitter about their last place on the ring).
        rt::Instance* second = room.world().find(escorts[1]);
        // Noted before the floater goes, to compare with the place 90 frames later.
        const double sx = second->x, sy = second->y;
        room.world().destroy(f);
        room.step(90);
        EXPECT_NEAR(second->x, sx, 1.5);
        EXPECT_NEAR(second->y, sy, 1.5);
        // Nine are left of ten, since the one shot down above is not replaced. The two floaters
        // use different escort kinds.
        EXPECT_EQ(room.count(kind == game::kBigFloater6 ? game::kFollower1 : game::kFollower4), 9);
    }
}

TEST(BigFlyers, HopsAreShortenedTo100px) {
    FlyerRoom room;
    room.walls(0, kRoomW, 240);
    auto* e = room.make<game::HopRobot>(game::kBigRobot11, 100, 100);
    // The box would allow a hop of 200 px to either side, and the player stands 150 px to the
    // right. With no height in the box the hop is level, so the 100 px limit puts the target at x
    // 200.
    e->l = e->r = 200;
    e->u = e->d = 0;
    room.make<game::Player>(game::kPlayer, 250, 240);
    e->canmove = 0;
    game::enemy_alert(*e);
    room.step();
    ASSERT_EQ(e->targing, 1);
    EXPECT_NEAR(rt::point_distance(e->fromx, e->fromy, e->targx, e->targy), 100, 1e-9);
    EXPECT_NEAR(e->targy, 100, 1e-9);
    EXPECT_GT(e->targx, 100);
}

// The robot at y 100 has a row of wall below it at y 140 and platforms at y 220. The wall must not
// stop the bomb, and the platform must split it.
TEST(BigFlyers, BombPassesWallsAndSplitsOnAPlatform) {
    FlyerRoom room;
    room.walls(150, 250, 140);
    room.platforms(150, 250, 220);
    auto* e = room.make<game::HopRobot>(game::kBigRobot51, 200, 100);
    give_box(e, 0, 0);
    game::enemy_alert(*e);
    // A single alert is enough for the first bomb, which is out by frame 41.
    room.step(41);
    ASSERT_EQ(room.count(game::kLazerFire), 1);
    rt::Instance* bomb = room.world().all(game::kLazerFire)[0];
    const rt::Handle bomb_id = bomb->id;
    int pieces = 0;
    double last_y = bomb->y;
    for (int f = 0; f < 300 && pieces == 0; ++f) {
        // Read before each step, because the bomb is gone once it has burst. last_y therefore
        // keeps its last height before that, and the handle keeps a removed bomb from being read.
        if (rt::Instance* b = room.world().find(bomb_id)) last_y = b->y;
        room.step();
        for (rt::Instance* b : room.world().all(game::kLazerFire))
            if (b->sprite_index == 679) ++pieces;
    }
    // It went through the wall and burst on the platform.
    EXPECT_GT(last_y, 156);
    EXPECT_EQ(pieces, 9);
}

TEST(BigFlyers, WeavingFanStaysAimed) {
    FlyerRoom room;
    auto* e = room.make<game::HopRobot>(game::kBigRobot12, 200, 100);
    give_box(e, 0, 0);
    // The aim is taken from this stored player position, so no player is needed and the robot
    // makes no hop that would shift the start of its shots.
    room.gs().stage.play_x = 300;
    room.gs().stage.play_y = 200;
    std::set<long> middles;
    for (int volley = 0; volley < 8; ++volley) {
        // Old shots are cleared first, so that the five counted below all belong to the new
        // volley.
        for (rt::Instance* b : room.world().all(game::kLazerFire)) room.world().destroy(b);
        // Leaves one frame of reload, so the robot fires in the step that follows.
        e->canfire = 1;
        game::enemy_alert(*e);
        room.step();
        auto shots = room.world().all(game::kLazerFire);
        ASSERT_EQ(shots.size(), 5u);
        for (rt::Instance* b : shots) {
            if (b->speed() < 1.6) continue;  // the middle one is the fastest
            // From 200, 100 to 300, 200 is down and to the right, 315 degrees because y grows
            // downwards. The weave may turn the middle shot up to 5 degrees off that.
            const double aim = rt::point_direction(200, 100, 300, 200);
            EXPECT_LE(std::fabs(rt::angle_difference(b->direction(), aim)), 5 + 1e-9);
            // Kept in hundredths of a degree, so rounding noise does not count as a new direction.
            middles.insert(std::lround(b->direction() * 100));
        }
    }
    // Eight volleys with at most two middle directions would mean a fixed fan or one that only
    // flips between two sides.
    EXPECT_GT(middles.size(), 2u);  // the weave shifts it
}

// big_robot_7_1 in a hall: walls at x 32 (right edge 48) and x 400, ceiling bottom at y 48.
TEST(BigFlyers, Robot7MeasuresItsHallAndKeepsClearOfBothWalls) {
    struct Case {
        double x, y;
        double l, u;
    };
    // l is the gap to the nearer wall less 20 px: from x 200 that is 200 - 48 - 20 = 132 against
    // 180 on the right, and from x 350 it is 400 - 350 - 20 = 30. u is the gap to the ceiling less
    // 40 px: 150 - 48 - 40 = 62, while 70 - 48 - 40 is below zero and becomes 0.
    const Case cases[] = {
        {200, 150, 132, 62},  // the left wall decides
        {350, 150, 30, 62},   // the right wall is nearer
        {200, 70, 132, 0},    // too close under the ceiling: no height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        FlyerRoom room;
        // The hall has to stand before the robot is made, since its box is expected right after
        // creation, without a step.
        for (double y = 0; y < kRoomH; y += kWallCell) {
            room.world().create(game::kWall1, 32, y);
            room.world().create(game::kWall1, 400, y);
        }
        room.walls(48, 400, 32);
        auto* e = room.make<game::BigRobot7>(game::kBigRobot71, c.x, c.y);
        EXPECT_DOUBLE_EQ(e->l, c.l);
        EXPECT_DOUBLE_EQ(e->u, c.u);
        for (int f = 0; f < 400; ++f) {
            game::enemy_alert(*e);
            room.step();
            // The same 20 px that were taken off the box must stay free at both walls, through 400
            // frames of constant alert.
            ASSERT_GE(e->x, 48 + 20 - 1e-9);
            ASSERT_LE(e->x, 400 - 20 + 1e-9);
            // It may rise from its starting height but never sink below it.
            ASSERT_LE(e->y, c.y + 1e-9);
        }
    }
}

TEST(BigFlyers, Robot7FireModes) {
    FlyerRoom room;
    auto* e = room.make<game::BigRobot7>(game::kBigRobot71, 200, 150);
    std::vector<int> volley_frames;
    std::vector<double> modes;
    for (int f = 1; f <= 700; ++f) {
        game::enemy_alert(*e);
        const int before = room.count(game::kLazerFire);
        room.step();
        // A rise in the number of shots marks a volley. Frames count from 1, while modes is
        // indexed from 0.
        if (room.count(game::kLazerFire) > before) volley_frames.push_back(f);
        modes.push_back(e->fire_mode);
    }
    // Streams for 180 frames, the fan for 120, then streams again.
    EXPECT_EQ(modes[178], 0);
    EXPECT_EQ(modes[179], 1);
    EXPECT_EQ(modes[298], 1);
    EXPECT_EQ(modes[299], 0);
    // No volley in the 29 frames after a change; then every 10 frames in the fan.
    std::vector<int> fan;
    for (int f : volley_frames)
        if (f > 180 && f <= 300) fan.push_back(f);
    ASSERT_GE(fan.size(), 3u);
    // The change happens on frame 180, and 29 quiet frames follow, so 210 is the earliest volley.
    EXPECT_GE(fan[0], 180 + 30);
    for (size_t i = 1; i < fan.size(); ++i) EXPECT_EQ(fan[i] - fan[i - 1], 10);
}

TEST(BigFlyers, RoomSettingsLoadWithoutAMessage) {
    // One of each kind, with the sets of settings that rooms use, including a box of no size,
    // extra switches, a changed number of hits, and a setting with a dot that reaches into the
    // probe. A setting that a kind does not accept would come back as a message.
    const std::vector<rt::PlacedInstance> all = {
        placed(1, "big_floater1", {num("u", 16), num("d", 24)}),
        placed(2, "big_floater2", {num("l", 0), num("r", 0), num("u", 0), num("d", 0)}),
        placed(3, "big_floater3", {num("l", 88), num("r", 88), num("u", 40), num("d", 0)}),
        placed(4, "big_floater4", {num("l", 160), num("r", 160), num("u", 32), num("d", 8)}),
        placed(5, "big_floater5", {num("l", 8), num("r", 8), num("u", 32), num("d", 64)}),
        placed(6, "big_floater6",
               {num("l", 1), num("r", 1), num("u", 1), num("d", 1), num("zap1", 1)}),
        placed(7, "big_robot_1_1",
               {num("l", 0), num("r", 32), num("u", 32), num("d", 32), num("bulletspeed", 2.5)}),
        placed(8, "big_robot_1_2",
               {num("l", 40), num("r", 40), num("u", 20), num("d", 20), num("canfiremax", 20),
                num("canfire", 20), num("hits", 15)}),
        placed(9, "big_robot_5_1",
               {num("l", 40), num("r", 40), num("u", 20), num("d", 20), num("zap4", 0),
                num("myView.maxDist", 220)}),
        placed(10, "big_robot_7_1", {num("zap2", 1), num("zap3", 1)}),
    };
    const std::vector<std::string> m = load_placed(all);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(m.empty()) << m.front();
}

// Each missing side of the box gives a message of its own, in the order l, r, u, d. Every message
// must name the placed object's id and the setting in quotes, so that the room can be corrected.
TEST(BigFlyers, MissingSettingsAreReported) {
    struct Case {
        rt::PlacedInstance p;
        std::vector<const char*> missing;
    };
    const Case cases[] = {
        {placed(2, "big_floater1", {num("u", 16)}), {"'d'"}},
        {placed(3, "big_floater3", {num("l", 16), num("r", 16)}), {"'u'", "'d'"}},
        {placed(4, "big_robot_5_1", {}), {"'l'", "'r'", "'u'", "'d'"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> m = load_placed({c.p});
        // An assert rather than an expect, because the loop below indexes both lists together.
        ASSERT_EQ(m.size(), c.missing.size());
        for (size_t i = 0; i < m.size(); ++i) {
            EXPECT_NE(m[i].find("object " + std::to_string(c.p.object_id)), std::string::npos);
            EXPECT_NE(m[i].find(c.missing[i]), std::string::npos) << m[i];
        }
    }
}

}  // namespace
