// The three humanoid masks at test sizes: a 16-pixel body, 10 ducked, a narrow ladder mask;
// origins on the feet, boxes ending on the row just above them.
#pragma once

#include <gtest/gtest.h>

#include "game/player/humanoid.hpp"
#include "runtime/sprite.hpp"
#include "support/sprites.hpp"

namespace test {

// Adds them under the numbers `id`, `id + 1`, `id + 2` and moves `id` past them.
inline void add_humanoid_masks(rt::SpriteRegistry& sprites, int& id) {
    EXPECT_TRUE(sprites.add(make_sprite(id++, game::kSprPlayerMask, 8, 16, 4, 16)));
    EXPECT_TRUE(sprites.add(make_sprite(id++, game::kSprPlayerMaskDuck, 8, 10, 4, 10)));
    EXPECT_TRUE(sprites.add(make_sprite(id++, game::kSprPlayerMaskLadder, 4, 16, 2, 16)));
}

}  // namespace test
