/*
 * Plays the menus with simulated presses and checks navigation, layout, the rows offered and what
 * each choice does. MenuWorld sets up a game in an empty room, turns a Control into the key,
 * button or touch of its Source, and opens menus. The current menu and row live in the shared game
 * state as MENU and OPT: the tests read them back after presses, and write them to jump to a row.
 * Menus act on fresh presses and pause input during transitions, so a test must release, step and
 * settle between choices. The layout and row tests mostly call menu_layout and build_menus on that
 * state directly.
 */
#include "game/frontend/menu.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/framework/inputs.hpp"
#include "game/framework/language.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/stage_end.hpp"
#include "game/framework/state.hpp"
#include "game/frontend/controls_screens.hpp"
#include "game/frontend/pause.hpp"
#include "game/kinds.hpp"
#include "support/files.hpp"
#include "support/game_world.hpp"
#include "support/menu_room.hpp"
#include "support/temp_dir.hpp"

namespace {

using game::MenuRow;

// The order matters: the values serve as indexes into the key and button arrays of MenuWorld,
// which all list up, down, left, right, select, back.
enum class Control { kUp, kDown, kLeft, kRight, kSelect, kBack };

// Where the player's presses come from.
enum class Source {
    kBoundKeys,  // the bound keys: arrows, Z (select), X (back)
    kMenuKeys,   // the arrows with Enter and Escape
    kPad,        // the active pad: d-pad, the bound jump and fire buttons
    kTouch,      // the touch controls' virtual keys: arrows, Enter, Escape
};
// Names the source in failure messages. The default stands for touch, so a source added to the
// enum needs a case of its own here to be told apart.
const char* source_name(Source s) {
    switch (s) {
        case Source::kBoundKeys:
            return "bound keys";
        case Source::kMenuKeys:
            return "menu keys";
        case Source::kPad:
            return "pad";
        default:
            return "touch";
    }
}

// dir is declared before g so that the temporary directory exists before the game does and is
// removed after it, as members are destroyed in reverse order.
struct MenuWorld {
    test::TempDir dir;
    test::GameWorld g{{.built_sprites = true, .world_assets = true}};
    Source source = Source::kBoundKeys;
    std::vector<int> touch_keys;  // virtual key ids by control

    explicit MenuWorld(Source s = Source::kBoundKeys) : source(s) {
        // Language 1 is English, the language the label checks expect.
        test::use_language(g.gs, 1);
        if (s == Source::kPad) {
            // The pad has to be connected and also chosen as the active one before its buttons
            // count.
            g.headless().input().sim_pad_connect(0);
            g.gs.input.joy_pad = 0;
        }
        test::enter_empty_room(g, "rm_menu_test");
        // Virtual keys belong to the room they are made in.
        if (s == Source::kTouch) {
            const int keys[] = {rt::vk::kUp,    rt::vk::kDown,  rt::vk::kLeft,
                                rt::vk::kRight, rt::vk::kEnter, rt::vk::kEscape};
            // The keys are 30 px squares, 40 px apart in a row at y 150, in the order of Control.
            // set relies on this: select is index 4, spans x 160 to 190, and is touched at 4 * 40
            // + 15 = 175, y 165, its centre.
            for (int i = 0; i < 6; ++i)
                touch_keys.push_back(g.headless().input().add_virtual_key(
                    {static_cast<double>(i) * 40, 150, 30, 30, keys[i]}));
        }
    }

    rt::World& world() { return g.world(); }
    game::GameState& gs() { return g.gs; }

    // Puts one control down or up without stepping, so several changes can fall in the same frame.
    // It takes effect with the next step.
    void set(Control c, bool down) {
        const int i = static_cast<int>(c);
        switch (source) {
            case Source::kBoundKeys: {
                // Read from the options on each call, so the press follows whatever keys are bound
                // at that moment.
                const double keys[] = {gs().opt.opt_key_up,   gs().opt.opt_key_down,
                                       gs().opt.opt_key_left, gs().opt.opt_key_right,
                                       gs().opt.opt_key_jump, gs().opt.opt_key_fire};
                down ? g.hold(keys[i]) : g.release(keys[i]);
                break;
            }
            case Source::kMenuKeys: {
                const int keys[] = {rt::vk::kUp,    rt::vk::kDown,  rt::vk::kLeft,
                                    rt::vk::kRight, rt::vk::kEnter, rt::vk::kEscape};
                down ? g.headless().hold(keys[i]) : g.headless().release(keys[i]);
                break;
            }
            case Source::kPad: {
                const int buttons[] = {rt::gp::kPadU,
                                       rt::gp::kPadD,
                                       rt::gp::kPadL,
                                       rt::gp::kPadR,
                                       static_cast<int>(gs().opt.opt_joy_jump),
                                       static_cast<int>(gs().opt.opt_joy_fire)};
                g.headless().input().sim_pad_button(0, buttons[i], down);
                break;
            }
            case Source::kTouch:
                // Each control has its own touch number, i + 1, so two can be held together and
                // released separately.
                g.headless().input().sim_touch(i + 1, i * 40 + 15, 165, down);
                break;
        }
    }
    void hold(Control c) { set(c, true); }
    void release(Control c) { set(c, false); }
    // Presses for one frame, then releases for one.
    void tap(Control c) {
        // Both steps are needed: the first lets the menu see the press, the second lets it see the
        // release, without which the next tap would look like the same key still held.
        hold(c);
        g.step();
        release(c);
        g.step();
    }

