#include "game/enemies/shielded_flyers.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/combat/bullets.hpp"
#include "game/combat/outline.hpp"
#include "game/enemies/flyers.hpp"
#include "game/enemies/flying_robots.hpp"
#include "game/enemies/followers.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "runtime/graphics.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr int kFlyerExplosion = 16;
constexpr double kCloseChance = 90;  // closes when random(100) is above this
constexpr double kChanceRange = 100;
constexpr double kZoneSlack = 10;        // px the opening zone reaches above miny, below maxy
constexpr double kBrake = 0.1;           // px a frame the speed falls after the entrance
constexpr double kStopSpeed = 0.5;       // px a frame at or below which it stops
constexpr double kLegFull = 100;         // a wander leg's progress at its end
constexpr double kLegShortest = 10;      // px: a leg is never quicker than this one
constexpr double kFireFlash = 3;         // the gun-flash frame after a volley
constexpr double kFlashFade = 0.25;      // frames a step the flash fades
constexpr double kFewFlyers = 3;         // fewer of the counted kind than this halve reload
constexpr double kFrameStep = 0.25;      // frames a step the flyer opens or folds
constexpr double kProbeStep = 12;        // px a step of the box probes
constexpr double kWallKeep = 12;         // px the box keeps off the walls
constexpr double kHatchSide = 50;        // px either side of the hatch ev_flying1 wanders
constexpr double kFirstVolleyRand = 13;  // ev_flying1 holds 1 + random(13) frames
constexpr double kTellBehind = 10, kTellAhead = 50, kTellSide = 50;  // the tell box, px
constexpr double kShieldFlashShown = 6;  // the shield shows white while its flyer's shield
                                         // flash has more frames left than this
// The bullets.
constexpr double kGunX = 13, kGunY = 3;      // the forward gun, from the position
constexpr double kFlashX = 12, kFlashY = 4;  // its flash
constexpr double kFlashTurn = 90;            // degrees, times the facing
constexpr double kPairX = 13, kPairY = -1;   // ev_flying2_shield's two guns
constexpr double kDown = 270;
constexpr double kAimWobble = 2;                   // degrees either way of a single shot
constexpr double kFanStep = 3;                     // degrees between ev_flying4_shield's shots
constexpr double kBulletSpeed = 3, kFanSpeed = 2;  // px a frame, before the skill scaling
constexpr rt::SpriteId kBulletDebris1Flyer = 10, kBulletDebris2Flyer = 22;

enum class Opens { kAlertZone, kColumn, kZone };  // zone with alert; x alone; zone
enum class Closes { kLeftCraft, kLeftZone };
enum class Volley { kAhead, kDownPair, kFan };

// The numbers of each kind.
struct FlyerRow {
    rt::KindId kind;
    double hits, canfiremax, entrance, proximity;
    double maxmoveh, maxmovev;  // the box's reach from home; 0: the hatch's band
    bool fixed_legs;            // every leg lasts 100 frames
    bool first_volley_rand;     // holds 1 + random(13) frames before its first volley
    const char* shield_sprite;  // a closed shield made at once; nullptr for none
    rt::KindId counted;         // fewer than three of these halve its reload
    Opens opens;
    Closes closes;
    bool opens_first;  // the opening test comes before the closing test
    Volley volley;
};
constexpr FlyerRow kRows[] = {
    {kEvFlying1, 4, 45, 14, 160, 0, 0, false, true, nullptr, kEvFlying1, Opens::kAlertZone,
     Closes::kLeftCraft, false, Volley::kAhead},
    {kEvFlying1Shield, 4, 50, 0, 160, 80, 80, false, false, kSprEvShield32, kEvFlying1,
     Opens::kAlertZone, Closes::kLeftCraft, false, Volley::kAhead},
    {kEvFlying3Shield, 4, 50, 0, 160, 80, 80, false, false, kSprEvShield32, kEvFlying1,
     Opens::kAlertZone, Closes::kLeftCraft, false, Volley::kAhead},
    {kEvFlying2Shield, 15, 60, 0, 32, 25, 25, false, false, kSprEvShield32, kEvFlying2Shield,
     Opens::kColumn, Closes::kLeftCraft, false, Volley::kDownPair},
    {kEvFlying4Shield, 12, 90, 0, 160, 25, 225, true, false, kSprEvShield32b, kEvFlying2Shield,
     Opens::kZone, Closes::kLeftZone, true, Volley::kFan},
};
const FlyerRow& row_of(rt::KindId kind) {
    for (const FlyerRow& r : kRows)
        if (r.kind == kind) return r;
    return kRows[0];
}

