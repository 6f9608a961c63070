// The touch controls played by fingers: SDL finger events fed to the headless input (exact
// points through the input's own touch entry where a bound is tested), the layout file in the
// test's working folder.
#include "game/framework/touch_controls.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "game/framework/inputs.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "runtime/room_loader.hpp"
#include "support/dev_room.hpp"
#include "support/files.hpp"
#include "support/game_world.hpp"
#include "support/menu_room.hpp"
#include "support/room_json.hpp"
#include "support/temp_dir.hpp"

namespace {

using game::TouchControl;
using rt::vk::kDown;
using rt::vk::kLeft;
using rt::vk::kRight;
using rt::vk::kUp;

// The stick's base at the default layout: its centre and drawn width, GUI pixels.
constexpr double kCentreX = 31.134375, kCentreY = 138.811875, kStickW = 109.51875;
// The expected areas below are written to three decimals, so each is at most 0.0005 off its true
// value and this tolerance covers the rounding.
constexpr double kTol = 1e-3;

// Angles in these tests are in degrees, counted from the right; std::cos and std::sin need
// radians.
double rad(double deg) {
    return deg * std::numbers::pi / 180.0;
}

// A finger event of a touch screen at GUI point (x, y) (the GUI fills the window).
void feed_finger(rt::Input& in, Uint32 type, int64_t id, double x, double y) {
    // Zeroed first, so the fields not set here hold no garbage when the input reads the event.
    SDL_Event e{};
    e.type = type;
    // One touch device for all fingers, so the finger id alone tells them apart.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    // SDL gives finger positions as fractions of the window, so GUI x 180 of 360 becomes 0.5.
    // Going through a float loses a little precision, which is why points lying right on a bound
    // go through sim_touch instead.
    e.tfinger.x = static_cast<float>(x / 360.0);
    e.tfinger.y = static_cast<float>(y / 202.0);
    in.handle_event(e);
}

// A room holding the touch controls (`copies` of them), entered with the layout file `config`
// (none when empty) in the working folder.
struct TouchWorld {
    // Declared before g, so it is built first and destroyed last: the folder outlives the world
    // that uses it.
    test::TempDir dir;
    test::GameWorld g;

    explicit TouchWorld(const std::string& config = "", bool drawn = false, int copies = 1)
        : g({.built_sprites = drawn, .drawn = drawn}) {
        // The file has to be in place before the room is entered, because the layout is read once
        // and a later write is not picked up.
        if (!config.empty()) test::put_file(game::kTouchConfigFile, config);
        enter(copies);
    }
    // Starts a room with the given number of control sets and runs one frame, so the controls are
    // set up when a test looks at them. Called again, it acts as a room change with the input
    // state, and any fingers still down, carried over.
    void enter(int copies = 1) {
        std::vector<test::PlacedObject> objects(copies, {"mobilecontrols", 0, 0});
        EXPECT_TRUE(test::enter_room(world(), objects, 360, 202));
        step();
    }
    rt::World& world() { return g.world(); }
    rt::Input& in() { return g.headless().input(); }
    game::GameState& gs() { return g.gs; }
    // The cast is unchecked and relies on the kind. Fetch the pointer again after enter(), since
    // the new room has its own set.
    game::MobileControls* controls() {
        return static_cast<game::MobileControls*>(world().first(game::kMobileControls));
    }
    void step(int frames = 1) { g.step(frames); }