    // Finds menus of the derived kinds too, such as the pause menu. It gives null while a
    // sub-screen has taken the menu's place, so check it after anything that can replace the menu.
    game::Menu* menu() { return static_cast<game::Menu*>(world().first(game::kMenu)); }
    // A menu of `kind` for `type`, as its creator makes it, then `frames` frames.
    game::Menu* open(rt::KindId kind, int type, int frames = 1) {
        // The type is set before the menu is created because the rows depend on it. MENU and OPT
        // are reset so that nothing carries over from an earlier menu.
        gs().menu.MENU_TYPE = type;
        gs().menu.MENU = 0;
        gs().menu.OPT = 0;
        auto* m = world().create_as<game::Menu>(kind, 0, 0);
        g.step(frames);
        return m;
    }
    game::Menu* title(int frames = 1) {
        // Leaves the setup to the game's own title function, where open sets the shared state by
        // hand.
        game::Menu* m = game::t2_init_menu(world());
        g.step(frames);
        return m;
    }
    // Waits out a transition started by a choice.
    void settle() { g.step(40); }
    int menu_id() { return gs().menu.MENU; }
    int opt() { return gs().menu.OPT; }
};

const Source kSources[] = {Source::kBoundKeys, Source::kMenuKeys, Source::kPad, Source::kTouch};

// --- Navigation -------------------------------------------------------------------------------

TEST(MenuNavigation, OneMoveAPressNoWrapByEverySource) {
    for (Source s : kSources) {
        MenuWorld w(s);
        w.title();
        // Down held for 10 frames moves once.
        w.hold(Control::kDown);
        // Ten frames with the key down, so a menu that repeats a held key would be past row 1.
        w.g.step(10);
        EXPECT_EQ(w.opt(), 1) << source_name(s);
        w.release(Control::kDown);
        w.g.step();
        w.tap(Control::kDown);
        EXPECT_EQ(w.opt(), 2) << source_name(s);
        // Up past the first row stays on it.
        for (int i = 0; i < 4; ++i) w.tap(Control::kUp);
        // Four presses from row 2 go two beyond the top. A list that wraps would have ended on row
        // 5 of 7.
        EXPECT_EQ(w.opt(), 0) << source_name(s);
        // Down past the last row stays on it (PLAY .. EXIT: 7 rows).
        for (int i = 0; i < 10; ++i) w.tap(Control::kDown);
        // Ten presses from row 0 in a list of seven: wrapping would give row 3, stopping gives 6.
        EXPECT_EQ(w.opt(), 6) << source_name(s);
    }
}

TEST(MenuNavigation, KeysHeldWhenAMenuOpensWaitForARelease) {
    struct Case {
        Control held;
        const char* what;
    } cases[] = {
        {Control::kDown, "down"},
        {Control::kSelect, "select"},
        {Control::kBack, "back"},
    };
    for (Source s : kSources) {
        for (const Case& c : cases) {
            MenuWorld w(s);
            w.g.step();
            w.hold(c.held);
            // One more step with the control down makes it an old press by the time the menu
            // opens.
            w.g.step();
            // Pause while ducking: the pause menu opens with down held.
            w.open(game::kPauseMenu, game::MENU_TYPE_PAUSE, 10);
            // A press wrongly taken as new would show in one of three ways: another menu, another
            // row or a transition under way.
            EXPECT_EQ(w.menu_id(), 0) << source_name(s) << " " << c.what;
            EXPECT_EQ(w.opt(), 0) << source_name(s) << " " << c.what;
            EXPECT_EQ(w.menu()->transition, 0) << source_name(s) << " " << c.what;
            w.release(c.held);
            w.g.step();
            // Shows that the wait ends with the release, and that the menu isn't simply deaf.
            w.tap(Control::kDown);
            EXPECT_EQ(w.opt(), 1) << source_name(s) << " " << c.what << ": a new press acts";
        }
    }
}

TEST(MenuNavigation, SelectHeldIntoOptionsChangesNothing) {
    for (Source s : kSources) {
        MenuWorld w(s);
        w.title();
        w.tap(Control::kDown);
        w.tap(Control::kDown);  // OPTIONS
        w.hold(Control::kSelect);
        w.g.step(60);  // held through the whole transition and beyond
        EXPECT_EQ(w.menu_id(), game::OPTIONS_MENU) << source_name(s);
        // The first row of the options is the music volume, where a select press would wrap 5
        // round to 0. The value therefore shows whether the held key was taken as a press.
        EXPECT_EQ(w.gs().opt.opt_music, 5) << source_name(s);
        w.release(Control::kSelect);
        w.g.step();
        EXPECT_EQ(w.gs().opt.opt_music, 5) << source_name(s);
    }
}

// The frames are counted from the step that makes the choice: 36, then one more to 37 with no
// effect, then the 38th, which moves. settle waits 40 frames for the same reason.
TEST(MenuNavigation, InputTakenAgain38FramesAfterAChoice) {
    MenuWorld w;
    w.title();
    w.tap(Control::kDown);  // CONTROLS
    w.hold(Control::kSelect);
    w.g.step();  // the choice
    w.release(Control::kSelect);
    // Down goes down on the frame after the choice and stays down. It is not lost: the same press
    // moves the cursor as soon as input is taken again.
    w.hold(Control::kDown);
    w.g.step(36);
    EXPECT_EQ(w.menu_id(), game::CONTROLS_MENU);
    EXPECT_EQ(w.opt(), 0) << "no input during the transition";
    w.g.step();
    EXPECT_EQ(w.opt(), 0);
    w.g.step();  // 38 frames after the choice
    EXPECT_EQ(w.opt(), 1);
}

TEST(MenuNavigation, BackReturnsToTheRememberedRowAndDoesNothingOnMainMenus) {
    for (Source s : kSources) {
        MenuWorld w(s);
        w.title();
        w.tap(Control::kDown);
        w.tap(Control::kDown);
        w.tap(Control::kDown);  // ACCESSIBILITY
        w.tap(Control::kSelect);
        w.settle();
        ASSERT_EQ(w.menu_id(), game::ACCESSIBILITY_MENU) << source_name(s);
        w.tap(Control::kBack);
        w.settle();
        EXPECT_EQ(w.menu_id(), game::MAIN_MENU) << source_name(s);
        // The row the player chose, ACCESSIBILITY, is number 3 and must be current again instead
        // of row 0.
        EXPECT_EQ(w.opt(), 3) << source_name(s);
        // Back on the main menu: nothing.
        w.tap(Control::kBack);
        w.settle();
        EXPECT_EQ(w.menu_id(), game::MAIN_MENU) << source_name(s);
        EXPECT_EQ(w.opt(), 3) << source_name(s);
        EXPECT_EQ(w.menu()->transition, 0) << source_name(s);
    }
    // Back on the pause's and every popup's main menu does nothing.
    for (int type : {game::MENU_TYPE_PAUSE, game::MENU_TYPE_GAME_OVER, game::MENU_TYPE_CLEAR,
                     game::MENU_TYPE_GAME_CLEAR, game::MENU_TYPE_GAME_CLEAR_AGAIN,
                     game::MENU_TYPE_MISSION_CLEAR}) {
        MenuWorld w;
        game::Menu* m =
            w.open(type == game::MENU_TYPE_PAUSE ? game::kPauseMenu : game::kLevelMenu, type, 2);
        // Moves off the first row where the menu has more than one, so a reset to row 0 would
        // show. With a single row the cursor stays at 0, which is why the row is read back instead
        // of assumed.
        w.tap(Control::kDown);
        const int row = w.opt();
        w.tap(Control::kBack);
        w.settle();
        EXPECT_EQ(w.opt(), row) << type;
        EXPECT_EQ(m->exiting, 0) << type;
        EXPECT_EQ(m->transition, 0) << type;
    }
}

TEST(MenuNavigation, BackHeldOutOfASubScreenKeepsThatMenuAndRow) {
    for (Source s : kSources) {
        MenuWorld w(s);
        w.title();
        w.tap(Control::kDown);  // CONTROLS
        w.tap(Control::kSelect);
        w.settle();
        ASSERT_EQ(w.menu_id(), game::CONTROLS_MENU);
        w.tap(Control::kSelect);  // SHOW CONTROLS
        // Lets the transition run until the screen has taken over and the menu itself is gone.
        w.g.step(25);
        ASSERT_EQ(w.menu(), nullptr) << source_name(s) << ": the screen replaced the menu";
        ASSERT_TRUE(w.world().any(game::kShowControls));
        // Back leaves the screen and stays held.
        w.hold(Control::kBack);
        // Long enough for the screen to close and the new menu to see the held key. If it took
        // that key as a press, it would leave CONTROLS for the main menu.
        w.g.step(30);
        EXPECT_FALSE(w.world().any(game::kShowControls)) << source_name(s);
        ASSERT_NE(w.menu(), nullptr);
        EXPECT_EQ(w.menu_id(), game::CONTROLS_MENU) << source_name(s);
        EXPECT_EQ(w.opt(), 0) << source_name(s);
        EXPECT_EQ(w.menu()->transition, 0) << source_name(s);
        w.release(Control::kBack);
        w.g.step();
        // The hand-back takes input at once, and BACK from there leads to the main menu's
        // CONTROLS row, where the player left it.
        w.tap(Control::kBack);
        w.settle();
        EXPECT_EQ(w.menu_id(), game::MAIN_MENU) << source_name(s);
        EXPECT_EQ(w.opt(), 1) << source_name(s);
    }
}

TEST(MenuNavigation, HandBackTakesInputAtOnce) {
    MenuWorld w;
    w.title();
    // Makes the sub-screen directly, without going through the menu's transition. At this point
    // the state still points at the title's main menu.
    game::menu_create_menu(w.world(), game::HOW_TO_PLAY_MENU, 0);
    w.gs().menu.MENU = game::CONTROLS_MENU;
    w.gs().menu.OPT = 2;
    auto* screen = static_cast<game::SubScreen*>(w.world().first(game::kHowTo));
    ASSERT_NE(screen, nullptr);
    // The screen was given the menu and row current when it was made, so the place to return to is
    // now written by hand to match the CONTROLS row set above.
    screen->menu_done = game::CONTROLS_MENU;
    screen->menu_done_option = 2;
    // A sub-screen takes the place of the menu, so the title menu must not stay beside it and
    // react to the same presses.
    w.world().destroy(w.menu());
    w.g.step();
    w.tap(Control::kUp);  // the press that leaves the screen
    ASSERT_NE(w.menu(), nullptr);
    // Makes sure the next press really falls within the fade-in, which is the time being tested.
    EXPECT_GT(w.menu()->fadein, 0);
    w.tap(Control::kUp);
    EXPECT_EQ(w.menu_id(), game::CONTROLS_MENU);
    EXPECT_EQ(w.opt(), 1) << "moved during the fade-in";
}

// --- Layout -------------------------------------------------------------------------------------

TEST(MenuLayout, RowsOfPopupsAndThePauseMenu) {
    MenuWorld w;
    game::Menu* popup = w.open(game::kLevelMenu, game::MENU_TYPE_GAME_CLEAR_AGAIN, 1);
    // The second argument is true for popups and the pause menu and false for the title menu.
    game::MenuLayout l = game::menu_layout(*popup, true);
    ASSERT_EQ(l.rows.size(), 3u);
    // Popup rows are 12 px apart and end at x 294, aligned right. Pause rows are 16 px apart: 85 +
    // 4 * 16 = 149 for the fifth.
    const double ys[] = {76, 88, 100};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(l.rows[i].y, ys[i]);
        EXPECT_EQ(l.rows[i].x, 294);
        EXPECT_EQ(l.rows[i].align, game::kAlignRight);
    }
    // Removed first, so the pause menu is the one menu in the world.
    w.world().destroy(popup);
    game::Menu* pause = w.open(game::kPauseMenu, game::MENU_TYPE_PAUSE, 1);
    l = game::menu_layout(*pause, true);
    ASSERT_EQ(l.rows.size(), 5u);
    EXPECT_EQ(l.rows.front().y, 85);
    EXPECT_EQ(l.rows.back().y, 149);
    EXPECT_EQ(l.rows.front().x, 180);
    // OPT is 0 after opening, so the first row has the highlight colour and the others are white.
    EXPECT_EQ(l.rows.front().colour, w.gs().col_menu_hi);
    EXPECT_EQ(l.rows[1].colour, rt::kWhite);
}

