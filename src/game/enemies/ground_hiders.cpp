#include "game/enemies/ground_hiders.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/combat/bullets.hpp"
#include "game/combat/effects.hpp"
#include "game/combat/outline.hpp"
#include "game/enemies/enemy_view.hpp"
#include "game/enemies/flyers.hpp"
#include "game/enemies/flying_robots.hpp"
#include "game/enemies/wall_crawlers.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kHits = 40;
constexpr double kExplosion = 48, kExplosionLift = 13;
constexpr double kPodAngle = 30, kPodTurn = 3;  // degrees, degrees a frame
constexpr double kPodTurnWrap = 120;            // the three pods repeat every third of a turn
constexpr double kPodRadius = 18;               // px from the body to a pod
constexpr double kHatchDepth = 20;              // depths behind the pod
constexpr double kHatchChurn = 3;               // frames a frame while it churns
constexpr double kProbeAboveHatch = 20;         // px above the hatch the parked probe restarts
constexpr double kDrawnParked = -100;           // at or above this y the body is parked
constexpr double kDrawLowest = 8;               // px above the hatch it is drawn at lowest
constexpr double kFireAbove = 400;              // alert above which it fires
constexpr double kLongHops = 500;               // alert from which hops may be long
constexpr double kSlowHops = 450;               // alert below which hops go at a third
constexpr int kLongHopSteps = 10;               // half-widths a hop may take
constexpr double kMinHopFrames = 10;
constexpr double kRiseFast = 10, kRiseFastStep = 2, kRiseSlowing = 5;
constexpr double kMuzzleDrop = 8;  // px below the body its shots leave
constexpr rt::SpriteId kShotDebris1 = 23, kShotDebris2 = 22;
constexpr double kStraightDown = 270;

// groundhider1: the V and the bombs.
constexpr double kVolley1 = 25;
constexpr double kVOpenStep = 5, kVOpenMost = 30, kVSpread = 2;
constexpr double kVSpeed = 1.25;
constexpr double kBombInterval = 80;
constexpr double kBombSpeed = 0.5, kBombGravity = 0.04, kBombMaxFall = 2;
constexpr double kBombBounces = 3, kBombBouncesHard = 4;
constexpr double kBombTowards = 1, kBombMaxSide = 1;
constexpr double kBombBurst = 8;

// groundhider2: the fan and the ladder shots.
constexpr double kVolley2 = 45;
constexpr int kFanHalf = 4;
constexpr double kFanStep = 20, kFanSpeed = 1.5;
constexpr double kLadderEvery = 4;  // frames between ladder shots
constexpr double kLadderMuzzleLift = 16;
constexpr double kLadderSpeed = 5, kLadderSpread = 1.5;
constexpr double kLevelCone = 20;  // degrees either side of level within which it fires

LazerFire* pod_shot(GroundHider& g, double x, double y, double dir, double speed,
                    const char* sprite) {
    return flyer_shot(g, x, y, dir, speed, g.world().sprites().find(sprite), rt::kNone,
                      kShotDebris1, kShotDebris2);
}

