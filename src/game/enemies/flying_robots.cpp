/*
 * Moves and fires the flying robots. The wander robots share one create that reads a table row,
 * and most share a step in two halves: wander_drift counts the alert down and steers, then
 * wander_fire decides whether a volley is due and calls the one it was given. Derived robots run
 * the shared create first and overwrite what differs. The teleporter and the laser robot keep that
 * create but compute their position from a stored centre and an angle. The height matcher and the
 * swinger have creates and steps of their own. Sight probes raise alert, and the steps spend it.
 */
#include "game/enemies/flying_robots.hpp"

#include <algorithm>
#include <cmath>

#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_view.hpp"
#include "game/enemies/flyers.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "game/player/player_target.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kFullTurn = 360;
constexpr double kWanderViewSpeed = 8;  // px a step of the wander robots' probe
constexpr double kHalfChance = 0.5;

// The wander robots' numbers by kind (speeds px a frame, times frames, angles degrees).
struct WanderRow {
    rt::KindId kind;
    double hits, lifebar, maxspeed, maxspeed_alert, canfiremax, bulletspeed, accuracy;
    rt::SpriteId bulletspr, debris1, debris2;
    double anim;
};
// The values follow WanderRow's field order, and two numbers swapped by mistake would still
// compile. The robot3 row reads: 12 hits, no life bar, 0.25 px a frame calm and 0.5 alerted, a
// shot every 15 frames at 1.1 px a frame, scattered up to 14 degrees. The first row must stay
// robot1, as it is also the fallback.
constexpr WanderRow kWanderRows[] = {
    {kRobot1, 5, 0, 0.5, 1, 55, 1.5, 20, kSprShotPink, kDebrisPink, kDebrisPinkSmall, 0.5},
    {kRobot2, 8, 0, 0.5, 1, 55, 2, 14, kSprShotPink, kDebrisPink, kDebrisPinkSmall, 0.5},
    {kRobot3, 12, 0, 0.25, 0.5, 15, 1.1, 14, kSprShotBlue, kDebrisEmber, kDebrisSpark, 0.5},
    {kRobot4, 5, 0, 0.25, 0.5, 20, 1.2, 1, kSprShotBlue, kDebrisEmber, kDebrisMetal, 1},
    {kRobot16, 25, 1, 0.25, 0.5, 35, 1, 1, kSprShotPink, kDebrisPink, kDebrisMetal, 0.5},
};
// robot6, robot11, robot14 and lazer_robot1 have no row. They receive robot1's numbers, and
// whatever their own create does not overwrite stays in force, such as robot1's 5 hits for robot6.
const WanderRow& wander_row(rt::KindId kind) {
    for (const WanderRow& row : kWanderRows)
        if (row.kind == kind) return row;
    return kWanderRows[0];  // the kinds that start from robot1's create
}

// robot6's ring.
constexpr double kRingShots = 6, kRingTurn = 5, kRingCanfire = 10, kRingSpeed = 2.2;

// robot14's seekers.
constexpr double kSeekerHits = 20, kSeekerCanfire = 30, kSeekerShotSpeed = 2.3;
constexpr double kSeekerAccuracy = 14, kSeekerAnim = 0.75, kSeekerAnimWorn = 1;
constexpr double kSeekerSplit = 14, kSeekerSplitFlat = 21;  // degrees either side of the aim
constexpr double kSeekerFlatBox = 20;                       // u + d below this splits wider
constexpr double kSeekerSpeed = 1.6, kSeekerTrailSpeed = 2;
constexpr double kSeekerTurn = 0.3, kSeekerTurnEasy = 0.1;  // degrees a frame

// robot11.
constexpr double kTeleportHits = 10, kTeleportShotSpeed = 3.5;
constexpr double kTeleportCanfire = 100, kTeleportCanfireMax = 200;
constexpr double kTeleportCalmWobble = 10;         // alert below this wobbles calmly
constexpr double kTeleportSpread = 10;             // px either side of the player's x
constexpr double kColumnSpeeds[] = {1, 0.8, 0.6};  // of bulletspeed
constexpr double kKnockUp = 3;                     // px a hit lifts it

