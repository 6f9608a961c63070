/*
 * Runs the game's menus: it reads input once a step, moves the chosen row, starts that row's
 * action, and draws the rows, cursor and info lines. The menu and row in force live in the shared
 * game state (MENU and OPT), while the Menu instance holds the built pages, the fades and the hold
 * flags. A change of menu goes through menu_transition, which only starts a fade; menu_step counts
 * it down and switches at its darkest point. A negative target there replaces the menu with a
 * sub-screen, which later makes a new menu through t2_init_menu. Drawing reads a layout computed
 * afresh from the same state.
 */
#include "game/frontend/menu.hpp"

#include <algorithm>
#include <cmath>

#include "game/framework/inputs.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/framework/text.hpp"
#include "game/frontend/controls_screens.hpp"
#include "game/frontend/menu_actions.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"

namespace game {

namespace {

// Layout: rows of a centred list are this far apart (px); the room-space list's top counts
// kRoomRowTop a row.
constexpr double kRowSpacing = 16, kRoomRowTop = 12;
// Popup menus: rows this far apart, right-aligned to kPopupRight, the first kPopupTop above the
// GUI layer's middle (plus the popup's offy).
constexpr double kPopupSpacing = 12, kPopupRight = 294, kPopupTop = 37;
// The cursor sits this far below a row's top; a centred row's copies stand kCursorGap px plus
// half the label's width off the middle, a right-aligned row's one copy kCursorGap px before it.
constexpr double kCursorDrop = 7, kCursorGap = 8;
// Pixels of one character of the menu font.
constexpr double kCharWidth = 8;
// A fading list slides right by kFadeShift * (f / 2)^2 px at fade frame f.
constexpr double kFadeShift = 0.1;
// A label fades out over this many frames (its alpha (kLabelFadeFrames - fadeout) / that).
constexpr double kLabelFadeFrames = 30;
// The info lines: a quarter down the screen, the second this far below the first.
constexpr double kInfoTop = 0.25, kInfoSpacing = 10;
// Frames of the cursor's animation advanced per frame.
constexpr double kCursorAnimSpeed = 0.125;

struct Keys {
    bool up, down, left, right, select, back;
};

Keys read_keys(rt::World& w) {
    return {input_up(w),    input_down(w),       input_left(w),
            input_right(w), input_jump(w, true), input_fire(w, true)};
}

// The menu's last row whose action is MENU_BACK, or -1.
int back_row(const MenuPage& page) {
    // The index is signed so that an empty page starts at -1 and the loop is skipped.
    for (int i = static_cast<int>(page.size()) - 1; i >= 0; --i)
        if (page[i].action == "MENU_BACK") return i;
    return -1;
}

// Checks MENU before it is used as an index: a negative id, one past the set or one whose page is
// empty falls back to MAIN_MENU.
int current_menu_id(const Menu& m) {
    const int id = state(const_cast<Menu&>(m).world()).menu.MENU;
    if (id < 0 || id >= kMenuIds || m.set.pages[id].empty()) return MAIN_MENU;
    return id;
}

}  // namespace

void Menu::on_create() {
    menu_init(*this);
}

void Menu::on_step() {
    menu_step(*this);
}

// gui() selects one of the two draw events, so the menu is not drawn twice in a frame.
void Menu::on_draw() {
    if (!gui()) menu_draw(*this, false);
}

void Menu::on_draw_gui() {
    if (gui()) menu_draw(*this, true);
}

void menu_init(Menu& m) {
    GameState& gs = state(m.world());
    m.men_speed = kMenuSpeed;
    m.fadeout = m.fadein = 0;
    m.transition = 0;
    m.next_menu = m.next_menu_opt = 0;
    m.cursor_offset = 0;
    // The three hold flags start at 1, so a key still down from the previous screen does nothing
    // until it is released.
    m.hold = 1;
    m.selecthold = 1;
    m.backhold = 1;
    m.active = 1;
    m.exiting = 0;
    m.last_opt.fill(0);
    m.image_speed = kCursorAnimSpeed;
    const int type = gs.menu.MENU_TYPE;
    // This range test relies on the menu types from PAUSE to MISSION_CLEAR being numbered
    // consecutively.
    if (type >= MENU_TYPE_PAUSE && type <= MENU_TYPE_MISSION_CLEAR) m.depth = kGuiMenuDepth;
    m.options = options_init(gs);
    m.set = build_menus(gs);
}

const MenuPage& current_page(const Menu& m) {
    return m.set.pages[current_menu_id(m)];
}

int current_row(const Menu& m) {
    const int n = static_cast<int>(current_page(m).size()) - 1;
    const int opt = state(const_cast<Menu&>(m).world()).menu.OPT;
    // An empty page gives n = -1; the max keeps the upper bound from falling below the lower one,
    // which std::clamp does not allow.
    return std::clamp(opt, 0, std::max(n, 0));
}

// Moves stop at the ends instead of wrapping: -1 on row 0 stays on row 0. The sound plays even
// when the row does not change.
void menu_move(Menu& m, int delta) {
    if (m.active == 1 && m.transition == 0) {
        GameState& gs = state(m.world());
        const int n = static_cast<int>(current_page(m).size()) - 1;
        gs.menu.OPT = std::clamp(current_row(m) + delta, 0, std::max(n, 0));
    }
    play_sfx(m, SFX_MENU_MOVE, SFX_NO_SOUND);
}

void menu_transition(Menu& m, int menu, int opt) {
    m.next_menu = menu;
    m.next_menu_opt = opt;
    m.transition = 1;
    // Starts at 1, not 0, because menu_step advances the fade only while it is above zero.
    // Clearing fadein as well stops a fade-in still under way from ending the transition early.
    m.fadeout = 1;
    m.fadein = 0;
}

void menu_step(Menu& m) {
    rt::World& w = m.world();
    GameState& gs = state(w);
    const Keys k = read_keys(w);
    // Releases are noted before the early return below, so a key let go during a fade counts as
    // fresh afterwards.
    if (!k.select) m.selecthold = 0;
    if (!k.back) m.backhold = 0;
    if (m.cursor_offset > 0) m.cursor_offset -= 1;

    if (m.fadeout > 0) {
        m.fadeout += 1;
        if (m.fadeout >= m.men_speed) {
            // MENU and OPT are left untouched on this path, because menu_create_menu records them
            // as the place to return to. Everything needed from the menu is copied before destroy,
            // and the step must end there since m is gone.
            if (m.next_menu < 0) {
                const int id = m.next_menu, pause = m.pause_menu;
                const RememberedRows rows = m.last_opt;
                w.destroy(&m);
                if (SubScreen* s = menu_create_menu(w, id, pause)) s->menu_rows = rows;
                return;
            }
            gs.menu.MENU = m.next_menu;
            gs.menu.OPT = m.next_menu_opt;
            m.fadeout = 0;
            // The fade-in block below runs in this same step. With men_speed at 10, fadeout climbs
            // from 1 to 10 in nine steps, and the ninth also takes fadein from 10 to 9.
            m.fadein = m.men_speed;
        }
    }
    if (m.fadein > 0) {
        m.fadein -= 1;
        if (m.fadein <= 0) {
            // Input stays blocked until here for a fade begun by menu_transition. A fade-in set by
            // hand_back_to_menu has transition at 0 already, so that menu accepts fresh presses
            // while still fading in.
            m.transition = 0;
            m.fadein = m.fadeout = 0;
            m.next_menu = 0;
        }
    }
    if (m.exiting == 1 || m.active != 1 || m.transition != 0) return;

    // A MENU the set does not hold reads as menu 0, an OPT past the end as the last row.
    gs.menu.MENU = current_menu_id(m);
    gs.menu.OPT = current_row(m);

    if (k.up && m.hold == 0) {
        menu_move(m, -1);
        // One press gives one move; it also keeps down from acting when both directions are held.
        m.hold = 1;
        m.cursor_offset = kCursorKick;
    }
    if (k.down && m.hold == 0) {
        menu_move(m, +1);
        m.hold = 1;
        m.cursor_offset = kCursorKick;
    }
    // All five keys must be up together, so pressing down while left is still held does nothing.
    if (!k.up && !k.down && !k.left && !k.right && !k.select) m.hold = 0;

    // Back, once per press, chooses the menu's BACK row; a menu without one ignores it.
    bool choose = k.select && m.selecthold == 0;
    if (k.back && m.backhold == 0) {
        m.backhold = 1;
        const int back = back_row(current_page(m));
        if (back >= 0) {
            gs.menu.OPT = back;
            choose = true;
        }
    }
    // A copy, because the action run below may destroy the menu that owns the page. The page must
    // have at least one row.
    const MenuRow row = current_page(m)[current_row(m)];
    if (choose) {
        m.selecthold = 1;
        if (!run_menu_action(m, row)) return;  // the menu is gone
    }
    // An option row changes on a fresh press only: a select still held from before is no choice.
    if (row.option && m.hold == 0) {
        int step = 0;
        bool wrap = false;
        // Select steps forward and asks to wrap, so it alone can cycle through the values; left
        // and right pass wrap as false.
        if (choose) {
            step = +1;
            wrap = true;
        } else if (k.right) {
            step = +1;
        } else if (k.left) {
            step = -1;
        }
        if (step != 0) {
            m.hold = 1;
            option_row_change(w, row.action, step, wrap);
        }
    }
}

// Any id other than the how-to-play and define ids opens the show-controls page. Call it before
// MENU and OPT change, since they become the screen's way back.
SubScreen* menu_create_menu(rt::World& world, int id, int pause_menu) {
    GameState& gs = state(world);
    SubScreen* s = nullptr;
    if (id == HOW_TO_PLAY_MENU) {
        s = world.create_as<HowTo>(kHowTo, 0, 0);
    } else if (id == DEFINE_KEYS_MENU || id == DEFINE_JOYPAD_MENU) {
        auto* d = world.create_as<DefineControls>(kDefineControls, 0, 0);
        if (d) {
            d->type = id == DEFINE_KEYS_MENU ? "KEYS" : "JOYPAD";
            d->pause_menu = pause_menu;
            d->isGui = pause_menu == 1 ? 1 : 0;
            // Must follow the assignment of type, which decides which entries are asked.
            define_controls_init2(*d);
        }
        s = d;
    } else {
        s = world.create_as<ShowControls>(kShowControls, 0, 0);
    }
    if (!s) return nullptr;
    s->menu_option_recreate = id;
    s->menu_done = gs.menu.MENU;
    s->menu_done_option = gs.menu.OPT;
    return s;
}

Menu* t2_init_menu(rt::World& world) {
    GameState& gs = state(world);
    gs.menu.MENU = MAIN_MENU;
    gs.menu.OPT = 0;
    // Set before the menu is created, because menu_init reads it. Callers wanting another menu or
    // row set MENU and OPT after this returns, as hand_back_to_menu does.
    gs.menu.MENU_TYPE = MENU_TYPE_TITLE;
    auto* m = world.create_as<Menu>(kMenu, 0, 0);
    if (m) m->depth = kMenuDepth;
    return m;
}

// Ten characters give 294 - (80 + 8) = 206.
double popup_cursor_x(double chars) {
    return kPopupRight - (kCharWidth * chars + kCursorGap);
}

// Leaves room for the cursor at its furthest kick to the left; an empty page gives kPopupRight.
double popup_menu_left(const MenuPage& page) {
    double left = kPopupRight;
    for (const MenuRow& r : page)
        left = std::min(left, popup_cursor_x(text_length(r.label)) - kCursorKick);
    return left;
}

std::string menu_label(const Menu& m, const MenuRow& row) {
    std::string label = row.label;
    const size_t star = label.find('*');
    if (star != std::string::npos)
        label.replace(star, 1,
                      get_option_text(m.options, state(const_cast<Menu&>(m).world()), row.action));
    return label;
}

MenuLayout menu_layout(const Menu& m, bool gui) {
    rt::World& w = const_cast<Menu&>(m).world();
    const GameState& gs = state(w);
    MenuLayout out;
    const double width = gui ? gs.screen.GUI_WIDTH : w.room_width;
    const double height = gui ? gs.screen.GUI_HEIGHT : w.room_height;
    const MenuPage& page = current_page(m);
    const int n = static_cast<int>(page.size()) - 1;
    const bool popup = gui && is_popup_menu_type(gs.menu.MENU_TYPE);
    const double spacing = popup ? kPopupSpacing : kRowSpacing;
    double top = 0;
    if (popup)
        top = std::round(gs.screen.GUI_HEIGHT / 2.0) - kPopupTop + m.offy;
    else
        top = height / 2 - n / 2.0 * (gui ? kRowSpacing : kRoomRowTop);

    // fadein counts down and fadeout counts up, so one formula slides the list out to the right
    // and back again. At f = 10 the shift is 0.1 * 5 * 5 = 2.5 px, at f = 20 it is 10 px.
    const double f = m.fadein > 0 ? m.fadein : m.fadeout;
    out.shift = kFadeShift * (f / 2) * (f / 2);
    const double cursor_alpha = (m.men_speed - f) / m.men_speed;
    // Only a fade-out uses the label's own frame count; at rest and while fading in, labels share
    // the cursor's alpha.
    const double label_alpha = m.fadein <= 0 && m.fadeout > 0
                                   ? (kLabelFadeFrames - m.fadeout) / kLabelFadeFrames
                                   : cursor_alpha;
    const int cur = current_row(m);
    const double centre = width / 2 + out.shift;
    for (int i = 0; i <= n; ++i) {
        MenuTextPiece p;
        p.text = menu_label(m, page[i]);
        p.y = top + spacing * (i + 1);
        p.align = popup ? kAlignRight : kAlignCentre;
        p.x = popup ? kPopupRight + out.shift : centre;
        p.colour = i == cur ? gs.col_menu_hi : rt::kWhite;
        p.alpha = label_alpha;
        if (i == cur) {
            const double chars = text_length(p.text);
            const double cy = p.y + kCursorDrop;
            if (popup) {
                out.cursors.push_back(
                    {popup_cursor_x(chars) - m.cursor_offset + out.shift, cy, 1, cursor_alpha});
            } else {
                const double c = std::round(width / 2);
                // Ten characters put the copies 4 * 10 + 8 = 48 px either side of the middle. The
                // right one is mirrored by its -1 scale, and cursor_offset pushes both outwards.
                const double d = kCharWidth / 2 * chars + kCursorGap;
                out.cursors.push_back({c - d - m.cursor_offset + out.shift, cy, 1, cursor_alpha});
                out.cursors.push_back({c + d + m.cursor_offset + out.shift, cy, -1, cursor_alpha});
            }
            // xt1 alone decides whether info shows; a row with only xt2 shows neither line.
            if (!page[i].xt1.empty()) {
                out.info.push_back(
                    {page[i].xt1, centre, height * kInfoTop, kAlignCentre, p.colour, label_alpha});
                out.info.push_back({page[i].xt2, centre, height * kInfoTop + kInfoSpacing,
                                    kAlignCentre, p.colour, label_alpha});
            }
        }
        out.rows.push_back(std::move(p));
    }
    return out;
}

void menu_draw(Menu& m, bool gui) {
    rt::World& w = m.world();
    const MenuLayout l = menu_layout(m, gui);
    for (const MenuTextPiece& p : l.rows)
        draw_text_spaced(w, p.x, p.y, p.text, p.align, 0, {p.colour, p.alpha});
    if (rt::Graphics* g = w.graphics()) {
        for (const MenuCursorPiece& c : l.cursors)
            g->draw_sprite_ext(m.sprite_index, m.image_index, c.x, c.y, c.xscale, 1, 0, rt::kWhite,
                               c.alpha);
    }
    for (const MenuTextPiece& p : l.info)
        draw_text(w, p.x, p.y, p.text, p.align, {p.colour, p.alpha});
}

void register_menu_kinds(rt::KindRegistry& kinds) {
    bind<Menu>(kinds, kMenu);
    bind<LevelMenu>(kinds, kLevelMenu);
    bind<PauseMenu>(kinds, kPauseMenu);
}

}  // namespace game
