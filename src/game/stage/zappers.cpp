/*
 * Runs the beams of the stage zappers: emitters and moving zappers switch a beam by a pattern read
 * at the obstacle clock, while placed beams flip on their own timer. A zapper makes its beam as a
 * separate instance and keeps just a handle, looked up again on each step. Patterns are parsed on
 * a zapper's first step, so settings must arrive after creation and before that step. Vertical
 * beams are measured again on each step, and drawing relies on the length left there. A placed
 * beam owns a glow that shows while the beam is hidden.
 */
#include "game/stage/zappers.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "game/kind_table.hpp"
#include "runtime/graphics.hpp"
#include "runtime/sprite.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

// The two phases of a beam start half the cycle apart, at a random frame.
void start_phases(rt::Instance& beam, std::array<double, 2>& ia) {
    // Flooring gives a whole start frame. The second phase sits four further on and wraps back
    // once if it passes `kZapPhases`; a phase equal to `kZapPhases` is left as it is.
    ia[0] = std::floor(beam.world().effects_random().range(0, 8));
    ia[1] = ia[0] + 4;
    if (ia[1] > kZapPhases) ia[1] -= kZapPhases;
}

// Both phases move by the same amount, so their spacing around the cycle holds. One subtraction is
// enough as long as the speed is no larger than `kZapPhases`.
void advance_phases(std::array<double, 2>& ia) {
    for (double& a : ia) {
        a += kZapPhaseSpeed;
        if (a > kZapPhases) a -= kZapPhases;
    }
}

// A placed beam's timer: started at `switchtime`; flips `visible` whenever it runs out. A
// timer of 0 (or less) never flips.
void run_switch(rt::Instance& beam, double switchtime, double& nextswitch) {
    // -1 means not yet started. Loading the timer here, not at creation, picks up a `switchtime`
    // set in between. With 3, the calls count 2, 1, 0, so the third call flips the beam and so
    // does every third one after it.
    if (nextswitch == -1) nextswitch = switchtime;
    if (!(switchtime > 0)) return;
    nextswitch -= 1;
    if (nextswitch <= 0) {
        nextswitch = switchtime;
        beam.visible = !beam.visible;
    }
}

// A placed beam's glow, made on the beam's first step.
void keep_glow(rt::Instance& beam, rt::Handle& glow, bool vertical) {
    // Tests the handle, not the instance, so a glow that has gone is not replaced; a failed
    // creation leaves the handle empty and is tried again on the next step.
    if (glow != rt::kNoone) return;
    if (auto* g = beam.world().create_as<ZapGlow>(kZapGlow, beam.x, beam.y)) {
        g->beam = beam.id;
        g->vertical = vertical;
        g->visible = !beam.visible;
        glow = g->id;
    }
}

void remove_glow(rt::Instance& beam, rt::Handle& glow) {
    if (rt::Instance* g = beam.world().find(glow)) beam.world().destroy(g);
    glow = rt::kNoone;
}

}  // namespace

// --- Horizontal emitter ---------------------------------------------------------------------

void ZapperHoriz::on_create() {
    ObstacleBase::on_create();
    zapw = 0;
    partner = rt::kNoone;
    zapsprite.clear();
    pat.clear();
    zap = {};
    myzap = rt::kNoone;
    image_speed = 0;
    image_index = 0;
}

// Runs on the first step, when `pat` and `zapsprite` have been filled in; `on_create` empties
// both.
void ZapperHR::set_up() {
    rt::World& w = world();
    // The end piece: the emitter's mask marched right from just past it.
    double px = x + kPartnerProbeDx;
    const double py = y + kPartnerProbeDy;
    int count = 0;
    // `count` includes the probe that hits, so an end piece met on the third probe gives a beam of
    // three segments. With no hit the loop stops at `kPartnerProbes` + 1, and the beam still gets
    // that length.
    for (;;) {
        rt::Instance* end = w.instance_place(*this, px, py, kZapperHL);
        ++count;
        if (end) {
            partner = end->id;
            end->image_speed = 0;
            end->image_index = 0;
            break;
        }
        if (count > kPartnerProbes) break;
        px += kZapSegment;
    }
    zapw = count;
    if (partner == rt::kNoone)
        report_bad_data(*this, "no end piece to its right; its beam runs " + std::to_string(count) +
                                   " segments");
    if (!zapsprite.empty()) {
        const rt::SpriteId s = sprite_by_number_or_name(w, zapsprite);
        if (s == rt::kNone)
            report_bad_data(*this,
                            "zapsprite '" + zapsprite + "' names no sprite; the default beam");
        else
            beam_sprite_ = s;
    }
    require_settings(*this, {"pat"}, "never on");
    zap = parse_on_pattern(pat);
    myzap = rt::kNoone;
}

