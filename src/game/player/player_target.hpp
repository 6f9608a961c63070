// The player as every enemy sees it: the hero on foot or, on the vehicle stages, its craft.
// Both derive from PlayerTarget, so an enemy reads the position and `is_vehicle` of whichever
// is found as the player (kPlayer) without knowing which it is. Only the body on foot has the
// walking record (its poses, ducking, ladders): find_player_on_foot gives it, and nothing for
// a craft.
#pragma once

#include "runtime/instance.hpp"

namespace rt {
class World;
}

namespace game {

class Player;

class PlayerTarget : public rt::Instance {
  public:
    double is_vehicle = 0;  // 0: the hero on foot; 1: its craft
};

// The first instance found as the player, or nullptr (also for one that is not a
// PlayerTarget).
PlayerTarget* find_player_target(rt::World& world);
// That instance when it is the hero on foot (its kind descends from kPlayer); nullptr for a
// craft or no player.
Player* find_player_on_foot(rt::World& world);
// The same for an instance already found as the player (a contact, a line's hit).
PlayerTarget* as_player_target(rt::Instance* inst);
Player* as_player_on_foot(rt::Instance* inst);

}  // namespace game
