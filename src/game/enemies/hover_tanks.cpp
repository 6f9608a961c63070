#include "game/enemies/hover_tanks.hpp"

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

constexpr double kHits = 7;
constexpr double kViewLift = -10;     // px: the probe restarts above the tank
constexpr double kLookAhead = 16;     // px ahead of the tank the wall and edge tests lie
constexpr double kWallAbove = 2;      // px above the ground the wall test lies
constexpr double kGroundBelow = 4;    // px below the ground's top the edge test lies
constexpr double kAlertActs = 500;    // it fires and turns while its alert is above this
constexpr double kCalmDamp = 0.8;     // a shielded tank's speed kept each frame
constexpr double kCalmStop = 0.1;     // px a frame under which it stops
constexpr double kBob = 2;            // px of the bob each way
constexpr double kCanfireMax = 55;    // frames between shots
constexpr double kMuzzleAhead = 8;    // px ahead of the tank the shot leaves
constexpr double kMuzzleLift = 1;     // px above its position
constexpr double kTurnChance = 90;    // a draw below 100 above this turns it (1 in 10)
constexpr double kHover2Speed = 1.5;  // hover2's shot speed
constexpr double kHover2Range = 4;    // degrees, hover2's cone
constexpr double kHover2Sight = 60;   // px of probe travel within which hover2 notices
constexpr int kExplosion = 16;
constexpr double kExplosionLift = 5;  // px above its position the explosion goes off
constexpr int kDebrisPieces = 24;
constexpr double kDebrisSlow = 1, kDebrisFast = 3;  // px a frame

}  // namespace

double hover_fire_direction(double aim, double dir, double range) {
    const double p = wrap_degrees(aim);
    if (dir >= 0) {
        if (p > range && p <= 180) return wrap_degrees(range);
        if (p > 180 && p < 360 - range) return wrap_degrees(-range);
        return p;
    }
    return std::clamp(p, 180 - range, 180 + range);
}

void HoverTank::on_create() {
    rt::World& w = world();
    enemy_view_create(*this);
    hits = kHits;
    viewoffy = kViewLift;
    viewtrackvert = 1;
    pointer = 0;
    lifebar = 0;
    shielded = 0;
    canshield = 0;
    spr_normal = spr_shield = sprite_index;
    flip = 1;
    dir = w.random().random(1) < 0.5 ? -1 : 1;
    canfire = 0;
    canfiremax = kCanfireMax;
    if (kind == kHover2) {
        shielded = 1;
        canshield = 1;
        flip = 0;
        bulletspr = kSprShotSmallPink;
        bulletspeed = kHover2Speed;
        range = kHover2Range;
        spr_normal = kSprHover2;
        spr_shield = kSprHover2Shield;
        player_range = kHover2Sight;
    }
    const double below = ground_below(*this);
    no_ground = below < 0;
    ypos = no_ground ? w.room_height : below;
    y = ypos - height;
    if (flip == 1) image_xscale = dir * std::fabs(image_xscale);
}

void HoverTank::on_room_start() {
    if (no_ground)
        world().report(placed_name(*this) +
                       " has no platform below it; it hovers over the room's bottom");
}

void HoverTank::on_step() {
    rt::World& w = world();
    sprite_index = static_cast<rt::SpriteId>(shielded == 1 ? spr_shield : spr_normal);
    const double ahead = x + kLookAhead * dir;
    const bool wall_ahead = w.position_meeting(ahead, ypos - kWallAbove, kAllPlatWalls);
    const bool ground_ahead = w.position_meeting(ahead, ypos + kGroundBelow, kPlatformBase);
    if (alert > 0) {
        alert -= 1;
        if (alert < kAlertActs) alert = 0;
        if (canshield == 1) shielded = 0;
    } else if (canshield == 1) {
        shielded = 1;
    }
    if (wall_ahead || !ground_ahead) dir = -dir;
    if (shielded == 0) {
        hs = std::clamp(hs + hsa * dir, -hsmax, hsmax);
    } else {
        hs *= kCalmDamp;
        if (std::fabs(hs) < kCalmStop) hs = 0;
    }
    x += hs;
    ang += angs;
    if (ang >= 360) ang -= 360;
    if (hover > 0) hover -= 1;
    height = hover > 0 ? std::min(heighthov, height + 1) : std::max(heightbase, height - 1);
    y = ypos - height - kBob * std::sin(rt::degtorad(ang));
    if (flip == 1) image_xscale = dir * std::fabs(image_xscale);
    if (canfire > 0) canfire -= 1;
    if (canfire <= 0 && alert > kAlertActs && shielded == 0) {
        canfire = canfiremax;
        if (PlayerTarget* p = find_player_target(w)) {
            (void)p;
            const StageState& st = state(w).stage;
            const double mx = x + kMuzzleAhead * dir, my = y - kMuzzleLift;
            const double d =
                hover_fire_direction(rt::point_direction(x, y, st.play_x, st.play_y), dir, range);
            if (LazerFire* b =
                    flyer_shot(*this, mx, my, d, bulletspeed, static_cast<rt::SpriteId>(bulletspr),
                               rt::kNone, kBulletDebris1, kBulletDebris2))
                b->ping = 1;
        }
    }
    if (canturn > 0) canturn -= 1;
    if (alert > kAlertActs && w.random().random(100) > kTurnChance && canturn < 1) {
        if (PlayerTarget* p = find_player_target(w)) {
            dir = x > p->x ? -1 : 1;
            canturn = canturnmax;
        }
    }
}

void hover_hit(EnemyParent& e, bool) {
    auto& t = static_cast<HoverTank&>(e);
    rt::World& w = t.world();
    t.hits -= 1;
    if (t.hits < 1) {
        const double ey = t.y - kExplosionLift;
        create_explosion(w, kExplosion, t.x, ey, 1);
        const rt::SpriteId white = w.sprites().find(kSprDebrisWhite);
        rt::Random& r = w.effects_random();
        for (int i = 0; i < kDebrisPieces; ++i)
            if (rt::Instance* f = w.create(kFragment, t.x, ey)) {
                f->sprite_index = white;
                f->set_motion(r.random(360), r.range(kDebrisSlow, kDebrisFast));
            }
        w.destroy(&t);
        return;
    }
    if (PlayerTarget* p = find_player_target(w)) t.dir = t.x > p->x ? -1 : 1;
    t.hover = t.hovermax;
    enemy_alert(t);
}

void register_hover_tank_kinds(rt::KindRegistry& kinds) {
    for (rt::KindId k : {kHover1, kHover2}) {
        bind<HoverTank>(kinds, k);
        kinds.setting<HoverTank>(k, "hsmax", &HoverTank::hsmax);
        kinds.setting<HoverTank>(k, "range", &HoverTank::range);
    }
}

}  // namespace game
