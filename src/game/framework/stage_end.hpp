// The end of a stage and room changes: the clear, lives and game over, and the fades.
#pragma once

#include <string>

#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/world.hpp"

namespace game {

// Room numbers of the title, mission select and the game-clear ending.
constexpr int kTitleRoom = 3;
constexpr int kMissionsRoom = 83;
constexpr int kGameClearRoom = 1;
// The splash's room.
constexpr int kLogoRoom = 4;
// Fades draw in front of every menu, popup band and HUD piece.
constexpr double kFadeDepth = -10000;

// A fade to black that then changes room (or, with no room and the action "EXIT", ends the
// game). The creator sets `nextRoom` and `action` right after making it.
class FadeOut : public rt::Instance {
  public:
    double fade = 0;
    double nextRoom = -1;
    std::string action;
    void on_create() override;
    void on_step() override;
    void on_draw_gui() override;
};

// Makes a fade to `room` and returns it; -1 makes a fade to no room, whose creator then sets its
// action. A room that is not loaded is refused before anything darkens: no fade, nullptr, and
// the room named on standard error, so no screen ends black or frozen.
FadeOut* fade_to(rt::World& world, int room);
// Fades to the title.
void return_title(rt::World& world);
// Whether the room is one of those kept for testing, which clear without stars or saving.
bool in_test_room(const rt::World& world);
// Takes a life after the player's body was lost: a new delivery, or game over.
void next_life_apply(rt::World& world);

// `next_level`, `next_life`, `game_over`, `fade_in`, `fade_out`.
void register_stage_end_kinds(rt::KindRegistry& kinds);

}  // namespace game
