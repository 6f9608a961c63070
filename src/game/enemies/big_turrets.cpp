/*
 * Runs three kinds of gun through one class, telling them apart by `kind`. Creation lays the
 * shared values over the base turret's, then adjusts them for the flanking kind and for the moving
 * kind, which also measures its track. Each step ages the alert, renews it from the column test,
 * moves, and only then opens and fires, so the alert decides everything after it. Hits are handled
 * by a free function that works on the base enemy type.
 */
#include "game/enemies/big_turrets.hpp"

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
#include "game/stage/obstacles.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kHits = 15;
constexpr double kAimUp = 90, kTurnOver = 180;
constexpr double kCone = 10, kAccuracy = 10;
constexpr double kMuzzle = 16;  // px above it (below when hanging) the shots start
constexpr double kSpeed = 2, kReload = 20;
constexpr rt::SpriteId kShot = 672;
constexpr double kColumn = 40;  // px either side of it the player wakes it
// big_turret2.
constexpr double kWideCone = 24, kSpeed2 = 3, kReload2 = 26;
constexpr rt::SpriteId kTrail2 = 664, kDebris2a = 12, kDebris2b = 25;
constexpr double kSideTurn = 15;    // degrees either side of the middle shot
constexpr double kSideSpeed = 0.9;  // of the middle shot's speed
constexpr double kSlowSide = 0.8;   // of that again for the slower side
// big_move_turret.
constexpr double kProbeStep = 8;
constexpr double kTrackAbove = 8, kFloorBelow = 4;  // px from its position the probes start
constexpr double kTrackClear = 16;
constexpr double kTrackSpeed = 1, kMoveSpeed = 2.5, kMoveBatch = 4;
constexpr int kExplosion = 32;
constexpr double kExplosionDebris = 1;

// A scale of 0 counts as upright, matching the mount and column tests. Multiplying a vertical
// offset by this mirrors it for a hanging turret.
double vscale(const rt::Instance& i) {
    return i.image_yscale < 0 ? -1 : 1;
}

// big_move_turret's track: between the solids either side and within the floor's ends, 16 px
// in, measured with the 6 x 6 mask.
void measure_floor_track(BigTurret& t) {
    rt::World& w = t.world();
    // The mask is swapped only for the probes and must be put back before returning, or the turret
    // would go on colliding as the small square. If the small sprite isn't found, the probes use
    // the turret's own mask.
    const rt::SpriteId own = t.mask_index;
    const rt::SpriteId small = w.sprites().find(kSpr6x6);
    if (small != rt::kNone) t.mask_index = small;
    const double ay = t.y - kTrackAbove * vscale(t), fy = t.y + kFloorBelow * vscale(t);
    const double lw = measure_to_solid(t, t.x, ay, -kProbeStep, 0, kAllPlatWalls) + kTrackClear;
    const double rw = measure_to_solid(t, t.x, ay, kProbeStep, 0, kAllPlatWalls) - kTrackClear;
    const bool touches = w.place_meeting(t, t.x, fy, kPlatformBase);
    // Without a floor both ends start at the turret's own x, so with walls clear on both sides the
    // track has no length and the turret stays put.
    double lo = t.x, hi = t.x;
    if (touches) {
        lo = get_collision_no(t, t.x, fy, -kProbeStep, 0, kPlatformBase) + kTrackClear;
        hi = get_collision_no(t, t.x, fy, kProbeStep, 0, kPlatformBase) - kTrackClear;
    }
    t.mask_index = own;
    // The tighter limit wins on each side: with a wall limit of 116 and a floor limit of 140 on
    // the left, the track starts at 140.
    t.movel = std::max(lw, lo);
    t.mover = std::min(rw, hi);
    if (!touches) report_bad_data(t, "no floor to run along; it stays where it is");
    turret_uncross(t.movel, t.mover, t.x);
}

}  // namespace

