/*
 * Turns SDL events, touches and injected keys into state the game polls once per frame: which keys
 * are held, pressed or released, and how each gamepad stands. Every source of a key goes through
 * hold and unhold, which count holders per key, so one source letting go does not release a key
 * another still holds; release_all alone drops all counts at once. Pads sit in fixed slots with
 * their own state, apart from the keys. A frame calls begin_frame first, then feeds events, then
 * reads, because pressed and released marks last until the next begin_frame.
 */
#include "runtime/input.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rt {

namespace {
// A trigger counts as a held button once pulled past this fraction of its travel.
constexpr double kTriggerHeld = 0.5;
// Full deflection of an SDL controller axis (raw units).
constexpr double kAxisFull = 32767.0;

// Code 0 stands for "no key" and fails here. The public key functions test this before they index
// the per-key arrays.
bool valid_key(int key) {
    return key > 0 && key < vk::kCount;
}
bool valid_slot(int slot) {
    return slot >= 0 && slot < gp::kSlots;
}
// Treats the button codes as one unbroken run, which the offset from kFace1 into a pad's button
// array also relies on.
bool pad_button_code(int code) {
    return code >= gp::kFace1 && code <= gp::kPadR;
}
bool pad_axis_code(int code) {
    return code >= gp::kAxisLH && code <= gp::kAxisRV;
}

// The generic code a sided modifier also holds (left/right pairs of Shift, Control, Alt in
// turn), 0 for other keys.
int generic_of(int key) {
    if (key < vk::kLShift || key > vk::kRAlt) return 0;
    // Integer halving folds each pair into one code: offsets 0 and 1 give kShift, 2 and 3 give
    // kShift + 1, 4 and 5 give kShift + 2. Right Control is at offset 3, so 3 / 2 = 1.
    return vk::kShift + (key - vk::kLShift) / 2;
}

// Keys read by their position, with their key codes (F keys and keypad digits by range).
struct ScanKey {
    SDL_Scancode scan;
    int key;
};
// Several positions may share a code. Main and keypad Enter each count as a holder, so with both
// down, Enter stays held until the second one is up.
constexpr ScanKey kScanKeys[] = {
    {SDL_SCANCODE_BACKSPACE, vk::kBackspace},
    {SDL_SCANCODE_TAB, vk::kTab},
    {SDL_SCANCODE_RETURN, vk::kEnter},
    {SDL_SCANCODE_RETURN2, vk::kEnter},
    {SDL_SCANCODE_KP_ENTER, vk::kEnter},
    {SDL_SCANCODE_PAUSE, vk::kPause},
    {SDL_SCANCODE_ESCAPE, vk::kEscape},
    {SDL_SCANCODE_SPACE, vk::kSpace},
    {SDL_SCANCODE_PAGEUP, vk::kPageUp},
    {SDL_SCANCODE_PAGEDOWN, vk::kPageDown},
    {SDL_SCANCODE_END, vk::kEnd},
    {SDL_SCANCODE_HOME, vk::kHome},
    {SDL_SCANCODE_LEFT, vk::kLeft},
    {SDL_SCANCODE_UP, vk::kUp},
    {SDL_SCANCODE_RIGHT, vk::kRight},
    {SDL_SCANCODE_DOWN, vk::kDown},
    {SDL_SCANCODE_PRINTSCREEN, vk::kPrintScreen},
    {SDL_SCANCODE_INSERT, vk::kInsert},
    {SDL_SCANCODE_DELETE, vk::kDelete},
    {SDL_SCANCODE_KP_0, vk::kNumpad0},
    {SDL_SCANCODE_KP_MULTIPLY, vk::kMultiply},
    {SDL_SCANCODE_KP_PLUS, vk::kAdd},
    {SDL_SCANCODE_KP_MINUS, vk::kSubtract},
    {SDL_SCANCODE_KP_PERIOD, vk::kDecimal},
    {SDL_SCANCODE_KP_DIVIDE, vk::kDivide},
    {SDL_SCANCODE_LSHIFT, vk::kLShift},
    {SDL_SCANCODE_RSHIFT, vk::kRShift},
    {SDL_SCANCODE_LCTRL, vk::kLControl},
    {SDL_SCANCODE_RCTRL, vk::kRControl},
    {SDL_SCANCODE_LALT, vk::kLAlt},
    {SDL_SCANCODE_RALT, vk::kRAlt},
};

int scancode_key(SDL_Scancode scan) {
    if (scan >= SDL_SCANCODE_F1 && scan <= SDL_SCANCODE_F12)
        return vk::kF1 + (scan - SDL_SCANCODE_F1);
    // SDL numbers keypad 1 to 9 in a row and puts 0 after 9, so 0 comes from the table instead.
    // Keypad 7 gives kNumpad0 + 1 + 6.
    if (scan >= SDL_SCANCODE_KP_1 && scan <= SDL_SCANCODE_KP_9)
        return vk::kNumpad0 + 1 + (scan - SDL_SCANCODE_KP_1);
    for (const ScanKey& k : kScanKeys)
        if (k.scan == scan) return k.key;
    return 0;
}

// SDL controller buttons and axes with the game's codes; triggers map to button codes.
struct PadControl {
    int sdl;
    int code;
};
constexpr PadControl kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, gp::kFace1},
    {SDL_CONTROLLER_BUTTON_B, gp::kFace2},
    {SDL_CONTROLLER_BUTTON_X, gp::kFace3},
    {SDL_CONTROLLER_BUTTON_Y, gp::kFace4},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, gp::kShoulderL},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, gp::kShoulderR},
    {SDL_CONTROLLER_BUTTON_BACK, gp::kSelect},
    {SDL_CONTROLLER_BUTTON_START, gp::kStart},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, gp::kStickL},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, gp::kStickR},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, gp::kPadU},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, gp::kPadD},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, gp::kPadL},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, gp::kPadR},
};
// One table for two kinds of result: stick entries carry axis codes and keep their value, trigger
// entries carry button codes and are cut to held or not held in handle_event.
constexpr PadControl kPadAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, gp::kAxisLH},
    {SDL_CONTROLLER_AXIS_LEFTY, gp::kAxisLV},
    {SDL_CONTROLLER_AXIS_RIGHTX, gp::kAxisRH},
    {SDL_CONTROLLER_AXIS_RIGHTY, gp::kAxisRV},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, gp::kShoulderLB},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, gp::kShoulderRB},
};

