/*
 * Runs a craft from its automatic climb to its landing or destruction. Each step v_step does the
 * shared work first: timers, the published position, the search for a pad and the glide onto it;
 * then the kind's own step runs and calls fly() to turn inputs into speed, movement, bounces and
 * shots. Contacts all end in v_hit, which either knocks the craft back or destroys it and its
 * pilot. Two fields steer this flow: mode 1 takes the controls away for the landing, and a
 * destroy_me above 0 stops everything but the countdown to removal.
 */
#include "game/vehicles/craft.hpp"

#include <algorithm>
#include <cmath>

#include "game/combat/bullets.hpp"
#include "game/combat/effects.hpp"
#include "game/combat/explosions.hpp"
#include "game/combat/outline.hpp"
#include "game/combat/player_damage.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "game/player/dropship.hpp"
#include "game/player/humanoid.hpp"
#include "game/player/player.hpp"
#include "game/vehicles/launchers.hpp"
#include "runtime/graphics.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kGrid = 1e6;  // millionths of a pixel

// Bar frames.
constexpr int kBarLeft = 0, kBarEmpty = 1, kBarRight = 2, kBarFill = 3;

// The rooms that hold a turning craft's facing.
constexpr const char* kRoomFixdirBeyond = "rm4_v2";  // beyond kFixdirX
constexpr const char* kRoomFixdirAlways = "rm5_boss";

// The result stops at 0 and does not cross it: 0.1 braked by 0.2 gives 0, not -0.1, so a craft at
// rest doesn't jitter.
double toward_zero(double v, double by) {
    if (v > 0) return std::max(0.0, exact(v - by));
    if (v < 0) return std::min(0.0, exact(v + by));
    return 0;
}

double toward(double v, double target, double by) {
    if (v < target) return std::min(target, exact(v + by));
    if (v > target) return std::max(target, exact(v - by));
    return v;
}

const std::string& room_name(rt::World& w) {
    // The function returns a reference, so the empty name used when there is no room data has to
    // outlive the call.
    static const std::string none;
    const rt::RoomData* r = w.room_data(w.room());
    return r ? r->name : none;
}

Launcher* as_launcher(rt::Instance* i) {
    // The kind is checked before the static_cast, which checks nothing itself; null and other
    // kinds give null.
    if (!i || !i->world().kinds().descends(i->kind, kLauncher)) return nullptr;
    return static_cast<Launcher*>(i);
}

Craft* as_craft(rt::Instance& i) {
    if (!i.world().kinds().descends(i.kind, kVParent)) return nullptr;
    return static_cast<Craft*>(&i);
}

// The landing, once the craft rests folded on its spot: the pilot drops onto the pad's floor,
// the craft goes inert, and every pad raises its preview with the craft's facing and share of
// hits (the pad landed on keeps that share).
void land(Craft& c) {
    rt::World& w = c.world();
    // The drop's facing and target are filled in before player_drop_init runs. It aims at
    // targybase, the pad's own height, and not at targy, where the craft rests.
    auto* drop = static_cast<PlayerDrop*>(w.create(kPlayerDrop, c.x + 1, c.y + 1));
    drop->depth = c.depth - 1;
    const double face = w.random().choose({-1.0, 1.0});
    drop->image_xscale = face;
    drop->dir = face;
    drop->tx = c.targx;
    drop->ty = c.targybase;
    drop->player_drop_init();
    // Set inside v_step, this also keeps the kind's step from running this frame. The next step
    // counts 2 down to 1 and the one after removes the craft.
    c.destroy_me = kCraftInertFrames;
    for (rt::Instance* i : w.all(kLauncher)) {
        auto* pad = static_cast<Launcher*>(i);
        pad->v_xscale = c.image_xscale;
        // A share and not a count: a craft with 2 of 3 hits left hands on 0.667.
        pad->v_hits = c.hits / c.lifebar_orig;
        pad->startmaking = 1;
        if (pad->id == c.targ_launcher) pad->justlanded = 1;
    }
}

