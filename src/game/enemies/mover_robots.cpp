/*
 * Drives three robots: one drifts freely, bounces off walls and shoots; one crawls along a
 * platform and moves between ceiling and floor; one goes straight until blocked, then turns. The
 * first two are steered by an alert counter that their steps run down and their hit functions
 * renew through enemy_alert; its value decides speed, heading, firing, dropping and climbing. The
 * third does not read it. Each create method calls make_probe before setting its own hits and
 * speed.
 */
#include "game/enemies/mover_robots.hpp"

#include <algorithm>
#include <cmath>

#include "game/combat/bullets.hpp"
#include "game/combat/explosions.hpp"
#include "game/enemies/enemy_view.hpp"
#include "game/enemies/flyers.hpp"
#include "game/enemies/machine_parts.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "game/player/player_target.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kAlertActs = 500;  // it speeds up, turns and fires while above this
constexpr int kExplosion = 16;

// mover.
constexpr double kMoverHits = 4;
constexpr double kMoverCanfire = 120;  // frames to the first shot, and between shots
constexpr double kHalfChance = 50;     // a draw below 100 above this aims at the player
constexpr double kEdgeScatter = 20;    // degrees either side of the inward heading at an edge

// mover2.
constexpr double kMover2Hits = 4;
constexpr double kClimbBelow = 400;  // an alert that has run down below this sends it back up
constexpr double kWallTestDrop = 3;  // px below it the wall test lies
constexpr double kRoomMargin = 6;    // px from the room's side where it turns

// mover_go_round.
constexpr double kGoRoundHits = 7;
constexpr double kGoRoundSpeeds[] = {1, 1.7, 2};  // px a frame by skill
constexpr double kQuarterTurn = 90;

// Common start of the three kinds. The view may fail to be made, so only its sprite depends on it;
// hits are left to the caller.
void make_probe(EnemyParent& e) {
    if (EnemyView* p = enemy_view_create(e)) p->sprite_index = e.world().sprites().find(kSprView4);
    e.viewtrackvert = 1;
    e.pointer = 0;
    e.lifebar = 0;
    e.alert = 0;
}

// Rounding and clamping keep the result a valid index into the three-entry speed table.
int skill_of(rt::World& w) {
    return std::clamp(static_cast<int>(std::lround(state(w).opt.opt_skill)), 0, 2);
}

}  // namespace

// --- mover -----------------------------------------------------------------------------------

void Mover::on_create() {
    rt::World& w = world();
    make_probe(*this);
    hits = kMoverHits;
    spd = 0;
    dir = 1;
    started = 0;
    change = 0;
    canfire = kMoverCanfire;
    canfiremax = kMoverCanfire;
    // The guard keeps the draw from getting an upper bound of -1 when the sprite has no frames.
    const rt::SpriteInfo* s = w.sprites().get(sprite_index);
    if (s && s->frame_count() > 0) image_index = w.random().irandom(s->frame_count() - 1);
}

void Mover::on_step() {
    rt::World& w = world();
    PlayerTarget* player = find_player_target(w);
    // Once alerted, started stays 1, so the mover later slows to minspeed; before its first alert
    // it rests at 0.
    if (alert > 0) {
        started = 1;
        alert -= 1;
    }
    if (alert > kAlertActs) {
        spd = std::min(maxspeed, spd + accel);
        // A new heading is drawn only when the countdown has run out. The random quarter heading
        // stands unless the second draw exceeds 50 and there is a player to aim at.
        if (change <= 0) {
            dir = w.random().choose({0.0, 90.0, 180.0, 270.0});
            change = changemax;
            if (w.random().random(100) > kHalfChance && player)
                dir = rt::point_direction(x, y, player->x, player->y);
        }
    }
    // At an alert of exactly 500 neither branch runs and the speed holds for that frame.
    if (alert < kAlertActs) spd = std::max(started == 1 ? minspeed : 0.0, spd - accel);

    // The axes are moved and tested separately, so a wall met sideways undoes only x and the mover
    // can still slide along it. The bounce mirrors the heading: 30 becomes 150, whose sine is the
    // same, so the vertical move below is unchanged.
    const double x_before = x;
    x += spd * std::cos(rt::degtorad(dir));
    if (w.place_meeting(*this, x, y, kAllPlatWalls)) {
        x = x_before;
        dir = 180 - dir;
    }
    if (x < 0) {
        x = 0;
        dir = w.random().range(-kEdgeScatter, kEdgeScatter);
    } else if (x > w.room_width) {
        x = w.room_width;
        dir = w.random().range(180 - kEdgeScatter, 180 + kEdgeScatter);
    }
    const double y_before = y;
    // Room y grows downward while headings turn anticlockwise, hence the minus. A bounce here
    // turns 30 into 330.
    y -= spd * std::sin(rt::degtorad(dir));
    if (w.place_meeting(*this, x, y, kAllPlatWalls)) {
        y = y_before;
        dir = 360 - dir;
    }
    if (y < 0) {
        y = 0;
        dir = w.random().range(270 - kEdgeScatter, 270 + kEdgeScatter);
    } else if (y > w.room_height) {
        y = w.room_height;
        dir = w.random().range(90 - kEdgeScatter, 90 + kEdgeScatter);
    }
    // The mirrored and scattered headings can leave the 0 to 360 range, for example 180 - 270 =
    // -90, so they are wrapped once after both axes.
    dir = wrap_degrees(dir);

    if (alert > kAlertActs && canfire <= 0 && player) {
        const double scatter = accuracy > 0 ? w.random().range(-accuracy, accuracy) : 0;
        flyer_shot(*this, x, y, rt::point_direction(x, y, player->x, player->y) + scatter,
                   bulletspeed, static_cast<rt::SpriteId>(bulletspr), rt::kNone,
                   static_cast<rt::SpriteId>(bulletdebris1),
                   static_cast<rt::SpriteId>(bulletdebris2));
        // The countdown below takes its first frame off at once, so a reload of 120 gives a shot
        // every 120 frames. It also runs while the mover is calm.
        canfire = canfiremax;
    }
    if (canfire > 0) canfire -= 1;
    if (change > 0) change -= 1;
}

