/*
 * Feeds rt::Input with hand-made SDL events and with its own inject and sim calls, then checks the
 * key, pad and touch state it reports. Held state lasts until something lets go, while pressed and
 * released last only until begin_frame, so the place of each begin_frame call matters. Keyboard,
 * injection, virtual keys under a finger and key holders are separate holders of a key code, and
 * the key goes up when the last one lets go. Pads live in numbered slots, and their coming and
 * going is collected through take_pad_events. Only the InputSdlPads fixture starts an SDL
 * subsystem.
 */
#include "runtime/input.hpp"

#include <gtest/gtest.h>

namespace rt {
namespace {

// sym is what the keyboard layout makes of the key and scan is its physical position. Tests pass a
// pair that disagrees to imitate another layout. The event is handed straight to handle_event and
// never enters SDL's queue.
SDL_Event key_event(SDL_Keycode sym, SDL_Scancode scan, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scan;
    return e;
}

// x and y are fractions of the window, as SDL reports fingers, not pixels. The touch device id is
// left for the caller to set where it matters.
SDL_Event finger_event(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// In a removal event SDL puts the instance id into which, whereas an added event carries a device
// index there.
SDL_Event device_removed(SDL_JoystickID id) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = id;
    return e;
}

struct KeyCase {
    const char* what;
    SDL_Keycode sym;
    SDL_Scancode scan;
    // 0 means that the key has no code and is ignored.
    int code;
};

// Letters follow the layout symbol, so SDLK_a gives 'A' even at the position of Q. Keypad digits
// run upwards from kNumpad0 and stay apart from the digit row, and both enter keys share one code.
TEST(InputKeys, MapsSymbolsAndScancodesToKeyCodes) {
    const KeyCase cases[] = {
        {"letter", SDLK_a, SDL_SCANCODE_A, 'A'},
        {"letter z", SDLK_z, SDL_SCANCODE_Z, 'Z'},
        {"letter by layout, not position", SDLK_a, SDL_SCANCODE_Q, 'A'},
        {"letter w at the z position", SDLK_w, SDL_SCANCODE_Z, 'W'},
        {"digit 0", SDLK_0, SDL_SCANCODE_0, '0'},
        {"digit 9", SDLK_9, SDL_SCANCODE_9, '9'},
        {"left", SDLK_LEFT, SDL_SCANCODE_LEFT, vk::kLeft},
        {"up", SDLK_UP, SDL_SCANCODE_UP, vk::kUp},
        {"right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, vk::kRight},
        {"down", SDLK_DOWN, SDL_SCANCODE_DOWN, vk::kDown},
        {"enter", SDLK_RETURN, SDL_SCANCODE_RETURN, vk::kEnter},
        {"keypad enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, vk::kEnter},
        {"escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, vk::kEscape},
        {"space", SDLK_SPACE, SDL_SCANCODE_SPACE, vk::kSpace},
        {"tab", SDLK_TAB, SDL_SCANCODE_TAB, vk::kTab},
        {"backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, vk::kBackspace},
        {"left shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, vk::kLShift},
        {"right shift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, vk::kRShift},
        {"left control", SDLK_LCTRL, SDL_SCANCODE_LCTRL, vk::kLControl},
        {"right control", SDLK_RCTRL, SDL_SCANCODE_RCTRL, vk::kRControl},
        {"left alt", SDLK_LALT, SDL_SCANCODE_LALT, vk::kLAlt},
        {"right alt", SDLK_RALT, SDL_SCANCODE_RALT, vk::kRAlt},
        {"pause", SDLK_PAUSE, SDL_SCANCODE_PAUSE, vk::kPause},
        {"page up", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, vk::kPageUp},
        {"page down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, vk::kPageDown},
        {"home", SDLK_HOME, SDL_SCANCODE_HOME, vk::kHome},
        {"end", SDLK_END, SDL_SCANCODE_END, vk::kEnd},
        {"insert", SDLK_INSERT, SDL_SCANCODE_INSERT, vk::kInsert},
        {"delete", SDLK_DELETE, SDL_SCANCODE_DELETE, vk::kDelete},
        {"print screen", SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, vk::kPrintScreen},
        {"keypad 0", SDLK_KP_0, SDL_SCANCODE_KP_0, vk::kNumpad0},
        {"keypad 1 is not digit 1", SDLK_KP_1, SDL_SCANCODE_KP_1, vk::kNumpad0 + 1},
        {"keypad 9", SDLK_KP_9, SDL_SCANCODE_KP_9, vk::kNumpad0 + 9},
        {"keypad *", SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, vk::kMultiply},
        {"keypad +", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, vk::kAdd},
        {"keypad -", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, vk::kSubtract},
        {"keypad .", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, vk::kDecimal},
        {"keypad /", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, vk::kDivide},
        {"F1", SDLK_F1, SDL_SCANCODE_F1, vk::kF1},
        {"F12", SDLK_F12, SDL_SCANCODE_F12, vk::kF12},
        {"F13 has no code", SDLK_F13, SDL_SCANCODE_F13, 0},
        {"caps lock has no code", SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 0},
        {"punctuation has no code", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0},
    };
    for (const KeyCase& c : cases) EXPECT_EQ(Input::key_code(c.sym, c.scan), c.code) << c.what;
}

// Follows one key through press, repeat and release, with begin_frame between the steps to clear
// the edges.
TEST(InputKeys, PressedAndReleasedLastOneFrame) {
    Input in;
    in.handle_event(key_event(SDLK_a, SDL_SCANCODE_A, true));
    EXPECT_TRUE(in.key_held('A'));
    EXPECT_TRUE(in.key_pressed('A'));
    EXPECT_TRUE(in.any_key_pressed());
    EXPECT_EQ(in.last_key(), 'A');

    in.begin_frame();
    // While a key is down the system keeps sending down events marked as repeats. They must keep
    // the key held without producing a new press.
    in.handle_event(key_event(SDLK_a, SDL_SCANCODE_A, true, /*repeat=*/true));
    EXPECT_TRUE(in.key_held('A'));
    EXPECT_FALSE(in.key_pressed('A')) << "a repeat is not a new press";
    EXPECT_FALSE(in.any_key_pressed());
    EXPECT_TRUE(in.any_key_held());

    in.begin_frame();
    in.handle_event(key_event(SDLK_a, SDL_SCANCODE_A, false));
    EXPECT_FALSE(in.key_held('A'));
    EXPECT_TRUE(in.key_released('A'));
    EXPECT_FALSE(in.any_key_held());

    in.begin_frame();
    EXPECT_FALSE(in.key_released('A'));

    // Down and up within one frame: both edges are seen.
    in.handle_event(key_event(SDLK_SPACE, SDL_SCANCODE_SPACE, true));
    // The real key is up as soon as its event arrives. A quick tap on a virtual key behaves
    // differently and stays held until the next begin_frame.
    in.handle_event(key_event(SDLK_SPACE, SDL_SCANCODE_SPACE, false));
    EXPECT_TRUE(in.key_pressed(vk::kSpace));
    EXPECT_TRUE(in.key_released(vk::kSpace));
    EXPECT_FALSE(in.key_held(vk::kSpace));
    // last_key remembers the press even though the key is already up again.
    EXPECT_EQ(in.last_key(), vk::kSpace);
}

TEST(InputKeys, UnknownKeysAndStrayReleasesAreIgnored) {
    Input in;
    in.handle_event(key_event(SDLK_F13, SDL_SCANCODE_F13, true));
    // B was never pressed, so its release must not create an edge.
    in.handle_event(key_event(SDLK_b, SDL_SCANCODE_B, false));
    EXPECT_FALSE(in.any_key_pressed());
    EXPECT_FALSE(in.any_key_held());
    EXPECT_FALSE(in.key_released('B'));
    EXPECT_EQ(in.last_key(), 0);
    // Codes outside the range at either end are answered with false, so callers need no check of
    // their own.
    EXPECT_FALSE(in.key_held(-1));
    EXPECT_FALSE(in.key_held(vk::kCount));
}

// The press is remembered by its scancode together with the code it gave. When the symbol at that
// position changes from a to q before the release, 'A' is still the key let go; going by the new
// symbol would leave 'A' held for good.
TEST(InputKeys, ReleaseMatchesThePressEvenIfTheLayoutChanged) {
    Input in;
    in.handle_event(key_event(SDLK_a, SDL_SCANCODE_Q, true));
    in.handle_event(key_event(SDLK_q, SDL_SCANCODE_Q, false));
    EXPECT_FALSE(in.key_held('A'));
    EXPECT_TRUE(in.key_released('A'));
    EXPECT_FALSE(in.key_released('Q'));
}

// The generic code is down while at least one side is down. It therefore gets its pressed edge
// from the first side and its released edge from the last, while each side keeps edges of its own.
TEST(InputKeys, SidedModifiersAlsoHoldTheGenericOne) {
    Input in;
    in.handle_event(key_event(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, true));
    EXPECT_TRUE(in.key_held(vk::kLShift));
    EXPECT_TRUE(in.key_held(vk::kShift));
    EXPECT_TRUE(in.key_pressed(vk::kShift));
    // The sided code is reported here, not the generic one that went down with it.
    EXPECT_EQ(in.last_key(), vk::kLShift);

    in.begin_frame();
    in.handle_event(key_event(SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, true));
    EXPECT_TRUE(in.key_pressed(vk::kRShift));
    EXPECT_FALSE(in.key_pressed(vk::kShift)) << "shift was already down";

    in.begin_frame();
    in.handle_event(key_event(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, false));
    EXPECT_TRUE(in.key_released(vk::kLShift));
    EXPECT_TRUE(in.key_held(vk::kShift)) << "right shift still holds it";
    EXPECT_FALSE(in.key_released(vk::kShift));

    in.begin_frame();
    in.handle_event(key_event(SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, false));
    EXPECT_TRUE(in.key_released(vk::kShift));
    EXPECT_FALSE(in.any_key_held());

    // An injected sided key behaves the same.
    in.inject_press(vk::kRAlt);
    EXPECT_TRUE(in.key_held(vk::kAlt));
    in.inject_release(vk::kRAlt);
    EXPECT_FALSE(in.key_held(vk::kAlt));
    EXPECT_FALSE(in.key_held(vk::kRAlt));
}

// One frame per step: what a holder of the space key does, and the key's state afterwards.
enum class Act { kRealDown, kRealUp, kInjectDown, kInjectUp, kTouchIn, kTouchOut };
// The three flags are the expected state of the space key after act, within the frame of that
// step.
struct HoldStep {
    Act act;
    bool held, pressed, released;
};
struct HoldCase {
    const char* what;
    HoldStep steps[4];
};

// Plays each table row on a fresh Input. Only the first holder produces a pressed edge and only
// the last one to leave produces a released edge.
TEST(InputKeys, KeyStaysHeldUntilEveryHolderLetsGo) {
    // A holder is a source and not a count of presses: two injections are undone by one release,
    // and the second release then reports nothing. In the last row the injected release finds no
    // injection to undo, and the repeated real press gives no second edge.
    const HoldCase cases[] = {
        {"real, then injected, real lets go first",
         {{Act::kRealDown, true, true, false},
          {Act::kInjectDown, true, false, false},
          {Act::kRealUp, true, false, false},
          {Act::kInjectUp, false, false, true}}},
        {"injected, then real, injection lets go first",
         {{Act::kInjectDown, true, true, false},
          {Act::kRealDown, true, false, false},
          {Act::kInjectUp, true, false, false},
          {Act::kRealUp, false, false, true}}},
        {"real and a virtual key",
         {{Act::kRealDown, true, true, false},
          {Act::kTouchIn, true, false, false},
          {Act::kRealUp, true, false, false},
          {Act::kTouchOut, false, false, true}}},
        {"a second injection is not a second holder",
         {{Act::kInjectDown, true, true, false},
          {Act::kInjectDown, true, false, false},
          {Act::kInjectUp, false, false, true},
          {Act::kInjectUp, false, false, false}}},
        {"an injected release does not release a real key",
         {{Act::kRealDown, true, true, false},
          {Act::kInjectUp, true, false, false},
          {Act::kRealDown, true, false, false},
          {Act::kRealUp, false, false, true}}},
    };
    for (const HoldCase& c : cases) {
        Input in;
        // The key is present in every row but matters only where a touch at (5, 5) lands inside
        // its 10 by 10 area.
        in.add_virtual_key({0, 0, 10, 10, vk::kSpace});
        for (int s = 0; s < 4; ++s) {
            const HoldStep& step = c.steps[s];
            // Clearing the edges before the step makes pressed and released describe this step
            // alone.
            in.begin_frame();
            switch (step.act) {
                case Act::kRealDown:
                    in.handle_event(key_event(SDLK_SPACE, SDL_SCANCODE_SPACE, true));
                    break;
                case Act::kRealUp:
                    in.handle_event(key_event(SDLK_SPACE, SDL_SCANCODE_SPACE, false));
                    break;
                case Act::kInjectDown:
                    in.inject_press(vk::kSpace);
                    break;
                case Act::kInjectUp:
                    in.inject_release(vk::kSpace);
                    break;
                case Act::kTouchIn:
                    in.sim_touch(1, 5, 5, true);
                    break;
                case Act::kTouchOut:
                    // The finger went down in an earlier frame, so lifting it lets go at once. In
                    // the frame of its landing the key would have stayed held until begin_frame.
                    in.sim_touch(1, 5, 5, false);
                    break;
            }
            EXPECT_EQ(in.key_held(vk::kSpace), step.held) << c.what << ", step " << s;
            EXPECT_EQ(in.key_pressed(vk::kSpace), step.pressed) << c.what << ", step " << s;
            EXPECT_EQ(in.key_released(vk::kSpace), step.released) << c.what << ", step " << s;
        }
    }
}

// After release_all a key counts as up even if the finger is still on it, and only a new,
// non-repeat press brings it back.
TEST(InputKeys, ReleaseAllNeedsAFreshPress) {
    Input in;
    in.handle_event(key_event(SDLK_x, SDL_SCANCODE_X, true));
    in.inject_press(vk::kEnter);
    in.begin_frame();
    // Real and injected holds are both dropped, and each key reports a released edge in this
    // frame.
    in.release_all();
    EXPECT_TRUE(in.key_released('X'));
    EXPECT_TRUE(in.key_released(vk::kEnter));
    EXPECT_FALSE(in.any_key_held());
    in.begin_frame();
    // The physical key is still down and goes on repeating, which must not bring it back to life.
    in.handle_event(key_event(SDLK_x, SDL_SCANCODE_X, true, /*repeat=*/true));
    in.handle_event(key_event(SDLK_x, SDL_SCANCODE_X, false));
    EXPECT_FALSE(in.key_held('X'));
    EXPECT_FALSE(in.key_released('X')) << "the forgotten key's release is not reported again";
    in.handle_event(key_event(SDLK_x, SDL_SCANCODE_X, true));
    EXPECT_TRUE(in.key_pressed('X'));
}

// --- Gamepads -------------------------------------------------------------------------------

TEST(InputPads, SimulatedPadsReportFoundAndLostAndReuseSlots) {
    Input in;
    in.sim_pad_connect(0);
    in.sim_pad_connect(1);
    in.sim_pad_connect(1);  // already in use: no second event
    // kSlots is one past the last slot, so the call is ignored and adds no event to the two
    // expected below.
    in.sim_pad_connect(gp::kSlots);
    auto ev = in.take_pad_events();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].slot, 0);
    EXPECT_TRUE(ev[0].found);
    EXPECT_EQ(ev[1].slot, 1);
    EXPECT_EQ(in.pad_count(), 2);
    // Taking the events empties the list, so each one is delivered once.
    EXPECT_TRUE(in.take_pad_events().empty());

    in.sim_pad_button(0, gp::kFace1, true);
    in.sim_pad_button(0, gp::kAxisLH, true);  // an axis is not a button
    // Axis values are clamped to the range -1 to 1, so -2.0 arrives as -1.0.
    in.sim_pad_axis(0, gp::kAxisLV, -2.0);
    EXPECT_TRUE(in.pad_held(0, gp::kFace1));
    EXPECT_FALSE(in.pad_held(0, gp::kAxisLH));
    EXPECT_FALSE(in.pad_held(1, gp::kFace1));
    EXPECT_DOUBLE_EQ(in.pad_axis(0, gp::kAxisLV), -1.0);

    in.sim_pad_disconnect(0);
    ev = in.take_pad_events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].slot, 0);
    EXPECT_FALSE(ev[0].found);
    EXPECT_FALSE(in.pad_connected(0));
    // Disconnecting clears the buttons too. Otherwise a button held at that moment would stay down
    // with nobody left to release it.
    EXPECT_FALSE(in.pad_held(0, gp::kFace1));

    in.sim_pad_connect(0);
    EXPECT_TRUE(in.pad_connected(0));
    EXPECT_FALSE(in.pad_held(0, gp::kFace1)) << "a reused slot starts released";
    // The axis was at -1.0 when the pad went away, so 0.0 shows that the slot was reset and not
    // just marked as used.
    EXPECT_DOUBLE_EQ(in.pad_axis(0, gp::kAxisLV), 0.0);
}

TEST(InputPads, RemovalOfAnUnknownControllerIsHarmless) {
    Input in;
    in.sim_pad_connect(0);
    in.take_pad_events();
    // Id 0 equals the slot number of the simulated pad, and -1 is the value SDL uses for an
    // invalid instance. Neither may be mistaken for that pad.
    for (SDL_JoystickID id : {SDL_JoystickID{-1}, SDL_JoystickID{0}, SDL_JoystickID{4711}})
        in.handle_event(device_removed(id));
    SDL_Event press{};
    press.type = SDL_CONTROLLERBUTTONDOWN;
    press.cbutton.which = 4711;
    press.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    // A button from a controller without a slot is dropped and does not fall through to slot 0.
    in.handle_event(press);
    EXPECT_TRUE(in.take_pad_events().empty());
    EXPECT_TRUE(in.pad_connected(0));
    EXPECT_FALSE(in.pad_held(0, gp::kFace1));
}

// Real SDL controllers, backed by SDL's virtual joysticks (no device needed).
class InputSdlPads : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping in SetUp leaves out the test body, but TearDown still runs. started_ tells it
        // whether there is anything to undo.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            GTEST_SKIP() << "no controller subsystem: " << SDL_GetError();
        started_ = true;
    }
    void TearDown() override {
        if (!started_) return;
        // Counts down because detaching a device shifts the indexes of those behind it.
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
            if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
        // Events still queued here would otherwise reach the pump of the next test.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // Adds a virtual controller; returns its instance id.
    static SDL_JoystickID attach() {
        const int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        // A device index changes as other devices come and go, while the instance id stays with
        // the device for as long as it is attached. A failed attach gives -1, which the test
        // checks for.
        return index < 0 ? -1 : SDL_JoystickGetDeviceInstanceID(index);
    }
    static void detach(SDL_JoystickID id) {
        // Looks up the current index afresh, since the one from attach may have moved. Instance
        // ids are unique, so at most one device matches.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    // Hands all waiting SDL events to the Input under test. Polling also makes SDL turn changes on
    // the virtual devices into events, so nothing done to them is visible before this call.
    void pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) in.handle_event(e);
    }
    Input in;
    bool started_ = false;
};

// Walks two controllers through attach, input, removal and replacement. A controller keeps its
// slot while it is connected, whatever happens to the others.
TEST_F(InputSdlPads, SlotsFollowControllersAndStartUpEventsOpenNoSecondSlot) {
    const SDL_JoystickID first = attach();
    ASSERT_GE(first, 0) << SDL_GetError();
    // The controller gets its slot here, while the added event from the attach is still queued.
    // That event must then be recognised as the same device and open nothing.
    in.open_present_pads();
    pump();  // SDL's own "added" event for the same controller
    auto ev = in.take_pad_events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].slot, 0);
    EXPECT_TRUE(ev[0].found);
    EXPECT_EQ(in.pad_count(), 1);
    EXPECT_FALSE(in.pad_name(0).empty());

