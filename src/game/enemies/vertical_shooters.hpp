// The vertical shooters of the vehicle stages: gun pods that slide left and right along a track
// between two walls, bobbing, and shoot upward at a craft overhead. `v_shooter1` keeps 16 to
// 32 px to the side of the craft (crossing over only near the ends of its track) and fires one
// fast shot straight up when the craft is within 40 px either side; `v_shooter2` fires pairs
// of curving shots that cross above it, wherever the craft is. No life bar and no hit routine
// of their own: the common damage step with an explosion of 32, silently.
//
// Alert: kAlertFull on sight or hit, counted down by one a frame and dropped to 0 below
// kVShooterAlertFloor, so an alert lasts 200 frames unless renewed. Alerted, a shooter bobs twice
// as fast, shadows the craft and fires; unalerted it holds its last aim point.
//
// Fire: `canfire` counts down to 0 and never past, so a fractional or negative room value still
// comes to 0; a shooter fires only at exactly 0.
#pragma once

#include "game/enemies/enemy_base.hpp"
#include "game/kinds.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

inline constexpr const char* kSprEnBullet4 = "spr_en_bullet4";  // v_shooter1's shot

constexpr double kVShooterAlertFloor = 400;  // alert below which it drops to 0
constexpr double kVShooterShotFrame = 4;     // v_shooter1's frame right after a shot

class VShooter : public EnemyParent {
  public:
    double step = 0;
    double movel = 0, mover = 0;                  // the track's ends, x
    double origx = 0, origy = 0;                  // placed point; origy is the bobbing centre
    double rot = 0, rots = 5, ylen = 6;           // bobbing phase and amplitude (px)
    double xs = 0, xsmax = 2, accel = 0.1;        // px a frame, and its change a frame
    double wantx = 0;                             // the x it heads for
    double rand = 0, randmax = 120, randoff = 0;  // frames to a new side offset, its period, px
    double ang = 0;                               // v_shooter2: the spread of the next pair

    // The kind's values, its probe, and the track measured between the walls left and right.
    void on_create() override;
    // Runs vshooter_step.
    void on_step() override;
};

// One frame of either kind: alert, bobbing, reload, side offset, frame, then while alerted the
// fire and the aim point beside the craft, then the move toward it.
void vshooter_step(VShooter& s);

// Registers `v_shooter1` and `v_shooter2`.
void register_vertical_shooter_kinds(rt::KindRegistry& kinds);

}  // namespace game
