#include "game/enemies/turrets.hpp"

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
#include "game/player/player_target.hpp"
#include "game/stage/solids.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kFullTurn = 360;
constexpr double kAimUp = 90, kAimDown = 270, kAimRight = 0, kAimLeft = 180;
constexpr double kAimLift = 5;        // px: turrets aim this far above the player's y
constexpr double kFirstShotLift = 4;  // px: a ceiling batch's first shot starts this much higher
constexpr double kRideSearch = 6;     // px the ride looks above (or below) for its platform
constexpr double kRideShift = 1;      // px a rider sits right of its platform, and a hanging one up
constexpr double kNearTarget = 2;     // px within which the track steering damps
constexpr double kNearDamp = 0.8;     // the damping there, a frame
constexpr double kCalmDamp = 0.95;    // the calm damping of the track speed, a frame
constexpr double kCalmStop = 0.2;     // px a frame below which a calm track speed stops
constexpr double kTrackLift = 4;      // px above play_y a vertical track steers to
constexpr int kExplosion = 16;
constexpr double kExplosionDebris = 1;
constexpr double kExplosionSide = 5;  // px toward the mount the death explosion lies

// The values of the kinds made only of the shared pieces.
struct TurretRow {
    rt::KindId kind;
    Mount mount;
    double aim;
    double bulletspeed, bulletbatch, gap;
};
constexpr TurretRow kRows[] = {
    {kTurret1, Mount::kCeiling, kAimDown, 2, 4, 3},
    {kTurret1R, Mount::kWall, kAimRight, 2, 4, 3},
    {kTurret1L, Mount::kWall, kAimLeft, 2, 4, 3},
    {kTurret1R1, Mount::kWall, kAimRight, 0.75, 8, 10},
    {kTurret1L1, Mount::kWall, kAimLeft, 0.75, 8, 10},
    {kTurret9, Mount::kWall, kAimLeft, 0.8, 4, 9},
    {kTurret2, Mount::kCeiling, kAimDown, 2, 4, 3},
};
const TurretRow* turret_row(rt::KindId kind) {
    for (const TurretRow& row : kRows)
        if (row.kind == kind) return &row;
    return nullptr;
}

// The shared create's values.
constexpr double kTurretHits = 5;
constexpr double kTurretReload = 45;

// turret3.
constexpr double kGunHits = 22;
constexpr double kGunAccuracy = 1;
constexpr double kGunSpeed = 2.5, kGunBatch = 10;
constexpr double kGunCeilingSpeed = 3, kGunCeilingBatch = 15, kGunCeilingReload = 35;
constexpr double kGunMuzzle = 6;  // px above a floor gun (below a hanging one) its shots start
constexpr double kFloorConeLow = 225, kFloorConeHigh = 315;

// The last frame of the sprite it shows, in fifths of a frame (0 for one frame or none).
int open_fifths_max(const Turret& t) {
    const rt::SpriteInfo* s = t.world().sprites().get(t.sprite_index);
    const int frames = s ? s->frame_count() : 1;
    return std::max(0, frames - 1) * kFifthsPerFrame;
}

double random_offset(rt::World& w, double accuracy) {
    if (!(accuracy > 0)) return 0;
    // In (-accuracy, accuracy].
    return accuracy - w.random().random(2 * accuracy);
}

// The floor gun never fires into the quarter below it, the hanging one never upward.
double gun_cone(double d, bool hanging) {
    d = wrap_degrees(d);
    if (hanging) {
        if (d < kAimUp) return kAimRight;
        if (d < kAimLeft) return kAimLeft;
        return d;
    }
    if (d > kFloorConeLow && d <= kAimDown) return kFloorConeLow;
    if (d > kAimDown && d < kFloorConeHigh) return kFloorConeHigh;
    return d;
}

}  // namespace

// --- The ride ------------------------------------------------------------------------------

void turret_check_moving(Turret& t) {
    rt::World& w = t.world();
    const double dy = t.mount == Mount::kFloor ? kRideSearch : -kRideSearch;
    rt::Instance* p = w.instance_place(t, t.x, t.y + dy, kPlatMoveBase);
    t.myPlat = p ? p->id : rt::kNoone;
    if (!p) return;
    if (t.mount != Mount::kFloor) t.y -= kRideShift;
    t.plat_offset = t.x - p->x;
}