    const SDL_JoystickID second = attach();
    pump();
    ev = in.take_pad_events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].slot, 1);

    // SDL finds a joystick by instance id only if it is open, so a non-null result also shows that
    // Input opened the second controller.
    SDL_Joystick* j = SDL_JoystickFromInstanceID(second);
    ASSERT_NE(j, nullptr);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
    // A trigger is an axis in SDL but a button here: 30000 of 32767 is far enough to count as
    // held.
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    // The negative end of an SDL axis reaches one step further than the positive end. Dividing by
    // 32767 alone would give about -1.00003, yet exactly -1.0 is expected.
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_RIGHTX, -32768);
    pump();
    EXPECT_TRUE(in.pad_held(1, gp::kFace2));
    EXPECT_TRUE(in.pad_held(1, gp::kShoulderRB));
    EXPECT_FALSE(in.pad_held(1, gp::kShoulderLB));
    EXPECT_DOUBLE_EQ(in.pad_axis(1, gp::kAxisRH), -1.0);
    EXPECT_FALSE(in.pad_held(0, gp::kFace2));

    // Slot 0 becomes free, and the second controller stays in slot 1 instead of moving down.
    detach(first);
    pump();
    ev = in.take_pad_events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].slot, 0);
    EXPECT_FALSE(ev[0].found);
    EXPECT_TRUE(in.pad_connected(1));

    attach();
    pump();
    ev = in.take_pad_events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].slot, 0) << "the lowest free slot is taken";
    EXPECT_TRUE(ev[0].found);
}

