/*
 * Moves the stage hazards a frame at a time and binds each class to its kind. A create records the
 * travel ends or centre and the default speed; the steps then advance a position or angle and snap
 * or wrap it at its limits. Room settings have to land between the two, because the creates reset
 * those fields and the first step, told by `step` being 1, checks or adjusts them. Blocks and the
 * left-right mover also throw jet puffs against their travel, while vehicles pull along a separate
 * trail instance.
 */
#include "game/stage/movers.hpp"

#include <algorithm>
#include <cmath>

#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "runtime/sprite.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

struct Geom {
    double w = 0, h = 0, xoff = 0, yoff = 0;
};

// Size and origin are the sprite's own, with no scale applied. Without a sprite all four are 0,
// and the puff formulas below then start from the mover's own x and y.
Geom geom_of(const rt::Instance& self) {
    const rt::SpriteInfo* s = self.world().sprites().get(self.sprite_index);
    if (!s) return {};
    return {double(s->width), double(s->height), double(s->xorig), double(s->yorig)};
}

// A puff of a jet, one depth behind its maker, drifting at (hs, vs).
void jet_puff(rt::Instance& self, rt::SpriteId spr, double anim, double x, double y, double hs,
              double vs) {
    rt::Instance* p = self.world().create(kThingEndAnimation, x, y);
    if (!p) return;
    p->sprite_index = spr;
    p->image_speed = anim;
    p->image_index = 0;
    p->depth = self.depth + 1;
    p->set_hspeed(hs);
    p->set_vspeed(vs);
}

// Null when the create fails. Callers keep the id, not the pointer, and look it up each step, so a
// trail that is gone is just not moved.
rt::Instance* make_trail(rt::Instance& self, const char* sprite, double depth) {
    rt::Instance* t = self.world().create(kThing, self.x, self.y);
    if (!t) return nullptr;
    t->sprite_index = self.world().sprites().find(sprite);
    t->depth = depth;
    return t;
}

}  // namespace

// --- Up-down blocks ----------------------------------------------------------------------------

void Updown::init(double offset, double fire_every, rt::SpriteId puff) {
    ObstacleBase::on_create();
    y -= kUpdownRise;
    // Taken after the rise, so the block comes back to the raised height and not to the placed
    // one.
    topy = y;
    // The floor below: the probe passes over a ceiling the block is pushed into.
    boty = measure_to_solid(*this, x, topy, 0, kUpdownFoot, kAllPlatWalls) - kUpdownFoot;
    // With a solid closer than the 8 px foot the lower end would lie above the top; the clamp
    // makes the block stay put instead.
    boty = std::max(boty, topy);
    offsety = offset;
    // Skill counts twice, in the base speed and in the factor: 3 * 0.7 = 2.1 at the lowest, 4 *
    // 0.9 = 3.6 in the middle, 4 at the highest.
    spd = alter_speed_for_skill(world(), skill_of(world()) == 0 ? kUpdownSpdLow : kUpdownSpd);
    pat.clear();
    zap.fill(kUpdownWait);
    timespd = kUpdownTimeSpd;
    nextmove = 0;
    moving = 0;
    pati = 0;
    fire = fire_every;
    firespr = puff;
    image_speed = 0;
}

void Updown::on_create() {
    init(0, 2, kJetPuff);
}
void Updown2::on_create() {
    init(0, 1, kJetPuff);
}
void Updown3::on_create() {
    init(kUpdown3Offset, 2, kJetPuffSmall);
}