// The game's code of an SDL control in a table, 0 for controls the game does not use.
template <size_t N>
int pad_code(const PadControl (&table)[N], int sdl) {
    for (const PadControl& c : table)
        if (c.sdl == sdl) return c.code;
    return 0;
}

bool pads_available() {
    return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
}

// Closes the controller this game opened for an instance id, if SDL still has it open.
void close_controller(SDL_JoystickID id) {
    // The destructor may run after SDL has shut its gamepad part down, and then no controller may
    // be looked up or closed.
    if (id < 0 || !pads_available()) return;
    if (SDL_GameController* c = SDL_GameControllerFromInstanceID(id)) SDL_GameControllerClose(c);
}
}  // namespace

Input::Input() = default;

Input::~Input() {
    for (const Pad& p : pads_)
        if (p.connected) close_controller(p.instance_id);
}

void Input::begin_frame() {
    // The marks are cleared before the due releases below; the other way round, a release made
    // here would be wiped before the game could see it.
    pressed_.fill(false);
    released_.fill(false);
    any_pressed_ = false;
    // Taps that went down and up since the last frame have been seen by one frame now.
    for (VKey& v : vkeys_) {
        // A tap that began and ended within one frame stays held for that frame; its release shows
        // in the frame starting now.
        if (v.release_due) let_go(v);
        v.fresh = false;
    }
    for (TouchPoint& t : touches_) t.fresh = false;
}

