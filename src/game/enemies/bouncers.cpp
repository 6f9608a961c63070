#include "game/enemies/bouncers.hpp"

#include <algorithm>
#include <cmath>

#include "game/combat/bullets.hpp"
#include "game/combat/explosions.hpp"
#include "game/enemies/enemy_view.hpp"
#include "game/enemies/flyers.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "game/stage/solids.hpp"
#include "game/stage/teleports.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

// The spring bouncers.
constexpr double kSpringHits = 5, kSpringFlash = 4;
constexpr double kJumpAlert = 500;                       // jumps while the alert is above this
constexpr double kLadderLook = 8;                        // px below it a ladder makes it jump
constexpr double kJumpTimeLow = 75, kJumpTimeMore = 20;  // frames a jump would take to the player
constexpr double kJumpSpeedMore = 0.3;  // px a frame added at random to the take-off
constexpr double kRestAbove = 8;        // px its origin rests above a platform's top
constexpr double kSpringAbove = 4;      // px the spring sits above the rest height
constexpr double kSpringTuck = -4;      // px the spring tucks up while falling
constexpr double kRideLook = 4;         // px below its rest height it looks for a ride
constexpr double kWobbleDepth = 3, kWobbleCycles = 3;
constexpr double kRoomMargin = 16;  // px it keeps from the room's sides
constexpr int kDust = 10;
constexpr double kDustDrop = 5, kDustLeft = 160, kDustRight = 20, kDustTurn = 5;
constexpr double kDustBehind = 5;  // depths behind the bouncer
constexpr double kBouncer3Jump = 2;
constexpr int kExplosionSpring = 24;
constexpr double kShotGravity = 0.03;
// The landing fans: bouncer2 nine shots 20 degrees apart from 10, the others six 30 apart
// from 15.
constexpr int kFanWide = 9, kFanNarrow = 6;
constexpr double kFanWideStep = 20, kFanWideFirst = 10, kFanNarrowStep = 30, kFanNarrowFirst = 15;

// bouncer4.
constexpr double kBouncer4Hits = 15, kBouncer4Canfire = 25;
constexpr double kBoxProbe = 8, kBoxClear = 11;  // px
constexpr double kPadHold = 4;                   // frames a pad stays closed after each step
constexpr int kFanHalf = 2;
constexpr double kFanStep = 45;
constexpr int kBounceChips = 5;
constexpr double kChipSpread = 50, kChipLift = 1;
constexpr int kExplosion4 = 48;

constexpr double kExplosionDebris = 1;
constexpr double kChipSpeedLow = 1, kChipSpeedMore = 1;

rt::SpriteId spring_sprite(rt::World& w, rt::KindId kind) {
    if (kind == kBouncer2) return w.sprites().find(kSprBouncer2Spring1);
    if (kind == kBouncer3) return w.sprites().find(kSprBouncer3Spring);
    return w.sprites().find(kSprBouncer1Spring);
}

void chips(rt::Instance& at, double x, double y, rt::SpriteId spr, int n, double dir, double spread,
           double depth) {
    rt::World& w = at.world();
    rt::Random& r = w.effects_random();
    for (int i = 0; i < n; ++i) {
        rt::Instance* f = w.create(kFragment, x, y);
        if (!f) return;
        f->sprite_index = spr;
        f->set_motion(dir + r.range(-spread, spread), kChipSpeedLow + r.random(kChipSpeedMore));
        f->depth = depth;
    }
}

// The platform under the bouncer's mask placed at (x, y), if any.
Solid* platform_at(SpringBouncer& e, double x, double y) {
    return static_cast<Solid*>(e.world().instance_place(e, x, y, kPlatformBase));
}

void landing_fan(SpringBouncer& e) {
    const bool wide = e.kind == kBouncer2;
    const int n = wide ? kFanWide : kFanNarrow;
    for (int i = 0; i < n; ++i) {
        const double dir =
            wide ? kFanWideFirst + kFanWideStep * i : kFanNarrowFirst + kFanNarrowStep * i;
        LazerFire* b = flyer_shot(
            e, e.x, e.y, dir, e.bulletspeed, static_cast<rt::SpriteId>(e.bulletsprite),
            static_cast<rt::SpriteId>(e.bullettrail), static_cast<rt::SpriteId>(e.bulletdebris1),
            static_cast<rt::SpriteId>(e.bulletdebris2));
        if (!b) continue;
        b->gravity = kShotGravity;
        b->gravity_direction = 270;
    }
}