void Updown::on_step() {
    step += 1;
    // The offset waits for the first step and is clamped again: -3 ends the drop 3 px higher, but
    // never above the top.
    if (step == 1) boty = std::max(boty + offsety, topy);
    // Counts down before the first wait is loaded below, so that wait keeps its full length: 20
    // loaded on step 1 reaches 0 on step 21, and the block moves on that same frame.
    if (nextmove > 0) nextmove -= 1;
    if (step == 1) {
        require_settings(*this, {"pat"}, "waits of 20 frames");
        for (size_t k = 0; k < zap.size(); ++k) {
            const char c = k < pat.size() ? pat[k] : ' ';
            // Just '0' to '3' are read as waits; other characters, and places past the end of the
            // pattern, give 2. "03" thus drops at once, rests 30 frames at the bottom, then 20 at
            // each later stop.
            zap[k] = (c >= '0' && c <= '3') ? c - '0' : kUpdownWait;
        }
        nextmove = zap[0] * timespd;
    }
    // A move starts only from rest, and the end the block stands at picks the direction.
    if (nextmove == 0 && moving == 0) moving = y <= topy ? 1 : -1;
    y += moving * spd;
    bool arrived = false;
    // The snap drops any overshoot: from 100 to 110 at 4 px a frame, y goes 104, 108, then 110 and
    // not 112.
    if (moving > 0 && y >= boty) {
        y = boty;
        arrived = true;
    } else if (moving < 0 && y <= topy) {
        y = topy;
        arrived = true;
    }
    if (arrived) {
        moving = 0;
        // Each arrival uses up one entry, and 7 is followed by 0. As the count is even, even
        // entries time the rests at the top and odd ones those at the bottom.
        pati = std::fmod(pati + 1, kPatternSteps);
        nextmove = zap[static_cast<size_t>(pati)] * timespd;
    }
    // Runs after the move so the puffs leave from the new position. A `fire` of 0 turns them off,
    // 1 puffs every frame and 2 every second one.
    if (fire > 0 && std::fmod(step, fire) == 0) {
        const Geom g = geom_of(*this);
        rt::Random& r = world().effects_random();
        for (int i = -1; i <= 1; i += 2) {
            // The random share less the edge share spreads puffs from 0.4 of the width left of the
            // centre to 0.4 right of it.
            const double px =
                x - g.xoff + g.w / 2 + r.range(0, kPuffSpread * g.w) - kPuffEdge * g.w;
            const double py = y - g.yoff + g.h / 2 + kPuffEdge * g.h * i;
            // The minus sends puffs against the motion: falling at 4 gives -4 / 4 * (0.7 to 1.0),
            // so 0.7 to 1 px a frame upwards. At rest `moving` is 0 and they hang still.
            const double vs =
                -spd * moving / kPuffDrift * (kPuffDriftMin + r.range(0, kPuffDriftRange));
            jet_puff(*this, firespr, kUpdownPuffAnim, px, py, 0, vs);
        }
    }
}

// --- Road vehicles -----------------------------------------------------------------------------

void Vehicle::on_create() {
    ObstacleBase::on_create();
    spd = kVehicleSpd;
    image_index = std::floor(world().effects_random().range(0, kVehicleLooks));
    image_speed = 0;
    if (rt::Instance* t = make_trail(*this, kSprCarSwish, kVehicleTrailDepth)) {
        t->image_xscale = image_xscale;
        trail = t->id;
    }
}

void Vehicle::on_step() {
    rt::World& w = world();
    step += 1;
    // Scaled here and not in the create, so a speed set by the room is reduced too; the default 4
    // becomes 3.
    if (step == 1 && skill_of(w) == 0) spd *= kVehicleLowFactor;
    // The x scale gives both direction and rate: -1 drives left, 2 drives right twice as fast.
    x += spd * image_xscale;
    // The vehicle lands exactly on the opposite limit, which the strict comparisons do not count
    // as past it, so it can't wrap straight back on the next frame.
    if (x < -kVehicleWrap) {
        x = w.room_width + kVehicleWrap;
        image_index = std::floor(w.effects_random().range(0, kVehicleWrapLooks));
    } else if (x > w.room_width + kVehicleWrap) {
        x = -kVehicleWrap;
        image_index = std::floor(w.effects_random().range(0, kVehicleWrapLooks));
    }
    // Placed after the wrap, so the trail jumps sides together with its vehicle.
    if (rt::Instance* t = w.find(trail)) {
        t->x = x - kVehicleTrailDx * image_xscale;
        t->y = y;
    }
}