TEST(MenuLayout, CursorsStandOffTheLabel) {
    // xs holds the expected x of each cursor. Around a centred label the distance is 4 px a
    // character plus 8: PLAY gives 16 + 8 = 24, so 156 and 204, and the 13 characters of RESTART
    // STAGE give 52 + 8 = 60, so 120 and 240. The popup's label ends at 294, and its 8 characters
    // give 64 + 8 = 72, so 222.
    struct Case {
        int type, menu, opt;
        const char* label;
        std::vector<double> xs;
    } cases[] = {
        // "PLAY": 4 characters, d = 24 px either side of x 180.
        {game::MENU_TYPE_TITLE, game::MAIN_MENU, 0, "PLAY", {156, 204}},
        // "RESTART STAGE" on the pause: 13 characters.
        {game::MENU_TYPE_PAUSE, game::MAIN_MENU, 1, "RESTART STAGE", {120, 240}},
        // "CONTINUE" on a popup: one copy, 8 px a character and 8 more before the label.
        {game::MENU_TYPE_MISSION_CLEAR, game::MAIN_MENU, 0, "CONTINUE", {294 - 72}},
    };
    for (const Case& c : cases) {
        MenuWorld w;
        game::Menu* m =
            w.open(c.type == game::MENU_TYPE_TITLE ? game::kMenu : game::kLevelMenu, c.type, 1);
        w.gs().menu.MENU = c.menu;
        w.gs().menu.OPT = c.opt;
        const game::MenuLayout l = game::menu_layout(*m, c.type != game::MENU_TYPE_TITLE);
        ASSERT_EQ(l.cursors.size(), c.xs.size()) << c.label;
        EXPECT_EQ(l.rows[c.opt].text, c.label);
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_EQ(l.cursors[i].x, c.xs[i]) << c.label;
            EXPECT_EQ(l.cursors[i].y, l.rows[c.opt].y + 7) << c.label;
        }
        if (c.xs.size() == 2) {
            // The right-hand cursor is the left one mirrored, so both point at the label.
            EXPECT_EQ(l.cursors[1].xscale, -1) << c.label;
        }
    }
}

