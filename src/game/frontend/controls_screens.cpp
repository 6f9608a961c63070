#include "game/frontend/controls_screens.hpp"

#include <algorithm>
#include <cmath>

#include "game/framework/inputs.hpp"
#include "game/framework/key_names.hpp"
#include "game/framework/language.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/state.hpp"
#include "game/frontend/menu.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"

namespace game {

namespace {

// Pixels of one character of the full-character and 8 by 8 fonts.
constexpr double kCharWidth = 8;

// Show controls: the columns' places when every row fits (labels from x 70, values ending at
// 290), the least room between a row's label and its value (one character), the first line's y
// (20 px below the top of a page of lines 4.5 px each, centred), the step of a line and of a gap.
constexpr double kLabelX = 70, kValueRight = 290;
constexpr double kColumnGap = kCharWidth;
constexpr double kPageTop = 20, kLineHalfStep = 4.5;
constexpr double kLineStep = 10, kGapStep = 4;
// The values' colour.
constexpr rt::Rgb kValueColour{255, 255, 0};

// Define controls: lines this far apart, the first 6 px a line above the middle, each fading in
// again by kAlphaRise a frame once its entry is captured.
constexpr double kDefineLineStep = 16, kDefineTopPerLine = 6;
constexpr double kAlphaRise = 0.01;
// The keep answer when the language's accept text starts with no letter, or with the letter that
// asks again.
constexpr int kDefaultAcceptKey = 'Y';

// How to play: where the picture sits and the heading is centred.
constexpr double kHowToX = 7, kHowToY = 50;
constexpr double kHowToHeadingY = 58;
// The picture's size, for the plain frame drawn while its sprite is missing.
constexpr double kHowToWidth = 346, kHowToHeight = 150;

// A label text holds its column break (">"); the part before it is the label, the rest leads
// into the value.
ControlsLine split_line(const std::string& label_text, const std::string& value) {
    const std::string line = label_text + value;
    const size_t cut = line.find('>');
    if (cut == std::string::npos) return {line, ""};
    return {line.substr(0, cut), line.substr(cut + 1)};
}

// The value as it shows: without the spaces that lead into it from the label text.
std::string shown_value(const std::string& value) {
    const size_t first = value.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : value.substr(first);
}

std::string key_name(const GameState& gs, double code) {
    return get_key_display(gs.texts, gs.opt.opt_language, static_cast<int>(code));
}

std::string button_name(const GameState& gs, double code) {
    return get_joypad_display(gs.texts, gs.opt.opt_language, static_cast<int>(code));
}

void draw_controls_page(ShowControls& s) {
    rt::World& w = s.world();
    const ControlsPage page = show_controls_layout(state(w), s.lines);
    for (const ControlsText& t : page.texts)
        draw_text_full(w, t.x, t.y, t.text, t.align, {t.colour, 1});
}

void draw_define_page(DefineControls& d) {
    rt::World& w = d.world();
    for (const DefineText& t : define_controls_layout(d)) {
        if (t.full_font)
            draw_text_full(w, t.x, t.y, t.text, kAlignCentre, {t.colour, t.alpha});
        else
            draw_text(w, t.x, t.y, t.text, kAlignCentre, {t.colour, t.alpha});
    }
}

// Whether the active pad's pause button went down in this frame; keeps its state for the next.
bool pause_button_pressed(DefineControls& d) {
    rt::World& w = d.world();
    const bool held = input_joypad(w, static_cast<int>(state(w).opt.opt_joy_pause));
    const bool pressed = held && !d.pause_button_was_held;
    d.pause_button_was_held = held;
    return pressed;
}

// Starts the definition over: a fresh screen of the same kind for the same menu and row.
void start_over(DefineControls& d) {
    rt::World& w = d.world();
    const int id = d.menu_option_recreate, pause = d.pause_menu;
    const int done = d.menu_done, done_option = d.menu_done_option;
    const RememberedRows rows = d.menu_rows;
    w.destroy(&d);
    if (SubScreen* fresh = menu_create_menu(w, id, pause)) {
        fresh->menu_done = done;
        fresh->menu_done_option = done_option;
        fresh->menu_rows = rows;
    }
}

void capture(DefineControls& d, int code) {
    d.key_alpha[static_cast<size_t>(d.key_no)] = 0;
    d.last_key = code;
    d.keys_entered[static_cast<size_t>(d.key_no)] = code;
    d.key_no += 1;
}

// Keeps the entries: the bindings stored and the options file written, then the menu.
void keep(DefineControls& d) {
    GameState& gs = state(d.world());
    const auto& e = d.keys_entered;
    if (d.type == "JOYPAD") {
        gs.opt.opt_joy_jump = e[0];
        gs.opt.opt_joy_fire = e[1];
    } else {
        gs.opt.opt_key_up = e[0];
        gs.opt.opt_key_down = e[1];
        gs.opt.opt_key_left = e[2];
        gs.opt.opt_key_right = e[3];
        gs.opt.opt_key_jump = e[4];
        gs.opt.opt_key_fire = e[5];
    }
    save_options(gs);
    hand_back_to_menu(d);
}

}  // namespace

void hand_back_to_menu(SubScreen& screen) {
    rt::World& w = screen.world();
    GameState& gs = state(w);
    const int menu = screen.menu_done, opt = screen.menu_done_option;
    const RememberedRows rows = screen.menu_rows;
    w.destroy(&screen);
    if (Menu* m = t2_init_menu(w)) m->last_opt = rows;
    gs.menu.MENU = menu;
    gs.menu.OPT = opt;
    gs.menu.show_story = 0;
    for (rt::Instance* i : w.all(kMenu)) {
        auto* m = static_cast<Menu*>(i);
        m->fadein = m->men_speed;
    }
}

// --- Show controls --------------------------------------------------------------------------

std::vector<ControlsLine> show_controls_lines(const GameState& gs) {
    const Texts& t = gs.texts;
    const Options& o = gs.opt;
    std::vector<ControlsLine> lines;
    lines.push_back({t[TextKey::L_KEYBOARD], "", true});
    lines.push_back({kGapLine, ""});
    lines.push_back(split_line(t[TextKey::L_K_UP], key_name(gs, o.opt_key_up)));
    lines.push_back(split_line(t[TextKey::L_K_DOWN], key_name(gs, o.opt_key_down)));
    lines.push_back(split_line(t[TextKey::L_K_LEFT], key_name(gs, o.opt_key_left)));
    lines.push_back(split_line(t[TextKey::L_K_RIGHT], key_name(gs, o.opt_key_right)));
    lines.push_back(split_line(t[TextKey::L_K_JUMP], key_name(gs, o.opt_key_jump)));
    lines.push_back(split_line(t[TextKey::L_K_FIRE], key_name(gs, o.opt_key_fire)));
    // Pause shows Escape, which pauses whatever the pause binding holds.
    lines.push_back(split_line(t[TextKey::L_K_PAUSE], t[TextKey::L_ESC]));
    lines.push_back({"", ""});
    lines.push_back({t[TextKey::L_GAMEPAD], "", true});
    lines.push_back({kGapLine, ""});
    lines.push_back(split_line(t[TextKey::L_K_MOVE], t[TextKey::L_K_STICK_DPAD]));
    lines.push_back(split_line(t[TextKey::L_K_JUMP], button_name(gs, o.opt_joy_jump)));
    lines.push_back(split_line(t[TextKey::L_K_FIRE], button_name(gs, o.opt_joy_fire)));
    lines.push_back(split_line(t[TextKey::L_K_PAUSE], button_name(gs, o.opt_joy_pause)));
    return lines;
}

ControlsPage show_controls_layout(const GameState& gs, const std::vector<ControlsLine>& lines) {
    // The widest row, label, gap and value, against the room the columns leave at rest.
    double widest = 0;
    for (const ControlsLine& l : lines) {
        const std::string value = shown_value(l.value);
        if (value.empty() || l.label == kGapLine) continue;
        widest =
            std::max(widest, kCharWidth * (text_length(l.label) + text_length(value)) + kColumnGap);
    }
    const double room = kValueRight - kLabelX;
    const double most = std::min(kLabelX, gs.screen.GUI_WIDTH - kValueRight);
    const double out = std::clamp((widest - room) / 2, 0.0, most);

    ControlsPage page;
    page.left = kLabelX - out;
    page.right = kValueRight + out;
    double y = kPageTop + gs.screen.GUI_HEIGHT / 2.0 - lines.size() * kLineHalfStep;
    for (const ControlsLine& l : lines) {
        if (l.label == kGapLine) {
            y += kGapStep;
            continue;
        }
        page.texts.push_back(
            {l.label, page.left, y, kAlignLeft, l.heading ? gs.col_menu_hi : rt::kWhite});
        const std::string value = shown_value(l.value);
        if (!value.empty()) page.texts.push_back({value, page.right, y, kAlignRight, kValueColour});
        y += kLineStep;
    }
    return page;
}

void ShowControls::on_create() {
    lines = show_controls_lines(state(world()));
}

// Closes on the first frame with any input held, held from before included.
void ShowControls::on_step() {
    rt::World& w = world();
    if (!input_any(w)) return;
    if (to_how_to_play == 1) {
        auto* h = w.create_as<HowTo>(kHowTo, 0, 0);
        if (h) {
            h->menu_done = MAIN_MENU;
            h->menu_done_option = 0;
            h->menu_option_recreate = -1;
        }
        w.destroy(this);
        return;
    }
    hand_back_to_menu(*this);
}

ShowControls* open_title_controls(rt::World& world) {
    auto* s = world.create_as<ShowControls>(kShowControls, 0, 0);
    if (!s) return nullptr;
    s->to_how_to_play = 1;
    s->menu_done = MAIN_MENU;
    s->menu_done_option = 0;
    s->menu_option_recreate = 0;
    return s;
}

void ShowControls::on_draw() {
    draw_controls_page(*this);
}

void ShowControls::on_draw_gui() {
    draw_controls_page(*this);
}

// --- Define controls ------------------------------------------------------------------------

void DefineControls::on_create() {
    key_no = 0;
    last_key = -1;
    step = 0;
    key_alpha.fill(1);
    keys_entered.fill(-1);
    // A button held when the screen opens is no press until it is released.
    buttons_were_held.fill(true);
    pause_button_was_held = true;
}

void define_controls_init2(DefineControls& d) {
    if (d.type == "JOYPAD") {
        d.keys = static_cast<int>(std::size(kDefineButtonEntries));
        std::copy(std::begin(kDefineButtonEntries), std::end(kDefineButtonEntries), d.key.begin());
    } else {
        d.keys = static_cast<int>(std::size(kDefineKeyEntries));
        std::copy(std::begin(kDefineKeyEntries), std::end(kDefineKeyEntries), d.key.begin());
    }
}

bool validate_key(const DefineControls& d, int code) {
    for (int i = 0; i < d.key_no; ++i)
        if (d.keys_entered[static_cast<size_t>(i)] == code) return false;
    return true;
}

int get_joypad_button_press(DefineControls& d) {
    rt::World& w = d.world();
    const GameState& gs = state(w);
    int found = -1;
    for (size_t i = 0; i < gs.joypad_button.size(); ++i) {
        const int button = gs.joypad_button[i];
        const bool held = input_joypad(w, button);
        if (held && !d.buttons_were_held[i] && found < 0) found = button;
        d.buttons_were_held[i] = held;
    }
    return found;
}

int accept_key(const GameState& gs) {
    const std::string& accept = gs.texts[TextKey::L_ACCEPT_DEFINED_KEYS];
    if (accept.empty()) return kDefaultAcceptKey;
    const char c = to_capitals(accept.substr(0, 1))[0];
    return c >= 'A' && c <= 'Z' && c != kRefuseDefinedKeys ? c : kDefaultAcceptKey;
}

void DefineControls::on_step() {
    rt::World& w = world();
    const GameState& gs = state(w);
    step += 1;
    for (double& a : key_alpha) a = std::min(1.0, a + kAlphaRise);
    // Both are read every frame, so a press counts only in the frame it goes down.
    const bool pause_button = pause_button_pressed(*this);
    const int button = type == "JOYPAD" ? get_joypad_button_press(*this) : -1;

    // Escape, or the active pad's pause button, leaves before anything is captured.
    if (w.input().key_pressed(rt::vk::kEscape) || pause_button) {
        hand_back_to_menu(*this);
        return;
    }
    if (type == "JOYPAD") {
        if (button < 0) return;
        if (validate_key(*this, button) && key_no < keys) {
            capture(*this, button);
        } else if (key_no >= keys) {
            // The press that completes the two buttons is never taken as an answer.
            if (button == keys_entered[0]) {
                keep(*this);
            } else if (button == keys_entered[1]) {
                start_over(*this);
            }
        }
        return;
    }
    if (!w.input().any_key_pressed()) return;
    const int k = w.input().last_key();
    if (k != last_key && validate_key(*this, k) && key_no < keys) capture(*this, k);
    // The key completing the six is also taken as the answer.
    if (key_no >= keys) {
        if (k == accept_key(gs)) {
            keep(*this);
        } else if (k == kRefuseDefinedKeys) {
            start_over(*this);
        }
    }
}

std::vector<DefineText> define_controls_layout(const DefineControls& d) {
    const GameState& gs = state(const_cast<DefineControls&>(d).world());
    const Texts& t = gs.texts;
    const bool pad = d.type == "JOYPAD";
    const std::string& prompt = t[pad ? TextKey::L_PRESS_BUTTON_FOR : TextKey::L_PRESS_KEY_FOR];
    const double centre = gs.screen.GUI_WIDTH / 2.0;
    const double top = gs.screen.GUI_HEIGHT / 2.0 - d.keys * kDefineTopPerLine;
    const auto name = [&](int code) { return pad ? button_name(gs, code) : key_name(gs, code); };

    std::vector<DefineText> out;
    const int last = std::min(d.key_no, d.keys - 1);
    double y = top;
    for (int k = 0; k <= last; ++k) {
        const size_t i = static_cast<size_t>(k);
        std::string line = prompt + " " + t[d.key[i]];
        if (k < d.key_no) line += " : " + name(d.keys_entered[i]);
        out.push_back(
            {line, centre, y, k == d.key_no ? gs.col_menu_hi : rt::kWhite, d.key_alpha[i], true});
        y += kDefineLineStep;
    }
    if (d.key_no >= d.keys && d.keys > 0) {
        if (pad) {
            out.push_back({t[TextKey::L_KEEP_THESE], centre, y, gs.col_menu_hi, 1, false});
            out.push_back({t[TextKey::L_YES_PRESS] + " " + name(d.keys_entered[0]), centre,
                           y + kDefineLineStep, gs.col_menu_hi, 1, false});
            out.push_back({t[TextKey::L_NO_PRESS] + " " + name(d.keys_entered[1]), centre,
                           y + 2 * kDefineLineStep, gs.col_menu_hi, 1, false});
        } else {
            out.push_back({t[TextKey::L_KEEP_THESE_Y_N], centre, y, gs.col_menu_hi, 1, false});
        }
    }
    return out;
}

void DefineControls::on_draw() {
    draw_define_page(*this);
}

void DefineControls::on_draw_gui() {
    draw_define_page(*this);
}

// --- How to play ----------------------------------------------------------------------------

void HowTo::on_create() {
    keyhold = 1;
    x = kHowToX;
    y = kHowToY;
}

// Waits for a frame without input, then leaves on the next input.
void HowTo::on_step() {
    rt::World& w = world();
    const bool any = input_any(w);
    if (!any) keyhold = 0;
    if (any && keyhold == 0) hand_back_to_menu(*this);
}

void HowTo::on_draw() {
    rt::World& w = world();
    const GameState& gs = state(w);
    if (rt::Graphics* g = w.graphics()) {
        if (sprite_index != rt::kNone) {
            g->draw_sprite(sprite_index, image_index, x, y);
        } else {
            // The picture is not drawn yet: its place, outlined.
            g->draw_rectangle(x, y, x + kHowToWidth - 1, y + kHowToHeight - 1, true);
        }
    }
    draw_text(w, gs.screen.GUI_WIDTH / 2.0, kHowToHeadingY, gs.texts[TextKey::L_HOW_TO_PLAY],
              kAlignCentre, {});
}

void register_controls_screen_kinds(rt::KindRegistry& kinds) {
    bind<ShowControls>(kinds, kShowControls);
    bind<HowTo>(kinds, kHowTo);
    bind<DefineControls>(kinds, kDefineControls);
}

}  // namespace game
