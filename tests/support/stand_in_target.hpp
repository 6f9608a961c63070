// A stand-in for the player as the enemies see it: found as the player, with a position and a
// mask of the hero's standing size, and no behaviour, so a test places it exactly where it
// wants it for as long as it wants. `is_vehicle` 1 makes it the craft.
#pragma once

#include "game/kinds.hpp"
#include "game/player/player_target.hpp"
#include "runtime/kind.hpp"

namespace test {

inline constexpr rt::KindId kStandInTarget = 9960;

class StandInTarget : public game::PlayerTarget {};

// Registers the stand-in with the sprite `sprite` (the hero's standing sprite by default).
inline void add_stand_in_target(rt::KindRegistry& kinds) {
    if (rt::KindInfo* k = kinds.add<StandInTarget>(kStandInTarget, "stand_in_target", rt::kNone)) {
        k->also_found_as.push_back(game::kPlayer);
        k->default_sprite_name = "spr_player_stand";
    }
}

}  // namespace test
