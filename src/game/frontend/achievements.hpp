// The store's achievements: eighteen, each earned by the progress loaded (the current save file
// at the current skill), reported to the store service each time mission select opens. Only a
// store build reports them; a demo build never does, and neither does the unlock-all switch,
// whose raised scores would earn clears and stars never won.
#pragma once

#include <string>
#include <vector>

#include "runtime/achievements.hpp"
#include "runtime/world.hpp"

namespace game {

struct GameState;

// Every achievement id, in the order they are checked: MISSION_1_CLEAR to MISSION_6_CLEAR,
// GAME_CLEAR, SPYBOTS_1 to SPYBOTS_6, STARS_50, STARS_100, STARS_150, STARS_200, STARS_ALL.
const std::vector<std::string>& achievement_ids();

// The ids the progress loaded earns, in that order. Refreshes the star total (get_tot_stars).
std::vector<std::string> earned_achievements(GameState& gs);

// Reports every achievement earned to `store`; nothing in a demo build or under the unlock-all
// switch. Run when mission select opens.
void check_achievements(GameState& gs, rt::Achievements& store);
// The same with the world's store service.
void check_achievements(rt::World& world);

// In a store build, sets achievement `id` unless the store already holds it; nothing otherwise
// (and nothing when the store service is not there).
void award_achievements(const GameState& gs, rt::Achievements& store, const std::string& id);

}  // namespace game
