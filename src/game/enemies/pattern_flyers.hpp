// The pattern flyers of the vehicle stages: three heavy flyers with life bars and no shield
// that fill the screen with bullet patterns instead of aimed shots. `ev_flying8` and
// `ev_flying9` hover in a box 25 px about their home and change between two patterns every
// 240 alerted frames, pausing fire for 30 frames while they dart to a new point:
// `ev_flying8` a turning six-point star and a downward fan, `ev_flying9` pairs curving in from
// above and below toward the left, opening 70 degrees and closing up to 6 degrees, and a
// wobbling leftward fan. `ev_flying10` drifts as the grouped flyers do (grouped_flyers.hpp),
// sinking less toward a craft below, and fires eight-way rings that turn 15 degrees a ring.
//
// Alert: `ev_flying8` and `ev_flying10` drop an alert below 500 to 0, so one lasts 100 frames
// unless renewed; `ev_flying9` sees from 550 px and keeps an alert the full 600 frames. Only
// alerted frames fire and count toward a pattern change; the pattern and the count survive a
// lapse. Their hits take the common damage step (16, 16 and 48), without a hit sound.
#pragma once

#include "game/enemies/grouped_flyers.hpp"
#include "game/kinds.hpp"
#include "runtime/kind.hpp"

namespace game {

inline constexpr const char* kSprEvFlying8 = "spr_ev_flying8";
inline constexpr const char* kSprEvFlying9 = "spr_ev_flying9";
inline constexpr const char* kSprEvFlying10 = "spr_ev_flying10";

// `ev_flying8` and `ev_flying9`: the box, the two patterns and the cycle between them.
class PatternFlyer : public DriftFlyer {
  public:
    double maxl = 0, maxr = 0, miny = 0, maxy = 0;  // the hover box
    double mode = 0;                                // the pattern, 0 or 1
    double modenext = 0;                            // alerted frames left in this pattern
    double modeswitch = 0;                          // frames left of the pause after a change
    double angs = 0;                                // phase of the spin
    double fireang = 0;                             // angle of the turning pattern, degrees
    double mode0ang = 0;   // ev_flying9: half the opening of the curving pair, degrees
    double spreadwob = 0;  // ev_flying9: phase of the fan's wobble, degrees

    void on_create() override;
    void on_step() override;
};

// `ev_flying10`.
class RingFlyer : public DriftFlyer {
  public:
    double fireang = 0;  // angle of the next ring's first bullet: 0, 15 or 30 degrees

    void on_create() override;
    void on_step() override;
};

// Registers ev_flying8, ev_flying9 and ev_flying10.
void register_pattern_flyer_kinds(rt::KindRegistry& kinds);

}  // namespace game