TEST(MenuLayout, FadeShiftsAndFadesTheList) {
    MenuWorld w;
    game::Menu* m = w.title();
    // Set without a step afterwards, so the layout is worked out for exactly this value.
    m->fadein = 19;
    game::MenuLayout l = game::menu_layout(*m, false);
    // The shift equals 19 * 19 / 40 = 9.025 px, added to the centre at 180. One of twenty fade-in
    // steps is done, which gives the alpha of 1 / 20.
    EXPECT_DOUBLE_EQ(l.shift, 9.025);
    EXPECT_DOUBLE_EQ(l.rows[0].x, 180 + 9.025);
    EXPECT_DOUBLE_EQ(l.cursors[0].alpha, 1.0 / 20);
    EXPECT_DOUBLE_EQ(l.rows[0].alpha, 1.0 / 20);
    m->fadein = 0;
    m->fadeout = 10;
    l = game::menu_layout(*m, false);
    // Fading out, the cursors are quicker than the rows: with fadeout at 10 they are at 1 - 10 /
    // 20 = 0.5, the rows still at 1 - 10 / 30.
    EXPECT_DOUBLE_EQ(l.cursors[0].alpha, 0.5);
    EXPECT_DOUBLE_EQ(l.rows[0].alpha, 20.0 / 30);
}

TEST(MenuLayout, UnknownMenuReadsAsMenuZeroAndARowPastTheEndAsTheLast) {
    MenuWorld w;
    game::Menu* m = w.open(game::kLevelMenu, game::MENU_TYPE_GAME_OVER, 1);
    w.gs().menu.MENU = game::OPTIONS_MENU;  // a popup's set holds no options menu
    w.gs().menu.OPT = 9;
    const game::MenuLayout l = game::menu_layout(*m, true);
    // menu_layout copes with the bad values by itself: it shows the two game over rows and
    // highlights the last, though OPT says 9.
    ASSERT_EQ(l.rows.size(), 2u);
    EXPECT_EQ(l.rows[1].colour, w.gs().col_menu_hi);
    // The layout call leaves the state as it was. The menu's own step is what brings MENU back to
    // 0 and OPT to 1.
    w.g.step();
    EXPECT_EQ(w.menu_id(), 0);
    EXPECT_EQ(w.opt(), 1);
}

