// The outlined look of the game's actors and the plain drawing of effects. Each routine draws
// one instance from its own drawing state (sprite, frame, position, scales, angle, blend) in
// room space, from its draw event. Without graphics (headless runs) they draw nothing.
//
// The build switch draw_rounded (GameState::sw) puts every routine here on whole pixels; it is
// read only when a GameState is bound to the world.
#pragma once

#include "runtime/instance.hpp"

namespace game {

// What draw_outline shows for an instance without a sprite. It is only drawn: the instance's
// sprite and mask stay as they are, so it never collides through it.
inline constexpr const char* kSprUnknown = "spr_unknown";

// The flash state every outlined actor keeps in its `hiteffect`: above 0 the white flash is on
// (frames left), 0 normal, kHitShieldFlash while a shield is being struck.
constexpr double kHitShieldFlash = -2;

// The sprite with a one-pixel black outline (four copies one pixel left, right, above and
// below), then the sprite in its blend colour, all fully opaque whatever the instance's alpha;
// with `hiteffect` above 0 a white silhouette over it. The shield state adds nothing. An
// instance without a sprite is drawn with kSprUnknown (nothing when that sprite is missing).
void draw_outline(rt::Instance& self, double hiteffect);

// For parts rising out of the floor: the outline on the left, right and bottom only (black
// while `hiteffect` is 0 or more, white in the shield state, none otherwise), the sprite fully
// opaque, then the white flash while `hiteffect` is above 0. Needs a sprite.
void draw_outline_no_top(rt::Instance& self, double hiteffect);

// The top-left `w` by floor(`h`) pixels of the current frame with a black outline and no
// flash: its top edge at y (the vertical origin plays no part), its left edge at x minus the
// horizontal origin times the horizontal scale; horizontal scale kept, vertical scale 1,
// unrotated, fully opaque. Nothing for an empty region. Needs a sprite.
void draw_outline_part(rt::Instance& self, double w, double h);

// The instance as it would draw itself; with draw_rounded on, as draw_rounded_always.
void draw_rounded(rt::Instance& self);

// The current frame at the position rounded to whole pixels, unscaled, unrotated and
// untinted, whatever the switch.
void draw_rounded_always(rt::Instance& self);

}  // namespace game