// Gone as if shot down: its explosion, and its spring with it.
void spring_bouncer_dies(SpringBouncer& e) {
    create_explosion(e.world(), kExplosionSpring, e.x, e.y, kExplosionDebris);
    e.world().destroy(&e);
}

}  // namespace

void SpringBouncer::on_create() {
    rt::World& w = world();
    if (rt::Instance* s = w.create(kEnemyPartOutline, x, y)) {
        s->sprite_index = spring_sprite(w, kind);
        s->depth = depth + 1;
        mySpring = own_part(*this, s->id);
    }
    spy = -8;
    hits = kSpringHits;
    hiteffectmax = kSpringFlash;
    viewtrackvert = 1;
    pointer = 0;
    lifebar = 0;
    alert = 0;
    // Its probe restarts where its spring meets the platform, with the probe kind's own mask
    // above that point (as the humanoids' probes do), so a probe aimed along the platform at a
    // player on it never grazes the platform first.
    if (EnemyView* p = enemy_view_create(*this)) p->sprite_index = w.sprites().find(kSprView);
    viewoffy = kRestAbove;
    xs = ys = 0;
    jumping = 0;
    jumpbase = y;
    jumpsp = kind == kBouncer3 ? kBouncer3Jump : 4;
    landmask = kind == kBouncer3 ? kSprBouncer3Land : kSprBouncerLand;
    osc = oscperc = oscm = 0;
}

void SpringBouncer::on_step() {
    rt::World& w = world();
    rt::Random& rnd = w.random();
    if (footing_checked == 0) {
        // One placed off a platform falls onto the one below.
        footing_checked = 1;
        if (!platform_at(*this, x, y + kRideLook)) jumping = 1;
    }
    count_down(alert);
    if (jumping == 0 &&
        (alert > kJumpAlert || w.place_meeting(*this, x, y + kLadderLook, kLadder))) {
        const double px = state(w).stage.play_x;
        xs = std::clamp((px - x) / (kJumpTimeLow + rnd.random(kJumpTimeMore)), -maxsx, maxsx);
        ys = -(jumpsp + rnd.random(kJumpSpeedMore));
        jumping = 1;
        jumpbase = y;
        osc = 0;
        oscperc = 0;
        oscm = -1;
        play_sfx(*this, SFX_BOUNCER_JUMP, SFX_DISTANCE_FADE);
    }
    if (jumping == 1 && ys > jumpsp / 2) {
        const rt::SpriteId normal = mask_index;
        mask_index = landmask;
        Solid* plat = platform_at(*this, x, y);
        mask_index = normal;
        if (plat) {
            y = plat->y - kRestAbove;
            jumping = 0;
            xs = ys = 0;
            jumpbase = y;
            chips(*this, x, y + kDustDrop, w.sprites().find(kSprDebrisWhiteSmall), kDust / 2,
                  kDustRight, kDustTurn, depth + kDustBehind);
            chips(*this, x, y + kDustDrop, w.sprites().find(kSprDebrisWhiteSmall), kDust / 2,
                  kDustLeft, kDustTurn, depth + kDustBehind);
            landing_fan(*this);
            osc = 1;
            oscperc = 0;
            oscm = -1;
            oscy = y;
        }
    }
    x += xs;
    y += ys;
    if (jumping == 0 && osc == 1) {
        oscperc += oscpercs;
        if (oscperc > 1)
            osc = 0;
        else
            y = oscy - kWobbleDepth * oscillate(oscperc, kWobbleCycles);
    }
    if (jumping == 0) {
        const double rest = osc == 1 ? oscy : y;
        if (Solid* plat = platform_at(*this, x, rest + kRideLook)) x += plat->moving;
    }
    spy = std::max(-2 * ys, kSpringTuck);
    if (ys <= 0 && y + spy < jumpbase - kSpringAbove) spy = jumpbase - kSpringAbove - y;
    if (rt::Instance* s = w.find(mySpring)) {
        s->x = x;
        s->y = y + spy;
        s->image_xscale = image_xscale;
    }
    if (jumping == 1)
        ys += grav;
    else
        ys = 0;
    ys = std::min(ys, jumpsp);
    x = std::clamp(x, kRoomMargin, w.room_width - kRoomMargin);
    // Below the room nothing can catch it any more.
    if (y > w.room_height + kRestAbove) spring_bouncer_dies(*this);
}

void bouncer_hit(EnemyParent& e, bool) {
    e.hits -= 1;
    enemy_alert(e);
    if (e.hits < 1) spring_bouncer_dies(static_cast<SpringBouncer&>(e));
}

