/*
 * Plays the show-controls, define-controls and how-to-play screens with simulated keys and pad
 * buttons and checks what they show, store and hand back. ScreensWorld holds a headless game in
 * its own folder, and most tests walk it through the real title menu to a screen, tap a script of
 * presses and then look at the screen object, the options and the menu position. Input changes
 * take effect only when the game is stepped, so the number of frames between presses matters. The
 * page texts are checked through the layout functions, without drawing anything.
 */
#include "game/frontend/controls_screens.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/framework/language.hpp"
#include "game/framework/state.hpp"
#include "game/frontend/menu.hpp"
#include "game/kinds.hpp"
#include "support/game_world.hpp"
#include "support/menu_room.hpp"
#include "support/temp_dir.hpp"

namespace {

constexpr int kEnglish = 1, kWelsh = 2;
// A relative path, so it is looked up in the current working folder.
constexpr const char* kOptionsFile = "options.ini";

// The controls menu's rows.
constexpr int kShowControlsRow = 0, kDefineKeysRow = 1, kDefinePadRow = 2;

// One input of a script: a keyboard key, or a button of the pad in slot 0.
struct Press {
    // Which set of codes this belongs to depends on pad; ScreensWorld::set reads both and sends
    // the press to the right device.
    int code;
    bool pad = false;
};
Press key(int code) {
    return {code, false};
}
Press button(int code) {
    return {code, true};
}

// The folder is declared before the game so that it is built first and removed last. Tests that
// need a clean start build a new ScreensWorld, since bindings, menu position and the options file
// all live on within one.
struct ScreensWorld {
    test::TempDir dir;
    test::GameWorld g{{.built_sprites = true, .world_assets = true}};

    // The language is chosen before the room is entered, so everything made in the room finds its
    // texts in place. The pad needs both lines: one plugs it into slot 0 of the simulated input,
    // the other tells the game to read that slot.
    explicit ScreensWorld(int language = kEnglish, bool pad = true) {
        test::use_language(g.gs, language);
        if (pad) {
            g.headless().input().sim_pad_connect(0);
            g.gs.input.joy_pad = 0;
        }
        test::enter_empty_room(g, "rm_screens_test");
    }

    rt::World& world() { return g.world(); }
    game::GameState& gs() { return g.gs; }
    // Gives null while a screen has taken the menu's place, which several tests rely on. The
    // object is looked up anew on each call, because the menu that comes back after a screen is
    // not the one that left.
    game::Menu* menu() { return static_cast<game::Menu*>(world().first(game::kMenu)); }
    template <class T>
    T* screen(rt::KindId kind) {
        // The cast is unchecked, so the caller must pass the kind that belongs to T. With no such
        // instance the result is null.
        return static_cast<T*>(world().first(kind));
    }
    bool any_screen() {
        return world().any(game::kShowControls) || world().any(game::kDefineControls) ||
               world().any(game::kHowTo);
    }

    // Only changes whether the input is down; the game notices at the next step. An input stays
    // down until it is released, which is how the tests carry a press from one screen into the
    // next.
    void set(Press p, bool down) {
        if (p.pad) {
            g.headless().input().sim_pad_button(0, p.code, down);
        } else {
            down ? g.headless().hold(p.code) : g.headless().release(p.code);
        }
    }
    void hold(Press p) { set(p, true); }
    void release(Press p) { set(p, false); }
    // Takes two frames, one with the input down and one with it up. The second frame makes a
    // following tap of the same input a new press, as in W, W, and it also counts towards anything
    // timed in frames, such as the fade of a captured line.
    void tap(Press p) {
        hold(p);
        g.step();
        release(p);
        g.step();
    }
    // Reads the binding at the time of the call, so after new keys have been kept this gives the
    // new key. Codes are stored as double in the options, hence the cast.
    Press select() { return key(static_cast<int>(gs().opt.opt_key_jump)); }
    Press down() { return key(static_cast<int>(gs().opt.opt_key_down)); }