// robot15.
constexpr double kHeightHits = 10, kHeightRange = 72, kHeightCanfire = 6;
constexpr double kBob = 3;             // px of its bob
constexpr double kBobStart = 270;      // bob angle on resuming where it is
constexpr double kProbeStep = 8;       // px a step of its measuring probe
constexpr double kSolidClearance = 9;  // px kept from the solids above and below
constexpr double kMoveStart = 0.01, kMoveEnd = 100;
constexpr double kBurstFrames = 45;
constexpr double kBurstAhead = 10, kBurstDrop = 6, kBurstSpeed = 3;

// robot17.
constexpr double kSwingHits = 15, kSwingCanfire = 30, kSwingExplosion = 48;
constexpr int kCurtainHalf = 3;        // shots either side of the middle
constexpr double kCurtainSpacing = 3;  // px between the shots, and degrees
constexpr double kCurtainDrop = 16;    // px below the robot
constexpr double kCurtainSpeed = 3;
constexpr double kAntiAirEvery = 3;   // frames
constexpr double kAntiAirBelow = 32;  // px: a player less than this below it draws them
constexpr int kAntiAirShots = 5;
constexpr double kAntiAirSpread = 5;  // degrees either way
constexpr double kAntiAirSpeed = 6;

// lazer_robot1.
constexpr double kLaserHits = 25, kLaserCanfire = 40;
constexpr double kLaserAimHard = 10, kLaserFireHard = 70;  // at skill 2
constexpr double kLaserTurn = 2;                           // degrees a frame round its ellipse
constexpr double kHitBob = 5, kHitBobSink = 0.5;           // px, px a frame
constexpr double kBeamProbeStart = 16;                     // px below it the floor probe starts
constexpr double kBeamProbeStep = 8;
constexpr double kBeamLeft = 1;  // px left of the robot the beam hangs

constexpr int kExplosionSmall = 16;

// Whether the instance of `h` is still in play (not removed earlier in this frame).
bool in_play(rt::World& w, rt::Handle h) {
    // A destroyed instance can still be found until the frame ends, so finding it is not enough.
    const rt::Instance* i = w.find(h);
    return i && !i->destroyed();
}

int skill(rt::World& w) {
    return static_cast<int>(state(w).opt.opt_skill);
}

double play_x(rt::World& w) {
    return state(w).stage.play_x;
}
double play_y(rt::World& w) {
    return state(w).stage.play_y;
}

// The wander robots' probe: spr_view2 at 8 px a step, heading right until its first restart
// aims it.
void make_wander_probe(EnemyParent& e) {
    rt::World& w = e.world();
    auto* p = w.create_as<EnemyView>(kEnemyView, e.x, e.y);
    // When no probe could be made, myView is left as it was and the robot simply gets no sight
    // from here.
    if (!p) return;
    p->sprite_index = w.sprites().find(kSprView2);
    p->spd = kWanderViewSpeed;
    p->set_motion(0, kWanderViewSpeed);
    p->followy = 0;
    p->parent = e.id;
    e.myView = own_part(e, p->id);
}

// A maxang of 0 accepts every aim. Otherwise the aim must lie strictly within maxang of straight
// down: with 40, an aim of 300 degrees is 30 off and passes, while 310 is exactly 40 off and is
// refused.
bool in_cone(double aim, double maxang) {
    return maxang == 0 || std::fabs(rt::angle_difference(aim, kStraightDown)) < maxang;
}