// The volleys and bombs, counted every frame it is alert enough; shots are made only once
// the body is in the room, so a parked pod's never enter it.
void fire(GroundHider& g) {
    rt::World& w = g.world();
    const StageState& st = state(w).stage;
    const bool in_room = !g.parked();
    const double mx = g.x, my = g.y + kMuzzleDrop;
    if (g.kind == kGroundHider2 && st.play_ladder == 1 && std::fmod(g.step, kLadderEvery) == 0 &&
        in_room) {
        const double a = rt::point_direction(g.x, g.y - kLadderMuzzleLift, st.play_x, st.play_y);
        if (a < kLevelCone || a > 360 - kLevelCone ||
            (a > 180 - kLevelCone && a < 180 + kLevelCone))
            pod_shot(g, g.x, g.y - kLadderMuzzleLift,
                     a + w.random().range(-kLadderSpread, kLadderSpread), kLadderSpeed,
                     kSprEnBullet3);
    }
    count_down(g.canfire);
    if (g.canfire < 1) {
        g.canfire = g.canfiremax;
        if (g.kind == kGroundHider1) {
            g.fireang += kVOpenStep;
            if (g.fireang > kVOpenMost) g.fireang = 0;
            const double open = kVSpread * (g.fireang + kVOpenStep);
            if (in_room)
                for (double side : {-1.0, 1.0})
                    pod_shot(g, mx, my, kStraightDown + side * open, kVSpeed, kSprBulletOrange);
        } else if (in_room) {
            for (int k = -kFanHalf; k <= kFanHalf; ++k)
                pod_shot(g, mx, my, kStraightDown + kFanStep * k, kFanSpeed, kSprBulletOrange);
        }
    }
    if (g.kind != kGroundHider1) return;
    count_down(g.firebounce);
    if (g.firebounce >= 1) return;
    g.firebounce = g.firebouncemax;
    if (!in_room) return;
    if (LazerFire* b = pod_shot(g, mx, my, kStraightDown, kBombSpeed, kSprBounceBomb)) {
        b->gravity = kBombGravity;
        b->gravity_direction = kStraightDown;
        b->maxvspeed = kBombMaxFall;
        b->bounce = 1;
        b->bounces = std::lround(state(w).opt.opt_skill) >= 2 ? kBombBouncesHard : kBombBounces;
        b->bounce_towards = 1;
        b->bounce_towards_accel = kBombTowards;
        b->maxhspeed = kBombMaxSide;
        b->expsz = kBombBurst;
    }
}

// Bursts out of the hatch: the rise starts at the hatch, which goes.
void burst_out(GroundHider& g) {
    rt::World& w = g.world();
    g.rising = kGroundHiderRise;
    g.hiding = 0;
    g.x = g.origx;
    g.y = g.origy;
    g.pointer_offy = 0;
    w.destroy(g.hide_obj);
    g.hide_obj = rt::kNoone;
    if (auto* p = w.find_as<EnemyView>(g.myView)) {
        p->reset_to_x = p->reset_to_y = -1;
        p->sprite_index = w.sprites().find(kSprView4);
    }
    g.sprite_index = g.flysprite;
}

// No other pod of its kind at its height is out or about to come out.
bool turn_to_come_out(GroundHider& g) {
    for (rt::Instance* i : g.world().all(g.kind)) {
        auto* o = static_cast<GroundHider*>(i);
        if (o != &g && o->origy == g.origy && (o->hiding == 0 || o->alerted > 0)) return false;
    }
    return true;
}

}  // namespace

void GroundHider::on_create() {
    rt::World& w = world();
    const bool second = kind == kGroundHider2;
    origx = x;
    origy = y;
    // Parked, its probe has the humanoids' mask (a box 7 to 10 px above its origin), so that
    // aimed low at a player on the floor its hatch lies in it meets him before that floor.
    if (EnemyView* p = enemy_view_create(*this)) {
        p->sprite_index = w.sprites().find(kSprView);
        p->reset_to_x = origx;
        p->reset_to_y = origy - kProbeAboveHatch;
        p->x = p->reset_to_x;
        p->y = p->reset_to_y;
    }
    hits = kHits;
    exp_size = kExplosion;
    exp_offsetx = 0;
    exp_offsety = -kExplosionLift;
    viewtrackvert = 1;
    pointer = 0;
    lifebar = 1;
    alert = 0;
    flysprite = second ? kSprGroundHider2Fly : kSprGroundHider1Fly;
    if (!w.sprites().get(flysprite)) flysprite = rt::kNone;
    ang = kPodAngle;
    angs = kPodTurn;
    hiding = 1;
    alerted = rising = flying = 0;
    if (rt::Instance* hatch = w.create(kThingOutline, x, y)) {
        hatch->sprite_index =
            w.sprites().find(second ? kSprGroundHider2Floor : kSprGroundHider1Floor);
        hatch->depth = depth + kHatchDepth;
        hatch->image_speed = 0;
        hide_obj = own_part(*this, hatch->id);
    }
    y_max = origy - kGroundHiderLowest;
    targxp = targx = x;
    targyp = targy = y;
    targp = 0;
    targps = 1;
    sprite_index = flysprite;
    y = kGroundHiderParkY;
    pointer_offy = origy - kGroundHiderParkY;
    canfire = canfiremax = second ? kVolley2 : kVolley1;
    firebounce = firebouncemax = second ? 0 : kBombInterval;
    fireang = 0;
    step = 0;
}

