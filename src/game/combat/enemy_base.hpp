// The base kind of everything that must be destroyed to clear a stage. The stage control
// reads and writes these fields; the enemies' own behaviour builds on them.
#pragma once

#include "runtime/instance.hpp"

namespace game {

class EnemyParent : public rt::Instance {
public:
    double hits = 1;            // hits left
    double lifebar = 0;         // 1: shows a life bar
    double lifebar_orig = 0;    // full hits the bar is measured against (0: none recorded)
    double lifebar_w = 16;      // bar width, pixels
    double lifebar_offy = 0;    // bar offset above the origin, pixels
    double canfiremax = 0;      // frames between shots (0: does not fire)
    double en_firelen = 0;      // frames of a burst (0: none)
    double skill_update = 0;    // 1 once the fire intervals were scaled by skill
};

}  // namespace game
