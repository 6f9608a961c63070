// The stage's per-frame bookkeeping: lives, stars, the HUD and message slides, the first-frame
// preparation of the enemies, pause requests, the clear, the craft zoom, the parallax and the
// obstacle clock; and the screen-shake decay.
#pragma once

#include "runtime/kind.hpp"
#include "runtime/world.hpp"

namespace game {

struct GameState;
class EnemyParent;

// Stars the HUD shows from the hits taken (0 once the game is over).
void calc_level_score(GameState& gs);
// First frame: the enemies' full hits for their life bars, then their fire intervals by skill.
void init_lifebars(rt::World& world);
void set_skill_changes(rt::World& world);
// The same for one enemy, as the first frame does it: one made later that must look and fire
// as if it had been there. The skill change uses the factor of the stage's first frame and is
// applied once.
void init_lifebar(rt::World& world, EnemyParent& e);
void set_skill_change(rt::World& world, EnemyParent& e);
// The in-game message ticker.
void in_game_messages(rt::World& world);
// The view zoom fraction the game control hands the camera for a zoom value `z`.
double zoom_fraction(double z);

// `game_control` and `screenshake`.
void register_game_control_kinds(rt::KindRegistry& kinds);

}  // namespace game
