// The level popup: a dark band on the GUI layer that slides in from the screen's left edge when a
// stage starts, after a game over and when a stage is cleared. It widens, opens, shows a big
// title and a few lines (the stage, the skill, a supporter's message and its sender), may fly in
// the five stage stars and open its menu, then closes by itself (the start popup) or stays until
// a menu choice leaves the room.
//
// Kinds: `popup` (create popup_init, step popup_step, draw GUI popup_draw) and the stars
// `level_end_star`. A popup owns its option holder, its menu and its stars, and removes them when
// it goes; a new popup replaces one still showing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/framework/text.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace game {

struct GameState;

// The band's full width and height (px), and the frames a start popup waits open.
constexpr double kPopupWidthMax = 300, kPopupHeightMax = 60;
constexpr double kStartPopupWait = 120;
// The popup's depth; its menu (kGuiMenuDepth) and its stars (one nearer each) draw over it.
constexpr double kPopupDepth = 0;
// The stars' frame on which a won star has lit up.
constexpr double kStarLitFrame = 13;

inline constexpr const char* kSprPopupBorder = "spr_popup_border_top";
inline constexpr const char* kSprLevelEndStar = "level_end_star";

// Modes the band goes through, in order.
enum PopupMode : int {
    MODE_APPEAR = 0,       // widening
    MODE_HEIGHT_UP = 1,    // opening
    MODE_WAIT = 2,         // open: the menu and the stars come now
    MODE_HEIGHT_DOWN = 3,  // closing
    MODE_DISAPPEAR = 4,    // narrowing, then gone
};

// What the sender picks are about: the start, a game over, a clear.
enum MessageType : int { kMessageStart = 1, kMessageFail = 2, kMessageClear = 3 };

// One text line: left-aligned (align 0) from x px right of the band's left end, or right-aligned
// (align 2) ending x px (negative) from its right end; drawn y px below the band's top + 10.
struct PopupLine {
    std::string text;
    double x = 0, y = 0;
    int align = kAlignLeft;
    rt::Rgb colour = rt::kWhite;
    double alpha = 0;  // from the band's height, each step
};

class Popup : public rt::Instance {
  public:
    rt::Handle myOpts = rt::kNoone;  // an options_dummy to read value texts on
    double step = 0;
    int mode = MODE_APPEAR;
    double width = 0, widthmax = kPopupWidthMax;
    double height = 0, heightmax = kPopupHeightMax;
    double wait_step = kStartPopupWait;  // frames to wait open; 0 waits until the room ends
    double mode_wait_start = 0;          // `step` when the waiting began
    int menu = -1;                       // the MENU_TYPE of the menu to open, -1 for none
    int showstars = 0;                   // 1: the five stars fly in while waiting
    double offy = 0;                     // the band's vertical offset (px, negative higher)
    std::string main_text;
    rt::Rgb main_color = rt::kWhite;
    double main_alpha = 0;
    std::vector<PopupLine> lines;
    std::string t_skill_text;
    // The x the title must end before: its menu's cursor, or the band's body (set by the makers).
    double title_room = 0;
    // The sender lists of the last message made, with their counts.
    std::vector<std::string> msg, locn, name;
    int m = 0, l = 0, n = 0;
    // What the popup made: its menu and its stars.
    rt::Handle menu_id = rt::kNoone;
    std::vector<rt::Handle> star_ids;

    // Runs as the popup is made: its option holder. The makers set the rest in the same frame.
    void on_create() override;
    void on_step() override;      // popup_step
    void on_draw_gui() override;  // popup_draw
    // Removes the option holder, the menu and the stars the popup made.
    void on_destroy() override;
};

// A star of the clear popup: it glides to (tx, ty), halving its distance every frame along a line
// that drops a pixel for every two it travels, and a won one (`anim` 1) then lights up.
class LevelEndStar : public rt::Instance {
  public:
    double tx = 0, ty = 0;
    int anim = 0;
    void on_create() override;
    void on_step() override;  // end_level_star_step
    void on_draw_gui() override;
};

// Appends a line (alpha 0).
void popup_add_message(Popup& p, std::string text, double x, double y, int align, rt::Rgb colour);
// One frame of the band.
void popup_step(Popup& p);

// Where everything of a popup lands on the GUI layer, as popup_draw issues it.
struct PopupLayout {
    double top = 0, bottom = 0;  // the band's edges
    TextLayout title;
    bool title_small = false;  // in the small proportional font
    double title_scale = 3;
    std::vector<TextLayout> lines;
};
PopupLayout popup_layout(Popup& p);
void popup_draw(Popup& p);

// The makers, each creating a popup (replacing one still showing) and filling it.
// The stage start: mission and stage (or the boss stage and its boss), the skill, a good-luck
// message; it closes by itself.
Popup* popup_init_start(rt::World& world);
// After the last life: FAILED, the loss line, a failed message and the retry menu.
Popup* popup_init_gameover(rt::World& world);
// After a clear (also from a mission's end room): CLEAR_ or VICTORY_, the stars, a clear message
// and the menu for the stage and the campaign. In a room kept for testing, CLEAR_ alone, closing
// by itself.
Popup* popup_init_clear(rt::World& world);

// Fills the popup's lists for the language in force: the good-luck messages, the places and the
// sender names.
void msg_constructor(Popup& p);
void msg_constructor_failed(Popup& p);
void msg_constructor_clear(Popup& p);
// Picks a sender and a message of `type` and adds the message and sender lines. An empty list
// leaves its part out.
void get_message(Popup& p, int type);

// Rooms kept for testing, whose clear shows a plain CLEAR_ and saves nothing.
bool is_test_room(const rt::World& world);

void register_popup_kinds(rt::KindRegistry& kinds);

}  // namespace game
