// Setting a stage up: the stage's set-up holder and the per-stage state it resets.
#pragma once

#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/world.hpp"

namespace game {

// Sets the stage of the current room up, on behalf of its set-up holder `control`.
void init_level(rt::World& world, rt::Instance& control);
// Sets the frame rate from the game-speed option: 60 at 10, else 30 + 3 x the option.
void game_implement_options(rt::World& world);
// Frame rate for a game-speed option value.
double game_speed_rate(double opt_gamespeed);

// `room_control` (the stage's set-up holder) and `room_init` (a marker that makes one, and
// whose Escape key leads back to the title).
void register_stage_setup_kinds(rt::KindRegistry& kinds);

}  // namespace game