void turret_check_move(Turret& t) {
    if (t.myPlat == rt::kNoone) return;
    rt::World& w = t.world();
    // Whatever is found as a moving platform is a solid.
    auto* p = static_cast<Solid*>(w.find(t.myPlat));
    if (!p) {
        t.myPlat = rt::kNoone;  // removed: it stays where it is
        return;
    }
    if (t.canmove > 0) {
        const double d = p->x + p->moving + kRideShift + t.plat_offset - t.x;
        // A track is carried along with the platform.
        t.x += d;
        t.movel += d;
        t.mover += d;
        t.targx += d;
        t.plat_offset = t.x - p->x - p->moving - kRideShift;
        return;
    }
    t.x = p->x + p->moving + kRideShift + t.plat_offset;
}

// --- Aim -------------------------------------------------------------------------------------

// Facing down: a heading to the right and up (0 to 90) goes to the right edge of the cone,
// then the cone clamps. Facing right: above the cone goes to its upper edge, below it (down to
// the left) to its lower. Facing left: a clamp. Facing up: a heading down and to the right goes
// to the cone's right edge (the near one), then the cone clamps.
double turret_cone(double d, double aim, double range) {
    d = wrap_degrees(d);
    if (aim == kAimDown) {
        if (d <= kAimUp) d = kAimDown + range;
        return wrap_degrees(std::clamp(d, kAimDown - range, kAimDown + range));
    }
    if (aim == kAimRight) {
        if (d > range && d <= kAimLeft) return wrap_degrees(range);
        if (d > kAimLeft && d < kFullTurn - range) return wrap_degrees(-range);
        return d;
    }
    if (aim == kAimLeft) return wrap_degrees(std::clamp(d, kAimLeft - range, kAimLeft + range));
    if (aim == kAimUp) {
        if (d > kAimDown) return wrap_degrees(kAimUp - range);
        return wrap_degrees(std::clamp(d, kAimUp - range, kAimUp + range));
    }
    return d;
}

double turret_aim(Turret& t, double px, double py) {
    const double d = rt::point_direction(t.x, t.y, px, py - kAimLift);
    return turret_cone(d + random_offset(t.world(), t.accuracy), t.aim, t.range);
}

LazerFire* turret_shot(Turret& t, double x, double y, double dir, double lift) {
    rt::World& w = t.world();
    LazerFire* b = flyer_shot(
        t, x, y - lift, dir, t.bulletspeed, static_cast<rt::SpriteId>(t.bulletspr),
        static_cast<rt::SpriteId>(t.bullettrail), static_cast<rt::SpriteId>(t.bulletdebris1),
        static_cast<rt::SpriteId>(t.bulletdebris2));
    // Never inside the ceiling it hangs from.
    if (b && lift > 0 && w.place_meeting(*b, b->x, b->y, kAllPlatWalls)) b->y += lift;
    return b;
}

// --- The shared frame ------------------------------------------------------------------------

bool turret_alert_step(Turret& t, double floor, double alerted) {
    if (t.alert > 0) {
        t.alert -= 1;
        if (t.alert < floor) t.alert = 0;
    }
    return t.alert > alerted;
}

void turret_open(Turret& t) {
    if (t.canfire <= 0 && t.open_fifths < open_fifths_max(t)) t.open_fifths += 1;
    t.ii = static_cast<double>(t.open_fifths) / kFifthsPerFrame;
}

void turret_close(Turret& t) {
    if (t.open_fifths > 0) t.open_fifths -= 1;
    t.ii = static_cast<double>(t.open_fifths) / kFifthsPerFrame;
}

void turret_batch_reset(Turret& t) {
    t.bulletbatchleft = t.bulletbatch;
    t.bulletbatchdiff = 0;
}

LazerFire* turret_batch_fire(Turret& t, bool aim_each) {
    if (t.canfire > 0 || t.open_fifths < open_fifths_max(t)) return nullptr;
    if (t.bulletbatchdiff > 0) {
        t.bulletbatchdiff -= 1;
        return nullptr;
    }
    rt::World& w = t.world();
    const PlayerTarget* p = find_player_target(w);
    if (!p) return nullptr;
    play_sfx(t, SFX_TURRET_FIRE, SFX_NO_SOUND);
    const bool first = t.bulletbatchleft == t.bulletbatch;
    const bool aimed = first || aim_each;
    if (aimed) t.batchfiredir = turret_aim(t, p->x, p->y);
    const double lift = aimed && t.aim == kAimDown ? kFirstShotLift : 0;
    LazerFire* b = turret_shot(t, t.x + t.fireoffx, t.y + t.fireoffy, t.batchfiredir, lift);
    t.bulletbatchleft -= 1;
    if (t.bulletbatchleft <= 0)
        t.canfire = t.canfiremax;
    else
        t.bulletbatchdiff = t.bulletbatchdiffmax;
    return b;
}

