// Keyboard, gamepads and touch, read as virtual key codes, pad slots and GUI-space points.
//
// Key codes: letters by their capital character code (65..90), digits 48..57, Backspace 8,
// Tab 9, Enter 13, Shift 16, Control 17, Alt 18, Pause 19, Escape 27, Space 32, Page Up 33,
// Page Down 34, End 35, Home 36, arrows 37..40 (left, up, right, down), Print Screen 44,
// Insert 45, Delete 46, keypad 0..9 96..105, keypad * + - . / 106, 107, 109, 110, 111,
// F1..F12 112..123, left/right Shift 160/161, Control 162/163, Alt 164/165.
// Letters and digits follow the keyboard layout (the key labelled Z is 90 on any layout);
// the other keys come from their physical position.
//
// Held keys stay held until released; pressed and released are true only in the frame in
// which the change happened (begin_frame starts a new frame).
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rt {

namespace vk {
constexpr int kBackspace = 8, kTab = 9, kEnter = 13, kShift = 16, kControl = 17, kAlt = 18;
constexpr int kPause = 19, kEscape = 27, kSpace = 32, kPageUp = 33, kPageDown = 34, kEnd = 35;
constexpr int kHome = 36, kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kPrintScreen = 44;
constexpr int kInsert = 45, kDelete = 46, kNumpad0 = 96, kMultiply = 106, kAdd = 107;
constexpr int kSubtract = 109, kDecimal = 110, kDivide = 111, kF1 = 112, kF12 = 123;
constexpr int kLShift = 160, kRShift = 161, kLControl = 162, kRControl = 163, kLAlt = 164;
constexpr int kRAlt = 165;
constexpr int kCount = 256;
}  // namespace vk

// Gamepad controls as numbered by the game (buttons and axes share one numbering).
namespace gp {
constexpr int kFace1 = 32769, kFace2 = 32770, kFace3 = 32771, kFace4 = 32772;
constexpr int kShoulderL = 32773, kShoulderR = 32774, kShoulderLB = 32775, kShoulderRB = 32776;
constexpr int kSelect = 32777, kStart = 32778, kStickL = 32779, kStickR = 32780;
constexpr int kPadU = 32781, kPadD = 32782, kPadL = 32783, kPadR = 32784;
constexpr int kAxisLH = 32785, kAxisLV = 32786, kAxisRH = 32787, kAxisRV = 32788;
constexpr int kFirst = kFace1, kLast = kAxisRV;
constexpr int kSlots = 8;
}  // namespace gp

struct PadEvent {
    int slot = -1;
    bool found = false;  // true: found (connected), false: lost
};

struct TouchPoint {
    int64_t id = 0;       // stable while the finger stays down
    double x = 0, y = 0;  // GUI coordinates
    bool fresh = false;   // went down since the last begin_frame
    int stick = 0;        // the touch stick that holds this finger, 0 none
    bool stale = false;   // down since before the room started: no control sees it until it lifts
};

// A screen rectangle in GUI coordinates that holds a key while any touch that no touch stick
// holds (and not left over from the room before) lies inside it.
struct VirtualKey {
    double x = 0, y = 0, w = 0, h = 0;
    int key = 0;
};

// A circle in GUI coordinates that takes the first finger going down within `radius` of its
// centre (the edge included) while it holds none, and keeps that finger until it lifts.
struct TouchStick {
    double x = 0, y = 0, radius = 0;
};

class Input {
  public:
    Input();
    // Closes the controllers this object opened (unless SDL has already shut them down).
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Starts a new frame: pressed/released flags of the previous frame are cleared.
    void begin_frame();
    // Feeds one SDL event (keyboard, controller device, button and axis, touch finger, quit).
    // Needs no device: hand-built events work, and unknown pads or keys are ignored.
    void handle_event(const SDL_Event& e);
    // Opens the game controllers present at start; each is reported as found. The device
    // events SDL queues for the same controllers at start-up are then ignored.
    void open_present_pads();

    // Key state by key code; codes outside 1..255 are never held.
    bool key_held(int key) const;
    bool key_pressed(int key) const;
    bool key_released(int key) const;
    // Injected keys behave exactly like real key presses and releases, and act at once. A key
    // held by several holders (keys, an injection, virtual keys) is released by the last one.
    void inject_press(int key);
    void inject_release(int key);
    // Releases every held key; a key still physically down must be pressed again to count.
    void release_all();
    bool any_key_pressed() const;  // any key went down in this frame
    bool any_key_held() const;
    int last_key() const;  // code of the last key pressed, 0 before any

    // Maps an SDL key event's symbol and scancode to a key code (0 for keys without one).
    // Left/right modifiers map to their sided codes; holding one also holds the generic code.
    static int key_code(SDL_Keycode sym, SDL_Scancode scan);

    // Gamepads by slot.
    int pad_count() const;  // number of slots in use
    bool pad_connected(int slot) const;
    bool pad_held(int slot, int button) const;  // button codes kFace1..kPadR
    double pad_axis(int slot, int axis) const;  // -1..1, axis codes kAxisLH..kAxisRV
    std::string pad_name(int slot) const;
    // Found/lost events since the last call, in order.
    std::vector<PadEvent> take_pad_events();
    // Tests: drive a simulated pad in a slot (found/lost events as for a real pad).
    void sim_pad_connect(int slot);
    void sim_pad_disconnect(int slot);
    void sim_pad_button(int slot, int button, bool down);
    void sim_pad_axis(int slot, int axis, double value);

    // Touch. Only fingers of direct devices (touch screens) are touches: the fingers of a
    // touchpad (an indirect device) are ignored. Window coordinates are mapped to GUI
    // coordinates through this rectangle
    // (where the GUI layer lands in the window, in window pixels). Empty sizes are ignored.
    void set_gui_rect(double x, double y, double w, double h, double gui_w, double gui_h);
    // Window size used to scale touch positions when the touch event names no live window
    // (otherwise the window's own size is used).
    void set_window_size(double w, double h);
    const std::vector<TouchPoint>& touches() const { return touches_; }
    // Tests: puts a touch down (or moves it) at a GUI point, or lifts it.
    void sim_touch(int64_t id, double gui_x, double gui_y, bool down);
    // Whether the platform reports a touch screen (or a test declared one), and whether a
    // finger has gone down on one in this run.
    bool touch_screen_present() const;
    bool touched_in_run() const { return touched_in_run_; }
    // Tests: declares the touch device `touch_id` a touch screen (direct) or a touchpad; this
    // comes before what the platform says of it. sim_touch's fingers are a touch screen's.
    void sim_touch_device(int64_t touch_id, bool direct);

    // Virtual keys: while touched they hold their key. A key that went down since the last
    // begin_frame is held at least until the next one, so a tap between two frames is seen
    // by one frame.
    int add_virtual_key(const VirtualKey& k);  // returns an id, 0 for a key code outside 1..255
    // Changes the key a virtual key presses from its next touch on; a key it holds now is the
    // one it lets go.
    void set_virtual_key_code(int id, int key);
    void remove_virtual_key(int id);
    void clear_virtual_keys();

    // Touch sticks (see TouchStick): the finger a stick holds, or nullptr.
    int add_touch_stick(const TouchStick& s);  // returns an id
    // Moves a stick; a finger it holds stays held.
    void move_touch_stick(int id, const TouchStick& s);
    void remove_touch_stick(int id);
    const TouchPoint* stick_touch(int id) const;

    // Key holders: each holds the keys it is told to, as one more holder of each key beside
    // the keyboard, injections and virtual keys.
    int add_key_holder();  // returns an id
    // The holder now holds exactly `keys` (codes outside 1..255 are ignored), letting go of
    // the others it held.
    void set_holder_keys(int id, const std::vector<int>& keys);
    void remove_key_holder(int id);

    // Removes every virtual key, touch stick and key holder, letting go of their keys; fingers
    // down now count for none made later until they lift (as a key still down after
    // release_all). The world runs it whenever a room starts: no control outlives its room.
    void release_room_keys();

    bool quit_requested() const { return quit_; }

  private:
    struct Pad {
        bool connected = false;
        SDL_JoystickID instance_id = -1;  // -1 for a simulated pad
        std::string name;
        std::array<bool, gp::kPadR - gp::kFace1 + 1> buttons{};
        std::array<double, gp::kAxisRV - gp::kAxisLH + 1> axes{};
    };
    struct VKey {
        int id = 0;
        VirtualKey k;
        bool touched = false;      // some touch lies inside
        bool holding = false;      // holds held_key (cleared by release_all until touched anew)
        int held_key = 0;          // the key it holds (k.key when it was touched)
        bool fresh = false;        // started holding since the last begin_frame
        bool release_due = false;  // let go at the next begin_frame
    };
    struct Stick {
        int id = 0;
        TouchStick s;
        int64_t finger = 0;
        bool holding = false;  // `finger` is its finger
    };
    struct Holder {
        int id = 0;
        std::vector<int> keys;
    };

    // A holder takes or lets go of a key (and of its generic code for sided modifiers).
    void hold(int key);
    void unhold(int key);
    void hold_one(int key, bool record_last);
    void unhold_one(int key);
    void update_virtual_keys();
    void let_go(VKey& v);
    void take_fingers();
    bool indirect_touch_device(int64_t touch_id) const;
    void key_event(const SDL_KeyboardEvent& k, bool down);
    void touch_event(const SDL_TouchFingerEvent& f);
    void controller_added(int device_index);
    void controller_removed(SDL_JoystickID id);
    // Occupies the lowest free slot with a pad; returns the slot or -1 when all are taken.
    int take_slot(SDL_JoystickID id, std::string name);
    void free_slot(int slot);
    Pad* pad_by_instance(SDL_JoystickID id);
    bool set_pad_button(Pad& p, int button, bool down);
    bool set_pad_axis(Pad& p, int axis, double value);

    std::array<bool, vk::kCount> held_{};
    std::array<bool, vk::kCount> pressed_{};
    std::array<bool, vk::kCount> released_{};
    std::array<int, vk::kCount> holders_{};           // keys, injection and virtual keys holding it
    std::array<bool, vk::kCount> injected_{};         // held by inject_press
    std::array<int, SDL_NUM_SCANCODES> scan_down_{};  // key code held by each physical key
    int last_key_ = 0;
    bool any_pressed_ = false;
    bool quit_ = false;

    std::array<Pad, gp::kSlots> pads_{};
    std::vector<PadEvent> pad_events_;

    std::vector<TouchPoint> touches_;
    std::vector<VKey> vkeys_;
    int next_vkey_ = 1;
    std::vector<Stick> sticks_;
    std::vector<Holder> key_holders_;
    int next_holder_ = 1;                                // ids of sticks and key holders
    std::vector<std::pair<int64_t, bool>> sim_devices_;  // touch device, direct
    bool touched_in_run_ = false;
    // Where the GUI lands in the window (x, y, w, h) and the GUI size, in window pixels.
    double rect_x_ = 0, rect_y_ = 0, rect_w_ = 360, rect_h_ = 202;
    double gui_w_ = 360, gui_h_ = 202;
    double window_w_ = 360, window_h_ = 202;
};

}  // namespace rt
