#include "game/enemies/sky_floater.hpp"

#include <algorithm>
#include <cmath>

#include "game/combat/bullets.hpp"
#include "game/combat/effects.hpp"
#include "game/enemies/enemy_view.hpp"
#include "game/enemies/flyers.hpp"
#include "game/enemies/followers.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kHits = 40;
constexpr int kExplosion = 32;
constexpr double kCanfireMax = 4;    // frames between shots, before the skill scaling
constexpr double kFullTurn = 360;    // degrees
constexpr double kGunRadius = 5;     // px the gun circles the hull's centre at
constexpr double kGunDepth = 2;      // depths nearer the viewer than the hull
constexpr double kProbeStep = 12;    // px a step of the box probes
constexpr double kSideKeep = 48;     // px the box keeps off the walls to the sides
constexpr double kEndKeep = 24;      // px it keeps off the ceiling and the floor
constexpr double kMaxMove = 160;     // px the box reaches from home on either axis
constexpr double kLegFull = 100;     // a leg's progress at its end (1 a frame)
constexpr double kSwingAlert = 500;  // above this it swings; else it heads home
constexpr double kFireAlert = 450;   // it fires while the alert is above this
constexpr double kAimLift = 5;       // px above the craft it aims
constexpr double kAimWobble = 3;     // degrees either way
// The gun left behind.
constexpr double kLooseGunHits = 20;
constexpr double kLooseGunTopSpeed = 2.5, kLooseGunSteer = 0.03;  // px a frame, px a frame^2
constexpr double kLooseGunBulletSpeed = 1.5;
constexpr double kLooseGunReload = 25;  // frames
constexpr double kLooseGunFrame = 1;    // spr_big_floater_gun's frame for the loose gun

bool heads_home(const SkyFloater& f) {
    return f.targx == f.origx && f.targy == f.origy;
}

void new_leg(SkyFloater& f, double tx, double ty) {
    f.targxp = f.x;
    f.targyp = f.y;
    f.targx = tx;
    f.targy = ty;
    f.targp = 0;
}

void shoot(SkyFloater& f) {
    rt::World& w = f.world();
    const StageState& st = state(w).stage;
    const double aim = rt::point_direction(f.x, f.y, st.play_x, st.play_y - kAimLift) + kAimWobble -
                       w.random().random(2 * kAimWobble);
    if (LazerFire* b = flyer_shot(f, f.gunx, f.guny, aim, f.bulletspeed, f.bulletspr, f.bullettrail,
                                  f.bulletdebris1, f.bulletdebris2))
        b->depth = f.depth - 1;
}

}  // namespace

void SkyFloater::on_create() {
    rt::World& w = world();
    hits = kHits;
    lifebar = 1;
    alert = 0;
    viewtrackvert = 1;
    pointer = 0;
    step = 0;
    image_speed = 1;
    enemy_view_create(*this);
    gunx = x;
    guny = y;
    guna = std::round(w.random().random(kFullTurn));
    gunas = 4;
    if (rt::Instance* g = w.create(kThing, x, y)) {
        g->sprite_index = w.sprites().find(kSprBigFloaterGun);
        g->image_index = 0;
        g->image_speed = 0;
        g->depth = depth - kGunDepth;
        myGun = own_part(*this, g->id);
    }
    const double left = measure_to_solid(*this, x, y, -kProbeStep, 0, kAllPlatWalls);
    const double right = measure_to_solid(*this, x, y, kProbeStep, 0, kAllPlatWalls);
    const double top = measure_to_solid(*this, x, y, 0, -kProbeStep, kAllPlatWalls);
    const double bottom = measure_to_solid(*this, x, y, 0, kProbeStep, kAllPlatWalls);
    maxl = std::max(left + kSideKeep, x - kMaxMove);
    maxr = std::min(right - kSideKeep, x + kMaxMove);
    miny = std::max(top + kEndKeep, y - kMaxMove);
    maxy = std::min(bottom - kEndKeep, y + kMaxMove);
    ntarg = w.random().random(1) < 0.5 ? 1 : -1;
    origx = targxp = targx = x;
    origy = targyp = targy = y;
    targp = 0;
    targps = 1;
    canfire = 0;
    canfiremax = kCanfireMax;
}

void SkyFloater::on_step() {
    rt::World& w = world();
    step += 1;
    if (alert > 0) alert -= 1;
    guna += gunas;
    if (guna >= kFullTurn) guna -= kFullTurn;
    if (targp == 0) {
        if (alert > kSwingAlert) {
            ntarg = -ntarg;
            new_leg(*this, maxl + std::round(w.random().random(maxr - maxl)),
                    ntarg > 0 ? miny : maxy);
        } else {
            new_leg(*this, origx, origy);
        }
    }
    if (alert < kSwingAlert && !heads_home(*this)) new_leg(*this, origx, origy);
    targp = std::min(kLegFull, targp + targps);
    ease(*this, targxp, targyp, targx, targy, targp / kLegFull);
    if (targp >= kLegFull) targp = 0;
    // The gun goes round the hull where the hull now is, so it never trails a fast swing.
    gunx = x + rt::lengthdir_x(kGunRadius, guna);
    guny = y + rt::lengthdir_y(kGunRadius, guna);
    if (rt::Instance* g = w.find(myGun)) {
        g->x = gunx;
        g->y = guny;
    } else {
        myGun = rt::kNoone;
    }
    if (canfire > 0) canfire -= 1;
    if (canfire <= 0 && alert > kFireAlert) {
        shoot(*this);
        canfire = canfiremax;
    }
}

void ev_big_floater_hit(EnemyParent& e, bool) {
    auto& f = static_cast<SkyFloater&>(e);
    rt::World& w = f.world();
    if (!enemy_hit_process(f, kExplosion)) return;
    // Its gun prop went with it (a part); the gun itself carries on.
    Follower* g = make_follower(w, kFollower1, f.gunx, f.guny);
    if (!g) return;
    g->sprite_index = w.sprites().find(kSprBigFloaterGun);
    g->image_index = kLooseGunFrame;
    g->spr_move = kSprFloaterGunMove;
    g->spr_stop = kSprFloaterGunStop;
    g->hits = kLooseGunHits;
    g->maxspd = kLooseGunTopSpeed;
    g->accel = kLooseGunSteer;
    g->bulletspeed = kLooseGunBulletSpeed;
    g->bulletspr = f.bulletspr;
    g->bullettrail = rt::kNone;
    g->bulletdebris1 = f.bulletdebris1;
    g->bulletdebris2 = f.bulletdebris2;
    g->canfire = 0;
    g->canfiremax = kLooseGunReload;
    g->depth = f.depth - kGunDepth;
}

void register_sky_floater_kinds(rt::KindRegistry& kinds) {
    bind<SkyFloater>(kinds, kEvBigFloater);
    kinds.setting<SkyFloater>(kEvBigFloater, "bulletspeed", &SkyFloater::bulletspeed);
}

}  // namespace game