void Input::handle_event(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key_event(e.key, e.type == SDL_KEYDOWN);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device SDL puts a device index in "which"; in the other controller
            // events it is the instance id, which stays the same while the device is connected.
            controller_added(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            controller_removed(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (Pad* p = pad_by_instance(e.cbutton.which))
                set_pad_button(*p, pad_code(kPadButtons, e.cbutton.button),
                               e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (Pad* p = pad_by_instance(e.caxis.which)) {
                const int code = pad_code(kPadAxes, e.caxis.axis);
                // The raw range is lopsided: -32768 / 32767 falls just below -1, so it is clamped.
                // For a trigger, 16384 gives slightly over 0.5 and counts as held, 16383 does not.
                const double v = std::clamp(e.caxis.value / kAxisFull, -1.0, 1.0);
                if (pad_axis_code(code))
                    set_pad_axis(*p, code, v);
                else
                    set_pad_button(*p, code, v > kTriggerHeld);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            touch_event(e.tfinger);
            break;
        default:
            break;
    }
}

// --- Keyboard -------------------------------------------------------------------------------

int Input::key_code(SDL_Keycode sym, SDL_Scancode scan) {
    // Letters and digits follow the keyboard layout, all other keys their position. Codes are the
    // upper case characters, so SDLK_c gives 'C'.
    if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
    return scancode_key(scan);
}

void Input::key_event(const SDL_KeyboardEvent& k, bool down) {
    const int scan = k.keysym.scancode;
    if (scan < 0 || scan >= SDL_NUM_SCANCODES) return;
    if (down) {
        // Repeats, and a second down without an up, are not new presses.
        if (k.repeat || scan_down_[scan] != 0) return;
        const int key = key_code(k.keysym.sym, k.keysym.scancode);
        if (!valid_key(key)) return;
        scan_down_[scan] = key;  // released under the same code even if the layout changes
        hold(key);
    } else {
        const int key = scan_down_[scan];
        // No press is on record: the key has no code here, or release_all has already let it go.
        // Unholding anyway could take away another source's hold.
        if (key == 0) return;
        scan_down_[scan] = 0;
        unhold(key);
    }
}

void Input::hold_one(int key, bool record_last) {
    // Only the first holder makes a press. A second source for a key already held raises the count
    // but sets no pressed mark and leaves last_key_ alone.
    if (holders_[key]++ > 0) return;
    held_[key] = true;
    pressed_[key] = true;
    any_pressed_ = true;
    if (record_last) last_key_ = key;
}

void Input::unhold_one(int key) {
    // The zero test keeps the count from going negative when release_all has already cleared it;
    // otherwise only the drop from 1 to 0 is a release.
    if (holders_[key] == 0 || --holders_[key] > 0) return;
    held_[key] = false;
    released_[key] = true;
}

// The generic code is counted too: with both Shift keys down its count is 2, so releasing one side
// leaves it held. It is not recorded as the last key, which stays the sided one.
void Input::hold(int key) {
    hold_one(key, true);
    if (const int g = generic_of(key)) hold_one(g, false);
}

void Input::unhold(int key) {
    unhold_one(key);
    if (const int g = generic_of(key)) unhold_one(g);
}

bool Input::key_held(int key) const {
    return valid_key(key) && held_[key];
}
bool Input::key_pressed(int key) const {
    return valid_key(key) && pressed_[key];
}
bool Input::key_released(int key) const {
    return valid_key(key) && released_[key];
}

void Input::inject_press(int key) {
    // The flag makes injection a single holder per key: two presses in a row count once, so one
    // inject_release undoes them.
    if (!valid_key(key) || injected_[key]) return;
    injected_[key] = true;
    hold(key);
}

void Input::inject_release(int key) {
    if (!valid_key(key) || !injected_[key]) return;
    injected_[key] = false;
    unhold(key);
}

// Each holder's own record is cleared along with the counts, so a late key up or finger lift finds
// nothing to undo. Fingers stay known and "touched" is kept, so a virtual key under a resting
// finger is not pressed again until the finger leaves and returns.
void Input::release_all() {
    for (int key = 1; key < vk::kCount; ++key) {
        if (held_[key]) released_[key] = true;
        held_[key] = false;
    }
    holders_.fill(0);
    injected_.fill(false);
    scan_down_.fill(0);
    for (VKey& v : vkeys_) v.holding = v.release_due = false;
    for (Holder& h : key_holders_) h.keys.clear();
}

bool Input::any_key_pressed() const {
    return any_pressed_;
}

bool Input::any_key_held() const {
    // Starts at 1 because index 0 is not a key.
    return std::any_of(held_.begin() + 1, held_.end(), [](bool h) { return h; });
}

int Input::last_key() const {
    return last_key_;
}

// --- Gamepads -------------------------------------------------------------------------------

void Input::open_present_pads() {
    if (!pads_available()) return;
    const int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i)
        if (SDL_IsGameController(i)) controller_added(i);
}

void Input::controller_added(int device_index) {
    if (!pads_available()) return;
    // The instance id is looked up before opening, so a device announced twice is not opened a
    // second time.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    // Already in a slot (opened at start, then announced again by SDL) or already gone.
    if (id < 0 || pad_by_instance(id)) return;
    SDL_GameController* c = SDL_GameControllerOpen(device_index);
    if (!c) {
        std::fprintf(stderr, "input: gamepad %d could not be opened: %s\n", device_index,
                     SDL_GetError());
        return;
    }
    const char* name = SDL_GameControllerName(c);
    const SDL_JoystickID opened = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // A pad that finds no slot is closed again at once, since no slot would remember it for
    // closing later.
    if (take_slot(opened, name ? name : "gamepad") < 0) {
        std::fprintf(stderr, "input: all %d gamepad slots are in use; '%s' is ignored\n",
                     gp::kSlots, name ? name : "gamepad");
        SDL_GameControllerClose(c);
    }
}

void Input::controller_removed(SDL_JoystickID id) {
    for (int s = 0; s < gp::kSlots; ++s)
        if (pads_[s].connected && id >= 0 && pads_[s].instance_id == id) free_slot(s);
}

// Takes the lowest free slot and returns its number, or -1 when all are taken. The slot is reset
// first so no button or axis of an earlier pad remains.
int Input::take_slot(SDL_JoystickID id, std::string name) {
    for (int s = 0; s < gp::kSlots; ++s) {
        if (pads_[s].connected) continue;
        pads_[s] = Pad{};
        pads_[s].connected = true;
        pads_[s].instance_id = id;
        pads_[s].name = std::move(name);
        pad_events_.push_back({s, true});
        return s;
    }
    return -1;
}

void Input::free_slot(int slot) {
    // Closing comes before the reset, which wipes the instance id needed to find the controller.
    // The reset also drops held buttons, so a pad pulled out mid-press does not stay pressed.
    close_controller(pads_[slot].instance_id);
    pads_[slot] = Pad{};
    pad_events_.push_back({slot, false});
}

Input::Pad* Input::pad_by_instance(SDL_JoystickID id) {
    if (id < 0) return nullptr;
    for (Pad& p : pads_)
        if (p.connected && p.instance_id == id) return &p;
    return nullptr;
}

bool Input::set_pad_button(Pad& p, int button, bool down) {
    // Controls without a game code arrive here as 0 and are turned away by this range test.
    if (!pad_button_code(button)) return false;
    p.buttons[button - gp::kFace1] = down;
    return true;
}

bool Input::set_pad_axis(Pad& p, int axis, double value) {
    if (!pad_axis_code(axis)) return false;
    p.axes[axis - gp::kAxisLH] = std::clamp(value, -1.0, 1.0);
    return true;
}

int Input::pad_count() const {
    return static_cast<int>(
        std::count_if(pads_.begin(), pads_.end(), [](const Pad& p) { return p.connected; }));
}

bool Input::pad_connected(int slot) const {
    return valid_slot(slot) && pads_[slot].connected;
}

bool Input::pad_held(int slot, int button) const {
    return pad_connected(slot) && pad_button_code(button) &&
           pads_[slot].buttons[button - gp::kFace1];
}

double Input::pad_axis(int slot, int axis) const {
    if (!pad_connected(slot) || !pad_axis_code(axis)) return 0;
    return pads_[slot].axes[axis - gp::kAxisLH];
}

std::string Input::pad_name(int slot) const {
    return pad_connected(slot) ? pads_[slot].name : std::string();
}

std::vector<PadEvent> Input::take_pad_events() {
    std::vector<PadEvent> out;
    // Swapping empties the queue, so each connect or disconnect is handed out once.
    out.swap(pad_events_);
    return out;
}

void Input::sim_pad_connect(int slot) {
    if (!valid_slot(slot) || pads_[slot].connected) return;
    pads_[slot] = Pad{};
    pads_[slot].connected = true;
    pads_[slot].name = "simulated pad";
    pad_events_.push_back({slot, true});
}

void Input::sim_pad_disconnect(int slot) {
    if (pad_connected(slot)) free_slot(slot);
}

void Input::sim_pad_button(int slot, int button, bool down) {
    if (pad_connected(slot)) set_pad_button(pads_[slot], button, down);
}

void Input::sim_pad_axis(int slot, int axis, double value) {
    if (pad_connected(slot)) set_pad_axis(pads_[slot], axis, value);
}

// --- Touch ----------------------------------------------------------------------------------

void Input::set_gui_rect(double x, double y, double w, double h, double gui_w, double gui_h) {
    // The rectangle's width and height are divisors in touch_event, so zero must not get in.
    if (w <= 0 || h <= 0 || gui_w <= 0 || gui_h <= 0) return;  // minimised window: keep the last
    rect_x_ = x;
    rect_y_ = y;
    rect_w_ = w;
    rect_h_ = h;
    gui_w_ = gui_w;
    gui_h_ = gui_h;
}

void Input::set_window_size(double w, double h) {
    if (w <= 0 || h <= 0) return;
    window_w_ = w;
    window_h_ = h;
}

// Devices registered through sim_touch_device are looked up first and override SDL's answer. A
// device whose type SDL does not know counts as direct, so its touches are kept.
bool Input::indirect_touch_device(int64_t touch_id) const {
    for (const auto& [device, direct] : sim_devices_)
        if (device == touch_id) return !direct;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const SDL_TouchDeviceType type = SDL_GetTouchDeviceType(touch_id);
    return type == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || type == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE;
}

bool Input::touch_screen_present() const {
    for (const auto& [device, direct] : sim_devices_)
        if (direct) return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const int n = SDL_GetNumTouchDevices();
    for (int i = 0; i < n; ++i)
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
    return false;
}

void Input::sim_touch_device(int64_t touch_id, bool direct) {
    for (auto& d : sim_devices_)
        if (d.first == touch_id) {
            d.second = direct;
            return;
        }
    sim_devices_.emplace_back(touch_id, direct);
}

void Input::touch_event(const SDL_TouchFingerEvent& f) {
    if (indirect_touch_device(f.touchId)) return;  // a touchpad's fingers steer no control
    // The size from set_window_size serves when the event names no window or that window reports
    // no usable size.
    double win_w = window_w_, win_h = window_h_;
    if (f.windowID != 0 && SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_Window* w = SDL_GetWindowFromID(f.windowID)) {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(w, &ww, &wh);
            if (ww > 0 && wh > 0) win_w = ww, win_h = wh;
        }
    }
    // SDL gives finger positions as fractions of the window. With a window 1280 wide, the GUI
    // drawn from x 160 over 960 pixels and 320 GUI units wide, 0.5 gives (640 - 160) * 320 / 960 =
    // 160. Touches beside the GUI fall outside 0 to 320 and are not clamped.
    const double gx = (f.x * win_w - rect_x_) * gui_w_ / rect_w_;
    const double gy = (f.y * win_h - rect_y_) * gui_h_ / rect_h_;
    sim_touch(f.fingerId, gx, gy, f.type != SDL_FINGERUP);
}

void Input::sim_touch(int64_t id, double gui_x, double gui_y, bool down) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [id](const TouchPoint& t) { return t.id == id; });
    if (down) {
        // A motion of a finger not yet known also starts a touch, as the test is on the id and not
        // on the event type.
        const bool new_finger = it == touches_.end();
        if (new_finger) {
            it = touches_.insert(touches_.end(), TouchPoint{id, 0, 0, true, 0, false});
            touched_in_run_ = true;
        }
        it->x = gui_x;
        it->y = gui_y;
        if (new_finger) {
            // A stick is claimed only when a finger first lands, by the first free stick whose
            // circle holds the point. The finger then keeps it even when it slides outside, and
            // one that slides in later does not take it.
            for (Stick& s : sticks_) {
                if (s.holding || std::hypot(gui_x - s.s.x, gui_y - s.s.y) > s.s.radius) continue;
                s.holding = true;
                s.finger = id;
                it->stick = s.id;
                break;
            }
        }
    } else if (it != touches_.end()) {
        for (Stick& s : sticks_)
            if (s.holding && s.finger == id) s.holding = false;
        touches_.erase(it);
    }
    // Runs after the stick claim, so a finger that has just taken a stick does not also press a
    // virtual key beneath it.
    update_virtual_keys();
}