bool is_shielded_flyer(const rt::Instance& i) {
    const rt::KindRegistry& k = i.world().kinds();
    return k.descends(i.kind, kEvFlying1) || k.descends(i.kind, kEvFlying1Shield) ||
           k.descends(i.kind, kEvFlying2Shield) || k.descends(i.kind, kEvFlying4Shield);
}

double facing(const ShieldedFlyer& f) {
    return f.image_xscale > 0 ? 1 : -1;
}

// The shield the flyer keeps, when it is still in play.
EnShield* shield_of(ShieldedFlyer& f) {
    rt::Instance* s = f.world().find(f.myShield);
    if (!s || s->destroyed() || s->kind != kEnShield) {
        f.myShield = rt::kNoone;
        return nullptr;
    }
    return static_cast<EnShield*>(s);
}

EnShield* make_shield(ShieldedFlyer& f, const char* sprite, double frame) {
    rt::World& w = f.world();
    auto* s = w.create_as<EnShield>(kEnShield, f.x, f.y);
    if (!s) return nullptr;
    s->parent = f.id;
    s->depth = f.depth - 1;
    s->image_index = frame;
    if (sprite) s->sprite_index = w.sprites().find(sprite);
    f.myShield = own_part(f, s->id);
    return s;
}

// The box of a placed kind: the walls around it, 12 px off, within its reach of home.
void measure_box(ShieldedFlyer& f, const FlyerRow& row) {
    const double left = measure_to_solid(f, f.x, f.y, -kProbeStep, 0, kAllPlatWalls);
    const double right = measure_to_solid(f, f.x, f.y, kProbeStep, 0, kAllPlatWalls);
    const double top = measure_to_solid(f, f.x, f.y, 0, -kProbeStep, kAllPlatWalls);
    const double bottom = measure_to_solid(f, f.x, f.y, 0, kProbeStep, kAllPlatWalls);
    f.maxl = std::max(left + kWallKeep, f.x - row.maxmoveh);
    f.maxr = std::min(right - kWallKeep, f.x + row.maxmoveh);
    f.miny = std::max(top + kWallKeep, f.y - row.maxmovev);
    f.maxy = std::min(bottom - kWallKeep, f.y + row.maxmovev);
}

void close_shield(ShieldedFlyer& f, const FlyerRow& row) {
    EnShield* s = shield_of(f);
    if (!s)
        s = make_shield(f, row.shield_sprite ? row.shield_sprite : kSprEvShield32,
                        kShieldOpenFrame);
    if (s) {
        s->close = 1;
        s->open = 0;
    }
    f.shielded = 1;
}

void open_shield(ShieldedFlyer& f) {
    if (EnShield* s = shield_of(f)) {
        s->open = 1;
        s->close = 0;
    }
    f.shielded = 0;
}