// Steps 1 to 6 of the wander step: the small-box cap, the alert count, a new goal when near the
// old one, the push out of a ceiling, the steer toward the goal and the speed cap.
void wander_drift(WanderRobot& e) {
    rt::World& w = e.world();
    rt::Random& rnd = w.random();
    // Tested in the step because the box comes from the room, after the create has run. It
    // replaces a maxspeed given by the room too, but leaves the alerted speed alone.
    if (e.l + e.r + e.d + e.u <= kSmallBox) e.maxspeed = kSmallBoxSpeed;
    if (e.alert > 0) e.alert -= 1;
    // Nearness is the sum of the horizontal and vertical distances. Each axis first picks a side
    // with equal chance and then a distance on it, so in a box with l 10 and r 100 half of the
    // goals still fall in the narrow left part.
    if (std::fabs(e.x - e.gx) + std::fabs(e.y - e.gy) < kGoalReached) {
        e.gx = e.origx + (rnd.random(1) < kHalfChance ? rnd.random(e.r) : -rnd.random(e.l));
        e.gy = e.origy + (rnd.random(1) < kHalfChance ? rnd.random(e.d) : -rnd.random(e.u));
    }
    // Applies only above the home height, so touching a floor below does not trigger it. Coming
    // before the steer and the cap, the push is still bent and limited by them in the same step.
    if (e.y < e.origy && w.place_meeting(e, e.x, e.y, kAllPlatWalls)) e.set_vspeed(kCeilingPush);
    // A robot sitting on its goal (always so in a box of no size) has no way to steer.
    if (e.x != e.gx || e.y != e.gy) e.motion_add(rt::point_direction(e.x, e.y, e.gx, e.gy), kSteer);
    // The steer adds to the present motion, so a robot curves toward its goal and gathers speed
    // until this cap. The floor of 0 keeps a negative speed setting from reaching set_speed, where
    // it would turn the motion round.
    const double cap = e.alert > 0 ? e.maxspeed_alert : e.maxspeed;
    if (e.speed() > cap) e.set_speed(std::max(0.0, cap));
}

// The wander robot's single aimed shot: skipped outside the cone, scattered by `accuracy`.
void fire_aimed(WanderRobot& e, double aim) {
    // The cone judges the aim before the scatter, so a shot near its edge may leave it by up to
    // accuracy degrees.
    if (!in_cone(aim, e.maxang)) return;
    rt::World& w = e.world();
    // An aim of 270 with accuracy 20 gives directions above 250 and up to 290.
    const double dir = aim + e.accuracy - w.random().random(2 * e.accuracy);
    flyer_shot(e, e.x, e.y, dir, e.bulletspeed, static_cast<rt::SpriteId>(e.bulletspr), rt::kNone,
               static_cast<rt::SpriteId>(e.bulletdebris1),
               static_cast<rt::SpriteId>(e.bulletdebris2));
}

// The alerted window of the wander robots: runs `volley` each time the interval runs out while
// alert stays above the floor; drops alert to 0 at the floor.
template <class Volley>
void wander_fire(WanderRobot& e, Volley volley) {
    // Needs wander_drift first in the same step, as that is where alert is counted down. canfire
    // stands still while the robot is calm and keeps its value for the next alert.
    if (e.alert > kWanderAlertFloor) {
        e.canfire -= 1;
        if (e.canfire <= 0) {
            play_sfx(e, SFX_ROBOT_FIRE, SFX_NO_SOUND);
            // The sound and the new interval come before the volley, so an aim refused by the cone
            // still costs the full interval.
            e.canfire = e.canfiremax;
            volley();
        }
    } else {
        e.alert = 0;
    }
}

double aim_at_player(const EnemyParent& e) {
    rt::World& w = e.world();
    // Measured from the robot's own centre at the moment of firing, to a point kRobotAimLift above
    // play_y.
    return rt::point_direction(e.x, e.y, play_x(w), play_y(w) - kRobotAimLift);
}

}  // namespace

// --- The wander robots ------------------------------------------------------------------------

void WanderRobot::on_create() {
    const WanderRow& row = wander_row(kind);
    // The box extents are not set here; they come from the room, and home and goal both start at
    // the placed position.
    origx = gx = x;
    origy = gy = y;
    hits = row.hits;
    lifebar = row.lifebar;
    maxspeed = row.maxspeed;
    maxspeed_alert = row.maxspeed_alert;
    canfire = 0;
    canfiremax = row.canfiremax;
    bulletspeed = row.bulletspeed;
    accuracy = row.accuracy;
    bulletspr = row.bulletspr;
    bulletdebris1 = row.debris1;
    bulletdebris2 = row.debris2;
    image_speed = row.anim;
    viewtrackvert = 1;
    pointer = 0;
    maxang = 0;
    make_wander_probe(*this);
}

