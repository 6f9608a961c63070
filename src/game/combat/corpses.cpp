/*
 * Carries dead bodies from their creation to the explosion that removes them. A thrown body flies,
 * bounces and slides, with human_dead_step choosing the phase from its speeds and the `sliding`
 * counter; an electrocuted one bobs in place until alarm 0 fires. Either way the explosion call
 * comes before the destroy, so it is handed a body that still exists.
 */
#include "game/combat/corpses.hpp"

#include <algorithm>

#include "game/combat/outline.hpp"
#include "game/combat/player_damage.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

// What the body lands on: the platform, else the wall, at the point just under its position,
// when the body has not sunk deeper below its top than this frame's fall allows.
rt::Instance* corpse_floor(HumanDead& b) {
    rt::World& w = b.world();
    rt::Instance* floor = w.instance_position(b.x, b.y + 1, kPlatformBase, &b);
    if (!floor) floor = w.instance_position(b.x, b.y + 1, kWallParent, &b);
    // Keeps a body that enters the side of a tall block from being snapped up to its top: at ys 3
    // it may be at most 5.1 pixels below. A platform that is too deep rejects the landing without
    // a wall being tried.
    if (floor && b.y - floor->y > b.ys + kCorpseFloorReach) return nullptr;
    return floor;
}

}  // namespace

void HumanDead::on_create() {
    xs = ys = grav = sliding = player = hiteffect = 0;
    image_speed = 0;
}

void HumanDead::on_step() {
    human_dead_step(*this);
}

void HumanDead::on_outside_room() {
    world().destroy(this);
}

void HumanDead::on_draw() {
    draw_outline(*this, hiteffect);
}

bool human_dead_step(HumanDead& b) {
    rt::World& w = b.world();
    b.y += b.ys;
    const bool in_room = b.y < w.room_height;
    rt::Instance* floor = nullptr;
    if (in_room) {
        floor = corpse_floor(b);
        if (b.xs != 0 && w.place_meeting(b, b.x + b.xs, b.y, kWallParent)) {
            b.xs *= kCorpseWallRebound;
            if (b.sliding == 0) b.image_index = kCorpseBounceFrame;
        }
        b.x += b.xs;
        if (b.sliding == 0)
            b.ys += b.grav;
        else if (b.sliding > kCorpseSlideEnd)
            b.xs *= kCorpseSlideDrag;
        b.ys = std::min(b.ys, kCorpseMaxFall);
    }
    // Whole steps down from 160 let the equality test below hit 100 exactly, 60 steps after the
    // slide began.
    if (b.sliding > kCorpseSlideEnd) b.sliding -= 1;

    const bool landed = floor && b.ys > 0;
    const bool ends = (landed && b.ys < kCorpseRestSpeed && b.sliding == 0) ||
                      b.sliding == kCorpseSlideEnd || (b.sliding > 0 && !floor) || !in_room;
    if (ends) {
        enemy_explode(b);
        w.destroy(&b);
        return false;
    }
    if (landed) {
        b.y = floor->y;
        b.ys *= kCorpseBounce;
        b.xs *= kCorpseBounceDrag;
        // Landing at 3 rebounds at -1.2 and flies on; landing at 1.2 gives -0.48, so the slide
        // starts. With ys 0 and no gravity, `landed` then stays false while sliding.
        if (b.ys > kCorpseWeakBounce) {
            b.ys = 0;
            b.image_index = kCorpseSlideFrame;
            if (b.sliding == 0) b.sliding = kCorpseSlideStart;
        } else {
            b.image_index = kCorpseBounceFrame;
        }
    }
    return true;
}

void PlayerElecDead::on_create() {
    sprite_index = world().sprites().find(kSprPlayerElec);
    image_speed = kElecBodyAnimSpeed;
    cy = y;
    step = 0;
    hiteffect = 0;
    alarm[0] = kElecBodyFrames;
}

void PlayerElecDead::on_step() {
    player_dead_elec_step(*this);
}

void PlayerElecDead::on_alarm(int n) {
    if (n == 0) player_elec_alarm(*this);
}

void PlayerElecDead::on_draw() {
    draw_outline(*this, hiteffect);
}

void player_dead_elec_step(PlayerElecDead& b) {
    b.y -= kElecBodyRise;
    // At 0.25 a frame, the 16th step reaches 4 pixels and returns the body to cy.
    if (b.y <= b.cy - kElecBodyShiver) b.y += kElecBodyShiver;
    b.step += 1;
}

void player_elec_alarm(PlayerElecDead& b) {
    player_explode(b);
    b.world().destroy(&b);
}

void register_corpse_kinds(rt::KindRegistry& kinds) {
    bind<HumanDead>(kinds, kHumanDead);
    bind<HumanDead>(kinds, kHumanDeadPlayer);
    bind<PlayerElecDead>(kinds, kPlayerElecDead);
}

}  // namespace game
