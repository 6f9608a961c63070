// The menus of every menu type: which rows each menu has, their labels in the language in force,
// their actions and targets.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace game {

struct GameState;

// Menu ids.
enum MenuId : int {
    MAIN_MENU = 0,
    CONTROLS_MENU = 1,
    OPTIONS_MENU = 2,
    ACCESSIBILITY_MENU = 3,
    SAVE_FILE_MENU = 4,
    DEMO_MENU = 5,
    LANGUAGE_MENU = 6,
    LANGUAGE_FIRST = 7,
};
constexpr int kMenuIds = 8;
constexpr int DEMO_MENU_ID = DEMO_MENU;

// Pseudo menu ids: a transition to one opens that sub-screen instead of a menu.
constexpr int SHOW_CONTROLS_MENU = -2;
constexpr int DEFINE_KEYS_MENU = -3;
constexpr int DEFINE_JOYPAD_MENU = -4;
constexpr int HOW_TO_PLAY_MENU = -5;

// Which set of menus a new menu builds, and how the GUI-layer list is laid out.
enum MenuType : int {
    MENU_TYPE_TITLE = 1,
    MENU_TYPE_PAUSE = 2,
    MENU_TYPE_GAME_OVER = 3,
    MENU_TYPE_CLEAR = 4,
    MENU_TYPE_GAME_CLEAR = 5,
    MENU_TYPE_GAME_CLEAR_AGAIN = 6,
    MENU_TYPE_MISSION_CLEAR = 7,
    MENU_TYPE_LANGUAGE_FIRST = 9,
};
// The popups' menus: right-aligned rows, 12 px apart.
constexpr bool is_popup_menu_type(int type) {
    return type >= MENU_TYPE_GAME_OVER && type <= MENU_TYPE_MISSION_CLEAR;
}

// One row. On an option row (`option`) select, left and right change the value of the option
// whose id is `action`; a "*" in the label stands for its value text.
struct MenuRow {
    std::string label;
    std::string action;
    int target = -1;  // the menu of MENU, MENU_BACK and the language rows; the save file's number
    bool option = false;
    std::string xt1{}, xt2{};  // info lines shown while the row is current
};
// A menu's rows; empty for a menu the set does not hold.
using MenuPage = std::vector<MenuRow>;
struct MenuSet {
    std::array<MenuPage, kMenuIds> pages;
};

// The menus of MENU_TYPE in the language in force: menu 0 of the type; the options,
// accessibility, controls and language menus for the title and the pause; the save-file menu (or
// the demo menu in the demo build) for the title; and the first-start language menu always.
MenuSet build_menus(const GameState& gs);
// Menu 0 of `type` in the language in force, as a menu of that type builds it now.
MenuPage main_menu_of(const GameState& gs, int type);

}  // namespace game
