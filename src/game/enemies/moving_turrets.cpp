#include "game/enemies/moving_turrets.hpp"

#include <algorithm>
#include <cmath>

#include "game/combat/bullets.hpp"
#include "game/enemies/flyers.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "game/stage/obstacles.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kProbeStep = 8;  // px a step of the track finders' probes

// Ceiling track.
constexpr double kCeilingClear = 10;    // px kept from a solid or ladder either side
constexpr double kCeilingAbove = 4;     // px above the sprite's top the ceiling is looked for
constexpr double kCeilingEndIn = 8;     // px kept inside the ceiling's ends
constexpr double kCeilingMuzzle = 8;    // px below its position a ceiling track turret fires
constexpr double kCeilingTopSpeed = 1;  // px a frame
constexpr double kTrackAccel = 0.2;     // px a frame, each frame
// Platform track.
constexpr double kPlatformClear = 12;    // px kept from solids and inside the platform's ends
constexpr double kPlatformAbove = 12;    // px above its position the platform is looked for
constexpr double kPlatformTopSpeed = 2;  // px a frame
// Wall track.
constexpr double kWallClear = 12;  // px kept from the solids above and below, and in from its ends
constexpr double kWallProbeSide = 5;  // px in front of (behind) its position the probes run
constexpr double kWallMuzzle = 10;    // px in front its shots start
constexpr double kWallTopSpeed = 1;   // px a frame
constexpr double kWallCone = 45;

// The cheeky turret.
constexpr double kCheekySpeed = 1, kCheekyBatch = 7, kCheekyGap = 3, kCheekyReload = 90;
constexpr double kCheekyTopSpeed = 2, kCheekyMuzzle = -2;
// The straight turret.
constexpr double kStraightMuzzleX = 5, kStraightMuzzleY = 3;
// bounce_h.
constexpr double kBounceHits = 20;
constexpr double kBounceRunOut = 8;  // px its run reaches past the ceiling track's margins
constexpr double kBounceRate = 6, kBounceHangingRate = 18;  // frames between shots
constexpr double kBounceMuzzle = 8;                         // px above (below) it
constexpr double kBounceShotSpeed = 2;
constexpr double kBounceShotTurn = 90;  // the shot's sprite is drawn turned by this
constexpr int kBounceThirds = 3;
constexpr rt::SpriteId kBounceDebris1 = 9, kBounceDebris2 = 23;

double facing(const rt::Instance& i) {
    return i.image_xscale < 0 ? -1 : 1;
}

// Runs `fn` with the caller's mask set to spr_6x6, then puts its own back.
template <class Fn>
void with_small_mask(Turret& t, Fn&& fn) {
    const rt::SpriteId own = t.mask_index;
    const rt::SpriteId small = t.world().sprites().find(kSpr6x6);
    if (small != rt::kNone) t.mask_index = small;
    fn();
    t.mask_index = own;
}

// A surface's ends by marching the mask along it from (x, y) while it still touches `kind`,
// `in` px inside each; {lo, hi} crossed when it touches none there.
void surface_ends(Turret& t, double x, double y, bool vertical, rt::KindId kind, double in,
                  double& lo, double& hi) {
    if (vertical) {
        lo = get_collision_no(t, x, y, 0, -kProbeStep, kind) + in;
        hi = get_collision_no(t, x, y, 0, kProbeStep, kind) - in;
    } else {
        lo = get_collision_no(t, x, y, -kProbeStep, 0, kind) + in;
        hi = get_collision_no(t, x, y, kProbeStep, 0, kind) - in;
    }
}

void settle_track(Turret& t, const char* surface, bool touches, bool report) {
    if (!touches && report)
        report_bad_data(t, std::string("no ") + surface + " to run along; it stays where it is");
    turret_uncross(t.movel, t.mover, t.x);
    turret_uncross(t.moveu, t.moved, t.y);
    t.targx = t.x;
    t.targy = t.y;
}

}  // namespace

void turret_move_hd_init(Turret& t, bool report) {
    rt::World& w = t.world();
    bool touches = false;
    with_small_mask(t, [&] {
        t.lw = measure_to_solid(t, t.x, t.y, -kProbeStep, 0, kAllPlatWalls) + kCeilingClear;
        t.rw = measure_to_solid(t, t.x, t.y, kProbeStep, 0, kAllPlatWalls) - kCeilingClear;
        t.lw =
            std::max(t.lw, measure_to_solid(t, t.x, t.y, -kProbeStep, 0, kLadder) + kCeilingClear);
        t.rw =
            std::min(t.rw, measure_to_solid(t, t.x, t.y, kProbeStep, 0, kLadder) - kCeilingClear);
        const rt::SpriteInfo* s = w.sprites().get(t.sprite_index);
        const double top = t.y - (s ? s->yorig : 0) - kCeilingAbove;
        touches = w.place_meeting(t, t.x, top, kAllPlatWalls);
        double lo = t.x, hi = t.x;
        if (touches) surface_ends(t, t.x, top, false, kAllPlatWalls, kCeilingEndIn, lo, hi);
        t.movel = std::max(t.lw, lo);
        t.mover = std::min(t.rw, hi);
    });
    t.fireoffy = kCeilingMuzzle;
    t.canmove = 1;
    t.maxspd = kCeilingTopSpeed;
    t.accel = kTrackAccel;
    settle_track(t, "ceiling", touches, report);
}

