// The base kind of everything that must be destroyed to clear a stage (`enemy_parent`): the
// fields every enemy carries, the begin step that runs its flash, after-hit window, shield
// flash and burst timers, the outlined draw with its life bar, the common damage step and the
// alert rules. Also two small helpers enemies make: an outlined part and a thrown-off gun.
//
// Alert: 0 means unaware; the sight probe, every hurting hit through the damage step, hits on
// humanoids, the doors' area alert and some kinds' own steps raise it to 600 (kAlertFull). The
// base never lowers it: each kind counts it down in its own step against thresholds of its
// own. The alert voice plays only when the sight probe raises it from 0, never on a hit.
#pragma once

#include <vector>

#include "game/kinds.hpp"
#include "runtime/audio.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

// The life bar's sprite: frame 0 left cap, 1 back, 2 right cap, 3 fill, 4 shielded fill; each
// frame 8 pixels wide.
inline constexpr const char* kSprHealthBar = "spr_health_bar";

constexpr double kAlertFull = 600;          // alert of an enemy that has just noticed the player
constexpr double kHitFlashFrames = 3;       // white flash of a hurting hit, frames
constexpr double kAfterHitWindow = 240;     // frames the probe sees at any range after a hit
constexpr double kShieldFlashFrames = 10;   // shield flash of one hit on a shielded enemy
constexpr double kShieldFlashState = -2;    // hiteffect while the shield flash runs
constexpr double kDefaultExplosion = 16;    // size of the death explosion
constexpr double kDefaultSightSteps = 3;    // sight-probe steps a frame
constexpr double kDefaultSightRange = 250;  // pixels of probe path within which it alerts
constexpr int kEnemyHitSound = 35;          // SFX_ENEMY_HIT
constexpr int kEnemyVoiceSet = 0;           // VOICE_SET_ENEMY

// The fields every enemy has, whether it walks, floats, is fixed to a wall or is a boss's part.
// A kind that walks owns a HumanBody besides (see soldiers.hpp); a turret starts from this
// alone. The facing, the stun, the reload, the aim time and the explosion size are the enemy's
// own here, and a walking body reads and writes them through its owner.
class EnemyParent : public rt::Instance {
  public:
    // --- Common fields, each with its default here (times in frames, distances in pixels,
    // flags 0 or 1) ---------------------------------------------------------------------------
    double dir = 1;                       // facing, -1 or 1
    double stunned = 0;                   // frames it is held still (a melee blow)
    double canfire = 0;                   // frames until it may fire again
    double en_firelen = 0;                // frames of an aim before the shot
    double exp_size = kDefaultExplosion;  // size of the death explosion (rooms and creators set it)
    double hiteffect = 0;  // white-flash frames left; kShieldFlashState during a shield flash
    double hiteffectmax = kHitFlashFrames;  // flash length of a hurting hit
    double alert = 0;                       // 0 unaware, kAlertFull just alerted
    double player_alert = 0;                // after-hit window left
    double player_alertmax = kAfterHitWindow;
    double view_steps = kDefaultSightSteps;
    double player_range = kDefaultSightRange;   // 0: no limit
    double viewoffx = 0, viewoffy = 0;          // where the probe restarts, from the position
    double exp_offsetx = 0, exp_offsety = 0;    // its offset from the position
    double exp_shake = 1;                       // 0: a follower's death explosion does not shake
    double shielded = 0;                        // 1: hits only flash the shield
    double shieldeffect = 0;                    // shield-flash frames left
    double canfiremax = 0;                      // reload interval (0: does not fire)
    double skill_update = 0;                    // 1 once the fire intervals were scaled by skill
    double bulletbatchleft = 0;                 // shots left in the current burst
    double bulletbatchdiff = 0;                 // frames until the next shot of a burst
    double bulletbatchdiffmax = 0;              // frames between the shots of a burst
    double auto_batchfire = 0;                  // 1: the begin step runs the burst timer
    double auto_canfire = 0;                    // 1 in the frames the burst timer releases a shot
    double armed = 1;                           // 0: a RED humanoid never fires
    double canduck = 1;                         // 0: a rifleman never ducks to fire
    double maxang = 0;                          // aim cone around straight down, degrees (0: any)
    rt::Handle parent_id = rt::kNoone;          // the enemy that made this one
    double no_hit = 0;                          // 1: touching it does nothing to the player
    double hurt_player_on_collision = 1;        // 0: touching it is a melee blow on it
    int voice = kEnemyVoiceSet;                 // voice set; -1 silent
    rt::SoundHandle voiceSnd = rt::kNoSound;    // the voice line now playing
    int hit_sfx = kEnemyHitSound;               // sound after the kind's hit routine; -1 none
    double pointer_offx = 0, pointer_offy = 0;  // point the off-screen pointer follows

    // --- Set by each kind's create; the base never sets them, so they start safe -------------
    double hits = 1;                 // hit points
    rt::Handle myView = rt::kNoone;  // the sight probe; kNoone for none
    double viewtrackvert = 0;        // 1: the probe restarts aimed at the player
    double lifebar = 0;              // 1: shows a life bar
    double pointer = 0;              // frame of the off-screen pointer; -1: no pointer
    double bulletbatch = 0;          // shots per burst of the burst timer

