// The game's start-up: build switches, screen, saved settings, global tables, title music,
// then on to the first screen.
#pragma once

#include <string>
#include <vector>

#include "runtime/room_data.hpp"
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
// The room the start-up moves on to: the logo room (none while it is not loaded).
int after_startup_room(const rt::World& world);

// The front-end rooms the game cannot run without, each with the one controller it holds.
struct FrontEndRoom {
    int id;
    const char* name;
    const char* controller;
};
extern const FrontEndRoom kFrontEndRooms[3];

// What keeps the game from starting with these room files: a front-end room that is missing,
// or one that holds its controller other than exactly once (naming its file). Empty when all is
// well; main prints each line and stops before the window opens.
std::vector<std::string> check_front_end_rooms(const std::vector<rt::RoomData>& rooms);

}  // namespace game
