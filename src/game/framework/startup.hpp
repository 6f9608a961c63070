// The game's start-up: build switches, screen, saved settings, global tables, title music,
// then on to the first screen.
#pragma once

#include "runtime/world.hpp"

namespace game {

struct GameState;

// Number and name of the first room, whose creation routine runs the start-up.
constexpr int kFirstRoom = 0;
constexpr const char* kFirstRoomName = "rm_i";

// Runs the whole start-up once, in the first room.
void init(rt::World& world);
// Fills the global tables.
void init_globals(GameState& gs);
// Adds the first room and its creation routine to the world.
void add_first_room(rt::World& world);
// The room the start-up moves on to: the logo room, or, while it is not built, the development
// front-end room (then the development stage, then the test room, whichever exists).
int after_startup_room(const rt::World& world);

}  // namespace game