void Bouncer4::on_create() {
    rt::World& w = world();
    hits = kBouncer4Hits;
    viewtrackvert = 1;
    pointer = 0;
    lifebar = 1;
    enemy_view_create(*this);
    dir = w.random().choose({45.0, 135.0});
    lw = measure_to_solid(*this, x, y, -kBoxProbe, 0, kAllPlatWalls) + kBoxClear;
    rw = measure_to_solid(*this, x, y, kBoxProbe, 0, kAllPlatWalls) - kBoxClear;
    uw = measure_to_solid(*this, x, y, 0, -kBoxProbe, kAllPlatWalls) + kBoxClear;
    dw = measure_to_solid(*this, x, y, 0, kBoxProbe, kAllPlatWalls) - kBoxClear;
    // A box narrower than nothing on an axis is its middle there (see the step).
    if (lw > rw) lw = rw = (lw + rw) / 2;
    if (uw > dw) uw = dw = (uw + dw) / 2;
    spd = 0;
    maxspd = 1.25;
    accel = 0.05;
    rt::Instance* pad = w.nearest(x, y, kTeleportBase);
    myTeleport = pad ? pad->id : rt::kNone;
    canfire = kBouncer4Canfire;
    canfiremax = kBouncer4Canfire;
    firey = (uw + dw) / 2;
}

void Bouncer4::on_room_start() {
    const int d = static_cast<int>(std::lround(dir));
    if (static_cast<double>(d) == dir && (d == 45 || d == 135 || d == 225 || d == 315)) return;
    const double was = dir;
    dir = world().random().choose({45.0, 135.0});
    world().report(placed_name(*this) + ": 'dir' " + std::to_string(was) +
                   " is no diagonal; it takes " + std::to_string(static_cast<int>(dir)));
}

void Bouncer4::on_step() {
    rt::World& w = world();
    if (alert > 0) {
        spd += accel;
        if (auto* pad = dynamic_cast<TeleportPad*>(w.find(myTeleport))) pad->turnoff = kPadHold;
        count_down(canfire);
        if (canfire < 1 && y < firey) {
            canfire = canfiremax;
            for (int k = -kFanHalf; k <= kFanHalf; ++k)
                flyer_shot(*this, x, y, dir + 180 + kFanStep * k, bulletspeed,
                           static_cast<rt::SpriteId>(bulletspr),
                           static_cast<rt::SpriteId>(bullettrail),
                           static_cast<rt::SpriteId>(bulletdebris1),
                           static_cast<rt::SpriteId>(bulletdebris2));
        }
    } else {
        spd -= accel;
    }
    spd = std::clamp(spd, 0.0, maxspd);
    x += rt::lengthdir_x(spd, dir);
    y += rt::lengthdir_y(spd, dir);
    // On an axis where the box has no width it is held at the box's middle without bouncing.
    double away = -1;  // heading of the chips off the last edge met
    if (lw >= rw) {
        x = lw;
    } else {
        if (x > rw) {
            x = rw;
            if (dir == 45) dir = 135;
            if (dir == 315) dir = 225;
            away = 180;
        }
        if (x < lw) {
            x = lw;
            if (dir == 135) dir = 45;
            if (dir == 225) dir = 315;
            away = 0;
        }
    }
    if (uw >= dw) {
        y = uw;
    } else {
        if (y < uw) {
            y = uw;
            if (dir == 45) dir = 315;
            if (dir == 135) dir = 225;
            away = 270;
        }
        if (y > dw) {
            y = dw;
            if (dir == 315) dir = 45;
            if (dir == 225) dir = 135;
            away = 90;
        }
    }
    if (away >= 0)
        chips(*this, x, y - kChipLift, w.sprites().find(kSprDebrisWhite), kBounceChips, away,
              kChipSpread, depth + 1);
}

void bouncer4_hit(EnemyParent& e, bool) {
    e.hits -= 1;
    if (e.hits >= 1) return;
    create_explosion(e.world(), kExplosion4, e.x, e.y, kExplosionDebris);
    e.world().destroy(&e);
}

void register_bouncer_kinds(rt::KindRegistry& kinds) {
    bind<SpringBouncer>(kinds, kBouncer1);
    bind<SpringBouncer>(kinds, kBouncer2);
    bind<SpringBouncer>(kinds, kBouncer3);
    bind<Bouncer4>(kinds, kBouncer4);
    kinds.setting<Bouncer4>(kBouncer4, "dir", &EnemyParent::dir);
}

}  // namespace game
