// The followers in small rooms made in code: hits to die with the explosion and the sound by
// kind and skill, idling, the knock-back and the contact bounce, the room's edges and solids
// (also for one released outside or inside them), the launched flight, the armed cones, the
// perch and its cap, the die timer and the shake, sight, the doors' area alert, and the
// makers' side: a test maker placing and counting its own, and the worm boss's release of
// eight.
#include "game/enemies/followers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "support/blasts.hpp"
#include "support/flyer_room.hpp"

namespace {

using game::Follower;
using test::FlyerRoom;
using test::kRoomH;
using test::kRoomW;

Follower* follower(FlyerRoom& room, rt::KindId kind, double x, double y) {
    return game::make_follower(room.world(), kind, x, y);
}

struct DeathCase {
    rt::KindId kind;
    double skill;
    int hits;       // hurting hits to die
    int explosion;  // its size
    bool sound;     // the hit sound on a hit
};
const DeathCase kDeaths[] = {
    {game::kFollower1, 1, 5, 16, true},   {game::kFollower1, 0, 4, 16, true},
    {game::kFollower2, 1, 10, 32, true},  {game::kFollower2, 0, 8, 32, true},
    {game::kFollower3, 0, 2, 16, true},   {game::kFollower4, 2, 5, 16, true},
    {game::kFollower7, 1, 5, 24, true},   {game::kFollower8, 1, 9, 16, false},
    {game::kFollower9, 1, 8, 16, false},  {game::kFollower10, 0, 16, 16, false},
    {game::kFollower10, 2, 16, 16, false}};

// A hit and a step take turns until the handle finds nothing. The first hit's sound and the last
// hit's explosion are thus read before a step can change them.
TEST(Followers, HitsToDieTheExplosionAndTheSound) {
    for (const DeathCase& c : kDeaths) {
        SCOPED_TRACE(std::to_string(c.kind) + " at skill " + std::to_string(c.skill));
        FlyerRoom room;
        room.gs().opt.opt_skill = c.skill;
        Follower* f = follower(room, c.kind, 200, 100);
        ASSERT_NE(f, nullptr);
        const rt::Handle h = f->id;
        int taken = 0;
        std::vector<test::Blast> seen;
        // The cap of 40 ends the loop for a follower that will not die. The largest count in the
        // table is 16, so a capped run still fails the comparison below.
        while (room.world().find(h) && taken < 40) {
            room.gs().sound.sfx_playing.fill(0);
            game::enemy_hit(*f, true, 1);
            ++taken;
            if (taken == 1) {
                EXPECT_EQ(room.gs().sound.sfx_playing[game::SFX_ENEMY_HIT] > 0, c.sound);
            }
            // The blasts are read between the killing hit and the step, while the explosion is new
            // and the destroyed follower can still be read through f.
            if (f->destroyed()) seen = test::blasts(room.world());
            room.step();
        }
        EXPECT_EQ(taken, c.hits);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].size, c.explosion);
        EXPECT_EQ(room.count(game::kEnemyView), 0);  // its probe went with it
    }
}

TEST(Followers, AnUnseenFollowerJittersAtItsSpot) {
    FlyerRoom room;
    Follower* f = follower(room, game::kFollower1, 200, 100);
    for (int i = 0; i < 600; ++i) {
        room.step();
        // Both limits are measured from the starting spot and not from the last frame, so a slow
        // drift would fail as well as a big jump.
        EXPECT_LE(std::abs(f->x - 200), 1);
        EXPECT_LE(std::abs(f->y - 100), 1);
        EXPECT_EQ(f->x, std::round(f->x));
    }
    EXPECT_EQ(f->sprite_index, game::kSprFollowerStop1);
}

