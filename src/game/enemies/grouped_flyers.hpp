// The grouped flyers of the vehicle stages. `ev_flying6` hangs above the craft's path and drops
// volleys on a craft passing below it: three bullets straight down or at the craft, or, for
// the heavy one, a five-way spread. Rooms place them in numbered waves (`group`): a wave that
// starts closed (`shielded` 1) opens once every flyer of the wave numbered one lower is gone,
// and each loss in a wave makes its survivors reload 10 frames sooner. Whatever its wave, an
// open flyer closes again while the hero is on foot and reopens once he flies again.
// `ev_flying7` stands in the room for the heavy flyer: before the stage's first step it makes
// an `ev_flying6` of 20 hits with a life bar and the spread, in its wave, and goes.
//
// The flyer drifts on eased legs about its home (the drift the ring flyer of
// pattern_flyers.hpp shares): with the craft below it, within 30 degrees of straight down, it
// roams up to 20 px to either side and sinks toward the craft's height; otherwise it jitters a
// pixel about home.
//
// A closed wave whose lower wave has no flyer at all (a gap in the numbers, or a closed wave 0)
// could never open and would hold the stage's clear for ever: on its first step each such flyer
// is named on standard error (room file and object) and opens.
#pragma once

#include <string>

#include "game/enemies/enemy_base.hpp"
#include "game/enemies/flyers.hpp"
#include "game/kinds.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

inline constexpr const char* kSprEvFlying6 = "spr_ev_flying6";  // frames 0 open to 7 closed
inline constexpr const char* kSprEvFly7Shield = "spr_ev_fly7_shield";

constexpr double kDriftAlertFloor = 500;  // an alert below this drops to 0 (lasts 100 frames)
constexpr double kConeLow = 240, kConeHigh = 300;  // degrees: the craft is below in between

// True when (`px`, `py`) lies strictly within 30 degrees of straight down from (x, y).
bool below_in_cone(double x, double y, double px, double py);

// One frame along the leg: `targp` up by `pace`, to 100 at most, the flyer put on the eased
// path there; at 100 the leg is done (`targp` back to 0) and the next frame starts another.
void advance_leg(DriftFlyer& f, double pace);

// A new leg of the drift when none runs (`targp` 0), then one frame of it. With the craft in
// sight the leg ends up to 20 px to either side of home and, while the craft is lower than the
// flyer, a half to the whole of `sink` of the way down from home to the craft's height; else a slow
// leg to within a pixel of home. The leg's pace is then divided by `pace_div`.
void drift_leg(DriftFlyer& f, bool in_sight, double sink, double pace_div);

// `ev_flying6`.
class GroupedFlyer : public DriftFlyer {
  public:
    double group = 0;         // the wave (room setting)
    double tempshielded = 0;  // 1: closed because the hero left the craft
    double firetype = 0;      // 0 straight down, 1 at the craft
    double firestyle = 1;     // 1 three bullets, 2 the five-way spread
    std::string made_for;     // how messages name it: the placed flyer it stands for, if any

    void on_create() override;
    // Runs ev_flying6_step: the wave check on the first step, the shield, fire and drift.
    void on_step() override;
};

// `ev_flying7`: becomes a heavy ev_flying6 when the room starts (after its settings), or on its
// first step when no room start came (made by the game).
class HeavyFlyerPlaceholder : public GroupedFlyer {
  public:
    void on_room_start() override;
    void on_step() override;
};

// Hit on an open ev_flying6: one hit off (an explosion of 32 at the last); when that was the
// last, the rest of its wave reload 10 frames sooner or, if none is left, the next wave opens.
void ev_flying6_hit(EnemyParent& e, bool hurt);

// Registers ev_flying6 with its setting `group`, and ev_flying7.
void register_grouped_flyer_kinds(rt::KindRegistry& kinds);

}  // namespace game
