#include "game/frontend/standin_screens.hpp"

#include "game/framework/inputs.hpp"
#include "game/framework/state.hpp"
#include "game/framework/text.hpp"
#include "game/framework/util.hpp"
#include "game/frontend/menu.hpp"
#include "game/frontend/stars.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"

namespace game {

namespace {
// Where a stand-in screen writes its name: centred, this far down the GUI layer.
constexpr double kScreenNameY = 97;

TextKey screen_name(int pseudo_id) {
    switch (pseudo_id) {
        case HOW_TO_PLAY_MENU:
            return TextKey::L_HOW_TO_PLAY;
        case DEFINE_KEYS_MENU:
            return TextKey::L_DEFINE_KEYS;
        case DEFINE_JOYPAD_MENU:
            return TextKey::L_CONFIGURE_JOYPAD;
        default:
            return TextKey::L_SHOW_CONTROLS;
    }
}
}  // namespace

void SubScreen::on_step() {
    rt::World& w = world();
    const bool any = input_any_control(w);
    if (!any) released = true;
    if (released && any) hand_back_to_menu(*this);
}

void SubScreen::on_draw_gui() {
    rt::World& w = world();
    const GameState& gs = state(w);
    draw_text(w, gs.screen.GUI_WIDTH / 2.0, kScreenNameY,
              gs.texts[screen_name(menu_option_recreate)], kAlignCentre, {});
}

void hand_back_to_menu(SubScreen& screen) {
    rt::World& w = screen.world();
    GameState& gs = state(w);
    const int menu = screen.menu_done, opt = screen.menu_done_option;
    w.destroy(&screen);
    t2_init_menu(w);
    gs.menu.MENU = menu;
    gs.menu.OPT = opt;
    for (rt::Instance* i : w.all(kMenu)) {
        auto* m = static_cast<Menu*>(i);
        m->fadein = m->men_speed;
    }
}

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
    if (gs.menu.skip_to_menu != 0) {
        gs.menu.MENU = gs.menu.skip_to_menu;
        gs.menu.skip_to_menu = 0;
    }
}

void register_standin_screen_kinds(rt::KindRegistry& kinds) {
    bind<SubScreen>(kinds, kShowControls);
    bind<SubScreen>(kinds, kHowTo);
    bind<SubScreen>(kinds, kDefineControls);
    bind<DevMenuControl>(kinds, kDevMenuControl);
}

}  // namespace game
