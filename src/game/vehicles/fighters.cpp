/*
 * The three fighters run on Craft's flight code: each kind_init hands over flight numbers and
 * masks, and each kind_step unfolds or folds the hull by mode, aims the camera and then calls
 * fly(). That call comes last because may_fire and steer work from fire_ready and tilt_want, which
 * must already hold this step's values. A volley creates VBullet instances and gives them speed,
 * depth and sprite. Looks are rolled on effects_random and shot scatter on random(), so cosmetic
 * rolls do not shift the ones that place shots.
 */
#include "game/vehicles/fighters.hpp"

#include <algorithm>
#include <cmath>

#include "game/combat/effects.hpp"
#include "game/combat/outline.hpp"
#include "game/framework/sound.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "game/vehicles/bombers.hpp"
#include "game/vehicles/craft_bullets.hpp"
#include "runtime/graphics.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr BumpLook kFullBump{1, 1, -1, 1, kUpBumpSide};  // the upward fighter's
constexpr double kFlareSpeed = 0.5;                      // frames a frame of a muzzle flare

// A sprite that is not found counts as one frame. The fighter's last frame is then 0, so it has
// nothing to unfold and its guns are free at once.
double sprite_frames(rt::World& w, rt::SpriteId spr) {
    const rt::SpriteInfo* s = w.sprites().get(spr);
    return s ? s->frame_count() : 1;
}

// A shot forward from (bx, by) with its muzzle flare, which drifts with the craft.
void forward_shot(VFighter& f, double bx, double by, double face) {
    rt::World& w = f.world();
    rt::Random& fx = w.effects_random();
    auto* b = static_cast<VBullet*>(w.create(kVBullet, bx, by));
    b->image_xscale = face;
    b->depth = f.depth + 2;
    b->set_hspeed(kShotSpeed * face);
    b->sprite_index = w.sprites().find(kSprVFighterFire);
    // irandom leaves out its bound: 6 gives frames 0 to 5, and the 3 used for the tint gives 0, 1
    // or 2.
    b->image_index = fx.irandom(kShotLooks);
    b->accurate_collision = 1;
    auto* flare = static_cast<ThingEndAnimation*>(w.create(kThingEndAnimation, bx, by));
    flare->image_xscale = face;
    flare->depth = f.depth + 1;
    flare->sprite_index = w.sprites().find(fx.choose({kSprVFlareA, kSprVFlareB}));
    flare->image_index = 0;
    flare->image_speed = kFlareSpeed;
    const int tint = fx.irandom(3);
    flare->image_blend = tint == 0 ? rt::kWhite : tint == 1 ? kFlareYellow : kFlareOrange;
    // Copied once, at the moment of firing; nothing here updates the flare if the craft then
    // brakes.
    flare->set_hspeed(f.xs);
}

}  // namespace

// --- The fighter and the second fighter --------------------------------------------------------

void VFighter::kind_init() {
    // The values are matched by position and are all doubles, so two swapped ones would still
    // compile.
    set_flight({kFighterXsMax, kFighterYsMax, kFighterFallMax, kFighterAccel, kFighterAccel,
                kFighterDecel, kFighterClimbFrames, kFighterReload, kFighterBarHeight,
                kFighterBarStart, kFighterViewFactor});
    firetype = 1;
    mask_wall = world().sprites().find(kSprVFighterWall);
    // Counted from the sprite worn now. The unfolding stops at this count less one, so a later
    // change of sprite would need a new count.
    sprite_length = sprite_frames(world(), sprite_index);
}

// The base runs first because it sets firetype and mask_wall too; called last, it would undo both
// lines below.
void VFighter2::kind_init() {
    VFighter::kind_init();
    firetype = 2;
    mask_wall = world().sprites().find(kSprVFighter2Wall);
}

