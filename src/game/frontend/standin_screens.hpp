// Stand-ins of the front end that is not built yet, each in its smallest honest form: the
// development front-end room's set-up, which opens the title menu as the title will.
#pragma once

#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/world.hpp"

namespace game {

// The development front-end room's set-up: the per-room set-up, then the title menu, on the
// menu the title would open (a menu to skip to, or the first-start language menu while no
// language is chosen).
class DevMenuControl : public rt::Instance {
  public:
    void on_create() override;
};

// `dev_menu_control`.
void register_standin_screen_kinds(rt::KindRegistry& kinds);

}  // namespace game
