/*
 * Slides each crawler toward a target point at a fixed step per axis; an alert moves that point
 * and lets the crawler fire. The box settings arrive as distances and the first step turns them
 * into room coordinates for good, so they have to be checked before it. Changes of target are
 * timed by phases of one frame counter, drawn at creation, so crawlers placed together need not
 * turn together. Both kinds share the stepping and the hit, and differ in where they aim and in
 * their volley.
 */
#include "game/enemies/wall_crawlers.hpp"

#include <algorithm>
#include <cmath>

#include "game/combat/explosions.hpp"
#include "game/enemies/enemy_view.hpp"
#include "game/enemies/flyers.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "game/player/player_target.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kOffsetCycle = 60, kOffsetMost = 5;  // frames; px either way
constexpr int kOffsetChgLow = 20, kOffsetChgHigh = 70;
constexpr double kXCycle = 120;
constexpr int kXChgLow = 50, kXChgHigh = 100;
constexpr double kAnimAlert = 100, kAnimSpeed = 0.5;
constexpr double kFullTurn = 360;
// wallcrawler1.
constexpr double kHits1 = 8, kCanfire1 = 60;
constexpr int kVolleys = 3;                           // volleys of 2, 3 and 1 shots
constexpr double kVolleyStep = 5, kVolleyHalf = 2.5;  // degrees
constexpr double kShotSpeed1 = 1.5;
constexpr int kExplosion1 = 24;
// wallcrawler2.
constexpr double kHits2 = 16, kCanfire2 = 5;
constexpr int kRingShots = 6;
constexpr double kRingStep = 60, kRingTurn = 2;  // degrees
constexpr double kShotSpeed2 = 2;
constexpr rt::SpriteId kDebrisBlue = 11, kDebrisMetal = 9;
constexpr int kExplosion2 = 32;
constexpr double kExplosionDebris = 1;

int draw_between(rt::Random& r, int lo, int hi) {
    return lo + r.irandom(hi - lo);
}

// The pattern advances before firing, so from 0 the first volley has two shots, the next three,
// then one. The fan is centred on the aim: at 270 degrees, three shots leave at 265, 270 and 275.
void volley1(WallCrawler& e, double ax, double ay) {
    rt::World& w = e.world();
    e.firepatt += 1;
    if (e.firepatt > kVolleys - 1) e.firepatt = 0;
    const double aim = rt::point_direction(e.x, e.y, ax, ay);
    const rt::SpriteId orange = w.sprites().find(kSprBulletOrange);
    for (int f = 0; f <= e.firepatt; ++f)
        flyer_shot(e, e.x, e.y, aim - kVolleyHalf * e.firepatt + kVolleyStep * f, kShotSpeed1,
                   orange, rt::kNone, kBulletDebris1, kBulletDebris2);
}

// The ring turns before it fires: from 1 with `fireangs` at 1 the first ring leaves at 3, 63, 123,
// 183, 243 and 303 degrees. Orange and blue alternate, so shots of one colour are 120 degrees
// apart.
void volley2(WallCrawler& e) {
    rt::World& w = e.world();
    e.fireang += kRingTurn * e.fireangs;
    if (e.fireang >= kFullTurn) e.fireang -= kFullTurn;
    const rt::SpriteId orange = w.sprites().find(kSprBulletOrange);
    const rt::SpriteId blue = w.sprites().find(kSprBulletBlue);
    for (int f = 0; f < kRingShots; ++f) {
        const double a = e.fireang + kRingStep * f;
        if (f % 2 == 0)
            flyer_shot(e, e.x, e.y, a, kShotSpeed2, orange, rt::kNone, kBulletDebris1,
                       kBulletDebris2);
        else
            flyer_shot(e, e.x, e.y, a, kShotSpeed2, blue, rt::kNone, kDebrisBlue, kDebrisMetal);
    }
}

// Stops exactly on the target: from 9.5 toward 10 with a step of 1 it gives 10, so a crawler does
// not jitter around its goal.
double toward(double value, double target, double step) {
    if (value < target) return std::min(target, value + step);
    return std::max(target, value - step);
}

}  // namespace