// Mode 0 unfolds, any other mode folds. With a 9-frame sprite the last frame is 8, so unfolding
// takes 8 / 0.25 = 32 steps; fire_ready is still false on the 32nd and stays true from the 33rd.
void VFighter::kind_step() {
    fire_ready = true;
    // The look-ahead: 80 px ahead of the nose, down with a fast sink, up with a fast climb.
    double tx = x + (image_xscale > 0 ? kFighterLead : -kFighterLead), ty = y;
    if (ys > kFighterLookSpeed || ys < -kFighterLookSpeed) ty += viewoffy * ys;
    // Replaces the offset added just above, so a fast climb looks a fixed 40 px up whatever its
    // speed, while a fast sink looks further down the faster it goes. From -1 to 1 the view stays
    // level.
    if (ys < -kFighterLookSpeed) ty = y - kFighterViewFactor;
    place_camera(tx + viewoffx, ty);
    // Unfolding holds the guns; landing folds back to the first frame.
    const double last = sprite_length - 1;
    if (mode == 0) {
        if (image_index < last) {
            image_index = std::min(last, exact(image_index + kFighterUnfold));
            fire_ready = false;
        }
    } else {
        image_index = std::max(0.0, exact(image_index - kFighterUnfold));
        // The clamp above ends on exactly 0, which this test relies on; landing is allowed only
        // once the hull is fully folded.
        if (image_index == 0) canland = 1;
    }
    fly();
}

// Stunned, the fighter brakes at 0.2 * 0.05 = 0.01 and so slides on. A stun of exactly 1 still
// brakes in full.
double VFighter::brake() const {
    return stun > 1 ? decel * kFighterStunBrake : decel;
}

// Turns to the input unless fire is held; a room may hold the facing.
void VFighter::steer(double dir) {
    // The input becomes the sprite's scale as it is, so it must be -1 or 1 to keep the sprite's
    // size. The fixdir test comes second so that it beats both the input and the fire hold.
    if (dir != 0 && fire == 0) image_xscale = dir;
    if (fixdir != 0) image_xscale = fixdir;
}

void VFighter::volley() {
    rt::World& w = world();
    const double f = image_xscale > 0 ? 1 : -1;
    // Called once for each shot, so the two shots of a pair scatter independently.
    auto scatter = [&w] { return static_cast<double>(w.random().irandom(kShotScatter)); };
    if (firetype == 2) {
        forward_shot(*this, x + kDoubleNose * f + scatter(), y - kDoubleRise, f);
        // Facing right from (100, 50), the first shot starts at x 114 to 116, y 49, and this one
        // at x 111 to 113, y 54.
        forward_shot(*this, x + kDoubleNose * f + scatter() - kDoubleBack * f, y + kDoubleLow, f);
        play_sfx(*this, SFX_FIGHTER_DOUBLE_SHOT, SFX_NO_SOUND);
    } else {
        forward_shot(*this, x + f * (kShotNose + scatter()), y - kShotRise, f);
        play_sfx(*this, SFX_FIGHTER_SHOT, SFX_NO_SOUND);
    }
}

// --- The upward fighter ------------------------------------------------------------------------

void VFighterUp::kind_init() {
    rt::World& w = world();
    set_flight({kFighterXsMax, kFighterYsMax, kFighterFallMax, kFighterUpAccel, kFighterUpAccel,
                kFighterUpDecel, kFighterClimbFrames, kFighterReload, kFighterUpBarHeight,
                kFighterUpBarStart, kFighterUpView});
    mask_wall = rt::kNone;
    // Kept because kind_step swaps sprite_index for the tilt sprite and needs this one back to
    // fold.
    sprite_norm = sprite_index;
    sprite_tilt = w.sprites().find(kSprVFighterUpTilt);
    mask_index = sprite_norm;  // one mask whatever it shows
}