void VehicleVert::on_create() {
    ObstacleBase::on_create();
    spd = kVehicleVSpd;
    image_index = std::floor(world().effects_random().range(0, kVehicleLooks));
    image_speed = 0;
    // Relies on the depth the base create has just set: 7 + 1 = 8, the depth of the other
    // vehicle's trail.
    if (rt::Instance* t = make_trail(*this, kSprCarSwishV, depth + 1)) {
        t->image_yscale = image_yscale;
        trail = t->id;
    }
}

void VehicleVert::on_step() {
    rt::World& w = world();
    // It moves before the skill change, so its first frame runs at the unscaled speed.
    y += spd * -image_yscale;
    step += 1;
    if (step == 1 && skill_of(w) == 0) spd *= kVehicleLowFactor;
    if (y < -kVehicleWrap) {
        y = w.room_height + kVehicleWrap;
        image_index = std::floor(w.effects_random().range(0, kVehicleLooks));
    } else if (y > w.room_height + kVehicleWrap) {
        y = -kVehicleWrap;
        image_index = std::floor(w.effects_random().range(0, kVehicleLooks));
    }
    if (rt::Instance* t = w.find(trail)) {
        t->x = x;
        t->y = y + kVehicleVTrailDy * image_yscale;
    }
}

// --- Left-right mover --------------------------------------------------------------------------

void LeftRight::on_create() {
    ObstacleBase::on_create();
    movel = measure_to_solid(*this, x, y, -kMoverProbe, 0, kAllPlatWalls);
    // The origin is the left edge, so the right end is the solid's face less the width: a face at
    // 200 stops x at 188.
    mover = measure_to_solid(*this, x, y, kMoverProbe, 0, kAllPlatWalls) - kMoverWidth;
    // In a gap narrower than the mover both ends become the same, and it stays pinned there.
    mover = std::max(mover, movel);
    spd = alter_speed_for_skill(world(), skill_of(world()) == 0 ? kMoverSpdLow : kMoverSpd);
    dir = 1;
    fire = 2;
    firespr = kJetPuffSmall;
}

void LeftRight::on_step() {
    step += 1;
    // A room's `dir` also multiplies the speed until the first end is reached, which sets it to 1
    // or -1.
    x += spd * dir;
    if (x >= mover) {
        x = mover;
        dir = -1;
    }
    // Tested apart from the right end: when both ends coincide both blocks run, leaving `dir` at
    // 1.
    if (x <= movel) {
        x = movel;
        dir = 1;
    }
    if (fire > 0 && std::fmod(step, fire) == 0) {
        const Geom g = geom_of(*this);
        rt::Random& r = world().effects_random();
        // One puff starts at the centre and one 0.4 of the width to its right, whichever way the
        // mover goes.
        for (int i = 0; i <= 1; ++i) {
            const double px = x - g.xoff + g.w / 2 + kPuffEdge * g.w * i;
            const double py =
                y - g.yoff + g.h / 2 + r.range(0, kPuffSpread * g.h) - kPuffEdge * g.h;
            const double hs =
                -spd * dir / kPuffDrift * (kPuffDriftMin + r.range(0, kPuffDriftRange));
            jet_puff(*this, firespr, kMoverPuffAnim, px, py, hs, 0);
        }
    }
}

// --- Mines -------------------------------------------------------------------------------------

void Mine1::on_create() {
    ObstacleBase::on_create();
    origx = x;
    origy = y;
    // Each mine starts at a random whole degree, so neighbours need not bob in step.
    ang = std::floor(world().random().range(0, kMineStartAngMax + 1));
    angs = kMineBobSpeed;
    len = kMineBobHeight;
}

void Mine1::on_step() {
    ang = wrap_degrees(ang + angs);
    // Worked out from the placed height each frame, so no error builds up. At 3 degrees a frame a
    // full bob takes 120 frames, and 90 degrees is 3 px up.
    y = origy - len * std::sin(rt::degtorad(ang));
}