// --- Touch ----------------------------------------------------------------------------------

TEST(InputTouch, VirtualKeyHeldWhileAnyTouchIsInside) {
    Input in;
    // The area is given as x, y, width and height, so it covers 10 up to but not including 30 on
    // both axes. (29, 29) is therefore inside and (30, 15) is outside.
    in.add_virtual_key({10, 10, 20, 20, 'Z'});
    in.sim_touch(1, 5, 5, true);
    EXPECT_FALSE(in.key_held('Z'));

    in.begin_frame();
    // A touch id that is already down is moved by this call and not added a second time.
    in.sim_touch(1, 15, 15, true);  // slides in
    EXPECT_TRUE(in.key_pressed('Z'));
    in.sim_touch(2, 29, 29, true);

    in.begin_frame();
    in.sim_touch(1, 30, 15, true);  // slides out over the right edge
    EXPECT_TRUE(in.key_held('Z')) << "the second touch still holds it";
    EXPECT_FALSE(in.key_pressed('Z'));

    in.begin_frame();
    // The lift is reported at a point outside the key, but the key goes up because the touch is
    // gone, wherever it ended.
    in.sim_touch(2, 0, 0, false);
    EXPECT_FALSE(in.key_held('Z'));
    EXPECT_TRUE(in.key_released('Z'));
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].id, 1);

    // A key placed under a finger is held at once, and let go when it is removed.
    const int id = in.add_virtual_key({25, 10, 10, 10, 'Z'});
    EXPECT_TRUE(in.key_held('Z'));
    in.remove_virtual_key(id);
    EXPECT_FALSE(in.key_held('Z'));
}