// The fade draws in front of every menu: a room-leaving choice on the pause ends in black over
// its rows, not a lit menu on a black screen.
TEST(MenuLayout, AFadesLastFrameIsBlackOverAGuiMenuRow) {
    // Builds its own world instead of a MenuWorld because this test reads pixels, which needs
    // drawing switched on.
    test::GameWorld g({.drawn = true});
    test::use_language(g.gs, 1);
    test::enter_empty_room(g, "rm_menu_test");
    g.gs.menu.MENU_TYPE = game::MENU_TYPE_PAUSE;
    auto* m = g.world().create_as<game::Menu>(game::kPauseMenu, 0, 0);
    m->depth = game::kMenuDepth;
    g.step();
    // The label is centred on x 180 and RESUME has six characters of 8 px, so its left edge is 180
    // - 4 * 6 = 156. One px in from there and 2 px down lies on the letter.
    const game::MenuLayout l = game::menu_layout(*m, true);
    // A lit pixel of the first row's label (the "R" of RESUME starts at its left edge).
    const int row_x = static_cast<int>(l.rows[0].x) - 4 * 6 + 1,
              row_y = static_cast<int>(l.rows[0].y) + 2;
    rt::Rgb c;
    uint8_t a = 0;
    ASSERT_TRUE(g.headless().pixel(row_x, row_y, c, a));
    // Checked before the fade, since a spot that was dark all along would pass the later test for
    // nothing.
    EXPECT_GT(c.g, 128) << "the row is drawn there";
    game::FadeOut* f = game::fade_to(g.world(), 500);
    // Skips to the end of the fade. At 0.99 black, a full channel of 255 keeps about 3, which is
    // under the limit of 10.
    f->fade = 0.95;  // its last drawn frame (0.99) before the room changes
    g.step();
    ASSERT_TRUE(g.headless().pixel(row_x, row_y, c, a));
    EXPECT_LT(c.g, 10);
    EXPECT_LT(c.r, 10);
}

// --- Rows and actions ---------------------------------------------------------------------------

std::vector<std::string> labels(const game::MenuPage& page) {
    std::vector<std::string> out;
    for (const MenuRow& r : page) out.push_back(r.label);
    return out;
}
std::vector<std::string> actions(const game::MenuPage& page) {
    std::vector<std::string> out;
    for (const MenuRow& r : page) out.push_back(r.action);
    return out;
}

TEST(MenuRows, MainMenuByTypeAndSwitches) {
    using V = std::vector<std::string>;
    // type counts the menu types from 1 for the title to 7 for mission clear. listed and stage
    // together decide about NEXT STAGE: stage 8 of a listed mission offers it, while stage 9 and
    // an unlisted room do not. In a demo, EXIT DEMO takes the place of MISSION SELECT.
    struct Case {
        const char* what;
        int type;
        bool sel_language, demo, listed;
        double stage;
        V want;
    } cases[] = {
        {"title",
         1,
         true,
         false,
         true,
         1,
         {"MENU", "MENU", "MENU", "MENU", "HOW TO PLAY", "MENU", "EXIT"}},
        {"title without the language row",
         1,
         false,
         false,
         true,
         1,
         {"MENU", "MENU", "MENU", "MENU", "HOW TO PLAY", "EXIT"}},
        {"pause: no controls row",
         2,
         true,
         false,
         true,
         1,
         {"RESUME", "RESTART MISSION", "MISSION SELECT", "MENU", "MENU"}},
        {"pause, demo",
         2,
         true,
         true,
         true,
         1,
         {"RESUME", "RESTART MISSION", "EXIT DEMO", "MENU", "MENU"}},
        {"game over", 3, true, false, true, 1, {"RESTART MISSION", "MISSION SELECT"}},
        {"clear of stage 8",
         4,
         true,
         false,
         true,
         8,
         {"NEXT STAGE", "RESTART MISSION", "MISSION SELECT"}},
        {"clear of stage 9", 4, true, false, true, 9, {"RESTART MISSION", "MISSION SELECT"}},
        {"clear of an unlisted room",
         4,
         true,
         false,
         false,
         1,
         {"RESTART MISSION", "MISSION SELECT"}},
        {"clear, demo", 4, true, true, true, 1, {"RESTART MISSION", "EXIT DEMO"}},
        {"game clear", 5, true, false, true, 9, {"GAME CLEAR"}},
        {"game clear again",
         6,
         true,
         false,
         true,
         9,
         {"GAME CLEAR", "RESTART MISSION", "MISSION SELECT"}},
        {"mission clear", 7, true, false, true, 9, {"MISSION SELECT"}},
    };
    for (const Case& c : cases) {
        MenuWorld w;
        w.gs().sw.sel_language = c.sel_language;
        w.gs().sw.demo_mode = c.demo;
        w.gs().missions.current_listed = c.listed;
        w.gs().stage.curr_stage = c.stage;
        w.gs().menu.MENU_TYPE = c.type;
        // The rows are built straight from the state with no menu open, so each switch has to be
        // set before this call.
        const game::MenuSet set = game::build_menus(w.gs());
        EXPECT_EQ(actions(set.pages[game::MAIN_MENU]), c.want) << c.what;
        // Popups hold menu 0 and the first-start language menu only.
        const bool popup = c.type >= 3;
        // Types 3 to 7 are popups. Their options page has to be empty, since the page is what
        // tells the menu that an id doesn't belong to its set.
        EXPECT_EQ(set.pages[game::OPTIONS_MENU].empty(), popup) << c.what;
        EXPECT_FALSE(set.pages[game::LANGUAGE_FIRST].empty()) << c.what;
        // The save file page and the demo page exclude each other: the title has the first in the
        // normal game and the second in a demo.
        EXPECT_EQ(!set.pages[game::SAVE_FILE_MENU].empty(), c.type == 1 && !c.demo) << c.what;
        EXPECT_EQ(!set.pages[game::DEMO_MENU].empty(), c.type == 1 && c.demo) << c.what;
    }
}

