/*
 * Runs the heavy robots in two families. The hopping ones fill their fields from one table, leave
 * movement and timing to hop_step and supply only the volley. The ellipse robot measures the space
 * around it in on_create, has its extents checked and its path recentred in on_room_start, then
 * flies an ellipse and alternates two firing patterns while alerted. big_robot_hit touches only
 * EnemyParent members, so it needs no cast to a particular kind.
 */
#include "game/enemies/big_robots.hpp"

#include <algorithm>
#include <cmath>

#include "game/combat/bullets.hpp"
#include "game/combat/explosions.hpp"
#include "game/enemies/enemy_view.hpp"
#include "game/enemies/flyers.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kFullTurn = 360;
constexpr double kStraightDown = 270;
constexpr int kExplosion = 64;
constexpr double kExplosionDebris = 1;
constexpr double kMiddleFaster = 0.2;

// The hopping robots' numbers by kind.
struct HopRobotRow {
    rt::KindId kind;
    double targspmax, canfiremax, firetype, rotfiresp;
    rt::SpriteId sprite, trail;
    double speed;
};
// The last row's firetype of 0 selects nothing, since robot_volley deals with that kind before it
// looks at firetype.
constexpr HopRobotRow kHopRobotRows[] = {
    {kBigRobot11, 0.05, 40, 1, 2, 672, 663, 2},
    {kBigRobot12, 0.03, 40, 2, 10, 662, rt::kNone, 1.5},
    {kBigRobot51, 0.03, 60, 0, 0, kSprBomb, rt::kNone, 3},
};
const HopRobotRow& hop_robot_row(rt::KindId kind) {
    for (const HopRobotRow& row : kHopRobotRows)
        if (row.kind == kind) return row;
    return kHopRobotRows[0];
}
constexpr double kHopRobotHits = 33;
constexpr double kHopRobotCanfire = 40;  // frames to the first volley, every hopping robot
constexpr double kHopRobotCanmove = 90;
constexpr double kMaxMove = 100;  // px, the longest hop
constexpr rt::SpriteId kShotDebris1 = 9, kShotDebris2 = 22;
constexpr rt::SpriteId kBombPieces = 679;
constexpr double kTightFanLow = 260, kTightFanHigh = 280, kTightFanStep = 3;
constexpr double kWeave = 5, kAimedFanStep = 7;
constexpr int kFanHalf = 2;

// big_robot_7_1.
constexpr double kEllipseHits = 50;
constexpr double kProbeStep = 8;    // px a step of its measuring probe
constexpr double kClearAbove = 40;  // px kept below the solid above
constexpr double kClearSide = 20;   // px kept from the solids either side
constexpr double kEllipseAlertFloor = 300;
constexpr double kStreamsFrames = 180, kFanFrames = 120, kModePause = 30;
constexpr double kFanCanfire = 10, kStreamsCanfire = 11;
constexpr double kStreamSide = 8, kStreamDrop = 20, kStreamOpen = 15, kStreamSpeed = 2.6;
constexpr double kStreamWeave = 12;
constexpr rt::SpriteId kStreamDebris1 = 11, kStreamDebris2 = 9;
constexpr int kFanSide = 6;
constexpr double kFanSpacing = 3, kFanDrop = 16, kFanSpeed = 3;
constexpr int kOrangeFrames = 4;

void robot_volley(HopFlyer& base) {
    auto& e = static_cast<HopRobot&>(base);
    rt::World& w = e.world();
    const auto spr = static_cast<rt::SpriteId>(e.bulletsprite);
    const auto trail = static_cast<rt::SpriteId>(e.bullettrail);
    const auto d1 = static_cast<rt::SpriteId>(e.bulletdebris1);
    const auto d2 = static_cast<rt::SpriteId>(e.bulletdebris2);
    if (e.kind == kBigRobot51) {
        if (LazerFire* b =
                flyer_shot(e, e.x, e.y, kStraightDown, e.bulletspeed, spr, trail, d1, d2)) {
            // What the bomb splits into is handed over after it is made, so this is skipped when
            // flyer_shot returns null.
            b->bulletsplit = static_cast<rt::SpriteId>(e.bulletsplit);
            b->bulletsplitdebris1 = static_cast<rt::SpriteId>(e.bulletsplitdebris1);
            b->bulletsplitdebris2 = static_cast<rt::SpriteId>(e.bulletsplitdebris2);
            b->bulletsplit_type = 1;
        }
        return;
    }
    double base_dir = 0, step = 0;
    if (e.firetype == 1) {
        // One random heading serves the whole fan: a draw of 270 gives 264, 267, 270, 273 and 276.
        base_dir = w.random().range(kTightFanLow, kTightFanHigh);
        step = kTightFanStep;
    } else {
        // rotfire advances once a volley, not once a frame. At 10 degrees each time, the aim
        // swings up to 5 degrees either side of the play position and repeats after 36 volleys.
        e.rotfire = wrap_degrees(e.rotfire + e.rotfiresp);
        const StageState& st = state(w).stage;
        base_dir = rt::point_direction(e.x, e.y, st.play_x, st.play_y) +
                   kWeave * std::cos(rt::degtorad(e.rotfire));
        step = kAimedFanStep;
    }
    for (int k = -kFanHalf; k <= kFanHalf; ++k)
        flyer_shot(e, e.x, e.y, base_dir + step * k, e.bulletspeed + (k == 0 ? kMiddleFaster : 0),
                   spr, trail, d1, d2);
}

}  // namespace