struct TouchMapCase {
    const char* what;
    float nx, ny;   // normalized window position
    // These may be negative or exceed the GUI size, because a finger on a bar is reported where it
    // is and not clamped.
    double gx, gy;  // expected GUI position
};

TEST(InputTouch, FingersMapThroughTheLetterboxedGuiRect) {
    // A 320x180 GUI scaled 2.5x into a 1000x450 window leaves 100-pixel bars left and right.
    Input in;
    in.set_window_size(1000, 450);
    // The rectangle is 800 by 450 pixels starting at x = 100 and shows 320 by 180 GUI units, so
    // one unit is 2.5 pixels. A finger at 0.5 is at pixel 500, which gives (500 - 100) / 2.5 =
    // 160. One at 0.05 is at pixel 50 and gives -20.
    in.set_gui_rect(100, 0, 800, 450, 320, 180);
    in.add_virtual_key({150, 80, 20, 20, vk::kEnter});
    const TouchMapCase cases[] = {
        {"centre", 0.5f, 0.5f, 160, 90},
        {"GUI origin at the left bar's edge", 0.1f, 0.0f, 0, 0},
        {"GUI far corner", 0.9f, 1.0f, 320, 180},
        {"inside the left bar", 0.05f, 0.5f, -20, 90},
    };
    for (const TouchMapCase& c : cases) {
        in.handle_event(finger_event(SDL_FINGERDOWN, 7, c.nx, c.ny));
        ASSERT_EQ(in.touches().size(), 1u) << c.what;
        // Fractions such as 0.1f have no exact float form, so the mapped position is compared with
        // a small tolerance.
        EXPECT_NEAR(in.touches()[0].x, c.gx, 1e-3) << c.what;
        EXPECT_NEAR(in.touches()[0].y, c.gy, 1e-3) << c.what;
        in.handle_event(finger_event(SDL_FINGERUP, 7, c.nx, c.ny));
        EXPECT_TRUE(in.touches().empty()) << c.what;
        // The centre case taps the virtual key, which stays held until the frame ends. This clears
        // it before the next check.
        in.begin_frame();
    }

    // A finger dragged onto a virtual key through real events holds it.
    in.handle_event(finger_event(SDL_FINGERDOWN, 3, 0.05f, 0.5f));
    EXPECT_FALSE(in.key_held(vk::kEnter));
    // From (-20, 90) the finger moves to (160, 90), inside the key's area of 150 to 170 and 80 to
    // 100.
    in.handle_event(finger_event(SDL_FINGERMOTION, 3, 0.5f, 0.5f));
    EXPECT_TRUE(in.key_held(vk::kEnter));
    in.handle_event(finger_event(SDL_FINGERUP, 3, 0.5f, 0.5f));
    EXPECT_TRUE(in.key_held(vk::kEnter)) << "held through the frame it went down in";
    in.begin_frame();
    EXPECT_FALSE(in.key_held(vk::kEnter));
    EXPECT_TRUE(in.key_released(vk::kEnter));
}