    // The title menu on the controls menu, as the player reaches it.
    void to_controls_menu() {
        // The menu opens on its first row, so one down reaches the controls entry, and the 40
        // frames let the change of menu finish before anything else is pressed. The function
        // returns void because ASSERT_EQ can only be used in such functions.
        game::t2_init_menu(world());
        g.step();
        tap(down());
        tap(select());
        g.step(40);
        ASSERT_EQ(gs().menu.MENU, game::CONTROLS_MENU);
    }
    // Chooses a row of the controls menu and waits until its screen has replaced the menu. The
    // options file the choice writes is removed, so a file found later was written by the screen.
    void open_row(int row) {
        // Rows count from 0, so the row number is also the number of downs: kDefinePadRow, 2,
        // takes two.
        to_controls_menu();
        for (int i = 0; i < row; ++i) tap(down());
        tap(select());
        g.step(25);
        ASSERT_EQ(menu(), nullptr);
        // A file that does not exist is no error here; remove then just returns false.
        std::filesystem::remove(kOptionsFile);
    }
};

// Finds a row by its exact y, which works because rows sit at whole pixel positions. Headings are
// left-aligned too, so this also finds GAMEPAD at 143. An empty string means there is no
// left-aligned text at that height.
std::string label_of(const game::ControlsPage& page, double y) {
    for (const game::ControlsText& t : page.texts)
        if (t.y == y && t.align == game::kAlignLeft) return t.text;
    return "";
}
// The counterpart for the right column. A heading has no value, so its height gives an empty
// string.
std::string value_of(const game::ControlsPage& page, double y) {
    for (const game::ControlsText& t : page.texts)
        if (t.y == y && t.align == game::kAlignRight) return t.text;
    return "";
}

// --- Show controls -----------------------------------------------------------------------------

TEST(ShowControls, LinesByBindingsAndLanguage) {
    // A null binding leaves the default options alone. The expected columns follow from 8 pixels a
    // character: JUMP / MENU SEL (15) and RIGHT CONTROL (13) take 224 pixels, plus an 8 pixel gap
    // makes 232, while 70 to 290 offers 220. The missing 12 are split evenly, giving 64 and 296.
    // The longest Welsh pair, 21 and 18 characters, needs 320 and so gets 20 to 340.
    struct Case {
        const char* what;
        int language;
        double game::Options::*binding;
        double code;
        double left, right;  // the columns, moved out just far enough
        double row_y;        // a row to read
        const char* label;
        const char* value;
    } cases[] = {
        {"English at rest", kEnglish, nullptr, 0, 70, 290, 63, "UP", "UP ARROW"},
        {"the pause row shows Escape", kEnglish, &game::Options::opt_key_pause, 'P', 70, 290, 123,
         "PAUSE", "ESC"},
        {"pad pause", kEnglish, nullptr, 0, 70, 290, 187, "PAUSE", "START"},
        {"a long key on jump", kEnglish, &game::Options::opt_key_jump, 163, 64, 296, 103,
         "JUMP / MENU SEL", "RIGHT CONTROL"},
        {"a letter", kEnglish, &game::Options::opt_key_fire, 'K', 70, 290, 113, "FIRE / MENU BACK",
         "K"},
        {"a pad button", kEnglish, &game::Options::opt_joy_fire, 32775, 70, 290, 177,
         "FIRE / MENU BACK", "L2"},
        {"Welsh at rest", kWelsh, nullptr, 0, 70, 290, 93, "DE", "SAETH DE"},
        {"Welsh pad pause", kWelsh, nullptr, 0, 70, 290, 187, "RHEWI", "CYCHWYN"},
        {"Welsh fire, a long key", kWelsh, &game::Options::opt_key_fire, 163, 60, 300, 113,
         "SAETHU/DEWISLEN 'NÔL", "RHEOLI DE"},
        {"Welsh, the longest label and key", kWelsh, &game::Options::opt_key_jump, 44, 20, 340, 103,
         "NEIDIO/DEWIS DEWISLEN", "ARGRAFFWCH Y SGRIN"},
    };
    // No screen is opened here; lines and layout are worked out from the game state alone, so
    // changing the option beforehand is enough.
    for (const Case& c : cases) {
        ScreensWorld w(c.language);
        if (c.binding) w.gs().opt.*c.binding = c.code;
        const std::vector<game::ControlsLine> lines = game::show_controls_lines(w.gs());
        // Fatal, because the row heights expected below hold only for the full list of lines.
        ASSERT_EQ(lines.size(), 16u) << c.what;
        const game::ControlsPage page = game::show_controls_layout(w.gs(), lines);
        EXPECT_EQ(page.left, c.left) << c.what;
        EXPECT_EQ(page.right, c.right) << c.what;
        EXPECT_EQ(label_of(page, c.row_y), c.label) << c.what;
        EXPECT_EQ(value_of(page, c.row_y), c.value) << c.what;
        // Every row keeps one character at least between its label and its value, and the
        // tightest row just that once the columns have moved out.
        double tightest = 1e9;
        // Each value is paired with the label at the same height. Labels grow rightwards from the
        // left column and values grow leftwards from the right one, so the space between them is
        // what both leave free. The length must count characters, not bytes: the Ô in the Welsh
        // fire label takes one 8 pixel cell although it is stored as more than one byte.
        for (const game::ControlsText& v : page.texts) {
            if (v.align != game::kAlignRight) continue;
            const std::string label = label_of(page, v.y);
            const double label_end = page.left + 8 * game::text_length(label);
            const double value_start = page.right - 8 * game::text_length(v.text);
            EXPECT_GE(value_start - label_end, 8) << c.what << ": " << label;
            EXPECT_GE(page.left, 0) << c.what;
            EXPECT_LE(page.right, 360) << c.what;
            tightest = std::min(tightest, value_start - label_end);
        }
        // Columns still at 70 may leave more room than needed, so the exact gap is only demanded
        // once they have moved. A larger gap would mean that they moved further than the longest
        // pair asks for.
        if (c.left < 70) {
            EXPECT_EQ(tightest, 8) << c.what;
        }
    }
}

// Rows are 10 pixels apart and the first row of a block lies 14 below its heading. From the
// heading at 49 the seven keys run from 63 to 123, the empty line puts the pad's heading at 143,
// and its four rows run from 157 to 187.
TEST(ShowControls, HeadingsGapsAndRowsDownThePage) {
    ScreensWorld w;
    const game::ControlsPage page =
        game::show_controls_layout(w.gs(), game::show_controls_lines(w.gs()));
    // The heading, a gap, seven keys, an empty line, the pad's heading, a gap, four rows.
    ASSERT_FALSE(page.texts.empty());
    EXPECT_EQ(page.texts[0].text, "KEYBOARD");
    EXPECT_EQ(page.texts[0].y, 49);
    EXPECT_EQ(page.texts[0].colour, w.gs().col_menu_hi);
    EXPECT_EQ(label_of(page, 123), "PAUSE");  // the last key, then the empty line
    EXPECT_EQ(label_of(page, 143), "GAMEPAD");
    EXPECT_EQ(label_of(page, 157), "MOVE");
    EXPECT_EQ(value_of(page, 157), "STICK / D-PAD");
    EXPECT_EQ(value_of(page, 167), "A");
    for (const game::ControlsText& t : page.texts) {
        if (t.align == game::kAlignRight) {
            EXPECT_EQ(t.colour, (rt::Rgb{255, 255, 0})) << t.text;
        }
    }
}

// --- Define controls ---------------------------------------------------------------------------

enum class Outcome {
    kAsking,      // still on the screen, this many entries captured
    kConfirming,  // all captured, the prompt shown
    kKept,        // the bindings stored and written, the menu back
    kLeft,        // the menu back, nothing stored
    kAgain,       // a fresh screen, nothing stored
};

// Each row opens the screen through the menu, taps its script and compares the options before and
// after. A repeated entry is refused without moving on, so W, S, W, A leaves three captured. For
// keys the press that completes the set is also read as the answer, so a sixth key Y keeps at once
// and N starts over. For the pad the completing button is no answer: a later press of the first
// captured button keeps, and the second starts over.
TEST(DefineControls, CaptureTable) {
    constexpr int W = 'W', S = 'S', A = 'A', D = 'D', J = 'J', K = 'K';
    constexpr int kEsc = rt::vk::kEscape;
    constexpr int kPadA = rt::gp::kFace1, kPadB = rt::gp::kFace2, kPadX = rt::gp::kFace3;
    constexpr int kStart = rt::gp::kStart;
    struct Case {
        const char* what;
        int row;
        int language;
        std::vector<Press> presses;
        Outcome outcome;
        // Compared for kConfirming as well; the other outcomes do not read it.
        int captured;  // kAsking: entries captured
        // Used for kKept only, in the order of the arrays below: up, down, left, right, jump, fire
        // for the keys, and jump, fire for the pad. It must not be longer than the array it is
        // compared with.
        std::vector<int> stored;
    } cases[] = {
        {"six keys, then Y",
         kDefineKeysRow,
         kEnglish,
         {key(W), key(S), key(A), key(D), key(J), key(K), key('Y')},
         Outcome::kKept,
         6,
         {W, S, A, D, J, K}},
        {"a key twice is refused",
         kDefineKeysRow,
         kEnglish,
         {key(W), key(W)},
         Outcome::kAsking,
         1,
         {}},
        {"a duplicate later on",
         kDefineKeysRow,
         kEnglish,
         {key(W), key(S), key(W), key(A)},
         Outcome::kAsking,
         3,
         {}},
        {"Escape after all six",
         kDefineKeysRow,
         kEnglish,
         {key(W), key(S), key(A), key(D), key(J), key(K), key(kEsc)},
         Outcome::kLeft,
         0,
         {}},
        {"the pad's pause before any key",
         kDefineKeysRow,
         kEnglish,
         {button(kStart)},
         Outcome::kLeft,
         0,
         {}},
        {"the pad's pause at the prompt",
         kDefineKeysRow,
         kEnglish,
         {key(W), key(S), key(A), key(D), key(J), key(K), button(kStart)},
         Outcome::kLeft,
         0,
         {}},
        {"Y completing the six keeps at once",
         kDefineKeysRow,
         kEnglish,
         {key(W), key(S), key(A), key(D), key(J), key('Y')},
         Outcome::kKept,
         6,
         {W, S, A, D, J, 'Y'}},
        {"N completing the six starts over",
         kDefineKeysRow,
         kEnglish,
         {key(W), key(S), key(A), key(D), key(J), key('N')},
         Outcome::kAgain,
         0,
         {}},
        {"N at the prompt",
         kDefineKeysRow,
         kEnglish,
         {key(W), key(S), key(A), key(D), key(J), key(K), key('N')},
         Outcome::kAgain,
         0,
         {}},
        {"other keys at the prompt do nothing",
         kDefineKeysRow,
         kEnglish,
         {key(W), key(S), key(A), key(D), key(J), key(K), key('Q'), key(W), key(rt::vk::kEnter)},
         Outcome::kConfirming,
         6,
         {}},
        {"a captured Y answers the prompt",
         kDefineKeysRow,
         kEnglish,
         {key('Y'), key(S), key(A), key(D), key(J), key(K), key('Y')},
         Outcome::kKept,
         6,
         {'Y', S, A, D, J, K}},
        {"Welsh: Y does nothing",
         kDefineKeysRow,
         kWelsh,
         {key(W), key(S), key(A), key(D), key(J), key(K), key('Y')},
         Outcome::kConfirming,
         6,
         {}},
        {"Welsh: I keeps",
         kDefineKeysRow,
         kWelsh,
         {key(W), key(S), key(A), key(D), key(J), key(K), key('I')},
         Outcome::kKept,
         6,
         {W, S, A, D, J, K}},
        {"Welsh: N starts over",
         kDefineKeysRow,
         kWelsh,
         {key(W), key(S), key(A), key(D), key(J), key(K), key('N')},
         Outcome::kAgain,
         0,
         {}},
        {"pad buttons do nothing on the keys",
         kDefineKeysRow,
         kEnglish,
         {button(kPadA), button(kPadB)},
         Outcome::kAsking,
         0,
         {}},
        {"two buttons, then the first",
         kDefinePadRow,
         kEnglish,
         {button(kPadB), button(kPadX), button(kPadB)},
         Outcome::kKept,
         2,
         {kPadB, kPadX}},
        {"two buttons, then the second",
         kDefinePadRow,
         kEnglish,
         {button(kPadB), button(kPadX), button(kPadX)},
         Outcome::kAgain,
         0,
         {}},
        {"a button twice is refused",
         kDefinePadRow,
         kEnglish,
         {button(kPadA), button(kPadA)},
         Outcome::kAsking,
         1,
         {}},
        {"the completing button is no answer",
         kDefinePadRow,
         kEnglish,
         {button(kPadA), button(kPadX)},
         Outcome::kConfirming,
         2,
         {}},
        {"a third button at the prompt",
         kDefinePadRow,
         kEnglish,
         {button(kPadA), button(kPadX), button(kPadB)},
         Outcome::kConfirming,
         2,
         {}},
        {"start and the d-pad are never taken",
         kDefinePadRow,
         kEnglish,
         {button(rt::gp::kPadU), button(rt::gp::kSelect), button(kPadX)},
         Outcome::kAsking,
         1,
         {}},
        {"the pad's pause before a button",
         kDefinePadRow,
         kEnglish,
         {button(kStart)},
         Outcome::kLeft,
         0,
         {}},
        {"the pad's pause after one",
         kDefinePadRow,
         kEnglish,
         {button(kPadA), button(kStart)},
         Outcome::kLeft,
         0,
         {}},
        {"Escape at the prompt",
         kDefinePadRow,
         kEnglish,
         {button(kPadA), button(kPadX), key(kEsc)},
         Outcome::kLeft,
         0,
         {}},
        {"keys do nothing on the pad",
         kDefinePadRow,
         kEnglish,
         {key(W), key('Y')},
         Outcome::kAsking,
         0,
         {}},
    };
    for (const Case& c : cases) {
        ScreensWorld w(c.language);
        // A copy, taken before the menu is touched. The reference named after below shows the live
        // options instead, so the two can be compared.
        const game::Options before = w.gs().opt;
        w.open_row(c.row);
        for (const Press& p : c.presses) w.tap(p);
        // One more frame after the last release, so that a menu or a new screen made in answer to
        // the press has been stepped before it is examined.
        w.g.step();
        const game::Options& after = w.gs().opt;
        const double keys[] = {after.opt_key_up,    after.opt_key_down, after.opt_key_left,
                               after.opt_key_right, after.opt_key_jump, after.opt_key_fire};
        const double pad[] = {after.opt_joy_jump, after.opt_joy_fire};
        const double old_keys[] = {before.opt_key_up,    before.opt_key_down, before.opt_key_left,
                                   before.opt_key_right, before.opt_key_jump, before.opt_key_fire};
        const double old_pad[] = {before.opt_joy_jump, before.opt_joy_fire};
        const bool on_keys = c.row == kDefineKeysRow;
        // Looked up only now, because starting over replaces the screen and a pointer taken before
        // the presses would no longer be valid.
        auto* d = w.screen<game::DefineControls>(game::kDefineControls);
        const bool written = std::filesystem::exists(kOptionsFile);
        // Both sides are tested: keeping stores the captured codes and writes the file, while
        // every other outcome must leave all eight bindings and the disk untouched, including the
        // bindings of the device that was not being defined.
        if (c.outcome == Outcome::kKept) {
            ASSERT_EQ(d, nullptr) << c.what;
            for (size_t i = 0; i < c.stored.size(); ++i)
                EXPECT_EQ(on_keys ? keys[i] : pad[i], c.stored[i]) << c.what << " entry " << i;
            EXPECT_TRUE(written) << c.what;
        } else {
            for (int i = 0; i < 6; ++i) EXPECT_EQ(keys[i], old_keys[i]) << c.what;
            for (int i = 0; i < 2; ++i) EXPECT_EQ(pad[i], old_pad[i]) << c.what;
            EXPECT_FALSE(written) << c.what << ": nothing written before keeping";
        }
        switch (c.outcome) {
            case Outcome::kKept:
            case Outcome::kLeft:
                EXPECT_EQ(d, nullptr) << c.what;
                ASSERT_NE(w.menu(), nullptr) << c.what;
                EXPECT_EQ(w.gs().menu.MENU, game::CONTROLS_MENU) << c.what;
                EXPECT_EQ(w.gs().menu.OPT, c.row) << c.what;
                break;
            // Starting over must pass on the device type and the menu row to return to, or leaving
            // the new screen would land in the wrong place. A count of 1 shows that the old screen
            // is gone.
            case Outcome::kAgain:
                ASSERT_NE(d, nullptr) << c.what;
                EXPECT_EQ(d->key_no, 0) << c.what;
                EXPECT_EQ(d->type, on_keys ? "KEYS" : "JOYPAD") << c.what;
                EXPECT_EQ(d->menu_done, game::CONTROLS_MENU) << c.what;
                EXPECT_EQ(d->menu_done_option, c.row) << c.what;
                EXPECT_EQ(w.world().count(game::kDefineControls), 1) << c.what;
                EXPECT_EQ(w.menu(), nullptr) << c.what;
                break;
            case Outcome::kAsking:
            case Outcome::kConfirming:
                ASSERT_NE(d, nullptr) << c.what;
                EXPECT_EQ(d->key_no, c.captured) << c.what;
                EXPECT_EQ(w.menu(), nullptr) << c.what;
                break;
        }
    }
}

// Does not use open_row, because the input has to stay down across the moment the screen opens.
// Only a change from up to down on the screen itself may count as a press.
TEST(DefineControls, AButtonHeldWhenTheScreenOpensIsNoPress) {
    ScreensWorld w;
    w.to_controls_menu();
    w.tap(w.down());
    w.tap(w.down());
    // Chosen with the pad's jump button, held on into the screen.
    w.hold(button(rt::gp::kFace1));
    // Covers the menu's way out and some frames on the new screen with the button still down, so a
    // held button wrongly taken as a press would show up in key_no.
    w.g.step(40);
    auto* d = w.screen<game::DefineControls>(game::kDefineControls);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->key_no, 0);
    w.release(button(rt::gp::kFace1));
    w.g.step();
    w.tap(button(rt::gp::kFace1));
    EXPECT_EQ(d->key_no, 1);
    // The pause button held into the screen likewise does not leave it until pressed anew.
    ScreensWorld v;
    v.to_controls_menu();
    v.tap(v.down());
    // Goes down before the row is chosen, so the menu has to open the screen while pause is held.
    v.hold(button(rt::gp::kStart));
    v.tap(v.select());
    v.g.step(40);
    ASSERT_TRUE(v.world().any(game::kDefineControls));
    v.release(button(rt::gp::kStart));
    v.g.step();
    // Letting go must not count as a press either; only the tap that follows leaves the screen.
    EXPECT_TRUE(v.world().any(game::kDefineControls));
    v.tap(button(rt::gp::kStart));
    EXPECT_FALSE(v.world().any(game::kDefineControls));
}

