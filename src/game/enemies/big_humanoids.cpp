#include "game/enemies/big_humanoids.hpp"

#include <algorithm>
#include <cmath>

#include "game/combat/bullets.hpp"
#include "game/combat/explosions.hpp"
#include "game/enemies/enemy_view.hpp"
#include "game/enemies/flyers.hpp"
#include "game/enemies/flying_robots.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "game/player/player_target.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kHits = 10;
constexpr double kCanfireLaser = 42, kCanfireGrenade = 40;
constexpr double kGrenadeSightRange = 100;  // px of probe path within which big_humanoid2 sees
constexpr double kViewLift = 14;            // px above its feet its probe restarts
constexpr int kWalkFrames = 10;             // start frame drawn from 0 to this less one
constexpr double kEndWaitMost = 60;         // frames added to the wait at an end while alert
constexpr double kAlertFloor = 400;         // below this it is calm at once
constexpr double kFireAlert = 500;          // it fires only above this
constexpr double kMuzzleLift = 13;          // px above its feet the shots leave
constexpr double kAimLift = 7;              // px above the player's feet it aims
constexpr double kLaserAhead = 6, kGrenadeAhead = 5;
constexpr double kLaserSpread = 2;  // degrees either way
constexpr double kLaserSpeed = 2.5;
constexpr double kGrenadeUp = 10;  // degrees above level
constexpr double kGrenadeSpeed = 1.5, kGrenadeGravity = 0.04;
constexpr double kGrenadeBounces = 6, kGrenadeMaxV = 2, kGrenadeMaxH = 1.5;
constexpr rt::SpriteId kDebrisEmberA = 23, kDebrisSparkB = 22;
// The span probes.
constexpr double kProbeStep = 8;
constexpr double kProbeLift = 4;  // px above its feet the wall probes run
constexpr double kFloorDrop = 3;  // px below its feet the floor probes run
constexpr double kEndClear = 12;  // px it keeps from a wall or a platform's end
constexpr double kDeathLift = 8;  // px up it moves to explode
constexpr int kExplosion = 24;
constexpr double kExplosionDebris = 1;

// The ends of its walk: the nearest walls either side at its chest and the ends of the floor
// under its feet, each kept kEndClear away. A humanoid with no floor under it is reported and
// stands at its own x.
void measure_span(BigHumanoid& e) {
    rt::World& w = e.world();
    const rt::SpriteInfo* s = w.sprites().get(e.sprite_index);
    const double o = s ? s->xorig : 0, wd = s ? s->width : 0;
    const double wall_l =
        measure_to_solid(e, e.x - o - kProbeStep, e.y - kProbeLift, -kProbeStep, 0, kAllPlatWalls) +
        kEndClear;
    const double wall_r = measure_to_solid(e, e.x + (wd - o) + kProbeStep, e.y - kProbeLift,
                                           kProbeStep, 0, kAllPlatWalls) -
                          kEndClear;
    if (!w.place_meeting(e, e.x, e.y + kFloorDrop, kAllPlatWalls)) {
        w.report(placed_name(e) + " stands on no floor; it walks nowhere");
        e.movel = e.mover = e.x;
        return;
    }
    const double end_l =
        get_collision_no(e, e.x, e.y + kFloorDrop, -kProbeStep, 0, kAllPlatWalls) + kEndClear;
    const double end_r =
        get_collision_no(e, e.x, e.y + kFloorDrop, kProbeStep, 0, kAllPlatWalls) - kEndClear;
    e.movel = std::max(wall_l, end_l);
    e.mover = std::min(wall_r, end_r);
    // A span too short to walk holds it where it stands.
    if (e.movel > e.mover) e.movel = e.mover = e.x;
}

