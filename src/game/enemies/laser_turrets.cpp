#include "game/enemies/laser_turrets.hpp"

#include <algorithm>
#include <cmath>

#include "game/combat/bullets.hpp"
#include "game/combat/effects.hpp"
#include "game/combat/explosions.hpp"
#include "game/enemies/flyers.hpp"
#include "game/enemies/flying_robots.hpp"
#include "game/enemies/moving_turrets.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kHits = 30;
constexpr double kBulletInterval = 15;  // frames between the bullet form's shots
constexpr double kTrackIn = 7;          // px each end of its track moves inward
constexpr double kAlertFloor = 400;     // alerted for 200 frames after a sighting
constexpr double kShotDrop = 3;         // px below it the bullet form's shots start
constexpr double kShotSpeed = 2;
constexpr double kShotSpread = 20;  // degrees either way a shot strays
constexpr double kConeLow = 185, kConeHigh = 355;
constexpr double kUpRight = 90;       // headings from 0 to this (up and to the right)...
constexpr double kUpRightTo = 355;    // ...become this
constexpr double kBeyondTrack = 16;   // px past its track's ends the laser form gives up
constexpr double kChangeChance = 90;  // a draw below 100 above this changes the form
constexpr double kChaseCap = 2;       // px a frame
constexpr double kChaseNear = 4;      // px within which the chase damps
constexpr double kChaseDamp = 0.8, kCalmDamp = 0.9, kCalmStop = -0.1;
constexpr double kBeamDrop = 7;  // px below it the beam is made
constexpr int kExplosion = 48;
constexpr double kExplosionDebris = 1;
constexpr double kFullTurn = 360;

// True while its transformation plays; `anim` is then that animation.
bool transformation(Turret6& t, rt::Instance*& anim) {
    anim = t.mySwitch == rt::kNoone ? nullptr : t.world().find(t.mySwitch);
    return anim != nullptr;
}

void flip_form(Turret6& t) {
    t.mode = 3 - t.mode;
    t.sprite_index = static_cast<rt::SpriteId>(t.mode == 1 ? t.sprite_bullets : t.sprite_lazer);
    t.switch_flipped = true;
}

void bullet_shot(Turret6& t) {
    rt::World& w = t.world();
    const StageState& st = state(w).stage;
    double d = rt::point_direction(t.x, t.y, st.play_x, st.play_y) +
               w.random().range(-kShotSpread, kShotSpread);
    d = wrap_degrees(d);
    if (d <= kUpRight) d = kUpRightTo;
    d = std::clamp(d, kConeLow, kConeHigh);
    flyer_shot(t, t.x, t.y + kShotDrop, d, kShotSpeed, w.sprites().find(kSprBulletBlue), rt::kNone,
               kBulletDebris1, kBulletDebris2);
}

// The first platform whose top lies below the turret, straight under its mask; the room's
// bottom when there is none.
double beam_floor(Turret6& t) {
    rt::World& w = t.world();
    const rt::Box mask = w.bbox(t);
    const double h = w.room_data(w.room()) ? w.room_data(w.room())->height : 0;
    double floor = std::max(h, t.y);
    const rt::Box column{mask.x1, t.y, mask.x2, std::max(h, t.y) + 1};
    for (rt::Instance* p : w.collision_box_list(column, kPlatformBase)) {
        const double top = w.bbox(*p).y1;
        if (top > t.y) floor = std::min(floor, top);
    }
    return std::max(floor, t.y);
}

}  // namespace

Turret6::Turret6() {
    lazeraimmax = lazeraim = 30;
    lazerfiremax = lazerfire = 90;
    lazersprite = kSprTurret6Beam;
    debris1 = kDebrisMetalPiece;
    debris2 = 19;
}

void Turret6::on_create() {
    mount = Mount::kCeiling;
    Turret::on_create();
    turret_move_hd_init(*this);
    hits = kHits;
    lifebar = 1;
    mode = 1;
    sprite_bullets = sprite_index;
    canswitch = canswitchmax[1];
    canfire = 0;
    canfiremax = kBulletInterval;
    firing = 0;
    lazeraim = lazeraimmax;
    lazerfire = lazerfiremax;
    canfirelazer = canfirelazermax;
    step = 0;
    xs = 0;
    maxspd = kChaseCap;
    accel = 0.05;
    movel += kTrackIn;
    mover -= kTrackIn;
    turret_uncross(movel, mover, x);
    canmove = 0;  // it steers itself: the shared track move never runs
    image_speed = 0;
}