// --- The hopping robots ----------------------------------------------------------------------

void HopRobot::on_create() {
    rt::World& w = world();
    const HopRobotRow& row = hop_robot_row(kind);
    hits = kHopRobotHits;
    lifebar = 1;
    pointer = 0;
    viewtrackvert = 1;
    exp_size = kExplosion;
    origx = fromx = targx = x;
    origy = fromy = targy = y;
    targp = 0;
    targing = 0;
    targspmax = row.targspmax;
    float_dir = 0;
    floats = 5;
    canmove = canmovemax = kHopRobotCanmove;
    // A value above 0 turns on the cut in hop_step, which shortens a longer hop along its own
    // heading.
    maxmove = kMaxMove;
    canfire = kHopRobotCanfire;
    canfiremax = row.canfiremax;
    firetype = row.firetype;
    vert = 1;
    rotfire = 0;
    rotfiresp = row.rotfiresp;
    bulletsprite = row.sprite;
    bullettrail = row.trail;
    bulletspeed = row.speed;
    bulletdebris1 = kShotDebris1;
    bulletdebris2 = kShotDebris2;
    bulletsplit = kind == kBigRobot51 ? kBombPieces : rt::kNone;
    bulletsplitdebris1 = kShotDebris1;
    bulletsplitdebris2 = kShotDebris2;
    if (EnemyView* p = enemy_view_create(*this)) p->sprite_index = w.sprites().find(kSprView4);
}

void HopRobot::on_step() {
    hop_step(*this, &robot_volley);
}

void big_robot_hit(EnemyParent& e, bool) {
    e.hits -= 1;
    // Starting from 33, the 33rd hit leaves 0 and falls through to the explosion.
    if (e.hits >= 1) return;
    rt::World& w = e.world();
    create_explosion(w, kExplosion, e.x, e.y, kExplosionDebris);
    w.destroy(&e);
}

// --- The ellipse robot -----------------------------------------------------------------------

void BigRobot7::on_create() {
    rt::World& w = world();
    hits = kEllipseHits;
    exp_size = kExplosion;
    lifebar = 1;
    pointer = 0;
    viewtrackvert = 1;
    if (EnemyView* p = enemy_view_create(*this)) p->sprite_index = w.sprites().find(kSprView4);
    const double above = measure_to_solid(*this, x, y, 0, -kProbeStep, kAllPlatWalls);
    const double left = measure_to_solid(*this, x, y, -kProbeStep, 0, kAllPlatWalls);
    const double right = measure_to_solid(*this, x, y, kProbeStep, 0, kAllPlatWalls);
    // The probes give coordinates, not distances. With y 200 and the solid above at 100, u is 200
    // - 100 - 40 = 60.
    u = y - above - kClearAbove;
    // As far right of its placement as left, or less where the solid on the right is nearer.
    l = std::min(x - left, right - x) - kClearSide;
    // Noted before the clamps below, which would hide a negative result, and reported in
    // on_room_start.
    placed_too_close = u < 0 || l < 0;
    u = std::max(0.0, u);
    l = std::max(0.0, l);
    d = 0;
    origx = x;
    // The centre lies half of u above the placement, which makes the placement the lowest point of
    // the path: y 200 and u 60 give a centre of 170 and a flight between 140 and 200.
    origy = y - u / 2;
    spd = 0;
    ang = 0;
    step = 0;
    fire_mode = 0;
    fire_mode_next = fire_mode_next_max = kStreamsFrames;
    fire_pause = 0;
    canfire = 0;
    canfiremax = kFanCanfire;
    fireang = 0;
}

void BigRobot7::on_room_start() {
    if (placed_too_close)
        world().report(
            placed_name(*this) +
            " is placed closer to a solid than its flight needs; it keeps a smaller box");
    // A room's own values stand, but not below 0.
    u = checked_extent(*this, "u", u);
    l = checked_extent(*this, "l", l);
    // The room may have replaced the measured u, so the centre is worked out again from the
    // placement height.
    origy = ystart - u / 2;
}

