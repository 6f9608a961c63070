#include "game/enemies/vertical_shooters.hpp"

#include <algorithm>
#include <cmath>

#include "game/combat/bullets.hpp"
#include "game/combat/explosions.hpp"
#include "game/enemies/enemy_view.hpp"
#include "game/enemies/flyers.hpp"
#include "game/enemies/spawners.hpp"
#include "game/enemies/turrets.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "game/stage/obstacles.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kHits = 15;
constexpr int kDeathExplosion = 32;
constexpr double kFullTurn = 360;
constexpr double kUp = 90;  // degrees

// The bob: the phase's step a frame (half of it at rest, degrees) and the height (px).
constexpr double kBobStep = 5, kBobHeight = 6;
// The slide: top speed and its change a frame (px a frame), and the frames between new side
// offsets.
constexpr double kSlideTop = 2, kSlideAccel = 0.1;
constexpr double kOffsetEvery = 120;

// The track: the walls are found by marching the 6 x 6 mask kTrackStep px at a time, and the
// track's ends lie kTrackInset px inside them.
constexpr double kTrackStep = 8;
constexpr double kTrackInset = 16;

// The shadowing: it keeps kSideNear px plus its side offset (0 to kSideOffsetMost) beside the
// craft, and goes over to the craft's other side within kEndZone px of a track end.
constexpr double kSideNear = 16;
constexpr double kSideOffsetMost = 16;
constexpr double kEndZone = 30;
constexpr double kArrive = 4;         // px within which it counts as at its aim point
constexpr double kCoast = 0.8;        // speed kept a frame at the aim point
constexpr double kCoastStop = 0.3;    // below this (a leftward speed at once) it stops
constexpr double kFrameReturn = 0.2;  // frames a frame back to 0 after a shot

// v_shooter1's shot: the window either side of it, the muzzle and the speed.
constexpr double kFireWindow = 40;
constexpr double kMuzzle1X = 1, kMuzzle1Y = -16;
constexpr double kShot1Speed = 4;
// v_shooter2's pair: the muzzles either side, the speed, the opening angle, its creep from one
// pair to the next (back to 0 once past kSpreadMost), and the curve.
constexpr double kMuzzle2X = 16, kMuzzle2Y = -6;
constexpr double kShot2Speed = 3;
constexpr double kPairOpen = 45, kSpreadStep = 3, kSpreadMost = 25;
constexpr double kPairTurn = 2.5, kPairTurnEase = -0.04;  // degrees a frame, and its change
constexpr rt::SpriteId kShotDebris1 = 10, kShotDebris2 = 22;
constexpr rt::SpriteId kPairTrail = 663;

// The kinds' reloads (frames).
struct VShooterRow {
    rt::KindId kind;
    double canfiremax;
};
constexpr VShooterRow kRows[] = {{kVShooter1, 30}, {kVShooter2, 25}};

// A muzzle puff at a shot's start.
void muzzle_puff(VShooter& s, const rt::Instance& shot) {
    rt::World& w = s.world();
    if (rt::Instance* a = w.create(kThingEndAnimation, shot.x, shot.y)) {
        a->sprite_index = w.sprites().find(kSprExplode12);
        a->depth = s.depth - 1;
    }
}

void fire_single(VShooter& s) {
    rt::World& w = s.world();
    LazerFire* b =
        flyer_shot(s, s.x + kMuzzle1X, s.y + kMuzzle1Y, kUp, kShot1Speed,
                   w.sprites().find(kSprEnBullet4), rt::kNone, kShotDebris1, kShotDebris2);
    s.image_index = kVShooterShotFrame;
    if (!b) return;
    b->image_xscale = s.image_xscale;
    b->image_angle = kUp;
    muzzle_puff(s, *b);
}

void fire_pair(VShooter& s) {
    rt::World& w = s.world();
    s.ang += kSpreadStep;
    if (s.ang > kSpreadMost) s.ang = 0;
    const rt::SpriteId spr = w.sprites().find(kSprBulletOrangeLarge);
    for (double i : {-1.0, 1.0}) {
        LazerFire* b =
            flyer_shot(s, s.x + kMuzzle2X * i, s.y + kMuzzle2Y, kUp - (kPairOpen + s.ang) * i,
                       kShot2Speed, spr, kPairTrail, kShotDebris1, kShotDebris2);
        if (!b) continue;
        b->turnspd = kPairTurn * i;
        b->turnaccel = kPairTurnEase * i;
        muzzle_puff(s, *b);
    }
}