// The sprite worn tells the phase: the normal one unfolds to frame 7 at 0.1 a step, about 70
// steps, then the tilt sprite takes over at its level frame. Without a tilt sprite the craft stays
// on frame 7 and never leans. tilt_want is reset each step, so a step without input heads back to
// level.
void VFighterUp::kind_step() {
    tilt_want = kTiltLevel;
    place_camera(x + viewoffx, y - kFighterUpLook + viewoffy);
    const bool tilting = sprite_tilt != rt::kNone && sprite_index == sprite_tilt;
    if (mode == 0) {
        if (!tilting) {
            image_index = std::min(kFighterUpLast, exact(image_index + kFighterUpUnfold));
            if (image_index >= kFighterUpLast && sprite_tilt != rt::kNone) {
                sprite_index = sprite_tilt;
                image_index = kTiltLevel;
            }
        }
    } else {
        if (tilting) {
            sprite_index = sprite_norm;
            // Tilt frames mean nothing to the fold, so it restarts from 7 and takes 28 steps at
            // 0.25. Left on tilt frame 0, the fold would count as finished at once and set
            // canland.
            image_index = kFighterUpLast;
        }
        image_index = std::max(0.0, exact(image_index - kFighterUnfold));
        if (image_index == 0) canland = 1;
    }
    fly();
}

// Unlike the fighter's share of decel, this is the braking itself, and it already applies at a
// stun of exactly 1.
double VFighterUp::brake() const {
    return stun >= 1 ? kFighterUpStunBrake : decel;
}

// Never turns: leans towards the input while tilting, back to level without.
void VFighterUp::steer(double dir) {
    if (dir < 0) tilt_want = kTiltLeft;
    if (dir > 0) tilt_want = kTiltRight;
    // Until the hull has unfolded only the wish is stored. Going from level (2) to full left (0)
    // takes 8 steps, and min and max stop the lean from overshooting.
    if (sprite_tilt != rt::kNone && sprite_index == sprite_tilt) {
        if (image_index < tilt_want)
            image_index = std::min(tilt_want, exact(image_index + kTiltRate));
        else if (image_index > tilt_want)
            image_index = std::max(tilt_want, exact(image_index - kTiltRate));
    }
}

void VFighterUp::volley() {
    rt::World& w = world();
    for (double dx : {-kUpShotDx, kUpShotDx}) {
        auto* b = static_cast<VBullet*>(w.create(kVBullet, x + dx, y - kUpShotRise));
        b->depth = depth + 1;
        b->set_vspeed(-kShotSpeed);
        b->sprite_index = w.sprites().find(kSprVFireVert);
        b->image_index = w.effects_random().irandom(kShotLooks);
    }
    firing = kUpFlashFrames;
    play_sfx(*this, SFX_FIGHTER_UP_SHOT, SFX_NO_SOUND);
}

// Every bump sounds and rebounds at full speed.
void VFighterUp::bounce_vertical() {
    // bump runs before the sign flips, while ys still points into the obstacle.
    bump(true, kFullBump);
    ys = -ys;
}

void VFighterUp::bounce_horizontal() {
    bump(false, kFullBump);
    xs = -xs;
}

void VFighterUp::kind_draw() {
    rt::World& w = world();
    // firing is both the switch and the frame of the flash. The mirroring is rolled only when
    // there are graphics, so it must stay on effects_random: on random() the game's own rolls
    // would depend on whether anything is drawn.
    if (rt::Graphics* g = w.graphics(); g && firing > 0) {
        const rt::SpriteId flash = w.sprites().find(kSprVBomberGunflash);
        rt::Random& fx = w.effects_random();
        for (double dx : {-kUpFlashLeft, kUpFlashRight})
            g->draw_sprite_ext(flash, firing, x + dx, y - kUpFlashRise, fx.choose({-1.0, 1.0}), -1,
                               0, rt::kWhite, 1);
    }
    draw_outline(*this, hiteffect);
}

void register_fighter_kinds(rt::KindRegistry& kinds) {
    bind<VFighter>(kinds, kVFighter);
    bind<VFighter2>(kinds, kVFighter2);
    bind<VFighterUp>(kinds, kVFighterUp);
}

}  // namespace game
