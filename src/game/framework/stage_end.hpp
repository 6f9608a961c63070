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
// The development front-end room, which stands in for those three while they are not built.
constexpr const char* kDevMenuRoomName = "rm_dev_menu";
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

// The room a fade to `room` goes to: `room` itself when it exists; for the title, mission select
// or the game-clear ending while that room is not built, the development front-end room (when
// that exists); otherwise `room`, which is then missing.
int fade_target(const rt::World& world, int room);
// Makes a fade to fade_target(room) and returns it. A fade whose room is missing when it has
// darkened names the room on standard error and removes itself, so the screen comes back.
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
