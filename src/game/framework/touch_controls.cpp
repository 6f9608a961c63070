/*
 * Turns touches on drawn buttons and a stick into held keys. The layout file is read once per game
 * state, judged key by key, and scaled by touch_geometry from layout units to GUI pixels.
 * MobileControls registers the resulting rectangles as virtual keys, the stick as a touch stick
 * and its directions through a key holder, and keeps the ids so it can replace, move or remove
 * them. Nothing is registered until the room start has run the layout. After that, the begin step
 * lays out again if the GUI size changed and sets the stick's keys, and the end step refreshes the
 * areas' key codes from the options.
 */
#include "game/framework/touch_controls.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/framework/inputs.hpp"
#include "game/framework/stage_end.hpp"
#include "game/framework/state.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "runtime/graphics.hpp"
#include "runtime/ini.hpp"
#include "runtime/room_data.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

// Sprite sizes, in sprite pixels (the layout scales them by its scales and ratios).
constexpr double kButtonW = 27, kButtonH = 29;            // jump, fire and the third area
constexpr double kSmallButtonW = 19, kSmallButtonH = 25;  // pause and select
constexpr double kBaseSize = 59;                          // the stick's base
// The stick's edge bands: their depth inside the base and how far they reach beyond it, in
// base pixels.
constexpr double kBandDepth = 19.675, kBandMargin = 45;
// The pause button's top-left, layout units; the file cannot move it.
constexpr double kPauseX = 5, kPauseY = 5;
// A finger going down within this share of the base's drawn width of its centre takes the
// stick; the knob follows it out to this share at most.
constexpr double kStickTakeShare = 0.8, kKnobReachShare = 0.35;
// GUI pixels from the centre within which the stick holds no direction, whatever its scale.
constexpr double kStickDeadZone = 15;
// Each direction holds within this many degrees either side of it (bounds excluded), so
// neighbouring directions overlap by 45 degrees and give the diagonals.
constexpr double kStickSectorHalf = 67.5;
// The third area's key (bound to nothing by default).
constexpr int kThirdAreaKey = 'C';
// In front of everything on the GUI layer, the fades included.
constexpr double kTouchDepth = kFadeDepth - 100;
// Button frames.
constexpr double kFrameUp = 0, kFramePressed = 1;

// Looked up by name at each draw. The buttons use the two button frames above, while the base and
// knob take the layout's joystick_type as their frame.
inline constexpr const char* kSprJump = "spr_z_button";
inline constexpr const char* kSprFire = "spr_x_button";
inline constexpr const char* kSprSelect = "spr_r_button";
inline constexpr const char* kSprPause = "spr_settings";
inline constexpr const char* kSprBase = "spr_joybase";
inline constexpr const char* kSprKnob = "spr_joystick";

// --- The layout file ------------------------------------------------------------------------

enum class Rule { kScale, kLook, kOpacity, kPosX, kPosY };

// Ties a name in the layout file to the member it fills and the rule that judges it, so one loop
// can read them all. A row with a position rule must also give `size` and `scale`, because
// config_fault follows the `scale` pointer for those rules; the other rows leave it null.
struct ConfigKey {
    const char* key;
    double TouchLayout::*field;
    Rule rule;
    // Positions: the control's size along the axis, in sprite pixels, and its scale.
    double size = 0;
    double TouchLayout::*scale = nullptr;
};

// The scales, look and opacity come first: the positions are judged with the scales read.
constexpr ConfigKey kConfigKeys[] = {
    {"button_scale", &TouchLayout::button_scale, Rule::kScale},
    {"analog_scale", &TouchLayout::analog_scale, Rule::kScale},
    {"joystick_type", &TouchLayout::joystick_type, Rule::kLook},
    {"controls_opacity", &TouchLayout::controls_opacity, Rule::kOpacity},
    {"zx", &TouchLayout::zx, Rule::kPosX, kButtonW, &TouchLayout::button_scale},
    {"zy", &TouchLayout::zy, Rule::kPosY, kButtonH, &TouchLayout::button_scale},
    {"xx", &TouchLayout::xx, Rule::kPosX, kButtonW, &TouchLayout::button_scale},
    {"xy", &TouchLayout::xy, Rule::kPosY, kButtonH, &TouchLayout::button_scale},
    {"cx", &TouchLayout::cx, Rule::kPosX, kButtonW, &TouchLayout::button_scale},
    {"cy", &TouchLayout::cy, Rule::kPosY, kButtonH, &TouchLayout::button_scale},
    {"rx", &TouchLayout::rx, Rule::kPosX, kSmallButtonW, &TouchLayout::button_scale},
    {"ry", &TouchLayout::ry, Rule::kPosY, kSmallButtonH, &TouchLayout::button_scale},
    {"analog_posx", &TouchLayout::analog_posx, Rule::kPosX, kBaseSize, &TouchLayout::analog_scale},
    {"analog_posy", &TouchLayout::analog_posy, Rule::kPosY, kBaseSize, &TouchLayout::analog_scale},
};

