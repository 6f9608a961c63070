#include "game/enemies/speeders.hpp"

#include <algorithm>
#include <cmath>

#include "game/combat/bullets.hpp"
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

constexpr double kAlertCharge = 500;  // a charge ends once the alert runs below this
constexpr double kFreshAlert = 590;   // an alert above this starts a charge

// speeder1.
constexpr double kSpeeder1Hits = 6;
constexpr double kViewSpeed = 8;    // px a step of its probe
constexpr double kRestSink = 2;     // px below its placement it rests
constexpr double kCanfireMax = 4;   // frames between lobs
constexpr double kRoomMargin = 32;  // px from the room's sides where it turns
constexpr double kNoTurn = 60;      // frames a marker keeps a charge from turning it
constexpr double kSpringUp = 0.1, kSpringDown = 0.2, kSpringSettle = 0.2;
constexpr double kSpringMost = 3;                // px above its rest it may rise
constexpr double kUnderPlayer = 10;              // px: the player's x closer than this draws a lob
constexpr double kLobLow = 70, kLobSpread = 40;  // degrees
constexpr double kLobGravity = 0.1;
constexpr double kHitBounce = -0.5;  // px a frame a hit sends it up on its springs

// speeder2.
constexpr double kSpeeder2Hits = 15;
constexpr double kSpeeder2Explosion = 24;
constexpr double kViewLift = -10;
constexpr double kStretchStep = 8;     // px a step of the stretch probes
constexpr double kStretchMargin = 46;  // px kept from the stretch's ends
constexpr double kWallTestLift = 3;    // px above it the wall probe runs
constexpr double kFloorTestDrop = 4;   // px below it the floor probe runs
constexpr double kCalmDamp = 0.9, kCalmStop = 0.2;
constexpr double kLift = 0.25;                  // px a frame it rises or settles
constexpr double kMinePass = 20;                // px: the player's x closer than this draws a mine
constexpr double kMineUp = -2, kMineBack = -3;  // px a frame

// bounce_mine.
constexpr double kMineHits = 2;
constexpr double kMineLife = 120, kMineLifeExtra = 6;  // frames
constexpr double kMineGravity = 0.2;
constexpr double kMineLand = 4;  // px above the platform's top it bounces
constexpr int kMineExplosion = 16;

double sign_of(double v) {
    return v < 0 ? -1 : 1;
}

}  // namespace

// --- speeder1 --------------------------------------------------------------------------------

void Speeder1::on_create() {
    rt::World& w = world();
    if (auto* p = w.create_as<EnemyView>(kEnemyView, x, y)) {
        p->sprite_index = w.sprites().find(kSprView2);
        p->spd = kViewSpeed;
        p->set_motion(0, kViewSpeed);
        p->parent = id;
        p->followy = 1;
        myView = own_part(*this, p->id);
    }
    viewtrackvert = 0;
    exp_size = 16;
    hits = kSpeeder1Hits;
    pointer = 0;
    lifebar = 0;
    dir = sign_of(image_xscale);
    xs = ys = 0;
    charging = 0;
    basey = y + kRestSink;
    origx = x;
    noturn = 0;
    canfire = 0;
    canfiremax = kCanfireMax;
}

void Speeder1::on_step() {
    rt::World& w = world();
    if (canfire > 0) canfire -= 1;
    if (noturn > 0) noturn -= 1;
    if (alert > 0) alert -= 1;
    if (alert < kAlertCharge) charging = 0;
    PlayerTarget* player = find_player_target(w);
    if (alert > kFreshAlert) {
        charging = 1;
        if (player && noturn < 1) dir = player->x < x ? -1 : 1;
    }
    if (w.place_meeting(*this, x, y, kBoundaryRight) || x > w.room_width - kRoomMargin) {
        dir = -1;
        noturn = kNoTurn;
    }
    if (w.place_meeting(*this, x, y, kBoundaryLeft) || x < kRoomMargin) {
        dir = 1;
        noturn = kNoTurn;
    }
    if (w.place_meeting(*this, x, y, kWallParent) &&
        ((x > origx && xs > 0) || (x < origx && xs < 0)))
        xs = -xs;
    if (charging == 0) {
        xs = std::clamp(xs + moveaccel * dir, -movespd, movespd);
    } else {
        const double a = xs * dir < 0 ? 2 * chargeaccel : chargeaccel;
        xs = std::clamp(xs + a * dir, -chargespd, chargespd);
    }
    if (y < basey) {
        ys += kSpringUp;
    } else if (y > basey) {
        ys -= ys > 0 ? kSpringDown : kSpringUp;
    }
    if (std::fabs(ys) < kSpringSettle && std::round(y) == std::round(basey)) {
        y = basey;
        ys = 0;
    }
    if (charging == 1 && canfire < 1 && player && std::fabs(player->x - x) < kUnderPlayer) {
        canfire = canfiremax;
        if (LazerFire* b = flyer_shot(
                *this, x, y, kLobLow + w.random().random(kLobSpread), bulletspeed,
                static_cast<rt::SpriteId>(bulletspr), static_cast<rt::SpriteId>(bullettrail),
                static_cast<rt::SpriteId>(bulletdebris1), static_cast<rt::SpriteId>(bulletdebris2)))
            b->gravity = kLobGravity;
    }
    if (y < basey - kSpringMost) {
        y = basey - kSpringMost;
        ys = 0;
    }
    x += xs;
    y += ys;
    image_xscale = dir * std::fabs(image_xscale);
}

