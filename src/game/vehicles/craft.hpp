// The player's craft: what the bomber, the shuttle and the fighters share. A pad makes one
// when the hero boards (launchers.hpp); it is found wherever the player is looked for (its
// kind is found as `player`), marks itself with `is_vehicle` 1 and publishes the player's
// position, while the hero himself is out of play. It climbs by itself for its first
// `init_control` frames, then flies by the player's inputs, bounces off solids, keeps inside
// the room and fires its kind's volley; enemies, their bullets and hazards cost it hits. Over
// any pad (its own only once it has been clear of it) it glides onto the pad's landing spot,
// folds, drops the pilot there and goes two frames later; at 0 hits it explodes and the pilot
// dies with it.
//
// Each kind's step runs v_step and then the flight step (Craft::fly), which calls the kind's
// hooks below for what differs: the look-ahead of the camera, the take-off and landing
// animation, braking after a hit, the facing, the wall mask, the bounce and the volley.
#pragma once

#include "game/player/player_target.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

inline constexpr const char* kSprCraftBar = "spr_health_bar_g";       // the craft's life bar
inline constexpr const char* kSprCraftSpark = "spr_explode_12x12_2";  // sparks of a hit

constexpr double kCraftHits = 3;          // a fresh craft's hits
constexpr double kCraftShield = 60;       // frames of immunity after a hit
constexpr double kCraftBlink = 10;        // frames of each half of the shield blink
constexpr double kCraftStun = 20;         // frames without control after a hit
constexpr double kCraftClimbFrames = 30;  // frames of the automatic climb (fighters 15)
constexpr double kCraftInertFrames = 2;   // frames a landed craft stays, inert
constexpr double kCraftGlide = 1;         // px a frame a landing craft glides
constexpr double kCraftBarEase = 0.25;    // px a frame the life bar eases to its height
constexpr double kCraftBarWidth = 24;     // px
constexpr double kCraftBarFrame = 8;      // px of each frame of the bar sprite
constexpr double kCraftHitShake = 3;      // screen shake of a survived hit
constexpr int kCraftHitSparks = 5;
constexpr double kCraftSparkNear = 4, kCraftSparkSpread = 2;  // px from the craft
constexpr double kCraftSparkCone = 60;                        // degrees about the attacker
constexpr double kCraftSparkSpeed = 0.5;                      // frames a frame
constexpr int kCraftExplosion = 32;                           // explosion size when destroyed
constexpr double kFixdirX = 950;  // in rm4_v2, beyond this x a turning craft faces right
// A bump's fragments: 10 white pieces living 20 to 30 frames, spread 10 px along the solid,
// 6 px higher under a ceiling; fans in degrees.
constexpr int kBumpDebris = 10;
constexpr double kBumpSpeed = 1;  // above this a bump sounds and throws debris (px a frame)
constexpr double kBumpLife = 20, kBumpLifeRange = 10;
constexpr double kBumpSpreadX = 10, kBumpSpreadY = 10, kBumpCeilingRise = 6;
constexpr double kBumpCeilingFan = 30, kBumpCeilingLeft = 180;  // -30..0 or 180..210
constexpr double kBumpFloorLo = 45, kBumpFloorFan = 90;         // 45..135
constexpr double kBumpSideFan = 90, kBumpSideLeftHi = 45, kBumpSideRightLo = 135;

// How a kind's bump throws its fragments: speed, depth from the craft's (behind when
// positive), share of the fragments' gravity, and px beside the craft a side bump starts.
struct BumpLook {
    double speed_lo, speed_range, depth_off, grav_share, side;
};
constexpr BumpLook kHalfBump{0.5, 0.5, 1, 0.5, 13};  // the bomber's and the fighters'

// Speeds, frames and shown heights are sums of tenths and quarters: they are kept on a grid
// of millionths of a pixel, so ten steps of 0.2 make exactly 2 and a cap or a whole frame is
// met on the frame it should be.
double exact(double v);

// What a kind's init sets of the flight and the life bar: speeds in px a frame, gains and
// braking in px a frame each frame, frames of climb and of reload, and px of the bar's height
// above the craft (below when negative), its start and the camera's offset.
struct FlightValues {
    double xs_max, ys_max, fall_max, thrust_accel, move_accel, decel;
    double init_control, can_fire_max;
    double lifebar_offy, h_show, viewoffy;
};

