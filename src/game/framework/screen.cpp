#include "game/framework/screen.hpp"

#include <algorithm>
#include <cmath>

#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "runtime/display.hpp"
#include "runtime/graphics.hpp"
#include "runtime/instance.hpp"

namespace game {

namespace {

// The logical screen, in pixels: the GUI layer and the view on foot.
constexpr int kLogicalWidth = 360;
constexpr int kLogicalHeight = 202;
// The view while the player flies a craft, in pixels.
constexpr int kCraftViewWidth = 480;
constexpr int kCraftViewHeight = 270;
// The camera's dead-zone borders are the logical size divided by this, rounded.
constexpr double kDeadZoneDivisor = 2.1;
// Frames `rm_init` waits before it repeats the set-up.
constexpr int kRmInitDelayFrames = 90;

// One side of the surface: rounded, at least `min`, `min` when not a usable number.
int surface_side(double v, int min) {
    if (!std::isfinite(v) || v <= 0) return min;
    return std::max(min, static_cast<int>(std::lround(v)));
}

// A placed marker that measures the display again and sets up the rooms still to come once
// the room has run for a while.
class RmInit : public rt::Instance {
  public:
    void on_create() override { alarm[0] = kRmInitDelayFrames; }
    void on_alarm(int n) override {
        if (n == 0) init_screen_sizes2(world());
    }
};

}  // namespace

bool is_single_screen_room(rt::RoomId room) {
    return std::find(std::begin(kSingleScreenRooms), std::end(kSingleScreenRooms), room) !=
           std::end(kSingleScreenRooms);
}

SurfaceSize display_surface_size(const Screen& screen) {
    return {surface_side(screen.DISP_WIDTH, kLogicalWidth),
            surface_side(screen.DISP_HEIGHT, kLogicalHeight)};
}

void init_screen_sizes3(rt::World& world) {
    GameState& gs = state(world);
    Screen& s = gs.screen;
    s.width_diff = 0;

    // The surface is as wide as the display and of the logical proportions, unless that makes
    // it taller than the display: then it is as high as the display.
    const double disp_w = world.display().display_width();
    const double disp_h = world.display().display_height();
    if (gs.sw.actual_size) {
        s.DISP_WIDTH = kLogicalWidth;
        s.DISP_HEIGHT = kLogicalHeight;
    } else {
        const double m = disp_w / kLogicalWidth;
        s.DISP_WIDTH = std::round(kLogicalWidth * m);
        s.DISP_HEIGHT = std::round(kLogicalHeight * m);
    }
    if (s.DISP_HEIGHT > disp_h) {
        s.DISP_HEIGHT = disp_h;
        s.DISP_WIDTH = s.DISP_HEIGHT * kLogicalWidth / kLogicalHeight;
    }

    s.GUI_WIDTH = kLogicalWidth;
    s.GUI_HEIGHT = kLogicalHeight;
    s.VIEW_WIDTH = kLogicalWidth;
    s.VIEW_HEIGHT = kLogicalHeight;
    s.VEH_VIEW_WIDTH = kCraftViewWidth;
    s.VEH_VIEW_HEIGHT = kCraftViewHeight;
    s.VIEW_HBORDER = static_cast<int>(std::lround(kLogicalWidth / kDeadZoneDivisor));
    s.VIEW_VBORDER = static_cast<int>(std::lround(kLogicalHeight / kDeadZoneDivisor));

    if (rt::Graphics* g = world.graphics()) {
        const SurfaceSize surface = display_surface_size(s);
        g->set_display_surface_size(surface.width, surface.height);
        g->set_gui_size(s.GUI_WIDTH, s.GUI_HEIGHT);
    }

    setup_rooms_after_current(world);

    s.SCALE_X = static_cast<double>(s.GUI_WIDTH) / kLogicalWidth;
    s.SCALE_Y = static_cast<double>(s.GUI_HEIGHT) / kLogicalHeight;
}

void init_screen_sizes2(rt::World& world) {
    init_screen_sizes3(world);
}

void setup_rooms_after_current(rt::World& world) {
    const Screen& s = state(world).screen;
    const SurfaceSize surface = display_surface_size(s);
    const std::vector<rt::RoomId>& order = world.room_order();
    auto it = std::find(order.begin(), order.end(), world.room());
    it = (it == order.end()) ? order.begin() : it + 1;
    for (; it != order.end(); ++it) {
        rt::RoomData* room = world.room_data_mut(*it);
        if (!room) continue;
        if (is_single_screen_room(room->id)) {
            room->width = kLogicalWidth;
            room->height = kLogicalHeight;
            continue;
        }
        rt::View& v = room->view;
        v.enabled = true;
        v.visible = true;
        v.x = 0;
        v.y = 0;
        v.w = s.VIEW_WIDTH;
        v.h = s.VIEW_HEIGHT;
        // The port covers the surface actually made, so a fractional or unreadable display
        // size never leaves a strip or the whole surface undrawn.
        v.port_x = 0;
        v.port_y = 0;
        v.port_w = surface.width;
        v.port_h = surface.height;
    }
}

void set_fullscreen(rt::World& world) {
    GameState& gs = state(world);
    world.display().set_fullscreen(gs.opt.opt_fullscreen == 1);
    if (gs.sw.actual_size) world.display().set_window_size(kLogicalWidth, kLogicalHeight);
}

void register_screen_kinds(rt::KindRegistry& kinds) {
    bind<RmInit>(kinds, kRmInit);
}

}  // namespace game
