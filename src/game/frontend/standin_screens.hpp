// Stand-ins of the front end's screens that are not built yet, each in its smallest honest form:
// the show-controls, how-to-play and define-controls screens (each shows its name and hands back
// to the menu and row it was opened from on the first press after a release) and the development
// front-end room's set-up, which opens the title menu as the title will.
#pragma once

#include <string>

#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/world.hpp"

namespace game {

// A sub-screen opened from a menu. `menu_option_recreate` is the pseudo menu id it was opened
// as; `menu_done` and `menu_done_option` the menu and row it hands back to.
class SubScreen : public rt::Instance {
  public:
    int menu_option_recreate = 0;
    int menu_done = 0, menu_done_option = 0;
    std::string type;  // "KEYS" or "JOYPAD" on the define-controls screen
    int pause_menu = 0;
    int isGui = 0;
    bool released = false;  // every control was let go since the screen opened

    void on_step() override;
    void on_draw_gui() override;
};

// Makes a new title menu on menu_done and menu_done_option, fading in with input taken, and
// removes the screen.
void hand_back_to_menu(SubScreen& screen);

// The development front-end room's set-up: the per-room set-up, then the title menu, on the
// menu the title would open (a menu to skip to, or the first-start language menu while no
// language is chosen).
class DevMenuControl : public rt::Instance {
  public:
    void on_create() override;
};

// `show_controls`, `how_to`, `define_controls`, `dev_menu_control`.
void register_standin_screen_kinds(rt::KindRegistry& kinds);

}  // namespace game