TEST(Followers, KnockBackAndTheContactBounce) {
    FlyerRoom room;
    room.walls(0, kRoomW, 240);
    room.make<game::Player>(game::kPlayer, 100, 240);
    // A follower1 hit is pushed straight away from the player at speed 1, not stunned.
    Follower* f = follower(room, game::kFollower1, 200, 240);
    game::enemy_hit(*f, true, 1);
    // Read before any step, so this is the speed the hit itself gave. Player and follower share y
    // 240, so the push runs along x, with a small margin on ys for the trigonometry.
    EXPECT_DOUBLE_EQ(f->xs, 1);
    EXPECT_NEAR(f->ys, 0, 1e-12);
    EXPECT_EQ(f->stun, 0);
    EXPECT_EQ(f->alert, game::kAlertFull);
    // A follower7 touching the player is pushed away at 1.25 within 15 degrees and drifts 60
    // frames unsteered.
    Follower* g = follower(room, game::kFollower7, 104, 232);
    room.step();
    const double away = rt::point_direction(100, 240, 104, 232);
    const double heading = rt::point_direction(0, 0, g->xs, g->ys);
    EXPECT_NEAR(std::hypot(g->xs, g->ys), 1.25, 0.2);
    // std::remainder brings the difference into -180..180, so headings of 350 and 10 count as 20
    // degrees apart and not 340. The 10 is slack on top of the 15-degree spread.
    EXPECT_LE(std::abs(std::remainder(heading - away, 360.0)), 15 + 10);
    EXPECT_GT(g->stun, 50);
}

struct EdgeCase {
    const char* what;
    double x, y, xs, ys;
    bool walls;
    bool reverses_x;  // in the first frame
};

TEST(Followers, EdgesSolidsAndFollowersReleasedBeyondThem) {
    const EdgeCase cases[] = {
        {"at the left edge moving left", 0.5, 100, -1, 0, false, true},
        {"at the right edge moving right", kRoomW - 0.5, 100, 1, 0, false, true},
        {"outside the room coming back", -30, 100, 1, 0, false, false},
        {"into a wall", 200 - 6 - 16 - 0.5, 100, 1, 0, true, true},
        {"inside a wall, leaving it", 200 + 4, 100, 1, 0, true, false},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        FlyerRoom room;
        room.walls(0, kRoomW, 256);
        room.make<game::Player>(game::kPlayer, 240, 256);
        // The wall case starts at 200 - 6 - 16 - 0.5 = 177.5, which is 6.5 px short of the block's
        // left edge at 184. A step of 1 px would take the follower's 6 px half-width past that
        // edge.
        if (c.walls) room.walls(200 - 16, 200 + 16, 100 - 8);  // one block at (184..216)
        Follower* f = follower(room, game::kFollower1, c.x, c.y);
        f->alert = game::kAlertFull;  // released chasing, as makers release them
        f->xs = c.xs;
        f->ys = c.ys;
        // The launch and the stun of 5 keep the follower on its given speed through the first
        // frame. Without them, steering towards the player could change xs before the check.
        f->launched = 1;
        f->stun = 5;
        const double x0 = f->x;
        room.step();
        // At the left edge, x 0.5 with xs -1 would end at -0.5. The follower stays at 0.5 for that
        // frame instead, xs becomes 1, and stun is set to maxstun so that it flies off before it
        // steers again.
        if (c.reverses_x) {
            EXPECT_DOUBLE_EQ(f->x, x0);
            EXPECT_DOUBLE_EQ(f->xs, -c.xs);
            EXPECT_EQ(f->stun, f->maxstun);
        } else {
            // A follower beyond the edge or inside the block must not be bounced: at -30 with xs
            // 1, a reversal would send it further out.
            EXPECT_NE(f->x, x0);
            EXPECT_DOUBLE_EQ(f->xs, c.xs);
        }
        // None stays stuck: within a second every one is inside the room and out of solids.
        for (int i = 0; i < 60; ++i) room.step();
        EXPECT_GT(f->x, 0);
        EXPECT_LT(f->x, kRoomW);
        EXPECT_FALSE(room.world().place_meeting(*f, f->x, f->y, game::kAllPlatWalls));
    }
}

// The launch speed of 2 lies above the maxspd of 1.5, which tells the two phases apart: 2 while
// the stun runs, at most 1.5 once the follower has slowed under its own steering.
TEST(Followers, ALaunchedFollowerFliesOnThenSlowsToItsTopSpeed) {
    FlyerRoom room;
    Follower* f = follower(room, game::kFollower1, 100, 130);
    f->maxspd = 1.5;
    f->following = 1;
    game::launch_follower(*f, 2, 0);
    f->launched = 1;
    f->stun = 45;
    f->set_motion(90, 3);  // a maker's built-in motion has no lasting effect
    for (int i = 0; i < 44; ++i) {
        room.step();
        ASSERT_NEAR(std::hypot(f->xs, f->ys), 2, 1e-9) << i;
    }
    // The launch went along x, so an unchanged y shows that the set_motion call above moved
    // nothing.
    EXPECT_NEAR(f->y, 130, 1e-9);
    // Steering again, it slows to its top speed and keeps to it.
    room.step(20);
    for (int i = 0; i < 60; ++i) {
        room.step();
        EXPECT_LE(std::hypot(f->xs, f->ys), 1.5 + 1e-9);
    }
}