// A tap can begin and end between two frames, and a game that only looks at held keys would miss
// it. The key therefore stays held until begin_frame when its finger went down in the same frame.
TEST(InputTouch, ATapBetweenTwoFramesIsHeldThroughTheNextFrame) {
    Input in;
    in.add_virtual_key({0, 0, 10, 10, 'Z'});
    in.sim_touch(1, 5, 5, true);
    in.sim_touch(1, 5, 5, false);
    EXPECT_TRUE(in.key_held('Z')) << "the frame after the tap sees it";
    EXPECT_TRUE(in.key_pressed('Z'));
    in.begin_frame();
    EXPECT_FALSE(in.key_held('Z'));
    EXPECT_TRUE(in.key_released('Z'));

    // A finger that stays down past a frame lets go at once when it lifts.
    in.begin_frame();
    in.sim_touch(2, 5, 5, true);
    in.begin_frame();
    // The landing was already visible for a whole frame, so there is nothing to prolong.
    in.sim_touch(2, 5, 5, false);
    EXPECT_FALSE(in.key_held('Z'));

    // Down, up and down again before the frame: one press, still held.
    in.begin_frame();
    in.sim_touch(3, 5, 5, true);
    in.sim_touch(3, 5, 5, false);
    // The second landing meets a key that is still held from the first, so it adds no new press
    // and keeps the key down past begin_frame.
    in.sim_touch(3, 5, 5, true);
    in.begin_frame();
    EXPECT_TRUE(in.key_held('Z'));
    EXPECT_FALSE(in.key_pressed('Z'));
}