TEST(MenuRows, TitleMenusInEnglish) {
    MenuWorld w;
    w.gs().menu.MENU_TYPE = game::MENU_TYPE_TITLE;
    const game::MenuSet set = game::build_menus(w.gs());
    using V = std::vector<std::string>;
    EXPECT_EQ(labels(set.pages[game::MAIN_MENU]), (V{"PLAY", "CONTROLS", "OPTIONS", "ACCESSIBILITY",
                                                     "HOW TO PLAY", "LANGUAGE", "EXIT"}));
    // The built labels still end in an asterisk, not in a value such as 5.
    EXPECT_EQ(labels(set.pages[game::OPTIONS_MENU]),
              (V{"MUSIC VOLUME: *", "SFX VOLUME: *", "SCREEN SHAKE: *", "FULL SCREEN: *", "BACK"}));
    EXPECT_EQ(actions(set.pages[game::CONTROLS_MENU]),
              (V{"SHOW_CONTROLS", "DEFINE_KEYS", "DEFINE_JOYPAD", "MENU_BACK"}));
    EXPECT_TRUE(set.pages[game::CONTROLS_MENU][1].option) << "DEFINE KEYS also writes the settings";
    EXPECT_EQ(actions(set.pages[game::SAVE_FILE_MENU]),
              (V{"SAVE_FILE_1", "SAVE_FILE_2", "SAVE_FILE_3", "MENU_BACK"}));
    // The target is the file number and counts from 1, so row 1 stands for file 2.
    EXPECT_EQ(set.pages[game::SAVE_FILE_MENU][1].target, 2);
    EXPECT_EQ(set.pages[game::LANGUAGE_MENU][1].xt1.empty(), false) << "the translation credit";
    EXPECT_EQ(actions(set.pages[game::LANGUAGE_FIRST]), (V{"LANG_EN_START", "LANG_WE_START"}));
}

// Choosing a row of a stage's menu: where it fades to, the sound, and what it sets.
TEST(MenuActions, StageMenuChoicesLeadToTheirRooms) {
    struct Case {
        const char* what;
        int type, opt;
        bool listed;
        double stage;
        const char* want_room;  // the fade's room by name; "" for the room the menu is in
        int want_id;            // or by number (a stand-in room is loaded where none is)
        double want_stage;
        int want_remember;
    } cases[] = {
        {"retry, listed", 3, 0, true, 4, "rm_dev_soldiers", 0, 4, 0},
        {"retry, unlisted: the room again", 3, 0, false, 1, "", 0, 1, 0},
        {"next", 4, 0, true, 3, "rm_dev_flyers", 0, 4, 0},
        {"exit: mission select", 3, 1, true, 4, "", game::kMissionsRoom, 4, 1},
        {"continue after the game: the ending", 5, 0, true, 9, "", game::kGameClearRoom, 9, 0},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh world, because the choice before it has left its room and changed
        // the stage.
        MenuWorld w;
        game::GameState& gs = w.gs();
        // A fade to a room without data is refused, so an empty room with the wanted number is
        // added if the world has none.
        if (c.want_id != 0 && !w.world().room_data(c.want_id)) {
            rt::RoomData room;
            room.id = c.want_id;
            w.world().add_room(room);
        }
        gs.missions.current_listed = c.listed;
        gs.stage.curr_mission = 2;
        gs.stage.curr_stage = c.stage;
        gs.missions.m_room[2][4] = w.world().find_room("rm_dev_soldiers");
        // Gives the following stage a room, with the index held at 9 to stay inside the table. For
        // stage 3 this overwrites entry 4, so NEXT leads to rm_dev_flyers. For stage 4 it fills
        // entry 5 and leaves rm_dev_soldiers for the retry.
        gs.missions.m_room[2][c.stage + 1 > 9 ? 9 : static_cast<int>(c.stage) + 1] =
            w.world().find_room("rm_dev_flyers");
        game::Menu* m = w.open(game::kLevelMenu, c.type, 2);
        gs.menu.OPT = c.opt;
        w.tap(Control::kSelect);
        EXPECT_EQ(m->exiting, 1) << c.what;
        EXPECT_GT(gs.sound.sfx_playing[game::SFX_MENU_SELECT], 0) << c.what;
        auto* f = static_cast<game::FadeOut*>(w.world().first(game::kFadeOut));
        ASSERT_NE(f, nullptr) << c.what;
        // A number wins over a name, and with neither the fade must go to 500, the room the menu
        // was opened in.
        const int want = c.want_id      ? c.want_id
                         : *c.want_room ? w.world().find_room(c.want_room)
                                        : 500;
        EXPECT_EQ(f->nextRoom, want) << c.what;
        // The stage changes with the choice itself, before the fade has ended: NEXT on stage 3
        // must already give 4.
        EXPECT_EQ(gs.stage.curr_stage, c.want_stage) << c.what;
        EXPECT_EQ(gs.menu.remember_mission_place, c.want_remember) << c.what;
        // The fade's target is one thing and arriving is another, so the fade is run to its end as
        // well.
        w.g.step(30);
        EXPECT_EQ(w.world().room(), want) << c.what;
    }
}

TEST(MenuActions, AFadeToAMissingRoomIsNamedAndTheMenuStaysUsable) {
    MenuWorld w;
    game::GameState& gs = w.gs();
    gs.missions.current_listed = true;
    gs.stage.curr_mission = 1;
    gs.stage.curr_stage = 2;
    // 777 is a number no room in this world has, and it is easy to find in the message.
    gs.missions.m_room[1][2] = 777;
    game::Menu* m = w.open(game::kLevelMenu, game::MENU_TYPE_GAME_OVER, 2);
    w.tap(Control::kSelect);  // RETRY
    // A refused fade must not leave the menu marked as exiting, or it would take no more input
    // with nowhere to go.
    EXPECT_EQ(m->exiting, 0);
    EXPECT_FALSE(w.world().any(game::kFadeOut));
    ASSERT_FALSE(w.g.messages.empty());
    EXPECT_NE(w.g.messages.back().find("777"), std::string::npos) << w.g.messages.back();
    w.tap(Control::kDown);
    EXPECT_EQ(w.opt(), 1) << "the menu still takes input";
}

