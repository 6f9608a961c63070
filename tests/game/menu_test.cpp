#include "game/frontend/menu.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/inputs.hpp"
#include "game/framework/language.hpp"
#include "game/framework/stage_end.hpp"
#include "game/framework/state.hpp"
#include "game/frontend/standin_screens.hpp"
#include "game/kinds.hpp"
#include "support/game_world.hpp"
#include "support/temp_dir.hpp"

namespace {

using game::MenuRow;

enum class Control { kUp, kDown, kLeft, kRight, kSelect, kBack };

// Where the player's presses come from.
enum class Source {
    kBoundKeys,  // the bound keys: arrows, Z (select), X (back)
    kMenuKeys,   // the arrows with Enter and Escape
    kPad,        // the active pad: d-pad, the bound jump and fire buttons
    kTouch,      // the touch controls' virtual keys: arrows, Enter, Escape
};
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

struct MenuWorld {
    test::TempDir dir;
    test::GameWorld g{{.built_sprites = true, .world_assets = true}};
    Source source = Source::kBoundKeys;
    std::vector<int> touch_keys;  // virtual key ids by control

    explicit MenuWorld(Source s = Source::kBoundKeys) : source(s) {
        game::GameState& gs = g.gs;
        gs.texts.dir = GAME_ASSET_DIR "/texts";
        gs.opt.opt_language = 1;
        game::set_language_text(gs);
        if (s == Source::kPad) {
            g.headless().input().sim_pad_connect(0);
            gs.input.joy_pad = 0;
        }
        if (s == Source::kTouch) {
            const int keys[] = {rt::vk::kUp,    rt::vk::kDown,  rt::vk::kLeft,
                                rt::vk::kRight, rt::vk::kEnter, rt::vk::kEscape};
            for (int i = 0; i < 6; ++i)
                touch_keys.push_back(g.headless().input().add_virtual_key(
                    {static_cast<double>(i) * 40, 150, 30, 30, keys[i]}));
        }
        // An empty room to hold the menus.
        rt::RoomData room;
        room.id = 500;
        room.name = "rm_menu_test";
        g.world().add_room(room);
        g.world().goto_room(500);
        g.step();
    }

    rt::World& world() { return g.world(); }
    game::GameState& gs() { return g.gs; }

