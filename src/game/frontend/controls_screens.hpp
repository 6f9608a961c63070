// The title's sub-screens, each shown in place of the title menu and handing back to it: the
// show-controls page (`show_controls`: the keys and pad buttons in use, in two columns), the
// define-controls screen (`define_controls`: the six keys or the two pad buttons asked one by
// one, then kept or asked again) and the how-to-play page (`how_to`: one picture).
//
// The menu engine opens each through menu_create_menu, handing it the menu and row it came from;
// the title flow opens the show-controls page itself, which then leads to the how-to-play page.
// A screen that hands back makes a new title menu on that menu and row, fading in; that menu
// acts on no input held from the screen (a key that closed the screen, a kept answer, Escape)
// until it is released.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/framework/language.hpp"
#include "game/framework/text.hpp"
#include "game/frontend/menu.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace game {

struct GameState;

// The picture of the how-to-play page.
inline constexpr const char* kSprHowTo = "spr_how_to";

// A screen opened in place of a menu. `menu_option_recreate` is the pseudo menu id it was
// opened as (-1 from the title flow); `menu_done` and `menu_done_option` the menu and row it
// hands back to; `menu_rows` the rows the replaced menu remembered for the way back, which the
// new menu remembers in turn.
class SubScreen : public rt::Instance {
  public:
    int menu_option_recreate = -1;
    int menu_done = 0, menu_done_option = 0;
    RememberedRows menu_rows{};
    int pause_menu = 0;
    int isGui = 0;
};

// Makes a new title menu on the screen's menu_done and menu_done_option with its menu_rows,
// fading in with input taken, and removes the screen.
void hand_back_to_menu(SubScreen& screen);

// --- Show controls --------------------------------------------------------------------------

// The page's lines: a label and a value each; the two headings carry no value, a gap line is
// kGapLine, an empty line nothing.
inline constexpr const char* kGapLine = "*";
struct ControlsLine {
    std::string label;  // left column
    std::string value;  // right column, "" for none
    bool heading = false;
};
// The sixteen lines for the bindings and language in force: the keyboard heading, the six keys,
// pause (always shown as Escape), then the pad heading, moving, the jump, fire and pause buttons.
std::vector<ControlsLine> show_controls_lines(const GameState& gs);

// Where each column's text lands.
struct ControlsText {
    std::string text;
    double x = 0, y = 0;
    int align = kAlignLeft;
    rt::Rgb colour = rt::kWhite;
};
struct ControlsPage {
    double left = 0, right = 0;  // x of the labels' start and of the values' end
    std::vector<ControlsText> texts;
};
// The page laid out: labels from `left`, values ending at `right`. Both columns stand at x 70
// and 290 unless a row would leave less than one character between its label and its value;
// then both move out by the same amount, just far enough, at most to the screen's edges.
ControlsPage show_controls_layout(const GameState& gs, const std::vector<ControlsLine>& lines);

class ShowControls : public SubScreen {
  public:
    std::vector<ControlsLine> lines;
    int to_how_to_play = 0;  // 1 in the title flow: go on to the how-to-play page

    void on_create() override;  // show_controls_init
    void on_step() override;    // show_controls_step
    void on_draw() override;
    void on_draw_gui() override;  // the same page again, at the same place
};

// The title flow's way in: a show-controls page that goes on to the how-to-play page, which hands
// back to the main menu's first row. Returns the page, or nullptr when it could not be made.
ShowControls* open_title_controls(rt::World& world);

// --- Define controls ------------------------------------------------------------------------

// The most entries a definition asks for (the six keys).
inline constexpr int kMaxDefinedControls = 6;

class DefineControls : public SubScreen {
  public:
    std::string type;                                // "KEYS" or "JOYPAD"
    int keys = 0;                                    // entries asked
    std::array<TextKey, kMaxDefinedControls> key{};  // the name of each asked entry
    int key_no = 0;                                  // entries captured so far
    std::array<int, kMaxDefinedControls> keys_entered{};
    int last_key = -1;
    std::array<double, kMaxDefinedControls> key_alpha{};
    int step = 0;
    // Pad buttons held in the frame before (the capturable ones and the pause button), so a
    // button counts as pressed only in the frame it goes down.
    std::array<bool, 8> buttons_were_held{};
    bool pause_button_was_held = true;

    void on_create() override;  // define_controls_init
    void on_step() override;    // define_controls_step
    void on_draw() override;
    void on_draw_gui() override;  // the same page again, at the same place
};

// Second set-up, once `type` is set: "KEYS" asks six keys, "JOYPAD" two buttons (any other type
// reads as "KEYS").
void define_controls_init2(DefineControls& d);
// True when `code` is not among the entries captured so far.
bool validate_key(const DefineControls& d, int code);
// The first of the capturable pad buttons (GameState::joypad_button) that went down in this frame
// on the active pad, or -1 (none, or no active pad). Start and the d-pad are never captured.
int get_joypad_button_press(DefineControls& d);
// The key that keeps the entries: the first letter of the accept text of the language in force
// (Y in English, I in Welsh); Y when that text does not start with a letter, or starts with N.
int accept_key(const GameState& gs);

// What the page shows: its lines, in drawing order.
struct DefineText {
    std::string text;
    double x = 0, y = 0;
    rt::Rgb colour = rt::kWhite;
    double alpha = 1;
    bool full_font = true;  // the full-character font; else the 8 by 8 font
};
std::vector<DefineText> define_controls_layout(const DefineControls& d);

// --- How to play ----------------------------------------------------------------------------

class HowTo : public SubScreen {
  public:
    int keyhold = 1;  // input held from before the page opened is ignored until released

    void on_create() override;  // how_to_init
    void on_step() override;    // how_to_step
    void on_draw() override;    // how_to_draw
};

// `show_controls`, `how_to`, `define_controls`.
void register_controls_screen_kinds(rt::KindRegistry& kinds);

}  // namespace game
