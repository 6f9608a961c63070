/*
 * Fixes a climbing range, from u down to d, when a spider is made, then drives the spider with
 * three countdowns in each step. The alert countdown selects the climbing speed and whether the
 * player's position counts, canmove says when a new target height is drawn, and canfire when a
 * shot may leave. Hits arrive through a free function, which raises the alert that the next step
 * reads.
 */
#include "game/enemies/wall_spiders.hpp"

#include <algorithm>
#include <cmath>

#include "game/combat/bullets.hpp"
#include "game/combat/explosions.hpp"
#include "game/enemies/enemy_view.hpp"
#include "game/enemies/flyers.hpp"
#include "game/enemies/machine_parts.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "game/player/player_target.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kHits = 10;
constexpr double kCanfireMax = 30;
constexpr double kSpider2Speed = 1, kSpider2Canfire = 40;
constexpr double kViewSide = 8;      // px toward the player the probe restarts
constexpr double kAlertFloor = 560;  // an alert run down below this ends
constexpr double kMeasureStep = 8;   // px a step of the range probes
constexpr double kRangeMargin = 20;  // px kept from the wall's ends or the platforms
constexpr int kPullBack = 20;        // px at most a target outside the range is pulled in
constexpr double kAlertWait = 45;    // frames between heights once it has hunted
constexpr int kWaitExtra = 30;       // up to this many frames more
constexpr double kMuzzleLeft = 4, kMuzzleRight = 12;  // px beside it the shot leaves
constexpr int kExplosion = 24;

}  // namespace

void WallSpider::on_create() {
    rt::World& w = world();
    if (EnemyView* p = enemy_view_create(*this)) p->sprite_index = w.sprites().find(kSprView4);
    hits = kHits;
    viewtrackvert = 1;
    pointer = 0;
    lifebar = 0;
    canfire = 0;
    canfiremax = kCanfireMax;
    origy = targy = y;
    canmove = 0;
    image_speed = 0;
    StageState& st = state(w).stage;
    st.spider_no += 1;
    if (std::fmod(st.spider_no, 2) == 1) {
        sprite_index = sprite_or(w.sprites(), kSprWallSpider1a, sprite_index);
        bullettrail = kSprSpiderTrailAlt;
    }
    u = d = y;
    // A wall wins over a ladder when both are found. The probes run in the mount's column, mx, not
    // at the spider's own x.
    if (std::optional<double> off = mount_offset(*this, kWallParent)) {
        const double mx = x + *off;
        // Wall ends at y 100 and 130 give u = 120 and d = 110, a crossed range; the check below
        // must collapse it, because std::clamp in the step needs u <= d.
        u = get_collision_no(*this, mx, y, 0, -kMeasureStep, kWallParent) + kRangeMargin;
        d = get_collision_no(*this, mx, y, 0, kMeasureStep, kWallParent) - kRangeMargin;
    } else if (std::optional<double> on = mount_offset(*this, kLadder)) {
        const double mx = x + *on;
        u = measure_to_solid(*this, mx, y, 0, -kMeasureStep, kPlatformBase) + kRangeMargin;
        d = measure_to_solid(*this, mx, y, 0, kMeasureStep, kPlatformBase) - kRangeMargin;
    } else {
        no_mount = true;
    }
    // A range shorter than its margins holds the spider at its placement.
    if (u > d) u = d = y;
    // Must follow the shared values above, as it replaces the interval of 30.
    if (kind == kSpider2) {
        bulletspeed = kSpider2Speed;
        canfiremax = kSpider2Canfire;
    }
}

void WallSpider::on_room_start() {
    if (no_mount)
        world().report(placed_name(*this) +
                       " is on neither a wall nor a ladder; it stays where it is placed");
}

void WallSpider::on_step() {
    rt::World& w = world();
    rt::Random& r = w.random();
    PlayerTarget* player = find_player_target(w);
    if (player) {
        if (player->x > x) viewoffx = kViewSide;
        if (player->x < x) viewoffx = -kViewSide;
    }
    if (alert > 0) {
        alert -= 1;
        // An alert of 600 thus lasts 40 steps: the 41st brings it to 559 and clears it.
        if (alert < kAlertFloor) alert = 0;
    }
    const bool alerted = alert > 0;
    if (canmove > 0) canmove -= 1;
    if (canmove <= 0) {
        if (!alerted || !player) {
            targy = u + r.irandom(static_cast<int>(std::floor(d - u)));
        } else {
            targy = player->y + r.choose({-8.0, 8.0, -12.0, 12.0});
            // In a range shorter than the pull, one correction can overshoot the other end. With u
            // = 100 and d = 110, a target of 95 may become 115, then 92, and the clamp returns it
            // to 100.
            if (targy < u) targy = u + r.irandom(kPullBack);
            if (targy > d) targy = d - r.irandom(kPullBack);
            targy = std::clamp(targy, u, d);
        }
        // The wait is drawn before canmovemax changes, so the first alerted pick still waits at
        // least 120 frames; later ones wait from 45, even once calm again.
        canmove = canmovemax + r.irandom(kWaitExtra);
        if (alerted) canmovemax = kAlertWait;
    }
    const double speed = alerted ? runspeed : walkspeed;
    // Snapping within one step's reach stops the spider from jittering around its target.
    if (std::fabs(y - targy) <= speed) {
        y = targy;
        image_speed = 0;
    } else if (y > targy) {
        y -= speed;
        image_speed = speed / 2;
    } else {
        y += speed;
        image_speed = -speed / 2;
    }
    canfire -= 1;
    // The countdown also restarts while calm, so a fresh alert waits out the rest of the interval
    // before its first shot.
    if (canfire <= 0) {
        canfire = canfiremax;
        if (alerted && player) {
            // The angle is taken from the muzzle, not from x, so the shot's line passes through
            // the player's position.
            const double fx = player->x < x ? x - kMuzzleLeft : x + kMuzzleRight;
            if (LazerFire* b = flyer_shot(
                    *this, fx, y, rt::point_direction(fx, y, player->x, player->y), bulletspeed,
                    static_cast<rt::SpriteId>(bulletsprite), static_cast<rt::SpriteId>(bullettrail),
                    static_cast<rt::SpriteId>(bulletdebris1),
                    static_cast<rt::SpriteId>(bulletdebris2)))
                b->depth = depth - 1;
        }
    }
}

void spider1_hit(EnemyParent& e, bool) {
    rt::World& w = e.world();
    enemy_alert(e);
    e.hits -= 1;
    if (e.hits < 1) {
        create_explosion(w, kExplosion, e.x, e.y, 1);
        w.destroy(&e);
    }
}

void register_wall_spider_kinds(rt::KindRegistry& kinds) {
    bind<WallSpider>(kinds, kSpider1);
    bind<WallSpider>(kinds, kSpider2);
}

}  // namespace game