void turret_move2_hd_init(Turret& t) {
    rt::World& w = t.world();
    const rt::Box b = w.bbox(t);
    t.lw =
        measure_to_solid(t, b.x1 - kProbeStep, t.y, -kProbeStep, 0, kAllPlatWalls) + kPlatformClear;
    t.rw =
        measure_to_solid(t, b.x2 + kProbeStep, t.y, kProbeStep, 0, kAllPlatWalls) - kPlatformClear;
    const double above = t.y - kPlatformAbove;
    const bool touches = w.place_meeting(t, t.x, above, kPlatformBase);
    double lo = t.x, hi = t.x;
    if (touches) surface_ends(t, t.x, above, false, kPlatformBase, kPlatformClear, lo, hi);
    t.movel = std::max(t.lw, lo);
    t.mover = std::min(t.rw, hi);
    t.fireoffy = 0;
    t.canmove = 1;
    t.maxspd = kPlatformTopSpeed;
    t.accel = kTrackAccel;
    settle_track(t, "platform", touches, true);
}

void turret_move2_v_init(Turret& t) {
    rt::World& w = t.world();
    const double f = facing(t);
    const double front = t.x + kWallProbeSide * f, back = t.x - kWallProbeSide * f;
    const double up = measure_to_solid(t, front, t.y, 0, -kProbeStep, kAllPlatWalls) + kWallClear;
    const double down = measure_to_solid(t, front, t.y, 0, kProbeStep, kAllPlatWalls) - kWallClear;
    const bool touches = w.place_meeting(t, back, t.y, kWallParent);
    double lo = t.y, hi = t.y;
    if (touches) surface_ends(t, back, t.y, true, kWallParent, kWallClear, lo, hi);
    t.moveu = std::max(up, lo);
    t.moved = std::min(down, hi);
    t.canmove = 2;
    t.aim = 90 - 90 * f;
    t.range = kWallCone;
    t.fireoffx = kWallMuzzle * f;
    t.fireoffy = 0;
    t.maxspd = kWallTopSpeed;
    t.accel = kTrackAccel;
    settle_track(t, "wall", touches, true);
}

// --- The track turrets and the straight turret -------------------------------------------------

void TrackTurret::on_create() {
    mount = kind == kTurret2MoveV || kind == kTurret8R ? Mount::kWall : Mount::kCeiling;
    Turret::on_create();
    const double f = facing(*this);
    switch (kind) {
        case kTurret1Move:
            turret_move_hd_init(*this);
            break;
        case kTurretCheeky1Move:
            turret_move_hd_init(*this);
            runaway = 1;
            bulletspeed = kCheekySpeed;
            bulletbatch = bulletbatchleft = kCheekyBatch;
            bulletbatchdiff = 0;
            bulletbatchdiffmax = kCheekyGap;
            canfire = 0;
            canfiremax = kCheekyReload;
            maxspd = kCheekyTopSpeed;
            accel = kTrackAccel;
            fireoffy = kCheekyMuzzle;
            break;
        case kTurret2Move:
            turret_move2_hd_init(*this);
            break;
        case kTurret2MoveV:
            turret_move2_v_init(*this);
            break;
        case kTurret8R:
            aim = 90 - 90 * f;
            range = 0;
            bulletspr = kSprStraightShot;
            fireoffx = kStraightMuzzleX * f;
            fireoffy = kStraightMuzzleY;
            break;
        default:
            break;
    }
}

// --- bounce_h ----------------------------------------------------------------------------------

void BounceTurret::on_create() {
    const bool hanging = image_yscale < 0;
    mount = hanging ? Mount::kCeiling : Mount::kFloor;
    Turret::on_create();
    // Its run is measured like a ceiling track but ignores the ceiling's ends.
    turret_move_hd_init(*this, false);
    movesp = 1;
    step = 0;
    hits = kBounceHits;
    lifebar = 1;
    lw -= kBounceRunOut;
    rw += kBounceRunOut;
    turret_uncross(lw, rw, x);
    StageState& st = state(world()).stage;
    firepos = st.bouncerFire;
    st.bouncerFire = std::fmod(st.bouncerFire + 1, kBounceThirds);
    const double p1 = lw + (rw - lw) / 3, p2 = lw + 2 * (rw - lw) / 3;
    firerate = kBounceRate;
    if (hanging) {
        firel = lw;
        firer = rw;
        firerate = kBounceHangingRate;
    } else if (firepos == 0) {
        firel = lw;
        firer = p1;
    } else if (firepos == 1) {
        firel = p1;
        firer = p2;
    } else {
        firel = p2;
        firer = rw;
    }
    movel = lw;
    mover = rw;
    targx = x;
}

void BounceTurret::on_step() {
    rt::World& w = world();
    movel = lw;
    mover = rw;
    if (targx == x) targx = w.random().random(1) < 0.5 ? movel : mover;
    if (x <= movel) targx = mover;
    if (x >= mover) targx = movel;
    if (x < targx)
        x = std::min({x + movesp, targx, mover});
    else if (x > targx)
        x = std::max({x - movesp, targx, movel});
    step += 1;
    if (std::fmod(step, firerate) != 0 || x < firel || x > firer) return;
    const double v = image_yscale < 0 ? -1 : 1;
    if (LazerFire* b =
            flyer_shot(*this, x, y - kBounceMuzzle * v, 90 * v, kBounceShotSpeed,
                       w.sprites().find(kSprEnBullet1), rt::kNone, kBounceDebris1, kBounceDebris2))
        b->image_angle = kBounceShotTurn;
}

// --- Registration ------------------------------------------------------------------------------

void register_moving_turret_kinds(rt::KindRegistry& kinds) {
    for (rt::KindId k :
         {kTurret1Move, kTurretCheeky1Move, kTurret2Move, kTurret2MoveV, kTurret8R}) {
        bind<TrackTurret>(kinds, k);
        turret_settings(kinds, k);
    }
    bind<BounceTurret>(kinds, kBounceH);
    turret_settings(kinds, kBounceH);
}

}  // namespace game