// The opening and closing rules of the kind, from where the hero (or his craft) was last seen.
void shield_rules(ShieldedFlyer& f, const FlyerRow& row) {
    rt::World& w = f.world();
    const StageState& st = state(w).stage;
    const bool in_craft = st.play_in_veh == 1;
    const bool in_x = f.x - f.proximity < st.play_x && st.play_x < f.x + f.proximity;
    const bool in_zone =
        in_x && f.miny - kZoneSlack <= st.play_y && st.play_y <= f.maxy + kZoneSlack;
    auto try_open = [&] {
        if (f.shielded != 1 || !in_craft) return;
        const bool opens = row.opens == Opens::kColumn ? in_x
                           : row.opens == Opens::kZone ? in_zone
                                                       : in_zone && f.alert > 0;
        if (opens) open_shield(f);
    };
    auto try_close = [&] {
        if (f.shielded == 1) return;
        const bool away = row.closes == Closes::kLeftZone ? !in_craft || !in_zone : !in_craft;
        if (away && w.random().random(kChanceRange) > kCloseChance) close_shield(f, row);
    };
    if (row.opens_first) {
        try_open();
        try_close();
    } else {
        try_close();
        try_open();
    }
}

// True when the flyer's own mask at (x, y) would meet a solid it does not meet where it is, or
// would leave the room.
bool blocked_ahead(ShieldedFlyer& f, double x, double y) {
    rt::World& w = f.world();
    const rt::SpriteId kept = f.mask_index;
    f.mask_index = f.my_mask;
    const rt::Box b = w.bbox_at(f, x, y);
    const bool outside = b.x1 < 0 || b.y1 < 0 || b.x2 > w.room_width || b.y2 > w.room_height;
    const bool solid =
        w.place_meeting(f, x, y, kAllPlatWalls) && !w.place_meeting(f, f.x, f.y, kAllPlatWalls);
    f.mask_index = kept;
    return outside || solid;
}

// The free flight and the braking after it. Either ends where the next move would take the
// flyer into a solid or out of the room, and that spot becomes its home.
void entrance_flight(ShieldedFlyer& f) {
    if (f.entrance > 0) {
        f.entrance -= 1;
        if (f.entrance <= 0) {
            f.origx = f.x;
            f.origy = f.y;
        }
    }
    if (f.stopped == 1) return;
    if (f.entrance <= 0) {
        f.set_speed(f.speed() - kBrake);
        if (f.speed() <= kStopSpeed) {
            f.set_speed(0);
            f.stopped = 1;
        }
    }
    if (f.stopped == 0 && blocked_ahead(f, f.x + f.hspeed(), f.y + f.vspeed())) {
        f.set_speed(0);
        f.stopped = 1;
        f.entrance = 0;
        f.origx = f.x;
        f.origy = f.y;
    }
}

void wander(ShieldedFlyer& f, const FlyerRow& row) {
    rt::World& w = f.world();
    if (f.targp == 0) {
        f.targxp = f.x;
        f.targyp = f.y;
        if (f.shielded == 1) {
            f.targx = f.origx;
            f.targy = f.origy;
        } else {
            f.targx = f.maxl + std::round(w.random().random(f.maxr - f.maxl));
            f.targy = f.miny + std::round(w.random().random(f.maxy - f.miny));
        }
        if (!row.fixed_legs)
            f.targps =
                kLegFull / std::max(rt::point_distance(f.x, f.y, f.targx, f.targy), kLegShortest);
    }
    f.targp = std::min(kLegFull, f.targp + f.targps);
    ease(f, f.targxp, f.targyp, f.targx, f.targy, f.targp / kLegFull);
    if (f.targp >= kLegFull) f.targp = 0;
}

LazerFire* flyer_bullet(ShieldedFlyer& f, double x, double y, double dir, double speed) {
    rt::World& w = f.world();
    LazerFire* b = flyer_shot(f, x, y, dir, speed, w.sprites().find(kSprEnBullet3), rt::kNone,
                              kBulletDebris1Flyer, kBulletDebris2Flyer);
    if (b) b->image_xscale = facing(f);
    return b;
}

