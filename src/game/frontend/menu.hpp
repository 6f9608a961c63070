// The menu engine: one vertical list of text rows at a time, a cursor over it, option values
// changed in place and rows chosen. One menu instance holds a whole set of menus (built for the
// game-wide `MENU_TYPE` when it is made); the game-wide `MENU` and `OPT` say which menu of the
// set is shown and which row is current. Moving between the menus of the set fades the list out
// and in again; a row leading to a sub-screen (show controls, define keys or pad buttons, how to
// play) fades the list out and replaces the menu by that screen, which makes a new title menu
// when it closes.
//
// Three kinds share the create and the step: `menu` (the title's, drawn in the room),
// `level_menu` (a popup's) and `pause_menu` (the pause's), both drawn on the GUI layer only.
//
// Input, read as held every frame: the four directions, select (jump, and Enter and Space while
// no action binding uses them) and back (fire, and Escape likewise). Every move, option change,
// choice and back needs a fresh press: a key already held when a menu starts taking input waits
// for its release.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/frontend/menu_tables.hpp"
#include "game/frontend/options.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace game {

class SubScreen;

// Frames of each half of a transition (fade-out, then fade-in).
constexpr double kMenuSpeed = 20;
// Pixels the cursor stands off its row right after a move; it eases back a pixel a frame.
constexpr double kCursorKick = 6;
// Depth of the title's and the pause's menus; the popups' menus stay at kGuiMenuDepth.
constexpr double kMenuDepth = -50;
constexpr double kGuiMenuDepth = -1;
// Rows remembered by menu id for the way back.
constexpr int kRememberedMenus = 20;
using RememberedRows = std::array<int, kRememberedMenus>;
inline constexpr const char* kSprMenuCursor = "spr_menu_cursor";

class Menu : public rt::Instance {
  public:
    MenuSet set;
    OptionTable options;
    double men_speed = kMenuSpeed;
    double fadeout = 0, fadein = 0;
    int transition = 0;  // 1 from a choice that changes the menu until its fade-in ends
    int next_menu = 0, next_menu_opt = 0;
    double cursor_offset = 0;
    // Set by a move or an option change, and from the start; cleared on a frame with no
    // direction and no select held. No move or option change while it is set.
    int hold = 1;
    // Set by a choice, and from the start; cleared on a frame without select.
    int selecthold = 1;
    // Set by a back, and from the start; cleared on a frame without back.
    int backhold = 1;
    int active = 1;   // 0 after EXIT: no more input
    int exiting = 0;  // 1 after a choice that leaves the room: no more input
    int pause_menu = 0;
    double offy = 0;  // a popup menu's rows are moved down by this
    RememberedRows last_opt{};

    void on_create() override;  // menu_init
    void on_step() override;    // menu_step
    void on_draw() override;    // the title's menu: in the room
    void on_draw_gui() override;
    // Whether the kind draws on the GUI layer (level_menu, pause_menu).
    virtual bool gui() const { return false; }
};

class LevelMenu : public Menu {
  public:
    bool gui() const override { return true; }
};

class PauseMenu : public Menu {
  public:
    bool gui() const override { return true; }
};

// Resets the engine's fields, clears the remembered rows, fills the option table and builds the
// menus for the current MENU_TYPE. Runs at creation and again on a language change.
void menu_init(Menu& m);
// One frame of input and transition.
void menu_step(Menu& m);
// Moves the cursor by `delta` rows, held within the menu (no wrap), while the menu is active and
// no transition runs; plays the move sound in every case.
void menu_move(Menu& m, int delta);
// The current menu of the set: MENU, or menu 0 when the set does not hold MENU.
const MenuPage& current_page(const Menu& m);
// The current row: OPT held within the current menu's rows.
int current_row(const Menu& m);
// Starts a transition to row `opt` of menu `menu` (a pseudo id opens its sub-screen).
void menu_transition(Menu& m, int menu, int opt);

// Opens the sub-screen of a pseudo menu id, handing it the menu and row it was opened from
// (MENU and OPT); returns it, or nullptr when it could not be made. Run by a menu in the frame
// it removes itself (which also hands the screen its remembered rows), and by a define-controls
// screen starting over.
SubScreen* menu_create_menu(rt::World& world, int id, int pause_menu);

// The title's menu start: MENU_TYPE title, MENU 0, OPT 0, a `menu` at kMenuDepth.
Menu* t2_init_menu(rt::World& world);

// The x of the cursor of a popup menu's row whose label has `chars` characters, at rest.
double popup_cursor_x(double chars);
// The leftmost x a popup menu with these rows reaches: the cursor of its widest label, kicked out
// as after a move.
double popup_menu_left(const MenuPage& page);

// What menu_draw lays out: every row's text, place and look, the cursor copies and the info
// lines, in drawing order.
struct MenuTextPiece {
    std::string text;
    double x = 0, y = 0;
    int align = 1;
    rt::Rgb colour = rt::kWhite;
    double alpha = 1;
};
struct MenuCursorPiece {
    double x = 0, y = 0, xscale = 1, alpha = 1;
};
struct MenuLayout {
    std::vector<MenuTextPiece> rows;
    std::vector<MenuCursorPiece> cursors;
    std::vector<MenuTextPiece> info;
    double shift = 0;
};
// The layout of the current menu, on the GUI layer (`gui`) or in the room.
MenuLayout menu_layout(const Menu& m, bool gui);
// The row's label with its first "*" replaced by the value text of its option.
std::string menu_label(const Menu& m, const MenuRow& row);
// Draws menu_layout.
void menu_draw(Menu& m, bool gui);

// `menu`, `level_menu`, `pause_menu`.
void register_menu_kinds(rt::KindRegistry& kinds);

}  // namespace game
