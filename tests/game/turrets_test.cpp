// The turrets of the shared record in small rooms made in code with the built sprites: the aim
// cones, opening, one-line batches and their reset, the reload at each skill, the floor and
// hanging gun, the hits, the ride on a moving platform, and sight and first shots of turrets
// mounted flush on their ceilings, walls and floors.
#include "game/enemies/turrets.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/combat/explosions.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/framework/game_control.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "game/stage/moving_platforms.hpp"
#include "runtime/sprite.hpp"
#include "support/flyer_room.hpp"
#include "support/placed_enemy.hpp"

namespace {

using test::FlyerRoom;
using test::kRoomW;
using test::kWallCell;
using test::shots;
using test::wall_column;

constexpr double kFloor = 240;   // top of the wall floor of every room here
constexpr double kCeiling = 64;  // underside of the ceiling row (its top at 48)
constexpr double kFlush = 8;     // px from its mount's face to a turret's origin
constexpr double kEps = 1e-9;

// --- Cones -------------------------------------------------------------------------------------

TEST(Turrets, ConeRules) {
    struct Case {
        const char* what;
        double aim, range, d, want;
    };
    const Case cases[] = {
        {"down: target to the right", 270, 45, 0, 315},
        {"down: target up and left", 270, 45, 135, 225},
        {"down: straight down", 270, 45, 270, 270},
        {"down: up and right past a turn", 270, 45, 405, 315},
        {"down: below the cone on the left", 270, 45, 200, 225},
        {"right: below and left", 0, 45, 200, 315},
        {"right: straight up", 0, 45, 90, 45},
        {"right: inside, down", 0, 45, 330, 330},
        {"right: a negative heading inside", 0, 45, -20, 340},
        {"right, no cone: up and left", 0, 0, 135, 0},
        {"right, no cone: down", 0, 0, 300, 0},
        {"left: above", 180, 45, 100, 135},
        {"left: below", 180, 45, 260, 225},
        {"left, no cone: up", 180, 0, 120, 180},
        {"up: down and right takes the right edge", 90, 10, 300, 80},
        {"up: down and left takes the left edge", 90, 10, 200, 100},
        {"up: inside", 90, 10, 85, 85},
        {"up, wide: down and right", 90, 24, 359, 66},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double got = game::turret_cone(c.d, c.aim, c.range);
        EXPECT_NEAR(got, c.want, kEps);
        EXPECT_GE(got, 0);
        EXPECT_LT(got, 360);
    }
}

TEST(Turrets, FloorAndHangingGunCones) {
    struct Case {
        bool hanging;
        double d, want;
    };
    const Case cases[] = {
        {false, 250, 225}, {false, 270, 225}, {false, 280, 315}, {false, 314, 315},
        {false, 200, 200}, {false, 320, 320}, {false, 45, 45},   {true, 45, 0},
        {true, 90, 180},   {true, 170, 180},  {true, 200, 200},  {true, -10, 350},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hanging) + " " + std::to_string(c.d));
        EXPECT_NEAR(game::turret3_cone(c.d, c.hanging), c.want, kEps);
    }
}

// --- Opening, batches and reload ---------------------------------------------------------------

// A ceiling turret under a wall row with the player on the floor below and to the right.
struct CeilingRig {
    FlyerRoom room;
    game::Turret* t = nullptr;
    game::Player* p = nullptr;
    CeilingRig(rt::KindId kind = game::kTurret1, double px = 260) {
        room.walls(0, kRoomW, kFloor);
        room.walls(0, kRoomW, kCeiling - kWallCell);
        t = room.make<game::Turret>(kind, 200, kCeiling + kFlush);
        p = room.make<game::Player>(game::kPlayer, px, kFloor);
    }
};

// Frames from the alert to the first shot, with the sprite swapped for one of `frames` frames.
int frames_to_first_shot(int frames) {
    CeilingRig rig;
    rt::SpriteInfo s = *rig.room.world().sprites().get(rig.t->sprite_index);
    s.id = rig.room.world().sprites().next_free_id();
    s.name = "spr_test_open_" + std::to_string(frames);
    s.frames.resize(frames, s.frames[0]);
    rig.room.world().sprites().add(s);
    rig.t->sprite_index = s.id;
    game::enemy_alert(*rig.t);
    for (int f = 1; f < 400; ++f) {
        rig.room.step();
        rig.t->alert = game::kAlertFull;
        if (!shots(rig.room).empty()) return f;
    }
    return -1;
}

