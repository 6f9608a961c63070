/*
 * Each pad is a small state machine: on_step turns the request flags starthiding and startmaking
 * into a mode, then does that mode's work of raising, sinking or removing the preview, or testing
 * for a boarding hero. Other code only sets flags, so a request takes effect when the pad next
 * steps. The preview is held by handle in my_vehicle and looked up afresh at each use. v_create
 * turns a pad into a real craft and asks the other pads to hide; launchers_start_making asks all
 * of them to raise again.
 */
#include "game/vehicles/launchers.hpp"

#include <cmath>
#include <sstream>

#include "game/combat/outline.hpp"
#include "game/framework/state.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "game/player/player_teleport.hpp"
#include "game/stage/obstacles.hpp"
#include "game/vehicles/bombers.hpp"
#include "game/vehicles/craft.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

// What each type makes: the craft's kind, its height above the pad (besides
// kCraftAbovePad) and the preview it rises as.
struct TypeRow {
    int type;
    rt::KindId kind;
    double offsety;  // px
    const char* preview;
};
// The shuttle shares the bomber's kind and height; only its preview and the flag v_create sets
// tell them apart. The bomber must stay first, as type_row falls back on the first row.
constexpr TypeRow kTypes[] = {
    {kTypeBomber, kVBomber, -8, "spr_v_tolaunch_bomber"},
    {kTypeFighter, kVFighter, -3, "spr_v_tolaunch_fighter"},
    {kTypeShuttle, kVBomber, -8, "spr_v_tolaunch_shuttle"},
    {kTypeFighterUp, kVFighterUp, -6, "spr_v_tolaunch_fighter_up"},
    {kTypeFighter2, kVFighter2, -8, "spr_v_tolaunch_fighter_2"},
};

const TypeRow& type_row(int type) {
    for (const TypeRow& r : kTypes)
        if (r.type == type) return r;
    return kTypes[0];
}

// The kind is checked before the cast, so any other instance gives null instead of being read as a
// pad.
Launcher* as_launcher(rt::Instance& i) {
    if (!i.world().kinds().descends(i.kind, kLauncher)) return nullptr;
    return static_cast<Launcher*>(&i);
}

// The upward fighter never turns: it and its preview always face right.
double facing_of(const Launcher& pad) {
    return pad.craft_type() == kTypeFighterUp ? 1 : pad.v_xscale;
}

// The first step, with the room's settings in place: the type checked, the preview's full
// height and the landing spot, held where a craft can reach it, and the room's size checked.
void first_step(Launcher& pad) {
    rt::World& w = pad.world();
    // NaN is caught by the first test, since it equals nothing, and infinity by the range tests.
    if (pad.type_n != std::floor(pad.type_n) || pad.type_n < kTypeBomber ||
        pad.type_n > kTypeFighter2) {
        std::ostringstream why;
        why << "type_n " << pad.type_n << " names no craft (1 to 5); the pad makes bombers";
        report_bad_data(pad, why.str());
        pad.type_n = kTypeBomber;
    }
    const TypeRow& row = type_row(pad.craft_type());
    const rt::SpriteInfo* s = w.sprites().get(w.sprites().find(row.preview));
    // With no preview sprite the full height is 0, so raise finds a new preview complete on its
    // first step.
    pad.maxh = s ? s->height : 0;
    // A bomber pad at y 200 lands its craft at 200 - 7 - 8 + 1 = 186, while v_create makes it at
    // 200 - 8 - 8 = 184.
    pad.veh_off_y = pad.y - kPadTop + row.offsety + kLandingBelowMade;
    pad.veh_off_x = pad.x;
    if (w.room_width < kCraftViewW || w.room_height < kCraftViewH) {
        std::ostringstream why;
        why << "the room is " << w.room_width << " by " << w.room_height
            << ", smaller than a craft's view of " << kCraftViewW << " by " << kCraftViewH;
        report_bad_data(pad, why.str());
    }
    const double lo = kCraftConfine;
    const double hi_x = w.room_width - kCraftConfine, hi_y = w.room_height - kCraftConfine;
    if (pad.veh_off_x < lo || pad.veh_off_x > hi_x || pad.veh_off_y < lo || pad.veh_off_y > hi_y) {
        std::ostringstream why;
        why << "its landing spot (" << pad.veh_off_x << ", " << pad.veh_off_y
            << ") lies closer than " << kCraftConfine
            << " px to the room's edge, where no craft can go; a craft lands at the nearest "
               "spot inside";
        report_bad_data(pad, why.str());
        // std::clamp needs its low bound no higher than its high one. In a room 15 px wide hi_x is
        // 5, below lo, so the max makes both bounds 10.
        pad.veh_off_x = std::clamp(pad.veh_off_x, lo, std::max(lo, hi_x));
        pad.veh_off_y = std::clamp(pad.veh_off_y, lo, std::max(lo, hi_y));
    }
}

