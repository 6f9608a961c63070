// The end of a stage and room changes: the clear, lives and game over, and the fades.
#pragma once

#include <string>

#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/world.hpp"

namespace game {

// Room number of the title.
constexpr int kTitleRoom = 3;

// A fade to black that then changes room (or, with no room and the action "EXIT", ends the
// game). The creator sets `nextRoom` and `action` right after making it.
class FadeOut : public rt::Instance {
  public:
    double fade = 0;
    double nextRoom = -1;
    std::string action;
    void on_step() override;
    void on_draw_gui() override;
};

// Makes a fade to `room` and returns it.
FadeOut* fade_to(rt::World& world, int room);
// Fades to the title.
void return_title(rt::World& world);
// Takes a life after the player's body was lost: a new delivery, or game over.
void next_life_apply(rt::World& world);

// `next_level`, `next_life`, `game_over`, `fade_in`, `fade_out`.
void register_stage_end_kinds(rt::KindRegistry& kinds);

}  // namespace game