void volley(ShieldedFlyer& f, const FlyerRow& row) {
    rt::World& w = f.world();
    const double s = facing(f);
    const double ahead = s > 0 ? 0 : 180;
    switch (row.volley) {
        case Volley::kAhead:
            flyer_bullet(f, f.x + kGunX * s, f.y + kGunY,
                         ahead + w.random().random(2 * kAimWobble) - kAimWobble, kBulletSpeed);
            break;
        case Volley::kDownPair:
            for (double side : {-1.0, 1.0})
                if (LazerFire* b =
                        flyer_bullet(f, f.x + kPairX * side, f.y + kPairY, kDown, kBulletSpeed))
                    b->image_angle = kDown;
            break;
        case Volley::kFan:
            for (double turn : {-kFanStep, 0.0, kFanStep})
                flyer_bullet(f, f.x + kGunX * s, f.y + kGunY, ahead + turn, kFanSpeed);
            break;
    }
}

void fire(ShieldedFlyer& f, const FlyerRow& row) {
    if (f.stopped != 1 || f.alert <= 0 || f.shielded == 1) return;
    if (f.canfirerand > 0) {
        f.canfirerand -= 1;
        return;
    }
    f.canfire -= 1;
    if (f.canfire > 0) return;
    volley(f, row);
    f.firing = kFireFlash;
    // Halves round away from zero.
    f.canfire =
        f.world().count(row.counted) < kFewFlyers ? std::round(f.canfiremax / 2) : f.canfiremax;
}

void draw_flash(ShieldedFlyer& f, double x, double y, double angle) {
    rt::World& w = f.world();
    rt::Graphics* g = w.graphics();
    const rt::SpriteId flash = w.sprites().find(kSprEnGunflash);
    if (!g || flash == rt::kNone) return;
    g->draw_sprite_ext(flash, std::floor(f.firing), x, y, 1, 1, angle, rt::kWhite, 1);
}

}  // namespace

// --- The shield ------------------------------------------------------------------------------

void EnShield::on_create() {
    image_speed = 0;
    image_index = 0;
    open = close = 0;
    hiteffect = 0;
}

void EnShield::on_step() {
    rt::World& w = world();
    rt::Instance* p = w.find(parent);
    if (!p || p->destroyed()) {
        w.destroy(this);
        return;
    }
    x = p->x;
    y = p->y;
    if (open == 1) {
        image_index += kShieldFrameStep;
        if (image_index > kShieldOpenFrame) {
            if (is_shielded_flyer(*p)) {
                auto& f = static_cast<ShieldedFlyer&>(*p);
                if (f.myShield == id) f.myShield = rt::kNoone;
            }
            w.destroy(this);
            return;
        }
    }
    if (close == 1) {
        image_index = std::max(0.0, image_index - kShieldFrameStep);
        if (image_index <= 0) close = 0;
    }
}

void EnShield::on_draw() {
    const EnemyParent* f = as_enemy(world().find(parent));
    hiteffect = f && f->shieldeffect > kShieldFlashShown ? 1 : 0;
    draw_outline(*this, hiteffect);
}

// --- The flyers ------------------------------------------------------------------------------

void ShieldedFlyer::on_create() {
    rt::World& w = world();
    const FlyerRow& row = row_of(kind);
    hits = row.hits;
    canfiremax = row.canfiremax;
    canfirerand = row.first_volley_rand ? 1 + std::round(w.random().random(kFirstVolleyRand)) : 0;
    entrance = row.entrance;
    stopped = row.entrance > 0 ? 0 : 1;
    proximity = row.proximity;
    targps = row.fixed_legs ? 1 : 0;
    shielded = 1;
    myShield = rt::kNoone;
    alert = 0;
    pointer = 0;
    lifebar = 0;
    step = 0;
    targp = 0;
    canfire = 0;
    tell_others = 1;
    firing = 0;
    my_mask = mask_index;
    // The step drives the frame: folded at 0, open at the last.
    image_speed = 0;
    image_index = 0;
    const rt::SpriteInfo* spr = w.sprites().get(sprite_index);
    image_max = spr ? std::max(0, spr->frame_count() - 1) : 0;
    DriftFlyer::on_create();
    if (row.maxmoveh == 0) {
        maxl = x - kHatchSide;
        maxr = x + kHatchSide;
    } else {
        measure_box(*this, row);
    }
    if (row.shield_sprite) make_shield(*this, row.shield_sprite, 0);
}