TEST(MenuActions, ChoosingASaveFileLoadsItAndLeadsToMissionSelect) {
    MenuWorld w;
    // The file has to be there before the row is chosen, because choosing it does the loading. Its
    // key score_101 ends up in m_lev_score[1][1].
    test::put_file("gamesave_2_0.ini", "[prog]\nscore_101=4\n");
    game::Menu* m = w.title();
    w.gs().menu.MENU = game::SAVE_FILE_MENU;
    // Row 1 is the second file, so GAME_NO must become 2.
    w.gs().menu.OPT = 1;
    w.tap(Control::kSelect);
    EXPECT_EQ(w.gs().prog.GAME_NO, 2);
    EXPECT_EQ(w.gs().prog.m_lev_score[1][1], 4);
    EXPECT_EQ(m->exiting, 1);
    w.g.step(30);
    EXPECT_EQ(w.world().room(), game::kMissionsRoom);
}

TEST(MenuActions, ExitEndsTheGameAfterTheFade) {
    MenuWorld w;
    game::Menu* m = w.title();
    w.gs().menu.OPT = 6;
    w.tap(Control::kSelect);
    // The choice switches the menu off at once, while the quit request comes only when the fade is
    // over.
    EXPECT_EQ(m->active, 0);
    w.tap(Control::kUp);
    EXPECT_EQ(w.opt(), 6) << "no more input";
    w.g.step(30);
    EXPECT_TRUE(w.world().quit_requested());
}

TEST(MenuActions, ALanguageChoiceRelabelsEveryRowAndWritesTheSettings) {
    MenuWorld w;
    game::Menu* m = w.title();
    // A copy, not a reference: the choice rebuilds the menu's own set, and the English labels are
    // needed for comparison.
    const game::MenuSet english = m->set;
    w.gs().menu.MENU = game::LANGUAGE_MENU;
    w.gs().menu.OPT = 1;  // CYMRAEG
    w.tap(Control::kSelect);
    EXPECT_NE(test::read_file("options.ini").find("opt_language=2"), std::string::npos);
    for (int id = 0; id < game::kMenuIds; ++id) {
        if (id == game::LANGUAGE_MENU || id == game::LANGUAGE_FIRST) continue;  // named as spoken
        // Equal sizes are required before the rows are compared, since the loop uses the same
        // index in both sets.
        ASSERT_EQ(m->set.pages[id].size(), english.pages[id].size()) << id;
        for (size_t r = 0; r < english.pages[id].size(); ++r)
            EXPECT_NE(m->set.pages[id][r].label, english.pages[id][r].label) << id << " " << r;
    }
    w.settle();
    EXPECT_EQ(w.menu_id(), game::MAIN_MENU);
    EXPECT_EQ(w.opt(), 0);
}

TEST(MenuActions, FirstStartLanguageOpensTheTitleMenuWithoutSoundOrASecondChoice) {
    MenuWorld w;
    // 0 means no language has been chosen yet, which makes the menu control open the language menu
    // instead of the title menu.
    w.gs().opt.opt_language = 0;
    w.world().create(game::kDevMenuControl, 0, 0);
    w.g.step();
    ASSERT_EQ(w.gs().menu.MENU, game::LANGUAGE_FIRST);
    // Cleared so that a select sound found afterwards can come from nothing but this choice.
    w.gs().sound.sfx_playing.fill(0);
    w.hold(Control::kSelect);
    w.g.step(30);  // ENGLISH, with select held on
    EXPECT_EQ(w.gs().opt.opt_language, 1);
    EXPECT_EQ(w.gs().sound.sfx_playing[game::SFX_MENU_SELECT], 0);
    ASSERT_NE(w.menu(), nullptr);
    EXPECT_EQ(w.menu_id(), game::MAIN_MENU);
    // Select is still down when the title menu appears with PLAY as its current row. Taken as a
    // new press, it would start a transition.
    EXPECT_EQ(w.menu()->transition, 0) << "the held select chose nothing";
}

// Option rows change on a fresh press, each change on disk at once; the define rows write the
// settings too, changing nothing.
TEST(MenuActions, OptionRowsChangeOnAFreshPressAndWriteTheSettings) {
    // field points to the option the case watches, so one loop can check different settings.
    // before is the value expected in a new world and after the one wanted once the press is done.
    struct Case {
        const char* what;
        int menu, opt;
        Control press;
        double game::Options::*field;
        double before, after;
    } cases[] = {
        {"select wraps the music volume", game::OPTIONS_MENU, 0, Control::kSelect,
         &game::Options::opt_music, 5, 0},
        {"right holds it at the top", game::OPTIONS_MENU, 0, Control::kRight,
         &game::Options::opt_music, 5, 5},
        {"left lowers the effects volume", game::OPTIONS_MENU, 1, Control::kLeft,
         &game::Options::opt_sfx, 3, 2},
        {"left flips screen shake", game::OPTIONS_MENU, 2, Control::kLeft,
         &game::Options::opt_screenshake, 1, 0},
        {"left lowers the backgrounds", game::ACCESSIBILITY_MENU, 0, Control::kLeft,
         &game::Options::opt_backgrounds, 4, 3},
        {"define keys changes nothing", game::CONTROLS_MENU, 1, Control::kRight,
         &game::Options::opt_music, 5, 5},
    };
    for (const Case& c : cases) {
        MenuWorld w;
        w.gs().opt.opt_fullscreen = 0;
        w.title();
        w.gs().menu.MENU = c.menu;
        w.gs().menu.OPT = c.opt;
        ASSERT_EQ(w.gs().opt.*c.field, c.before) << c.what;
        // The file must be absent now, or finding it after the press would prove nothing.
        ASSERT_FALSE(std::filesystem::exists("options.ini")) << c.what;
        w.gs().sound.sfx_playing.fill(0);
        w.tap(c.press);
        EXPECT_EQ(w.gs().opt.*c.field, c.after) << c.what;
        // The sound is due even when the value stays put, as with a volume already at its top of
        // 5.
        EXPECT_GT(w.gs().sound.sfx_playing[game::SFX_MENU_MOVE], 0) << c.what;
        EXPECT_TRUE(std::filesystem::exists("options.ini")) << c.what;
        // Loads the file into a second state, so the value compared is the one on disk and not the
        // one still in memory.
        game::GameState back;
        game::init_saveables(back);
        game::load_options(back);
        EXPECT_EQ(back.opt.*c.field, c.after) << c.what << ": read back";
        // Removed so that the next case starts without settings on disk.
        std::filesystem::remove("options.ini");
    }
}