// The stick's circle lies inside a virtual key that covers the whole area. A finger thus either
// belongs to the stick or presses the key, and key_held shows which.
TEST(InputTouch, AStickTakesOnlyAFingerGoingDownInItsCircleAndKeysIgnoreThatFinger) {
    Input in;
    in.add_virtual_key({0, 0, 100, 100, vk::kUp});
    const int stick = in.add_touch_stick({50, 50, 20});
    // 30 units from the centre, beyond the radius of 20.
    in.sim_touch(1, 80, 50, true);  // outside the circle: a plain touch
    EXPECT_EQ(in.stick_touch(stick), nullptr);
    EXPECT_TRUE(in.key_held(vk::kUp));
    in.sim_touch(1, 50, 50, true);  // sliding in does not take it
    EXPECT_EQ(in.stick_touch(stick), nullptr);
    in.sim_touch(1, 0, 0, false);
    // Finger 1 landed in this frame, so the key stays held until the frame ends.
    in.begin_frame();
    EXPECT_FALSE(in.key_held(vk::kUp));

    // Exactly 20 units from the centre: the edge of the circle belongs to the stick.
    in.sim_touch(2, 70, 50, true);  // on the circle's edge
    ASSERT_NE(in.stick_touch(stick), nullptr);
    EXPECT_EQ(in.stick_touch(stick)->id, 2);
    EXPECT_FALSE(in.key_held(vk::kUp)) << "no virtual key sees the stick's finger";
    in.sim_touch(3, 50, 50, true);  // a second finger on the stick is a plain touch
    EXPECT_EQ(in.stick_touch(stick)->id, 2);
    EXPECT_TRUE(in.key_held(vk::kUp));
    in.sim_touch(2, 95, 95, true);  // the stick keeps its finger however far it goes
    // Moving the circle away from under the finger does not take the finger from the stick either.
    in.move_touch_stick(stick, {40, 40, 20});
    ASSERT_NE(in.stick_touch(stick), nullptr);
    EXPECT_DOUBLE_EQ(in.stick_touch(stick)->x, 95);
    in.sim_touch(2, 95, 95, false);
    // Finger 3 is still down at (50, 50), which is inside the moved circle too, but it does not
    // inherit the stick: only a new landing counts.
    EXPECT_EQ(in.stick_touch(stick), nullptr);
    in.sim_touch(4, 45, 45, true);  // free again: the next finger going down takes it
    ASSERT_NE(in.stick_touch(stick), nullptr);
    EXPECT_EQ(in.stick_touch(stick)->id, 4);
}

