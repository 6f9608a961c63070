/*
 * Sets up the room and the save-file totals, then picks the menu to open: the first-start language
 * menu goes before a requested skip, which it drops.
 */
#include "game/frontend/standin_screens.hpp"

#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/frontend/menu.hpp"
#include "game/frontend/stars.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"

namespace game {

void DevMenuControl::on_create() {
    rt::World& w = world();
    GameState& gs = state(w);
    every_room_init(w);
    fill_save_file_perc(gs);
    if (gs.opt.opt_language == 0 && gs.sw.sel_language) {
        t2_init_menu(w);
        gs.menu.MENU_TYPE = MENU_TYPE_LANGUAGE_FIRST;
        gs.menu.MENU = LANGUAGE_FIRST;
        gs.menu.skip_to_menu = 0;
        return;
    }
    t2_init_menu(w);
    // MENU is written after t2_init_menu, so the requested menu stands; zeroing the request makes
    // it count once.
    if (gs.menu.skip_to_menu != 0) {
        gs.menu.MENU = gs.menu.skip_to_menu;
        gs.menu.skip_to_menu = 0;
    }
}

void register_standin_screen_kinds(rt::KindRegistry& kinds) {
    bind<DevMenuControl>(kinds, kDevMenuControl);
}

}  // namespace game