// With home at its own place, the follower's way home has length zero. Dividing by that length
// would give NaN, which would then spread into x and y, so the follower has to stand still
// instead.
TEST(Followers, SteeringHomeFromHomeGivesNoPushAndNoNaN) {
    FlyerRoom room;
    Follower* f = follower(room, game::kFollower1, 200, 100);
    f->following = 1;
    f->alert = 1;  // runs out this frame: home becomes where it is
    room.step();
    EXPECT_EQ(f->xs, 0);
    EXPECT_EQ(f->ys, 0);
    for (int i = 0; i < 100; ++i) room.step();
    EXPECT_TRUE(std::isfinite(f->x) && std::isfinite(f->y));
    EXPECT_EQ(f->x, 200);
    EXPECT_EQ(f->y, 100);
}

TEST(Followers, ASearchWithNoFreeWayKeepsItHome) {
    FlyerRoom room;
    // A pocket: every direction is blocked 20 px out, yet it could move 12 px each way.
    for (double x = 200 - 18 - 16; x < 200 + 18 + 16; x += 16) {
        // The rows' inner faces lie at y 82 and 118, and the columns below put theirs at x 182 and
        // 218, so each is 18 px from the centre. Less the follower's 6 px half-width, that leaves
        // the 12 px.
        room.world().create(game::kWall1, x, 100 - 18 - 16);
        room.world().create(game::kWall1, x, 100 + 18);
    }
    for (double y = 100 - 18; y < 100 + 18; y += 16) {
        room.world().create(game::kWall1, 200 - 18 - 16, y);
        room.world().create(game::kWall1, 200 + 18, y);
    }
    Follower* f = follower(room, game::kFollower8, 200, 100);
    // Counts it as already off its perch. A perched follower would stay put for a reason of its
    // own and prove nothing about the search.
    f->moved = 1;
    f->following = 1;
    f->searching = f->searchingmax;
    for (int i = 0; i < 59; ++i) {
        room.step();
        EXPECT_NEAR(f->x, 200, 0.5) << i;
        EXPECT_NEAR(f->y, 100, 0.5) << i;
    }
}

struct ConeCase {
    double facing;
    double angle;  // from the follower to the player, degrees
    bool fires;
};

// The rows fence in the borders of the cones. Facing right, 44 fires and 50 does not. Facing left,
// 140 and 210 fire while 130 and 220 do not, so 40 degrees off straight left is inside on one side
// and outside on the other.
TEST(Followers, ArmedFollowersFireOnlyInTheirCones) {
    const ConeCase cases[] = {{1, 30, true},   {1, 44, true},    {1, 50, false},   {1, 330, true},
                              {1, 90, false},  {1, 270, false},  {-1, 180, true},  {-1, 140, true},
                              {-1, 210, true}, {-1, 220, false}, {-1, 130, false}, {-1, 90, false}};
    for (const ConeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.facing) + " " + std::to_string(c.angle));
        FlyerRoom room;
        Follower* f = follower(room, game::kFollower8, 240, 130);
        f->image_xscale = c.facing;
        f->following = 1;
        f->alert = game::kAlertFull;
        f->moved = 1;
        // At zero the wait between shots is over, so a shot held back can be put down to the cone.
        f->canfire = 0;
        room.gs().stage.play_x = 240 + rt::lengthdir_x(100, c.angle);
        room.gs().stage.play_y = 130 + rt::lengthdir_y(100, c.angle);
        // Called directly and not through a world step, with the player's place given just by
        // stage.play_x and play_y, so nothing else moves before the shot is checked.
        game::follower8_step(*f);
        const auto shots = room.world().all(game::kLazerFire);
        ASSERT_EQ(shots.size(), c.fires ? 1u : 0u);
        if (c.fires) {
            EXPECT_NEAR(shots[0]->x, 240 + 8 * c.facing, 1e-9);
            EXPECT_NEAR(shots[0]->y, 136, 1e-9);
            EXPECT_EQ(f->firing, f->firingmax);
            EXPECT_EQ(f->canfire, f->canfiremax);
        }
    }
}

