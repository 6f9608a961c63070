/*
 * Checks how the screen sizes, the window mode and the views of later rooms are worked out from
 * the display, the options and the room order. Each case builds a headless world with its own game
 * state bound to it, so nothing carries over between cases. The tests write the display size,
 * options or rooms first and then call a set-up function that is given only the world. They read
 * the results back from the shared state, the display, the graphics or the room data. The last
 * test lets a marker instance make that call while frames are stepped.
 */
#include "game/framework/screen.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "runtime/headless.hpp"

namespace {

// A world with the screen kinds, the game state bound and, when asked, graphics.
struct ScreenWorld {
    // Members are destroyed in reverse order, so the headless runtime goes first, while the state
    // bound to its world and the registries it was built with still exist.
    rt::KindRegistry kinds;
    rt::SpriteRegistry sprites;
    game::GameState gs;
    std::unique_ptr<rt::Headless> h;

    explicit ScreenWorld(bool with_graphics = false) {
        game::register_screen_kinds(kinds);
        std::string err;
        // An EXPECT, since gtest's fatal assertions return from the function and cannot be used in
        // a constructor.
        EXPECT_TRUE(kinds.finalise(err)) << err;
        h = std::make_unique<rt::Headless>(kinds, sprites, 360, 202, with_graphics);
        // Must follow the creation of h, because world() dereferences it. Tests then change gs
        // directly and the game functions see it through the world.
        game::bind_state(world(), gs);
    }
    rt::World& world() { return h->world(); }

    // The default size differs from 360 by 202 in both directions, so a room that was resized can
    // be told from one left alone.
    void add_room(rt::RoomId id, int w = 1000, int hgt = 500) {
        rt::RoomData r;
        r.id = id;
        r.name = "room" + std::to_string(id);
        r.width = w;
        r.height = hgt;
        world().add_room(std::move(r));
    }
};

TEST(ScreenSizes, SurfaceFollowsTheDisplay) {
    struct Case {
        int disp_w, disp_h;
        bool actual_size;
        double want_w, want_h;  // the computed sizes
        int surf_w, surf_h;     // the surface made
    };
    // With a display 1920 wide the height is 1920 * 202 / 360 = 1077.33, taken as 1077; that fits
    // in 1080, so the full width is kept. At 720 by 300 the height would be 404, too much, so the
    // height is 300 and the width 534.65.
    const Case cases[] = {
        {720, 405, false, 720, 404, 720, 404},
        {540, 400, false, 540, 303, 540, 303},
        // Wider than the logical proportions: as high as the display, width not rounded.
        {720, 300, false, 300.0 * 360 / 202, 300, 535, 300},
        // Unreadable display: the computed sizes are 0, the surface the logical screen.
        {0, 0, false, 0, 0, 360, 202},
        {1920, 1080, false, 1920, 1077, 1920, 1077},
        {1920, 1080, true, 360, 202, 360, 202},
        // Actual size on a display lower than the screen: the surface still is 360 by 202.
        {640, 150, true, 150.0 * 360 / 202, 150, 360, 202},
        // A small display never gives a surface below the logical screen.
        {200, 150, false, 200, 112, 360, 202},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.disp_w) + "x" + std::to_string(c.disp_h) +
                     (c.actual_size ? " actual size" : ""));
        ScreenWorld sw(true);
        // Fatal, because the checks below dereference the graphics.
        ASSERT_NE(sw.h->graphics(), nullptr);
        // The display and the option have to be in place before the call, which derives the sizes
        // from them.
        sw.h->display().set_display_size(c.disp_w, c.disp_h);
        sw.gs.sw.actual_size = c.actual_size;
        game::init_screen_sizes2(sw.world());
        EXPECT_NEAR(sw.gs.screen.DISP_WIDTH, c.want_w, 1e-9);
        EXPECT_NEAR(sw.gs.screen.DISP_HEIGHT, c.want_h, 1e-9);
        // The surface needs whole pixels, so a computed width of 534.65 becomes 535 here.
        const game::SurfaceSize s = game::display_surface_size(sw.gs.screen);
        EXPECT_EQ(s.width, c.surf_w);
        EXPECT_EQ(s.height, c.surf_h);
        EXPECT_EQ(sw.h->graphics()->display_surface_width(), c.surf_w);
        EXPECT_EQ(sw.h->graphics()->display_surface_height(), c.surf_h);
        // The GUI keeps the logical size whatever the surface came to.
        EXPECT_EQ(sw.h->graphics()->gui_width(), 360);
        EXPECT_EQ(sw.h->graphics()->gui_height(), 202);
    }
}

TEST(ScreenSizes, FixedSizesAndDeadZone) {
    ScreenWorld sw;
    sw.gs.screen = game::Screen{};
    // Starting values that differ from the expected ones, so the checks on these three fields pass
    // only if the call writes them.
    sw.gs.screen.VIEW_HBORDER = 0;
    sw.gs.screen.VIEW_VBORDER = 0;
    sw.gs.screen.width_diff = 5;
    game::init_screen_sizes3(sw.world());
    const game::Screen& s = sw.gs.screen;
    EXPECT_EQ(s.VIEW_HBORDER, 171);
    EXPECT_EQ(s.VIEW_VBORDER, 96);
    EXPECT_EQ(s.VEH_VIEW_WIDTH, 480);
    EXPECT_EQ(s.VEH_VIEW_HEIGHT, 270);
    EXPECT_EQ(s.width_diff, 0);
    EXPECT_EQ(s.SCALE_X, 1);
    EXPECT_EQ(s.SCALE_Y, 1);
}

