// The turrets: guns fixed to a ceiling, a wall or a floor. They sit closed until alerted, open
// (their sprite runs from its first frame to its last), fire a batch of shots along one line
// into a cone about the way they face, close while they reload, and open again for the next
// batch while the alert lasts. This family holds the shared turret record with its create,
// frame and hit, the ride on moving platforms, the cone rule, and the kinds made of nothing
// else: the ceiling turrets `turret1` and `turret2`, the wall turrets `turret1_r`, `turret1_l`,
// `turret1_r1`, `turret1_l1` and `turret9`, and the floor or ceiling gun `turret3`, which aims
// every shot and shows a life bar.
//
// The turrets on tracks (moving_turrets), the transforming turret (laser_turrets), the
// extending and spreading turrets (extending_turrets) and the big turrets (big_turrets) build
// on this record.
//
// Alert: the sight probe, a hit's after-hit window and the doors' area alert set it to 600; a
// turret counts it down in its own frame and acts alerted above 530, so one sighting keeps it
// alerted for 70 frames. Turret fire is silent: the sound it requests has none.
#pragma once

#include "game/enemies/enemy_base.hpp"
#include "game/kinds.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

class LazerFire;

inline constexpr const char* kSprTurret1b = "spr_turret1b";    // ceiling turret, opening
inline constexpr const char* kSprTurret1rb = "spr_turret1rb";  // wall turret facing right
inline constexpr const char* kSprTurret1lb = "spr_turret1lb";  // wall turret facing left
inline constexpr const char* kSprTurret2 = "spr_turret2";
inline constexpr const char* kSprTurret3 = "spr_turret3";
inline constexpr const char* kSpr6x6 = "spr_6x6";  // the measuring mask of tracks
inline constexpr rt::SpriteId kSprTurretShot = 662;
inline constexpr rt::SpriteId kTurretDebris1 = 23, kTurretDebris2 = 22, kDebrisMetalPiece = 9;

constexpr double kTurretAlertFloor = 530;  // below this the alert drops to 0
constexpr double kTurretAlerted = 500;     // above this it acts alerted
constexpr int kFifthsPerFrame = 5;         // an opening turret shows one frame more every 5

// Which way a turret is fixed: it rides a moving platform above a hanging turret or below a
// standing one, and its probe and first shot start clear of that side.
enum class Mount { kCeiling, kFloor, kWall };

// The turret record, shared by every turret and big turret.
class Turret : public EnemyParent {
  public:
    // --- Aim and shots ---------------------------------------------------------------------
    double aim = 270;                   // the way it faces: 270 down, 0 right, 180 left, 90 up
    double range = 45;                  // half-width of the aim cone, degrees
    double accuracy = 10;               // largest random deviation of an aimed shot, degrees
    double fireoffx = 0, fireoffy = 0;  // muzzle from the position
    double bulletspeed = 2;
    double bulletspr = kSprTurretShot, bullettrail = rt::kNone;
    double bulletdebris1 = kTurretDebris1, bulletdebris2 = kTurretDebris2;
    double batchfiredir = 0;  // heading of every shot of the current batch
    // --- Opening: counted in fifths of a frame, so n frames open in exactly 5 (n - 1) -----
    int open_fifths = 0;
    double ii = 0;  // opening position, open_fifths / 5; the drawn frame is it rounded
    // --- Track -----------------------------------------------------------------------------
    double canmove = 0;  // 0 none, 1 horizontal, 2 vertical
    double targx = 0, targy = 0;
    double xs = 0, ys = 0;
    double maxspd = 0, accel = 1;
    double movel = 0, mover = 0, moveu = 0, moved = 0;
    double lw = 0, rw = 0;  // the run between walls and ladders a track finder measured
    double runaway = 0;     // 1: keeps away from the player while reloading
    double step = 0;        // frames lived (the kinds that count them)
    // --- The ride --------------------------------------------------------------------------
    rt::Handle myPlat = rt::kNoone;
    double plat_offset = 0;  // its x less the platform's when placed
    Mount mount = Mount::kCeiling;

    // turret_init: the record's values and the probe; `mount` says where it is fixed.
    void on_create() override;
    // turret_step.
    void on_step() override;
};

// The ride. turret_check_moving: the moving platform a hanging or wall turret touches when
// placed 6 px higher (a standing one: 6 px lower) becomes `myPlat`; a hanging one moves 1 px
// up onto it. Keeps its placed offset from the platform's x.
void turret_check_moving(Turret& t);
// turret_check_move, first thing in a riding frame: a fixed turret goes to the platform's x
// plus what it moves this frame, plus 1 px, plus its placed offset; a turret on a track moves
// by what the platform moves, its track with it. A platform that is gone leaves it where it is.
void turret_check_move(Turret& t);

// The cone rule: heading `d` (any real) brought into 0 <= d < 360 and then into the cone of
// `aim` with half-width `range` (see turrets.cpp). Other aims keep d.
double turret_cone(double d, double aim, double range);
// Heading of a shot from the turret's position to the player's (x, y - 5) with its random
// deviation (none for accuracy 0), through the cone. The player must exist.
double turret_aim(Turret& t, double px, double py);
// The floor gun's rule (never into the quarter below it, at 225 or 315) and the hanging gun's
// (never upward, at 0 or 180), after bringing d into 0 <= d < 360.
double turret3_cone(double d, bool hanging);
// A shot of `t` from (x, y) along `dir`: sprite, trail and debris of the record, its speed,
// one depth behind. `lift`: a ceiling batch's first shot starts this much higher, unless that
// would start it inside a solid.
LazerFire* turret_shot(Turret& t, double x, double y, double dir, double lift);

// Steps of turret_step other kinds share.
// The alert count-down: below `floor` it drops to 0. Returns true while above `alerted`.
bool turret_alert_step(Turret& t, double floor, double alerted);
// Opening by a fifth of a frame while the reload is over; closing by a fifth otherwise.
void turret_open(Turret& t);
void turret_close(Turret& t);
// The batch: with the reload over and fully open, one shot every bulletbatchdiffmax + 1
// frames until bulletbatch are out, then the reload. With no player the batch waits. Each
// shot's heading comes from `aim_each` (every shot aimed) or the batch's first. Returns the
// shot made this frame, or nullptr.
LazerFire* turret_batch_fire(Turret& t, bool aim_each);
// Batch reset: a batch cut short starts again from its first shot.
void turret_batch_reset(Turret& t);
// The end of a frame: calm or reloading it closes and its batch resets; it shows the frame of
// its opening.
void turret_settle(Turret& t);
// The track: steering towards the target and the move within the bounds (a turret with no
// track has none).
void turret_track_step(Turret& t);
// A measured span whose bounds crossed collapses to the placed position.
void turret_uncross(double& lo, double& hi, double placed);

// The floor or ceiling gun `turret3` (mirrored vertically it hangs from a ceiling).
class Turret3 : public Turret {
  public:
    double animspd = 0.25, animspdalert = 0.5;
    void on_create() override;  // turret2_init, turret3_init
    void on_step() override;    // turret3_step
};

// `turret2`: the ceiling turret whose probe first flies to the right.
class Turret2 : public Turret {
  public:
    void on_create() override;
};

// One hurting hit on the turrets that take it: one hit off; below 1 an explosion of 16 at the
// turret's muzzle side and the turret gone.
void turret_hit(EnemyParent& e, bool hurt);

// Registers the turrets of this family with the settings rooms give them.
void register_turret_kinds(rt::KindRegistry& kinds);
// The room settings every turret reads (besides the common enemy ones).
void turret_settings(rt::KindRegistry& kinds, rt::KindId kind);

}  // namespace game