// Reads the page from the layout function after the presses. Lines appear as they are asked for:
// two captured keys give three lines, the last without a value. Once the pad's two buttons are
// captured the three prompt lines follow directly, naming those buttons as the answers.
TEST(DefineControls, LinesFadeInAgainAndThePromptFollowsTheLastLine) {
    struct Case {
        int row, language;
        std::vector<Press> presses;
        std::vector<std::string> want;  // the page's lines, in order
        double first_y;
    } cases[] = {
        {kDefineKeysRow,
         kEnglish,
         {key('W'), key(rt::vk::kRShift)},
         {"PRESS KEY FOR UP : W", "PRESS KEY FOR DOWN : RIGHT SHIFT", "PRESS KEY FOR LEFT"},
         65},
        {kDefinePadRow,
         kEnglish,
         {button(rt::gp::kFace2), button(rt::gp::kFace4)},
         {"PRESS BUTTON FOR JUMP : B", "PRESS BUTTON FOR FIRE : Y", "KEEP THESE?", "YES, PRESS B",
          "NO, PRESS Y"},
         89},
        {kDefinePadRow,
         kWelsh,
         {button(rt::gp::kFace1), button(rt::gp::kFace3)},
         {"BOTWM NEIDIO : A", "BOTWM SAETHU : X", "CADWCH Y RHAIN?", "I'W CADW, PWYSWCH A",
          "I DDECHRAU ETO, PWYSWCH X"},
         89},
    };
    for (const Case& c : cases) {
        ScreensWorld w(c.language);
        w.open_row(c.row);
        for (const Press& p : c.presses) w.tap(p);
        auto* d = w.screen<game::DefineControls>(game::kDefineControls);
        ASSERT_NE(d, nullptr);
        const std::vector<game::DefineText> page = game::define_controls_layout(*d);
        ASSERT_EQ(page.size(), c.want.size());
        for (size_t i = 0; i < page.size(); ++i) {
            EXPECT_EQ(page[i].text, c.want[i]);
            // Lines are 16 pixels apart, so the fifth line of the pad's page is at 89 + 64 = 153.
            // The x of 180 is the middle of the 360 pixel wide view.
            EXPECT_EQ(page[i].y, c.first_y + 16 * static_cast<double>(i));
            EXPECT_EQ(page[i].x, 180);
        }
        // The last line was captured a frame ago: it is fading in again.
        const size_t last = c.presses.size() - 1;
        // The index is that of the last press, not of the last line, because unanswered and prompt
        // lines come after it; this works since each press in the table is captured. The tap's
        // release frame has added one step of 0.01, and 99 more bring the line to 1. The
        // comparison has a tolerance because adding 0.01 repeatedly is not exact in binary.
        EXPECT_NEAR(page[last].alpha, 0.01, 1e-9);
        EXPECT_EQ(page[last].colour, rt::kWhite);
        w.g.step(99);
        EXPECT_NEAR(game::define_controls_layout(*d)[last].alpha, 1, 1e-9);
    }
    // The line asked is the highlighted one.
    ScreensWorld w;
    w.open_row(kDefineKeysRow);
    auto* d = w.screen<game::DefineControls>(game::kDefineControls);
    ASSERT_NE(d, nullptr);
    // With nothing captured yet the page holds just the first question.
    const std::vector<game::DefineText> page = game::define_controls_layout(*d);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].colour, w.gs().col_menu_hi);
}

