/*
 * Answers whether a logical control is held, from the frame's keyboard and pad state, the bindings
 * in the options and the active pad slot. The direction, fire, jump and pause tests combine the
 * same small key, button and stick tests, and keep nothing between calls. State changes only
 * through pad events, which move the active slot and may set activate_pause, and through
 * input_pause, which remembers the hold and clears that flag.
 */
#include "game/framework/inputs.hpp"

#include <cmath>
#include <numbers>

#include "game/framework/state.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

// A key counts while held, and for the frame in which it went down even when it came up again
// before the frame began (a quick tap), so no press is lost between two frames.
bool key(rt::World& world, double code) {
    // Bindings are stored as doubles in the options, while the input calls take whole key codes.
    const int k = static_cast<int>(code);
    return world.input().key_held(k) || world.input().key_pressed(k);
}

// A menu's extra key counts as a bound key does, while free of every action binding.
bool menu_key(rt::World& world, int code) {
    // With Space bound to fire, for example, Space no longer selects in menus, so one press cannot
    // mean both select and back.
    return key(world, code) && !any_keys_defined_as(world, code);
}

}  // namespace

double stick_angle(double h, double v) {
    // The vertical axis grows downward, so it is negated: h 0, v 1 gives -90, which becomes 270,
    // down.
    double a = std::atan2(-v, h) * 180.0 / std::numbers::pi;
    if (a < 0) a += 360;
    // Rounding can lift an angle just under 360 to exactly 360, which the test for right still
    // accepts.
    return std::round(a * kStickAngleSteps) / kStickAngleSteps;
}

bool input_joypad(rt::World& world, int button) {
    const int pad = state(world).input.joy_pad;
    if (pad < 0) return false;
    return world.input().pad_held(pad, button);
}

bool input_joypad_stick(rt::World& world, int dir) {
    const int pad = state(world).input.joy_pad;
    if (pad < 0) return false;
    const double h = world.input().pad_axis(pad, rt::gp::kAxisLH);
    const double v = world.input().pad_axis(pad, rt::gp::kAxisLV);
    const double len = std::hypot(h, v);
    // A centred stick has no direction: without this a zero dead zone would read it as right.
    if (len == 0) return false;
    // The comparison is strict, so a push exactly at the dead zone counts: an option of 3 needs a
    // length of 0.3.
    if (len < state(world).opt.opt_joy_sensitivity / kStickSensitivityScale) return false;
    const double a = stick_angle(h, v);
    const double w = kStickSectorHalfWidth;
    switch (dir) {
        case 0:
            // Right straddles the wrap at 0, so it takes two ranges: below 70 or above 290.
            return a < w || a > 360 - w;
        case 90:
        case 180:
        case 270:
            // Sectors overlap to allow diagonals: up spans 20 to 160 and right reaches 70, so a
            // push at 45 reads as both.
            return dir - w < a && a < dir + w;
        default:
            return false;
    }
}

bool input_up(rt::World& world) {
    return key(world, state(world).opt.opt_key_up) || input_joypad(world, rt::gp::kPadU) ||
           input_joypad_stick(world, 90);
}

bool input_down(rt::World& world) {
    return key(world, state(world).opt.opt_key_down) || input_joypad(world, rt::gp::kPadD) ||
           input_joypad_stick(world, 270);
}

bool input_left(rt::World& world) {
    return key(world, state(world).opt.opt_key_left) || input_joypad(world, rt::gp::kPadL) ||
           input_joypad_stick(world, 180);
}

bool input_right(rt::World& world) {
    return key(world, state(world).opt.opt_key_right) || input_joypad(world, rt::gp::kPadR) ||
           input_joypad_stick(world, 0);
}

bool input_fire(rt::World& world, bool menu) {
    const Options& o = state(world).opt;
    if (key(world, o.opt_key_fire) || input_joypad(world, static_cast<int>(o.opt_joy_fire)))
        return true;
    return menu && menu_key(world, kMenuBackKey);
}

bool input_jump(rt::World& world, bool menu) {
    const Options& o = state(world).opt;
    if (key(world, o.opt_key_jump) || input_joypad(world, static_cast<int>(o.opt_joy_jump)))
        return true;
    return menu && (menu_key(world, kMenuSelectKey1) || menu_key(world, kMenuSelectKey2));
}

bool input_any_control(rt::World& world) {
    return input_up(world) || input_down(world) || input_left(world) || input_right(world) ||
           input_fire(world, true) || input_jump(world, true);
}

bool input_any(rt::World& world) {
    return world.input().any_key_held() || input_any_control(world);
}

bool pause_held(rt::World& world) {
    const GameState& gs = state(world);
    return key(world, gs.opt.opt_key_pause) ||
           input_joypad(world, static_cast<int>(gs.opt.opt_joy_pause)) ||
           (gs.sw.dist_steam && world.achievements().overlay_open());
}

bool pause_requested(rt::World& world) {
    const GameState& gs = state(world);
    if (world.any(kFadeOut)) return false;
    return (pause_held(world) && !gs.input.pause_was_held) || gs.stage.activate_pause != 0;
}

bool input_pause(rt::World& world) {
    // The answer must be taken before the two writes below, which erase what it is based on. A key
    // held for three frames gives true, false, false, and a call made while it is up arms the next
    // press.
    const bool asked = pause_requested(world);
    GameState& gs = state(world);
    gs.input.pause_was_held = pause_held(world);
    // Cleared even when a fade made the answer false, so a pause owed during a fade is dropped.
    gs.stage.activate_pause = 0;
    return asked;
}

bool any_keys_defined_as(rt::World& world, int code) {
    const Options& o = state(world).opt;
    for (double bound : {o.opt_key_jump, o.opt_key_fire, o.opt_key_up, o.opt_key_down,
                         o.opt_key_left, o.opt_key_right})
        if (bound == code) return true;
    return false;
}

bool input_reset_room(rt::World& world) {
    if (!state(world).sw.is_test) return false;
    if (!world.input().key_held(kResetRoomKey)) return false;
    world.restart_room();
    return true;
}

void handle_event(rt::World& world, const rt::PadEvent& e) {
    if (e.found)
        joypad_found(world, e.slot);
    else
        joypad_lost(world, e.slot);
}

void joypad_found(rt::World& world, int slot) {
    state(world).input.joy_pad = slot;
}

void joypad_lost(rt::World& world, int slot) {
    GameState& gs = state(world);
    if (slot != gs.input.joy_pad) return;
    // While paused the player is already at the pause screen: resuming owes no new pause.
    if (!world.any(kPause)) gs.stage.activate_pause = 1;
    // Set to none first, so the slot stays -1 when the scan finds no connected pad.
    gs.input.joy_pad = -1;
    for (int s = 0; s < rt::gp::kSlots; ++s) {
        if (world.input().pad_connected(s)) {
            gs.input.joy_pad = s;
            break;
        }
    }
}

void JoypadController::on_create() {
    // The count includes this new instance, hence the -1; deactivated watchers are listed
    // separately and must be added, or a watcher made during a pause could become a second one.
    const int others = world().count(kJoypadController) - 1 +
                       static_cast<int>(world().inactive(kJoypadController).size());
    if (others > 0) world().destroy(this);
}

void JoypadController::on_system_event(const rt::PadEvent& e) {
    handle_event(world(), e);
}

void register_inputs_kinds(rt::KindRegistry& kinds) {
    bind<JoypadController>(kinds, kJoypadController);
}

}  // namespace game
