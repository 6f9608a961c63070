// Stand-in for the option table until it lands: the routines the menus call, in their smallest
// working form.
#pragma once

#include <string>
#include <string_view>

#include "game/framework/save_files.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"

namespace game {

struct OptionTable {};
inline OptionTable options_init(const GameState&) {
    return {};
}
inline std::string get_option_text(const OptionTable&, const GameState&, std::string_view) {
    return "";
}
inline void option_row_change(rt::World& world, std::string_view, int, bool) {
    play_sfx(world, SFX_MENU_MOVE, SFX_NO_SOUND, 0, 0);
    music_set_vol(world);
    save_options(state(world));
}
inline bool start_demo_level(rt::World&, int) {
    return false;
}
inline std::string save_file_row_text(const GameState& gs, int n) {
    return gs.texts[TextKey::L_SAVE_FILE] + " " + std::to_string(n) + " : " +
           gs.texts[TextKey::L_EMPTY];
}
inline void choose_save_file(GameState& gs, int n) {
    gs.prog.GAME_NO = n;
    load_progress(gs, n);
}

}  // namespace game