void BigRobot7::on_step() {
    rt::World& w = world();
    step += 1;
    if (alert > 0) {
        alert -= 1;
        // Alert ends once it falls below 300 instead of running down to 0. The firing cycle goes
        // back to a full stretch of streams, ready for the next alert.
        if (alert < kEllipseAlertFloor) {
            alert = 0;
            fire_mode = 0;
            fire_mode_next = fire_mode_next_max;
        }
    }
    // spd moves toward its goal by accel a step, so the flight quickens and slows gradually when
    // alert starts or ends.
    spd = approach(spd, alert > 0 ? alertspd : normspd, accel);
    ang = wrap_degrees(ang + spd);
    x = origx + l * std::cos(rt::degtorad(ang));
    // Screen y grows downward, so the sine is subtracted: ang 90 is the top of the path and ang
    // 270 the bottom.
    y = origy - (u / 2) * std::sin(rt::degtorad(ang));
    if (fire_pause > 0) fire_pause -= 1;
    // The flight and fire_pause go on while calm; the firing and the mode count below run only
    // while alerted.
    if (alert <= 0) return;
    if (fire_pause < 1) {
        canfire -= 1;
        if (canfire < 1) {
            canfire = canfiremax;
            if (fire_mode == 0) {
                const rt::SpriteId blue = w.sprites().find(kSprBulletBlueLarge);
                for (double s : {-1.0, 1.0}) {
                    // fabs keeps each stream on its own side: the left one between 255 and 270
                    // degrees, the right one between 270 and 285. fireang advances after each
                    // shot, so the right stream runs 12 degrees of phase ahead of the left.
                    const double dir = kStraightDown +
                                       kStreamOpen * s * std::fabs(std::cos(rt::degtorad(fireang)));
                    if (LazerFire* b = flyer_shot(*this, x + kStreamSide * s, y + kStreamDrop, dir,
                                                  kStreamSpeed, blue, rt::kNone, kStreamDebris1,
                                                  kStreamDebris2)) {
                        b->image_index = 0;
                        b->image_speed = 0;
                    }
                    fireang = wrap_degrees(fireang + kStreamWeave);
                }
            } else {
                const rt::SpriteId orange = w.sprites().find(kSprBulletOrangeLarge2);
                // Thirteen shots leave from 18 px left to 18 px right, at 252 to 288 degrees.
                // kFanSpacing is both the px and the degrees between neighbours, so changing it
                // alters both.
                for (int k = -kFanSide; k <= kFanSide; ++k)
                    if (LazerFire* b =
                            flyer_shot(*this, x + kFanSpacing * k, y + kFanDrop,
                                       kStraightDown + kFanSpacing * k, kFanSpeed, orange,
                                       rt::kNone, kBulletDebris1, kBulletDebris2)) {
                        // Frames 0 to 3 repeat across the fan and are held still by the zero
                        // image_speed. Adding kFanSide keeps the index from going negative at k =
                        // -6.
                        b->image_index = (k + kFanSide) % kOrangeFrames;
                        b->image_speed = 0;
                    }
            }
        }
    }
    // This count also runs during fire_pause, so about 30 of a fan stretch's 120 frames pass
    // without a shot.
    fire_mode_next -= 1;
    if (fire_mode_next < 1) {
        fire_mode_next = fire_mode_next_max;
        fire_mode = fire_mode == 0 ? 1 : 0;
        fire_pause = kModePause;
        // Back at 0 the cosine is 1, so the next streams begin at their widest.
        fireang = 0;
        // The new interval applies when canfire is next reset; a count already running is finished
        // first.
        canfiremax = fire_mode == 1 ? kFanCanfire : kStreamsCanfire;
        // Replaces the value set above, so by default streams last 180 frames and a fan 120.
        if (fire_mode == 1) fire_mode_next = kFanFrames;
    }
}

// --- Registration ----------------------------------------------------------------------------

void register_big_robot_kinds(rt::KindRegistry& kinds) {
    for (const HopRobotRow& row : kHopRobotRows) {
        bind<HopRobot>(kinds, row.kind);
        kinds.setting<HopFlyer>(row.kind, "l", &HopFlyer::l);
        kinds.setting<HopFlyer>(row.kind, "r", &HopFlyer::r);
        kinds.setting<HopFlyer>(row.kind, "u", &HopFlyer::u);
        kinds.setting<HopFlyer>(row.kind, "d", &HopFlyer::d);
        kinds.setting<HopFlyer>(row.kind, "bulletspeed", &HopFlyer::bulletspeed);
    }
    bind<BigRobot7>(kinds, kBigRobot71);
    // Only u and l can be set: the path reaches as far right as left and does not go below the
    // placement.
    kinds.setting<BigRobot7>(kBigRobot71, "u", &BigRobot7::u);
    kinds.setting<BigRobot7>(kBigRobot71, "l", &BigRobot7::l);
}

}  // namespace game