    void set(Control c, bool down) {
        const int i = static_cast<int>(c);
        switch (source) {
            case Source::kBoundKeys: {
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
                g.headless().input().sim_touch(i + 1, i * 40 + 15, 165, down);
                break;
        }
    }
    void hold(Control c) { set(c, true); }
    void release(Control c) { set(c, false); }
    // Presses for one frame, then releases for one.
    void tap(Control c) {
        hold(c);
        g.step();
        release(c);
        g.step();
    }

    game::Menu* menu() { return static_cast<game::Menu*>(world().first(game::kMenu)); }
    // A menu of `kind` for `type`, as its creator makes it, then `frames` frames.
    game::Menu* open(rt::KindId kind, int type, int frames = 1) {
        gs().menu.MENU_TYPE = type;
        gs().menu.MENU = 0;
        gs().menu.OPT = 0;
        auto* m = world().create_as<game::Menu>(kind, 0, 0);
        g.step(frames);
        return m;
    }
    game::Menu* title(int frames = 1) {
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
        w.g.step(10);
        EXPECT_EQ(w.opt(), 1) << source_name(s);
        w.release(Control::kDown);
        w.g.step();
        w.tap(Control::kDown);
        EXPECT_EQ(w.opt(), 2) << source_name(s);
        // Up past the first row stays on it.
        for (int i = 0; i < 4; ++i) w.tap(Control::kUp);
        EXPECT_EQ(w.opt(), 0) << source_name(s);
        // Down past the last row stays on it (PLAY .. EXIT: 7 rows).
        for (int i = 0; i < 10; ++i) w.tap(Control::kDown);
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
            w.g.step();
            // Pause while ducking: the pause menu opens with down held.
            w.open(game::kPauseMenu, game::MENU_TYPE_PAUSE, 10);
            EXPECT_EQ(w.menu_id(), 0) << source_name(s) << " " << c.what;
            EXPECT_EQ(w.opt(), 0) << source_name(s) << " " << c.what;
            EXPECT_EQ(w.menu()->transition, 0) << source_name(s) << " " << c.what;
            w.release(c.held);
            w.g.step();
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
        EXPECT_EQ(w.gs().opt.opt_music, 5) << source_name(s);
        w.release(Control::kSelect);
        w.g.step();
        EXPECT_EQ(w.gs().opt.opt_music, 5) << source_name(s);
    }
}

TEST(MenuNavigation, InputTakenAgain38FramesAfterAChoice) {
    MenuWorld w;
    w.title();
    w.tap(Control::kDown);  // CONTROLS
    w.hold(Control::kSelect);
    w.g.step();  // the choice
    w.release(Control::kSelect);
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
        w.g.step(25);
        ASSERT_EQ(w.menu(), nullptr) << source_name(s) << ": the screen replaced the menu";
        ASSERT_TRUE(w.world().any(game::kShowControls));
        // Back leaves the screen and stays held.
        w.hold(Control::kBack);
        w.g.step(30);
        EXPECT_FALSE(w.world().any(game::kShowControls)) << source_name(s);
        ASSERT_NE(w.menu(), nullptr);
        EXPECT_EQ(w.menu_id(), game::CONTROLS_MENU) << source_name(s);
        EXPECT_EQ(w.opt(), 0) << source_name(s);
        EXPECT_EQ(w.menu()->transition, 0) << source_name(s);
        w.release(Control::kBack);
        w.g.step();
        // The hand-back takes input at once, and BACK from there leads to row 0 of the main menu.
        w.tap(Control::kBack);
        w.settle();
        EXPECT_EQ(w.menu_id(), game::MAIN_MENU) << source_name(s);
        EXPECT_EQ(w.opt(), 0) << source_name(s);
    }
}

TEST(MenuNavigation, HandBackTakesInputAtOnce) {
    MenuWorld w;
    w.title();
    game::menu_create_menu(w.world(), game::HOW_TO_PLAY_MENU, 0);
    w.gs().menu.MENU = game::CONTROLS_MENU;
    w.gs().menu.OPT = 2;
    auto* screen = static_cast<game::SubScreen*>(w.world().first(game::kHowTo));
    ASSERT_NE(screen, nullptr);
    screen->menu_done = game::CONTROLS_MENU;
    screen->menu_done_option = 2;
    w.world().destroy(w.menu());
    w.g.step();
    w.tap(Control::kUp);  // the press that leaves the screen
    ASSERT_NE(w.menu(), nullptr);
    EXPECT_GT(w.menu()->fadein, 0);
    w.tap(Control::kUp);
    EXPECT_EQ(w.menu_id(), game::CONTROLS_MENU);
    EXPECT_EQ(w.opt(), 1) << "moved during the fade-in";
}

// --- Layout -------------------------------------------------------------------------------------

TEST(MenuLayout, RowsOfPopupsAndThePauseMenu) {
    MenuWorld w;
    game::Menu* popup = w.open(game::kLevelMenu, game::MENU_TYPE_GAME_CLEAR_AGAIN, 1);
    game::MenuLayout l = game::menu_layout(*popup, true);
    ASSERT_EQ(l.rows.size(), 3u);
    const double ys[] = {76, 88, 100};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(l.rows[i].y, ys[i]);
        EXPECT_EQ(l.rows[i].x, 294);
        EXPECT_EQ(l.rows[i].align, game::kAlignRight);
    }
    w.world().destroy(popup);
    game::Menu* pause = w.open(game::kPauseMenu, game::MENU_TYPE_PAUSE, 1);
    l = game::menu_layout(*pause, true);
    ASSERT_EQ(l.rows.size(), 5u);
    EXPECT_EQ(l.rows.front().y, 85);
    EXPECT_EQ(l.rows.back().y, 149);
    EXPECT_EQ(l.rows.front().x, 180);
    EXPECT_EQ(l.rows.front().colour, w.gs().col_menu_hi);
    EXPECT_EQ(l.rows[1].colour, rt::kWhite);
}

TEST(MenuLayout, CursorsStandOffTheLabel) {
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
        if (c.xs.size() == 2) EXPECT_EQ(l.cursors[1].xscale, -1) << c.label;
    }
}

TEST(MenuLayout, FadeShiftsAndFadesTheList) {
    MenuWorld w;
    game::Menu* m = w.title();
    m->fadein = 19;
    game::MenuLayout l = game::menu_layout(*m, false);
    EXPECT_DOUBLE_EQ(l.shift, 9.025);
    EXPECT_DOUBLE_EQ(l.rows[0].x, 180 + 9.025);
    EXPECT_DOUBLE_EQ(l.cursors[0].alpha, 1.0 / 20);
    EXPECT_DOUBLE_EQ(l.rows[0].alpha, 1.0 / 20);
    m->fadein = 0;
    m->fadeout = 10;
    l = game::menu_layout(*m, false);
    EXPECT_DOUBLE_EQ(l.cursors[0].alpha, 0.5);
    EXPECT_DOUBLE_EQ(l.rows[0].alpha, 20.0 / 30);
}

TEST(MenuLayout, UnknownMenuReadsAsMenuZeroAndARowPastTheEndAsTheLast) {
    MenuWorld w;
    game::Menu* m = w.open(game::kLevelMenu, game::MENU_TYPE_GAME_OVER, 1);
    w.gs().menu.MENU = game::OPTIONS_MENU;  // a popup's set holds no options menu
    w.gs().menu.OPT = 9;
    const game::MenuLayout l = game::menu_layout(*m, true);
    ASSERT_EQ(l.rows.size(), 2u);
    EXPECT_EQ(l.rows[1].colour, w.gs().col_menu_hi);
    w.g.step();
    EXPECT_EQ(w.menu_id(), 0);
    EXPECT_EQ(w.opt(), 1);
}

}  // namespace