class Craft : public PlayerTarget {
  public:
    double step = 0;  // frames flown
    double mode = 0;  // 0 flying, 1 landing
    double hits = kCraftHits;
    double lifebar_orig = kCraftHits;
    double shield = 0, shield_max = kCraftShield;
    double shield_blink = 0, shield_blink_curr = 0, shield_blink_max = kCraftBlink;
    double hiteffect = 0;  // the shield blink's white flash
    double stun = 0;
    double duckspr = -1, duckfirespr = -1;  // never seen ducking
    double viewoffx = 0, viewoffy = 0;
    rt::Handle cam_follow = rt::kNoone;  // the camera target it keeps
    double targx = 0, targy = 0, targd = 0, targybase = 0;
    rt::Handle targ_launcher = rt::kNoone;
    rt::Handle from_launcher = rt::kNoone;  // the pad it was made on
    double left_pad = 0;                    // 1 once it has been clear of that pad
    double canland = 0;
    double init_control = kCraftClimbFrames;
    double destroy_me = 0;
    double lifebar = 1, lifebar_w = kCraftBarWidth, lifebar_offy = 0, h_show = 0;
    rt::SpriteId mask_wall = rt::kNone;  // the mask used against solids, or its own
    double fixdir = 0;
    double xs = 0, ys = 0;
    double xs_max = 0, ys_max = 0, fall_max = 0, thrust_accel = 0, move_accel = 0, decel = 0;
    double can_fire = 0, can_fire_max = 0, firing = 0;
    double lr = 0, ud = 0, fire = 0, jump = 0;
    double jumpfirehelp = 0, firejumphold = 0;

    // v_init, then the kind's init.
    void on_create() override;
    // v_step, then the kind's step (which runs the flight step).
    void on_step() override;
    // The life bar, then the kind's look.
    void on_draw() override;
    // Removes the camera target it keeps.
    void on_destroy() override;

  protected:
    // The kind's create, after the common fields are set.
    virtual void kind_init() {}
    // The kind's step, after v_step; it runs fly() where it moves.
    virtual void kind_step() {}
    // The kind's look after the life bar.
    virtual void kind_draw();

    // Hooks of the flight step.
    virtual double brake() const { return decel; }  // px a frame an axis without input loses
    virtual void steer(double /*lr*/) {}            // facing, tilt
    virtual bool may_fire() const { return true; }
    virtual void volley() {}
    // A bump on the vertical or horizontal axis: the sound and fragments, then the rebound.
    virtual void bounce_vertical();
    virtual void bounce_horizontal();

    // Takes the kind's flight values, with the life bar shown kCraftBarWidth wide and the
    // shield of kCraftShield frames.
    void set_flight(const FlightValues& v);

  public:
    // The camera target's place this frame.
    void place_camera(double tx, double ty);
    // The flight step after the kind's own look-ahead and animation: intents, thrust and
    // braking, caps, the move against solids, the bounce, the room's edges, the guns.
    void fly();
    // The impact sound and the fragments of a bump on the vertical or the horizontal axis.
    void bump(bool vertical, const BumpLook& look);

  private:
    void bump_effect(double fx, double fy, double dir_lo, double dir_range, double speed_lo,
                     double speed_range, double depth_off, double grav_share);
};

// Hits the craft `craft` (a Craft; anything else is left alone) from `attacker`; `bullet` 1
// bursts an attacking bullet that goes when it hits. Nothing while the shield lasts, once the
// craft has landed, with no enemy left or after the clear. Otherwise a hit off (none under
// the invincible switch), the shield, one more hit taken; at 0 hits the explosion, the pilot's
// death, fresh previews on every pad and the craft gone; else the stun, sparks towards the
// attacker and a knock-back away from it at half the top speeds.
void v_hit(rt::Instance& craft, rt::Instance& attacker, double bullet);

// Registers what every craft is (`v_parent`, found as the player) with its four contacts.
void register_craft_kinds(rt::KindRegistry& kinds);

}  // namespace game