void ShieldedFlyer::on_step() {
    const FlyerRow& row = row_of(kind);
    const StageState& st = state(world()).stage;
    step += 1;
    firing = std::max(0.0, firing - kFlashFade);
    if (alert > 0) alert -= 1;
    if (alert < kFlyerAlertFloor) alert = 0;
    mask_index = shielded == 1 ? world().sprites().find(kSprEvShield32) : my_mask;
    shield_rules(*this, row);
    if (tell_others > 0) ev_flying_tell_others(*this, false);
    image_xscale = st.play_x > x ? 1 : -1;
    dir = image_xscale;
    entrance_flight(*this);
    if (entrance <= 0 && stopped == 1) wander(*this, row);
    fire(*this, row);
    image_index = shielded == 1 ? std::max(0.0, image_index - kFrameStep)
                                : std::min(image_max, image_index + kFrameStep);
}

void ShieldedFlyer::on_draw() {
    const double s = facing(*this);
    if (row_of(kind).volley == Volley::kDownPair) {
        if (firing > 0) {
            draw_flash(*this, x + kPairX, y + kPairY, 0);
            draw_flash(*this, x - kPairX, y + kPairY, 0);
        }
        draw_outline(*this, hiteffect);
        return;
    }
    draw_outline(*this, hiteffect);
    if (firing > 0) draw_flash(*this, x + kFlashX * s, y + kFlashY, kFlashTurn * s);
}

void EvFlying1::on_room_start() {
    if (!placed_by_room(*this)) return;
    world().report(placed_name(*this) +
                   ": a placed ev_flying1 has no band (a flyer hatch gives one); it opens only "
                   "while the craft is at the room's top and may hold the clear");
}

void ev_flying_tell_others(ShieldedFlyer& f, bool force) {
    f.tell_others -= 1;
    if (f.tell_others > 0 && !force) return;
    rt::World& w = f.world();
    const bool right = f.image_xscale > 0;
    const double x1 = right ? f.x - kTellBehind : f.x - kTellAhead;
    const double x2 = right ? f.x + kTellAhead : f.x + kTellBehind;
    const double y1 = f.y - kTellSide, y2 = f.y + kTellSide;
    for (rt::Instance* i : w.all(kEvFlying1Shield)) {
        auto& o = static_cast<ShieldedFlyer&>(*i);
        if (o.destroyed() || o.shielded != 1) continue;
        if (o.x < x1 || o.x > x2 || o.y < y1 || o.y > y2) continue;
        ev_flying_hit(o, true);
    }
}

void ev_flying_hit(EnemyParent& e, bool) {
    auto& f = static_cast<ShieldedFlyer&>(e);
    if (f.shielded == 1) {
        // Told by a neighbour: only a flyer that never opens by approach answers.
        if (f.proximity != 0 || state(f.world()).stage.play_in_veh != 1) return;
        open_shield(f);
        f.tell_others = kTellWait;
        return;
    }
    if (f.hits <= 1) {
        if (EnShield* s = shield_of(f)) f.world().destroy(s);
        f.myShield = rt::kNoone;
    }
    ev_flying_tell_others(f, true);
    enemy_hit_process(f, kFlyerExplosion);
}

void register_shielded_flyer_kinds(rt::KindRegistry& kinds) {
    bind<EvFlying1>(kinds, kEvFlying1);
    for (rt::KindId k : {kEvFlying1Shield, kEvFlying2Shield, kEvFlying3Shield, kEvFlying4Shield})
        bind<ShieldedFlyer>(kinds, k);
    for (rt::KindId k : {kEvFlying1, kEvFlying1Shield, kEvFlying2Shield, kEvFlying4Shield})
        kinds.setting<ShieldedFlyer>(k, "proximity", &ShieldedFlyer::proximity);
    bind<EnShield>(kinds, kEnShield);
}

}  // namespace game
