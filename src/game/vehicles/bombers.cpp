/*
 * Animates, steers the camera for and arms the bomber and the shuttle on top of the shared craft
 * code. Each frame the turning angles become sideways offsets, the hull unfolds or folds, and then
 * fly() moves the craft and may call volley(). The order matters: volley() and kind_draw() read
 * those offsets, and fold() reads the spinstop that the turning has just set before it raises
 * canland, which the shared glide waits for.
 */
#include "game/vehicles/bombers.hpp"

#include <algorithm>
#include <cmath>

#include "game/combat/effects.hpp"
#include "game/combat/outline.hpp"
#include "game/framework/sound.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "game/vehicles/craft_bullets.hpp"
#include "runtime/graphics.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kFullTurn = 360;
constexpr double kEngineStart[4] = {0, 90, 180, 270};

// A circle seen edge-on: 0 degrees gives 1 - 10 = -9 px, 90 gives 1 and 180 gives 11, so angles
// half a turn apart lie on opposite sides of the centre.
double offset_at(double angle) {
    return kGunCentre - kGunRadius * std::cos(angle * M_PI / 180);
}

bool near_rest(double angle) {
    return angle > kRotorHalf - kRotorRest || angle < kRotorRest;
}

void apply_shuttle(VBomber& b) {
    b.xs_max = kShuttleXsMax;
    b.thrust_accel = kShuttleThrust;
    b.move_accel = kShuttleMove;
    b.sprite_index = b.world().sprites().find(kSprVShuttle);
}

// The look-ahead: 32 px below the craft, leading sideways and down or up at speed.
void look_ahead(VBomber& b) {
    double tx = b.x, ty = b.y;
    if (b.xs > kBomberLookSpeed) tx = b.x + kBomberLead;
    if (b.xs < -kBomberLookSpeed) tx = b.x - kBomberLead;
    if (b.ys > kBomberLookSpeed) ty = b.y + kBomberLookDown;
    if (b.ys < -kBomberLookSpeed) ty = b.y - kBomberLookUp;
    b.place_camera(tx + b.viewoffx, ty + b.viewoffy);
}

// The rotor turns over half a turn; landing, it stops once near 0 and stays there.
void turn_rotor(VBomber& b) {
    b.rot += b.rots;
    // At the wrap the two guns trade places, gun1 from the right end to the left and gun2 the
    // reverse, so with one drawn behind the hull and one in front the turn looks unbroken.
    if (b.rot >= kRotorHalf) b.rot -= kRotorHalf;
    // kind_step clears spinstop every frame, so a stopped rotor earns it again here: from 0 it
    // turns to 5, is still near rest and goes back to 0.
    if (b.mode == 1 && near_rest(b.rot)) {
        b.rot = 0;
        b.spinstop = true;
    }
    b.gun1x = offset_at(b.rot);
    b.gun2x = offset_at(b.rot + kRotorHalf);
}

void turn_engines(VBomber& b) {
    if (b.mode == 1 && near_rest(b.enginea[0])) {
        b.spinstop = true;
        std::copy(std::begin(kEngineStart), std::end(kEngineStart), b.enginea.begin());
    } else {
        for (double& a : b.enginea) {
            a += b.rots;
            if (a >= kFullTurn) a -= kFullTurn;
        }
    }
    for (size_t i = 0; i < b.enginea.size(); ++i) b.enginex[i] = offset_at(b.enginea[i]);
}

// Unfolds while flying; folds landing, and may land once folded with its rotor at rest.
void fold(VBomber& b) {
    if (b.mode == 0) {
        // The rounding makes sixty steps of 0.1 end on exactly 6; a sum just short of it would
        // pass this test and add a step too many.
        if (b.image_index < kUnfoldFrames) b.image_index = exact(b.image_index + kUnfoldRate);
    } else {
        b.image_index = std::max(0.0, exact(b.image_index - kFoldRate));
        // The glide has already run this frame, so the craft lands on the next one at the
        // earliest.
        if (b.image_index == 0 && b.spinstop) b.canland = 1;
    }
}

void draw_part(VBomber& b, const char* sprite, double dx) {
    rt::World& w = b.world();
    if (rt::Graphics* g = w.graphics())
        g->draw_sprite(w.sprites().find(sprite), 0, std::round(b.x + dx), std::round(b.y));
}

}  // namespace

void VBomber::kind_init() {
    set_flight({kBomberXsMax, kBomberYsMax, kBomberFallMax, kBomberThrust, kBomberMove,
                kBomberDecel, kCraftClimbFrames, kBomberReload, kBomberBarHeight, 0,
                kBomberViewBelow});
    rot = 0;
    rots = kRotorTurn;
    std::copy(std::begin(kEngineStart), std::end(kEngineStart), enginea.begin());
    enginex.fill(0);
    gun1x = gun2x = 0;
}

void VBomber::kind_step() {
    spinstop = false;
    // Creation runs kind_init before the maker can set shuttle, so the shuttle's values wait for
    // the first step, which v_step has already counted as 1.
    if (step == 1 && shuttle == 1) apply_shuttle(*this);
    look_ahead(*this);
    turn_rotor(*this);
    if (shuttle == 1) turn_engines(*this);
    fold(*this);
    fly();
}

void VBomber::volley() {
    rt::World& w = world();
    for (double gx : {gun1x, gun2x}) {
        auto* b = static_cast<VBullet*>(w.create(kVBullet, x + gx, y + kBomberShotDrop));
        b->depth = depth + 1;
        b->sprite_index = w.sprites().find(kSprVFireVert);
        b->image_index = 0;
        b->set_vspeed(kBomberShotSpeed);
        play_sfx(*this, SFX_BOMBER_GUNS, SFX_NO_SOUND);
        auto* flash = static_cast<ThingEndAnimation*>(
            w.create(kThingEndAnimation, b->x + kBomberFlashDx, b->y));
        flash->sprite_index = w.sprites().find(kSprGunflash2);
        flash->image_index = 0;
        flash->image_angle = kBomberFlashAngle;
    }
}

void VBomber::kind_draw() {
    // Parts drawn before the outline lie behind the hull and those after it in front, so an engine
    // changes sides at 180 degrees.
    if (shuttle == 1) {
        for (size_t i = 0; i < enginea.size(); ++i)
            if (enginea[i] < kRotorHalf) draw_part(*this, kSprVShuttleEngine, enginex[i]);
    } else {
        draw_part(*this, kSprVBomberGun, gun1x);
    }
    draw_outline(*this, hiteffect);
    if (shuttle == 1) {
        for (size_t i = 0; i < enginea.size(); ++i)
            if (enginea[i] >= kRotorHalf) draw_part(*this, kSprVShuttleEngine, enginex[i]);
    } else {
        draw_part(*this, kSprVBomberGun, gun2x);
    }
}

void register_bomber_kinds(rt::KindRegistry& kinds) {
    bind<VBomber>(kinds, kVBomber);
}

}  // namespace game
