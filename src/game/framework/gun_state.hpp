// The colour cycle of the player's beam, kept game-wide.
#pragma once

#include <array>

#include "runtime/types.hpp"

namespace game {

constexpr int kBeamColourSteps = 3;  // entries of each row of the beam colour table

// The beam colour cycle: game-wide, never reset. Row `player_lazer_colour` of the table is
// stepped through, one entry per beam made (any shooter's).
struct GunState {
    int player_lazer_colour = 1;
    std::array<std::array<rt::Rgb, kBeamColourSteps>, 2> player_lazer_colour_step{
        {{rt::kWhite, rt::kWhite, rt::kWhite}, {rt::kWhite, rt::kWhite, rt::kWhite}}};
    int player_lazer_colour_step_no = 0;
};

}  // namespace game
