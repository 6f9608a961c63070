// Logical inputs over keyboard, gamepad and touch, and gamepad hot-plug.
//
// Every input is a level test (held in this frame) over three sources at once: the key
// bindings of the options, the one active gamepad (d-pad, buttons, left stick) and the touch
// controls, which press keys and so read as keyboard keys. Callers that need a press keep
// their own hold flags. Without an active pad every pad test reads as released.
//
// The gamepad watcher (`joypad_controller`) keeps the active pad slot and, when that pad is
// lost during play, owes a pause (`activate_pause` of the stage state), which the next pause
// test reports once.
#pragma once

#include "runtime/input.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"

namespace rt {
class World;
}

namespace game {

struct InputState {
    int joy_pad = -1;  // the gamepad slot in use, -1 none
    // The pause key, button or overlay was held when the game control last asked for a pause:
    // a pause needs them let go and pressed again.
    bool pause_was_held = false;
};

// Sector half-width of a stick direction, in degrees either side of it (bounds excluded).
constexpr double kStickSectorHalfWidth = 70;
// The dead zone is opt_joy_sensitivity divided by this (tenths of full deflection).
constexpr double kStickSensitivityScale = 10;
// Stick angles are compared on a grid of this many steps a degree, so a stick set exactly on
// a sector edge reads the same on every machine (sticks are far coarser than this).
constexpr double kStickAngleSteps = 1e6;
// Keys the menu forms also accept while no action binding uses them.
constexpr int kMenuBackKey = rt::vk::kEscape;
constexpr int kMenuSelectKey1 = rt::vk::kEnter;
constexpr int kMenuSelectKey2 = rt::vk::kSpace;
// Test builds: holding this key restarts the room.
constexpr int kResetRoomKey = 'R';

// Directions: the bound key, or the d-pad direction, or the left stick in that direction's
// sector beyond the dead zone. Read the options and the active pad of state(world).
bool input_up(rt::World& world);
bool input_down(rt::World& world);
bool input_left(rt::World& world);
bool input_right(rt::World& world);

// Fire (menus: back): the bound key or the bound pad button; with `menu` also Escape while
// no action binding uses it.
bool input_fire(rt::World& world, bool menu);
// Jump (menus: select): the bound key or the bound pad button; with `menu` also Enter and
// Space, each while no action binding uses it.
bool input_jump(rt::World& world, bool menu);

// Any direction, or fire or jump in their menu forms.
bool input_any_control(rt::World& world);
// Any keyboard key (bound or not, touch keys included), or input_any_control. Pad buttons
// count only through the bound jump and fire buttons, the d-pad and the stick.
bool input_any(rt::World& world);

// Whether a pause source is held in this frame: the pause key, the bound pause button of the
// active pad or (store builds only) the open store overlay.
bool pause_held(rt::World& world);
// Whether the game control takes up a pause this frame: the pause key, the bound pause
// button of the active pad or (store builds only) the store overlay pressed anew since it last
// asked, or a pause owed for a lost pad; never once a fade to another room has begun (the
// player has chosen to leave). Changes nothing, so it may be asked any number of times a frame.
bool pause_requested(rt::World& world);
// As pause_requested, and the answer is taken: the sources' hold is remembered for the next
// press and a pause owed for a lost pad is cleared, so it makes this true once. Only the game
// control takes up pauses through it.
bool input_pause(rt::World& world);

// Whether pad control `button` (an rt::gp code) is held on the active pad; false without one.
bool input_joypad(rt::World& world, int button);
// Whether the active pad's left stick points within kStickSectorHalfWidth degrees of `dir`
// (0 right, 90 up, 180 left, 270 down; other values read false), at a length of at least
// the dead zone. A centred stick is never a direction, whatever the dead zone.
bool input_joypad_stick(rt::World& world, int dir);

// The angle of a stick push (h right, v down) in degrees counterclockwise from right (up is
// 90), in [0, 360], on the grid of kStickAngleSteps.
double stick_angle(double h, double v);

// Whether `key` is one of the six action bindings (up, down, left, right, jump, fire); the
// pause binding is not consulted.
bool any_keys_defined_as(rt::World& world, int key);

// Test builds only: while R is held restarts the current room and returns true. Otherwise
// does nothing and returns false.
bool input_reset_room(rt::World& world);

// Routes a pad event: found to joypad_found, lost to joypad_lost.
void handle_event(rt::World& world, const rt::PadEvent& e);
// The newest pad takes over: the active slot becomes `slot`, even with another pad active.
void joypad_found(rt::World& world, int slot);
// Losing a pad other than the active one changes nothing. Losing the active one makes the
// lowest connected slot active (or none) and owes a pause, unless the game is paused
// already (a pause screen exists).
void joypad_lost(rt::World& world, int slot);

// The gamepad watcher: hands every pad event of the frame to handle_event. A room holds one
// at most: a watcher made while another exists (active or not) destroys itself in its
// create, so making one in every room set-up is safe. It must stay active during a pause
// so pads found and lost while paused are followed.
class JoypadController : public rt::Instance {
  public:
    void on_create() override;
    void on_system_event(const rt::PadEvent& e) override;
};

// Registers joypad_controller.
void register_inputs_kinds(rt::KindRegistry& kinds);

}  // namespace game