TEST(MenuLayout, TheCurrentRowsInfoLinesShowAQuarterDown) {
    MenuWorld w;
    game::Menu* m = w.title();
    w.gs().menu.MENU = game::LANGUAGE_MENU;
    w.gs().menu.OPT = 0;  // ENGLISH: none
    EXPECT_TRUE(game::menu_layout(*m, false).info.empty());
    w.gs().menu.OPT = 1;  // CYMRAEG: the translation credit
    const game::MenuLayout l = game::menu_layout(*m, false);
    ASSERT_EQ(l.info.size(), 2u);
    EXPECT_EQ(l.info[0].text, w.gs().texts[game::TextKey::L_TRANSLATE_WELSH_1]);
    // The first line is a quarter of the way down a height of 202, at 50.5, and the second 10 px
    // lower at 60.5.
    EXPECT_DOUBLE_EQ(l.info[0].y, 202 * 0.25);
    EXPECT_DOUBLE_EQ(l.info[1].y, 202 * 0.25 + 10);
    EXPECT_EQ(l.info[0].colour, w.gs().col_menu_hi);
}

TEST(MenuActions, SubScreensAreHandedTheMenuAndRowTheyCameFrom) {
    // Both define screens are the same kind and differ by their type text. With pause_menu set,
    // the screen must also be marked as a GUI one.
    struct Case {
        int id;
        rt::KindId kind;
        const char* type;
        int pause_menu, is_gui;
    } cases[] = {
        {game::SHOW_CONTROLS_MENU, game::kShowControls, "", 0, 0},
        {game::HOW_TO_PLAY_MENU, game::kHowTo, "", 0, 0},
        {game::DEFINE_KEYS_MENU, game::kDefineControls, "KEYS", 0, 0},
        {game::DEFINE_JOYPAD_MENU, game::kDefineControls, "JOYPAD", 1, 1},
    };
    for (const Case& c : cases) {
        MenuWorld w;
        // Set before the screen is created, because creation is when it copies the menu and row to
        // return to.
        w.gs().menu.MENU = game::CONTROLS_MENU;
        w.gs().menu.OPT = 2;
        game::menu_create_menu(w.world(), c.id, c.pause_menu);
        auto* s = static_cast<game::SubScreen*>(w.world().first(c.kind));
        ASSERT_NE(s, nullptr) << c.id;
        EXPECT_EQ(s->menu_option_recreate, c.id);
        EXPECT_EQ(s->menu_done, game::CONTROLS_MENU);
        EXPECT_EQ(s->menu_done_option, 2);
        if (c.kind == game::kDefineControls) {
            EXPECT_EQ(static_cast<game::DefineControls*>(s)->type, c.type);
        }
        EXPECT_EQ(s->pause_menu, c.pause_menu);
        EXPECT_EQ(s->isGui, c.is_gui);
    }
}

TEST(MenuActions, ResumeEndsThePause) {
    MenuWorld w;
    // Some other object for the pause to switch off. It must be active again once the pause has
    // ended.
    rt::Instance* other = w.world().create(game::kFadeIn, 0, 0);
    ASSERT_TRUE(game::start_pause(w.world()));
    // Changed during the pause, as the options there allow: the new speed has to be applied on
    // resuming, where setting 5 gives 45 frames a second.
    w.gs().opt.opt_gamespeed = 5;
    w.g.step();
    w.tap(Control::kSelect);  // RESUME
    // The menu and the pause object are separate instances, and one left behind would keep the
    // game halted or the rows on screen.
    EXPECT_FALSE(w.world().any(game::kPauseMenu));
    EXPECT_FALSE(w.world().any(game::kPause));
    EXPECT_TRUE(other->active());
    EXPECT_EQ(w.world().room_speed, 45);
}

TEST(MenuActions, LeavingADemoStageOpensTheTitleOnTheDemoMenu) {
    MenuWorld w;
    // Set before the menu opens, because the rows are built then and the second one has to be the
    // way out of the demo.
    w.gs().sw.demo_mode = true;
    game::Menu* m = w.open(game::kLevelMenu, game::MENU_TYPE_GAME_OVER, 2);
    w.gs().menu.OPT = 1;  // EXIT
    w.tap(Control::kSelect);
    EXPECT_EQ(m->exiting, 1);
    // A note for the title room: the current menu goes away with this room, so the wish to land on
    // the demo menu is kept in the shared state.
    EXPECT_EQ(w.gs().menu.skip_to_menu, game::DEMO_MENU_ID);
    w.g.step(30);
    EXPECT_EQ(w.world().room(), game::kTitleRoom);
    EXPECT_EQ(w.menu_id(), game::DEMO_MENU);
    // Used up on arrival, so the next visit to the title starts on the main menu again.
    EXPECT_EQ(w.gs().menu.skip_to_menu, 0);
}

}  // namespace