// The landing test: over a pad after the climb (its own only once it has been clear of it),
// the craft heads for that pad's spot; the pad it overlaps last decides.
void landing_test(Craft& c) {
    rt::World& w = c.world();
    const auto pads = w.instance_place_list(c, c.x, c.y, kLauncher);
    const bool on_own = std::any_of(
        pads.begin(), pads.end(), [&c](const rt::Instance* p) { return p->id == c.from_launcher; });
    // Tested before the climb check, so getting clear of its own pad during the climb counts, and
    // left_pad then stays 1 for good.
    if (!on_own) c.left_pad = 1;
    if (c.step <= c.init_control) return;
    // The first pad in the list that qualifies wins and ends the search. The test runs again on
    // every later frame, so the target is refreshed while the craft glides.
    for (rt::Instance* i : pads) {
        if (i->id == c.from_launcher && c.left_pad == 0) continue;
        Launcher* pad = as_launcher(i);
        if (!pad) continue;
        c.mode = 1;
        c.targx = pad->veh_off_x;
        c.targy = pad->veh_off_y;
        c.targybase = pad->origy;
        c.targ_launcher = pad->id;
        c.lifebar = 0;
        return;
    }
}

// The glide onto the spot, 1 px a frame on each axis's share; speeds held at 0.
void glide(Craft& c) {
    c.targd = rt::point_direction(c.x, c.y, c.targx, c.targy);
    // Directions count upwards as positive while y grows downwards, hence the minus on the sine
    // below. With the spot 30 px right and 40 px down, the craft moves 0.6 px right and 0.8 px
    // down.
    const double rad = c.targd * M_PI / 180;
    // Less than one glide step away, the axis snaps to the target, so the equality test at the end
    // can succeed. The direction is measured afresh each frame, so the other axis then covers the
    // full 1 px.
    if (c.targx - kCraftGlide < c.x && c.x < c.targx + kCraftGlide)
        c.x = c.targx;
    else
        c.x += kCraftGlide * std::cos(rad);
    if (c.targy - kCraftGlide < c.y && c.y < c.targy + kCraftGlide)
        c.y = c.targy;
    else
        c.y -= kCraftGlide * std::sin(rad);
    // fly() still runs after this in the kind's step; with no speed and no inputs in mode 1 it
    // leaves the craft in place. A knock-back from a hit while landing is dropped here too.
    c.xs = c.ys = 0;
    if (c.x == c.targx && c.y == c.targy && c.canland == 1) land(c);
}

// The frame every craft runs before its kind's step.
void v_step(Craft& c) {
    rt::World& w = c.world();
    StageState& st = state(w).stage;
    st.play_in_veh = 1;
    // Comes before the step count and the landing test, so a landed craft cannot land a second
    // time while it waits to be removed.
    if (c.destroy_me > 0) {
        c.destroy_me -= 1;
        if (c.destroy_me <= 0) w.destroy(&c);  // the destroy event removes the camera target
        return;
    }
    c.step += 1;
    // Published before this frame's movement, so readers get the place where the last step left
    // the craft.
    st.play_x = c.x;
    st.play_y = c.y;
    c.h_show = toward(c.h_show, c.lifebar_offy, kCraftBarEase);
    count_down(c.shield);
    player_set_shield_effect(c.hiteffect, c.shield, c.shield_blink, c.shield_blink_curr,
                             c.shield_blink_max);
    count_down(c.stun);
    // The test comes before the glide, so the craft starts gliding on the very frame it finds a
    // pad.
    landing_test(c);
    if (c.mode == 1) glide(c);
    if (c.destroy_me == 0 && room_name(w) == kRoomFixdirBeyond && c.x > kFixdirX) c.fixdir = 1;
}

// The pilot dies with his craft: a body on foot made where the craft was, with no hits, thrown
// by the usual death (corpse, gun, a life lost). The HUD shows him empty, as on foot.
void pilot_dies(Craft& c) {
    rt::World& w = c.world();
    auto* p = static_cast<Player*>(w.create(kPlayer, c.x, c.y));
    p->hits = 0;
    p->body.shield = 0;
    p->hitDir = w.random().choose({-1.0, 1.0});
    state(w).stage.player_hits = 0;
    player_check_dead(*p, p->hitDir);
}

