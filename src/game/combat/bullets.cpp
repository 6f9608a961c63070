#include "game/combat/bullets.hpp"

#include <algorithm>
#include <cmath>

#include "game/combat/effects.hpp"
#include "game/combat/explosions.hpp"
#include "game/combat/outline.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"

namespace game {

namespace {

// Skill speed factors by skill level 0, 1, 2, and the slowest a scaled bullet may fly
// (pixels a frame).
constexpr double kSkillSpeed[] = {0.55, 0.65, 0.8};
constexpr double kMinBulletSpeed = 1;

// Backing out of a surface: pixels a move, and the most moves.
constexpr double kBackOffStep = 2;
constexpr int kBackOffMoves = 5;

// Burst fans (aim and range, degrees): off a wall when moving left (the right half-circle) or
// right (the left half-circle), off a platform when falling (upwards) or rising (downwards),
// and the last landing of a bouncing bullet.
constexpr double kWallLeftAim = 80, kWallLeftRange = -160;
constexpr double kWallRightAim = 100, kWallRightRange = 160;
constexpr double kPlatFallingAim = 10, kPlatRisingAim = 190, kPlatRange = 160;
constexpr double kLastBounceAim = 80, kLastBounceRange = -160;

// A spark on a platform's face is turned this way (degrees): on the top when falling, else the
// bottom.
constexpr double kSparkTopAngle = -90, kSparkBottomAngle = 90;

// The split: nine shots from kSplitFirst to kSplitLast degrees, kSplitStep apart, at
// kSplitSpeed pixels a frame, pulled down by kSplitGravity, falling no faster than
// kSplitMaxFall.
constexpr double kSplitFirst = 30, kSplitLast = 150, kSplitStep = 15;
constexpr double kSplitSpeed = 1.7, kSplitGravity = 0.02, kSplitGravityDir = 270;
constexpr double kSplitMaxFall = 3;

// A trail piece: scattered up to this far each way (pixels), a random frame up to
// kTrailFrameMax, one of two animation speeds (frames a frame) times `trailspd`.
constexpr double kTrailScatter = 0.5;
constexpr int kTrailFrameMax = 2;
constexpr double kTrailAnimA = 0.5, kTrailAnimB = 0.75;

// Drawn one depth behind the bullet (trail, split shots).
constexpr double kDepthBehind = 1;

double flip(rt::Random& r) {
    return r.choose({-1.0, 1.0});
}

void impact_sound(LazerFire& b) {
    play_sfx(b, SFX_IMPACT, b.sfx == 1 ? SFX_NO_SOUND : SFX_DISTANCE_FADE);
}

// A spark (`eff_gunblaze`) of one of the two flash sprites at (x, y).
rt::Instance* spark(rt::World& w, double x, double y) {
    rt::Instance* s = w.create(kEffGunblaze, x, y);
    if (!s) return nullptr;
    const rt::SpriteRegistry& sprites = w.sprites();
    s->sprite_index =
        w.effects_random().choose({sprites.find(kSprHitFlashA), sprites.find(kSprHitFlashB)});
    return s;
}

// The wall case. Returns true when the bullet ended on a wall; otherwise `plat` is the
// platform it meets, if any (looked up in the same pass as the walls).
bool meet_wall(LazerFire& b, rt::Instance*& plat) {
    rt::World& w = b.world();
    if (b.dieOnCollide != 1 || b.bulletsplit != rt::kNone) {
        plat = w.instance_place(b, b.x, b.y, kPlatformBase);
        return false;
    }
    rt::Instance* wall = w.instance_place(b, b.x, b.y, kWallParent, kPlatformBase, plat);
    if (!wall) return false;
    if (b.ping == 0) {
        lazer_accurate_collide(b, kWallParent);
        if (b.hspeed() < 0)
            lazer_explode(b, kWallLeftAim, kWallLeftRange, b.debris1, b.debris2,
                          static_cast<int>(b.expsz));
        else
            lazer_explode(b, kWallRightAim, kWallRightRange, b.debris1, b.debris2,
                          static_cast<int>(b.expsz));
    } else {
        // The face it struck, from the wall's extent (a merged solid is wider than its sprite).
        const rt::Box box = w.bbox(*wall);
        const bool right = b.hspeed() > 0;
        if (rt::Instance* s = spark(w, right ? box.x1 : box.x2, b.y); s && !right)
            s->image_xscale = -1;
    }
    impact_sound(b);
    w.destroy(&b);
    return true;
}

void split(LazerFire& b) {
    rt::World& w = b.world();
    for (double dir = kSplitFirst; dir <= kSplitLast; dir += kSplitStep) {
        auto* s = w.create_as<LazerFire>(kLazerFire, b.x, b.y - b.vspeed());
        if (!s) return;
        s->set_motion(dir, kSplitSpeed);
        s->sprite_index = b.bulletsplit;
        s->trail = rt::kNone;
        s->depth = b.depth + kDepthBehind;
        s->debris1 = b.bulletsplitdebris1;
        s->debris2 = b.bulletsplitdebris2;
        s->gravity = kSplitGravity;
        s->gravity_direction = kSplitGravityDir;
        s->maxvspeed = kSplitMaxFall;
    }
}

// A bounce has brought `bounces` to its end: true when it counted down below 1.
bool last_bounce(LazerFire& b) {
    if (b.bounces <= 0) return false;
    b.bounces -= 1;
    return b.bounces < 1;
}

void leave_trail(LazerFire& b) {
    if (b.trail == rt::kNone) return;
    if (b.trail_freq != 1 && std::fmod(b.step, 2) != 1) return;
    rt::World& w = b.world();
    rt::Random& r = w.effects_random();
    rt::Instance* t = nullptr;
    if (b.trail_random == 0) {
        t = w.create(kLazerTrail, b.x, b.y);
        if (!t) return;
        t->image_index = 0;
        t->image_speed = b.trailspd;
    } else {
        const double dx = r.range(-kTrailScatter, kTrailScatter);
        const double dy = r.range(-kTrailScatter, kTrailScatter);
        t = w.create(kLazerTrail, b.x + dx, b.y + dy);
        if (!t) return;
        t->image_index = r.irandom(kTrailFrameMax);
        t->image_speed = r.choose({kTrailAnimA, kTrailAnimB}) * b.trailspd;
        t->image_xscale = flip(r);
        t->image_yscale = flip(r);
    }
    t->sprite_index = b.trail;
    t->depth = b.depth + kDepthBehind;
}

// The platform cases, `plat` being the platform the bullet meets (or nullptr). Returns false
// when the bullet ended on a platform.
bool meet_platform(LazerFire& b, rt::Instance* plat) {
    rt::World& w = b.world();
    const bool falling = b.vspeed() > 0;
    const bool no_split = b.bulletsplit == rt::kNone;
    const int expsz = static_cast<int>(b.expsz);
    if (plat && b.bounce == 0 && b.dieOnCollide == 1 && no_split) {
        lazer_accurate_collide(b, kPlatformBase);
        if (b.ping == 0) {
            lazer_explode(b, falling ? kPlatFallingAim : kPlatRisingAim, kPlatRange, b.debris1,
                          b.debris2, expsz);
        } else {
            const rt::Box box = w.bbox(*plat);
            if (rt::Instance* s = spark(w, b.x, falling ? box.y1 : box.y2))
                s->image_angle = falling ? kSparkTopAngle : kSparkBottomAngle;
        }
        impact_sound(b);
        w.destroy(&b);
        return false;
    }
    if (plat && b.bounce == 1 && b.gravity > 0 && no_split) {
        if (!falling) return true;
        b.set_vspeed(-b.vspeed());
        if (last_bounce(b)) {
            lazer_accurate_collide(b, kPlatformBase);
            lazer_explode(b, kLastBounceAim, kLastBounceRange, b.debris1, b.debris2, expsz);
            impact_sound(b);
            w.destroy(&b);
            return false;
        }
        if (b.bounce_towards > 0) {
            const GameState& gs = state(w);
            if (gs.stage.play_x > b.x)
                b.set_hspeed(std::min(b.maxhspeed, b.hspeed() + b.bounce_towards_accel));
            else if (gs.stage.play_x < b.x)
                b.set_hspeed(std::max(-b.maxhspeed, b.hspeed() - b.bounce_towards_accel));
        }
        return true;
    }
    if (plat && b.bounce == 1 && b.gravity == 0 && no_split) {
        b.set_vspeed(-b.vspeed());
        if (last_bounce(b)) {
            impact_sound(b);
            w.destroy(&b);
            return false;
        }
        return true;
    }
    if (plat && !no_split) {
        if (b.bulletsplit_type != 1) return true;
        split(b);
        impact_sound(b);
        w.destroy(&b);
        return false;
    }
    leave_trail(b);
    return true;
}

void curve(LazerFire& b) {
    if (b.turnspd == 0) return;
    b.set_direction(b.direction() + b.turnspd);
    if (b.turnaccel > 0) {
        b.turnspd += b.turnaccel;
        if (b.turnspd >= 0) b.turnspd = b.turnaccel = 0;
    } else if (b.turnaccel < 0) {
        b.turnspd += b.turnaccel;
        if (b.turnspd <= 0) b.turnspd = b.turnaccel = 0;
    }
}

}  // namespace

void lazer_init(LazerFire& b) {
    b.step = 0;
    b.player = 0;
    b.adjust_speed_for_skill = 1;
    b.dieOnCollide = 1;
    b.ping = 0;
    b.debris1 = kBulletDebris1;
    b.debris2 = kBulletDebris2;
    b.expsz = 0;
    b.bounce = 0;
    b.bounces = 0;
    b.bounce_towards = 0;
    b.bounce_towards_accel = 0;
    b.maxhspeed = 0;
    b.maxvspeed = 0;
    b.trail = rt::kNone;
    b.trailspd = 1;
    b.trail_freq = 2;
    b.trail_random = 1;
    b.turn_towards = 0;
    b.turnspd = 0;
    b.turnaccel = 0;
    b.speed_max = 0;
    b.speed_accel = 0;
    b.bulletsplit = rt::kNone;
    b.bulletsplit_type = 1;
    b.bulletsplitdebris1 = rt::kNone;
    b.bulletsplitdebris2 = rt::kNone;
    b.mySpacer = rt::kNoone;
    b.destroyWhenHit = 1;
    b.draw_outline = 0;
    b.hiteffect = 0;
    b.sfx = 0;
    b.accurate_collision = 0;
    b.nowalls = 0;
}

void set_bullet_skill_speed(LazerFire& b) {
    // A held beam is placed by its owner every frame: lifting it would make it drift.
    if (b.dieOnCollide == 0 && b.speed() == 0) return;
    const int skill = std::clamp(static_cast<int>(state(b.world()).opt.opt_skill), 0, 2);
    b.set_speed(std::max(kMinBulletSpeed, b.speed() * kSkillSpeed[skill]));
}

void lazer_accurate_collide(LazerFire& b, rt::KindId surface) {
    if (b.accurate_collision != 1) return;
    rt::World& w = b.world();
    const double dir = b.direction();
    int moves = 0;
    do {
        b.x -= rt::lengthdir_x(kBackOffStep, dir);
        b.y -= rt::lengthdir_y(kBackOffStep, dir);
        ++moves;
    } while (moves < kBackOffMoves && w.place_meeting(b, b.x, b.y, surface));
}

bool lazer_step(LazerFire& b) {
    rt::World& w = b.world();
    b.step += 1;
    if (b.step == 1 && b.player == 0 && b.adjust_speed_for_skill == 1) set_bullet_skill_speed(b);
    rt::Instance* plat = nullptr;
    if (meet_wall(b, plat)) return false;
    if (!meet_platform(b, plat)) return false;
    if (b.maxvspeed != 0) b.set_vspeed(std::min(b.vspeed(), b.maxvspeed));
    if (b.turn_towards != 0) {
        const GameState& gs = state(w);
        const double wanted = rt::point_direction(b.x, b.y, gs.stage.play_x, gs.stage.play_y);
        b.set_direction(b.direction() + game::turn_towards(wanted, b.turn_towards, b.direction()));
    }
    if (b.mySpacer != rt::kNoone) {
        if (rt::Instance* s = w.find(b.mySpacer)) {
            s->x = b.x;
            s->y = b.y;
        }
    }
    curve(b);
    if (b.speed_max > 0 && b.speed() < b.speed_max) b.set_speed(b.speed() + b.speed_accel);
    return true;
}

void LazerFire::on_create() {
    lazer_init(*this);
}

void LazerFire::on_step() {
    lazer_step(*this);
}

void LazerFire::on_draw() {
    if (draw_outline == 1)
        game::draw_outline(*this, hiteffect);
    else
        draw_rounded(*this);
}

void LazerFire::on_destroy() {
    if (mySpacer != rt::kNoone) world().destroy(mySpacer);
}

void LazerFire::on_outside_room() {
    world().destroy(this);
}

void LazerFireBounce::on_step() {
    bounce = 1;
    lazer_step(*this);
}

void register_bullet_kinds(rt::KindRegistry& kinds) {
    bind<LazerFire>(kinds, kLazerFire);
    bind<LazerFireBounce>(kinds, kLazerFireBounce);
}

}  // namespace game