// Covers the holders that belong to a room, which are key holders, virtual keys and sticks, and
// how they end without disturbing real or injected keys.
TEST(InputTouch, KeyHoldersHoldBesideTheOtherHoldersAndGoWithTheRoom) {
    Input in;
    const int holder = in.add_key_holder();
    // The list contains a duplicate and the codes 0 and 300. These do not keep the two expected
    // keys from being held.
    in.set_holder_keys(holder, {vk::kRight, vk::kUp, vk::kUp, 0, 300});
    EXPECT_TRUE(in.key_held(vk::kRight));
    EXPECT_TRUE(in.key_held(vk::kUp));
    in.handle_event(key_event(SDLK_RIGHT, SDL_SCANCODE_RIGHT, true));
    in.inject_press(vk::kUp);
    in.begin_frame();
    // The new list replaces the old one as a whole, so the holder lets go of right and up. Both
    // stay down only through the keyboard press and the injection made before.
    in.set_holder_keys(holder, {vk::kLeft});
    EXPECT_TRUE(in.key_held(vk::kRight)) << "the real key outlasts the holder";
    EXPECT_TRUE(in.key_held(vk::kUp)) << "the injection outlasts the holder";
    EXPECT_TRUE(in.key_pressed(vk::kLeft));

    // A virtual key pressing one key and then told another lets go of the one it held.
    const int area = in.add_virtual_key({0, 0, 10, 10, 'Z'});
    in.sim_touch(1, 5, 5, true);
    // The finger is on the area while its code changes. 'Z' is let go, and 'A' is not held once
    // this finger has lifted; the next finger to land presses 'A'.
    in.set_virtual_key_code(area, 'A');
    in.begin_frame();
    in.sim_touch(1, 5, 5, false);
    EXPECT_FALSE(in.key_held('Z'));
    EXPECT_FALSE(in.key_held('A'));
    in.sim_touch(2, 5, 5, true);
    EXPECT_TRUE(in.key_held('A'));

    const int stick = in.add_touch_stick({50, 50, 10});
    in.sim_touch(3, 50, 50, true);
    in.begin_frame();
    // Everything that belongs to the room lets go at once, although fingers 2 and 3 are still
    // down. The keyboard and injected holds stay.
    in.release_room_keys();
    EXPECT_FALSE(in.key_held(vk::kLeft));
    EXPECT_FALSE(in.key_held('A'));
    EXPECT_TRUE(in.key_held(vk::kRight));
    EXPECT_TRUE(in.key_held(vk::kUp));
    EXPECT_EQ(in.stick_touch(stick), nullptr);
    // The room release also removed the holder, so its old id must be accepted and do nothing.
    in.set_holder_keys(holder, {vk::kDown});  // a removed holder holds nothing
    EXPECT_FALSE(in.key_held(vk::kDown));
}

