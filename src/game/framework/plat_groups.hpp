// The platform merge groups, filled once at start-up and read by the first-frame merge.
#pragma once

#include <array>
#include <string>

#include "runtime/types.hpp"

namespace game {

constexpr int kPlatGroups = 6;    // one merge group per mission, numbered 1 to 6
constexpr int kPlatGroupMax = 4;  // most piece kinds in one group

// Merge groups, filled once at start-up. Index 0 of each table is unused. `platspr` names the
// sprite of a group's merged platform: one 8-pixel cell with its origin at the top-left and
// its mask across its whole width.
struct PlatformGroups {
    std::array<std::array<rt::KindId, kPlatGroupMax>, kPlatGroups + 1> platgroup{};
    std::array<int, kPlatGroups + 1> platgroup_n{};
    std::array<std::string, kPlatGroups + 1> platspr;
};

}  // namespace game
