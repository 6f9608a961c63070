/*
 * Checks how held keys, pad buttons and the left stick turn into directions, fire, jump and pause
 * answers, and how the active pad slot follows pads being plugged in and pulled out. Simulated
 * device state goes in through rt::Input, and the game:: query functions read it back together
 * with the bindings in gs.opt. Pad connections take one more hop: a step lets the watcher update
 * gs.input.joy_pad and, when the active pad is lost in play, gs.stage.activate_pause. Tests
 * therefore use h->step() where the watcher must run and input().begin_frame() where only the
 * input state has to move on.
 */
#include "game/framework/inputs.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "runtime/headless.hpp"

namespace {

using rt::gp::kSlots;

// Stands in for the pause screen: the watcher only asks whether one exists.
class PauseScreenStub : public rt::Instance {};

// Members are destroyed in reverse order, so both registries, declared before h, outlive the
// Headless built from them. GoogleTest makes a new fixture object for each test, so changed
// bindings and plugged pads do not carry over.
struct InputsFixture : ::testing::Test {
    rt::KindRegistry kinds;
    rt::SpriteRegistry sprites;
    std::unique_ptr<rt::Headless> h;
    game::GameState gs;

    void SetUp() override {
        game::register_inputs_kinds(kinds);
        kinds.add<PauseScreenStub>(game::kPause, "pause", rt::kNone);
        std::string err;
        ASSERT_TRUE(kinds.finalise(err)) << err;
        h = std::make_unique<rt::Headless>(kinds, sprites, 360, 202, false);
        // The query functions are handed just the world, so this binding is what lets them see the
        // options and flags that tests change in gs.
        game::bind_state(world(), gs);
        world().create(game::kJoypadController, 0, 0);
    }

    rt::World& world() { return h->world(); }
    rt::Input& input() { return h->input(); }