void WallCrawler::on_create() {
    rt::World& w = world();
    enemy_view_create(*this);
    const bool two = kind == kWallcrawler2;
    alert = 0;
    viewtrackvert = 1;
    pointer = 0;
    lifebar = two ? 1 : 0;
    hits = two ? kHits2 : kHits1;
    image_speed = 0;
    spd = 1;
    step = 0;
    origx = targx = x;
    origy = targy = y;
    offsety = 0;
    offsetchg = draw_between(w.random(), kOffsetChgLow, kOffsetChgHigh);
    xchg = draw_between(w.random(), kXChgLow, kXChgHigh);
    canfire = 0;
    canfiremax = two ? kCanfire2 : kCanfire1;
    firepatt = 0;
    fireang = 1;
    fireangs = 1;
}

void WallCrawler::on_room_start() {
    report_missing_settings(*this, {"l", "r", "u", "d"});
    l = checked_extent(*this, "l", l);
    r = checked_extent(*this, "r", r);
    u = checked_extent(*this, "u", u);
    d = checked_extent(*this, "d", d);
}

void WallCrawler::on_step() {
    rt::World& w = world();
    step += 1;
    // From here on the four fields are edges: placed at x 100 with `l` 16 and `r` 24, it ranges
    // from 84 to 124. Running this twice would take edges for distances. Raising negatives to 0
    // also keeps `u` no greater than `d`, as std::clamp below requires.
    if (step == 1) {
        // A crawler made during play was never checked at a room start.
        l = origx - std::max(0.0, l);
        r = origx + std::max(0.0, r);
        u = origy - std::max(0.0, u);
        d = origy + std::max(0.0, d);
    }
    if (std::fmod(step, kOffsetCycle) == offsetchg)
        offsety = std::round(w.random().range(-kOffsetMost, kOffsetMost));
    image_speed = alert < kAnimAlert ? 0 : kAnimSpeed;
    count_down(alert);
    const PlayerTarget* p = find_player_target(w);
    const bool two = kind == kWallcrawler2;
    // wallcrawler1 aims at the target found and keeps its old goal without one; wallcrawler2 uses
    // the player position stored in the stage, so it carries on without a target.
    if (alert > 0 && (two || p)) {
        const StageState& st = state(w).stage;
        const double ax = two ? st.play_x : p->x, ay = two ? st.play_y : p->y;
        targy = std::clamp(ay + offsety, u, d);
        if (std::fmod(step, kXCycle) == xchg) targx = std::round(w.random().range(l, r));
        count_down(canfire);
        // `canfire` starts at 0, so the first frame that gets here fires. The reload stands still
        // while the crawler is calm.
        if (canfire == 0) {
            canfire = canfiremax;
            two ? volley2(*this) : volley1(*this, ax, ay);
        }
    }
    // This is outside the alert test, so a crawler that calms down still finishes its slide.
    x = toward(x, targx, spd);
    y = toward(y, targy, spd);
}

void wall_crawler_hit(EnemyParent& e, bool) {
    rt::World& w = e.world();
    e.hits -= 1;
    if (e.hits >= 0) return;
    create_explosion(w, e.kind == kWallcrawler2 ? kExplosion2 : kExplosion1, e.x, e.y,
                     kExplosionDebris);
    w.destroy(&e);
}

void register_wall_crawler_kinds(rt::KindRegistry& kinds) {
    for (rt::KindId k : {kWallcrawler1, kWallcrawler2}) {
        bind<WallCrawler>(kinds, k);
        kinds.setting<WallCrawler>(k, "l", &WallCrawler::l);
        kinds.setting<WallCrawler>(k, "r", &WallCrawler::r);
        kinds.setting<WallCrawler>(k, "u", &WallCrawler::u);
        kinds.setting<WallCrawler>(k, "d", &WallCrawler::d);
        kinds.setting<WallCrawler>(k, "spd", &WallCrawler::spd);
    }
    kinds.setting<WallCrawler>(kWallcrawler2, "fireangs", &WallCrawler::fireangs);
}

}  // namespace game