// --- speeder2 --------------------------------------------------------------------------------

void Speeder2::on_create() {
    rt::World& w = world();
    enemy_view_create(*this);
    viewoffy = kViewLift;
    viewtrackvert = 1;
    exp_size = kSpeeder2Explosion;
    hits = kSpeeder2Hits;
    pointer = 0;
    lifebar = 0;
    dir = sign_of(image_xscale);
    origy = y;
    height = 0;
    canmine = 0;
    no_platform = !w.place_meeting(*this, x, y + kFloorTestDrop, kPlatformBase);
    if (no_platform) {
        movel = mover = x;
        return;
    }
    const double wall_l =
        measure_to_solid(*this, x, y - kWallTestLift, -kStretchStep, 0, kAllPlatWalls);
    const double wall_r =
        measure_to_solid(*this, x, y - kWallTestLift, kStretchStep, 0, kAllPlatWalls);
    const double floor_l =
        get_collision_no(*this, x, y + kFloorTestDrop, -kStretchStep, 0, kPlatformBase);
    const double floor_r =
        get_collision_no(*this, x, y + kFloorTestDrop, kStretchStep, 0, kPlatformBase);
    movel = std::max(wall_l, floor_l) + kStretchMargin;
    mover = std::min(wall_r, floor_r) - kStretchMargin;
    if (movel > mover) movel = mover = x;
}

void Speeder2::on_room_start() {
    if (no_platform)
        world().report(placed_name(*this) + " has no platform under it; it stays where it is");
}

void Speeder2::on_step() {
    rt::World& w = world();
    if (alert > 0) alert -= 1;
    if (alert <= 0) {
        double s = speed() * kCalmDamp;
        if (s < kCalmStop) s = 0;
        set_speed(s);
        height = std::max(0.0, height - kLift);
    } else {
        height = std::min(height_max, height + kLift);
        if (x < movel) dir = 1;
        if (x > mover) dir = -1;
        // A stretch collapsed to its placement holds it there.
        const double most = mover > movel ? chargespd : 0;
        set_hspeed(std::clamp(hspeed() + chargeaccel * dir, -most, most));
    }
    y = origy - height;
    if (canmine > 0) canmine -= 1;
    const double px = state(w).stage.play_x;
    if (std::fabs(x - px) < kMinePass && canmine <= 0 && alert > kAlertCharge) {
        canmine = canminemax;
        if (auto* m = w.create_as<BounceMine>(kBounceMine, x, y - height)) {
            m->set_vspeed(kMineUp);
            m->set_hspeed(kMineBack * dir);
            m->speedw = px < x ? -1 : 1;
        }
    }
    image_xscale = dir * std::fabs(image_xscale);
}

void speeder_hit(EnemyParent& e, bool) {
    rt::World& w = e.world();
    if (e.kind == kSpeeder1) static_cast<Speeder1&>(e).ys = kHitBounce;
    enemy_alert(e);
    e.hits -= 1;
    if (e.hits < 1) {
        create_explosion(w, static_cast<int>(e.exp_size), e.x, e.y, 1);
        w.destroy(&e);
    }
}

// --- bounce_mine -----------------------------------------------------------------------------

void BounceMine::on_create() {
    rt::World& w = world();
    hits = kMineHits;
    step = 0;
    step_die = std::round(kMineLife + w.random().random(kMineLifeExtra));
    gravity = kMineGravity;
    gravity_direction = 270;
    hiteffectmax = 0;
    speedw = 0;
    pointer = 0;
    lifebar = 0;
}

void BounceMine::on_step() {
    rt::World& w = world();
    step += 1;
    if (step >= step_die || w.place_meeting(*this, x, y, kWallParent)) {
        w.destroy(this);
        return;
    }
    // Only a falling mine lands: one thrown up through a platform passes it.
    if (vspeed() > 0) {
        if (rt::Instance* p = w.instance_place(*this, x, y + vspeed(), kPlatformBase)) {
            y = w.bbox(*p).y1 - kMineLand;
            set_vspeed(-vspeed());
        }
    }
    const double h = hspeed();
    set_hspeed(h < speedw ? std::min(speedw, h + accel) : std::max(speedw, h - accel));
}

void BounceMine::on_destroy() {
    create_explosion(world(), kMineExplosion, x, y, 1);
    EnemyParent::on_destroy();
}

void bouncymine_hit(EnemyParent& e, bool) {
    e.hits -= 1;
    if (e.hits <= 0) e.world().destroy(&e);
}

// --- Registration ----------------------------------------------------------------------------

void register_speeder_kinds(rt::KindRegistry& kinds) {
    bind<Speeder1>(kinds, kSpeeder1);
    bind<Speeder2>(kinds, kSpeeder2);
    bind<BounceMine>(kinds, kBounceMine);
}

}  // namespace game