    // Plugs a pad into `slot` and lets the watcher see it (it becomes the active pad).
    void plug(int slot) {
        input().sim_pad_connect(slot);
        h->step();
    }
    void unplug(int slot) {
        input().sim_pad_disconnect(slot);
        h->step();
    }
    // Releases `key` and starts the next frame, so the key is neither held nor pressed.
    void let_go(int key) {
        h->release(key);
        // Releasing is not enough: a key that went down in this frame still counts until the next
        // one begins, and would leak into the following table row.
        input().begin_frame();
    }
    // Sets the left stick of `slot` to `length` at `angle` degrees (90 up).
    void stick(int slot, double angle, double length) {
        const double r = angle * std::numbers::pi / 180.0;
        input().sim_pad_axis(slot, rt::gp::kAxisLH, length * std::cos(r));
        // The vertical axis is negative upwards, hence the minus: 90 degrees at length 1 gives
        // about (0, -1), and 270 degrees gives about (0, 1).
        input().sim_pad_axis(slot, rt::gp::kAxisLV, -length * std::sin(r));
    }
    // The four directions as a string of the letters held, in the order U D L R.
    std::string dirs() {
        std::string s;
        if (game::input_up(world())) s += 'U';
        if (game::input_down(world())) s += 'D';
        if (game::input_left(world())) s += 'L';
        if (game::input_right(world())) s += 'R';
        return s;
    }
};

using InputsDirections = InputsFixture;

// Keys and d-pad add up instead of excluding each other: the last row holds Up on the keyboard and
// left on the pad and expects UL. W and the first face button give no direction under the default
// bindings.
TEST_F(InputsDirections, KeysAndDpadEachGiveOneDirection) {
    struct Case {
        int key;     // held key, 0 none
        int button;  // held pad button, 0 none
        const char* want;
    } cases[] = {
        {rt::vk::kUp, 0, "U"},
        {rt::vk::kDown, 0, "D"},
        {rt::vk::kLeft, 0, "L"},
        {rt::vk::kRight, 0, "R"},
        {0, rt::gp::kPadU, "U"},
        {0, rt::gp::kPadD, "D"},
        {0, rt::gp::kPadL, "L"},
        {0, rt::gp::kPadR, "R"},
        {'W', 0, ""},
        {0, rt::gp::kFace1, ""},
        {rt::vk::kUp, rt::gp::kPadL, "UL"},
    };
    plug(0);
    for (const Case& c : cases) {
        if (c.key) h->hold(c.key);
        if (c.button) input().sim_pad_button(0, c.button, true);
        EXPECT_EQ(dirs(), c.want) << "key " << c.key << " button " << c.button;
        if (c.key) let_go(c.key);
        // Unlike a key, a pad button needs no new frame after its release; the d-pad rows follow
        // one another directly and each expects its own letter alone.
        if (c.button) input().sim_pad_button(0, c.button, false);
    }
}

TEST_F(InputsDirections, RebindingMovesTheDirectionToTheNewKey) {
    gs.opt.opt_key_up = 'W';
    h->hold(rt::vk::kUp);
    EXPECT_EQ(dirs(), "");
    // The arrow key is still held here, so the U can come from W alone.
    h->hold('W');
    EXPECT_EQ(dirs(), "U");
}

// Each direction covers 140 degrees centred on its axis, both ends excluded: right runs from 290
// through 0 to 70, up from 20 to 160. Between 20 and 70 both hold, which gives UR, while exactly
// 20 is still R and exactly 70 is already U.
TEST_F(InputsDirections, StickSectorsOverlapByFiftyDegreesWithStrictEdges) {
    struct Case {
        double angle;
        const char* want;
    } cases[] = {
        {0, "R"},       {20, "R"},      {20.01, "UR"},  {45, "UR"},     {69.99, "UR"}, {70, "U"},
        {90, "U"},      {110, "U"},     {110.01, "UL"}, {159.99, "UL"}, {160, "L"},    {180, "L"},
        {200, "L"},     {200.01, "DL"}, {249.99, "DL"}, {250, "D"},     {270, "D"},    {290, "D"},
        {290.01, "DR"}, {339.99, "DR"}, {340, "R"},     {359.99, "R"},
    };
    plug(0);
    for (const Case& c : cases) {
        stick(0, c.angle, 1.0);
        EXPECT_EQ(dirs(), c.want) << "angle " << c.angle;
    }
}

// The stick counts from a length of sensitivity / 10 upwards, the limit included: at 5, a length
// of 0.5 gives R and 0.49 gives nothing. At 0 the limit vanishes and 0.01 is enough, so a length
// of exactly zero needs its own rule or it would read as some direction.
TEST_F(InputsDirections, DeadZoneFollowsTheSensitivityAndACentredStickIsNoDirection) {
    struct Case {
        double sensitivity;
        double angle, length;
        const char* want;
    } cases[] = {
        {5, 0, 0.49, ""},  {5, 0, 0.5, "R"},  {5, 270, 0.49, ""},  {5, 270, 0.5, "D"},
        {10, 180, 1, "L"}, {3, 90, 0.3, "U"}, {3, 90, 0.29, ""},   {0, 0, 0, ""},
        {0, 90, 0, ""},    {0, 0, 0.01, "R"}, {0, 180, 0.01, "L"},
    };
    plug(0);
    for (const Case& c : cases) {
        gs.opt.opt_joy_sensitivity = c.sensitivity;
        stick(0, c.angle, c.length);
        EXPECT_EQ(dirs(), c.want) << "sensitivity " << c.sensitivity << " angle " << c.angle
                                  << " length " << c.length;
    }
}

TEST_F(InputsDirections, OnlyTheActivePadCounts) {
    // Connects directly instead of through plug(), because plug() also steps and the first check
    // needs a pad the watcher has not seen yet.
    input().sim_pad_connect(0);
    input().sim_pad_button(0, rt::gp::kPadU, true);
    stick(0, 0, 1);
    EXPECT_EQ(dirs(), "") << "the pad is not active before the watcher hears of it";
    h->step();
    EXPECT_EQ(dirs(), "UR");
    // Pad 0 keeps its button and stick held, so the empty result shows that its state is ignored
    // once slot 1 is active.
    plug(1);
    EXPECT_EQ(dirs(), "") << "the newest pad takes over";
}

TEST_F(InputsDirections, AKeyTappedBetweenTwoFramesCountsForOneFrame) {
    h->hold(rt::vk::kLeft);
    h->release(rt::vk::kLeft);
    EXPECT_EQ(dirs(), "L") << "the frame in which it went down";
    input().begin_frame();
    EXPECT_EQ(dirs(), "");
    h->hold(rt::vk::kEscape);
    h->release(rt::vk::kEscape);
    EXPECT_TRUE(game::input_fire(world(), true)) << "a menu's back key tapped";
}

using InputsMenu = InputsFixture;

// The fallbacks apply in the menu form alone: Escape as fire, Enter and Space as jump. A binding
// removes just the key it uses, so with fire on Space, Enter still jumps. Up on Escape leaves that
// key neither fire nor jump, whereas a pause binding takes nothing away: Enter bound to pause
// still selects.
TEST_F(InputsMenu, FallbackKeysCountOnlyWhileNoActionBindingUsesThem) {
    struct Case {
        const char* name;
        double game::Options::*binding;  // nullptr: defaults
        double value;
        int key;
        bool menu;
        bool fire, jump;
    } cases[] = {
        {"escape is back", nullptr, 0, rt::vk::kEscape, true, true, false},
        {"escape in play", nullptr, 0, rt::vk::kEscape, false, false, false},
        {"enter is select", nullptr, 0, rt::vk::kEnter, true, false, true},
        {"enter in play", nullptr, 0, rt::vk::kEnter, false, false, false},
        {"space is select", nullptr, 0, rt::vk::kSpace, true, false, true},
        {"bound keys in menus", nullptr, 0, 'X', true, true, false},
        {"fire on space: space", &game::Options::opt_key_fire, ' ', ' ', true, true, false},
        {"fire on space: enter", &game::Options::opt_key_fire, ' ', rt::vk::kEnter, true, false,
         true},
        {"fire on enter: enter", &game::Options::opt_key_fire, 13, rt::vk::kEnter, true, true,
         false},
        {"fire on enter: space", &game::Options::opt_key_fire, 13, ' ', true, false, true},
        {"up on escape", &game::Options::opt_key_up, 27, rt::vk::kEscape, true, false, false},
        {"jump on escape", &game::Options::opt_key_jump, 27, rt::vk::kEscape, true, false, true},
        {"pause on enter", &game::Options::opt_key_pause, 13, rt::vk::kEnter, true, false, true},
    };
    for (const Case& c : cases) {
        // Starts from the defaults again, so that a binding set by one row does not reach the
        // next.
        gs.opt = game::Options{};
        if (c.binding) gs.opt.*c.binding = c.value;
        h->hold(c.key);
        EXPECT_EQ(game::input_fire(world(), c.menu), c.fire) << c.name;
        EXPECT_EQ(game::input_jump(world(), c.menu), c.jump) << c.name;
        let_go(c.key);
    }
}

TEST_F(InputsMenu, BoundPadButtonsWorkInBothForms) {
    plug(0);
    input().sim_pad_button(0, rt::gp::kFace3, true);
    EXPECT_TRUE(game::input_fire(world(), false));
    EXPECT_TRUE(game::input_fire(world(), true));
    EXPECT_FALSE(game::input_jump(world(), true));
    // The button is still down and no frame has passed: bindings are read when the question is
    // asked, not when the button is pressed.
    gs.opt.opt_joy_jump = rt::gp::kFace3;
    EXPECT_TRUE(game::input_jump(world(), false));
}

using InputsAny = InputsFixture;

TEST_F(InputsAny, AnyKeyCountsButPadButtonsOnlyWhenTheyAreControls) {
    struct Case {
        const char* name;
        int key, button;
        double angle;  // stick angle, < 0 centred
        bool any, control;
    } cases[] = {
        {"nothing", 0, 0, -1, false, false},
        {"unbound key", 'Q', 0, -1, true, false},
        {"bound key", 'Z', 0, -1, true, true},
        {"menu back key", rt::vk::kEscape, 0, -1, true, true},
        {"start alone", 0, rt::gp::kStart, -1, false, false},
        {"shoulder", 0, rt::gp::kShoulderL, -1, false, false},
        {"jump button", 0, rt::gp::kFace1, -1, true, true},
        {"d-pad", 0, rt::gp::kPadD, -1, true, true},
        {"stick", 0, 0, 200, true, true},
    };
    plug(0);
    for (const Case& c : cases) {
        if (c.key) h->hold(c.key);
        if (c.button) input().sim_pad_button(0, c.button, true);
        // A negative angle becomes length 0, so rows without a stick direction actively centre it.
        stick(0, c.angle < 0 ? 0 : c.angle, c.angle < 0 ? 0 : 1);
        EXPECT_EQ(game::input_any(world()), c.any) << c.name;
        EXPECT_EQ(game::input_any_control(world()), c.control) << c.name;
        if (c.key) let_go(c.key);
        if (c.button) input().sim_pad_button(0, c.button, false);
    }
}

using InputsPause = InputsFixture;

// Covers both sources of a pause: a new press of Escape or Start, and the debt in activate_pause.
// In the row where a button is held and a pad is lost, the press is old, so the yes comes from the
// debt alone.
TEST_F(InputsPause, APauseNeedsAFreshPressAndAnOwedOneIsAnsweredOnce) {
    plug(0);
    // One ask of the game control a frame, in this order.
    struct Ask {
        const char* what;
        bool key, button, owed;
        bool want;
    } asks[] = {
        {"nothing held", false, false, false, false},
        {"key pressed", true, false, false, true},
        {"key still held", true, false, false, false},
        {"key let go", false, false, false, false},
        {"key pressed again", true, false, false, true},
        {"key let go", false, false, false, false},
        {"button pressed", false, true, false, true},
        {"button still held", false, true, false, false},
        {"button held, a pad lost", false, true, true, true},
        {"button still held, answered", false, true, false, false},
        {"let go, a pad lost", false, false, true, true},
        {"answered", false, false, false, false},
    };
    for (const Ask& a : asks) {
        a.key ? h->hold(rt::vk::kEscape) : h->release(rt::vk::kEscape);
        input().sim_pad_button(0, rt::gp::kStart, a.button);
        if (a.owed) gs.stage.activate_pause = 1;
        EXPECT_EQ(game::pause_requested(world()), a.want) << a.what;
        EXPECT_EQ(game::pause_requested(world()), a.want) << a.what << ": asking again";
        // Must come after the two pause_requested calls: those only look, while this one clears
        // activate_pause, and an owed pause would be gone before they could report it.
        EXPECT_EQ(game::input_pause(world()), a.want) << a.what;
        EXPECT_EQ(gs.stage.activate_pause, 0) << a.what;
        input().begin_frame();
    }
}

using InputsHotPlug = InputsFixture;

// The steps build on each other. Losing slot 0 while slot 1 is active changes nothing, but losing
// it once active falls back to slot 1 and sets the debt. The debt then stays 1 to the end, since
// nothing here calls input_pause; with no pad left the slot is -1.
TEST_F(InputsHotPlug, ActiveSlotFollowsThePadsAndLosingItOwesAPause) {
    struct Step {
        const char* name;
        int slot;
        bool connect;
        int joy_pad;
        double owed;
    } steps[] = {
        {"first pad", 0, true, 0, 0},
        {"second pad takes over", 1, true, 1, 0},
        {"inactive pad lost", 0, false, 1, 0},
        {"pad back in", 0, true, 0, 0},
        {"active pad lost: next one", 0, false, 1, 1},
        {"last pad lost", 1, false, -1, 1},
        {"pad found again", 3, true, 3, 1},
    };
    for (const Step& s : steps) {
        if (s.connect)
            plug(s.slot);
        else
            unplug(s.slot);
        EXPECT_EQ(gs.input.joy_pad, s.joy_pad) << s.name;
        EXPECT_EQ(gs.stage.activate_pause, s.owed) << s.name;
    }
}

TEST_F(InputsHotPlug, ScanAfterALossFindsTheLowestConnectedSlot) {
    input().sim_pad_connect(2);
    input().sim_pad_connect(5);
    input().sim_pad_connect(6);
    h->step();
    ASSERT_EQ(gs.input.joy_pad, 6);
    // Slots 2 and 5 remain, so the answer 2 tells a scan from the bottom apart from one that steps
    // down to the nearest slot.
    unplug(6);
    EXPECT_EQ(gs.input.joy_pad, 2);
}

TEST_F(InputsHotPlug, PadsAreFollowedDuringAPauseWhichOwesNoNewPause) {
    plug(0);
    plug(1);
    // The pause deactivates everything but itself and the watcher.
    rt::Instance* pause = world().create(game::kPause, 0, 0);
    world().deactivate_all(pause);
    // Has to follow deactivate_all, which spares only the pause instance and would put the watcher
    // to sleep again.
    world().activate_kind(game::kJoypadController);

    unplug(1);
    EXPECT_EQ(gs.input.joy_pad, 0);
    plug(4);
    EXPECT_EQ(gs.input.joy_pad, 4);
    unplug(4);
    EXPECT_EQ(gs.input.joy_pad, 0);
    EXPECT_EQ(gs.stage.activate_pause, 0);

    world().destroy(pause);
    world().activate_all();
    h->step();
    EXPECT_FALSE(game::input_pause(world())) << "resuming owes no pause";
    // With the pause instance destroyed, the same kind of loss that left the flag at 0 above now
    // sets it.
    unplug(0);
    EXPECT_EQ(gs.stage.activate_pause, 1) << "a loss in play still owes one";
}

TEST_F(InputsHotPlug, ARoomHoldsOneWatcher) {
    EXPECT_EQ(world().count(game::kJoypadController), 1);
    world().create(game::kJoypadController, 0, 0);
    EXPECT_EQ(world().count(game::kJoypadController), 1);

    // Also when the first one is deactivated at the time.
    world().deactivate_kind(game::kJoypadController);
    world().create(game::kJoypadController, 0, 0);
    // Wakes the first watcher before counting, so that a surviving duplicate would show up as 2.
    world().activate_all();
    EXPECT_EQ(world().count(game::kJoypadController), 1);

    // Proves that the watcher left over still does its work, not merely that one exists.
    plug(2);
    EXPECT_EQ(gs.input.joy_pad, 2);
}

}  // namespace
