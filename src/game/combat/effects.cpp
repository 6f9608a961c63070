#include "game/combat/effects.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/combat/outline.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"

namespace game {

namespace {

// A fragment's own pull: strength (pixels a frame, each frame) and direction (degrees), each a
// base plus a random part.
constexpr double kFragGravityBase = 0.05, kFragGravityRandom = 0.01;
constexpr double kFragGravityDirBase = 268, kFragGravityDirRandom = 4;
// A bounce keeps this share of the falling speed, upwards, and of the sideways speed.
constexpr double kBounceUpShare = 1.0 / 3, kBounceSideShare = 0.7;
constexpr double kDegradeStep = 0.25;  // frames a frame
// A trail piece: scattered this far each way from the fragment (pixels), one depth behind, its
// frame kept within 0 to kTrailLastFrame.
constexpr double kTrailScatter = 0.5;
constexpr double kTrailDepthBehind = 1;
constexpr double kTrailLastFrame = 8;

// The shot-landing flash: its angles, its offset from the landing point (pixels right, and
// up to this far down) and its animation speed (frames a frame).
constexpr int kLevel = 0, kDiagonal = 45, kUp = 90;
constexpr double kFlashShiftX = 1, kFlashDropMax = 2, kFlashAnim = 0.5;
constexpr double kQuarterTurn = 90;

double flip(rt::Random& r) {
    return r.choose({-1.0, 1.0});
}

// A sprite this instance can play: known and with at least one frame.
bool playable(const rt::Instance& i) {
    const rt::SpriteInfo* s = i.world().sprites().get(i.sprite_index);
    return s && s->frame_count() > 0;
}

}  // namespace

// --- fragment --------------------------------------------------------------------------------

void Fragment::on_create() {
    rt::Random& r = world().effects_random();
    gravity = kFragGravityBase + r.random(kFragGravityRandom);
    gravity_direction = kFragGravityDirBase + r.random(kFragGravityDirRandom);
    image_speed = 0;
}

void Fragment::take_over_gravity() {
    // The first time whatever the maker left (none included); later only a gravity set anew.
    if (took_gravity_ && gravity == 0) return;
    fall_gravity_ = gravity;
    fall_direction_ = gravity_direction;
    gravity = 0;
    took_gravity_ = true;
}

bool Fragment::bounces() {
    if (vspeed() <= 0) return false;
    rt::World& w = world();
    return w.place_meeting(*this, x, y, kPlatformBase, kWallParent);
}

void Fragment::leave_trail() {
    rt::World& w = world();
    rt::Random& r = w.effects_random();
    rt::Instance* t = w.create(kLazerTrail, x + r.range(-kTrailScatter, kTrailScatter),
                               y + r.range(-kTrailScatter, kTrailScatter));
    if (!t) return;
    t->sprite_index = trail;
    // One frame back or on, staying put twice as likely; animating at one of four speeds
    // (frames a frame).
    const double frame = image_index + std::round(r.random(2)) - 1;
    t->image_index = std::clamp(frame, 0.0, kTrailLastFrame);
    t->image_speed = r.choose({0.5, 0.75, 0.66, 0.4});
    t->depth = depth + kTrailDepthBehind;
    t->image_xscale = flip(r);
    t->image_yscale = flip(r);
}

void Fragment::on_step() {
    rt::World& w = world();
    take_over_gravity();
    if (bounces()) {
        set_vspeed(-vspeed() * kBounceUpShare);
        set_hspeed(hspeed() * kBounceSideShare);
        if (-vspeed() < kFragmentWeakBounce) {
            w.destroy(this);
            return;
        }
    }
    // Gravity before the cap, so the motion that follows never exceeds it.
    if (fall_gravity_ != 0) motion_add(fall_direction_, fall_gravity_);
    if (vspeed() > kFragmentMaxFall) set_vspeed(kFragmentMaxFall);
    if (die > 0) {
        die -= 1;
        if (die <= 0) {
            w.destroy(this);
            return;
        }
    }
    if (degrade > 0) {
        image_index += kDegradeStep;
        if (image_index > kFragmentLastFrame) {
            w.destroy(this);
            return;
        }
    }
    if (trail >= 0) leave_trail();
}

void Fragment::on_end_step() {
    // A piece made during this frame's step moved once before its own first step, with its
    // maker's speed and the runtime's gravity: whatever their order it moved by at most its
    // speed now, so taking back what that speed has above the cap (but never more than it fell)
    // keeps the frame's fall within it.
    const double excess = vspeed() - kFragmentMaxFall;
    if (excess > 0) y -= std::min(excess, std::max(0.0, y - yprevious));
    take_over_gravity();
    if (vspeed() > kFragmentMaxFall) set_vspeed(kFragmentMaxFall);
}

void Fragment::on_alarm(int n) {
    if (n == 0) world().destroy(this);
}

void Fragment::on_animation_end() {
    // A degrading piece whose sprite has fewer frames wraps before passing the last one: it has
    // played its frames all the same.
    if (degrade > 0) world().destroy(this);
}

void Fragment::on_outside_room() {
    world().destroy(this);
}

void Fragment::on_draw() {
    draw_rounded(*this);
}

// --- one-shots -------------------------------------------------------------------------------

void OneShotAnimation::on_step() {
    if (!playable(*this)) world().destroy(this);
}

void OneShotAnimation::on_animation_end() {
    world().destroy(this);
}

void ThingEndAnimation::on_draw() {
    if (rounded == 0)
        draw_rounded(*this);
    else
        draw_rounded_always(*this);
}

void EffGunblaze::on_draw() {
    draw_rounded(*this);
}

void LazerTrail::on_step() {
    if (!playable(*this) || image_speed == 0) world().destroy(this);
}

// --- sprite holders --------------------------------------------------------------------------

void Thing::on_alarm(int n) {
    if (n == 0) world().destroy(this);
}

void ThingOutline::on_draw() {
    draw_outline(*this, hiteffect);
}

// --- the shot-landing flash ------------------------------------------------------------------

rt::Instance* spr_gun_hit(rt::World& world, double x, double y, int angle, double dir) {
    if (angle != kLevel && angle != kDiagonal && angle != kUp) {
        world.report("spr_gun_hit: no flash for a shot at " + std::to_string(angle) + " degrees");
        return nullptr;
    }
    rt::Instance* f = world.create(kEffGunblaze, x, y);
    if (!f) return nullptr;
    rt::Random& r = world.effects_random();
    const rt::SpriteRegistry& s = world.sprites();
    if (angle == kDiagonal) {
        f->sprite_index = r.choose({s.find(kSprHitFlashDiagA), s.find(kSprHitFlashDiagB)});
    } else {
        f->sprite_index = r.choose({s.find(kSprHitFlashA), s.find(kSprHitFlashB)});
        f->image_yscale = flip(r);
        if (angle == kUp) f->image_angle = kQuarterTurn;
    }
    f->image_xscale = angle == kUp ? 1 : dir;
    f->x += kFlashShiftX;
    f->y += r.random(kFlashDropMax);
    f->image_speed = kFlashAnim;
    return f;
}

void register_effect_kinds(rt::KindRegistry& kinds) {
    bind<Fragment>(kinds, kFragment);
    bind<ThingEndAnimation>(kinds, kThingEndAnimation);
    bind<EffGunblaze>(kinds, kEffGunblaze);
    bind<AnimEndDie>(kinds, kAnimEndDie);
    bind<LazerTrail>(kinds, kLazerTrail);
    bind<Thing>(kinds, kThing);
    bind<ThingOutline>(kinds, kThingOutline);
}

}  // namespace game