TEST(Followers, AtMostThreePerchedFollowersLeaveAtOnce) {
    FlyerRoom room;
    std::vector<Follower*> away;
    for (int i = 0; i < 3; ++i) {
        Follower* f =
            follower(room, i == 2 ? game::kFollower10 : game::kFollower8, 60 + 40 * i, 60);
        f->moved = 1;
        away.push_back(f);
    }
    Follower* perched = follower(room, game::kFollower8, 300, 60);
    perched->alert = game::kAlertFull;
    room.step();
    // Being held back also clears the alert, which is why it is set again before the second try.
    EXPECT_EQ(perched->moved, 0);
    EXPECT_EQ(perched->alert, 0);
    // A follower9 counts for nothing.
    room.world().destroy(away[0]);
    // Two are away now. If this follower9 were counted, the number would be back at three and the
    // perched one would be held again.
    follower(room, game::kFollower9, 400, 200)->moved = 1;
    perched->alert = game::kAlertFull;
    room.step();
    EXPECT_EQ(perched->moved, 1);
    // Leaving, it rises straight up with x held at home for 30 frames.
    const double x0 = perched->x;
    for (int i = 0; i < 25; ++i) {
        room.step();
        EXPECT_EQ(perched->x, x0);
    }
    EXPECT_LT(perched->y, 60);
}

TEST(Followers, TheDieTimerAndAQuietDeath) {
    FlyerRoom room;
    Follower* f = follower(room, game::kFollower7, 200, 100);
    f->die_timer = 900;
    f->exp_shake = 0;
    const rt::Handle h = f->id;
    room.step(899);
    ASSERT_NE(room.world().find(h), nullptr);
    room.gs().screenshake = 0;
    room.step();
    EXPECT_EQ(room.world().find(h), nullptr);
    EXPECT_EQ(room.gs().screenshake, 0);
    // The switch that turns the shake off must be back at 0 once the quiet explosion is made. Left
    // on, it would also quiet the next one, which the follower1 below tries out.
    EXPECT_EQ(room.gs().stage.temp_screenshake_off, 0);
    // The next explosion of anything else shakes.
    Follower* g = follower(room, game::kFollower1, 300, 100);
    g->hits = 0;
    game::follower_hit(*g, true);
    EXPECT_GT(room.gs().screenshake, 0);
}

TEST(Followers, OneKilledTwiceInAFrameExplodesOnce) {
    FlyerRoom room;
    Follower* f = follower(room, game::kFollower3, 200, 100);
    game::enemy_hit(*f, true, 1);
    game::enemy_hit(*f, true, 1);  // shot dead...
    // No step has run since the deadly hit, so f can still be read although the follower is
    // destroyed. The second kill must notice that and add no explosion.
    f->hits = 0;
    game::follower_hit(*f, true);  // ...and killed by its maker in the same frame
    EXPECT_EQ(test::blasts(room.world()).size(), 1u);
}

struct SightCase {
    rt::KindId kind;
    double dx, dy;  // player minus follower, px
};