void Mine2::on_create() {
    ObstacleBase::on_create();
    origx = x;
    origy = y;
    ang = spd = rad = 0;
    dup = 0;
}

// Needs the centre in `origx` and `origy`. Since y grows downwards, the minus makes rising angles
// turn anticlockwise on screen.
void Mine2::place() {
    x = origx + rad * std::cos(rt::degtorad(ang));
    y = origy - rad * std::sin(rt::degtorad(ang));
}

void Mine2::on_step() {
    step += 1;
    if (step == 1) {
        // A mine with copies is not asked for `ang`, because its angle is reset to 0 below.
        if (dup > 0)
            require_settings(*this, {"rad", "spd"}, "0");
        else
            require_settings(*this, {"rad", "spd", "ang"}, "0");
    }
    const bool copies = step == 1 && dup > 0;
    if (copies) ang = 0;
    ang = wrap_degrees(ang + spd);
    place();
    if (!copies) return;
    // Too large a count is reported and the mine goes on circling alone.
    if (dup > 359 || !std::isfinite(dup)) {
        report_bad_data(*this, "dup " + std::to_string(dup) + " is more than 359; no copies");
        dup = 0;
        return;
    }
    // The copies take their places now and move from the next frame on, as the original does:
    // each stays exactly `spacing` degrees ahead of it on every frame.
    const double spacing = 360 / (dup + 1);
    const int n = static_cast<int>(dup);
    for (int i = 1; i <= n; ++i) {
        // Made at the centre, because its create records that spot as `origx` and `origy`; the
        // fields follow after the create has zeroed them, and place() then moves it out.
        if (auto* c = world().create_as<Mine2>(kMine2Move, origx, origy)) {
            c->ang = wrap_degrees(std::fmod(ang + spacing * i, 360));
            c->spd = spd;
            c->rad = rad;
            c->dup = 0;
            c->step = 1;  // its set-up is this one's
            c->depth = depth;
            c->place();
        }
    }
    dup = 0;
}

void register_mover_kinds(rt::KindRegistry& kinds) {
    bind<Updown>(kinds, kUpdown1);
    bind<Updown2>(kinds, kUpdown2);
    bind<Updown3>(kinds, kUpdown3);
    bind<Vehicle>(kinds, kVehicle1);
    bind<VehicleVert>(kinds, kVehicleVert);
    bind<LeftRight>(kinds, kLeftRight1);
    bind<Mine1>(kinds, kMine1);
    bind<Mine2>(kinds, kMine2Move);
    for (rt::KindId k :
         {kUpdown1, kUpdown2, kUpdown3, kVehicle1, kVehicleVert, kLeftRight1, kMine1, kMine2Move}) {
        // Lets searches for the hazard kind find these movers while they keep their own kinds.
        if (rt::KindInfo* info = kinds.get_mut(k))
            info->also_found_as.push_back(kInstantDeathHazard);
    }
    for (rt::KindId k : {kUpdown1, kUpdown2, kUpdown3}) {
        kinds.setting<Updown>(k, "pat", &Updown::pat);
        kinds.setting<Updown>(k, "spd", &Updown::spd);
    }
    kinds.setting<Vehicle>(kVehicle1, "spd", &Vehicle::spd);
    kinds.setting<VehicleVert>(kVehicleVert, "spd", &VehicleVert::spd);
    kinds.setting<LeftRight>(kLeftRight1, "spd", &LeftRight::spd);
    kinds.setting<LeftRight>(kLeftRight1, "dir", &LeftRight::dir);
    kinds.setting<Mine2>(kMine2Move, "rad", &Mine2::rad);
    kinds.setting<Mine2>(kMine2Move, "spd", &Mine2::spd);
    kinds.setting<Mine2>(kMine2Move, "ang", &Mine2::ang);
    kinds.setting<Mine2>(kMine2Move, "dup", &Mine2::dup);
}

}  // namespace game