void Input::let_go(VKey& v) {
    v.release_due = false;
    if (!v.holding) return;
    v.holding = false;
    // Releases the code that was pressed, not k.key, which set_virtual_key_code may have changed
    // meanwhile.
    unhold(v.held_key);
}

// Compares each key's area with the touches and acts only when "touched" changes. Down and up
// between two begin_frame calls gives a press now and a release at the next begin_frame; a finger
// that lifts in a later frame releases at once.
void Input::update_virtual_keys() {
    for (VKey& v : vkeys_) {
        const VirtualKey& k = v.k;
        const bool inside =
            std::any_of(touches_.begin(), touches_.end(), [&k](const TouchPoint& t) {
                // Fingers on a stick or left over from before release_room_keys press nothing. The
                // right and bottom edges are excluded, so of two keys side by side only one gets a
                // touch on the shared edge.
                return t.stick == 0 && !t.stale && t.x >= k.x && t.x < k.x + k.w && t.y >= k.y &&
                       t.y < k.y + k.h;
            });
        if (inside) v.release_due = false;  // touched again before a due release
        if (inside == v.touched) continue;
        v.touched = inside;
        if (inside) {
            // Still held because its release was only due: the new touch continues the old press
            // and makes no second one.
            if (v.holding) continue;
            v.holding = true;
            v.fresh = true;
            v.held_key = k.key;
            hold(k.key);
        } else if (v.fresh) {
            v.release_due = true;
        } else {
            let_go(v);
        }
    }
}

