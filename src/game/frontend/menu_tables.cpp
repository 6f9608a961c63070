/*
 * Turns the game state into the row lists that the menu engine shows. A Builder reads the labels,
 * the demo and language switches and the stage progress, and appends rows to whichever page it is
 * handed. build_menus fills a whole set indexed by menu id, while main_menu_of makes menu 0 alone
 * through the same routine, so the two agree on its rows. Labels are copied as the rows are built,
 * so a language change shows only after a new build.
 */
#include "game/frontend/menu_tables.hpp"

#include "game/framework/state.hpp"
#include "game/frontend/stars.hpp"

namespace game {

namespace {

// The stage after which no NEXT is offered: the boss stage.
constexpr double kBossStage = 9;

class Builder {
  public:
    explicit Builder(const GameState& gs) : gs_(gs) {}

    // The returned reference points into the page's vector, so it holds only until the next row is
    // added to that page. Use it at once, as the callers setting the option flag or the credit
    // lines do.
    MenuRow& row(MenuPage& page, TextKey label, std::string action, int target = -1) {
        page.push_back({gs_.texts[label], std::move(action), target});
        return page.back();
    }
    // An option row: the label, ": " and the option's value text.
    void option(MenuPage& page, TextKey label, std::string id) {
        // The star stays in the stored label and is replaced when the label is laid out, so a
        // changed value needs no rebuild.
        page.push_back({gs_.texts[label] + ": *", std::move(id), -1, true});
    }
    // MENU_BACK reads the row remembered for its target, so the cursor returns to the row the
    // player left from.
    void back(MenuPage& page) { row(page, TextKey::L_BACK, "MENU_BACK", MAIN_MENU); }
    void welsh_credit(MenuRow& r) {
        r.xt1 = gs_.texts[TextKey::L_TRANSLATE_WELSH_1];
        r.xt2 = gs_.texts[TextKey::L_TRANSLATE_WELSH_2];
    }
    // Leaving a stage's menu for mission select, or in the demo build for the title.
    void quit(MenuPage& page, TextKey label) {
        row(page, label, gs_.sw.demo_mode ? "EXIT DEMO" : "MISSION SELECT");
    }

    // The order of the calls is the row order, and OPT counts it from 0. The pause gives resume 0,
    // restart 1, quit 2, options 3, accessibility 4.
    void main_menu(MenuPage& p, int type) {
        switch (type) {
            case MENU_TYPE_PAUSE:
                row(p, TextKey::L_RESUME, "RESUME");
                row(p, TextKey::L_RESTARTMISSION, "RESTART MISSION");
                quit(p, TextKey::L_QUIT);
                shared_part(p, type);
                break;
            case MENU_TYPE_GAME_OVER:
                row(p, TextKey::L_RETRY, "RESTART MISSION");
                quit(p, TextKey::L_EXIT);
                break;
            case MENU_TYPE_CLEAR:
                // No NEXT after the boss stage, in the demo build, or in a room no mission lists
                // (whose next stage would be another room's).
                if (!gs_.sw.demo_mode && gs_.stage.curr_stage < kBossStage &&
                    gs_.missions.current_listed)
                    row(p, TextKey::L_NEXT, "NEXT STAGE");
                // This is row 1 after NEXT and row 0 without it, so its index is not fixed.
                row(p, TextKey::L_RETRY, "RESTART MISSION");
                quit(p, TextKey::L_EXIT);
                break;
            case MENU_TYPE_GAME_CLEAR:
                row(p, TextKey::L_CONTINUE, "GAME CLEAR");
                break;
            case MENU_TYPE_GAME_CLEAR_AGAIN:
                row(p, TextKey::L_CONTINUE, "GAME CLEAR");
                row(p, TextKey::L_RETRY, "RESTART MISSION");
                quit(p, TextKey::L_EXIT);
                break;
            case MENU_TYPE_MISSION_CLEAR:
                row(p, TextKey::L_CONTINUE, "MISSION SELECT");
                break;
            default:  // the title, also as the first-start language menu's set
                // The target follows the same demo switch that decides in build_menus which of the
                // two pages is filled; if the tests differed, PLAY would lead to an empty page.
                row(p, TextKey::L_PLAY, "MENU", gs_.sw.demo_mode ? DEMO_MENU : SAVE_FILE_MENU);
                shared_part(p, type);
                break;
        }
    }
    // What the title's and the pause's main menus share.
    void shared_part(MenuPage& p, int type) {
        const bool title = type != MENU_TYPE_PAUSE;
        if (title) row(p, TextKey::L_CONTROLS, "MENU", CONTROLS_MENU);
        row(p, TextKey::L_OPTIONS, "MENU", OPTIONS_MENU);
        row(p, TextKey::L_ACCESSIBILITY, "MENU", ACCESSIBILITY_MENU);
        if (!title) return;
        row(p, TextKey::L_HOW_TO_PLAY, "HOW TO PLAY");
        if (gs_.sw.sel_language) row(p, TextKey::L_LANGUAGE, "MENU", LANGUAGE_MENU);
        row(p, TextKey::L_EXIT, "EXIT");
    }

