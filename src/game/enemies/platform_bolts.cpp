/*
 * Links a bolt to its platform by position alone: no handle is kept, so the hit handler searches
 * just above the bolt when it is struck. What it finds is replaced by up to two effect instances,
 * and the bolt goes in either case. Registration gives the releasable platform the ordinary
 * Platform class.
 */
#include "game/enemies/platform_bolts.hpp"

#include "game/combat/explosions.hpp"
#include "game/kind_table.hpp"
#include "game/stage/platforms.hpp"
#include "runtime/sprite.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kLookUp = 8;          // px above the bolt its mask finds the platform
constexpr double kAnimationWidth = 8;  // px, the crumbling animation's own width
constexpr int kExplosion = 8;
constexpr double kRemainsFrame = 1;

}  // namespace

void PlatRelease::on_create() {
    viewtrackvert = 0;
    pointer = 0;
    lifebar = 0;
    hiteffect = 0;
    hiteffectmax = kHitFlashFrames;
    myView = rt::kNoone;
    hits = 1;
}

void platform_release_hit(EnemyParent& e, bool) {
    rt::World& w = e.world();
    // Looked up now: a platform another bolt released earlier in this frame is gone already.
    rt::Instance* plat = w.instance_place(e, e.x, e.y - kLookUp, kPlatformBase);
    create_explosion(w, kExplosion, e.x, e.y, 1);
    if (plat) {
        const rt::Box extent = w.bbox(*plat);
        if (rt::Instance* a = w.create(kThingEndAnimation, extent.x1, extent.y1)) {
            a->sprite_index = w.sprites().find(kSprPlatformDisappear);
            // Only the width is fitted: a platform 32 px wide gives 32 / 8, a scale of 4.
            a->image_xscale = (extent.x2 - extent.x1) / kAnimationWidth;
            a->depth = plat->depth - 1;
        }
        const rt::SpriteInfo* s = w.sprites().get(plat->sprite_index);
        // A one-frame sprite fails 1 > 1 and leaves no remains.
        if (s && s->frame_count() > kRemainsFrame) {
            if (rt::Instance* t = w.create(kThing, plat->x, plat->y)) {
                t->sprite_index = plat->sprite_index;
                t->image_index = kRemainsFrame;
                // Holds the remains on frame 1 instead of animating through the sprite.
                t->image_speed = 0;
                t->image_xscale = plat->image_xscale;
                t->image_yscale = plat->image_yscale;
                t->depth = plat->depth;
            }
        }
        // Destroyed last, since both effects copy from it.
        w.destroy(plat);
    }
    w.destroy(&e);
}

void register_platform_bolt_kinds(rt::KindRegistry& kinds) {
    bind<PlatRelease>(kinds, kPlatRelease);
    bind<Platform>(kinds, kPlatReleasable);
}

}  // namespace game