// "%g" keeps six significant digits and drops trailing zeros, so 0.5 prints as "0.5" and 640 as
// "640". The longest such text fits well within the buffer.
std::string number_text(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Why `v` cannot stand for the key, or "" when it can.
std::string config_fault(const ConfigKey& k, double v, const TouchLayout& l) {
    switch (k.rule) {
        case Rule::kScale:
            if (v <= 0 || v > kMaxControlScale)
                return "a scale must be above 0 and at most " + number_text(kMaxControlScale);
            return "";
        case Rule::kLook:
            // The look serves as a sprite frame number, counted from 0, so a fraction is refused
            // and so is kStickLooks itself.
            if (v != std::floor(v) || v < 0 || v >= kStickLooks)
                return "the stick's look is a whole number from 0 to " +
                       number_text(kStickLooks - 1);
            return "";
        case Rule::kOpacity:
            if (v < 0 || v > 1) return "the opacity lies from 0 to 1";
            return "";
        case Rule::kPosX:
        case Rule::kPosY: {
            // A control may hang over an edge as long as part of it stays inside. With a button
            // scale of 2 a 27-pixel button spans 54 units, so x = -54 is refused (-54 + 54 = 0)
            // while -53 passes; at the other side 640 is refused and 639 passes.
            const double extent = k.size * (l.*k.scale);
            const double limit = k.rule == Rule::kPosX ? kTouchRefWidth : kTouchRefHeight;
            if (v + extent <= 0 || v >= limit)
                return "the control would lie wholly outside the 640 x 480 layout";
            return "";
        }
    }
    return "";
}

// --- Placement reports ----------------------------------------------------------------------

// "<room file>: object <n> (mobilecontrols)" for a placed instance, found among the room's
// objects of its kind by layer, start and its rank among the instances made at that place
// (`all`, in creation order, the placement order); else the kind and position.
std::string where_placed(const rt::Instance& self, const std::vector<rt::Instance*>& all) {
    // Compares start positions rather than current ones, since those are what the room's placement
    // data holds. Several objects may share one spot, so `rank` tells them apart.
    rt::World& w = self.world();
    const std::string& kind = w.kinds().name(self.kind);
    const rt::RoomData* room = w.room_data(w.room());
    auto same_place = [&self](const rt::Instance& i) {
        return i.layer() == self.layer() && i.xstart == self.xstart && i.ystart == self.ystart;
    };
    int rank = 0;
    for (const rt::Instance* i : all) {
        if (i == &self) break;
        if (same_place(*i)) ++rank;
    }
    if (room) {
        for (const rt::RoomLayer& l : room->layers) {
            if (l.type != rt::RoomLayer::Type::Instances || l.name != self.layer()) continue;
            for (const rt::PlacedInstance& p : l.instances) {
                if (p.kind != kind || p.x != self.xstart || p.y != self.ystart) continue;
                // Compares first, then counts down: an instance of rank 1 passes over the first
                // matching object (1 becomes 0) and is named by the second. The count runs on
                // across layers that share the name.
                if (rank-- == 0)
                    return (room->file.empty() ? room->name : room->file) + ": object " +
                           std::to_string(p.object_id) + " (" + kind + ")";
            }
        }
    }
    // Reached when the room has no data or no placed object matches.
    return kind + " at (" + number_text(self.xstart) + ", " + number_text(self.ystart) + ")";
}

}  // namespace

