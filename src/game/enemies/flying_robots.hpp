// The flying robots: small airborne enemies that hover without gravity, notice the player
// through a sight probe and shoot while alerted. Five wander robots (`robot1`, `robot2`,
// `robot3`, `robot4`, `robot16`) drift between random goals in a box around their home and fire
// aimed single shots, within an optional cone about straight down; `robot6` (a child of
// `robot1`) fires a turning six-way ring; `robot14` fires aimed shots and, once worn down, pairs
// of seekers for good. Four fly paths of their own: `robot11` teleports above the player every
// 60 frames and drops a three-bullet column, `robot15` slides to the player's height between
// its ceiling and floor and fires bursts ahead, `robot17` swings left and right raining a
// curtain and anti-air bursts, and `lazer_robot1` circles an ellipse and drops a beam to the
// first platform below.
//
// Alert (kAlertFull when raised) counts down by one a frame in each robot's own step; each acts
// alerted while it stays above its floor and then drops to 0. Robot shots are silent: the fire
// sound they request has no sound of its own.
#pragma once

#include "game/enemies/enemy_base.hpp"
#include "game/enemies/flyers.hpp"
#include "game/kinds.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

inline constexpr const char* kSprFloatRobot14b = "spr_float_robot_14b";  // robot14 worn down
inline constexpr const char* kSprSeeker1 = "spr_seeker1";
inline constexpr const char* kSprEnBullet3 = "spr_en_bullet3";
inline constexpr const char* kSprBulletYellow = "spr_bullet_yellow";

// Shot, trail and fragment sprites the robots name by number.
inline constexpr rt::SpriteId kSprShotPink = 658, kSprShotBlue = 662, kSprShotLong = 679;
inline constexpr rt::SpriteId kSprSeekerTrail = 687, kSprTeleportTrail = 185;
inline constexpr rt::SpriteId kSprBeam = 689;  // 8 px tall, origin on top
inline constexpr rt::SpriteId kDebrisMetal = 9, kDebrisSpark = 22, kDebrisEmber = 23;
inline constexpr rt::SpriteId kDebrisPink = 19, kDebrisPinkSmall = 20;

// Alert floors: a robot acts alerted while its alert stays above (or, where marked, at or
// above) these.
constexpr double kWanderAlertFloor = 500;  // wander robots, robot6, robot14, lazer_robot1
constexpr double kTeleportAlertFloor = 300;
constexpr double kHeightAlertFloor = 500;  // robot15: at or above
constexpr double kSwingAlertFloor = 400;   // robot17: at or above

// The wander robots' box and speeds (px, px a frame).
constexpr double kWanderBoxSide = 25, kWanderBoxUpDown = 5;
constexpr double kSmallBox = 32;         // a box whose four extents add up to this or less...
constexpr double kSmallBoxSpeed = 0.25;  // ...makes a robot this slow while calm
constexpr double kGoalReached = 9;       // |dx| + |dy| below this draws a new goal
constexpr double kSteer = 0.1;           // px a frame added toward the goal each frame
constexpr double kCeilingPush = 1;       // px a frame down out of a ceiling
constexpr double kRobotAimLift = 5;      // the robots aim this far above play_y
constexpr double kStraightDown = 270;

// A wander robot (`robot1`, `robot2`, `robot3`, `robot4`, `robot16`) and the base of the kinds
// that start from its create (`robot6`, `robot14`, `robot11`, `lazer_robot1`).
class WanderRobot : public EnemyParent {
  public:
    double origx = 0, origy = 0;  // home, the centre of the box
    double l = kWanderBoxSide, r = kWanderBoxSide, u = kWanderBoxUpDown, d = kWanderBoxUpDown;
    double gx = 0, gy = 0;  // current goal
    double maxspeed = 0.5, maxspeed_alert = 1;
    double accuracy = 20;  // aim scatter, degrees either way
    double bulletspeed = 1.5;
    double bulletspr = kSprShotPink;
    double bulletdebris1 = kDebrisPink, bulletdebris2 = kDebrisPinkSmall;

    // robot1_init and the kind's row of numbers.
    void on_create() override;
    // Checks the box and the cone the room gave it.
    void on_room_start() override;
    // The wander step.
    void on_step() override;
};

// `robot6`: the wander robot's drift, then a six-way ring turning 5 degrees a volley.
class RingRobot : public WanderRobot {
  public:
    double fireang = 0;
    void on_create() override;
    void on_step() override;
};

// `robot14`: aimed shots until it has `hits_switch` hits left, then pairs of seekers for good.
class SeekerRobot : public WanderRobot {
  public:
    double hits_switch = 10, fire_mode = 0;
    void on_create() override;
    void on_step() override;
};

// `robot11`: wobbles in place and, while alerted and a player exists, teleports every
// `canjumpmax` frames to a spot in its box above the player, leaving a trail, and fires a column
// of three shots straight down on the next frame.
class TeleportRobot : public WanderRobot {
  public:
    double rot = 0, rots = 2, rotd = 3, rotsm = 4, rotdm = 7;  // wobble: degrees a frame, px
    double offx = 0, offy = 0;
    double canjump = 0, canjumpmax = 60;
    double targx = 0, targy = 0;  // the spot it stands on
    double trailspr = kSprTeleportTrail, trailsep = 12;
    void on_create() override;
    void on_step() override;
};

// `lazer_robot1`: circles an ellipse of radii `radx`, `rady` (the room sets them; negative
// values mirror it) and, while alerted, shows an aim sight and then a beam from itself down to
// the first platform below, or the room's bottom, that passes walls. The beam and the sight are
// its parts: they go with it however it goes, and one removed by anything else is remade.
class LaserRobot : public WanderRobot, public VerticalBeam {
  public:
    LaserRobot();
    double step = 0;
    double radx = 0, rady = 0;
    double ang = 90;
    double hitoffy = 0;  // hit bob, px
    void on_create() override;
    void on_room_start() override;
    void on_step() override;
};

// `robot15`: bobs between the solids above and below its placement (the limits `u` and `d`,
// absolute y, measured at its create); while alerted it slides to the player's height in 25
// frames and fires a 45-frame burst the way it was placed facing. It never turns.
class HeightRobot : public EnemyParent {
  public:
    double floating = 1, floata = 0, floats = 3, floaty = 0;
    double u = 0, d = 0;  // highest and lowest y of its moves
    double targxp = 0, targyp = 0, targx = 0, targy = 0, targp = 0, targps = 4;
    double firing = 0;
    void on_create() override;
    void on_step() override;
};

// `robot17`: swings left and right of its placement by `rad` (the room sets it; a negative one
// starts on the left), faster while alerted, and then rains a seven-shot curtain and, when the
// player is above it or close below, anti-air bursts.
class SwingRobot : public EnemyParent {
  public:
    double step = 0;
    double origx = 0, origy = 0;
    double spd = 0, normspd = 1, alertspd = 3, accel = 0.05, ang = 0;
    double rad = 0;
    void on_create() override;
    void on_room_start() override;
    void on_step() override;
};

// Hit routines (hurting hits only; the hit sound and voice follow).
// robot11: knocked 3 px up, never above its box, then the common damage step.
void robot11_hit(EnemyParent& e, bool hurt);
// lazer_robot1: jumps 5 px and sinks back; one hit off; at its last, its beam and sight go and
// the common damage step finishes it; else alerted.
void lazerrobot_hit(EnemyParent& e, bool hurt);

// Registers the flying robots with the settings rooms give them.
void register_flying_robot_kinds(rt::KindRegistry& kinds);

}  // namespace game