// SDL reports fingers on a touchpad with the same events as those on a touch screen, so the device
// type has to tell them apart. Counting them would press virtual keys whenever a laptop user moves
// the pointer.
TEST(InputTouch, ATouchpadsFingersAreNoTouches) {
    Input in;
    EXPECT_FALSE(in.touch_screen_present());
    EXPECT_FALSE(in.touched_in_run());
    in.add_virtual_key({0, 0, 360, 202, 'Z'});
    // Makes device 7 known as something other than a touch screen; device 8 below is one.
    in.sim_touch_device(7, false);
    SDL_Event pad = finger_event(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    // The touch device id links the finger to its device and so decides whether it counts.
    pad.tfinger.touchId = 7;
    in.handle_event(pad);
    EXPECT_TRUE(in.touches().empty());
    EXPECT_FALSE(in.key_held('Z'));
    EXPECT_FALSE(in.touched_in_run());
    EXPECT_FALSE(in.touch_screen_present());

    in.sim_touch_device(8, true);
    EXPECT_TRUE(in.touch_screen_present());
    // Same finger id and position as before, so the device is the only difference that can make
    // the key go down.
    SDL_Event screen = finger_event(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    screen.tfinger.touchId = 8;
    in.handle_event(screen);
    EXPECT_TRUE(in.key_held('Z'));
    EXPECT_TRUE(in.touched_in_run());
}

}  // namespace
}  // namespace rt