// Starts from the default layout and overwrites just the values that pass, so one bad entry costs
// nothing but itself. An unreadable file is reported; any other status short of a successful read
// gives the defaults silently.
TouchLayout read_touch_config(const std::string& path,
                              const std::function<void(const std::string&)>& report) {
    TouchLayout l;
    rt::IniFile ini;
    const rt::IniFile::Status status = ini.open(path);
    if (status == rt::IniFile::Status::Unreadable) {
        report(ini.error() + "; the touch controls keep their default layout");
        return l;
    }
    if (status != rt::IniFile::Status::Read) return l;
    for (const ConfigKey& k : kConfigKeys) {
        if (!ini.has_key(kTouchConfigSection, k.key)) continue;
        const std::string text = ini.read_string(kTouchConfigSection, k.key, "");
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        std::string fault;
        // strtod stops at the first character it cannot use, so "12px" fails the end test. Empty
        // text would pass that test, its end being its start, and needs its own. "inf" and "nan"
        // do parse, hence the finite check.
        if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v))
            fault = "not a number";
        else
            fault = config_fault(k, v, l);
        if (fault.empty()) {
            // Stored at once, because later position rows are judged with the scale held in `l`.
            // If a scale was refused, they are judged with its default.
            l.*k.field = v;
            continue;
        }
        // The field has not been written for this key, so it still holds the default being quoted.
        report(path + ": " + k.key + " = " + text + ": " + fault + "; the default " +
               number_text(l.*k.field) + " is kept");
    }
    return l;
}

// The axes scale independently: in a GUI of 1280 by 480 the ratios are 2 and 1, and a 27 by 29
// button at scale 1 becomes 54 by 29 GUI pixels. Entries of `areas` are indexed by the
// TouchControl value, which layout() relies on when it walks them.
TouchGeometry touch_geometry(const TouchLayout& l, double gui_w, double gui_h) {
    TouchGeometry g;
    const double rx = gui_w / kTouchRefWidth, ry = gui_h / kTouchRefHeight;
    g.ratio_x = rx;
    g.ratio_y = ry;
    auto rect = [rx, ry](double x, double y, double w, double h) {
        return TouchRect{x * rx, y * ry, w * rx, h * ry};
    };
    const double bs = l.button_scale;
    auto& a = g.areas;
    a[static_cast<int>(TouchControl::kJump)] = rect(l.zx, l.zy, kButtonW * bs, kButtonH * bs);
    a[static_cast<int>(TouchControl::kFire)] = rect(l.xx, l.xy, kButtonW * bs, kButtonH * bs);
    a[static_cast<int>(TouchControl::kThird)] = rect(l.cx, l.cy, kButtonW * bs, kButtonH * bs);
    a[static_cast<int>(TouchControl::kPause)] =
        rect(kPauseX, kPauseY, kSmallButtonW * bs, kSmallButtonH * bs);
    a[static_cast<int>(TouchControl::kSelect)] =
        rect(l.rx, l.ry, kSmallButtonW * bs, kSmallButtonH * bs);
    // The bands: each covers the strip of the base along its side and reaches beyond it.
    const double s = l.analog_scale, b = kBaseSize * s, d = kBandDepth * s, k = kBandMargin * s;
    const double px = l.analog_posx, py = l.analog_posy;
    // At scale 1 this band starts 45 above the base, is 45 + 59 + 45 = 149 wide and 45 + 19.675 =
    // 64.675 high. The side bands span the same corners, so a point near a corner lies in two
    // bands.
    a[static_cast<int>(TouchControl::kUp)] = rect(px - k, py - k, k + b + k, k + d);
    a[static_cast<int>(TouchControl::kDown)] = rect(px - k, py + b - d, k + b + k, d + k);
    a[static_cast<int>(TouchControl::kLeft)] = rect(px - k, py - k, k + d, k + b + k);
    a[static_cast<int>(TouchControl::kRight)] = rect(px + b - d, py - k, d + k, k + b + k);
    g.base = rect(px, py, b, b);
    g.centre_x = g.base.x + g.base.w / 2;
    g.centre_y = g.base.y + g.base.h / 2;
    // The width alone sets the take radius and the knob's reach, so both follow the horizontal
    // ratio when the two ratios differ.
    g.stick_width = g.base.w;
    return g;
}

// Reads the bindings at the moment of the call, so callers must ask again after a rebind rather
// than keep the code.
int touch_key(TouchControl control, const Options& o) {
    auto code = [](double k) { return static_cast<int>(k); };
    switch (control) {
        case TouchControl::kJump:
            return code(o.opt_key_jump);
        case TouchControl::kFire:
            return code(o.opt_key_fire);
        case TouchControl::kThird:
            return kThirdAreaKey;
        case TouchControl::kPause:
            return code(o.opt_key_pause);
        case TouchControl::kSelect: {
            // Enter selects in menus only while no action binding takes it; jump always does.
            for (double bound : {o.opt_key_jump, o.opt_key_fire, o.opt_key_up, o.opt_key_down,
                                 o.opt_key_left, o.opt_key_right})
                if (bound == kMenuSelectKey1) return code(o.opt_key_jump);
            return kMenuSelectKey1;
        }
        case TouchControl::kUp:
            return code(o.opt_key_up);
        case TouchControl::kDown:
            return code(o.opt_key_down);
        case TouchControl::kLeft:
            return code(o.opt_key_left);
        case TouchControl::kRight:
            return code(o.opt_key_right);
    }
    return 0;
}