void hit_sparks(Craft& c, double e) {
    rt::World& w = c.world();
    rt::Random& fx = w.effects_random();
    const rt::SpriteId spr = w.sprites().find(kSprCraftSpark);
    for (int i = 0; i < kCraftHitSparks; ++i) {
        // Each spark starts 4 to 6 px from the craft, within 30 degrees either side of the
        // direction e.
        const double d = kCraftSparkNear + fx.random(kCraftSparkSpread);
        const double a = (e + fx.random(kCraftSparkCone) - kCraftSparkCone / 2) * M_PI / 180;
        auto* s = static_cast<ThingEndAnimation*>(
            w.create(kThingEndAnimation, c.x + d * std::cos(a), c.y - d * std::sin(a)));
        s->sprite_index = spr;
        s->image_index = std::floor(fx.random(3));
        s->image_speed = kCraftSparkSpeed;
    }
}

void contact_hazard(Craft& c, rt::Instance& other) {
    v_hit(c, other, 0);
}

// An enemy that touching does nothing (its no_hit) costs nothing, as on foot.
void contact_enemy(Craft& c, rt::Instance& other) {
    // Anything as_enemy does not recognise gives null and falls through to the hit.
    if (const EnemyParent* e = as_enemy(&other); e && e->no_hit == 1) return;
    v_hit(c, other, 0);
}

void contact_bullet(Craft& c, rt::Instance& other) {
    v_hit(c, other, 1);
}

}  // namespace

double exact(double v) {
    return std::round(v * kGrid) / kGrid;
}

void Craft::on_create() {
    rt::World& w = world();
    GameState& gs = state(w);
    is_vehicle = 1;
    step = 0;
    mode = 0;
    // Both take the same value, so a new craft starts with a full bar whatever veh_hits holds.
    hits = lifebar_orig = gs.veh_hits;
    shield = 0;
    shield_max = kCraftShield;
    shield_blink = shield_blink_curr = 0;
    shield_blink_max = kCraftBlink;
    hiteffect = 0;
    stun = 0;
    viewoffx = viewoffy = 0;
    cam_follow = w.create(kCameraFollow, x, y)->id;
    targx = x;
    targy = y;
    init_control = kCraftClimbFrames;
    destroy_me = 0;
    fixdir = room_name(w) == kRoomFixdirAlways ? 1 : 0;
    jumpfirehelp = firejumphold = 0;
    image_speed = 0;
    image_index = 0;
    // Last, so the kind's values replace the common ones above, such as the frames of climb and
    // the camera offset.
    kind_init();
}

void Craft::on_step() {
    v_step(*this);
    // v_step may have removed the craft or just landed it; the kind's step must not move or
    // animate it after that.
    if (destroyed() || destroy_me > 0) return;
    kind_step();
}

void Craft::on_draw() {
    rt::World& w = world();
    rt::Graphics* g = w.graphics();
    if (g && lifebar == 1) {
        const rt::SpriteId bar = w.sprites().find(kSprCraftBar);
        // With a width of 24 the bar runs from x - 11 to x + 13. The 8 px frames are stretched 3
        // times for the empty bar, and 2 times for the fill at 2 of 3 hits; the two ends go on top
        // unstretched.
        const double left = x + 1 - std::round(lifebar_w / 2);
        const double top = y - h_show;
        g->draw_sprite_ext(bar, kBarEmpty, left, top, lifebar_w / kCraftBarFrame, 1, 0, rt::kWhite,
                           1);
        g->draw_sprite_ext(bar, kBarFill, left, top,
                           hits / lifebar_orig * lifebar_w / kCraftBarFrame, 1, 0, rt::kWhite, 1);
        g->draw_sprite_ext(bar, kBarLeft, left, top, 1, 1, 0, rt::kWhite, 1);
        g->draw_sprite_ext(bar, kBarRight, left + lifebar_w - kCraftBarFrame, top, 1, 1, 0,
                           rt::kWhite, 1);
    }
    kind_draw();
}

void Craft::on_destroy() {
    rt::World& w = world();
    // The target is looked up by handle, as it may already be gone.
    if (rt::Instance* cam = w.find(cam_follow)) w.destroy(cam);
    cam_follow = rt::kNoone;
}

void Craft::kind_draw() {
    draw_outline(*this, hiteffect);
}