TEST(ScreenFullscreen, OptionAndActualSize) {
    struct Case {
        double opt_fullscreen;
        bool actual_size;
        bool want_full;
        int want_w, want_h;
    };
    const Case cases[] = {
        {1, false, true, 800, 600},
        {0, false, false, 800, 600},
        {1, true, true, 360, 202},
        {0, true, false, 360, 202},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("fullscreen " + std::to_string(c.opt_fullscreen) +
                     (c.actual_size ? " actual size" : ""));
        ScreenWorld sw;
        sw.h->display().set_window_size(800, 600);
        // Starts in the opposite mode, so the call has to switch it in every case.
        sw.h->display().set_fullscreen(!c.want_full);
        sw.gs.opt.opt_fullscreen = c.opt_fullscreen;
        sw.gs.sw.actual_size = c.actual_size;
        game::set_fullscreen(sw.world());
        EXPECT_EQ(sw.h->display().fullscreen(), c.want_full);
        // Without actual size the window keeps the 800 by 600 set above; with it, it becomes 360
        // by 202 even when fullscreen is on.
        EXPECT_EQ(sw.h->display().window_width(), c.want_w);
        EXPECT_EQ(sw.h->display().window_height(), c.want_h);
    }
}

// Rooms 0 to 90 with the current room 2: 0 to 2 stay as they are, the single-screen rooms
// take the logical size, the others get the scrolling view on a port over the whole surface.
TEST(ScreenRooms, SetUpOnlyTheRoomsAfterTheCurrentOne) {
    ScreenWorld sw;
    sw.h->display().set_display_size(720, 300);
    for (rt::RoomId id : {0, 1, 2, 3, 4, 10, 83, 90}) sw.add_room(id);
    // The current room has to be set first, as it decides which rooms count as later ones.
    ASSERT_TRUE(sw.world().start_room(2));
    game::init_screen_sizes3(sw.world());

    enum Want { kUntouched, kSingleScreen, kScrolling };
    struct Case {
        rt::RoomId id;
        Want want;
    };
    const Case cases[] = {{0, kUntouched},     {1, kUntouched},    {2, kUntouched},
                          {3, kSingleScreen},  {4, kSingleScreen}, {10, kScrolling},
                          {83, kSingleScreen}, {90, kScrolling}};
    // A default view is the reference for rooms whose view must not be changed.
    const rt::View untouched{};
    for (const Case& c : cases) {
        SCOPED_TRACE("room " + std::to_string(c.id));
        const rt::RoomData* r = sw.world().room_data(c.id);
        ASSERT_NE(r, nullptr);
        // Scrolling rooms keep their 1000 by 500; only their view is set up.
        const bool sized = c.want == kSingleScreen;
        EXPECT_EQ(r->width, sized ? 360 : 1000);
        EXPECT_EQ(r->height, sized ? 202 : 500);
        const rt::View& v = r->view;
        if (c.want == kScrolling) {
            EXPECT_TRUE(v.enabled);
            EXPECT_TRUE(v.visible);
            EXPECT_EQ(v.x, 0);
            EXPECT_EQ(v.y, 0);
            EXPECT_EQ(v.w, 360);
            EXPECT_EQ(v.h, 202);
            EXPECT_EQ(v.port_x, 0);
            EXPECT_EQ(v.port_y, 0);
            // The 720 by 300 display gives a width of 534.65, hence a port of 535 by 300 showing a
            // view of 360 by 202.
            EXPECT_EQ(v.port_w, 535);
            EXPECT_EQ(v.port_h, 300);
        } else {
            // Single-screen rooms come here too: they are resized, but their view stays at its
            // defaults.
            EXPECT_EQ(v.enabled, untouched.enabled);
            EXPECT_EQ(v.port_w, untouched.port_w);
            EXPECT_EQ(v.port_h, untouched.port_h);
        }
    }
}

TEST(ScreenRooms, FollowsTheRoomOrderNotTheNumbers) {
    ScreenWorld sw;
    for (rt::RoomId id : {5, 6, 7}) sw.add_room(id);
    // Room 7 has the highest number but stands before the current room 5, so only room 6 comes
    // after it.
    sw.world().set_room_order({7, 5, 6});
    ASSERT_TRUE(sw.world().start_room(5));
    game::setup_rooms_after_current(sw.world());
    EXPECT_FALSE(sw.world().room_data(7)->view.enabled);
    EXPECT_FALSE(sw.world().room_data(5)->view.enabled);
    EXPECT_TRUE(sw.world().room_data(6)->view.enabled);
}

// The marker measures the display again 90 frames into the room and sets up the rooms after
// the current one anew.
TEST(ScreenRmInit, RepeatsTheSetUpAfter90Frames) {
    ScreenWorld sw;
    sw.add_room(0);
    sw.add_room(10);
    ASSERT_TRUE(sw.world().start_room(0));
    sw.h->display().set_display_size(720, 405);
    game::init_screen_sizes2(sw.world());
    sw.world().create(game::kRmInit, 0, 0);

    // Changed after the first measurement, so the new sizes can appear only once the display is
    // measured again.
    sw.h->display().set_display_size(540, 400);
    // One frame short of the repeat: the old sizes must still hold here and change on the very
    // next step.
    sw.h->step(89);
    EXPECT_EQ(sw.gs.screen.DISP_WIDTH, 720);
    EXPECT_EQ(sw.world().room_data(10)->view.port_w, 720);
    sw.h->step(1);
    EXPECT_EQ(sw.gs.screen.DISP_WIDTH, 540);
    EXPECT_EQ(sw.gs.screen.DISP_HEIGHT, 303);
    EXPECT_EQ(sw.world().room_data(10)->view.port_w, 540);
    EXPECT_EQ(sw.world().room_data(10)->view.port_h, 303);
}

}  // namespace
