// The development room's kinds: a solid block, a walker that patrols on blocks and a block the
// arrow keys push around, so the runtime can be seen working before the real game exists.
#pragma once

#include "runtime/instance.hpp"
#include "runtime/kind.hpp"

namespace game::dev {

enum Kind : rt::KindId {
    kDevBlock = 9000,
    kDevWalker = 9001,
    kDevPusher = 9002,
};

void register_kinds(rt::KindRegistry& kinds);

}  // namespace game::dev