void Craft::set_flight(const FlightValues& v) {
    xs_max = v.xs_max;
    ys_max = v.ys_max;
    fall_max = v.fall_max;
    thrust_accel = v.thrust_accel;
    move_accel = v.move_accel;
    decel = v.decel;
    init_control = v.init_control;
    can_fire_max = v.can_fire_max;
    lifebar = 1;
    lifebar_w = kCraftBarWidth;
    lifebar_offy = v.lifebar_offy;
    h_show = v.h_show;
    viewoffy = v.viewoffy;
    shield_max = kCraftShield;
}

void Craft::place_camera(double tx, double ty) {
    if (rt::Instance* cam = world().find(cam_follow)) {
        cam->x = tx;
        cam->y = ty;
    }
}

void Craft::fly() {
    rt::World& w = world();
    GameState& gs = state(w);
    // Cleared every frame, so a stunned or landing craft has no intents and simply brakes.
    lr = ud = fire = jump = 0;
    if (step > init_control) {
        if (stun < 1 && mode == 0)
            player_control(w, lr, ud, fire, jump, jumpfirehelp, firejumphold);
    } else {
        // Up is negative. The climb holds for steps 1 to init_control and ignores the stun, so a
        // hit during it does not stop the thrust.
        jump = 1;
        ud = -1;
    }
    if (ud != 0)
        ys = exact(ys + thrust_accel * ud);
    else
        ys = toward_zero(ys, brake());
    if (lr != 0)
        xs = exact(xs + lr * move_accel);
    else
        xs = toward_zero(xs, brake());
    steer(lr);
    xs = std::clamp(xs, -xs_max, xs_max);
    ys = std::clamp(ys, -ys_max, fall_max);
    // The wall mask applies to the move against solids alone; it is put back at once so that pads
    // and contacts meet the craft's own mask.
    const rt::SpriteId own_mask = mask_index;
    if (mask_wall != rt::kNone) mask_index = mask_wall;
    const SolidMove m = move_avoid_solid(*this, xs, ys, 1, 1);
    mask_index = own_mask;
    if (m.vert_hit) bounce_vertical();
    if (m.horiz_hit) bounce_horizontal();
    confine_room(*this, kCraftConfine, kCraftConfine, xs, ys);
    count_down(can_fire);
    count_down(firing);
    // The reload is counted down before this test. A kind that may not fire also skips the reload
    // and the screen shake.
    if (fire == 1 && may_fire() && can_fire == 0) {
        volley();
        can_fire = can_fire_max;
        gs.screenshake = gs.PLAYER_FIRE_SCREENSHAKE;
    }
}

void Craft::bump_effect(double fx, double fy, double dir_lo, double dir_range, double speed_lo,
                        double speed_range, double depth_off, double grav_share) {
    rt::World& w = world();
    rt::Random& r = w.effects_random();
    const rt::SpriteId spr = w.sprites().find(kSprDebrisWhite);
    auto* f = static_cast<Fragment*>(w.create(kFragment, fx, fy));
    f->sprite_index = spr;
    f->set_motion(dir_lo + r.random(dir_range), speed_lo + r.random(speed_range));
    f->depth = depth + depth_off;
    f->die = std::round(kBumpLife + r.random(kBumpLifeRange));
    // Scales the gravity the fragment got when it was created, so 0.5 makes it fall at half the
    // usual pull.
    f->gravity *= grav_share;
}

void Craft::bump(bool vertical, const BumpLook& look) {
    rt::World& w = world();
    rt::Random& r = w.effects_random();
    play_sfx(*this, SFX_IMPACT, SFX_NO_SOUND);
    for (int i = 0; i < kBumpDebris; ++i) {
        if (vertical) {
            // The sign of the speed tells which side was struck, so bump has to run before the
            // rebound reverses it. Fragments fly away from the solid: down and outwards from a
            // ceiling, up from a floor, right from a wall on the left.
            const bool ceiling = ys < 0;
            const double fx = x + r.random(kBumpSpreadX) - kBumpSpreadX / 2;
            const double fy = ceiling ? y - kBumpCeilingRise : y;
            if (ceiling) {
                const bool right = r.choose({true, false});
                bump_effect(fx, fy, right ? -kBumpCeilingFan : kBumpCeilingLeft, kBumpCeilingFan,
                            look.speed_lo, look.speed_range, look.depth_off, look.grav_share);
            } else {
                bump_effect(fx, fy, kBumpFloorLo, kBumpFloorFan, look.speed_lo, look.speed_range,
                            look.depth_off, look.grav_share);
            }
        } else {
            const bool left = xs < 0;
            const double fx = left ? x - look.side : x + look.side;
            const double fy = y - r.random(kBumpSpreadY);
            if (left)
                bump_effect(fx, fy, kBumpSideLeftHi - kBumpSideFan, kBumpSideFan, look.speed_lo,
                            look.speed_range, look.depth_off, look.grav_share);
            else
                bump_effect(fx, fy, kBumpSideRightLo, kBumpSideFan, look.speed_lo, look.speed_range,
                            look.depth_off, look.grav_share);
        }
    }
}