  private:
    const GameState& gs_;
};

}  // namespace

// The type is a parameter, so a caller can get another type's rows without touching MENU_TYPE; the
// stage and demo state are still read as they are now.
MenuPage main_menu_of(const GameState& gs, int type) {
    MenuPage page;
    Builder(gs).main_menu(page, type);
    return page;
}

MenuSet build_menus(const GameState& gs) {
    MenuSet set;
    Builder b(gs);
    const int type = gs.menu.MENU_TYPE;
    b.main_menu(set.pages[MAIN_MENU], type);
    // Types 3 to 7 skip this block: their main menus have no MENU row, so the pages stay empty.
    if (!is_popup_menu_type(type)) {
        MenuPage& options = set.pages[OPTIONS_MENU];
        b.option(options, TextKey::L_MUSIC_VOLUME, "MUSIC");
        b.option(options, TextKey::L_SFX_VOLUME, "SFX");
        b.option(options, TextKey::L_SCREEN_SHAKE, "SHAKE");
        b.option(options, TextKey::L_FULL_SCREEN, "FULLSCREEN");
        b.back(options);

        MenuPage& access = set.pages[ACCESSIBILITY_MENU];
        b.option(access, TextKey::L_BACKGROUNDS, "BACKGROUNDS");
        b.option(access, TextKey::L_GAME_SPEED, "SPEED");
        b.back(access);

        MenuPage& controls = set.pages[CONTROLS_MENU];
        b.row(controls, TextKey::L_SHOW_CONTROLS, "SHOW_CONTROLS");
        // The define rows carry the option flag: choosing them also writes the settings file.
        b.row(controls, TextKey::L_DEFINE_KEYS, "DEFINE_KEYS").option = true;
        b.row(controls, TextKey::L_CONFIGURE_JOYPAD, "DEFINE_JOYPAD").option = true;
        b.back(controls);

        MenuPage& language = set.pages[LANGUAGE_MENU];
        b.row(language, TextKey::L_ENGLISH, "LANG_EN", MAIN_MENU);
        b.welsh_credit(b.row(language, TextKey::L_WELSH, "LANG_WE", MAIN_MENU));
        b.back(language);

        if (type == MENU_TYPE_TITLE || type == MENU_TYPE_LANGUAGE_FIRST) {
            if (!gs.sw.demo_mode) {
                MenuPage& files = set.pages[SAVE_FILE_MENU];
                // Here the target is the save file's number, not a menu id; file 1 is row 0.
                for (int n = 1; n <= kSaveFiles; ++n)
                    files.push_back(
                        {save_file_row_text(gs, n), "SAVE_FILE_" + std::to_string(n), n});
                b.back(files);
            } else {
                MenuPage& demo = set.pages[DEMO_MENU];
                b.option(demo, TextKey::L_SKILL_LEVEL, "SKILL");
                for (int n = 1; n <= 4; ++n) {
                    // The action's last character is read back as the level number, "DEMO3" giving
                    // 3, so the numbers must stay single digits.
                    const std::string id = "DEMO" + std::to_string(n);
                    demo.push_back(
                        {gs.texts[TextKey::L_DEMO_LEVEL] + " " + std::to_string(n) + " *", id, -1,
                         true});
                }
                b.back(demo);
            }
        }
    }
    MenuPage& first = set.pages[LANGUAGE_FIRST];
    // No target is given because the start actions remove the menu instead of moving to another
    // page.
    b.row(first, TextKey::L_ENGLISH, "LANG_EN_START");
    b.welsh_credit(b.row(first, TextKey::L_WELSH, "LANG_WE_START"));
    return set;
}

}  // namespace game
