// The development rooms' kinds: a solid block, a walker that patrols on blocks, a block the
// arrow keys push around, and a stand-in enemy that keeps a development stage from clearing
// until real enemies are placed there.
#pragma once

#include "game/kinds.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"

namespace game::dev {

void register_kinds(rt::KindRegistry& kinds);

}  // namespace game::dev
