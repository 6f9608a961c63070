// The stage's overlays: the background darkener, laid over the stage's tiles and backgrounds
// at the strength chosen in the options.
#pragma once

#include "runtime/kind.hpp"

namespace game {

// Opacity of the darkener's veil for a background option: 1 (fully black) at 0, down to 0.25
// at 3; 0 at 4 and above (backgrounds as drawn).
double darken_alpha(double opt_backgrounds);

// `back_darken`.
void register_hud_kinds(rt::KindRegistry& kinds);

}  // namespace game