void Craft::bounce_vertical() {
    // The comparison is strict: at 2 px a frame the craft throws debris and rebounds at 1, while
    // at exactly 1 it rebounds at 0.5 without a sound.
    if (std::fabs(ys) > kBumpSpeed) bump(true, kHalfBump);
    ys = exact(-ys / 2);
}

void Craft::bounce_horizontal() {
    if (std::fabs(xs) > kBumpSpeed) bump(false, kHalfBump);
    xs = exact(-xs / 2);
}

void v_hit(rt::Instance& craft, rt::Instance& attacker, double bullet) {
    Craft* c = as_craft(craft);
    if (!c || c->destroyed()) return;
    rt::World& w = c->world();
    GameState& gs = state(w);
    StageState& st = gs.stage;
    // A landed craft has handed its pilot over: nothing reaches it in its inert frames.
    if (c->destroy_me > 0 || c->shield > 0 || !w.any(kEnemyParent) || st.level_cleared == 1) return;
    // The switch spares only the hit points; the shield, the count of hits taken, the stun and the
    // knock-back still follow.
    if (!gs.sw.invincible) c->hits -= 1;
    c->shield = c->shield_max;
    st.hits_taken += 1;
    if (c->hits <= 0) {
        create_explosion(w, kCraftExplosion, c->x, c->y, 1);
        // The pilot's body is placed from the craft's position, so it is made before the craft is
        // destroyed, and the return keeps the code below off a craft that is gone.
        pilot_dies(*c);
        w.destroy(c);
        launchers_start_making(w);
        return;
    }
    c->stun = kCraftStun;
    const double e = rt::point_direction(c->x, c->y, attacker.x, attacker.y);
    hit_sparks(*c, e);
    // Opposite the attacker: for one straight to the right, e is 0, away is 180 degrees, and a
    // bomber with a top speed of 2 is thrown left at 1.
    const double away = (e + 180) * M_PI / 180;
    c->xs = exact(c->xs_max / 2 * std::cos(away));
    c->ys = exact(-(c->ys_max / 2) * std::sin(away));
    gs.screenshake = kCraftHitShake;
    // Reached only when the craft survives; a fatal bullet is not burst here. lazer_explode reads
    // the bullet, so it comes before the destroy.
    if (bullet == 1 && w.kinds().descends(attacker.kind, kLazerFire)) {
        auto& b = static_cast<LazerFire&>(attacker);
        if (b.destroyWhenHit == 1) {
            lazer_explode(b, 0, kBulletBurstRange, b.debris1, b.debris2, static_cast<int>(b.expsz));
            w.destroy(&b);
        }
    }
}

void register_craft_kinds(rt::KindRegistry& kinds) {
    // A lookup of kPlayer can therefore return a craft, which is a PlayerTarget but not a Player,
    // so check is_vehicle or the kind before casting.
    if (rt::KindInfo* info = bind<Craft>(kinds, kVParent)) info->also_found_as.push_back(kPlayer);
    kinds.collision<Craft, rt::Instance>(kVParent, kElecHazard, &contact_hazard);
    kinds.collision<Craft, rt::Instance>(kVParent, kEnemyParent, &contact_enemy);
    kinds.collision<Craft, rt::Instance>(kVParent, kLazerFire, &contact_bullet);
    // Shares the ordinary hazard contact, so it costs a craft one hit and respects its shield.
    kinds.collision<Craft, rt::Instance>(kVParent, kInstantDeathHazard, &contact_hazard);
}

}  // namespace game
