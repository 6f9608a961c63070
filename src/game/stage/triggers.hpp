// Triggers and what they set off. A trigger (`trig_base`) the hero touches sets off every
// trigger and every target (`trig_target_base`) sharing its trigger id `trig`: the vertical
// trigger laser (`trigger_v`) flares and goes, the vertical slide doors (`v_slide_door`) sink
// into the floor and go, each door waking the enemies on one side of it as it starts. The
// automatic door (`v_slide_door_open_1`) opens by itself once at most one enemy is left.
#pragma once

#include "game/stage/solids.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

inline constexpr const char* kSprLazerTriggerVert = "spr_lazer_trigger_vert";
inline constexpr const char* kSprLazerTriggerTriggered = "spr_lazer_trigger_triggered";
inline constexpr const char* kSprLazerTriggerVertEnds = "spr_lazer_trigger_vert_ends";

constexpr double kTriggerCell = 8;        // px of one cell of a laser or a door
constexpr double kTriggerLaserGone = 6;   // a set-off laser goes when `triggered` reaches this
constexpr double kTriggerEndsOffset = 3;  // px right of the laser's x its emitters sit
constexpr double kTriggerEndsAboveLadders = 3;  // the emitters draw this much in front of ladders
constexpr double kDoorSink = 4;                 // px a frame an opening door sinks
constexpr double kDoorAutoEnemies = 2;          // the automatic door opens below this many enemies

// What triggers and targets share: the id they are matched by, and whether it was given (an
// instance without one is never matched, not even by another without one).
struct TriggerId {
    double trig = 0;
    bool given = false;
    bool matches(const TriggerId& other) const {
        return given && other.given && trig == other.trig;
    }
};

// A trigger zone. `triggered` is 0 until set off, then 1 or more.
class TriggerZone : public rt::Instance {
  public:
    TriggerId id_;
    double triggered = 0;
};

// A target: a wall that a trigger sets off.
class TriggerTarget : public Solid {
  public:
    TriggerId id_;
    double triggered = 0;
};

// The vertical trigger laser: a column of cells as many as its vertical scale; its two
// emitters stay when it goes. Set off, it shows its flared look and goes 5 steps after the
// last contact (the hero's contact sets `triggered` back to 1 every frame).
class TriggerLaser : public TriggerZone {
  public:
    rt::SpriteId spr_triggered = rt::kNone;
    void on_create() override;  // the emitters at both ends of the column
    void on_step() override;
    void on_draw() override;  // each cell unscaled, top down
};

// A vertical slide door: a wall of cells as many as its vertical scale. Rooms set `alert_dir`:
// -1 wakes the enemies left of the door as it starts to open, 1 those right of it, 0 none.
class SlideDoor : public TriggerTarget {
  public:
    double alert_dir = 0;
    double opening = 0;  // 1 once it has started to open
    void on_create() override;
    void on_step() override;  // while set off: wakes its side once, then sinks and goes
};

// The automatic slide door: sets itself off once fewer than kDoorAutoEnemies enemies are left.
class AutoSlideDoor : public SlideDoor {
  public:
    void on_step() override;
};

// Sets off `trigger` and every trigger and target with its id. Runs on behalf of the trigger
// the hero touches, every frame of contact.
void trig_trigger(rt::Instance& trigger);

// A door's opening step: on the first one, the wake of its `alert_dir` side over the door's
// height (from the room's left edge to the door's x, or from its x to the room's right
// edge); then it sinks kDoorSink px, its bottom staying put, and goes once no cell is left.
void slide_door_open_step(SlideDoor& door);

// Sets off the `v_slide_door` (or a door of a kind derived from it) nearest to (x, y), as an
// enemy guarding the way on does when it dies; the automatic door is not one of them. Returns
// the door, or nullptr when the room has none.
SlideDoor* open_nearest_slide_door(rt::World& world, double x, double y);

// Registers the trigger and door kinds, their settings and the hero's contact with triggers.
void register_trigger_kinds(rt::KindRegistry& kinds);

}  // namespace game