void turret_uncross(double& lo, double& hi, double placed) {
    if (lo <= hi) return;
    lo = hi = placed;
}

namespace {

void steer(double pos, double target, double accel, double& speed) {
    if (target == pos) return;
    if (pos < target - kNearTarget)
        speed += accel;
    else if (pos > target + kNearTarget)
        speed -= accel;
    else
        speed *= kNearDamp;
}

void calm_damp(double& speed) {
    speed *= kCalmDamp;
    // Signed on purpose: a leftward (or upward) drift stops at once, a rightward one fades.
    if (speed < kCalmStop) speed = 0;
}

}  // namespace

void turret_track_step(Turret& t) {
    if (t.canmove <= 0) return;
    steer(t.x, t.targx, t.accel, t.xs);
    steer(t.y, t.targy, t.accel, t.ys);
    const double cap = std::max(0.0, t.maxspd);
    t.xs = std::clamp(t.xs, -cap, cap);
    t.ys = std::clamp(t.ys, -cap, cap);
    if (t.canmove == 1) t.x = std::clamp(t.x + t.xs, t.movel, std::max(t.movel, t.mover));
    if (t.canmove == 2) t.y = std::clamp(t.y + t.ys, t.moveu, std::max(t.moveu, t.moved));
    if (t.alert < kTurretAlerted) {
        calm_damp(t.xs);
        calm_damp(t.ys);
    }
}

namespace {

// While alerted a track turret steers at the player, or, keeping away, away while it reloads.
void track_target(Turret& t) {
    if (t.canmove <= 0) return;
    const StageState& st = state(t.world()).stage;
    if (t.canmove == 2) {
        t.targy = st.play_y - kTrackLift;
        return;
    }
    if (t.runaway != 1) {
        t.targx = st.play_x;
        return;
    }
    const double dist = std::fabs(t.x - st.play_x);
    // Frames it needs to reach the player; one that cannot move is there at once or never.
    const double frames = t.maxspd > 0 ? dist / t.maxspd : (dist > 0 ? HUGE_VAL : 0);
    if (frames >= t.canfire)
        t.targx = st.play_x;
    else
        t.targx = st.play_x < t.x ? t.mover : t.movel;
}

}  // namespace

void Turret::on_create() {
    const TurretRow* row = turret_row(kind);
    if (row) mount = row->mount;
    turret_check_moving(*this);
    enemy_view_create(*this);
    alert = 0;
    aim = row ? row->aim : kAimDown;
    range = 45;
    accuracy = 10;
    fireoffx = fireoffy = 0;
    bulletspeed = row ? row->bulletspeed : 2;
    bulletbatch = bulletbatchleft = row ? row->bulletbatch : 4;
    bulletbatchdiff = 0;
    bulletbatchdiffmax = row ? row->gap : 3;
    bulletspr = kSprTurretShot;
    bullettrail = rt::kNone;
    bulletdebris1 = kTurretDebris1;
    bulletdebris2 = kTurretDebris2;
    canfire = 0;
    canfiremax = kTurretReload;
    batchfiredir = 0;
    open_fifths = 0;
    ii = 0;
    image_speed = 0;
    image_index = 0;
    hits = kTurretHits;
    viewtrackvert = 1;
    pointer = 0;
    lifebar = 0;
    canmove = 0;
    targx = x;
    targy = y;
    xs = ys = 0;
    maxspd = 0;
    accel = 1;
    movel = mover = 0;
    runaway = 0;
}

void Turret::on_step() {
    turret_check_move(*this);
    turret_alert_step(*this, kTurretAlertFloor, kTurretAlerted);
    turret_track_step(*this);
    if (alert > kTurretAlerted) {
        track_target(*this);
        if (canfire >= 0) canfire -= 1;
        turret_open(*this);
        turret_batch_fire(*this, false);
    } else {
        alert = 0;
    }
    turret_settle(*this);
}

void turret_settle(Turret& t) {
    if (t.alert <= 0 || t.canfire > 0) {
        turret_close(t);
        turret_batch_reset(t);
    }
    t.image_index = std::round(t.ii);
}

// --- turret2 and turret3 ---------------------------------------------------------------------