// Animates the emitter and its end piece together. Switching off also rewinds to frame 0, so the
// next switch-on starts from there; a missing end piece is skipped.
void ZapperHR::show(bool on) {
    rt::Instance* end = world().find(partner);
    for (rt::Instance* piece : {static_cast<rt::Instance*>(this), end}) {
        if (!piece) continue;
        piece->image_speed = on ? kZapperAnimSpeed : 0;
        if (!on) piece->image_index = 0;
    }
}

void ZapperHR::on_step() {
    step += 1;
    if (step == 1) set_up();
    rt::World& w = world();
    // The clock value is used directly as an index, so it must stay within the pattern's length.
    // `set_up` has to come first, as `zap` is blank until then.
    const bool on = zap[static_cast<size_t>(obstacle_clock(w))];
    rt::Instance* beam = w.find(myzap);
    // Acts on a change: a beam already alive is left alone. If creation fails, `myzap` finds
    // nothing on the next step and another attempt is made.
    if (on && !beam) {
        const double by = y + kZapHDy - (image_yscale == -1 ? kZapHFlippedRise : 0);
        if (auto* b = w.create_as<ZapH>(kZapH, x + kPartnerProbeDx, by)) {
            // The scale carries the length in segments, and `ZapH::on_draw` repeats the sprite
            // that many times instead of stretching it.
            b->image_xscale = zapw;
            b->zapw = zapw;
            b->sprite_index = beam_sprite_;
            b->depth = depth + 1;
            myzap = b->id;
        }
        show(true);
    } else if (!on && beam) {
        w.destroy(beam);
        myzap = rt::kNoone;
        show(false);
    }
}

// --- Horizontal beams -------------------------------------------------------------------------

void ZapH::on_create() {
    start_phases(*this, ia);
    step = 0;
    zapw = 0;
    image_speed = 0;
}

void ZapH::on_step() {
    advance_phases(ia);
}

void ZapH::on_draw() {
    rt::Graphics* g = world().graphics();
    if (!g) return;
    // Even segments use the first phase and odd ones the second, so neighbours differ. A
    // fractional scale is rounded up to whole segments: 2.5 draws three.
    for (int i = 0; i < image_xscale; ++i)
        g->draw_sprite(sprite_index, ia[static_cast<size_t>(i % 2)], x + kZapSegment * i, y);
}

void StaticZapH::on_create() {
    ZapH::on_create();
    visible = false;
    switchtime = 0;
    nextswitch = -1;
    depth = kStaticZapDepth;
}

// The timer has to run while the beam is hidden too, since it is what brings the beam back.
void StaticZapH::on_step() {
    keep_glow(*this, glow, false);
    run_switch(*this, switchtime, nextswitch);
    ZapH::on_step();
}

void StaticZapH::on_destroy() {
    remove_glow(*this, glow);
}

// --- Vertical beams ---------------------------------------------------------------------------

void ZapV::on_create() {
    start_phases(*this, ia);
    // Starts hidden: moving zappers set `visible` right after creating the beam, and placed ones
    // wait for their timer. `switchtime` 0 keeps `run_switch` from flipping a zapper's beam.
    visible = false;
    switchtime = 0;
    nextswitch = -1;
    debris1 = kZapSparkA;
    debris2 = kZapSparkB;
    draw_ind = 1;
    step = 0;
    hiteffect = 0;
    image_speed = 0;
}

// The base call comes first because it sets the spark sprites that are replaced here.
void StaticZapV::on_create() {
    ZapV::on_create();
    debris1 = kStaticZapSparkA;
    debris2 = kStaticZapSparkB;
    depth = kStaticZapDepth;
}

void StaticZapV::on_step() {
    keep_glow(*this, glow, true);
    zap_v_step(*this);
}

void StaticZapV::on_destroy() {
    remove_glow(*this, glow);
}