void GroundHider::on_step() {
    rt::World& w = world();
    step += 1;
    count_down(alert);
    if (alert > kFireAbove) fire(*this);
    ang += angs;
    while (ang >= kPodTurnWrap) ang -= kPodTurnWrap;
    while (ang < 0) ang += kPodTurnWrap;
    if (rising > 0) {
        rising -= 1;
        y -= rising > kRiseFast ? kRiseFastStep : rising / kRiseSlowing;
        if (rising <= 0) flying = 1;
    }
    if (alerted > 0) {
        alerted -= 1;
        if (alerted <= 0) burst_out(*this);
    }
    if (alert > 0 && hiding == 1 && alerted == 0 && turn_to_come_out(*this)) {
        alerted = kGroundHiderWait;
        if (rt::Instance* hatch = w.find(hide_obj)) hatch->image_speed = kHatchChurn;
    }
    if (flying != 1) return;
    if (targp == 0) ground_hider_pick_hop(*this);
    targp = std::min(100.0, targp + targps);
    ease(*this, targxp, targyp, targx, targy, targp / 100);
    if (targp >= 100) targp = 0;
}

void ground_hider_pick_hop(GroundHider& g) {
    rt::World& w = g.world();
    g.targxp = g.x;
    g.targyp = g.y;
    const rt::SpriteInfo* s = w.sprites().get(g.sprite_index);
    const double half = s ? s->width / 2.0 : 8;
    const int most = g.alert < kLongHops ? 1 : kLongHopSteps;
    constexpr std::array<double, 4> kDx = {1, 0, -1, 0}, kDy = {0, -1, 0, 1};
    std::array<int, 4> counts{};
    for (int d = 0; d < 4; ++d) {
        for (int k = 1; k <= most; ++k) {
            const double px = g.x + kDx[d] * half * k, py = g.y + kDy[d] * half * k;
            const rt::Box b = w.bbox_at(g, px, py);
            const bool inside = b.x1 >= 0 && b.y1 >= 0 && b.x2 <= w.room_width &&
                                b.y2 <= w.room_height && px >= 0 && px <= w.room_width;
            if (py > g.y_max || !inside || w.place_meeting(g, px, py, kAllPlatWalls)) break;
            counts[d] = k;
        }
    }
    int pick = static_cast<int>(w.random().irandom(3));
    for (int again = 0; again < 2; ++again) {
        const int other = static_cast<int>(w.random().irandom(3));
        if (counts[other] > counts[pick]) pick = other;
    }
    g.targx = std::round(g.x + kDx[pick] * half * counts[pick]);
    g.targy = std::round(g.y + kDy[pick] * half * counts[pick]);
    const double dist = rt::point_distance(g.x, g.y, g.targx, g.targy);
    g.targps = 100 / std::max(kMinHopFrames, dist);
    if (g.alert < kSlowHops) g.targps /= 3;
}

void GroundHider::on_draw() {
    if (y <= kDrawnParked) return;
    const double keep_x = x, keep_y = y, keep_frame = image_index;
    y = std::min(keep_y, origy - kDrawLowest);
    bool body_drawn = false;
    for (int k = 0; k < 3; ++k) {
        const double a = ang + 120 * k;
        if (a > 180 && !body_drawn) {
            x = keep_x;
            image_index = 1;
            draw_outline_no_top(*this, hiteffect);
            body_drawn = true;
        }
        x = keep_x + kPodRadius * std::cos(rt::degtorad(a));
        image_index = a < 180 ? 3 : 2;
        draw_outline_no_top(*this, hiteffect);
    }
    x = keep_x;
    y = keep_y;
    image_index = 0;
    enemy_draw(*this);
    image_index = keep_frame;
}

void register_ground_hider_kinds(rt::KindRegistry& kinds) {
    bind<GroundHider>(kinds, kGroundHider1);
    bind<GroundHider>(kinds, kGroundHider2);
}

}  // namespace game