void Turret2::on_create() {
    Turret::on_create();
    bulletdebris2 = kDebrisMetalPiece;
    // Its probe's first flight runs to the right; later restarts aim at the player.
    if (auto* p = world().find_as<EnemyView>(myView)) p->set_direction(kAimRight);
}

void Turret3::on_create() {
    mount = image_yscale < 0 ? Mount::kCeiling : Mount::kFloor;
    Turret::on_create();
    bulletdebris2 = kDebrisMetalPiece;
    if (auto* p = world().find_as<EnemyView>(myView)) p->set_direction(kAimRight);
    aim = image_yscale < 0 ? kAimDown : kAimUp;
    accuracy = kGunAccuracy;
    hits = kGunHits;
    bulletspeed = kGunSpeed;
    bulletbatch = bulletbatchleft = kGunBatch;
    step = 0;
    animspd = 0.25;
    animspdalert = 0.5;
    exp_offsetx = exp_offsety = 0;
    lifebar = 1;
}

void Turret3::on_step() {
    rt::World& w = world();
    turret_check_move(*this);
    step += 1;
    const bool hanging = image_yscale < 0;
    if (step == 1 && hanging) {
        y -= 1;
        bulletspeed = kGunCeilingSpeed;
        bulletbatch = bulletbatchleft = kGunCeilingBatch;
        canfire = 0;
        // Scaled by skill like every reload, whether the stage's scaling ran before this or
        // runs after it.
        canfiremax = kGunCeilingReload;
        if (skill_update == 1) canfiremax = std::round(canfiremax * state(w).stage.canfiremaxchg);
    }
    if (alert > 0) {
        alert -= 1;
        // Calm, the reload is held full.
        if (alert < kTurretAlertFloor) {
            alert = 0;
            canfire = canfiremax;
        }
    }
    if (alert > kTurretAlerted) {
        if (canfire >= 0) canfire -= 1;
        if (canfire <= 0) {
            if (bulletbatchdiff > 0) {
                bulletbatchdiff -= 1;
            } else if (const PlayerTarget* p = find_player_target(w)) {
                play_sfx(*this, SFX_TURRET_FIRE, SFX_NO_SOUND);
                const double d = rt::point_direction(x, y, p->x, p->y) + random_offset(w, accuracy);
                if (LazerFire* b = turret_shot(*this, x, y - kGunMuzzle * image_yscale,
                                               gun_cone(d, hanging), 0))
                    b->depth = depth;
                bulletbatchleft -= 1;
                if (bulletbatchleft <= 0)
                    canfire = canfiremax;
                else
                    bulletbatchdiff = bulletbatchdiffmax;
            }
        }
    } else {
        alert = 0;
    }
    if (alert <= 0 || canfire > 0) turret_batch_reset(*this);
    image_speed = alert > 0 ? animspdalert : animspd;
}

double turret3_cone(double d, bool hanging) {
    return gun_cone(d, hanging);
}

// --- The hit ---------------------------------------------------------------------------------

void turret_hit(EnemyParent& e, bool) {
    e.hits -= 1;
    if (e.hits >= 1) return;
    rt::World& w = e.world();
    double ex = e.x + e.exp_offsetx, ey = e.y + e.exp_offsety;
    const rt::SpriteRegistry& s = w.sprites();
    if (e.sprite_index == s.find(kSprTurret1b)) ey -= kExplosionSide;
    if (e.sprite_index == s.find(kSprTurret1rb)) ex -= kExplosionSide;
    if (e.sprite_index == s.find(kSprTurret1lb)) ex += kExplosionSide;
    create_explosion(w, kExplosion, ex, ey, kExplosionDebris);
    w.destroy(&e);
}

// --- Registration ----------------------------------------------------------------------------

void turret_settings(rt::KindRegistry& kinds, rt::KindId kind) {
    kinds.setting<Turret>(kind, "bulletspeed", &Turret::bulletspeed);
    kinds.setting<Turret>(kind, "accuracy", &Turret::accuracy);
    kinds.setting<Turret>(kind, "range", &Turret::range);
}

void register_turret_kinds(rt::KindRegistry& kinds) {
    for (const TurretRow& row : kRows) {
        if (row.kind == kTurret2)
            bind<Turret2>(kinds, row.kind);
        else
            bind<Turret>(kinds, row.kind);
        turret_settings(kinds, row.kind);
    }
    bind<Turret3>(kinds, kTurret3);
    turret_settings(kinds, kTurret3);
}

}  // namespace game
