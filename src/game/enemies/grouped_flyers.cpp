#include "game/enemies/grouped_flyers.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/enemies/flyers.hpp"
#include "game/enemies/flying_robots.hpp"
#include "game/framework/game_control.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

// The drift (px, percent of a leg).
constexpr double kLegDone = 100;
constexpr double kRoam = 20;            // px either side of home with the craft in sight
constexpr double kLegPace = 150;        // percent a frame times px: a leg of d px takes d / 1.5
constexpr double kShortestLeg = 10;     // px: shorter legs take as long as this one
constexpr double kSlowLegDiv = 8;       // a jitter leg is this much slower...
constexpr double kSlowLegDivRange = 4;  // ...plus up to this much more
constexpr double kSinkLeast = 0.5;      // the sink share is `sink` times this...
constexpr double kSinkRandom = 0.5;     // ...plus up to this

// The shield's frames: 0 open to 7 closed, a quarter frame a frame.
constexpr double kClosedFrame = 7;
constexpr double kShieldFrameStep = 0.25;
constexpr double kCloseChance = 90;  // random(100) above this: one frame in ten

// The grouped flyer.
constexpr double kFlyerHits = 10;
constexpr double kFlyerReload = 70;   // frames between volleys (scaled by skill)
constexpr double kLossQuicker = 10;   // frames of reload a wave's survivors gain per loss
constexpr double kFireToggle = 50;    // random(100) above this switches the volley's aim
constexpr double kSinkGrouped = 0.5;  // of the way down to the craft's height, times 0.5 to 1
constexpr int kGroupedExplosion = 32;

// The heavy flyer made from ev_flying7.
constexpr double kHeavyHits = 20;
constexpr double kHeavyStyle = 2;

// The volleys: from (x + 2, y + 4), sprite angle 270, one depth behind.
constexpr double kShotDx = 2, kShotDy = 4;
constexpr double kShotAngle = 270;
constexpr rt::SpriteId kShotDebris1 = 10, kShotDebris2 = 22;
constexpr double kDropSpeeds[] = {1.5, 2, 2.5};              // the three-bullet volley
constexpr double kAimScatter = 5;                            // degrees either way at the craft
constexpr double kSpreadDirs[] = {220, 245, 270, 295, 320};  // the five-way spread
constexpr double kSpreadSpeed = 2;

double craft_x(rt::World& w) {
    return state(w).stage.play_x;
}
double craft_y(rt::World& w) {
    return state(w).stage.play_y;
}
bool in_craft(rt::World& w) {
    return state(w).stage.play_in_veh == 1;
}

// `f`'s volley of its style.
void grouped_volley(GroupedFlyer& f) {
    rt::World& w = f.world();
    const double sx = f.x + kShotDx, sy = f.y + kShotDy;
    auto shot = [&](double dir, double speed, rt::SpriteId sprite) {
        if (LazerFire* b =
                flyer_shot(f, sx, sy, dir, speed, sprite, rt::kNone, kShotDebris1, kShotDebris2))
            b->image_angle = kShotAngle;
    };
    if (f.firestyle == kHeavyStyle) {
        const rt::SpriteId orange = w.sprites().find(kSprBulletOrangeLarge);
        for (double dir : kSpreadDirs) shot(dir, kSpreadSpeed, orange);
        return;
    }
    const rt::SpriteId small = w.sprites().find(kSprEnBullet3);
    for (double speed : kDropSpeeds) {
        double dir = kStraightDown;
        if (f.firetype == 1)
            dir = rt::point_direction(sx, sy, craft_x(w), craft_y(w)) +
                  w.random().random(2 * kAimScatter) - kAimScatter;
        shot(dir, speed, small);
    }
}

// The flyers of `group` still in play (the one dying is already gone from the world's lists).
std::vector<GroupedFlyer*> wave(rt::World& w, double group) {
    std::vector<GroupedFlyer*> out;
    for (rt::Instance* i : w.all(kEvFlying6)) {
        auto* f = static_cast<GroupedFlyer*>(i);
        if (f->group == group) out.push_back(f);
    }
    return out;
}

std::string number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The first step's check: a flyer closed by its wave whose lower wave has no flyer would never
// open; it is reported and opens.
void check_wave(GroupedFlyer& f) {
    if (f.shielded != 1 || f.tempshielded != 0) return;
    rt::World& w = f.world();
    if (!wave(w, f.group - 1).empty()) return;
    const std::string name = f.made_for.empty() ? placed_name(f) : f.made_for;
    w.report(name + ": closed in wave " + number(f.group) + " with no flyer in wave " +
             number(f.group - 1) + " to open it; it opens at once");
    f.shielded = 0;
}

