/*
 * Keeps a borrowed GameState pointer in the world; bind_state must precede state.
 */
#include "game/framework/state.hpp"

namespace game {

GameState& state(rt::World& world) {
    return *static_cast<GameState*>(world.context);
}

void bind_state(rt::World& world, GameState& gs) {
    world.context = &gs;
}

}  // namespace game