// Takes the finger's offset from the centre. With a drawn width of 118 the knob reaches at most
// 0.35 * 118 = 41.3, so an offset of (60, 80), 100 long, puts it at (24.78, 33.04) in the same
// direction.
StickReading read_touch_stick(double dx, double dy, double stick_width) {
    StickReading r;
    const double d = std::hypot(dx, dy);
    // A finger exactly on the centre has no direction; dividing by its zero distance would give
    // NaN, so the knob offset is left alone.
    if (d > 0) {
        const double reach = std::min(d, kKnobReachShare * stick_width);
        r.knob_dx = dx / d * reach;
        r.knob_dy = dy / d * reach;
    }
    // The knob offset is already set here, so inside the dead zone the knob still follows the
    // finger while no direction is held.
    if (d <= kStickDeadZone) return r;
    const double a = stick_angle(dx, dy);
    const double h = kStickSectorHalf;
    // The right sector wraps past 0 degrees, so it needs "or" where the others use "and". An angle
    // of 45 lies below 67.5 and between 22.5 and 157.5, giving right and up; exactly 22.5 gives
    // right alone.
    r.right = a < h || a > 360 - h;
    r.up = 90 - h < a && a < 90 + h;
    r.left = 180 - h < a && a < 180 + h;
    r.down = 270 - h < a && a < 270 + h;
    return r;
}

// Governs drawing alone: the areas and the stick stay registered whatever this returns.
bool touch_controls_shown(rt::World& world) {
    const rt::Input& in = world.input();
    return in.touch_screen_present() || in.touched_in_run();
}

// --- The kind -------------------------------------------------------------------------------

void MobileControls::on_create() {
    rt::World& w = world();
    depth = kTouchDepth;
    // One set of controls a room: the first placed acts, every other is removed.
    const std::vector<rt::Instance*> all = w.all(kMobileControls);
    if (!all.empty() && all.front() != this) {
        w.report(where_placed(*this, all) +
                 ": the room already has touch controls; this second set is removed");
        w.destroy(this);
        return;
    }
    // The reports all come before any removal, so where_placed compares instances that have not
    // yet been destroyed.
    for (rt::Instance* other : all) {
        if (other == this) continue;
        w.report(where_placed(*other, all) +
                 ": the room already has touch controls; this second set is removed");
    }
    for (rt::Instance* other : all)
        if (other != this) w.destroy(other);
    GameState& gs = state(w);
    if (!gs.touch.config_read) {
        // Kept in the game state and set before the read, so later rooms reuse the layout and a
        // faulty file is not reported again in each of them.
        gs.touch.config_read = true;
        gs.touch.layout = read_touch_config(gs.saves.dir + kTouchConfigFile, w.report);
    }
}

void MobileControls::on_room_start() {
    layout();
}

// May run repeatedly. An id of 0 means not yet registered: areas are removed and added anew with
// fresh ids, while the stick is moved and the key holder kept, so their ids stay valid.
void MobileControls::layout() {
    rt::World& w = world();
    GameState& gs = state(w);
    rt::Input& in = w.input();
    geo = touch_geometry(gs.touch.layout, gs.screen.GUI_WIDTH, gs.screen.GUI_HEIGHT);
    for (int c = 0; c < kTouchControls; ++c) {
        if (area_ids_[c] != 0) in.remove_virtual_key(area_ids_[c]);
        const TouchRect& r = geo.areas[c];
        area_ids_[c] = in.add_virtual_key(
            {r.x, r.y, r.w, r.h, touch_key(static_cast<TouchControl>(c), gs.opt)});
    }
    const rt::TouchStick stick{geo.centre_x, geo.centre_y, kStickTakeShare * geo.stick_width};
    if (stick_id_ == 0)
        stick_id_ = in.add_touch_stick(stick);
    else
        in.move_touch_stick(stick_id_, stick);
    if (holder_id_ == 0) holder_id_ = in.add_key_holder();
    analog_center_x = geo.centre_x;
    analog_center_y = geo.centre_y;
    // These record the size the geometry was made for. add_keys compares against them, and a
    // nonzero laid_w tells the other handlers that the ids and geometry exist.
    laid_w = gs.screen.GUI_WIDTH;
    laid_h = gs.screen.GUI_HEIGHT;
}

