// The common enemy bullet `lazer_fire` and its always-bouncing variant `lazer_fire_bounce`.
//
// A shooter creates one at the muzzle and, in the same frame, sets its sprite, motion, depth and
// any of the behaviour fields below; the bullet's first step sees those values. From then on it
// flies by the runtime's built-in motion (speed, direction, gravity), and its step scales its
// speed for the skill level, meets walls and platforms (burst, spark, bounce or split), leaves
// a trail, caps its fall, homes in, curves and accelerates. The contacts of the player and the
// craft with it belong to them; they read `destroyWhenHit`.
#pragma once

#include "game/kinds.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace game {

// Names of the bullet sprites shooters look up.
inline constexpr const char* kSprEnemyBullet = "spr_enemy_bullet";
inline constexpr const char* kSprEnemyBulletTrail = "spr_enemy_bullet_trail";
inline constexpr const char* kSprEnemyGrenade = "spr_enemy_grenade";
// The large shots several vehicle-stage enemies fire (the spawners, the shooters on tracks,
// the motherships).
inline constexpr const char* kSprBulletOrangeLarge = "spr_bullet_orange_large";
inline constexpr const char* kSprBulletDarkBlueLarge = "spr_bullet_dark_blue_large";

// The default fragment sprites of a bullet's burst.
inline constexpr rt::SpriteId kBulletDebris1 = 22, kBulletDebris2 = 26;

// A bullet. Every field is the shooter's to set right after creating it.
class LazerFire : public rt::Instance {
  public:
    // What the step reads every frame comes first, so it shares the first two cache lines past
    // the runtime's fields (the step phase fetches them ahead).
    double step = 0;                       // steps lived, counted first thing every step
    double dieOnCollide = 1;               // 0: passes walls and platforms (held beams)
    double expsz = 0;                      // above 0: the burst adds an explosion of this size
    double maxvspeed = 0;                  // not 0: cap on the vertical speed after every step
    double turn_towards = 0;               // not 0: homing, degrees a step at most
    double turnspd = 0;                    // degrees added to the direction every step
    double speed_max = 0;                  // above 0: accelerates while slower than this
    rt::SpriteId bulletsplit = rt::kNone;  // not kNone: splits into nine shots on a platform
    rt::SpriteId trail = rt::kNone;        // sprite of the trail pieces; kNone: no trail
    double trail_freq = 2;                 // 1: a piece every step; else on odd steps
    double trail_random = 1;               // 0: pieces exactly on the path, plain
    double trailspd = 1;                   // animation-speed factor of the trail pieces
    rt::Handle mySpacer = rt::kNoone;      // a burst spacer carried along and destroyed with it
    double player = 0;                     // 1: a shot of the player's craft, never skill-scaled
    double adjust_speed_for_skill = 1;     // 0: keeps the shooter's speed
    double ping = 0;                       // 1: a spark on the struck face instead of the burst
    rt::SpriteId debris1 = kBulletDebris1, debris2 = kBulletDebris2;  // burst fragments
    double bounce = 0;                                                // 1: bounces off platforms
    double bounces = 0;               // bouncing: the contact that brings it to 0 ends it
    double bounce_towards = 0;        // above 0: a bounce pulls hspeed towards the player
    double bounce_towards_accel = 0;  // by this much (pixels a frame)
    double maxhspeed = 0;             // up to plus or minus this
    double turnaccel = 0;             // added to turnspd until it reaches 0
    double speed_accel = 0;           // pixels a frame added every step
    double bulletsplit_type = 1;      // 1: the upward fan; else platforms do nothing
    rt::SpriteId bulletsplitdebris1 = rt::kNone, bulletsplitdebris2 = rt::kNone;
    double destroyWhenHit = 1;      // 1: bursts on hitting the player or craft; 0: stays
    double draw_outline = 0;        // 1: drawn with the one-pixel outline
    double hiteffect = 0;           // flash state for the outlined drawing (never set)
    double sfx = 0;                 // 1: impact sound at full volume; 0: faded by distance
    double accurate_collision = 0;  // 1: backs out of the surface before an impact
    double nowalls = 0;             // kept for the craft's bullets; the bullet never reads it

    void on_create() override;        // lazer_init
    void on_step() override;          // lazer_step
    void on_draw() override;          // lazer_draw
    void on_destroy() override;       // lazer_destroy
    void on_outside_room() override;  // destroyed
};

// `lazer_fire_bounce`: every step sets `bounce` to 1, then runs lazer_step.
class LazerFireBounce : public LazerFire {
  public:
    void on_step() override;
};

// Sets every field of the bullet to its default (the values in the class above).
void lazer_init(LazerFire& b);

// One step of the bullet (see the file comment). Reads the skill level and the player's
// published position from the bound GameState. Returns false when the bullet destroyed itself
// (that ends only this routine: a caller's own step may go on reading its fields).
bool lazer_step(LazerFire& b);

// Scales the bullet's speed for the skill level (x0.55, x0.65, x0.8), never below 1; a held
// beam (`dieOnCollide` 0) without speed keeps none. Direction kept.
void set_bullet_skill_speed(LazerFire& b);

// With `accurate_collision` 1: moves the bullet 2 pixels back along its travel, up to 5 times,
// until it no longer touches `surface` (at least once). Otherwise does nothing.
void lazer_accurate_collide(LazerFire& b, rt::KindId surface);

// Registers `lazer_fire` and `lazer_fire_bounce`.
void register_bullet_kinds(rt::KindRegistry& kinds);

}  // namespace game
