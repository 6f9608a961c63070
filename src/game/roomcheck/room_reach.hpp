// Where the hero can get to in a started stage, and what he can shoot from there. From the
// start point a search over standing spots (every 2 px of every floor) follows his real
// moves: walking, walking off ledges (with the late jump), jumps held for a while and steered
// on the way, ladders climbed and jumped off, one-way platforms passed from below, moving
// platforms stood on anywhere along their runs, pads to their partners and trigger doors
// opened once their trigger is met. Each enemy then needs a reached spot with it in the gun's
// reach along one of the gun's aims (level standing, ducking or in the air, level on a
// ladder, diagonally up, straight up) with no wall or platform in the way; an enemy that
// ends by other means counts when that is reachable (module comment of room_reach.cpp).
#pragma once

#include "game/roomcheck/room_faults.hpp"
#include "game/roomcheck/room_geometry.hpp"
#include "runtime/world.hpp"

namespace game::roomcheck {

// Reports every placed enemy the hero cannot reach or shoot, naming where his way towards it
// ends, every door whose trigger he cannot reach before it, and every dropship area whose
// floor he cannot reach. Opens the doors in `g` that he can open.
void check_reach(rt::World& world, Geometry& g, Faults& out);

}  // namespace game::roomcheck