int Input::add_virtual_key(const VirtualKey& k) {
    if (!valid_key(k.key)) {
        std::fprintf(stderr, "input: virtual key with key code %d is ignored\n", k.key);
        return 0;
    }
    vkeys_.push_back({next_vkey_, k});
    // A finger already resting on the new key's area presses it right away.
    update_virtual_keys();
    return next_vkey_++;
}

void Input::set_virtual_key_code(int id, int key) {
    if (!valid_key(key)) return;
    // A press in progress keeps its old code; the new one applies from the next press.
    for (VKey& v : vkeys_)
        if (v.id == id) v.k.key = key;
}

void Input::remove_virtual_key(int id) {
    auto it =
        std::find_if(vkeys_.begin(), vkeys_.end(), [id](const VKey& v) { return v.id == id; });
    if (it == vkeys_.end()) return;
    // Must come before the erase: the holder count would otherwise never drop and the key would
    // stay held.
    let_go(*it);
    vkeys_.erase(it);
}

void Input::clear_virtual_keys() {
    for (VKey& v : vkeys_) let_go(v);
    vkeys_.clear();
}

int Input::add_touch_stick(const TouchStick& s) {
    sticks_.push_back({next_holder_, s, 0, false});
    // Sticks and key holders draw ids from the same counter, so their ids never coincide; virtual
    // keys have their own counter.
    return next_holder_++;
}