TEST(Turrets, ASpriteOfNFramesOpensInFiveTimesNMinusOneFrames) {
    for (int n : {1, 2, 3, 5, 11, 12}) {
        SCOPED_TRACE(n);
        // Fully open on frame 5 (n - 1); the first shot comes on that frame.
        EXPECT_EQ(frames_to_first_shot(n), std::max(1, 5 * (n - 1)));
    }
}

TEST(Turrets, ABatchIsFourShotsFourFramesApartAlongOneLine) {
    CeilingRig rig;
    game::enemy_alert(*rig.t);
    std::vector<int> at;
    std::vector<double> dirs;
    for (int f = 0; f < 60; ++f) {
        rig.p->x += 2;  // the player runs: the batch keeps its line
        rig.room.step();
        for (game::LazerFire* b : shots(rig.room))
            if (b->step == 0) {
                at.push_back(f);
                dirs.push_back(b->direction());
            }
    }
    ASSERT_EQ(at.size(), 4u);
    for (size_t i = 1; i < at.size(); ++i) {
        EXPECT_EQ(at[i] - at[i - 1], 4);
        EXPECT_DOUBLE_EQ(dirs[i], dirs[0]);
    }
    EXPECT_GE(dirs[0], 225);
    EXPECT_LE(dirs[0], 315);
}

TEST(Turrets, AnAlertEndingMidBatchStartsTheNextWithAFullBatch) {
    CeilingRig rig;
    game::enemy_alert(*rig.t);
    int fired = 0;
    while (fired < 2) {
        rig.room.step();
        fired = static_cast<int>(rig.room.count(game::kLazerFire));
    }
    rig.t->alert = game::kTurretAlertFloor;  // the next frame drops it to calm
    rig.room.step();
    EXPECT_EQ(rig.t->alert, 0);
    EXPECT_EQ(rig.t->bulletbatchleft, rig.t->bulletbatch);
    EXPECT_EQ(rig.t->bulletbatchdiff, 0);
    rig.room.step(40);
    EXPECT_EQ(rig.t->ii, 0);  // closed again
    for (rt::Instance* b : rig.room.world().all(game::kLazerFire)) rig.room.world().destroy(b);
    game::enemy_alert(*rig.t);
    rig.room.step(60);
    EXPECT_EQ(rig.room.count(game::kLazerFire), 4);
}

TEST(Turrets, ReloadAndShotSpeedAtEachSkill) {
    struct Case {
        double skill;
        double reload;
    };
    const Case cases[] = {{0, 90}, {1, 63}, {2, 52}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        CeilingRig rig;
        rig.room.gs().opt.opt_skill = c.skill;
        game::set_skill_changes(rig.room.world());
        EXPECT_EQ(rig.t->canfiremax, c.reload);
        game::enemy_alert(*rig.t);
        std::vector<int> starts;
        for (int f = 0; f < 400; ++f) {
            rig.t->alert = game::kAlertFull;
            const int before = static_cast<int>(rig.room.count(game::kLazerFire));
            rig.room.step();
            for (game::LazerFire* b : shots(rig.room))
                if (b->step == 1 && c.skill == 0) {
                    EXPECT_NEAR(b->speed(), 1.1, kEps);
                }
            if (rig.t->bulletbatchleft == 3 && rig.room.count(game::kLazerFire) > before)
                starts.push_back(f);
        }
        ASSERT_GE(starts.size(), 2u);
        // From one batch's first shot to the next: 3 gaps of 4, the reload, and the opening of
        // 20 frames, whose first is the reload's last.
        EXPECT_EQ(starts[1] - starts[0], 12 + c.reload + 19);
    }
}

TEST(Turrets, NoPlayerNoShotAndTheTurretStaysOpen) {
    CeilingRig rig;
    rig.room.world().destroy(rig.p);
    for (int f = 0; f < 100; ++f) {
        rig.t->alert = game::kAlertFull;
        rig.room.step();
    }
    EXPECT_EQ(rig.room.count(game::kLazerFire), 0);
    EXPECT_EQ(rig.t->ii, 4);
    EXPECT_EQ(rig.t->bulletbatchleft, rig.t->bulletbatch);
}