void Turret6::on_step() {
    rt::World& w = world();
    const StageState& st = state(w).stage;
    step += 1;
    if (alert > 0) {
        alert -= 1;
        if (alert < kAlertFloor) alert = 0;
    }
    const bool alerted = alert > 0;
    rt::Instance* anim = nullptr;
    bool changing = transformation(*this, anim);
    // A transformation that has played out: a shorter one that never showed its change frame
    // flips the form now, before anything reads it.
    if (mySwitch != rt::kNoone && !changing) {
        if (!switch_flipped) flip_form(*this);
        mySwitch = rt::kNoone;
    }
    if (alerted && !changing) {
        if (mode == 1) {
            if (canfire > 0) canfire -= 1;
            if (canfire <= 0) {
                canfire = canfiremax;
                bullet_shot(*this);
            }
        } else {
            if (canfirelazer > 0) canfirelazer -= 1;
            if (canfirelazer <= 0) {
                firing = 1;
                canfirelazer = canfirelazermax;
                lazerfire = lazerfiremax;
                lazeraim = lazeraimmax;
            }
        }
    }
    if (alerted && canswitch > 0) canswitch -= 1;
    if (alerted && !changing && firing == 0) {
        const bool gone_off =
            mode == 2 && (st.play_x < movel - kBeyondTrack || st.play_x > mover + kBeyondTrack);
        const bool by_chance = canswitch == 0 && w.random().random(100) > kChangeChance;
        if (gone_off || by_chance) {
            canswitch = canswitchmax[mode == 1 ? 2 : 1];
            if (rt::Instance* a = w.create(kAnimEndDie, x, y)) {
                a->sprite_index = static_cast<rt::SpriteId>(sprite_transform);
                a->depth = depth - 1;
                mySwitch = a->id;
                switch_flipped = false;
                changing = true;
                anim = a;
            }
        }
    }
    // The form flips once, when the transformation first shows its change frame or later.
    if (changing && !switch_flipped && std::round(anim->image_index) >= kFrameOfChange)
        flip_form(*this);
    if (mode == 2 && alerted && st.play_y >= y) {
        if (st.play_x < x) xs -= accel;
        if (st.play_x > x) xs += accel;
        xs = std::clamp(xs, -kChaseCap, kChaseCap);
        if (std::fabs(x - st.play_x) < kChaseNear) xs *= kChaseDamp;
    } else {
        xs *= kCalmDamp;
        // Signed on purpose: a leftward drift stops at once, a rightward one fades.
        if (xs < kCalmStop) xs = 0;
    }
    x = std::clamp(x + xs, movel, mover);
    if (x <= movel && xs < 0) xs = 0;
    if (x >= mover && xs > 0) xs = 0;
    lazer_fire_vertical(*this);
    if (anim && changing) anim->x = x;
}

void lazer_fire_vertical(Turret6& t) {
    rt::World& w = t.world();
    // A part something else removed is forgotten, and remade below while the cycle wants it.
    if (t.myAim != rt::kNoone && !w.exists(t.myAim)) t.myAim = rt::kNoone;
    if (t.myLazer != rt::kNoone && !w.exists(t.myLazer)) t.myLazer = rt::kNoone;
    if (t.firing != 1) return;
    t.canfirelazer = t.canfirelazermax;
    t.hity = beam_floor(t);
    vertical_beam_frame(t, t, t.x, t.y, t.y + kBeamDrop, t.step);
}

void lazer_fire_destroy(Turret6& t) {
    rt::World& w = t.world();
    if (t.myLazer != rt::kNoone) w.destroy(t.myLazer);
    if (t.myAim != rt::kNoone) w.destroy(t.myAim);
    t.myLazer = t.myAim = rt::kNoone;
}

void turret6_hit(EnemyParent& e, bool) {
    auto& t = static_cast<Turret6&>(e);
    t.hits -= 1;
    if (t.hits >= 1) return;
    rt::World& w = t.world();
    lazer_fire_destroy(t);
    create_explosion(w, kExplosion, t.x, t.y, kExplosionDebris);
    w.destroy(&t);
}

void register_laser_turret_kinds(rt::KindRegistry& kinds) {
    bind<Turret6>(kinds, kTurret6);
    turret_settings(kinds, kTurret6);
}

}  // namespace game