TEST(DefineControls, TheKeepKeyFromTheLanguageOrY) {
    struct Case {
        const char* accept;
        int want;
    } cases[] = {
        {"Y", 'Y'}, {"I", 'I'}, {"i", 'I'}, {"", 'Y'}, {"7", 'Y'}, {"N", 'Y'}, {"Î", 'Y'},
    };
    for (const Case& c : cases) {
        ScreensWorld w;
        w.gs().texts[game::TextKey::L_ACCEPT_DEFINED_KEYS] = c.accept;
        EXPECT_EQ(game::accept_key(w.gs()), c.want) << '"' << c.accept << '"';
    }
}

// --- Hand-backs --------------------------------------------------------------------------------

// Every way a screen hands back to the title menu, with the input that closed it held on: the
// menu lands on the row the screen came from and does nothing until that input is released.
TEST(ControlsScreens, EveryHandBackWaitsForTheHeldInputToBeReleased) {
    // Written out because the table is built before any game exists to ask for its bindings. They
    // have to match the default back, select and down keys for the rows to test what their names
    // say.
    const int kBack = 'X', kSelect = 'Z', kDown = rt::vk::kDown;
    // The rows that keep a new binding are the strictest. With Y captured as the fifth key, jump,
    // the Y that answers the prompt is the menu's select key by the time the menu is back, so a
    // menu that did not wait would open the same row again. The pad's first button is in the same
    // position.
    struct Case {
        const char* what;
        int row;                     // the controls menu's row opened, or -1: the main menu's
        std::vector<Press> presses;  // tapped on the screen first
        Press held;                  // then held to leave it
        int want_menu, want_row;
    } cases[] = {
        {"show controls left with back",
         kShowControlsRow,
         {},
         key(kBack),
         game::CONTROLS_MENU,
         kShowControlsRow},
        {"show controls left with select",
         kShowControlsRow,
         {},
         key(kSelect),
         game::CONTROLS_MENU,
         kShowControlsRow},
        {"show controls left with down",
         kShowControlsRow,
         {},
         key(kDown),
         game::CONTROLS_MENU,
         kShowControlsRow},
        {"show controls left with the pad's back",
         kShowControlsRow,
         {},
         button(rt::gp::kFace3),
         game::CONTROLS_MENU,
         kShowControlsRow},
        {"define keys left with Escape",
         kDefineKeysRow,
         {},
         key(rt::vk::kEscape),
         game::CONTROLS_MENU,
         kDefineKeysRow},
        {"define keys kept with Y, bound to select",
         kDefineKeysRow,
         {key('W'), key('S'), key('A'), key('D'), key('Y'), key('K')},
         key('Y'),
         game::CONTROLS_MENU,
         kDefineKeysRow},
        {"define keys left with the pad's pause",
         kDefineKeysRow,
         {},
         button(rt::gp::kStart),
         game::CONTROLS_MENU,
         kDefineKeysRow},
        {"define pad kept with the first button, bound to select",
         kDefinePadRow,
         {button(rt::gp::kFace1), button(rt::gp::kFace3)},
         button(rt::gp::kFace1),
         game::CONTROLS_MENU,
         kDefinePadRow},
        {"define pad left with Escape",
         kDefinePadRow,
         {button(rt::gp::kFace1)},
         key(rt::vk::kEscape),
         game::CONTROLS_MENU,
         kDefinePadRow},
        {"how to play left with select", -1, {}, key(kSelect), game::MAIN_MENU, 4},
        {"how to play left with back", -1, {}, key(kBack), game::MAIN_MENU, 4},
    };
    for (const Case& c : cases) {
        ScreensWorld w;
        if (c.row >= 0) {
            w.open_row(c.row);
        } else {
            // How to play is reached from the main menu instead, where four downs lead to row 4,
            // the row expected again afterwards.
            game::t2_init_menu(w.world());
            w.g.step();
            for (int i = 0; i < 4; ++i) w.tap(w.down());  // HOW TO PLAY
            w.tap(w.select());
            w.g.step(25);
            ASSERT_TRUE(w.world().any(game::kHowTo)) << c.what;
        }
        for (const Press& p : c.presses) w.tap(p);
        // Makes sure that the preparing taps have not closed the screen already, so that it is the
        // held input that closes it.
        ASSERT_TRUE(w.any_screen()) << c.what;
        // 60 frames are enough for the screen to close, the menu to return and a held input to do
        // damage if it were taken as a press. The checks below would then see another row, another
        // menu or a transition under way.
        w.hold(c.held);
        w.g.step(60);
        EXPECT_FALSE(w.any_screen()) << c.what;
        game::Menu* m = w.menu();
        ASSERT_NE(m, nullptr) << c.what;
        EXPECT_EQ(w.gs().menu.MENU, c.want_menu) << c.what;
        EXPECT_EQ(w.gs().menu.OPT, c.want_row) << c.what;
        EXPECT_EQ(m->transition, 0) << c.what;
        // One frame with the input up ends the waiting. The down key is read from the options at
        // this point, so after the new keys are kept it is S, and a single tap must move the
        // cursor by exactly one row.
        w.release(c.held);
        w.g.step();
        // The menu takes a fresh press at once.
        w.tap(w.down());
        EXPECT_EQ(w.gs().menu.OPT, c.want_row + 1) << c.what;
    }
}

