#include "game/frontend/menu_actions.hpp"

#include <algorithm>
#include <string>

#include "game/framework/language.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/stage_end.hpp"
#include "game/framework/state.hpp"
#include "game/frontend/menu.hpp"
#include "game/frontend/pause.hpp"
#include "game/frontend/title.hpp"

namespace game {

namespace {

constexpr int kNoSound = -1;

using ActionFn = bool (*)(Menu&, const MenuRow&);
struct MenuAction {
    std::string_view action;
    int sound;  // SFX_ id played on the choice, kNoSound for none
    ActionFn run;
};

// Fades to `room` and sets the menu exiting; a room that is not loaded is refused (and named)
// and leaves the menu as it was.
bool leave_for(Menu& m, int room) {
    if (fade_to(m.world(), room)) m.exiting = 1;
    return true;
}

// The room of the stage being played: that of the mission table, or, for a room no mission
// lists, the room itself.
int current_stage_room(rt::World& w) {
    const GameState& gs = state(w);
    if (!gs.missions.current_listed) return w.room();
    const int m = std::clamp(static_cast<int>(gs.stage.curr_mission), 1, kMissionCount);
    const int s = std::clamp(static_cast<int>(gs.stage.curr_stage), 1, kStagesPerMission);
    return gs.missions.m_room[m][s];
}

bool go_menu(Menu& m, const MenuRow& row) {
    GameState& gs = state(m.world());
    if (gs.menu.MENU >= 0 && gs.menu.MENU < kRememberedMenus)
        m.last_opt[gs.menu.MENU] = current_row(m);
    menu_transition(m, row.target, 0);
    return true;
}

bool go_back(Menu& m, const MenuRow& row) {
    const int opt = row.target >= 0 && row.target < kRememberedMenus ? m.last_opt[row.target] : 0;
    menu_transition(m, row.target, opt);
    return true;
}

bool resume(Menu& m, const MenuRow&) {
    pause_end(m.world());
    return false;
}

bool restart_stage(Menu& m, const MenuRow&) {
    return leave_for(m, current_stage_room(m.world()));
}

bool next_stage(Menu& m, const MenuRow&) {
    GameState& gs = state(m.world());
    // Offered only below the boss stage of a listed room.
    if (!gs.missions.current_listed || gs.stage.curr_stage >= kStagesPerMission) return true;
    gs.stage.curr_stage += 1;
    return leave_for(m, current_stage_room(m.world()));
}

bool mission_select(Menu& m, const MenuRow&) {
    state(m.world()).menu.remember_mission_place = 1;
    return leave_for(m, kMissionsRoom);
}

bool game_clear(Menu& m, const MenuRow&) {
    return leave_for(m, kGameClearRoom);
}

bool save_file(Menu& m, const MenuRow& row) {
    GameState& gs = state(m.world());
    const int n = std::clamp(row.target, 1, kSaveFiles);
    choose_save_file(gs, n);
    check_unlock(gs, false);
    return leave_for(m, kMissionsRoom);
}

bool exit_game(Menu& m, const MenuRow&) {
    m.active = 0;
    FadeOut* f = fade_to(m.world(), -1);
    if (f) {
        f->nextRoom = -1;
        f->action = "EXIT";
    }
    return true;
}

bool open_screen(Menu& m, int pseudo_id) {
    menu_transition(m, pseudo_id, 0);
    return true;
}
bool show_controls(Menu& m, const MenuRow&) {
    return open_screen(m, SHOW_CONTROLS_MENU);
}
bool how_to_play(Menu& m, const MenuRow&) {
    return open_screen(m, HOW_TO_PLAY_MENU);
}
bool define_keys(Menu& m, const MenuRow&) {
    return open_screen(m, DEFINE_KEYS_MENU);
}
bool define_joypad(Menu& m, const MenuRow&) {
    return open_screen(m, DEFINE_JOYPAD_MENU);
}

// The language menu: every label in the new language, then the main menu at its first row.
bool language(Menu& m, const MenuRow& row, int lang) {
    const int target = row.target;
    set_language(state(m.world()), lang);
    menu_init(m);
    menu_transition(m, target, m.last_opt[std::clamp(target, 0, kRememberedMenus - 1)]);
    return true;
}
bool lang_en(Menu& m, const MenuRow& row) {
    return language(m, row, 1);
}
bool lang_we(Menu& m, const MenuRow& row) {
    return language(m, row, 2);
}

// The first-start language menu: the language, then on the title its story (the key that chose
// does not end it), elsewhere the title menu, which waits for every key to be released.
bool language_start(Menu& m, int lang) {
    rt::World& w = m.world();
    set_language(state(w), lang);
    w.destroy(&m);
    if (!title_story_after_language(w)) t2_init_menu(w);
    return false;
}
bool lang_en_start(Menu& m, const MenuRow&) {
    return language_start(m, 1);
}
bool lang_we_start(Menu& m, const MenuRow&) {
    return language_start(m, 2);
}

bool demo_level(Menu& m, const MenuRow& row) {
    const int n = row.action.back() - '0';
    if (start_demo_level(m.world(), n)) m.exiting = 1;
    return true;
}

bool exit_demo(Menu& m, const MenuRow&) {
    state(m.world()).menu.skip_to_menu = DEMO_MENU_ID;
    return leave_for(m, kTitleRoom);
}

constexpr MenuAction kActions[] = {
    {"MENU", SFX_MENU_SELECT, go_menu},
    {"MENU_BACK", SFX_MENU_SELECT, go_back},
    {"RESUME", SFX_MENU_SELECT, resume},
    {"RESTART MISSION", SFX_MENU_SELECT, restart_stage},
    {"NEXT STAGE", SFX_MENU_SELECT, next_stage},
    {"MISSION SELECT", SFX_MENU_SELECT, mission_select},
    {"GAME CLEAR", SFX_MENU_SELECT, game_clear},
    {"SAVE_FILE_1", SFX_MENU_SELECT, save_file},
    {"SAVE_FILE_2", SFX_MENU_SELECT, save_file},
    {"SAVE_FILE_3", SFX_MENU_SELECT, save_file},
    {"EXIT", SFX_MENU_SELECT, exit_game},
    {"SHOW_CONTROLS", kNoSound, show_controls},
    {"HOW TO PLAY", kNoSound, how_to_play},
    {"DEFINE_KEYS", kNoSound, define_keys},
    {"DEFINE_JOYPAD", kNoSound, define_joypad},
    {"LANG_EN", SFX_MENU_SELECT, lang_en},
    {"LANG_WE", SFX_MENU_SELECT, lang_we},
    {"LANG_EN_START", kNoSound, lang_en_start},
    {"LANG_WE_START", kNoSound, lang_we_start},
    // The demo level's own start plays the select sound.
    {"DEMO1", kNoSound, demo_level},
    {"DEMO2", kNoSound, demo_level},
    {"DEMO3", kNoSound, demo_level},
    {"DEMO4", kNoSound, demo_level},
    {"EXIT DEMO", SFX_MENU_SELECT, exit_demo},
};

}  // namespace

bool run_menu_action(Menu& m, const MenuRow& row) {
    for (const MenuAction& a : kActions) {
        if (a.action != row.action) continue;
        if (a.sound != kNoSound) play_sfx(m, a.sound, SFX_NO_SOUND);
        return a.run(m, row);
    }
    return true;
}

}  // namespace game