// `visible` must be set after the base call, which hides the beam. With `switchtime` left at 0 the
// timer never flips it, so the gate stays on.
void StaticZapVGate::on_create() {
    StaticZapV::on_create();
    visible = true;
}

// The timer runs first, so sparks follow this step's visibility. The scale returns to 1 before
// measuring; otherwise a scale of 0 from the last step could give an empty box and the search for
// solids would be skipped.
void zap_v_step(ZapV& beam) {
    rt::World& w = beam.world();
    run_switch(beam, beam.switchtime, beam.nextswitch);
    advance_phases(beam.ia);
    // The length: down to the nearest top of a solid under the beam's column that lies at or
    // below the beam's own top (a solid the beam starts inside is passed over); over none, to
    // just below the room.
    beam.image_yscale = 1;
    const double floor_line = w.room_height + kZapVRoomSlack;
    double stop = floor_line;
    rt::Box column = w.bbox_at(beam, beam.x, beam.y);
    // A beam with no box, or one starting below the floor line, skips the search and keeps the
    // floor line as its stop.
    if (!column.empty() && column.y1 < floor_line) {
        column.y2 = floor_line;
        for (const rt::Instance* s : w.collision_box_list(column, kAllPlatWalls, &beam)) {
            const double top = w.bbox(*s).y1;
            // Keeps the smallest top that qualifies, whatever order the list has. For a beam at y
            // 100 and tops 90, 160, 130, the 90 is passed over, then `stop` becomes 160 and
            // finally 130.
            if (top >= beam.y && top < stop) stop = top;
        }
    }
    beam.stop_line = stop;
    // The fraction is kept: a gap of two and a half segments gives 2.5, which `ZapV::on_draw` uses
    // to cut the last one. The clamp covers a beam that starts below the floor line.
    beam.image_yscale = std::max(0.0, (stop - beam.y) / kZapSegment);
    beam.step += 1;
    // Sparks come on odd steps, the first included, and only while the beam shows. They draw on
    // the effects generator because they are looks.
    if (beam.visible && std::fmod(beam.step, 2) == 1) {
        rt::Random& r = w.effects_random();
        const rt::SpriteId spr = r.range(0, 1) < 0.5 ? beam.debris1 : beam.debris2;
        const double speed = kZapSparkSpeed + r.range(0, kZapSparkSpeedRange);
        const double dir = kZapSparkDir + r.range(0, kZapSparkDirRange);
        if (rt::Instance* f =
                obstacle_debris(beam, spr, beam.x + kZapSparkDx, stop + kZapSparkDy, speed, dir)) {
            f->image_index = std::floor(r.range(0, 4));
            f->image_speed = kZapSparkAnim + r.range(0, kZapSparkAnimRange);
        }
    }
}

void ZapV::on_draw() {
    rt::Graphics* g = world().graphics();
    if (!g) return;
    if (draw_ind != 1) {
        draw_self();
        return;
    }
    const rt::SpriteInfo* s = world().sprites().get(sprite_index);
    if (!s) return;
    // Whole segments, then the part of the last one that reaches the stop line.
    for (int i = 0; i < image_yscale; ++i) {
        const double frame = ia[static_cast<size_t>(i % 2)];
        // With a scale of 2.25, `left` runs 2.25, 1.25, 0.25: two whole segments, then a quarter.
        // For a sprite 32 rows high that is 8 rows; rounding up keeps the beam from ending short
        // of the stop line.
        const double left = image_yscale - i;
        if (left >= 1) {
            g->draw_sprite(sprite_index, frame, x, y + kZapSegment * i);
        } else {
            const int rows = static_cast<int>(std::ceil(left * s->height));
            g->draw_sprite_part(sprite_index, frame, 0, 0, s->width, rows, x - s->xorig,
                                y + kZapSegment * i - s->yorig);
        }
    }
}

// --- A hidden beam's glow -------------------------------------------------------------------

void ZapGlow::on_create() {
    depth = kZapGlowDepth;
    image_speed = 0;
    beat = 0;
}

// Runs in the step phase; the beam may flip later in the same phase, so the glow can trail it
// by a frame.
void ZapGlow::on_step() {
    // The beam is found by handle each step, so a glow whose beam has gone ends itself before
    // anything is read from it.
    const rt::Instance* b = world().find(beam);
    if (!b) {
        world().destroy(this);
        return;
    }
    x = b->x;
    y = b->y;
    visible = !b->visible;
    beat = std::fmod(beat + 1, kZapGlowBeat);
}