void WanderRobot::on_room_start() {
    // Runs once the room's settings are in. wander_drift passes these extents to the random
    // generator as upper bounds and subtracts them from home, so they must not be negative.
    l = checked_extent(*this, "l", l);
    r = checked_extent(*this, "r", r);
    u = checked_extent(*this, "u", u);
    d = checked_extent(*this, "d", d);
    maxang = checked_cone(*this, maxang);
}

void WanderRobot::on_step() {
    wander_drift(*this);
    // The aim is worked out inside the volley, so it is the player's position in the firing frame
    // that counts.
    wander_fire(*this, [this] { fire_aimed(*this, aim_at_player(*this)); });
}

void RingRobot::on_create() {
    WanderRobot::on_create();
    // From here on the base create's numbers are replaced. Its speeds of 0.5 and 1, its hits and
    // its probe stay.
    fireang = 0;
    canfire = 0;
    canfiremax = kRingCanfire;
    bulletspeed = kRingSpeed;
    bulletspr = kSprShotBlue;
    bulletdebris1 = kDebrisEmber;
    bulletdebris2 = kDebrisSpark;
}

void RingRobot::on_step() {
    wander_drift(*this);
    wander_fire(*this, [this] {
        // Each volley turns the ring by 5 degrees: the first fires at 5, 65, 125, 185, 245 and
        // 305. Twelve volleys turn it by 60 degrees, which is the same ring again. The shots are
        // not aimed, so neither the cone nor accuracy plays a part.
        fireang = wrap_degrees(fireang + kRingTurn);
        for (int i = 0; i < kRingShots; ++i)
            flyer_shot(*this, x, y, fireang + i * kFullTurn / kRingShots, bulletspeed,
                       static_cast<rt::SpriteId>(bulletspr), rt::kNone,
                       static_cast<rt::SpriteId>(bulletdebris1),
                       static_cast<rt::SpriteId>(bulletdebris2));
    });
}

void SeekerRobot::on_create() {
    WanderRobot::on_create();
    // The first half of its 20 hits is fought in fire mode 0; hits_switch at 10 marks the change.
    hits = kSeekerHits;
    lifebar = 1;
    canfiremax = kSeekerCanfire;
    bulletspeed = kSeekerShotSpeed;
    accuracy = kSeekerAccuracy;
    bulletspr = kSprShotLong;
    bulletdebris1 = kDebrisSpark;
    bulletdebris2 = kDebrisEmber;
    hits_switch = 10;
    fire_mode = 0;
    image_speed = kSeekerAnim;
}

void SeekerRobot::on_step() {
    rt::World& w = world();
    // fire_mode guards the change so that it happens once. The new mode starts even when the worn
    // sprite is missing, and then the old sprite stays.
    if (hits <= hits_switch && fire_mode == 0) {
        fire_mode = 1;
        image_speed = kSeekerAnimWorn;
        const rt::SpriteId worn = w.sprites().find(kSprFloatRobot14b);
        if (worn != rt::kNone) sprite_index = worn;
    }
    wander_drift(*this);
    wander_fire(*this, [this, &w] {
        const double aim = aim_at_player(*this);
        if (fire_mode == 0) {
            fire_aimed(*this, aim);
            return;
        }
        // An aim straight down, at 270, sends the two seekers off at 256 and 284, or at 249 and
        // 291 when the box is less than 20 px high. This mode tests neither the cone nor accuracy.
        const double split = u + d < kSeekerFlatBox ? kSeekerSplitFlat : kSeekerSplit;
        const rt::SpriteId spr = w.sprites().find(kSprSeeker1);
        for (double side : {-1.0, 1.0}) {
            LazerFire* s = flyer_shot(*this, x, y, aim + side * split, kSeekerSpeed, spr,
                                      kSprSeekerTrail, kBulletDebris1, kBulletDebris2);
            if (!s) continue;
            s->trailspd = kSeekerTrailSpeed;
            // At skill 0 a seeker turns by a third of the usual angle per frame.
            s->turn_towards = skill(w) == 0 ? kSeekerTurnEasy : kSeekerTurn;
        }
    });
}

