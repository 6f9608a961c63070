// Routines and kinds of parts of the game that are not built yet, each in its smallest honest
// form: it does the part the stage life cycle relies on, or nothing, and never pretends to a
// result it does not produce. The tasks that build the real ones replace them here.
#pragma once

#include "runtime/kind.hpp"
#include "runtime/world.hpp"

namespace game {
struct GameState;
}

namespace game::standin {

// Marker kinds the stage life cycle creates or looks for: the start points.
void register_kinds(rt::KindRegistry& kinds);

}  // namespace game::standin
