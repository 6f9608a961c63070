// The game as the runtime sees it: its kinds, resources and rooms, and where it starts.
#pragma once

#include <string>
#include <vector>

#include "runtime/kind.hpp"
#include "runtime/sprite.hpp"
#include "runtime/world.hpp"

namespace game {

struct GameState;

// Registers every kind of the game. Returns false with a reason when the kinds do not form
// a valid tree.
bool register_kinds(rt::KindRegistry& kinds, std::string& error);

// Makes the game-wide values that room settings may name (globals and constants) known to
// the world.
void bind_globals(rt::World& world, GameState& gs);

// Where the built assets (sprite sheets, sounds, rooms) are found.
std::string asset_dir();

// Loads the sprite manifest into `sprites`; problems are reported and leave it empty.
bool load_sprites(rt::SpriteRegistry& sprites, const std::string& dir);

// Loads the sound manifest and every room file into the world, reporting what is wrong; the
// rooms numbered in `left_out` are left out, as if not made yet.
void load_world_assets(rt::World& world, const std::string& dir,
                       const std::vector<rt::RoomId>& left_out = {});

// The room files' rooms in `dir`'s rooms folder, in file name order, and their names; the rooms
// are read and left out as load_world_assets does, without a word.
std::vector<rt::RoomData> room_files(const std::string& dir);
std::vector<std::string> room_names(const std::string& dir);

// Adds the rooms made in code (the first room, whose creation runs the start-up).
void add_code_rooms(rt::World& world);

}  // namespace game