// --- The teleporter --------------------------------------------------------------------------

void TeleportRobot::on_create() {
    WanderRobot::on_create();
    hits = kTeleportHits;
    lifebar = 1;
    // targx and targy are the centre it wobbles round. The step rebuilds x and y from them, so a
    // lasting move has to change these two.
    targx = x;
    targy = y;
    bulletspeed = kTeleportShotSpeed;
    bulletspr = kSprShotLong;
    bulletdebris1 = kDebrisSpark;
    bulletdebris2 = kDebrisEmber;
    // These replace the base create's ready-to-fire 0: the first column waits 100 alerted frames
    // unless a jump comes first.
    canfire = kTeleportCanfire;
    canfiremax = kTeleportCanfireMax;
}

void TeleportRobot::on_step() {
    rt::World& w = world();
    if (alert > 0) alert -= 1;
    const bool calm = alert < kTeleportCalmWobble;
    // One angle serves both wobbles; only its speed and radius change with the alert, so the phase
    // is kept when the robot calms down.
    rot = wrap_degrees(rot + (calm ? rots : rotsm));
    offx = rt::lengthdir_x(calm ? rotd : rotdm, rot);
    offy = rt::lengthdir_y(calm ? rotd : rotdm, rot);
    if (canjump > 0) canjump -= 1;
    if (alert > kTeleportAlertFloor) {
        PlayerTarget* player = find_player_target(w);
        canfire -= 1;
        if (canfire <= 0) {
            play_sfx(*this, SFX_ROBOT_FIRE, SFX_NO_SOUND);
            if (player) {
                canfire = canfiremax;
                // All three shots start on the same spot at 3.5, 2.8 and 2.1 px a frame, so they
                // draw apart into a column as they fall.
                for (double f : kColumnSpeeds)
                    flyer_shot(*this, x, y, kStraightDown, bulletspeed * f,
                               static_cast<rt::SpriteId>(bulletspr), rt::kNone,
                               static_cast<rt::SpriteId>(bulletdebris1),
                               static_cast<rt::SpriteId>(bulletdebris2));
            }
        }
        if (canjump == 0 && player) {
            canjump = canjumpmax;
            rt::Random& rnd = w.random();
            const double oldx = targx, oldy = targy;
            // The height is any in the box, while the column is drawn within 10 px of the player.
            // With origx 200, l and r 50 and the player at 300, the drawn x is past the edge and
            // comes back to somewhere above 225 and at most 250.
            targy = origy - u + rnd.random(u + d);
            targx = pull_back(player->x + rnd.range(-kTeleportSpread, kTeleportSpread), origx - l,
                              origx + r, rnd);
            make_trail(*this, targx + offx, targy + offy, oldx + offx, oldy + offy,
                       static_cast<rt::SpriteId>(trailspr), trailsep, kThingEndAnimation);
            // Makes the next alerted step fire. By then x and y have been moved to the new centre
            // at the end of this step, so the column falls from there.
            canfire = 0;
        }
    } else {
        alert = 0;
    }
    x = targx + offx;
    y = targy + offy;
}

void robot11_hit(EnemyParent& e, bool) {
    // The cast is not checked at run time, so this routine may only be given to kinds bound to
    // TeleportRobot.
    auto& t = static_cast<TeleportRobot&>(e);
    // Lifts the centre, not y, which the next step would overwrite. The box top stops the lift:
    // with origy 100, u 10 and targy 92 the result is 90, not 89.
    t.targy = std::max(t.origy - t.u, t.targy - kKnockUp);
    enemy_hit_process(t, kExplosionSmall);
}

