// The player's gun: where each pose's shot runs and in what steps, what stops it (walls and
// platforms before enemies, the nearer enemy, the view's edge), a muzzle against a wall, the
// rhythm of a held trigger, and the beam's life.
#include "game/combat/player_gun.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/combat/effects.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "game/stage/solids.hpp"
#include "runtime/headless.hpp"
#include "support/game_world.hpp"
#include "support/humanoid_masks.hpp"
#include "support/sprites.hpp"

namespace {

constexpr rt::KindId kTarget = 9940;  // a shootable enemy that only counts its hits
constexpr double kFloorY = 150;
constexpr double kPlayerX = 180;
constexpr double kViewRight = 360;  // the view is the room's first 360 by 202 px

class Target : public game::EnemyParent {
  public:
    void on_create() override {}
};

std::vector<rt::Handle> hits_taken;  // targets hit, in order (reset by every stage)

class GunStage {
  public:
    GunStage()
        : game_({.test_kinds = add_target, .built_sprites = false, .test_sprites = add_sprites}) {
        world().set_room_size(480, 270);
        hits_taken.clear();
    }
    // The target, whose hit routine records the hurting hits.
    static void add_target(rt::KindRegistry& kinds) {
        kinds.add<Target>(kTarget, "target", game::kEnemyParent);
        EXPECT_TRUE(game::register_enemy_hit(kinds, kTarget, [](game::EnemyParent& e, bool hurt) {
            if (hurt) hits_taken.push_back(e.id);
        }));
    }
    static void add_sprites(rt::SpriteRegistry& sprites) {
        int id = 1;
        test::add_humanoid_masks(sprites, id);
        auto add_sprite = [&](const std::string& name, int w, int h, int xo, int yo) {
            EXPECT_TRUE(sprites.add(test::make_sprite(id++, name, w, h, xo, yo)));
        };
        for (const char* pose :
             {game::kSprPlayerStand, game::kSprPlayerRun, game::kSprPlayerDuck,
              game::kSprPlayerStandFire, game::kSprPlayerDuckFire, game::kSprPlayerFireDiagUp,
              game::kSprPlayerFireUp, game::kSprPlayerJumpFire, game::kSprPlayerClimb,
              game::kSprPlayerLadderFire, game::kSprPlayerDropGun})
            add_sprite(pose, 8, 16, 4, 16);
        // The probe masks at the art's sizes.
        add_sprite(game::kSprGunProbeH, 8, 3, 4, 1);
        add_sprite(game::kSprGunProbeDiag, 6, 6, 3, 3);
        add_sprite(game::kSprGunProbeV, 3, 8, 1, 4);
        add_sprite(game::kSprBulletMaskDiag, 4, 4, 2, 2);
        add_sprite(game::kSprGunAimH, 32, 3, 0, 1);
        add_sprite(game::kSprGunAimV, 3, 32, 1, 32);
        add_sprite(game::kSprGunflash, 6, 5, 0, 2);
        add_sprite(game::kSprHitFlashA, 4, 4, 3, 2);
        add_sprite(game::kSprHitFlashB, 4, 4, 3, 2);
        add_sprite(game::kSprHitFlashDiagA, 4, 4, 3, 1);
        add_sprite(game::kSprHitFlashDiagB, 4, 4, 3, 1);
        add_sprite("block", 1, 1, 0, 0);
        add_sprite("target", 8, 16, 4, 16);
    }
    rt::World& world() { return game_.world(); }
    void step(int frames = 1) { game_.step(frames); }
    void hold(double key) { game_.hold(key); }

