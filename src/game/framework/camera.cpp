#include "game/framework/camera.hpp"

#include <algorithm>
#include <cmath>

#include "game/kind_table.hpp"
#include "game/kinds.hpp"

namespace game {

namespace {

// Chase: the camera covers at most 1/divisor of the remaining distance a frame and gains the
// acceleration (pixels a frame, each frame) until then.
constexpr double kChaseDivisor = 10;
constexpr double kChaseAccel = 0.2;
// While the player is in teleport transit the camera closes in faster.
constexpr double kTeleportChaseDivisor = 5;
constexpr double kTeleportChaseAccel = 0.5;
// The shake moves the view by less than the shake strength times this, on each axis.
constexpr double kShakeFactor = 0.6;
// A camera zone is this many pixels times its image scale on each side.
constexpr double kZoneUnit = 64;
// The zone's box lies this many pixels below its position.
constexpr double kZoneDrop = 4;

// A plain marker: a position other kinds move, with no behaviour of its own.
class Marker : public rt::Instance {};

// `v` held to [lo, hi]; `lo` when the range is empty (a room smaller than the view).
double hold(double v, double lo, double hi) {
    return std::max(lo, std::min(v, hi));
}

}  // namespace

void ViewFollower::on_create() {
    spd = 0;
}

void ViewFollower::on_step() {
    rt::World& w = world();
    GameState& gs = state(w);

    // The target: the first instance of the first kind present, by priority.
    double divisor = kChaseDivisor;
    double accel = kChaseAccel;
    rt::Instance* target = w.first(kPlayerTeleport);
    if (target) {
        divisor = kTeleportChaseDivisor;
        accel = kTeleportChaseAccel;
    }
    if (!target) target = w.first(kBossExplode);
    if (!target) target = w.first(kViewBox);
    if (!target && gs.stage.obj_camera_follow_follow == 1) target = w.first(kCameraFollow);
    if (!target) target = w.first(kPlayerFollow);

    if (target) {
        const double tx = hold(target->x, 0, w.room_width);
        const double ty = hold(target->y, 0, w.room_height);
        const double d = rt::point_distance(x, y, tx, ty);
        const double top = d / divisor;
        spd = (spd > top) ? top : std::min(spd + accel, top);
        if (d > 0) {
            x += (tx - x) * spd / d;
            y += (ty - y) * spd / d;
        }
    }

    // The view moves only when the camera point leaves the dead zone around its centre.
    const Screen& s = gs.screen;
    const double vw = s.VIEW_WIDTH_CURR;
    const double vh = s.VIEW_HEIGHT_CURR;
    double cx = w.view.x;
    double cy = w.view.y;
    if (x < cx + s.VIEW_HBORDER) cx = x - s.VIEW_HBORDER;
    if (x > cx + vw - s.VIEW_HBORDER) cx = x + s.VIEW_HBORDER - vw;
    if (y < cy + s.VIEW_VBORDER) cy = y - s.VIEW_VBORDER;
    if (y > cy + vh - s.VIEW_VBORDER) cy = y + s.VIEW_VBORDER - vh;

    cx = hold(cx, 0, w.room_width - vw);
    cy = hold(cy, 0, w.room_height - vh);

    // The shake comes after the clamp and stays in the view's position for the next frame. It
    // draws from the gameplay generator: the view decides where shots and sight probes stop.
    if (gs.opt.opt_screenshake == 1 && gs.screenshake > 0) {
        const double reach = gs.screenshake * kShakeFactor;
        const double ox = w.random().random(reach);
        cx += ox * w.random().choose({-1.0, 1.0});
        const double oy = w.random().random(reach);
        cy += oy * w.random().choose({-1.0, 1.0});
    }

    w.view.x = cx;
    w.view.y = cy;
    PublishedView& pv = gs.view;
    pv.xview = cx;
    pv.yview = cy;
    pv.wview = vw;
    pv.hview = vh;
    pv.VIEW_L = cx;
    pv.VIEW_R = cx + vw;
    pv.VIEW_U = cy;
    pv.VIEW_D = cy + vh;
}

void ViewBoxControl::on_step() {
    rt::World& w = world();
    const double left = x;
    const double right = x + kZoneUnit * image_xscale;
    const double top = y + kZoneDrop;
    const double bottom = y + kZoneUnit * image_yscale + kZoneDrop;

    rt::Instance* player = w.first(kPlayer);
    rt::Instance* body = player;
    if (!body) body = w.first(kHumanDeadPlayer);
    if (!body) body = w.first(kPlayerElecDead);
    const bool inside =
        body && body->x >= left && body->x <= right && body->y >= top && body->y <= bottom;

    if (!inside) {
        if (myView != rt::kNoone) {
            w.destroy(myView);
            myView = rt::kNoone;
        }
        return;
    }
    const double mid_y = (top + bottom) / 2;
    rt::Instance* marker = w.find(myView);
    if (!marker) {
        marker = w.create(kViewBox, (left + right) / 2, mid_y);
        myView = marker ? marker->id : rt::kNoone;
    }
    if (marker && player) {
        marker->x = player->x;
        marker->y = mid_y;
    }
}

void register_camera_kinds(rt::KindRegistry& kinds) {
    if (rt::KindInfo* k = bind<ViewFollower>(kinds, kViewFollower))
        k->event_order = kCameraEventOrder;
    bind<ViewBoxControl>(kinds, kViewBoxControl);
    bind<Marker>(kinds, kViewBox);
    bind<Marker>(kinds, kCameraFollow);
    bind<Marker>(kinds, kPlayerFollow);
}

void view_set_size(rt::World& world, double fraction) {
    Screen& s = state(world).screen;
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    const double grow_w = std::round((s.VEH_VIEW_WIDTH - s.VIEW_WIDTH) * f);
    const double grow_h = std::round((s.VEH_VIEW_HEIGHT - s.VIEW_HEIGHT) * f);
    const double new_w = s.VIEW_WIDTH + grow_w;
    const double new_h = s.VIEW_HEIGHT + grow_h;
    rt::View& v = world.view;
    v.x -= (new_w - v.w) / 2;
    v.y -= (new_h - v.h) / 2;
    v.w = new_w;
    v.h = new_h;
    s.VIEW_WIDTH_CURR = new_w;
    s.VIEW_HEIGHT_CURR = new_h;
}

}  // namespace game