    // --- Written by others ------------------------------------------------------------------
    double hitdir = 0;        // direction of the last hit: -1, 0 or 1
    double lifebar_orig = 0;  // full hits the bar is measured against (0: none recorded)
    double lifebar_w = 16;    // bar width, pixels
    double lifebar_offy = 0;  // bar offset above the origin, pixels

    // --- Owned parts: what the enemy made and moves with itself (its probe, aim lines, beams,
    // sights, exhausts, springs, hatches, pictures); kept by own_part ------------------------
    std::vector<rt::Handle> parts;

    // Runs en_parent_step. A kind with a begin step of its own calls this one from it.
    void on_begin_step() override;
    // Removes every part still in play, however the enemy goes (a hit, the clear key, its
    // creator's kill). A kind with a destroy event of its own calls this one from it.
    void on_destroy() override;
    // Runs enemy_draw; a kind with a draw of its own replaces it.
    void on_draw() override;
};

// Keeps `part` among the parts `owner` removes when it goes (parts already gone are forgotten
// here, and skipped when it goes). Returns `part`.
rt::Handle own_part(EnemyParent& owner, rt::Handle part);
// Removes every part of `owner` still in play and forgets them all.
void remove_parts(EnemyParent& owner);

// The enemy an instance is, when its kind is enemy_parent or derived from it; else nullptr.
EnemyParent* as_enemy(rt::Instance* inst);

// The begin step: the white flash and the after-hit window count down; the shield flash counts
// down, holding hiteffect at the shield state while it runs and clearing it when it ends; then,
// with auto_batchfire 1, the burst timer.
void en_parent_step(EnemyParent& e);

// The burst timer: bursts of `bulletbatch` shots `bulletbatchdiffmax` + 1 frames apart, the
// next burst `canfiremax` frames after a burst's last shot. Sets auto_canfire to 1 in exactly
// the frames a shot is due; the kind fires then if it wants to. A burst only begins once
// `canfire` has been above 0, so with bulletbatchleft at its default 0 the first burst is a
// single shot.
void auto_batch_fire(EnemyParent& e);

// The default draw: the outlined sprite with its flash, then the life bar.
void enemy_draw(EnemyParent& e);

// Where the life bar goes this frame. Shown only while `lifebar` is 1, full hits were recorded
// (lifebar_orig above 0) and the enemy has lost some (hits below lifebar_orig).
struct LifebarLayout {
    bool shown = false;
    double left = 0, top = 0;  // top-left corner, room pixels
    double fill = 0;           // filled width, 0 to lifebar_w
    int fill_frame = 3;        // 3, or 4 while shielded (then always full)
    double right_cap = 0;      // x of the right cap
};
LifebarLayout enemy_lifebar_layout(const EnemyParent& e);

// Draws the life bar in room space from spr_health_bar, opaque and untinted (nothing without
// graphics or when the layout is not shown).
void enemy_draw_lifebar(EnemyParent& e);

// The common damage step: one hit off and alert raised; at 0 hits or below an explosion of
// `size` (debris 1) at the position plus the explosion offsets, and the enemy destroyed. A size
// of 0 or below makes no explosion. Plays no sound. Returns true when the enemy is gone
// (also when it already was, in which case nothing happens).
bool enemy_hit_process(EnemyParent& e, int size);

// Raises the alert to kAlertFull, without a voice (hits, doors, kinds' own steps).
void enemy_alert(EnemyParent& e);
// Raises the alert to kAlertFull on sight: the alert voice plays only when it rises from 0.
void enemy_alert_seen(EnemyParent& e);
// The area alert (the doors, and kinds that wake their neighbours): every enemy still in play
// whose position, as its pointer marks it (its position plus pointer_offx, pointer_offy: a
// ground hider parked above the room counts at its hatch), lies in the box from (x1, y1) to
// (x2, y2), edges included and the corners in either order, gets enemy_alert (no voice). A shield
// stops hits, not the alert: shielded enemies wake too. Returns how many enemies it woke.
int alert_enemies(rt::World& world, double x1, double y1, double x2, double y2);

// An outlined part (`enemy_part_outline`) that an enemy creates and moves itself.
class EnemyPartOutline : public rt::Instance {
  public:
    double hiteffect = 0, hiteffectmax = 0;
    void on_create() override;
    void on_draw() override;
};

// A thrown-off gun, mask or hat (`enemy_dropped_gun`). The thrower sets its sprite, direction,
// speed and gravity; it tests nothing, passes through solids and is removed once outside the
// room. It never falls faster than kDroppedGunMaxFall pixels a frame, also in the frame it was
// thrown and whatever gravity the thrower gave it: it applies the gravity itself.
constexpr double kDroppedGunMaxFall = 3;  // pixels a frame
class EnemyDroppedGun : public rt::Instance {
  public:
    double hiteffect = 0;
    double fall_gravity = 0;      // its own gravity, taken over from the runtime's
    double fall_direction = 270;  // direction of that gravity, degrees
    void on_create() override;
    void on_step() override;
    void on_end_step() override;
    void on_outside_room() override;
    void on_draw() override;

  private:
    void take_over_gravity();
    void cap_fall();
};

// Registers `enemy_parent` with the room settings every enemy reads (hits, shielded, maxang,
// canfire, canfiremax, bulletbatch, bulletbatchdiff, bulletbatchdiffmax and the owned probe
// myView), `enemy_part_outline`, `enemy_dropped_gun` and the sight probe `enemy_view`.
void register_enemy_base_kinds(rt::KindRegistry& kinds);

}  // namespace game
