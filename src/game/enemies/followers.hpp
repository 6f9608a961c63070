// The followers: small flying chasers that hang at their spot until their sight probe sees the
// player or they are shot, then steer toward the player with a limited acceleration and top
// speed, bouncing off solids and the room's edges and knocked back by hits that do not kill.
// `follower7` and the armed kinds also bounce off the player on touch. The armed kinds
// (`follower8`, its child `follower10`, and `follower9`) hang beside the player at a stand-off
// and fire straight ahead; `follower8` and `follower10` wait on a perch until their first alert,
// and only a few of them leave their perches at once. `follower4` is `follower1` by another
// name (the big floaters' escorts).
//
// One create, one step and one hit serve every kind; the kinds differ in the values of their
// row. Other enemies make followers too (the big floaters' escorts, later the vehicle stages'
// spawners, motherships and the worm boss): make_follower gives the typed follower, and the
// fields a maker sets right after it (sprite, spr_move, spr_stop, hits, maxspd, accel, xs, ys,
// stun, launched, following, do_vibrate, init_stopped, alert, die_timer, exp_shake, parent_id,
// depth, the shot fields) are read from its next step on. A maker may place it every frame; its
// own step keeps running. It moves only by `xs`, `ys`: its built-in motion is cleared every step.
//
// Alert: kAlertFull on sight or hit; counted down by one a frame. The armed and armed-by-maker
// followers fire only while it is above 400.
#pragma once

#include "game/enemies/enemy_base.hpp"
#include "game/kinds.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

inline constexpr const char* kSprEnGunflash = "spr_en_gunflash";  // frames 0 to 4
// The stop sprites of follower1 (and follower4) and follower2, and the armed kinds' shot.
inline constexpr rt::SpriteId kSprFollowerStop1 = 156, kSprFollowerStop2 = 155;
inline constexpr rt::SpriteId kSprFollowerShot = 668;

constexpr double kFollowerFireFloor = 400;  // alert above which followers fire

class Follower : public EnemyParent {
  public:
    double xs = 0, ys = 0;  // its own velocity, px a frame
    double maxspd = 1.2, accel = 0.05, hitspd = 1, hit_change = 0;
    double stun = 0, maxstun = 15, launched = 0;
    double origx = 0, origy = 0;  // home
    double following = 0, dontfollow = 0;
    double searching = 0, searchingmax = 60, searchx = 0, searchy = 0;
    double search_found = 0;  // 1 once a search point was chosen
    double check_collide = 0, stopping = 0;
    double offsetx = 0, offsetxmult = 0, offsetxrand = 0, offsetyrand = 0;
    double offsetxcurr = 0, offsetycurr = 0, offsetmod = 60;
    double do_vibrate = 1, vibrate = 40;
    double step = 0;
    rt::SpriteId spr_move = rt::kNone, spr_stop = rt::kNone;
    double horiz_sprite = 0;
    double sz = 16;  // explosion of follower_hit
    double die_timer = 0;
    double bulletspeed = 0;
    rt::SpriteId bulletspr = rt::kNone, bullettrail = rt::kNone;
    rt::SpriteId bulletdebris1 = rt::kNone, bulletdebris2 = rt::kNone;
    double firehoriz = 0, firing = 0, firingmax = 4, fireoffy = 0;
    double init_stopped = 1, moved = 0, max_active = 0;

    // The shared create, then the kind's values from its row.
    void on_create() override;
    // The shared step, then the armed step for the armed kinds.
    void on_step() override;
    // The armed kinds draw the gun flash before the outlined sprite.
    void on_draw() override;
};

// A follower of `kind` made at (x, y), its create run; nullptr when it could not be made or the
// kind is no follower.
Follower* make_follower(rt::World& world, rt::KindId kind, double x, double y);

// Sends a follower off at `speed` px a frame heading `dir` degrees (its own velocity; its
// built-in motion stays cleared).
void launch_follower(Follower& f, double speed, double dir);

// The worm boss's follower values, run after the follower create: 2 hits, top speed 1.5,
// steering 0.03, its own sprite moving and stopped, home where it stands, at every skill.
void follower_boss3_values(Follower& f);

// One frame of a follower (alert, search, steering, movement with bounces, looks, idle jitter,
// die timer, aimed fire, braking). Returns false when it destroyed itself (its die timer).
bool follower_step(Follower& f);
// The armed kinds' frame, right after the shared one: horizontal fire and the perch.
void follower8_step(Follower& f);

// The followers' hit: one hit off; below 1 the explosion of `sz` (without screen shake when
// `exp_shake` is 0) and the follower gone, else the knock-back; the alert raised. Makers kill a
// follower by setting `hits` to 0 and calling it. A follower already gone this frame is left
// alone, so it never explodes twice.
void follower_hit(EnemyParent& e, bool hurt);

// The knock-back away from the player (or its craft); nothing without one.
void follower_bounce_player(Follower& f);

// Registers the followers.
void register_follower_kinds(rt::KindRegistry& kinds);

}  // namespace game