void ZapGlow::on_draw() {
    rt::Graphics* g = world().graphics();
    const rt::Instance* b = world().find(beam);
    if (!g || !b) return;
    // A smooth pulse: `wave` is 0 at beat 0, 0.5 a quarter of the way through, 1 at half, then
    // falls back. Opacity follows it from low to high, and the frame changes from 1 to 0 at the
    // midpoint.
    const double wave = 0.5 - 0.5 * std::cos(beat / kZapGlowBeat * 2 * std::numbers::pi);
    const double alpha = kZapGlowAlphaLow + (kZapGlowAlphaHigh - kZapGlowAlphaLow) * wave;
    const double frame = wave < 0.5 ? 1 : 0;
    // A vertical beam comes from its top middle; a horizontal one from both of its ends.
    if (vertical) {
        g->draw_sprite_ext(sprite_index, frame, b->x + kZapSegment / 2, b->y, 1, 1, 0, rt::kWhite,
                           alpha);
    } else {
        const double mid = b->y + kZapSegment / 2;
        // A scale below 1 counts as one segment, so the two end glows never fall on the same spot.
        const double right = b->x + kZapSegment * std::max(1.0, b->image_xscale);
        for (double ex : {b->x, right})
            g->draw_sprite_ext(sprite_index, frame, ex, mid, 1, 1, 0, rt::kWhite, alpha);
    }
}

// --- Swinging and flying zappers --------------------------------------------------------------

void ZapperMove::on_create() {
    ObstacleBase::on_create();
    spd = kZapperMoveSpd;
    ang = kZapperMoveAng;
    rad = kZapperMoveRad;
    // The placed x becomes the centre of the swing, since `on_step` overwrites `x` from it.
    cx = x;
    myzap = rt::kNoone;
    launching = 0;
    fly_ang = 0;
    fly_turn = 0;
    pat.clear();
    zap = {};
    image_speed = 0;
}

void ZapperMove::set_up() {
    require_settings(*this, {"pat"}, "never on");
    zap = parse_on_pattern(pat);
    myzap = rt::kNoone;
    // A negative radius is made positive and marks a swing starting at the flipped angle, which
    // replaces any `ang` that was set.
    if (rad < 0) {
        rad = -rad;
        ang = kZapperMoveAngFlipped;
    }
}

ZapV* ZapperMove::beam() const {
    return world().find_as<ZapV>(myzap);
}

void ZapperMove::beam_off() {
    if (ZapV* b = beam()) world().destroy(b);
    myzap = rt::kNoone;
    image_speed = 0;
    image_index = 0;
}

// The beam is a separate instance that this zapper moves and steps, so it has to be removed along
// with it.
void ZapperMove::on_destroy() {
    if (ZapV* b = beam()) world().destroy(b);
    myzap = rt::kNoone;
}

void ZapperMove::on_step() {
    step += 1;
    if (step == 1) set_up();
    ang += spd;
    if (ang >= 360) ang -= 360;
    if (ang < 0) ang += 360;
    // Only x swings: angle 0 is the right end, 90 the centre and 180 the left end, each measured
    // from `cx`.
    x = cx + rad * std::cos(rt::degtorad(ang));
    rt::World& w = world();
    const bool on = zap[static_cast<size_t>(obstacle_clock(w))];
    if (on && !beam()) {
        if (auto* b = w.create_as<ZapV>(kZapV, x, y + kZapVBelowMove)) {
            b->depth = kZapVDepth;
            b->visible = true;
            myzap = b->id;
        }
        image_speed = kZapperAnimSpeed;
    }
    // Also runs on the step that creates the beam, so a new beam is placed and measured before it
    // is first drawn.
    if (ZapV* b = beam()) {
        b->x = x + kZapVDx;
        zap_v_step(*b);
    }
    if (!on && beam()) beam_off();
}