TEST(Followers, SightInOpenSpaceAndNoneThroughSolids) {
    const SightCase cases[] = {{game::kFollower1, 30, 0},     {game::kFollower1, -100, 0},
                               {game::kFollower2, 0, 100},    {game::kFollower3, 240, 0},
                               {game::kFollower7, -160, 160}, {game::kFollower8, 100, 60},
                               {game::kFollower9, -240, 0},   {game::kFollower10, 30, 30}};
    for (const SightCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.dx) + "," +
                     std::to_string(c.dy));
        FlyerRoom room;
        const double px = 240, floor = 250;
        room.walls(0, kRoomW, floor);
        // dy counts from a point 12 px above the floor, not from the player's own y. For follower7
        // with -160 and 160 this gives x 240 + 160 = 400 and y 250 - 12 - 160 = 78.
        Follower* f = follower(room, c.kind, px - c.dx, floor - 12 - c.dy);
        room.make<game::Player>(game::kPlayer, px, floor);
        int seen_at = -1;
        for (int i = 0; i < 120 && seen_at < 0; ++i) {
            room.step();
            if (f->alert > 0 || f->moved == 1) seen_at = i;
        }
        // Needed beside the next check, because the -1 of a follower that saw nothing would also
        // be below 30.
        EXPECT_GE(seen_at, 0);
        EXPECT_LT(seen_at, 30);
    }
    for (bool wall : {true, false}) {
        SCOPED_TRACE(wall ? "wall" : "platform");
        FlyerRoom room;
        room.walls(0, kRoomW, 250);
        // The barrier at y 150 reaches 140 px to either side of x 240, between the follower at y
        // 100 and the player at y 250.
        wall ? room.walls(100, 380, 150) : room.platforms(100, 380, 150);
        Follower* f = follower(room, game::kFollower1, 240, 100);
        room.make<game::Player>(game::kPlayer, 240, 250);
        for (int i = 0; i < 600; ++i) {
            room.step();
            ASSERT_EQ(f->alert, 0) << i;
        }
    }
}

TEST(Followers, TheDoorsAreaAlertWakesThemAsASightingDoes) {
    for (rt::KindId kind :
         {game::kFollower1, game::kFollower7, game::kFollower8, game::kFollower9}) {
        SCOPED_TRACE(kind);
        FlyerRoom room;
        Follower* f = follower(room, kind, 200, 100);
        room.gs().stage.play_x = 400;
        room.gs().stage.play_y = 100;
        room.make<game::Player>(game::kPlayer, 400, 260);
        // The rectangle from (150, 50) to (250, 150) holds the follower at (200, 100) but not the
        // player, and a single step must be enough to wake it.
        game::alert_enemies(room.world(), 150, 50, 250, 150);
        room.step();
        EXPECT_EQ(f->following == 1 || f->moved == 1, true);
    }
}

// A maker of the test: three follower1 as its own, the first held at a fixed point.
constexpr rt::KindId kMaker = 9940;
class Maker : public rt::Instance {
  public:
    std::vector<rt::Handle> made;
    void on_create() override {
        for (int i = 0; i < 3; ++i) {
            Follower* f = game::make_follower(world(), game::kFollower1, 100 + 30 * i, 100);
            if (!f) continue;
            f->parent_id = id;
            f->alert = game::kAlertFull;
            f->hits = 3;
            f->maxspd = 2;
            made.push_back(f->id);
        }
    }
    // The place is written again at the end of each frame, so the frame ends at (50, 50) whatever
    // the follower's own step did. Once that follower is gone, find gives null and nothing is
    // written. made must hold at least one handle.
    void on_end_step() override {
        if (rt::Instance* f = world().find(made[0])) {
            f->x = 50;
            f->y = 50;
        }
    }
};

int own_followers(rt::World& w, rt::Handle maker) {
    int n = 0;
    for (rt::Instance* i : w.all(game::kEnemyParent))
        if (game::as_enemy(i)->parent_id == maker) ++n;
    return n;
}

TEST(Followers, AMakerPlacesCountsAndKillsItsOwn) {
    FlyerRoom room(
        {.test_kinds = [](rt::KindRegistry& k) { k.add<Maker>(kMaker, "test_maker", rt::kNone); }});
    room.walls(0, kRoomW, 250);
    room.make<game::Player>(game::kPlayer, 400, 250);
    auto* m = room.make<Maker>(kMaker, 0, 0);
    room.step(30);
    EXPECT_EQ(own_followers(room.world(), m->id), 3);
    rt::Instance* held = room.world().find(m->made[0]);
    EXPECT_EQ(held->x, 50);
    EXPECT_EQ(held->y, 50);
    // Its values hold: chasing at its faster top speed.
    auto* second = room.world().find_as<Follower>(m->made[1]);
    EXPECT_EQ(second->following, 1);
    room.step(30);
    EXPECT_GT(std::hypot(second->xs, second->ys), 1.5);
    second->hits = 0;
    game::follower_hit(*second, true);
    room.step();
    EXPECT_EQ(own_followers(room.world(), m->id), 2);
}