    void finger(Uint32 type, int64_t id, double x, double y) { feed_finger(in(), type, id, x, y); }
    void down(int64_t id, double x, double y) { finger(SDL_FINGERDOWN, id, x, y); }
    void move(int64_t id, double x, double y) { finger(SDL_FINGERMOTION, id, x, y); }
    // The lift is matched by finger id; the position 0, 0 is only a filler.
    void up(int64_t id) { finger(SDL_FINGERUP, id, 0, 0); }
    // A finger put down on the stick at `dist` px from its centre towards `deg` degrees.
    void stick_at(int64_t id, double dist, double deg, bool exact = false) {
        // GUI y grows downwards, so the sine is subtracted and 90 degrees points up the screen.
        // With dist 30 and deg 90 the point is about (31.13, 108.81). The exact form skips the
        // float fractions, for angles and distances on a bound.
        const double x = kCentreX + dist * std::cos(rad(deg));
        const double y = kCentreY - dist * std::sin(rad(deg));
        if (exact)
            in().sim_touch(id, x, y, true);
        else
            down(id, x, y);
    }
    bool held(int key) { return in().key_held(key); }
    // The arrows held, as the letters U D L R.
    std::string arrows() {
        // Built in a fixed order, so a set of keys has one spelling: up and right give "UR", and
        // never "RU".
        std::string s;
        if (held(kUp)) s += 'U';
        if (held(kDown)) s += 'D';
        if (held(kLeft)) s += 'L';
        if (held(kRight)) s += 'R';
        return s;
    }
};

// --- Layout ---------------------------------------------------------------------------------

struct AreaCase {
    // Position is the top left corner and size the drawn extent, all in GUI pixels.
    TouchControl control;
    double x, y, w, h;
};

// The default layout on the 360 x 202 GUI layer.
constexpr AreaCase kDefaultAreas[] = {
    {TouchControl::kJump, 286.875, 143.083, 37.969, 30.510},
    {TouchControl::kFire, 315.0, 117.833, 37.969, 30.510},
    {TouchControl::kThird, 343.125, 92.583, 37.969, 30.510},
    {TouchControl::kPause, 2.812, 2.104, 26.719, 26.302},
    {TouchControl::kSelect, 309.375, 12.625, 26.719, 26.302},
    {TouchControl::kUp, -107.156, 35.350, 276.581, 89.817},
    {TouchControl::kDown, -107.156, 152.456, 276.581, 89.817},
    {TouchControl::kLeft, -107.156, 35.350, 120.053, 206.924},
    {TouchControl::kRight, 49.372, 35.350, 120.053, 206.924},
};

// The control's enum value is its index in the areas array. The label names the control in a
// failure, as all four checks look alike otherwise.
void expect_area(const game::TouchGeometry& geo, const AreaCase& c, const std::string& what) {
    const game::TouchRect& r = geo.areas[static_cast<int>(c.control)];
    EXPECT_NEAR(r.x, c.x, kTol) << what;
    EXPECT_NEAR(r.y, c.y, kTol) << what;
    EXPECT_NEAR(r.w, c.w, kTol) << what;
    EXPECT_NEAR(r.h, c.h, kTol) << what;
}

// The layout is in units of a 640 x 480 screen, stretched separately on each axis. Jump has x 510,
// y 340 and a 27 x 29 face at scale 2.5, so x is 510 * 360 / 640 = 286.875, y is 340 * 202 / 480 =
// 143.083 and the width 67.5 * 360 / 640 = 37.969. The stick's width is 59 * 3.3 * 360 / 640 =
// 109.519.
TEST(TouchLayout, TheDefaultsStretchOntoTheGuiLayer) {
    TouchWorld t;
    ASSERT_NE(t.controls(), nullptr);
    const game::TouchGeometry& geo = t.controls()->geo;
    for (const AreaCase& c : kDefaultAreas)
        expect_area(geo, c, "area " + std::to_string(static_cast<int>(c.control)));
    EXPECT_NEAR(geo.centre_x, kCentreX, kTol);
    EXPECT_NEAR(geo.centre_y, kCentreY, kTol);
    EXPECT_NEAR(geo.stick_width, kStickW, kTol);

    // A finger just inside each button holds its key, one just outside does not.
    struct Probe {
        double x, y;
        int key;
        bool held;
    };
    // Points are picked a fraction of a pixel from an edge. Jump runs from x 286.875 to 324.844,
    // so 287.0 and 324.8 press it and 286.7 does not; pause ends at x 29.531, so 29.6 misses it.
    const Probe probes[] = {
        {287.0, 143.2, 'Z', true},
        {286.7, 160.0, 'Z', false},
        {324.8, 173.5, 'Z', true},
        {300.0, 120.0, 'X', false},
        {320.0, 130.0, 'X', true},
        {3.0, 3.0, rt::vk::kEscape, true},
        {29.6, 20.0, rt::vk::kEscape, false},
        {320.0, 20.0, rt::vk::kEnter, true},
        {350.0, 100.0, 'C', true},
        {320.0, 146.0, 'X', true},  // jump and fire overlap
        {320.0, 146.0, 'Z', true},
    };
    // The key is checked straight after the event, with no frame between: a button presses its key
    // when the finger lands. The lift and the frame after it clear the key before the next probe.
    for (const Probe& p : probes) {
        t.down(9, p.x, p.y);
        EXPECT_EQ(t.held(p.key), p.held) << p.x << ", " << p.y << " key " << p.key;
        t.up(9);
        t.step();
    }
}

// Positions stay at their defaults and only the sizes grow, from the top left corner. The four
// direction bands and the stick follow the analog scale, so they must not change.
TEST(TouchLayout, AFileGivingOnlyTheButtonScaleResizesTheFiveButtons) {
    TouchWorld t("[CONFIG]\nbutton_scale = 3\n");
    const game::TouchGeometry& geo = t.controls()->geo;
    // Button faces are 27 x 29 units for jump, fire and third, and 19 x 25 for pause and select.
    // At scale 3 the larger width is 81 units, or 45.5625 GUI pixels.
    const double big = 27 * 3 * 360.0 / 640, tall = 29 * 3 * 202.0 / 480;
    const double small = 19 * 3 * 360.0 / 640, small_tall = 25 * 3 * 202.0 / 480;
    // Each case is copied, so the new sizes are written into the copy and the shared constant
    // table stays as it is.
    for (AreaCase c : kDefaultAreas) {
        switch (c.control) {
            case TouchControl::kJump:
            case TouchControl::kFire:
            case TouchControl::kThird:
                c.w = big, c.h = tall;
                break;
            case TouchControl::kPause:
            case TouchControl::kSelect:
                c.w = small, c.h = small_tall;
                break;
            // The direction bands keep the sizes of the default table.
            default:
                break;
        }
        expect_area(geo, c, "area " + std::to_string(static_cast<int>(c.control)));
    }
    EXPECT_NEAR(geo.stick_width, kStickW, kTol);
    // Keys left out of the file take their defaults silently; a message is for a bad value only.
    EXPECT_TRUE(t.g.messages.empty());
}

TEST(TouchLayout, AGuiSizeChangeLaysTheAreasOutAgainOnce) {
    TouchWorld t;
    t.gs().screen.GUI_WIDTH = 480;
    t.gs().screen.GUI_HEIGHT = 270;
    // The controls notice the new GUI size during a frame, so the areas are the old ones until
    // this step.
    t.step();
    game::MobileControls* c = t.controls();
    // The size the areas were last laid out for, which must now match the GUI.
    EXPECT_EQ(c->laid_w, 480);
    EXPECT_EQ(c->laid_h, 270);
    const game::TouchRect& jump = c->geo.areas[static_cast<int>(TouchControl::kJump)];
    // The same units on the new size: 510 * 480 / 640 = 382.5 and 340 * 270 / 480 = 191.25.
    EXPECT_NEAR(jump.x, 382.5, kTol);
    EXPECT_NEAR(jump.y, 191.25, kTol);
    EXPECT_NEAR(c->geo.stick_width, 59 * 3.3 * 0.75, kTol);
    // The touch maps onto the new GUI size through the input's own entry.
    t.in().sim_touch(1, 383, 192, true);
    EXPECT_TRUE(t.held('Z'));
    t.in().sim_touch(1, 383, 192, false);
    t.step();
    // Inside the old jump area, which began at (286.875, 143.083), but well left of the new one at
    // x 382.5. A stale area would press the key here.
    t.in().sim_touch(2, 290, 150, true);  // where jump was before
    EXPECT_FALSE(t.held('Z'));
}

// --- The stick ------------------------------------------------------------------------------

TEST(TouchStick, OnlyAFingerGoingDownNearTheCentreTakesItAndTheKnobStopsAtItsReach) {
    struct Case {
        double share;  // of the base's drawn width, from the centre
        bool taken;
    };
    // The limit for taking the stick lies between the two: 0.7 of the width is about 76.7 px from
    // the centre, 0.9 about 98.6 px.
    for (const Case c : {Case{0.7, true}, Case{0.9, false}}) {
        TouchWorld t;
        t.stick_at(1, c.share * kStickW, 0);
        t.step();
        // The knob leaves its rest position only once a finger has the stick, so its x tells
        // whether the finger was taken. The comparison is exact: at rest x must equal kCentreX to
        // the last bit.
        ASSERT_EQ(t.controls()->analog_center_x != kCentreX, c.taken) << c.share;
        if (!c.taken) continue;
        // Dragged 200 px out, the knob stops 0.35 of the width out.
        t.move(1, kCentreX + 200, kCentreY);
        t.step();
        const game::MobileControls* m = t.controls();
        EXPECT_NEAR(std::hypot(m->analog_center_x - kCentreX, m->analog_center_y - kCentreY),
                    38.332, kTol);
        // Only the knob is held back at its reach; the finger far beyond it still steers.
        EXPECT_EQ(t.arrows(), "R");
        t.up(1);
        t.step();
        // After the lift the knob springs back to the centre and the arrow is released.
        EXPECT_NEAR(t.controls()->analog_center_x, kCentreX, kTol);
        EXPECT_EQ(t.arrows(), "");
    }
}

// The angles at 22.5 degrees and its odd multiples are the borders between sectors, and each
// border belongs to the straight direction beside it, not to the diagonal: 22.5 gives R, 45 gives
// UR and 67.5 gives U.
TEST(TouchStick, SectorsEveryEighthOfATurnGiveEightDirections) {
    struct Case {
        double deg;
        const char* arrows;
    };
    const Case cases[] = {
        {0, "R"},    {22.5, "R"},  {45, "UR"},  {67.5, "U"},  {90, "U"},   {112.5, "U"},
        {135, "UL"}, {157.5, "L"}, {180, "L"},  {202.5, "L"}, {225, "DL"}, {247.5, "D"},
        {270, "D"},  {292.5, "D"}, {315, "DR"}, {337.5, "R"},
    };
    // One world serves all the angles, so each pass must lift the finger and see no arrows left
    // before the next begins.
    TouchWorld t;
    for (const Case& c : cases) {
        // 30 px is beyond the 15 px dead zone and near enough to take the stick. Exact points are
        // needed, as rounding could tip a border angle into the next sector.
        t.stick_at(1, 30, c.deg, true);
        t.step();
        EXPECT_EQ(t.arrows(), c.arrows) << c.deg << " degrees";
        t.in().sim_touch(1, 0, 0, false);
        t.step();
        EXPECT_EQ(t.arrows(), "") << "lifted at " << c.deg;
    }
}

// The direction bands lie under the stick, yet the finger that holds the stick must not press
// them. At 14 px up it is at y 124.81, inside the up band that ends at 125.17, and still gives
// nothing. At 100 px and 20 degrees it is in the up band too, and gives R alone.
TEST(TouchStick, TheFingerOnTheStickSteersByItsSectorAlone) {
    struct Case {
        const char* what;
        double dist, deg;
        const char* arrows;
    };
    const Case cases[] = {
        {"at the dead zone's edge", 15, 90, ""},
        {"just beyond it", 15.01, 90, "U"},
        {"14 px up, inside the up band", 14, 90, ""},
        {"20 degrees, 100 px out, through the up band", 100, 20, "R"},
    };
    // The finger starts no more than 30 px out because one put down 100 px away would be too far
    // from the centre to take the stick.
    for (const Case& c : cases) {
        TouchWorld t;
        // Put down near the centre, then dragged out to the place.
        t.stick_at(1, std::min(c.dist, 30.0), c.deg, true);
        // This frame lets the controls hand the stick to the finger before it is dragged on.
        t.step();
        t.in().sim_touch(1, kCentreX + c.dist * std::cos(rad(c.deg)),
                         kCentreY - c.dist * std::sin(rad(c.deg)), true);
        t.step();
        EXPECT_EQ(t.arrows(), c.arrows) << c.what;
    }
}

// The stick must follow finger 2 by its id. Finger 1 is put down before it and lifted first, so a
// stick tied to a finger's place among those down would lose its own.
TEST(TouchStick, KeepsItsFingerByIdAmongOtherFingers) {
    TouchWorld t;
    t.down(1, 330, 125);  // fire, first
    t.stick_at(2, 40, 0);
    t.step();
    EXPECT_EQ(t.arrows(), "R");
    EXPECT_TRUE(t.held('X'));
    t.up(1);  // the earlier finger lifts first
    t.step();
    t.move(2, kCentreX, kCentreY - 40);
    t.step();
    EXPECT_EQ(t.arrows(), "U") << "still steered by its own finger";
    EXPECT_FALSE(t.held('X'));

    // A second finger near the centre does not take the stick; in a band it presses the band.
    t.down(3, kCentreX + 5, kCentreY);
    // Finger 3 sits between the bands, which leave a gap around the centre: x 36.1 is short of the
    // right band's 49.4, and y 138.8 lies between the up band's end and the down band's start.
    t.step();
    EXPECT_EQ(t.arrows(), "U");
    t.move(3, 100, 60);  // the right and up bands' corner
    t.move(2, kCentreX, kCentreY + 40);
    // Finger 3 gives U and R from the bands while finger 2 gives D from the stick. Opposite arrows
    // may be held together; they do not cancel out here.
    t.step();
    EXPECT_EQ(t.arrows(), "UDR");
    t.up(3);
    t.step();
    t.step();
    EXPECT_EQ(t.arrows(), "D");
}

// A key can be held by several sources at once. Letting go of the stick must drop only the touch's
// own hold, or lifting a finger would release a key that is still pressed elsewhere.
TEST(TouchStick, ARealArrowOutlastsTheLift) {
    TouchWorld t;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RIGHT;
    key.key.keysym.scancode = SDL_SCANCODE_RIGHT;
    t.in().handle_event(key);
    // The stick presses the same right arrow that the keyboard already holds.
    t.stick_at(1, 40, 0);
    t.step();
    t.up(1);
    t.step();
    EXPECT_TRUE(t.held(kRight)) << "the key on the keyboard is still down";
    t.g.hold(kLeft);  // an injected key likewise
    t.stick_at(2, 20, 180);
    t.step();
    t.up(2);
    t.step();
    EXPECT_TRUE(t.held(kLeft));
}

// --- Keys and bindings ----------------------------------------------------------------------

TEST(TouchKeys, EachControlPressesTheKeyBoundWhenItIsPressed) {
    struct Case {
        const char* what;
        // Bindings are numbers in the options, hence the doubles; they are cast to int where a key
        // code is needed.
        double up, jump, fire, pause;
        int want_select;
    };
    // Select normally presses Enter. When fire is bound to Enter that would fire as well, so in
    // the last case select presses the jump key 'A' instead.
    const Case cases[] = {
        {"defaults", kUp, 'Z', 'X', rt::vk::kEscape, rt::vk::kEnter},
        {"rebound, Enter free", 'W', 'A', 'S', 'P', rt::vk::kEnter},
        {"fire on Enter: select is jump", 'W', 'A', rt::vk::kEnter, 'P', 'A'},
    };
    for (const Case& c : cases) {
        TouchWorld t;
        game::Options& o = t.gs().opt;
        o.opt_key_up = c.up, o.opt_key_jump = c.jump, o.opt_key_fire = c.fire;
        o.opt_key_pause = c.pause;
        t.step();  // the controls take the bindings at the end of the frame
        const struct {
            double x, y;
            int key;
        } presses[] = {{290, 165, static_cast<int>(c.jump)},
                       {330, 140, static_cast<int>(c.fire)},
                       {10, 10, static_cast<int>(c.pause)},
                       {320, 20, c.want_select}};
        // The points avoid the overlaps, so each presses one control: fire is tapped at x 330,
        // right of jump's edge at 324.8.
        for (const auto& p : presses) {
            t.down(1, p.x, p.y);
            EXPECT_TRUE(t.held(p.key)) << c.what << ": key " << p.key;
            t.step();
            t.up(1);
            t.step();
            EXPECT_FALSE(t.held(p.key)) << c.what << ": key " << p.key;
        }
        t.stick_at(2, 40, 90);
        t.step();
        EXPECT_TRUE(t.held(static_cast<int>(c.up))) << c.what;
        // With up bound to another key the stick must press that key only; the arrow itself is
        // held just when it is the binding.
        EXPECT_EQ(t.held(kUp), c.up == kUp) << c.what;
        t.up(2);
        t.step();
    }

    // A binding changed while a control holds its key: the old key is let go on the lift.
    TouchWorld t;
    // Jump is held on 'Z' and the stick on the up arrow when the bindings change under them.
    t.down(1, 290, 165);
    t.stick_at(2, 40, 90);
    t.step();
    t.gs().opt.opt_key_jump = 'J';
    t.gs().opt.opt_key_up = 'W';
    // The two differ here: the stick moves over to its new key while it is held, whereas a button
    // keeps the key it pressed until the finger lifts.
    t.step();
    EXPECT_TRUE(t.held('W'));
    EXPECT_FALSE(t.held(kUp)) << "the stick follows the binding";
    t.up(1);
    t.up(2);
    t.step();
    // The lift has to release 'Z', the key pressed, and not the 'J' bound since; otherwise 'Z'
    // would stay down for good.
    EXPECT_FALSE(t.held('Z'));
    EXPECT_FALSE(t.held('W'));
    t.down(3, 290, 165);
    EXPECT_TRUE(t.held('J'));
}

// A finger belongs to the room it was put down in. After the change it holds nothing and cannot
// press a control by sliding onto it; it has to be lifted and put down again.
TEST(TouchKeys, TheControlsLetGoOfEveryKeyWhenTheRoomChanges) {
    TouchWorld t;
    t.stick_at(1, 40, 0);
    t.down(2, 290, 165);
    t.step();
    EXPECT_EQ(t.arrows(), "R");
    t.enter();  // a new room, the fingers still down
    EXPECT_EQ(t.arrows(), "");
    EXPECT_FALSE(t.held('Z'));
    // x 81.1 is past the right band's edge at 49.4, so a finger put down here in this room would
    // press right.
    t.move(1, kCentreX + 50, kCentreY);  // in the new room's right band
    t.move(2, 300, 165);
    t.step();
    EXPECT_EQ(t.arrows(), "") << "fingers from the room before press nothing";
    EXPECT_FALSE(t.held('Z'));
    t.up(1);
    t.up(2);
    t.stick_at(3, 40, 0);
    t.step();
    EXPECT_EQ(t.arrows(), "R") << "a finger put down anew steers";
}

// Both events arrive before a frame runs, so the finger is already gone when the game looks. The
// press must still be reported for one frame, and for no longer than that.
TEST(TouchKeys, ATapBetweenTwoFramesIsSeenByTheNextFrame) {
    TouchWorld t;
    t.down(1, 290, 165);
    t.up(1);
    EXPECT_TRUE(game::input_jump(t.world(), false)) << "the frame to come reads jump";
    t.step();
    EXPECT_FALSE(game::input_jump(t.world(), false));
}

// --- The layout file ------------------------------------------------------------------------

TEST(TouchConfig, EachBadValueKeepsItsDefaultWithAMessage) {
    // The field pointer picks which member of the layout to compare, so one loop covers all the
    // keys. For a rejected value the expected number is that key's default.
    struct Case {
        const char* key;
        const char* value;
        const char* reason;  // "" for a value that is taken
        double want;
        double game::TouchLayout::*field;
    };
    using L = game::TouchLayout;
    // A position is refused only when nothing of the control would show on the 640 x 480 layout. A
    // zx of 640 is off the right edge and 639 leaves one unit. A zy of -72.5 puts the bottom of
    // the 72.5 unit high button at 0. An ry of -60 still shows 2.5 of the 62.5 units.
    const Case cases[] = {
        {"joystick_type", "0.5", "whole number", 0, &L::joystick_type},
        {"joystick_type", "-1", "whole number", 0, &L::joystick_type},
        {"joystick_type", "9", "whole number", 0, &L::joystick_type},
        {"joystick_type", "2", "", 2, &L::joystick_type},
        {"button_scale", "0", "scale", 2.5, &L::button_scale},
        {"button_scale", "-2", "scale", 2.5, &L::button_scale},
        {"analog_scale", "0", "scale", 3.3, &L::analog_scale},
        {"analog_scale", "11", "scale", 3.3, &L::analog_scale},
        {"analog_scale", "1.5", "", 1.5, &L::analog_scale},
        {"controls_opacity", "1.5", "opacity", 0.5, &L::controls_opacity},
        {"controls_opacity", "-0.1", "opacity", 0.5, &L::controls_opacity},
        {"controls_opacity", "1", "", 1, &L::controls_opacity},
        {"zx", "640", "wholly outside", 510, &L::zx},
        {"zx", "639", "", 639, &L::zx},
        {"zy", "-72.5", "wholly outside", 340, &L::zy},
        {"ry", "-60", "", -60, &L::ry},
        {"analog_posx", "-200", "wholly outside", -42, &L::analog_posx},
        {"analog_posy", "480", "wholly outside", 232.5, &L::analog_posy},
        {"xx", "left", "not a number", 560, &L::xx},
        {"xy", "nan", "not a number", 280, &L::xy},
        {"cx", "inf", "not a number", 610, &L::cx},
        {"rx", "", "not a number", 550, &L::rx},
        {"zx", "5 6", "not a number", 510, &L::zx},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        // Each case overwrites the file, so it holds one key and the others are at their defaults.
        test::put_file("touchconfig.ini",
                       std::string("[CONFIG]\n") + c.key + " = " + c.value + "\n");
        std::vector<std::string> messages;
        const game::TouchLayout l = game::read_touch_config(
            "touchconfig.ini", [&](const std::string& m) { messages.push_back(m); });
        const std::string what = std::string(c.key) + " = " + c.value;
        EXPECT_DOUBLE_EQ(l.*c.field, c.want) << what;
        if (*c.reason == 0) {
            // The front message is read only if the expectation fails, and then the list is not
            // empty.
            EXPECT_TRUE(messages.empty()) << what << ": " << messages.front();
            continue;
        }
        // Stops the test here if the count is wrong, since the next line takes the first element.
        ASSERT_EQ(messages.size(), 1u) << what;
        const std::string& m = messages[0];
        // A message has to name the file, the key, the line as given and the reason, so a player
        // can find and mend it.
        for (const std::string& part :
             {std::string("touchconfig.ini"), std::string(c.key), what, std::string(c.reason)})
            EXPECT_NE(m.find(part), std::string::npos) << what << ": " << m;
    }
}

// The positions are checked against the sizes that the file's own scales give. At the default
// scale of 3.3 the base is 194.7 units wide and -60 would still be partly visible; at scale 1 it
// ends at -1 and is refused.
TEST(TouchConfig, TheFileIsJudgedWithTheScalesItGives) {
    test::TempDir dir;
    // At scale 1 the base is 59 units wide: -60 puts it wholly outside, -50 not.
    test::put_file("touchconfig.ini",
                   "[CONFIG]\nanalog_scale=1\nanalog_posx=-60\nanalog_posy=-50\n");
    std::vector<std::string> messages;
    const game::TouchLayout l = game::read_touch_config(
        "touchconfig.ini", [&](const std::string& m) { messages.push_back(m); });
    EXPECT_DOUBLE_EQ(l.analog_scale, 1);
    // Only the refused value falls back; the scale and the other position from the same file
    // stand.
    EXPECT_DOUBLE_EQ(l.analog_posx, -42);
    EXPECT_DOUBLE_EQ(l.analog_posy, -50);
    EXPECT_EQ(messages.size(), 1u);
}

TEST(TouchConfig, AMissingOrUnreadableFileGivesTheDefaults) {
    test::TempDir dir;
    std::vector<std::string> messages;
    auto report = [&](const std::string& m) { messages.push_back(m); };
    game::TouchLayout l = game::read_touch_config("touchconfig.ini", report);
    EXPECT_DOUBLE_EQ(l.zx, 510);
    // Having no layout file is normal and says nothing.
    EXPECT_TRUE(messages.empty());

    // One line that cannot be parsed discards the whole file, including the valid zx before it, so
    // the result is 510 and not 100.
    test::put_file("touchconfig.ini", "[CONFIG]\nzx = 100\nthis line is no ini line\n");
    l = game::read_touch_config("touchconfig.ini", report);
    EXPECT_DOUBLE_EQ(l.zx, 510);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("touchconfig.ini"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("default layout"), std::string::npos) << messages[0];
}

TEST(TouchConfig, IsReadOnceARunFromTheDataFolderAndNeverWritten) {
    TouchWorld t("[CONFIG]\nzx = 400\n");
    // Index 0 is jump, whose x is 400 * 360 / 640 = 225.
    EXPECT_NEAR(t.controls()->geo.areas[0].x, 400 * 360.0 / 640, kTol);
    test::put_file(game::kTouchConfigFile, "[CONFIG]\nzx = 300\n");
    t.enter();
    // Still 225: a new room reuses the layout read earlier in the run. Reading the changed file
    // would give 168.75.
    EXPECT_NEAR(t.controls()->geo.areas[0].x, 400 * 360.0 / 640, kTol);
    EXPECT_EQ(test::read_file(game::kTouchConfigFile), "[CONFIG]\nzx = 300\n");

    // The data folder is where options.ini lives.
    TouchWorld other;
    std::filesystem::create_directory("data");
    test::put_file("data/touchconfig.ini", "[CONFIG]\nzx = 200\n");
    other.gs().saves.dir = "data/";
    // The constructor has already entered a room and used up the one read, so the flag is cleared
    // to have the file read again, now from the data folder.
    other.gs().touch.config_read = false;
    other.enter();
    EXPECT_NEAR(other.controls()->geo.areas[0].x, 200 * 360.0 / 640, kTol);
}

// --- Rooms ----------------------------------------------------------------------------------

TEST(TouchRooms, ASecondSetInARoomIsRemovedWithAMessage) {
    TouchWorld t("", false, 3);
    // The first set stays and the other two go, each with a message naming its object in the room
    // file.
    EXPECT_EQ(t.world().count(game::kMobileControls), 1);
    ASSERT_EQ(t.g.messages.size(), 2u);
    EXPECT_NE(t.g.messages[0].find("rm_test.tmj: object 2 (mobilecontrols)"), std::string::npos)
        << t.g.messages[0];
    EXPECT_NE(t.g.messages[1].find("rm_test.tmj: object 3 (mobilecontrols)"), std::string::npos)
        << t.g.messages[1];
    // A leftover set could press the key a second time and hold it after the lift.
    t.down(1, 290, 165);
    t.step();
    t.up(1);
    t.step();
    EXPECT_FALSE(t.held('Z')) << "one set pressed, one let go";
}

// Rooms kept for testing the runtime and the game, which need no controls.
constexpr const char* kTestRooms[] = {"rm_dev", "rm4_testing2000", "rm_testingBrutal",
                                      "rm_test_christmas"};

// Reads the real room files of the source tree, so a room added without controls, or with two
// sets, fails here by name.
TEST(TouchRooms, EveryRoomButTheTestRoomsHoldsOneSet) {
    int rooms = 0;
    for (const auto& f : std::filesystem::directory_iterator(GAME_SOURCE_DIR "/rooms")) {
        if (f.path().extension() != ".tmj") continue;
        const std::string name = f.path().stem().string();
        bool test_room = false;
        for (const char* r : kTestRooms) test_room = test_room || name == r;
        if (test_room) continue;
        rt::RoomData room;
        std::vector<rt::RoomMessage> problems;
        ASSERT_TRUE(rt::load_room_file(f.path().string(), room, problems)) << name;
        int controls = 0;
        // The sets are counted over all layers, since a second one could be placed on a different
        // layer from the first.
        for (const rt::RoomLayer& l : room.layers)
            for (const rt::PlacedInstance& p : l.instances) controls += p.kind == "mobilecontrols";
        EXPECT_EQ(controls, 1) << name;
        ++rooms;
    }
    // Without this the test would pass when no room file was found at all.
    EXPECT_GT(rooms, 0);
}

// --- Showing and drawing --------------------------------------------------------------------

// The colour of one output pixel.
rt::Rgb pixel(TouchWorld& t, int x, int y) {
    rt::Rgb c{};
    // The read-back needs somewhere to put the alpha; the tests compare colour only.
    uint8_t a = 0;
    EXPECT_TRUE(t.g.headless().pixel(x, y, c, a));
    return c;
}

// A pixel inside the jump button's face, the fire button's, and the knob at rest.
constexpr int kJumpFaceX = 293, kJumpFaceY = 160;
// The knob at rest is centred near (31.1, 138.8), so this point is a little above its middle.
constexpr int kKnobX = 31, kKnobY = 131;

// The controls are shown by the first touch anywhere, or by the presence of a touch screen alone.
// Until then they are not drawn, and the pixel stays at the black background.
TEST(TouchDrawing, HiddenUntilTheFirstTouchThenDrawnAtTheirOpacity) {
    TouchWorld t("", true);
    t.step();
    EXPECT_EQ(pixel(t, kJumpFaceX, kJumpFaceY), rt::kBlack) << "no touch yet";
    t.down(1, 180, 60);  // away from every control: it shows them all the same
    t.step();
    const rt::Rgb half = pixel(t, kJumpFaceX, kJumpFaceY);
    EXPECT_NE(half, rt::kBlack);

    TouchWorld opaque("[CONFIG]\ncontrols_opacity = 1\n", true);
    opaque.down(1, 180, 60);
    opaque.step();
    const rt::Rgb full = pixel(opaque, kJumpFaceX, kJumpFaceY);
    // Over black, opacity 0.5 halves each colour channel; the margin of 2 allows for rounding in
    // the blend.
    EXPECT_NEAR(half.b, full.b / 2.0, 2) << "drawn at half opacity";
    EXPECT_NEAR(half.r, full.r / 2.0, 2);

    // On a touch screen they show from the start.
    TouchWorld screen("", true);
    // Reports a touch device with no finger on it.
    screen.in().sim_touch_device(1, true);
    screen.step();
    EXPECT_EQ(pixel(screen, kJumpFaceX, kJumpFaceY), half);
}

TEST(TouchDrawing, PressedButtonsAndTheKnobShowInFrontOfAFade) {
    // Full opacity keeps the background out of the sampled colours, so pixels can be compared for
    // equality.
    TouchWorld t("[CONFIG]\ncontrols_opacity = 1\n", true);
    t.down(1, 180, 60);
    t.step();
    const rt::Rgb up = pixel(t, kJumpFaceX, kJumpFaceY);
    const rt::Rgb knob = pixel(t, kKnobX, kKnobY);
    t.down(2, 300, 170);
    t.step();
    const rt::Rgb pressed = pixel(t, kJumpFaceX, kJumpFaceY);
    EXPECT_NE(pressed, up);
    EXPECT_GT(pressed.b, up.b) << "the pressed face is the lit one";
    t.up(2);
    // 60 px is near enough to take the stick but beyond the knob's reach of 38.33 px, so the knob
    // stops about 38 px to the right.
    t.stick_at(3, 60, 0);
    t.step();
    EXPECT_NE(pixel(t, kKnobX, kKnobY), knob) << "the knob has moved away";
    EXPECT_EQ(pixel(t, kKnobX + 38, kKnobY), knob) << "to the right, 0.35 of the width";

    // If the veil were drawn over the controls it would change the knob's pixel.
    t.world().create(game::kFadeIn, 0, 0);  // a veil over the whole screen
    t.step();
    EXPECT_EQ(pixel(t, kKnobX + 38, kKnobY), knob) << "the controls draw in front of it";
}

// --- Played by fingers ----------------------------------------------------------------------

constexpr int kSettleFrames = 150;   // frames for the delivery and the fade-in
constexpr int kMenuTurnFrames = 60;  // frames for a menu to hand over to the next

// Plays the whole path from finger events to keys, from keys to the game's intents and from those
// to the player's movement. No key event is sent.
TEST(TouchPlay, FingersAloneRunJumpFireAndAskForAPause) {
    test::TempDir dir;
    // The fixture's copy of the development stage, entered again with the controls placed.
    test::DevRoom stage(GAME_SOURCE_DIR "/tests/fixtures/replay/rm_replay_stage.tmj", 1);
    test::GameWorld& g = stage.game();
    game::GameState& gs = g.gs;
    // The stage has no controls of its own in this test's setup, so a set is added to the loaded
    // room data and the room is started again to create it.
    rt::RoomData* room = g.world().room_data_mut(g.world().room());
    rt::PlacedInstance controls;
    controls.object_id = 9999;
    controls.kind = "mobilecontrols";
    room->layer("Instances")->instances.push_back(controls);
    ASSERT_TRUE(g.world().start_room(room->id));
    g.step(kSettleFrames);
    rt::Input& in = g.headless().input();
    // Looked up at each use, so no pointer to the player is kept across frames.
    auto player = [&] { return static_cast<game::Player*>(g.world().first(game::kPlayer)); };
    ASSERT_NE(player(), nullptr);
    auto finger = [&in](Uint32 type, int64_t id, double x, double y) {
        feed_finger(in, type, id, x, y);
    };

    const double x0 = player()->x;
    finger(SDL_FINGERDOWN, 1, kCentreX + 40, kCentreY);  // the stick to the right
    g.step(30);
    EXPECT_EQ(gs.intents.lr, 1);
    EXPECT_GT(player()->x, x0 + 20) << "he runs right";
    // The same finger slides from right to down without a lift, so the right intent must end as
    // the down intent begins.
    finger(SDL_FINGERMOTION, 1, kCentreX, kCentreY + 40);  // down: he ducks
    g.step(2);
    EXPECT_EQ(gs.intents.ud, 1);
    EXPECT_EQ(gs.intents.lr, 0);
    finger(SDL_FINGERUP, 1, 0, 0);
    g.step(10);

    const double y0 = player()->y;
    finger(SDL_FINGERDOWN, 2, 295, 168);  // jump
    g.step(8);
    EXPECT_EQ(gs.intents.jump, 1);
    // Up the screen is a smaller y.
    EXPECT_LT(player()->y, y0 - 5) << "he leaves the ground";
    finger(SDL_FINGERUP, 2, 0, 0);
    // Gives him time to come down before the next action.
    g.step(60);

    // Fire and third overlap here in x; y 125 is below third's bottom edge at 123.1, so only fire
    // is pressed.
    finger(SDL_FINGERDOWN, 3, 345, 125);  // fire
    g.step();
    EXPECT_EQ(gs.intents.fire, 1);
    finger(SDL_FINGERUP, 3, 0, 0);
    g.step(10);

    finger(SDL_FINGERDOWN, 4, 10, 10);  // pause
    // Asked before a frame runs, as the request is there as soon as the finger lands.
    EXPECT_TRUE(game::pause_requested(g.world()));
    finger(SDL_FINGERUP, 4, 0, 0);
    g.step(2);
    EXPECT_FALSE(game::pause_requested(g.world()));
}

TEST(TouchPlay, FingersAloneWorkTheFrontEndMenu) {
    test::TempDir dir;
    test::GameWorld g{{.built_sprites = true, .world_assets = true}};
    game::GameState& gs = g.gs;
    test::use_language(gs, 1);
    g.world().goto_room(g.world().find_room("rm_dev_menu"));
    g.step(40);
    rt::Input& in = g.headless().input();
    auto finger = [&in](Uint32 type, int64_t id, double x, double y) {
        feed_finger(in, type, id, x, y);
    };
    // The finger lands in the dead zone, passes it at 20 px and goes on to 45 px, staying in the
    // down sector. It is then held for 20 frames, and this whole gesture must move the menu by one
    // row only.
    auto drag_down = [&](int64_t id) {
        finger(SDL_FINGERDOWN, id, kCentreX, kCentreY);
        g.step(2);
        finger(SDL_FINGERMOTION, id, kCentreX, kCentreY + 20);
        g.step();
        finger(SDL_FINGERMOTION, id, kCentreX, kCentreY + 45);
        g.step(20);
        finger(SDL_FINGERUP, id, 0, 0);
        g.step(2);
    };
    // Holds the button for three frames so the menu sees the press, then waits for the next menu
    // to take over.
    auto tap = [&](int64_t id, double x, double y) {
        finger(SDL_FINGERDOWN, id, x, y);
        g.step(3);
        finger(SDL_FINGERUP, id, 0, 0);
        g.step(kMenuTurnFrames);
    };
    ASSERT_TRUE(g.world().any(game::kMenu));
    // Kept to check that another menu opens and that going back returns to this one.
    const int menu = gs.menu.MENU;
    EXPECT_EQ(gs.menu.OPT, 0);
    drag_down(1);
    EXPECT_EQ(gs.menu.OPT, 1) << "one row per drag";
    drag_down(2);
    EXPECT_EQ(gs.menu.OPT, 2);
    tap(3, 320, 20);  // select
    EXPECT_NE(gs.menu.MENU, menu) << "the row's menu opened";
    tap(4, 10, 10);  // pause: Escape, the menus' back
    EXPECT_EQ(gs.menu.MENU, menu);
    // Coming back must also restore the chosen row, not start at the top.
    EXPECT_EQ(gs.menu.OPT, 2);
}

}  // namespace