// --- The laser robot -------------------------------------------------------------------------

void LaserRobot::on_create() {
    WanderRobot::on_create();
    hits = kLaserHits;
    lifebar = 1;
    step = 0;
    // Skill 2 halves the warning from 20 frames to 10 and lengthens the beam from 50 to 70.
    const bool hard = skill(world()) == 2;
    lazeraimmax = hard ? kLaserAimHard : 20;
    lazerfiremax = hard ? kLaserFireHard : 50;
    canfiremax = kLaserCanfire;
    canfire = kLaserCanfire;
    firing = 0;
    // At 90 degrees the ellipse is at its top, so the first step, which adds 2, places the robot
    // just past it.
    ang = 90;
    hitoffy = 0;
}

LaserRobot::LaserRobot() {
    // The beam sprite and the two sparks are set only here, since on_create leaves them alone. The
    // two times are set again there by skill.
    lazeraimmax = 20;
    lazerfiremax = 50;
    lazersprite = kSprBeam;
    debris1 = kDebrisSpark;
    debris2 = kDebrisEmber;
}

void LaserRobot::on_room_start() {
    WanderRobot::on_room_start();
    // Only reports. A missing radius stays 0, which keeps x at origx or the height at origy.
    report_missing_settings(*this, {"radx", "rady"});
}

void LaserRobot::on_step() {
    rt::World& w = world();
    step += 1;
    // The lift of a hit starts at 5 and loses 0.5 a frame, so it is gone after 10 steps.
    if (hitoffy > 0) hitoffy -= kHitBobSink;
    if (alert > 0) alert -= 1;
    // At 2 degrees a frame one round of the ellipse takes 180 frames. Position is computed from
    // home each time, so no rounding builds up in x and y.
    ang = wrap_degrees(ang + kLaserTurn);
    x = origx + radx * std::cos(rt::degtorad(ang));
    y = origy - rady * std::sin(rt::degtorad(ang)) - hitoffy;
    if (alert > kWanderAlertFloor) {
        canfire -= 1;
        // canfire keeps falling below 0 while a cycle runs, and the firing test stops that from
        // starting a second one. The interval of 40 is loaded only when the cycle ends.
        if (canfire <= 0 && firing == 0) {
            firing = 1;
            lazeraim = lazeraimmax;
            lazerfire = lazerfiremax;
        }
    } else {
        alert = 0;
    }
    // A beam or sight that something else removed is forgotten here, and remade below while
    // the cycle still wants it.
    if (!in_play(w, myLazer)) myLazer = rt::kNoone;
    if (!in_play(w, myAim)) myAim = rt::kNoone;
    // Below this line alert no longer matters: a cycle once started runs to its end even after the
    // robot has calmed down.
    if (firing != 1) return;
    // Measured anew each frame, as the robot carries the beam along its ellipse over floors of
    // different height.
    hity = get_collision(*this, x, y + kBeamProbeStart, 0, kBeamProbeStep, kPlatformBase);
    if (vertical_beam_frame(*this, *this, x - kBeamLeft, y, y, step)) canfire = canfiremax;
}

void lazerrobot_hit(EnemyParent& e, bool) {
    auto& r = static_cast<LaserRobot&>(e);
    rt::World& w = r.world();
    r.hitoffy = kHitBob;
    // This routine takes the hit point itself and hands over to enemy_hit_process only for the
    // last one. With 3 hits left, the first two hits lift and alert the robot and the third
    // destroys it.
    r.hits -= 1;
    if (r.hits < 1) {
        // The sight and the beam are separate instances, so they are removed before the robot
        // goes, and the handles are cleared so that nothing refers to them afterwards.
        w.destroy(r.myLazer);
        w.destroy(r.myAim);
        r.myLazer = r.myAim = rt::kNoone;
        enemy_hit_process(r, kExplosionSmall);
        return;
    }
    enemy_alert(r);
}

// --- The height matcher ----------------------------------------------------------------------