// Going back from the controls menu must land on row 1 of the main menu, even though the menu was
// rebuilt by a screen and not reached from there. The redone case checks that this survives a
// restart of the screen through N.
TEST(ControlsScreens, BackAfterAHandBackReturnsToTheMainMenusControlsRow) {
    const Press escape = key(rt::vk::kEscape);
    struct Case {
        const char* what;
        int row;  // the controls menu's row opened
        std::vector<Press> presses;
    } cases[] = {
        {"show controls", kShowControlsRow, {escape}},
        {"define keys left", kDefineKeysRow, {escape}},
        {"define keys kept",
         kDefineKeysRow,
         {key('W'), key('S'), key('A'), key('D'), key('J'), key('K'), key('Y')}},
        {"define keys redone, then left",
         kDefineKeysRow,
         {key('W'), key('S'), key('A'), key('D'), key('J'), key('K'), key('N'), escape}},
        {"define pad left", kDefinePadRow, {escape}},
    };
    for (const Case& c : cases) {
        ScreensWorld w;
        w.open_row(c.row);
        for (const Press& p : c.presses) w.tap(p);
        // Lets the menu settle after the hand-back, so that the back key tapped next is seen as a
        // new press.
        w.g.step(25);
        ASSERT_FALSE(w.any_screen()) << c.what;
        ASSERT_EQ(w.gs().menu.MENU, game::CONTROLS_MENU) << c.what;
        // Back with the bound back key, whatever the screen bound.
        w.tap(key(static_cast<int>(w.gs().opt.opt_key_fire)));
        w.g.step(40);
        EXPECT_EQ(w.gs().menu.MENU, game::MAIN_MENU) << c.what;
        EXPECT_EQ(w.gs().menu.OPT, 1) << c.what << ": the CONTROLS row, not PLAY";
    }
}