// --- The floor and hanging gun -----------------------------------------------------------------

TEST(Turrets, FloorAndHangingGunBatchesAndReloadAtEachSkill) {
    struct Case {
        bool hanging;
        double skill;
        int shots;
        double speed, reload;
    };
    const double f[] = {2, 1.4, 1.15};
    std::vector<Case> cases;
    for (double s : {0.0, 1.0, 2.0}) {
        cases.push_back({false, s, 10, 2.5, std::round(45 * f[static_cast<int>(s)])});
        cases.push_back({true, s, 15, 3, std::round(35 * f[static_cast<int>(s)])});
    }
    for (const Case& c : cases) {
        // Whether the stage's scaling runs before the gun's first frame or after it.
        for (bool scaled_first : {true, false}) {
            SCOPED_TRACE(std::to_string(c.hanging) + " skill " + std::to_string(c.skill) +
                         (scaled_first ? " scaled first" : " stepped first"));
            FlyerRoom room;
            room.gs().opt.opt_skill = c.skill;
            room.walls(0, kRoomW, kFloor);
            room.walls(0, kRoomW, kCeiling - kWallCell);
            auto* g = room.world().create_as<game::Turret3>(game::kTurret3, 0, 0);
            g->image_yscale = c.hanging ? -1 : 1;
            g->y = c.hanging ? kCeiling + 6 : kFloor - 6;
            g->x = 200;
            room.make<game::Player>(game::kPlayer, 300, c.hanging ? kFloor : kCeiling + 100);
            if (scaled_first) game::set_skill_changes(room.world());
            room.step();
            if (!scaled_first) game::set_skill_changes(room.world());
            EXPECT_EQ(g->canfiremax, c.reload);
            EXPECT_EQ(g->bulletbatch, c.shots);
            game::enemy_alert(*g);
            int fired = 0;
            for (int k = 0; k < 400 && g->canfire != c.reload; ++k) {
                g->alert = game::kAlertFull;
                room.step();
            }
            room.step();  // the last shot's first step scales its speed
            for (game::LazerFire* b : shots(room)) {
                ++fired;
                EXPECT_NEAR(b->speed(),
                            std::max(1.0, c.speed * (c.skill == 0   ? 0.55
                                                     : c.skill == 1 ? 0.65
                                                                    : 0.8)),
                            1e-6);
            }
            EXPECT_EQ(fired, c.shots);
        }
    }
}

// --- Hits --------------------------------------------------------------------------------------

