// The enemy dropship: parked out of sight above the room until the player walks into its area
// (between its two area markers of the same group), it then drops in from the top, levels out
// and flies off to the left, releasing its soldiers at even spacing over the middle of the
// area, and leaves the room. In effect indestructible (it stops shots and flashes), it counts
// as an enemy until it has flown off; touching it does nothing.
#pragma once

#include "game/enemies/enemy_base.hpp"
#include "runtime/kind.hpp"

namespace game {

inline constexpr const char* kSprEnDropship = "spr_en_dropship";  // 1 back, 2 glow, 3 and 4 body

// Tuning (px, px a frame, frames).
constexpr double kEnDropshipHits = 41341;
constexpr double kEnDropshipBlast = 64;
constexpr double kEnDropshipParkY = -100;    // where it waits, above the room
constexpr double kEnDropshipEnterY = -32;    // where it appears once triggered
constexpr double kEnDropshipSpread = 0.5;    // share of the area it drops over
constexpr double kEnDropshipShift = 30;      // px the drop span lies right of the area's middle
constexpr double kEnDropshipWaitAhead = 20;  // px right of the drop span it waits
constexpr double kEnDropshipLevel = 110;     // px above the area's floor it levels out
constexpr double kEnDropshipFall = 3, kEnDropshipFallGain = 1;
constexpr double kEnDropshipBrake = 0.1, kEnDropshipFly = 3;
constexpr double kEnDropshipDrop = 8;         // px below it a soldier is dropped
constexpr double kEnDropshipGone = -64;       // x past which it has left
constexpr double kEnDropshipBackDepth = 30;   // its back picture lies this far behind it
constexpr double kEnDropshipGlowAlpha = 0.8;  // the glow flickers below this
constexpr double kEnDropshipSoldierFall = 0.5;
constexpr double kAreaMarkerWidth = 7;  // the right marker's x plus this ends the area
constexpr double kAreaFloorBelow = 8;   // the left marker's y plus this is the area's floor

class EnDropship : public EnemyParent {
  public:
    double group = 0, entype = 0, number = 0;
    bool group_set = false, entype_set = false, number_set = false;
    double step = 0, started = 0;
    double l = 0, r = 0, trigl = 0, trigr = 0, basey = 0, topy = 0;
    double sx = 0, sy = 0, numberleft = 0, en_spread = kEnDropshipSpread;
    rt::Handle mything = rt::kNoone, mything2 = rt::kNoone;

    void on_create() override;  // en_parent_init, en_dropship_init
    void on_step() override;    // en_dropship_step
};

// The area markers: no behaviour of their own; `group` links them to their dropship.
class EnDropshipArea : public rt::Instance {
  public:
    double group = 0;
};

// One frame of the dropship. On its first it reads its area; without a marker pair of its
// group, with an empty area or with a setting missing it reports (naming the room file, the
// object and the reason) and leaves at once, so the stage can still clear.
void en_dropship_step(EnDropship& d);

// Registers en_dropship (settings group, entype, number) and the two area markers (group).
void register_enemy_dropship_kinds(rt::KindRegistry& kinds);

}  // namespace game
