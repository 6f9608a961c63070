// The on-screen touch controls (`mobilecontrols`): a stick at the lower left, jump and fire at
// the lower right, pause at the top left and select at the top right. They never talk to the
// game: each control holds the key the logical inputs read for it, so a finger reads exactly
// as the keyboard does.
//
// The layout is given on a 640 by 480 reference screen and stretched onto the GUI layer, each
// axis by its own ratio. It is read once a run from "touchconfig.ini" in the game's data folder
// (never written); a value that is not a number or breaks its limit keeps its default, with a
// message naming the file, the key, the value and why.
//
// One instance is placed in every room (docs/rooms.md). It lays its touch areas out at every
// room start and again when the GUI size changes, and the room change lets go of every key it
// holds. It shows from start-up on a touch screen, else from the first touch of the run; hidden
// controls take touches all the same. The pause leaves it active, so its buttons work on the
// pause screen.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "runtime/instance.hpp"
#include "runtime/kind.hpp"

namespace rt {
class World;
}

namespace game {

struct Options;

// The reference screen the layout is given on, in layout units.
constexpr double kTouchRefWidth = 640, kTouchRefHeight = 480;
// The layout file, in the data folder beside options.ini.
inline constexpr const char* kTouchConfigFile = "touchconfig.ini";
inline constexpr const char* kTouchConfigSection = "CONFIG";
// Looks of the stick (frames of its base and knob sprites); joystick_type picks one.
constexpr int kStickLooks = 3;
// The largest scale of a control the layout file may give.
constexpr double kMaxControlScale = 10;

// The layout in reference units; the names are the keys of the layout file.
struct TouchLayout {
    double zx = 510, zy = 340;                      // jump button, top-left
    double xx = 560, xy = 280;                      // fire button
    double cx = 610, cy = 220;                      // the third area (never drawn; presses C)
    double rx = 550, ry = 30;                       // select button
    double analog_posx = -42, analog_posy = 232.5;  // stick base, top-left
    double button_scale = 2.5;
    double analog_scale = 3.3;
    double joystick_type = 0;  // the stick's look, 0 to kStickLooks - 1
    double controls_opacity = 0.5;
};

// What the game keeps of the touch controls across rooms.
struct TouchState {
    bool config_read = false;  // the layout file is read once a run
    TouchLayout layout;
};

// Reads the layout file at `path`. A missing file gives the defaults; an unreadable one the
// defaults with the reader's message; each bad value keeps its default, reported through
// `report` ("<path>: <key> = <value>: <reason>; the default <d> is kept").
TouchLayout read_touch_config(const std::string& path,
                              const std::function<void(const std::string&)>& report);

// The controls, each one touch area of the layout.
enum class TouchControl { kJump, kFire, kThird, kPause, kSelect, kUp, kDown, kLeft, kRight };
constexpr int kTouchControls = 9;

struct TouchRect {
    double x = 0, y = 0, w = 0, h = 0;
};

// The layout stretched onto a GUI layer of gui_w by gui_h pixels.
struct TouchGeometry {
    std::array<TouchRect, kTouchControls> areas{};  // by TouchControl
    TouchRect base;                                 // the stick's base
    double centre_x = 0, centre_y = 0;              // the base's centre, where the knob rests
    double stick_width = 0;  // the base's drawn width (the stick's reach and take are from it)
    double ratio_x = 0, ratio_y = 0;  // GUI pixels per layout unit
};
TouchGeometry touch_geometry(const TouchLayout& layout, double gui_w, double gui_h);

// The key a control presses with these bindings: the bound direction, jump, fire and pause;
// select presses Enter, or jump when an action binding uses Enter; the third area C.
int touch_key(TouchControl control, const Options& opt);

// The stick held by a finger at (dx, dy) from the base's centre (GUI pixels, y down): where
// the knob sits and which directions it holds (none within the dead zone).
struct StickReading {
    double knob_dx = 0, knob_dy = 0;
    bool up = false, down = false, left = false, right = false;
};
StickReading read_touch_stick(double dx, double dy, double stick_width);

// The placed controls. Create: a second one in a room is removed with a message (the first
// acts); the first of the run reads the layout file. Room start: lays the areas out. Begin
// step: lays them out again if the GUI size changed, and steers the stick's keys by its
// finger. End step: the areas take the current bindings for their next touch. Draw GUI: the
// controls at the layout's opacity, in front of everything (fades included), once shown.
class MobileControls : public rt::Instance {
  public:
    void on_create() override;
    void on_room_start() override;
    void on_begin_step() override;
    void on_end_step() override;
    void on_draw() override {}
    void on_draw_gui() override;
    void on_destroy() override;

    // Lays the touch areas out for the current GUI size (room start, and add_keys).
    void layout();
    // Lays them out again when the GUI size differs from the one laid out for.
    void add_keys();

    TouchGeometry geo;
    double analog_center_x = 0, analog_center_y = 0;  // the knob's centre, GUI pixels
    int laid_w = 0, laid_h = 0;                       // the GUI size laid out for, 0 none yet

  private:
    std::array<int, kTouchControls> area_ids_{};  // the input's virtual keys, 0 none
    int stick_id_ = 0, holder_id_ = 0;            // the input's touch stick and key holder
};

// Whether the controls show: a touch screen is present, or a finger has touched one this run.
bool touch_controls_shown(rt::World& world);

// Registers mobilecontrols.
void register_touch_kinds(rt::KindRegistry& kinds);

}  // namespace game