// Null when the preview is gone or the handle names another kind; callers must handle that.
VToLaunch* preview_of(Launcher& pad) {
    rt::Instance* i = pad.world().find(pad.my_vehicle);
    if (!i || !i->world().kinds().descends(i->kind, kVToLaunch)) return nullptr;
    return static_cast<VToLaunch*>(i);
}

VToLaunch* make_preview(Launcher& pad) {
    rt::World& w = pad.world();
    auto* v = static_cast<VToLaunch*>(w.create(kVToLaunch, pad.x, 0));
    v->sprite_index = w.sprites().find(type_row(pad.craft_type()).preview);
    v->image_index = 0;
    v->image_speed = 0;
    v->image_xscale = facing_of(pad);
    const rt::SpriteInfo* s = w.sprites().get(v->sprite_index);
    v->w = s ? s->width : 0;
    // After a landing the preview starts at full height, so raise makes the pad ready in that same
    // step.
    v->h = pad.justlanded == 1 ? pad.maxh : kPreviewStart;
    v->maxh = pad.maxh;
    v->depth = pad.depth + 1;
    pad.my_vehicle = v->id;
    return v;
}

void show(Launcher& pad, const char* sprite) {
    pad.sprite_index = pad.world().sprites().find(sprite);
}

void place(Launcher& pad, VToLaunch& v) {
    // The sprite's top moves up as more of it is shown, which keeps the lower edge 7 px above the
    // pad's y. The floor keeps it on whole pixels: at y 200 with h 12.3 the top is at 181.
    v.y = pad.y - kPadTop - std::floor(v.h);
}

void remove_preview(Launcher& pad) {
    if (VToLaunch* v = preview_of(pad)) pad.world().destroy(v);
    pad.my_vehicle = rt::kNoone;
}

// A preview that was still sinking is reused and rises from its present height. A new one 30 px
// tall starts at 1 and needs about 290 steps.
void raise(Launcher& pad) {
    VToLaunch* v = preview_of(pad);
    if (!v) v = make_preview(pad);
    if (v->h < pad.maxh) v->h = exact(v->h + kPreviewRise);
    place(pad, *v);
    if (v->h >= pad.maxh) {
        pad.mode = kPadReady;
        show(pad, kSprLauncherG);
        // Left one rise over the full height; place floors it, so 30.1 still stands as 30.
        v->h = exact(pad.maxh + kPreviewRise);
        place(pad, *v);
    }
    // Cleared only now, after on_step has used it to keep v_hits and make_preview to choose the
    // starting height.
    pad.justlanded = 0;
}

void sink(Launcher& pad) {
    VToLaunch* v = preview_of(pad);
    // With no preview to sink, the pad just shows its empty look and its mode stays at hiding.
    if (!v) {
        show(pad, kSprLauncherR);
        return;
    }
    v->h = exact(v->h - kPreviewRise);
    place(pad, *v);
    if (v->h <= 0) {
        pad.mode = kPadEmpty;
        show(pad, kSprLauncherR);
        remove_preview(pad);
    }
}

// The hero on foot boards a ready pad he overlaps while rising from a jump; a knock-back
// (which also rises) does not board, nor does anything else found as the player.
void boarding_test(Launcher& pad) {
    rt::World& w = pad.world();
    for (rt::Instance* i : w.instance_place_list(pad, pad.x, pad.y, kPlayer)) {
        Player* p = as_player_on_foot(i);
        // Upward speed is negative, so standing or falling (ys of 0 or more) does not board.
        if (!p || p->destroyed() || p->body.ys >= 0 || p->body.mode == MODE_HIT) continue;
        player_enter_vehicle(*p, pad);
        // One boarding uses up the pad, so the rest of the list must not be tried.
        return;
    }
}

}  // namespace