void mover_hit(EnemyParent& e, bool) {
    rt::World& w = e.world();
    e.hits -= 1;
    if (e.hits < 1) {
        create_explosion(w, kExplosion, e.x, e.y, 1);
        w.destroy(&e);
    } else if (PlayerTarget* p = find_player_target(w)) {
        // Measured from the player to the mover, so the survivor heads straight away from the
        // player.
        e.dir = wrap_degrees(rt::point_direction(p->x, p->y, e.x, e.y));
    }
    enemy_alert(e);
}

// --- mover2 ----------------------------------------------------------------------------------

void Mover2::on_create() {
    make_probe(*this);
    hits = kMover2Hits;
    dir = 1;
    vdir = 0;
    onfloor = 0;
    spd = slowspeed;
    // Tested once at the placement; on_step repeats the search before each drop or climb.
    no_platform = !platform_beyond(*this, -1) && !platform_beyond(*this, 1);
    // With nothing to crawl under or to drop onto it holds its placement.
    if (no_platform) spd = slowspeed = maxspeed = 0;
}

void Mover2::on_room_start() {
    if (no_platform)
        world().report(placed_name(*this) +
                       " has no platform above or below it; it stays where it is placed");
}

void Mover2::on_step() {
    rt::World& w = world();
    if (alert > 0) alert -= 1;
    // Drops only from the ceiling, and only when a platform lies below to stop the fall.
    if (alert > kAlertActs && onfloor == 0 && vdir == 0 && platform_beyond(*this, 1)) vdir = 1;
    if (alert > 0 && alert < kClimbBelow) {
        // Clearing the alert makes the climb order come once for each alert. Given during a fall,
        // it reverses the fall.
        alert = 0;
        if (platform_beyond(*this, -1)) vdir = -1;
    }
    if (vdir == 0) {
        x += spd * dir;
        // Testing at the new x and undoing the step leaves it clear of the wall, facing the other
        // way.
        if (w.place_meeting(*this, x, y + kWallTestDrop, kWallParent)) {
            x -= spd * dir;
            dir = -dir;
        }
        // Turning only when headed outward keeps it from flipping every frame while inside the
        // margin.
        if (dir < 0 && x < kRoomMargin) dir = 1;
        if (dir > 0 && x > w.room_width - kRoomMargin) dir = -1;
    } else {
        y += vdir;
        if (w.place_meeting(*this, x, y, kPlatformBase)) {
            // Falls and climbs go 1 px a frame; undoing the last step leaves it beside the
            // platform, not in it. Landing below gives maxspeed, arriving above slowspeed, and
            // crawling resumes next frame.
            y -= vdir;
            if (vdir > 0) {
                onfloor = 1;
                spd = maxspeed;
            } else {
                spd = slowspeed;
                onfloor = 0;
            }
            vdir = 0;
        }
    }
}

void mover2_hit(EnemyParent& e, bool) {
    rt::World& w = e.world();
    e.hits -= 1;
    if (e.hits < 1) {
        create_explosion(w, kExplosion, e.x, e.y, 1);
        w.destroy(&e);
    } else if (PlayerTarget* p = find_player_target(w)) {
        // Turns it toward the player; equal x counts as right. During a drop or climb this shows
        // only once it crawls again.
        e.dir = p->x < e.x ? -1 : 1;
    }
    enemy_alert(e);
}

// --- mover_go_round --------------------------------------------------------------------------

void MoverGoRound::on_create() {
    rt::World& w = world();
    make_probe(*this);
    hits = kGoRoundHits;
    dir = w.random().choose({0.0, 90.0, 180.0, 270.0});
    spd = kGoRoundSpeeds[skill_of(w)];
}

void MoverGoRound::on_step() {
    rt::World& w = world();
    // Moves in whole 1 px steps with the speed rounded up, so 1.7 covers 2 px, as 2 does. A zero,
    // negative or non-finite speed gives no steps.
    const int steps = spd > 0 && std::isfinite(spd) ? static_cast<int>(std::ceil(spd)) : 0;
    const double dx = rt::lengthdir_x(1, dir), dy = rt::lengthdir_y(1, dir);
    bool blocked = false;
    for (int i = 0; i < steps; ++i) {
        // Each pixel is tested before it is taken, so it stops just short of the obstacle.
        if (w.place_meeting(*this, x + dx, y + dy, kAllPlatWalls)) {
            blocked = true;
            break;
        }
        x += dx;
        y += dy;
    }
    // One quarter turn anticlockwise a frame; in a corner the next frame finds the new way blocked
    // and turns again.
    if (blocked) dir = wrap_degrees(dir + kQuarterTurn);
}

// --- Registration ----------------------------------------------------------------------------

void register_mover_robot_kinds(rt::KindRegistry& kinds) {
    bind<Mover>(kinds, kMover);
    kinds.setting<Mover>(kMover, "maxspeed", &Mover::maxspeed);
    kinds.setting<Mover>(kMover, "bulletspeed", &Mover::bulletspeed);
    kinds.setting<Mover>(kMover, "accuracy", &Mover::accuracy);
    kinds.setting<Mover>(kMover, "range", &Mover::range);
    bind<Mover2>(kinds, kMover2);
    bind<MoverGoRound>(kinds, kMoverGoRound);
    kinds.setting<MoverGoRound>(kMoverGoRound, "dir", &MoverGoRound::dir);
}

}  // namespace game