TEST(Turrets, HitsToDieTheSoundAndTheLifeBar) {
    struct Case {
        rt::KindId kind;
        const char* name;
        int hits;
        bool sound;
        bool lifebar;
        double ex, ey;  // explosion from the position
    };
    const Case cases[] = {
        {game::kTurret1, "turret1", 5, true, false, 0, -5},
        {game::kTurret1R, "turret1_r", 5, true, false, -5, 0},
        {game::kTurret1L, "turret1_l", 5, true, false, 5, 0},
        {game::kTurret1R1, "turret1_r1", 5, false, false, 0, 0},
        {game::kTurret1L1, "turret1_l1", 5, false, false, 0, 0},
        {game::kTurret9, "turret9", 5, false, false, 0, 0},
        {game::kTurret2, "turret2", 5, true, false, 0, 0},
        {game::kTurret3, "turret3", 22, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlyerRoom room;
        auto* e = room.make<game::EnemyParent>(c.kind, 200, 120);
        EXPECT_EQ(e->lifebar, c.lifebar ? 1 : 0);
        game::init_lifebars(room.world());
        const rt::Handle h = e->id;
        int taken = 0;
        while (room.world().find(h) && taken < 100) {
            room.gs().sound.sfx_playing[game::SFX_ENEMY_HIT] = 0;
            game::enemy_hit(*e, true, 1);
            ++taken;
            if (taken == 1 && c.lifebar) {
                EXPECT_TRUE(game::enemy_lifebar_layout(*e).shown);
            }
            EXPECT_EQ(room.gs().sound.sfx_playing[game::SFX_ENEMY_HIT] > 0, c.sound);
        }
        EXPECT_EQ(taken, c.hits);
        const std::vector<rt::Instance*> blasts = room.world().all(game::kExploder);
        ASSERT_EQ(blasts.size(), 1u);
        EXPECT_EQ(blasts[0]->x, 200 + c.ex);
        EXPECT_EQ(blasts[0]->y, 120 + c.ey);
        room.step();
        EXPECT_EQ(room.count(game::kEnemyView), 0);
    }
}

// --- The ride ----------------------------------------------------------------------------------

// A moving platform at (px, py) over a pit between two wall columns.
game::MovingPlatform* rail(FlyerRoom& room, double px, double py) {
    wall_column(room, 16, 0, kFloor);
    wall_column(room, kRoomW - 32, 0, kFloor);
    return room.make<game::MovingPlatform>(game::kPlatMove1, px, py);
}

TEST(Turrets, RidersKeepTheirPlacesUnderAMovingPlatform) {
    FlyerRoom room;
    auto* plat = rail(room, 120, 100);
    const double under = room.world().bbox(*plat).y2 + kFlush;
    auto* a = room.make<game::Turret>(game::kTurret1, plat->x, under);
    auto* b = room.make<game::Turret>(game::kTurret1, plat->x + 20, under);
    ASSERT_EQ(a->myPlat, plat->id);
    ASSERT_EQ(b->myPlat, plat->id);
    EXPECT_EQ(a->y, under - 1);
    double moved = 0;
    for (int f = 0; f < 200; ++f) {
        room.step();
        moved = std::max(moved, std::fabs(plat->x - 120));
        EXPECT_DOUBLE_EQ(a->x, plat->x + 1) << f;
        EXPECT_DOUBLE_EQ(b->x, plat->x + 21) << f;
    }
    EXPECT_GT(moved, 20);
    // Its platform gone, a rider stays where it was.
    const double ax = a->x, ay = a->y;
    room.world().destroy(plat);
    room.step(5);
    EXPECT_EQ(a->myPlat, rt::kNoone);
    EXPECT_DOUBLE_EQ(a->x, ax);
    EXPECT_DOUBLE_EQ(a->y, ay);
}

TEST(Turrets, AStandingGunRidesThePlatformUnderItNotTheOneOverItsHead) {
    FlyerRoom room;
    auto* low = rail(room, 120, 160);
    auto* high = room.make<game::MovingPlatform>(game::kPlatMove1, 120, 140);
    const double top = room.world().bbox(*low).y1;
    auto* g = room.make<game::Turret>(game::kTurret3, 130, top - 6);
    EXPECT_EQ(g->myPlat, low->id);
    EXPECT_NE(g->myPlat, high->id);
    EXPECT_EQ(g->y, top - 6);
}

// --- Sight and first shots of turrets mounted flush --------------------------------------------

// A turret fixed flush to its mount, with the player `dist` px away in open space in front of it.
struct Mounted {
    const char* name;
    rt::KindId kind;
    double yscale;
    double off;  // px from its mount's face to its origin, as its sprite has it
};
const Mounted kMounted[] = {
    {"turret1", game::kTurret1, 1, kFlush},
    {"turret2", game::kTurret2, 1, kFlush},
    {"turret1_r", game::kTurret1R, 1, kFlush},
    {"turret1_l", game::kTurret1L, 1, kFlush},
    {"turret1_r1", game::kTurret1R1, 1, kFlush},
    {"turret1_l1", game::kTurret1L1, 1, kFlush},
    {"turret9", game::kTurret9, 1, kFlush},
    {"turret3 floor", game::kTurret3, 1, 6},
    {"turret3 hanging", game::kTurret3, -1, 6},
    {"turret1move", game::kTurret1Move, 1, kFlush},
    {"turret_cheeky1_move", game::kTurretCheeky1Move, 1, kFlush},
    {"turret8_r", game::kTurret8R, 1, kFlush},
    {"turret8_r facing left", game::kTurret8R, -1, kFlush},
    {"turret2move_v", game::kTurret2MoveV, 1, kFlush},
    {"turret6", game::kTurret6, 1, kFlush},
    {"turret_spreader", game::kTurretSpreader, 1, kFlush},
    {"big_turret2", game::kBigTurret2, 1, 4},
    {"big_turret2 hanging", game::kBigTurret2, -1, 4},
};

// Which way a mounted kind faces: 270 hanging, 90 standing, 0 or 180 on a wall.
double facing_of(const Mounted& m) {
    switch (m.kind) {
        case game::kTurret1R:
        case game::kTurret1R1:
            return 0;
        case game::kTurret1L:
        case game::kTurret1L1:
        case game::kTurret9:
            return 180;
        case game::kTurret8R:
        case game::kTurret2MoveV:
            return m.yscale < 0 ? 180 : 0;
        case game::kTurret3:
        case game::kBigTurret2:
            return m.yscale < 0 ? 270 : 90;
        default:
            return 270;
    }
}

struct MountRig {
    FlyerRoom room;
    game::Turret* t = nullptr;
    // The player `dist` px from the turret along the way it faces; `blocked`: a wall between.
    MountRig(const Mounted& m, double dist, bool blocked) {
        rt::World& w = room.world();
        room.walls(0, kRoomW, kFloor);
        const double aim = facing_of(m);
        // Wall kinds mirror horizontally to face left; the others vertically to hang.
        const bool wall = aim == 0 || aim == 180;
        const double xs = wall && aim == 180 && m.kind != game::kTurret1L &&
                                  m.kind != game::kTurret1L1 && m.kind != game::kTurret9
                              ? -1
                              : 1;
        const double ys = wall ? 1 : m.yscale;
        double tx = 200, ty = 0, px = 0, py = kFloor;
        if (aim == 270) {  // a ceiling at y 0..16, the turret under it
            room.walls(0, kRoomW, 0);
            ty = kWallCell + m.off;
            px = 200 + std::min(dist, 30.0);
            // The player stands on a ledge dist below the turret.
            py = std::min(kFloor, ty + dist);
            if (py < kFloor) room.walls(px - 16, px + 16, py);
        } else if (aim == 90) {  // on the floor, the player on the same floor
            ty = kFloor - m.off;
            px = 200 + dist;
        } else {
            const double s = aim == 0 ? 1 : -1;
            const double wall_x = aim == 0 ? 100 : 300;
            wall_column(room, aim == 0 ? wall_x - kWallCell : wall_x, 0, kFloor);
            tx = wall_x + s * m.off;
            ty = kFloor - 20;
            px = tx + s * dist;
        }
        if (blocked) wall_column(room, (tx + px) / 2 - 8, 0, kFloor);
        t = test::make_placed<game::Turret>(w, m.kind, tx, ty, xs, ys);
        room.messages().clear();
        room.make<game::Player>(game::kPlayer, px, py);
    }
};

TEST(Turrets, MountedFlushTheySeeThePlayerInOpenSpaceAndNeverBehindAWall) {
    for (const Mounted& m : kMounted)
        for (double dist : {30.0, 100.0, 200.0}) {
            SCOPED_TRACE(std::string(m.name) + " at " + std::to_string(dist));
            MountRig open(m, dist, false);
            int seen = -1;
            for (int f = 0; f < 120 && seen < 0; ++f) {
                open.room.step();
                if (open.t->alert > 0) seen = f;
            }
            EXPECT_GE(seen, 0);
            if (dist < 60) continue;  // too close for a wall between
            MountRig behind(m, dist, true);
            for (int f = 0; f < 300; ++f) {
                behind.room.step();
                ASSERT_EQ(behind.t->alert, 0) << f;
            }
        }
}

TEST(Turrets, MountedFlushTheFirstShotFliesClearOfItsMount) {
    for (const Mounted& m : kMounted) {
        SCOPED_TRACE(m.name);
        MountRig rig(m, 100, false);
        game::enemy_alert(*rig.t);
        rt::Handle first = rt::kNoone;
        for (int f = 0; f < 200 && first == rt::kNoone; ++f) {
            rig.t->alert = game::kAlertFull;
            rig.room.step();
            for (game::LazerFire* b : shots(rig.room)) first = b->id;
        }
        ASSERT_NE(first, rt::kNoone);
        rig.room.step(3);
        EXPECT_TRUE(rig.room.world().exists(first));
    }
}

}  // namespace