void MobileControls::add_keys() {
    const GameState& gs = state(world());
    if (laid_w == 0) return;  // not laid out yet: the room start does it
    if (gs.screen.GUI_WIDTH != laid_w || gs.screen.GUI_HEIGHT != laid_h) layout();
}

void MobileControls::on_begin_step() {
    add_keys();
    if (laid_w == 0) return;
    rt::World& w = world();
    rt::Input& in = w.input();
    const Options& o = state(w).opt;
    // Put back to the centre each step, so the knob returns there once no finger holds the stick.
    analog_center_x = geo.centre_x;
    analog_center_y = geo.centre_y;
    std::vector<int> keys;
    if (const rt::TouchPoint* t = in.stick_touch(stick_id_)) {
        const StickReading r =
            read_touch_stick(t->x - geo.centre_x, t->y - geo.centre_y, geo.stick_width);
        analog_center_x += r.knob_dx;
        analog_center_y += r.knob_dy;
        if (r.up) keys.push_back(touch_key(TouchControl::kUp, o));
        if (r.down) keys.push_back(touch_key(TouchControl::kDown, o));
        if (r.left) keys.push_back(touch_key(TouchControl::kLeft, o));
        if (r.right) keys.push_back(touch_key(TouchControl::kRight, o));
    }
    // Runs without a touch as well: the empty list then replaces the last step's directions, which
    // would otherwise stay held after the finger lifts.
    in.set_holder_keys(holder_id_, keys);
}

// Picks up bindings changed during the step. Changing just the code leaves each area's rectangle
// and id as they are, so no new layout is needed.
void MobileControls::on_end_step() {
    if (laid_w == 0) return;
    rt::World& w = world();
    const Options& o = state(w).opt;
    for (int c = 0; c < kTouchControls; ++c)
        w.input().set_virtual_key_code(area_ids_[c], touch_key(static_cast<TouchControl>(c), o));
}

void MobileControls::on_draw_gui() {
    rt::World& w = world();
    rt::Graphics* g = w.graphics();
    if (!g || laid_w == 0 || !touch_controls_shown(w)) return;
    const GameState& gs = state(w);
    const TouchLayout& l = gs.touch.layout;
    const double alpha = l.controls_opacity;
    const double bx = l.button_scale * geo.ratio_x, by = l.button_scale * geo.ratio_y;
    auto button = [&](const char* spr, TouchControl c) {
        const TouchRect& r = geo.areas[static_cast<int>(c)];
        // Asks about the key, not the finger, so a keyboard press also shows the button pressed.
        // When select falls back to the jump key, both buttons light together.
        const bool held = w.input().key_held(touch_key(c, gs.opt));
        g->draw_sprite_ext(w.sprites().find(spr), held ? kFramePressed : kFrameUp, r.x, r.y, bx, by,
                           0, rt::kWhite, alpha);
    };
    button(kSprJump, TouchControl::kJump);
    button(kSprFire, TouchControl::kFire);
    button(kSprSelect, TouchControl::kSelect);
    const double sx = l.analog_scale * geo.ratio_x, sy = l.analog_scale * geo.ratio_y;
    g->draw_sprite_ext(w.sprites().find(kSprBase), l.joystick_type, geo.base.x, geo.base.y, sx, sy,
                       0, rt::kWhite, alpha);
    // Drawn after the base so that it lies on top, at the point the begin step worked out. The
    // third area and the four direction bands get no sprite.
    g->draw_sprite_ext(w.sprites().find(kSprKnob), l.joystick_type, analog_center_x,
                       analog_center_y, sx, sy, 0, rt::kWhite, alpha);
    button(kSprPause, TouchControl::kPause);
}

// A surplus set removed in on_create was never laid out, so the zero checks let it pass without
// touching the input. Clearing the ids keeps a second call from removing anything twice.
void MobileControls::on_destroy() {
    rt::Input& in = world().input();
    for (int& id : area_ids_) {
        if (id != 0) in.remove_virtual_key(id);
        id = 0;
    }
    if (stick_id_ != 0) in.remove_touch_stick(stick_id_);
    if (holder_id_ != 0) in.remove_key_holder(holder_id_);
    stick_id_ = holder_id_ = 0;
}

void register_touch_kinds(rt::KindRegistry& kinds) {
    bind<MobileControls>(kinds, kMobileControls);
}

}  // namespace game