TEST(ControlsScreens, TheTitleFlowGoesOnToHowToPlayWhichIgnoresAHeldKey) {
    ScreensWorld w;
    // Opens the page directly, without a menu before it; closing it therefore leads on to how to
    // play instead of back to a menu.
    ASSERT_NE(game::open_title_controls(w.world()), nullptr);
    w.g.step(5);
    EXPECT_TRUE(w.world().any(game::kShowControls)) << "no input, the page stays";
    // A key held from before closes the page at once and is held on into how to play.
    w.hold(key('Q'));
    // One frame is enough for the page to close and for how to play to exist, with Q still down.
    w.g.step();
    EXPECT_FALSE(w.world().any(game::kShowControls));
    auto* h = w.screen<game::HowTo>(game::kHowTo);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->menu_done, game::MAIN_MENU);
    EXPECT_EQ(h->menu_done_option, 0);
    EXPECT_EQ(h->menu_option_recreate, -1);
    // Unlike the page before it, how to play must ignore a key that was down when it opened, or a
    // single press would skip both screens.
    w.g.step(60);
    EXPECT_TRUE(w.world().any(game::kHowTo)) << "the held key does not close it";
    EXPECT_EQ(w.menu(), nullptr);
    w.release(key('Q'));
    w.g.step();
    // Down is chosen on purpose: it closes the screen and is also the key that moves the menu's
    // cursor, so the row staying at 0 while it is held shows that the menu waits for its release.
    w.hold(w.down());
    w.g.step(30);
    EXPECT_FALSE(w.world().any(game::kHowTo));
    ASSERT_NE(w.menu(), nullptr);
    EXPECT_EQ(w.gs().menu.MENU, game::MAIN_MENU);
    EXPECT_EQ(w.gs().menu.OPT, 0) << "the press that left does not move the cursor";
}

}  // namespace
