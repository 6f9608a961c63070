// The development rooms' kinds: a solid block, a walker that patrols on blocks, a block the
// arrow keys push around, and a stand-in enemy that keeps a development stage from clearing
// until real enemies are placed there.
#pragma once

#include "runtime/instance.hpp"
#include "runtime/kind.hpp"

namespace game::dev {

enum Kind : rt::KindId {
    kDevBlock = 9000,
    kDevWalker = 9001,
    kDevPusher = 9002,
    kDevEnemy = 9003,
};

void register_kinds(rt::KindRegistry& kinds);

}  // namespace game::dev