void HeightRobot::on_create() {
    rt::World& w = world();
    hits = kHeightHits;
    lifebar = 1;
    pointer = 0;
    viewtrackvert = 1;
    enemy_view_create(*this);
    player_range = kHeightRange;
    floating = 1;
    floata = w.random().irandom(static_cast<int>(kFullTurn));
    floats = kBob;
    floaty = y;
    // Its limits: clear of the solid above and the one below; between solids too close for
    // that it keeps the middle height.
    const double ceiling = measure_to_solid(*this, x, y, 0, -kProbeStep, kAllPlatWalls);
    const double floor = measure_to_solid(*this, x, y, 0, kProbeStep, kAllPlatWalls);
    u = ceiling + kSolidClearance;
    d = floor - kSolidClearance;
    // Crossed limits would leave no valid range for the clamp in the step. Solids at 100 and 110
    // give u 109 and d 101, and both become 105, so every move ends there.
    if (u > d) u = d = (ceiling + floor) / 2;
    targxp = targx = x;
    targyp = targy = y;
    targp = 0;
    targps = 4;
    firing = 0;
    canfire = 0;
    canfiremax = kHeightCanfire;
    // The side it fires to is taken from its placed facing; on_step uses dir but does not turn it
    // toward the player.
    dir = image_xscale < 0 ? -1 : 1;
}

void HeightRobot::on_step() {
    rt::World& w = world();
    if (alert > 0) alert -= 1;
    if (alert < kHeightAlertFloor) alert = 0;
    // Calm and at rest, it takes up the bob where it stopped instead of going home. From y 80,
    // floaty becomes 77 and the angle 270 gives 80 again, so there is no jump.
    if (alert < 1 && floating == 0 && targp == 0) {
        floaty = y - kBob;
        floata = kBobStart;
        floating = 1;
    }
    if (floating == 1) {
        floata = wrap_degrees(floata + floats);
        y = floaty - kBob * std::sin(rt::degtorad(floata));
    }
    if (firing > 0) {
        firing -= 1;
        canfire -= 1;
        // canfire is not reset between bursts. The first 45-frame burst fires on frames 1, 7 and
        // so on to 43, eight shots; the 4 frames left over make the next one start on frame 4 and
        // fire seven.
        if (canfire <= 0) {
            canfire = canfiremax;
            if (auto* b =
                    w.create_as<LazerFire>(kLazerFire, x + kBurstAhead * dir, y + kBurstDrop)) {
                b->sprite_index = w.sprites().find(kSprEnBullet3);
                b->set_hspeed(kBurstSpeed * dir);
            }
        }
    }
    if (alert > 0 && firing <= 0 && targp == 0) {
        targxp = targx = x;
        targyp = y;
        // Goes to the player's own height within its limits. The upper bound is never below u, as
        // std::clamp requires.
        targy = std::clamp(play_y(w), u, std::max(u, d));
        targp = kMoveStart;
        floating = 0;
    }
    if (targp > 0) {
        // Reaches 100 on the 25th frame, since 0.01 plus 25 times 4 is capped there. Every
        // finished move bursts, even when the alert ran out on the way.
        targp = std::min(kMoveEnd, targp + targps);
        ease(*this, targxp, targyp, targx, targy, targp / kMoveEnd);
        if (targp >= kMoveEnd) {
            targp = 0;
            firing = kBurstFrames;
        }
    }
}

// --- The swinger -----------------------------------------------------------------------------

void SwingRobot::on_create() {
    hits = kSwingHits;
    lifebar = 1;
    pointer = 0;
    viewtrackvert = 1;
    origx = x;
    origy = y;
    step = 0;
    spd = 0;
    ang = 0;
    canfire = 0;
    canfiremax = kSwingCanfire;
    exp_size = kSwingExplosion;
    // Uses the faster probe of the wander robots although it shares none of their drifting.
    make_wander_probe(*this);
}

void SwingRobot::on_room_start() {
    report_missing_settings(*this, {"rad"});
}