void fire(BigHumanoid& e, const PlayerTarget& p) {
    rt::World& w = e.world();
    const double mx = e.x, my = e.y - kMuzzleLift;
    const double a = rt::point_direction(mx, my, p.x, p.y - kAimLift);
    if (e.firetype == 1) {
        const bool in_cone = e.dir > 0 ? (a < e.maxfireang || a > 360 - e.maxfireang)
                                       : (a > 180 - e.maxfireang && a < 180 + e.maxfireang);
        if (!in_cone) return;
        const double dir = a + w.random().range(-kLaserSpread, kLaserSpread);
        flyer_shot(e, mx + kLaserAhead * e.dir, my, dir, kLaserSpeed,
                   w.sprites().find(kSprBuzzLazer), kSprBuzzLazerTrail, kDebrisEmberA,
                   kDebrisSparkB);
        return;
    }
    LazerFire* b = flyer_shot(
        e, mx + kGrenadeAhead * e.dir, my, e.dir > 0 ? kGrenadeUp : 180 - kGrenadeUp, kGrenadeSpeed,
        w.sprites().find(kSprBulletYellow), rt::kNone, kDebrisEmberA, kDebrisSparkB);
    if (!b) return;
    b->gravity = kGrenadeGravity;
    b->gravity_direction = 270;
    b->bounce = 1;
    b->bounces = kGrenadeBounces;
    b->maxvspeed = kGrenadeMaxV;
    b->maxhspeed = kGrenadeMaxH;
    b->bounce_towards = 0;
    b->bounce_towards_accel = 0;
}

}  // namespace

void BigHumanoid::on_create() {
    rt::World& w = world();
    if (EnemyView* p = enemy_view_create(*this)) (void)p;
    viewtrackvert = 1;
    viewoffy = -kViewLift;
    pointer = 0;
    lifebar = 0;
    alert = 0;
    hits = kHits;
    dir = w.random().choose({-1.0, 1.0});
    canmove = 0;
    canmovemax = 3;
    canfire = 0;
    canfiremax = kCanfireLaser;
    image_speed = 0;
    image_index = w.random().irandom(kWalkFrames - 1);
    firetype = 1;
    if (kind == kBigHumanoid2) {
        firetype = 2;
        canfiremax = kCanfireGrenade;
        player_range = kGrenadeSightRange;
    }
    measure_span(*this);
}

void BigHumanoid::on_step() {
    rt::World& w = world();
    if (x <= movel) {
        x = movel;
        if (alert == 0) {
            dir = 1;
        } else {
            canmove = canmovemax + w.random().irandom(static_cast<int>(kEndWaitMost));
            image_index = 0;
        }
    }
    if (x >= mover) {
        x = mover;
        if (alert == 0) {
            dir = -1;
        } else {
            canmove = canmovemax + w.random().irandom(static_cast<int>(kEndWaitMost));
            image_index = 0;
        }
    }
    image_xscale = dir;
    if (canmove == 0) {
        canmove = canmovemax;
        image_index += 1;
        x += dir;
    }
    count_down(canmove);
    count_down(alert);
    if (alert < kAlertFloor) alert = 0;
    if (alert > kFireAlert && canfire == 0) {
        if (PlayerTarget* p = find_player_target(w)) {
            if ((dir < 0 && p->x < x) || (dir > 0 && p->x > x)) {
                canfire = canfiremax;
                fire(*this, *p);
            }
        }
    }
    count_down(canfire);
}

void bighumanoid_hit(EnemyParent& e, bool) {
    rt::World& w = e.world();
    e.hits -= 1;
    if (e.hits < 1) {
        e.y -= kDeathLift;
        create_explosion(w, kExplosion, e.x, e.y, kExplosionDebris);
        w.destroy(&e);
        return;
    }
    if (const PlayerTarget* p = find_player_target(w)) e.dir = p->x > e.x ? 1 : -1;
}

void register_big_humanoid_kinds(rt::KindRegistry& kinds) {
    bind<BigHumanoid>(kinds, kBigHumanoid1);
    bind<BigHumanoid>(kinds, kBigHumanoid2);
}

}  // namespace game