// The aim point beside the craft, on the side the shooter is on, or past the craft near a
// track end.
void shadow(VShooter& s, double play_x) {
    const double side = kSideNear + s.randoff;
    if (s.x < play_x) s.wantx = play_x - side;
    if (s.x > play_x) s.wantx = play_x + side;
    if (play_x < s.movel + kEndZone) s.wantx = std::max(play_x + side, s.movel);
    if (play_x > s.mover - kEndZone) s.wantx = std::min(play_x - side, s.mover);
}

}  // namespace

void VShooter::on_create() {
    rt::World& w = world();
    for (const VShooterRow& row : kRows)
        if (row.kind == kind) canfiremax = row.canfiremax;
    hits = kHits;
    exp_size = kDeathExplosion;
    lifebar = 0;
    viewtrackvert = 1;
    pointer = 0;
    canfire = 0;
    origx = wantx = x;
    origy = y;
    rot = w.random().random(kFullTurn);
    rots = kBobStep;
    ylen = kBobHeight;
    xs = 0;
    xsmax = kSlideTop;
    accel = kSlideAccel;
    rand = 0;
    randmax = kOffsetEvery;
    randoff = 0;
    ang = 0;
    image_index = 0;
    image_speed = 0;
    if (EnemyView* p = enemy_view_create(*this)) p->sprite_index = w.sprites().find(kSprView4);

    const rt::SpriteId own = mask_index;
    const rt::SpriteId small = w.sprites().find(kSpr6x6);
    if (small != rt::kNone) mask_index = small;
    movel = measure_to_solid(*this, x, y, -kTrackStep, 0, kAllPlatWalls) + kTrackInset;
    mover = measure_to_solid(*this, x, y, kTrackStep, 0, kAllPlatWalls) - kTrackInset;
    mask_index = own;
    if (movel > mover) {
        report_bad_data(*this, "its walls leave no track to slide along; it stays at its x");
        movel = mover = x;
    }
}

void VShooter::on_step() {
    vshooter_step(*this);
}

void vshooter_step(VShooter& s) {
    rt::World& w = s.world();
    s.step += 1;
    if (s.alert > 0) s.alert -= 1;
    if (s.alert < kVShooterAlertFloor) s.alert = 0;

    // The bob, twice as fast while alerted.
    s.rot += s.rots / 2;
    if (s.alert > 0) s.rot += s.rots / 2;
    if (s.rot >= kFullTurn) s.rot -= kFullTurn;
    s.y = s.origy + rt::lengthdir_y(s.ylen, s.rot);

    s.canfire = approach(s.canfire, 0, 1);
    s.rand -= 1;
    if (s.rand < 1) {
        s.rand = s.randmax;
        s.randoff = std::round(w.random().random(kSideOffsetMost));
    }
    s.image_index = std::max(0.0, s.image_index - kFrameReturn);

    if (s.alert > 0) {
        const double play_x = state(w).stage.play_x;
        if (s.canfire == 0) {
            if (s.kind == kVShooter2) {
                s.canfire = s.canfiremax;
                fire_pair(s);
            } else if (play_x > s.x - kFireWindow && play_x < s.x + kFireWindow) {
                s.canfire = s.canfiremax;
                fire_single(s);
            }
        }
        shadow(s, play_x);
    }

    // Arrival: a rightward speed coasts on and fades, a leftward one stops at once.
    if (s.x > s.wantx - kArrive && s.x < s.wantx + kArrive) s.wantx = s.x;
    if (s.x == s.wantx) {
        s.xs *= kCoast;
        if (s.xs < kCoastStop) s.xs = 0;
    }
    if (s.x < s.wantx) s.xs += s.accel;
    if (s.x > s.wantx) s.xs -= s.accel;
    s.xs = std::clamp(s.xs, -s.xsmax, s.xsmax);
    s.x += s.xs;
}

void register_vertical_shooter_kinds(rt::KindRegistry& kinds) {
    for (const VShooterRow& row : kRows) bind<VShooter>(kinds, row.kind);
}

}  // namespace game