    game::Player* player(double x = kPlayerX, double y = kFloorY) {
        return world().create_as<game::Player>(game::kPlayer, x, y);
    }
    // A solid covering x1..x2, y1..y2 (a 1-px block scaled up).
    void solid(rt::KindId kind, double x1, double y1, double x2, double y2) {
        auto* s = world().create_as<game::Solid>(kind, x1, y1);
        s->sprite_index = game_.sprites().find("block");
        s->image_xscale = x2 - x1;
        s->image_yscale = y2 - y1;
    }
    rt::Handle target(double x, double y = kFloorY) {
        rt::Instance* t = world().create(kTarget, x, y);
        t->sprite_index = game_.sprites().find("target");
        return t->id;
    }
    game::PlayerLazer* beam() {
        const std::vector<rt::Instance*> all = world().all(game::kPlayerLazer);
        return all.empty() ? nullptr : static_cast<game::PlayerLazer*>(all.front());
    }
    bool impact_sound() { return gs.sound.sfx_playing[game::SFX_IMPACT] > 0; }
    // Sparks where the shot stopped (the muzzle flash has sprites of its own).
    int sparks() {
        int n = 0;
        for (rt::Instance* f : world().all(game::kEffGunblaze))
            for (const char* spark : {game::kSprHitFlashA, game::kSprHitFlashB,
                                      game::kSprHitFlashDiagA, game::kSprHitFlashDiagB})
                if (f->sprite_index == game_.sprites().find(spark)) ++n;
        return n;
    }
    // Fires once in the pose `pose` (one of the player's fire poses), facing `dir`.
    void fire(game::Player& p, rt::SpriteId game::HumanBody::*pose, double dir) {
        p.dir = dir;
        p.image_xscale = dir;
        p.sprite_index = p.body.*pose;
        game::player_gun_fire(p);
    }

  private:
    test::GameWorld game_;

  public:
    game::GameState& gs = game_.gs;
};

using Pose = rt::SpriteId game::HumanBody::*;

struct PoseCase {
    const char* name;
    Pose pose;
    double dir;
    double dx, dy, step;
    double start_y;      // px above the feet where the beam's line runs
    double fixed_start;  // start x from the body (times dir); NAN: a level shot's random start
};

const PoseCase kPoses[] = {
    {"standing right", &game::HumanBody::firespr, 1, 1, 0, 4, 7, NAN},
    {"standing left", &game::HumanBody::firespr, -1, -1, 0, 4, 7, NAN},
    {"in the air", &game::HumanBody::jumpfire, 1, 1, 0, 4, 7, NAN},
    {"ducking", &game::HumanBody::duckfirespr, -1, -1, 0, 4, 5, NAN},
    {"on a ladder", &game::HumanBody::ladfirespr, 1, 1, 0, 4, 5, NAN},
    {"diagonal right", &game::HumanBody::firediagupspr, 1, 1, -1, 3, 11, 4},
    {"diagonal left", &game::HumanBody::firediagupspr, -1, -1, -1, 3, 11, 5},
    {"up facing right", &game::HumanBody::fireupspr, 1, 0, -1, 8, 11, -1},
    {"up facing left", &game::HumanBody::fireupspr, -1, 0, -1, 8, 11, 0},
};

// In an open room every shot runs in its steps from its start to the first point more than
// 8 px beyond the view, and its beam starts 5 px on from the start.
TEST(PlayerGun, EachPoseMarchesInItsStepsToBeyondTheView) {
    for (const PoseCase& c : kPoses) {
        SCOPED_TRACE(c.name);
        GunStage s;
        game::Player* p = s.player();
        s.fire(*p, c.pose, c.dir);
        game::PlayerLazer* b = s.beam();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->dx, c.dx);
        EXPECT_EQ(b->dy, c.dy);
        const double start_x = b->x - 5 * c.dx, start_y = b->y - 5 * c.dy;
        EXPECT_DOUBLE_EQ(start_y, kFloorY - c.start_y);
        const double forward = (start_x - kPlayerX) * c.dir;
        if (std::isnan(c.fixed_start)) {
            EXPECT_TRUE(forward == 3 || forward == 4 || forward == 5) << forward;
        } else {
            EXPECT_DOUBLE_EQ(forward, c.fixed_start);
        }
        // Whole steps from the start, and the first of them past the limit.
        const double along = c.dx != 0 ? (b->endx - start_x) * c.dx : (start_y - b->endy);
        EXPECT_DOUBLE_EQ(std::fmod(along, c.step), 0) << along;
        EXPECT_DOUBLE_EQ(b->endx - start_x, c.dx * along);
        EXPECT_DOUBLE_EQ(b->endy - start_y, c.dy * along);
        auto beyond = [](double x, double y) {
            return x < -8 || x > kViewRight + 8 || y < -8 || y > 202 + 8;
        };
        EXPECT_TRUE(beyond(b->endx, b->endy));
        EXPECT_FALSE(beyond(b->endx - c.dx * c.step, b->endy - c.dy * c.step));
        EXPECT_EQ(b->depth, p->depth + 10);
        EXPECT_DOUBLE_EQ(b->image_alpha, 0.5);
        EXPECT_EQ(b->image_blend, rt::kWhite);
        EXPECT_EQ(s.sparks(), 0);
        EXPECT_EQ(s.world().count(game::kFragment), 1);  // the shell case
        EXPECT_EQ(p->canfire, p->firerate);
        EXPECT_EQ(p->body.dropgunanim, 9);
        EXPECT_EQ(s.gs.screenshake, 1);
        EXPECT_GT(s.gs.sound.sfx_playing[game::SFX_PLAYER_FIRE], 0);
    }
}