// The worm boss's follower, as a test kind: the follower create with the boss's values.
constexpr rt::KindId kBossFollower = 9941;
class BossFollower : public Follower {
  public:
    // The base create runs first and the boss's values go over it. The other way round, the create
    // could put its own values back.
    void on_create() override {
        Follower::on_create();
        game::follower_boss3_values(*this);
    }
};

// add can return null, and the sprite name is then left out. The hit handler is registered by
// kind, so this kind needs its own entry for enemy_hit to reach follower_hit.
void add_boss_follower(rt::KindRegistry& k) {
    if (rt::KindInfo* info =
            k.add<BossFollower>(kBossFollower, "test_boss_follower", game::kEnemyParent))
        info->default_sprite_name = "spr_follower1";
    game::register_enemy_hit(k, kBossFollower, game::follower_hit);
}

TEST(Followers, TheWormBossReleasesEightAndKillsThemAtItsDeath) {
    for (double skill : {0.0, 2.0}) {
        SCOPED_TRACE(skill);
        FlyerRoom room({.test_kinds = add_boss_follower});
        room.gs().opt.opt_skill = skill;
        room.walls(0, kRoomW, 250);
        room.walls(0, 16, 0);  // a solid where three of the eight come out
        room.make<game::Player>(game::kPlayer, 400, 250);
        const double hx = 23, hy = 12;  // the head
        std::vector<rt::Handle> released;
        for (int i = 0; i < 8; ++i) {
            const double dir = 45.0 * i;
            auto* f = game::make_follower(room.world(), kBossFollower, hx + rt::lengthdir_x(2, dir),
                                          hy + rt::lengthdir_y(2, dir));
            ASSERT_NE(f, nullptr);
            f->alert = game::kAlertFull;
            f->die_timer = 900 + room.world().random().irandom(20);
            f->stun = 10;
            game::launch_follower(*f, 1, dir);
            // The block at the left ends at x 16. At 135, 180 and 225 degrees the centre is at x
            // 21.6, 21 and 21.6, and less its 6 px half-width the follower reaches into the block.
            // At 90 and 270 degrees it is at 23 and clears it, so five of the eight stay.
            if (room.world().place_meeting(*f, f->x, f->y, game::kAllPlatWalls)) {
                room.world().destroy(f);
                continue;
            }
            EXPECT_EQ(f->hits, 2);
            EXPECT_EQ(f->maxspd, 1.5);
            released.push_back(f->id);
        }
        ASSERT_EQ(released.size(), 5u);
        room.step(200);
        // One shot down, then the boss dies: each of the others explodes once.
        auto* shot = room.world().find_as<Follower>(released[0]);
        ASSERT_NE(shot, nullptr);
        game::enemy_hit(*shot, true, 1);
        game::enemy_hit(*shot, true, 1);
        int alive = 0;
        // The follower just shot is not in this list, so alive counts the others. The explosions
        // must then number alive plus the one from the shots.
        for (rt::Instance* i : room.world().all(kBossFollower)) {
            auto* f = static_cast<Follower*>(i);
            f->hits = 0;
            game::follower_hit(*f, true);
            ++alive;
        }
        game::follower_hit(*shot, true);
        EXPECT_EQ(test::blasts(room.world()).size(), static_cast<size_t>(alive) + 1);
        EXPECT_EQ(room.count(kBossFollower), 0);
        for (const std::string& msg : room.messages()) ADD_FAILURE() << msg;
    }
}

TEST(Followers, TheWormBossesFollowersGoByTheirDieTimers) {
    FlyerRoom room({.test_kinds = add_boss_follower});
    room.make<game::Player>(game::kPlayer, 400, 250);
    for (int i = 0; i < 8; ++i) {
        auto* f = game::make_follower(room.world(), kBossFollower, 240, 130);
        f->alert = game::kAlertFull;
        f->die_timer = 900 + room.world().random().irandom(20);
        game::launch_follower(*f, 1, 45.0 * i);
    }
    room.step(899);
    EXPECT_EQ(room.count(kBossFollower), 8);
    // 899 + 22 = 921 frames, one past the longest timer of 900 + 20, so the last follower must be
    // gone.
    room.step(22);
    EXPECT_EQ(room.count(kBossFollower), 0);
}

}  // namespace
