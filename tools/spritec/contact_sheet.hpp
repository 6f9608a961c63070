// The contact sheet: every sprite's frames side by side with its number and name underneath.
#pragma once

#include <vector>

#include "art_source.hpp"

namespace spritec {

// Draws all sprites, ordered by id, into one picture enlarged `scale` times (at least 1).
// Frames sit on a checkerboard so that their bounds and transparent pixels show.
Image make_contact_sheet(const std::vector<SpriteSource>& sprites, int scale);

}  // namespace spritec
