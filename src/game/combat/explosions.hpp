// Explosions: one routine builds every blast of the game from its size (sound, shake, glow,
// puffs, small blasts, debris, big debris chains and arms); a bullet's burst where it strikes;
// and a boss's death, a run of bursts that the camera follows.
#pragma once

#include "game/kinds.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace game {

// Sprite names the family looks up.
inline constexpr const char* kSprExplosion8 = "spr_explosion_8";
inline constexpr const char* kSprExplosion16 = "spr_explosion_16";
inline constexpr const char* kSprExplosion24 = "spr_explosion_24";
inline constexpr const char* kSprExplosion32 = "spr_explosion_32";
inline constexpr const char* kSprGlow = "spr_glow";
inline constexpr const char* kSprExplode12 = "spr_explode_12x12";  // the small blast
inline constexpr const char* kSprExplodeArm = "spr_explode_arm";
inline constexpr const char* kSprDebrisWhite = "spr_debris_white";
inline constexpr const char* kSprDebrisBlack = "spr_debris_black";  // smoke
inline constexpr const char* kSprBigDebris = "spr_big_debris";
inline constexpr const char* kSprBulletHit = "spr_enemy_bullet_hit";  // a bullet's spark

// Coloured debris and the smoke's trail are shared numbered sprites (bullets name them too).
inline constexpr rt::SpriteId kSprDebrisA = 9, kSprDebrisB = 22, kSprDebrisC = 23,
                              kSprDebrisBig = 10, kSprSmokeTrail = 27;

// Makes the whole explosion of `size` (8, 16, 24, 32, 48 or 64) centred on (x, y); the
// debris factor (0 to 1) scales only the white and coloured debris counts. Plays the size's
// explosion sound through play_sfx (its lockouts apply), sets the screen shake unless the
// stage holds it off (temp_screenshake_off), and reads the build switch black_smoke. Relies on
// the effect kinds (fragment, thing_end_animation) being registered. Touches no instance that
// exists already. Returns false, reports and makes nothing for any other size.
bool create_explosion(rt::World& world, int size, double x, double y, double debris_factor);

// A bullet's burst at `at`'s position: a spark, four fragments of sprite debris1 or debris2
// headed aim + random(range) degrees (a negative range spreads below aim), one depth in front
// of `at`, and, when `expsz` is above 0, an explosion of that size with debris factor 0.4.
void lazer_explode(rt::Instance& at, double aim, double range, rt::SpriteId debris1,
                   rt::SpriteId debris2, int expsz);

// A puff: sinks, then rises as its upward pull fades; removed at its animation's end.
class ExplosionPart : public rt::Instance {
  public:
    // Weakens the pull and speeds the animation up a little each frame.
    void on_step() override;
    void on_animation_end() override;
};

// Scatters `expCount` small blasts within `expRadius` of its position, one every
// `explodeEvery` frames from its first step, then removes itself.
class Exploder : public rt::Instance {
  public:
    double expCount = 0;      // blasts left
    double expRadius = 0;     // pixels
    double explodeEvery = 2;  // frames between blasts
    double step = 1;          // frame counter

    void on_create() override { visible = false; }
    void on_step() override;
};

// A piece of a big debris chain: restarts its animation `delay` more times once past its
// fourth frame, then is removed at its animation's end.
class ExplodeBigDebris : public rt::Instance {
  public:
    double delay = 0;  // restarts left (a piece with a fraction restarts once more)

    void on_step() override;
    void on_animation_end() override;
    void on_draw() override;
};

// An arm: jumps `initdist` out along `ang` on its first step, creeps out half a pixel a frame
// and shortens by one stamp every three frames; removed once `steps` falls below 1. Drawn as a
// row of stamps from its position back toward the centre.
class ExplosionArm : public rt::Instance {
  public:
    double ang = 0;         // heading, degrees
    double initdist = 0;    // first jump, pixels
    double steps = 0;       // length in stamps, and life
    double step = 0;        // frame counter
    double ox = 0, oy = 0;  // the centre
    double maxdist = 0;     // distance from the centre, pixels

    void on_create() override { image_speed = 0; }
    void on_step() override;
    void on_draw() override;
};

// A boss's death: twelve bursts of explosions over 180 frames (frame 1 and every 16th), then
// it removes itself. The camera follows it while it exists.
class BossExplode : public rt::Instance {
  public:
    double step = 0;
    double ang = 0;  // turns 60 degrees a burst
    double sz = 32;  // size of the central explosion

    void on_create() override { visible = false; }
    void on_step() override;
};

// Registers the explosion family and `boss_explode`.
void register_explosion_kinds(rt::KindRegistry& kinds);

}  // namespace game
