/*
 * Drives platforms back and forth between two solids. The first begin step measures the bounds and
 * lays the rail; each begin step then picks a side, changes `hspd` and publishes it in `moving`,
 * and the end step applies that same value to x. The split matters: x must not change until riders
 * have had their own step.
 */
#include "game/stage/moving_platforms.hpp"

#include <algorithm>
#include <cmath>

#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "runtime/sprite.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

// The sprite's width and horizontal origin, scaled; 0 without a sprite.
struct Span {
    double width = 0, origin = 0;
};
// A negative scale makes both values negative, so callers must not take the origin side as the
// left.
Span span_of(const MovingPlatform& p) {
    const rt::SpriteInfo* s = p.world().sprites().get(p.sprite_index);
    if (!s) return {};
    return {s->width * p.image_xscale, s->xorig * p.image_xscale};
}

rt::Instance* rail_piece(rt::World& w, double x, double y, rt::SpriteId sprite, double frame,
                         double depth) {
    rt::Instance* t = w.create(kThing, x, y);
    t->sprite_index = sprite;
    t->image_index = frame;
    t->image_speed = 0;
    t->depth = depth;
    return t;
}

}  // namespace

double moving_platform_left(const MovingPlatform& p) {
    const Span s = span_of(p);
    // The smaller end is the left one even when mirrored: x 100, width 64, origin 0 and scale -1
    // give 36 and 100.
    return std::min(p.x - s.origin, p.x - s.origin + s.width);
}

double moving_platform_right(const MovingPlatform& p) {
    const Span s = span_of(p);
    return std::max(p.x - s.origin, p.x - s.origin + s.width);
}

void MovingPlatform::on_create() {
    Platform::on_create();
    // -1 is the mark that makes the first begin step look for the bounds, so it has to be set
    // again here.
    lx = rx = -1;
    maxspeed = kPlatMoveSpeed;
    gap = 0;
    hspd = 0;
    accel = kPlatMoveAccel;
    dir = 1;
    margin = kPlatMoveMargin;
    myShadow = rt::kNoone;
}

void moving_platform_bounds(MovingPlatform& p) {
    rt::World& w = p.world();
    // The probes use the instance's own mask, so it is swapped for the small one and put back
    // before collisions need the platform's real shape. Without the probe sprite the platform's
    // mask is used.
    const rt::SpriteId own_mask = p.mask_index;
    const rt::SpriteId probe = w.sprites().find(kSprProbe8);
    if (probe != rt::kNone) p.mask_index = probe;
    const double left = moving_platform_left(p), right = moving_platform_right(p);
    // The mask extends right from its x, so it starts a full 8 px left of the left edge; the right
    // probe can start on the edge itself.
    p.lx = measure_to_solid(p, left - kPlatMoveProbe, p.y, -kPlatMoveProbe, 0, kAllPlatWalls) +
           kPlatMoveLeftIn;
    p.rx = measure_to_solid(p, right, p.y, kPlatMoveProbe, 0, kAllPlatWalls) - kPlatMoveRightIn;
    p.mask_index = own_mask;

    const rt::SpriteId rail = w.sprites().find(kSprPlatMoveRail);
    rt::Instance* r = rail_piece(w, p.lx - kPlatMoveRailOut, p.y, rail, kRailFrame, kRailDepth);
    // Stretches a single section over the whole span: bounds 90 px apart give (90 + 10) / 8 =
    // 12.5.
    r->image_xscale = (p.rx - p.lx + 2 * kPlatMoveRailOut) / kRailCell;
    rail_piece(w, p.lx - kPlatMoveRailOut, p.y, rail, kRailEndFrame, kRailEndDepth);
    p.myShadow = rail_piece(w, p.x, p.y, rail, kRailMarkerFrame, kRailMarkerDepth)->id;
}

void moving_platform_push(MovingPlatform& p) {
    if (moving_platform_left(p) <= p.lx + p.margin) {
        p.dir = 1;
    } else if (moving_platform_right(p) >= p.rx - p.margin) {
        p.dir = -1;
    }
    // A negative top speed from a room is read as its size.
    const double top = std::abs(p.maxspeed);
    // The speed shifts by `accel` and never flips at once: at 0.1 a frame, 1.5 takes 15 frames to
    // reach 0 and 15 more to reach -1.5. The platform therefore coasts on past the turning point,
    // and `margin` must leave room for that.
    p.hspd = std::clamp(p.hspd + p.dir * p.accel, -top, top);
    p.moving = p.hspd;
}

void MovingPlatform::on_begin_step() {
    if (lx == -1) {
        moving_platform_bounds(*this);
        // Applied after the rail is laid, so `gap` shortens the travel but not the rail.
        lx += gap;
        rx -= gap;
    }
    moving_platform_push(*this);
}

void MovingPlatform::on_end_step() {
    x += hspd;
    if (rt::Instance* marker = world().find(myShadow)) marker->x = x + span_of(*this).width / 2 - 1;
}

void register_moving_platform_kinds(rt::KindRegistry& kinds) {
    bind<MovingPlatform>(kinds, kPlatMoveBase);
    bind<MovingPlatform>(kinds, kPlatMove1);
    kinds.setting<MovingPlatform>(kPlatMoveBase, "gap", &MovingPlatform::gap);
    kinds.setting<MovingPlatform>(kPlatMoveBase, "maxspeed", &MovingPlatform::maxspeed);
}

}  // namespace game
