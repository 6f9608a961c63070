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

// Platform merge groups and the first-frame merge: platforms stay as placed.
void init_plat_groups(GameState& gs);
void platforms_combine(rt::World& world);

// Popups: no banner is shown yet; the clear and game-over popups take the player out of
// play as the real ones do.
void popup_init_start(rt::World& world);
void popup_init_clear(rt::World& world);
void popup_init_gameover(rt::World& world);

// Pause screen: not built yet, so a pause request is not taken up.
void start_pause(rt::World& world);

// Dropship delivery and checkpoints: no player is delivered yet.
void dropship_init(rt::World& world, double x, double y, int is_end);
void dropship_init_checkpoint(rt::World& world);
void set_checkpoint_on(rt::World& world, rt::Instance& checkpoint);

// Language texts: the tables come later; texts stay empty.
void set_language_text(GameState& gs);
void set_mission_text(GameState& gs);

// Marker kinds the stage life cycle creates or looks for: the HUD, the background darkener,
// the off-screen pointers, the checkpoint and its pointer, the start points, the camera's
// player-related targets, the player, the enemy base, the pause screen.
void register_kinds(rt::KindRegistry& kinds);

}  // namespace game::standin