void ZapperFly::on_step() {
    step += 1;
    if (step == 1) set_up();
    if (launching > 0) launching -= 1;
    // After the launch countdown the heading turns towards `fly_ang` by at most `fly_turn` a step.
    // The max and min stop it overshooting: from 10 to 0 by 4 it goes 6, 2, 0. Headings are
    // compared as plain numbers, not around the circle.
    if (launching <= 0) {
        const double d = direction();
        if (d > fly_ang)
            set_direction(std::max(fly_ang, d - fly_turn));
        else if (d < fly_ang)
            set_direction(std::min(fly_ang, d + fly_turn));
    }
    rt::World& w = world();
    const bool on = zap[static_cast<size_t>(obstacle_clock(w))];
    if (on && !beam() && launching <= 0) {
        if (auto* b = w.create_as<ZapV>(kZapV, x, y + kZapVBelowFly)) {
            b->depth = depth + 1;
            b->visible = true;
            myzap = b->id;
        }
        image_speed = kZapperAnimSpeed;
    }
    if (ZapV* b = beam()) {
        // Where the zapper stands after this frame's motion.
        b->x = x + kZapVDx + hspeed();
        zap_v_step(*b);
        // Set after the measurement, so the length just found was taken from the y the beam had
        // before this line.
        b->y = y + kZapVBelowFlyHeld;
    }
    if (!on && beam()) beam_off();
}

void ZapperFly::on_outside_room() {
    world().destroy(this);
}

// --- Launcher ---------------------------------------------------------------------------------

void ZapperLauncher::on_create() {
    ObstacleBase::on_create();
    launchmax = kLaunchEvery;
    launch = kLaunchEvery;
    spd = kLaunchSpeed;
}

void ZapperLauncher::on_step() {
    launch -= 1;
    if (launch > 0) return;
    // Reloaded before the creation, so a failed launch waits a full period. With a period of 60,
    // launches come on steps 60, 120 and so on.
    launch = launchmax;
    if (auto* z = world().create_as<ZapperFly>(kZapperFly, x, y + kLaunchDy)) {
        // These must follow the creation, which resets them, and come before the new zapper's
        // first step, when `set_up` parses `pat`.
        z->depth = kLaunchDepth;
        z->set_motion(kLaunchDirection, spd);
        z->launching = kLaunching;
        z->fly_ang = kFlyHeading;
        z->fly_turn = kFlyTurn;
        z->pat = kFlyPattern;
    }
}

void register_zapper_kinds(rt::KindRegistry& kinds) {
    // `bind` can return null, hence the check. The kinds whose own step reads the clock or runs a
    // switch timer get this order.
    if (rt::KindInfo* k = bind<ZapperHR>(kinds, kZapperHR))
        k->event_order = kAfterStageControlOrder;
    bind<ZapperHoriz>(kinds, kZapperHL);
    bind<ZapH>(kinds, kZapH);
    if (rt::KindInfo* k = bind<StaticZapH>(kinds, kStaticZapH))
        k->event_order = kAfterStageControlOrder;
    if (rt::KindInfo* k = bind<ZapperMove>(kinds, kZapperMove))
        k->event_order = kAfterStageControlOrder;
    if (rt::KindInfo* k = bind<ZapperFly>(kinds, kZapperFly))
        k->event_order = kAfterStageControlOrder;
    bind<ZapV>(kinds, kZapV);
    if (rt::KindInfo* k = bind<StaticZapV>(kinds, kStaticZapV))
        k->event_order = kAfterStageControlOrder;
    if (rt::KindInfo* k = bind<StaticZapVGate>(kinds, kStaticZapVGate))
        k->event_order = kAfterStageControlOrder;
    bind<ZapperLauncher>(kinds, kZapperLauncher);
    bind<ZapGlow>(kinds, kZapGlow);

    kinds.setting<ZapperHoriz>(kZapperHR, "pat", &ZapperHoriz::pat);
    kinds.setting<ZapperHoriz>(kZapperHR, "zapsprite", &ZapperHoriz::zapsprite);
    for (rt::KindId k : {kZapperMove, kZapperFly}) {
        kinds.setting<ZapperMove>(k, "pat", &ZapperMove::pat);
        kinds.setting<ZapperMove>(k, "rad", &ZapperMove::rad);
        kinds.setting<ZapperMove>(k, "spd", &ZapperMove::spd);
        kinds.setting<ZapperMove>(k, "ang", &ZapperMove::ang);
    }
    kinds.setting<ZapperLauncher>(kZapperLauncher, "spd", &ZapperLauncher::spd);
    kinds.setting<StaticZapH>(kStaticZapH, "switchtime", &StaticZapH::switchtime);
    kinds.setting<ZapV>(kStaticZapV, "switchtime", &ZapV::switchtime);
}

}  // namespace game