void SwingRobot::on_step() {
    rt::World& w = world();
    step += 1;
    if (alert > 0) {
        alert -= 1;
        if (alert < kSwingAlertFloor) alert = 0;
    }
    // The turning speed changes by way of approach instead of being set outright, so a new alert
    // does not make the swing jump. Only x follows the angle; y is not touched in this step.
    spd = approach(spd, alert > 0 ? alertspd : normspd, accel);
    ang = wrap_degrees(ang + spd);
    x = origx + rad * std::cos(rt::degtorad(ang));
    // The swing goes on while calm, but canfire waits, so it is ready at once if the last interval
    // had run out.
    if (alert <= 0) return;
    const rt::SpriteId yellow = w.sprites().find(kSprBulletYellow);
    canfire -= 1;
    if (canfire < 1) {
        canfire = canfiremax;
        // Seven shots start 3 px apart, from 9 px left to 9 px right, heading 261 to 279 degrees,
        // so the curtain widens as it falls. Each one holds its own frame, 0 to 6 from left to
        // right.
        for (int k = -kCurtainHalf; k <= kCurtainHalf; ++k) {
            LazerFire* b = flyer_shot(*this, x + kCurtainSpacing * k, y + kCurtainDrop,
                                      kStraightDown + kCurtainSpacing * k, kCurtainSpeed, yellow,
                                      rt::kNone, kBulletDebris1, kBulletDebris2);
            if (b) {
                b->image_index = k + kCurtainHalf;
                b->image_speed = 0;
            }
        }
    }
    // Smaller y is higher, so with the robot at y 100 this runs while play_y is under 132. step
    // also counts calm frames, so the first of these volleys may come up to two frames after the
    // alert begins.
    if (std::fmod(step, kAntiAirEvery) == 0 && play_y(w) < y + kAntiAirBelow) {
        const double aim = rt::point_direction(x, y, play_x(w), play_y(w));
        for (int i = 0; i < kAntiAirShots; ++i)
            flyer_shot(*this, x, y, aim + w.random().range(-kAntiAirSpread, kAntiAirSpread),
                       kAntiAirSpeed, yellow, rt::kNone, kBulletDebris1, kBulletDebris2);
    }
}

// --- Registration ----------------------------------------------------------------------------

void register_flying_robot_kinds(rt::KindRegistry& kinds) {
    for (const WanderRow& row : kWanderRows) bind<WanderRobot>(kinds, row.kind);
    bind<RingRobot>(kinds, kRobot6);
    bind<SeekerRobot>(kinds, kRobot14);
    bind<TeleportRobot>(kinds, kRobot11);
    bind<LaserRobot>(kinds, kLazerRobot1);
    bind<HeightRobot>(kinds, kRobot15);
    bind<SwingRobot>(kinds, kRobot17);
    // These settings are reached through WanderRobot's members, so a kind may be added to this
    // list only if its class derives from it. robot15 measures its own limits and robot17 takes
    // just a radius.
    for (rt::KindId k : {kRobot1, kRobot2, kRobot3, kRobot4, kRobot16, kRobot6, kRobot14, kRobot11,
                         kLazerRobot1}) {
        kinds.setting<WanderRobot>(k, "l", &WanderRobot::l);
        kinds.setting<WanderRobot>(k, "r", &WanderRobot::r);
        kinds.setting<WanderRobot>(k, "u", &WanderRobot::u);
        kinds.setting<WanderRobot>(k, "d", &WanderRobot::d);
        kinds.setting<WanderRobot>(k, "maxspeed", &WanderRobot::maxspeed);
        kinds.setting<WanderRobot>(k, "bulletspeed", &WanderRobot::bulletspeed);
        kinds.setting<WanderRobot>(k, "accuracy", &WanderRobot::accuracy);
    }
    kinds.setting<LaserRobot>(kLazerRobot1, "radx", &LaserRobot::radx);
    kinds.setting<LaserRobot>(kLazerRobot1, "rady", &LaserRobot::rady);
    kinds.setting<SwingRobot>(kRobot17, "rad", &SwingRobot::rad);
}

}  // namespace game