// Checks type_n itself, so it holds even before first_step has corrected the field. The range test
// guards the cast: converting NaN or an oversized double to int is undefined.
int Launcher::craft_type() const {
    const bool whole = type_n == std::floor(type_n);
    return whole && type_n >= kTypeBomber && type_n <= kTypeFighter2 ? static_cast<int>(type_n)
                                                                     : kTypeBomber;
}

void Launcher::on_create() {
    type_n = kTypeBomber;
    step = 0;
    mode = kPadRaising;
    my_vehicle = rt::kNoone;
    origx = x;
    origy = y;
    // Makes the first on_step start a preview without any outside request.
    startmaking = 1;
    starthiding = 0;
    justlanded = 0;
    v_xscale = 1;
    v_hits = 1;
    hiteffect = 0;
    sprite_index = world().sprites().find(kSprLauncherA);
    image_speed = kPadAnimSpeed;
}

void Launcher::on_step() {
    step += 1;
    // Must come before the requests: raise needs the full height and a valid type.
    if (step == 1) first_step(*this);
    if (starthiding == 1) {
        show(*this, kSprLauncherR);
        mode = kPadHiding;
        starthiding = 0;
    }
    // Handled after starthiding so that it wins when both are set; both flags are cleared, so no
    // hide is left over for the next step.
    if (startmaking == 1) {
        show(*this, kSprLauncherA);
        mode = kPadRaising;
        startmaking = 0;
        // A pad not just landed on offers a full craft again; after a landing the stored share of
        // hits is kept.
        if (justlanded == 0) v_hits = 1;
    }
    // v_create only sets the mode, so the old preview goes here, on the pad's next step. The tests
    // are separate ifs, not a chain: a pad that raise has just made ready can be boarded in the
    // same step.
    if (mode == kPadEmpty) remove_preview(*this);
    if (mode == kPadRaising) raise(*this);
    if (mode == kPadHiding) sink(*this);
    if (mode == kPadReady) boarding_test(*this);
}

void Launcher::on_draw() {
    draw_outline(*this, hiteffect);
}

void Launcher::on_destroy() {
    remove_preview(*this);
}

void VToLaunch::on_draw() {
    draw_outline_part(*this, w, h);
}

bool v_create(rt::Instance& pad_instance, double /*hits*/) {
    Launcher* pad = as_launcher(pad_instance);
    if (!pad) return false;
    rt::World& w = pad->world();
    pad->mode = kPadEmpty;
    show(*pad, kSprLauncherR);
    const int type = pad->craft_type();
    const TypeRow& row = type_row(type);
    auto* craft = static_cast<Craft*>(w.create(row.kind, pad->x, pad->y));
    // The cast holds because the shuttle's row makes a kVBomber; changing that row's kind would
    // break it.
    if (type == kTypeShuttle) static_cast<VBomber*>(craft)->shuttle = 1;
    craft->y = pad->y - kCraftAbovePad + row.offsety;
    craft->image_xscale = facing_of(*pad);
    // Must follow create, which leaves the craft with its full hits. A share of 0.5 of 25 is 12.5,
    // which rounds to 13.
    craft->hits = std::round(craft->hits * pad->v_hits);
    craft->from_launcher = pad->id;
    // This pad is left out: it is already empty, and a hide request would put it in hiding mode.
    for (rt::Instance* i : w.all(kLauncher))
        if (i != pad) static_cast<Launcher*>(i)->starthiding = 1;
    return true;
}

// A pad that is already ready loses nothing: its preview is at full height, so raise makes it
// ready again in the same step.
void launchers_start_making(rt::World& world) {
    for (rt::Instance* i : world.all(kLauncher)) static_cast<Launcher*>(i)->startmaking = 1;
}

void register_launcher_kinds(rt::KindRegistry& kinds) {
    bind<Launcher>(kinds, kLauncher);
    bind<VToLaunch>(kinds, kVToLaunch);
    // Lets a room set type_n by name; first_step checks the value given.
    kinds.setting<Launcher>(kLauncher, "type_n", &Launcher::type_n);
}

}  // namespace game