// ev_flying7's heavy flyer in its place. Made before the stage's first step, it gets its life bar
// and its reload scaled by skill there with every other enemy; made later, it gets them here.
void become_heavy(HeavyFlyerPlaceholder& p) {
    rt::World& w = p.world();
    auto* f = w.create_as<GroupedFlyer>(kEvFlying6, p.x, p.y);
    if (f) {
        f->firestyle = kHeavyStyle;
        f->hits = kHeavyHits;
        f->lifebar = 1;
        f->shielded = p.shielded;
        f->group = p.group;
        f->depth = p.depth;
        f->sprite_index = w.sprites().find(kSprEvFly7Shield);
        f->made_for = placed_name(p);
        if (p.skill_update == 1) {
            init_lifebar(w, *f);
            set_skill_change(w, *f);
        }
    }
    w.destroy(&p);
}

}  // namespace

// --- The drift ---------------------------------------------------------------------------------

bool below_in_cone(double x, double y, double px, double py) {
    if (px == x && py == y) return false;
    const double dir = rt::point_direction(x, y, px, py);
    return dir > kConeLow && dir < kConeHigh;
}

void advance_leg(DriftFlyer& f, double pace) {
    f.targp = std::min(kLegDone, f.targp + pace);
    ease(f, f.targxp, f.targyp, f.targx, f.targy, f.targp / kLegDone);
    if (f.targp >= kLegDone) f.targp = 0;
}

void drift_leg(DriftFlyer& f, bool in_sight, double sink, double pace_div) {
    rt::World& w = f.world();
    if (f.targp == 0) {
        rt::Random& rnd = w.random();
        f.targxp = f.x;
        f.targyp = f.y;
        if (in_sight) {
            f.targx = std::round(f.origx + rnd.random(2 * kRoam) - kRoam);
            f.targy = f.origy;
            if (craft_y(w) > f.y)
                f.targy = f.origy +
                          (craft_y(w) - f.origy) * sink * (rnd.random(kSinkRandom) + kSinkLeast);
        } else {
            f.targx = f.origx + rnd.choose({-1.0, 0.0, 1.0});
            f.targy = f.origy + rnd.choose({-1.0, 0.0, 1.0});
        }
        const double dist = rt::point_distance(f.x, f.y, f.targx, f.targy);
        f.targps = kLegPace / std::max(dist, kShortestLeg);
        if (!in_sight) f.targps /= kSlowLegDiv + rnd.random(kSlowLegDivRange);
        f.targps /= pace_div;
    }
    advance_leg(f, f.targps);
}

// --- ev_flying6 --------------------------------------------------------------------------------

void GroupedFlyer::on_create() {
    DriftFlyer::on_create();
    hits = kFlyerHits;
    canfiremax = kFlyerReload;
    canfire = 0;
    lifebar = 0;
    pointer = 0;
    image_speed = 0;
}

void GroupedFlyer::on_step() {
    rt::World& w = world();
    step += 1;
    if (alert > 0) alert -= 1;
    if (alert < kDriftAlertFloor) alert = 0;
    if (step == 1) {
        check_wave(*this);
        if (shielded == 1) image_index = kClosedFrame;
    }
    const bool flying = in_craft(w);
    if (shielded == 1) {
        image_index = std::min(kClosedFrame, image_index + kShieldFrameStep);
        if (tempshielded == 1 && flying) tempshielded = shielded = 0;
    }
    // Also in the frame it opened.
    if (shielded != 1) {
        image_index = std::max(0.0, image_index - kShieldFrameStep);
        if (!flying && w.random().random(100) > kCloseChance) shielded = tempshielded = 1;
    }
    const bool in_sight = shielded != 1 && below_in_cone(x, y, craft_x(w), craft_y(w));
    if (shielded != 1) {
        if (canfire > 0) canfire -= 1;
        if (canfire < 1 && in_sight) {
            canfire = canfiremax;
            if (w.random().random(100) > kFireToggle) firetype = 1 - firetype;
            grouped_volley(*this);
        }
    }
    drift_leg(*this, in_sight, kSinkGrouped, 1);
}

void ev_flying6_hit(EnemyParent& e, bool) {
    if (e.shielded == 1) return;
    auto& f = static_cast<GroupedFlyer&>(e);
    const double group = f.group;
    if (!enemy_hit_process(f, kGroupedExplosion)) return;
    rt::World& w = f.world();
    const std::vector<GroupedFlyer*> survivors = wave(w, group);
    if (survivors.empty()) {
        for (GroupedFlyer* next : wave(w, group + 1)) next->shielded = 0;
        return;
    }
    for (GroupedFlyer* s : survivors) s->canfiremax -= kLossQuicker;
}

// --- ev_flying7 --------------------------------------------------------------------------------

void HeavyFlyerPlaceholder::on_room_start() {
    become_heavy(*this);
}

void HeavyFlyerPlaceholder::on_step() {
    become_heavy(*this);
}

void register_grouped_flyer_kinds(rt::KindRegistry& kinds) {
    bind<GroupedFlyer>(kinds, kEvFlying6);
    kinds.setting<GroupedFlyer>(kEvFlying6, "group", &GroupedFlyer::group);
    bind<HeavyFlyerPlaceholder>(kinds, kEvFlying7);
}

}  // namespace game
