/*
 * Keeps each pad's open or closed state and finds the pad a traveller comes out of. A pad reads
 * its colour type from its sprite on its first step, so until then it counts as TELEPORT_NONE in a
 * partner search. After that `turnoff` drives everything: whoever writes it closes the pad, and
 * on_step counts it down, swaps the sprite and sets `open` to match.
 */
#include "game/stage/teleports.hpp"

#include "game/combat/outline.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

// Each colour's open look and its rounded looks (none for green).
struct PadLook {
    const char* sprite;
    TeleportType type;
    const char* rounded;  // nullptr: keeps its looks when rounded
};
constexpr PadLook kLooks[] = {
    {kSprTeleportRed, TELEPORT_RED, kSprTeleportRedRounded},
    {kSprTeleportBlue, TELEPORT_BLUE, kSprTeleportBlueRounded},
    {kSprTeleportGreen, TELEPORT_GREEN, nullptr},
    {kSprTeleportPurple, TELEPORT_PURPLE, kSprTeleportPurpleRounded},
};

const PadLook* look_of(const rt::World& world, rt::SpriteId sprite) {
    if (sprite == rt::kNone) return nullptr;
    for (const PadLook& l : kLooks)
        if (world.sprites().find(l.sprite) == sprite) return &l;
    return nullptr;
}

}  // namespace

double teleport_type_of(const rt::World& world, rt::SpriteId sprite) {
    const PadLook* l = look_of(world, sprite);
    return l ? l->type : TELEPORT_NONE;
}

void TeleportPad::on_create() {
    mySprite = sprite_index;
    step = 0;
    turnoffmax = kTeleportClosedFrames;
    turnoff = 0;
    hiteffect = 0;
    rounded = 0;
    closeSprite = world().sprites().find(kSprTeleportClosed);
    type = TELEPORT_NONE;
    open = 1;
    noentry = 0;
    image_speed = kTeleportPulse;
}

void TeleportPad::on_step() {
    rt::World& w = world();
    step += 1;
    if (step == 1) {
        // on_create zeroes `rounded`, so it is read here, on the first step. The type must be
        // settled now as well: below, the sprite may change to a closed or rounded look, and
        // neither is in the `sprite` column that look_of searches.
        const PadLook* l = look_of(w, sprite_index);
        type = l ? l->type : TELEPORT_NONE;
        if (rounded == 1 && l && l->rounded) {
            mySprite = w.sprites().find(l->rounded);
            closeSprite = w.sprites().find(kSprTeleportClosedRounded);
        }
    }
    if (hiteffect > 0) hiteffect -= 1;
    // Written before the countdown, so the value falls from 10 to 9 each step and never reaches 0.
    // If `noentry` is cleared, the pad stays closed for the 9 steps left and then opens.
    if (noentry == 1) turnoff = kTeleportNoEntryHold;
    if (turnoff > 0) {
        turnoff -= 1;
        sprite_index = closeSprite;
        open = 0;
    } else {
        sprite_index = mySprite;
        open = 1;
    }
}

void TeleportPad::on_draw() {
    draw_outline(*this, hiteffect);
}

TeleportPad* teleport_partner(rt::World& world, const TeleportPad& from) {
    TeleportPad* partner = nullptr;
    for (rt::Instance* i : world.all(kTeleportBase)) {
        auto* pad = static_cast<TeleportPad*>(i);
        // No early exit, so the last match wins. With pads A, B and C of one type in that order, A
        // and B both lead to C, and C leads to B.
        if (pad != &from && pad->type == from.type) partner = pad;
    }
    return partner;
}

void register_teleport_kinds(rt::KindRegistry& kinds) {
    bind<TeleportPad>(kinds, kTeleportBase);
    for (rt::KindId k : {kTeleportRed, kTeleportBlue, kTeleportGreen, kTeleportPurple})
        bind<TeleportPad>(kinds, k);
    kinds.setting<TeleportPad>(kTeleportBase, "rounded", &TeleportPad::rounded);
    kinds.setting<TeleportPad>(kTeleportBase, "noentry", &TeleportPad::noentry);
}

}  // namespace game