void Input::move_touch_stick(int id, const TouchStick& s) {
    // Only position and size change; a finger holding the stick keeps it even if the new circle
    // lies elsewhere.
    for (Stick& st : sticks_)
        if (st.id == id) st.s = s;
}

void Input::remove_touch_stick(int id) {
    // The finger is freed first, so the update below can let it press a virtual key it is resting
    // on.
    for (TouchPoint& t : touches_)
        if (t.stick == id) t.stick = 0;
    std::erase_if(sticks_, [id](const Stick& s) { return s.id == id; });
    update_virtual_keys();
}

// Returns null when no finger holds the stick. The pointer leads into touches_, so it must not be
// kept past the next touch event, which may add or erase entries.
const TouchPoint* Input::stick_touch(int id) const {
    for (const Stick& s : sticks_) {
        if (s.id != id || !s.holding) continue;
        for (const TouchPoint& t : touches_)
            if (t.id == s.finger) return &t;
    }
    return nullptr;
}

int Input::add_key_holder() {
    key_holders_.push_back({next_holder_, {}});
    return next_holder_++;
}

// Replaces the holder's keys by their difference: from {A, B} to {B, C} releases A and presses C,
// while B stays held without a new press. An unknown id does nothing.
void Input::set_holder_keys(int id, const std::vector<int>& keys) {
    auto h = std::find_if(key_holders_.begin(), key_holders_.end(),
                          [id](const Holder& k) { return k.id == id; });
    if (h == key_holders_.end()) return;
    std::vector<int> want;
    for (int k : keys)
        if (valid_key(k) && std::find(want.begin(), want.end(), k) == want.end()) want.push_back(k);
    // Releases go first: a change from left to right Shift, with no other holder, gives the
    // generic Shift both a release and a new press.
    for (int k : h->keys)
        if (std::find(want.begin(), want.end(), k) == want.end()) unhold(k);
    for (int k : want)
        if (std::find(h->keys.begin(), h->keys.end(), k) == h->keys.end()) hold(k);
    h->keys = std::move(want);
}

void Input::remove_key_holder(int id) {
    // Emptying the set first gives back the holds; erasing alone would leave those keys held.
    set_holder_keys(id, {});
    std::erase_if(key_holders_, [id](const Holder& h) { return h.id == id; });
}

// Lets go of everything held through virtual keys and key holders; keyboard, injected keys and
// pads are untouched. Holder and stick ids given out earlier no longer find anything.
void Input::release_room_keys() {
    clear_virtual_keys();
    for (Holder& h : key_holders_) set_holder_keys(h.id, {});
    key_holders_.clear();
    for (TouchPoint& t : touches_) {
        t.stick = 0;
        // A finger still down stays tracked but can press no virtual key added afterwards; it must
        // lift and land again first.
        t.stale = true;
    }
    sticks_.clear();
}

}  // namespace rt