void BigTurret::on_create() {
    mount = image_yscale < 0 ? Mount::kCeiling : Mount::kFloor;
    Turret::on_create();
    if (kind != kBigTurret2) {
        world().destroy(myView);  // it sees through its column only
        myView = rt::kNoone;
    }
    aim = kAimUp;
    range = kCone;
    accuracy = kAccuracy;
    fireoffx = 0;
    // Screen y grows downward, so this is -16 for a standing turret and +16 for a hanging one.
    fireoffy = -kMuzzle * vscale(*this);
    bulletspeed = kSpeed;
    bulletbatch = bulletbatchleft = 1;
    bulletbatchdiff = 0;
    bulletbatchdiffmax = 3;
    bulletspr = kShot;
    bullettrail = kSprBigShotTrail;
    bulletdebris1 = kTurretDebris1;
    bulletdebris2 = kTurretDebris2;
    canfire = 0;
    canfiremax = kReload;
    hits = kHits;
    canmove = 0;
    movesp = 0;
    movel = mover = 0;
    step = 0;
    if (kind == kBigTurret2) {
        range = kWideCone;
        bulletspeed = kSpeed2;
        bullettrail = kTrail2;
        bulletdebris1 = kDebris2a;
        bulletdebris2 = kDebris2b;
        canfiremax = kReload2;
        // Flipped before each use, so the first volley has +1 and slows the side shot at +15
        // degrees.
        slowbull = -1;
    }
    if (kind == kBigMoveTurret) {
        measure_floor_track(*this);
        canmove = 1;
        movesp = kTrackSpeed;
        bulletspeed = kMoveSpeed;
        bulletbatch = kMoveBatch;
    }
}

void BigTurret::on_step() {
    rt::World& w = world();
    turret_check_move(*this);
    step += 1;
    // The step counter makes this happen once: a hanging turret's aim goes from 90 to 270,
    // straight down.
    if (step == 1 && image_yscale < 0) aim += kTurnOver;
    if (alert > 0) alert -= 1;
    const PlayerTarget* p = find_player_target(w);
    if (kind != kBigTurret2 && p) {
        const StageState& st = state(w).stage;
        const bool upright = image_yscale >= 0;
        if (std::fabs(st.play_x - x) < kColumn && (upright ? st.play_y < y : st.play_y > y))
            alert = kAlertFull;
    }
    if (alert < kTurretAlertFloor) alert = 0;
    // The target is set further down, so the turret moves toward the x taken on an earlier step,
    // and it still finishes the run after the alert ends. The min and max stop it exactly on the
    // target instead of jittering around it.
    if (canmove > 0 && targx != x) {
        if (x < targx)
            x = std::min(x + movesp, targx);
        else
            x = std::max(x - movesp, targx);
        // A player beyond the track leaves the turret waiting at its end. The clamp needs `movel`
        // no greater than `mover`.
        x = std::clamp(x, movel, mover);
    }
    if (alert > kTurretAlerted) {
        if (canmove == 1 && p) targx = p->x;
        // Reloading advances only while alerted, and this countdown stops once it is below 0.
        if (canfire >= 0) canfire -= 1;
        turret_open(*this);
        LazerFire* shot = turret_batch_fire(*this, true);
        if (shot && kind == kBigTurret2) {
            slowbull = -slowbull;
            for (double side : {-1.0, 1.0}) {
                // With a middle shot at 3, the sides fly at 2.7 and 2.16.
                double speed = bulletspeed * kSideSpeed;
                if (slowbull * side > 0) speed *= kSlowSide;
                flyer_shot(*this, shot->x, shot->y, batchfiredir + kSideTurn * side, speed,
                           static_cast<rt::SpriteId>(bulletspr),
                           static_cast<rt::SpriteId>(bullettrail),
                           static_cast<rt::SpriteId>(bulletdebris1),
                           static_cast<rt::SpriteId>(bulletdebris2));
            }
        }
    } else {
        // An alert too low to fire is dropped at once rather than left to run down.
        alert = 0;
    }
    turret_settle(*this);
}

void big_turret_hit(EnemyParent& e, bool) {
    e.hits -= 1;
    if (e.hits >= 0) return;
    rt::World& w = e.world();
    // The explosion is made first because it takes its place from the turret about to be
    // destroyed.
    create_explosion(w, kExplosion, e.x, e.y - kMuzzle * vscale(e), kExplosionDebris);
    w.destroy(&e);
}

void register_big_turret_kinds(rt::KindRegistry& kinds) {
    for (rt::KindId k : {kBigTurret, kBigMoveTurret, kBigTurret2}) {
        bind<BigTurret>(kinds, k);
        turret_settings(kinds, k);
    }
}

}  // namespace game