// What stops a shot: walls and platforms from every side, and the line a ducking shot tests.
TEST(PlayerGun, WallsAndPlatformsStopTheShotWithASpark) {
    struct Case {
        const char* name;
        Pose pose;
        double dir;
        rt::KindId kind;
        double x1, y1, x2, y2;  // the solid
        bool stopped;
        double endx, endy;  // where it stopped (NAN: not checked)
    };
    const double y = kFloorY;
    const Case cases[] = {
        // A level shot ends 2 px short of the face (the later mask's half width).
        {"wall to the right", &game::HumanBody::firespr, 1, game::kWallParent, 240, 100, 260, y,
         true, 238, y - 7},
        {"wall to the left", &game::HumanBody::firespr, -1, game::kWallParent, 100, 100, 120, y,
         true, 122, y - 7},
        {"platform in the way", &game::HumanBody::ladfirespr, 1, game::kPlatformBase, 250, 140, 270,
         150, true, 248, y - 5},
        {"platform above an upward shot", &game::HumanBody::fireupspr, 1, game::kPlatformBase, 150,
         90, 210, 100, true, kPlayerX - 1, 102},
        {"wall beside a diagonal shot", &game::HumanBody::firediagupspr, 1, game::kWallParent, 220,
         0, 240, y, true, 218, NAN},
        // A wall whose bottom is 5 px above the feet: over a ducking shot, which tests 2 px
        // below its line, but in the way of a ladder shot on the same line.
        {"ducking under a low wall", &game::HumanBody::duckfirespr, 1, game::kWallParent, 240, 100,
         260, y - 5, false, NAN, NAN},
        {"ladder shot into the same wall", &game::HumanBody::ladfirespr, 1, game::kWallParent, 240,
         100, 260, y - 5, true, 238, y - 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GunStage s;
        s.solid(c.kind, c.x1, c.y1, c.x2, c.y2);
        game::Player* p = s.player();
        s.fire(*p, c.pose, c.dir);
        game::PlayerLazer* b = s.beam();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(s.sparks(), c.stopped ? 1 : 0);
        EXPECT_EQ(s.impact_sound(), c.stopped);
        if (!c.stopped) {
            EXPECT_GT(b->endx, kViewRight + 8);
            continue;
        }
        if (!std::isnan(c.endx)) {
            EXPECT_DOUBLE_EQ(b->endx, c.endx);
        }
        if (!std::isnan(c.endy)) {
            EXPECT_DOUBLE_EQ(b->endy, c.endy);
        }
    }
}

// Enemies along a level shot to the right: the first one is hit, unless a wall at the same
// point hides it or it is too far beyond the view; a muzzle against a wall sparks without a
// beam and hits nothing behind the wall.
TEST(PlayerGun, HitsTheFirstEnemyInSight) {
    struct Case {
        const char* name;
        std::vector<double> targets;  // their x; each 8 px wide
        double wall_x1, wall_x2;      // 0, 0: no wall
        int hit;                      // index into targets, -1: none
        bool beam, spark;
    };
    const Case cases[] = {
        {"one in the open", {240}, 0, 0, 0, true, true},
        {"the nearer of two", {280, 240}, 0, 0, 1, true, true},
        {"hidden in a wall", {244}, 236, 260, -1, true, true},
        {"at the view's edge", {kViewRight + 2}, 0, 0, 0, true, true},
        {"beyond the view", {kViewRight + 20}, 0, 0, -1, true, false},
        {"behind a wall at the muzzle", {240}, kPlayerX + 4, kPlayerX + 30, -1, false, true},
        {"against the muzzle", {kPlayerX + 8}, 0, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GunStage s;
        if (c.wall_x2 > c.wall_x1) s.solid(game::kWallParent, c.wall_x1, 100, c.wall_x2, kFloorY);
        std::vector<rt::Handle> targets;
        for (double x : c.targets) targets.push_back(s.target(x));
        game::Player* p = s.player();
        s.fire(*p, &game::HumanBody::firespr, 1);
        if (c.hit < 0) {
            EXPECT_TRUE(hits_taken.empty());
        } else {
            ASSERT_EQ(hits_taken.size(), 1u);
            EXPECT_EQ(hits_taken[0], targets[c.hit]);
            auto* e = s.world().find_as<game::EnemyParent>(targets[c.hit]);
            EXPECT_EQ(e->hitdir, 1);
            EXPECT_EQ(e->hiteffect, e->hiteffectmax);
        }
        EXPECT_EQ(s.beam() != nullptr, c.beam);
        EXPECT_EQ(s.sparks(), c.spark ? 1 : 0);
        // The spark's sound is the wall's; an enemy makes its own.
        EXPECT_EQ(s.impact_sound(), c.wall_x2 > c.wall_x1);
        if (c.hit >= 0 && c.beam) {
            // The shot ends just clear of the enemy it hit.
            const double face = c.targets[c.hit] - 4;
            EXPECT_DOUBLE_EQ(s.beam()->endx, face - 2);
        }
    }
}

// Fire held on the ground: the first shot of a fresh player on its third frame, then one
// every sixth.
TEST(PlayerGun, HeldFireShootsEverySixthFrame) {
    GunStage s;
    s.solid(game::kWallParent, 0, kFloorY, 480, kFloorY + 16);
    s.player(100);
    s.hold(s.gs.opt.opt_key_fire);
    std::set<rt::Handle> seen;
    std::vector<int> shot_frames;
    for (int frame = 1; frame <= 20; ++frame) {
        s.step();
        for (rt::Instance* b : s.world().all(game::kPlayerLazer))
            if (seen.insert(b->id).second) shot_frames.push_back(frame);
    }
    EXPECT_EQ(shot_frames, (std::vector<int>{3, 9, 15}));
}

// A beam's tail runs 12 px a frame towards its far end while it fades by 0.08 from 0.5: a long
// beam fades out after 7 frames, a short one is gone once its tail passes the end.
TEST(PlayerGun, BeamShrinksAndFades) {
    struct Case {
        const char* name;
        double dx, dy, length;
        double whole, part;
        int last_frame;  // the last frame it is still there
    };
    const Case cases[] = {
        {"long, level", 1, 0, 100, 3, 4, 6},
        {"long, upright", 0, -1, 100, 3, 4, 6},
        {"long, diagonal", -1, -1, 100, 3, 4, 6},
        {"short", -1, 0, 30, 0, 30, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GunStage s;
        auto* b = s.world().create_as<game::PlayerLazer>(game::kPlayerLazer, 200, 150);
        b->endx = 200 + c.dx * c.length;
        b->endy = 150 + c.dy * c.length;
        b->dx = c.dx;
        b->dy = c.dy;
        b->image_alpha = 0.5;
        game::player_lazer_init(*b);
        EXPECT_DOUBLE_EQ(b->init_len, c.length);
        EXPECT_DOUBLE_EQ(b->whole, c.whole);
        EXPECT_DOUBLE_EQ(b->part, c.part);
        EXPECT_DOUBLE_EQ(b->partp, c.part / 32);
        const rt::Handle id = b->id;
        s.step();
        EXPECT_DOUBLE_EQ(b->x, 200 + 12 * c.dx);
        EXPECT_DOUBLE_EQ(b->y, 150 + 12 * c.dy);
        EXPECT_DOUBLE_EQ(b->len, c.length - 12);
        s.step(c.last_frame - 1);
        EXPECT_TRUE(s.world().exists(id));
        s.step();
        EXPECT_FALSE(s.world().exists(id));
    }
}

}  // namespace
