/*
 * Makes enemies leap from wall to wall of a shaft that is measured once, at creation; later frames
 * rely on those landing points. A jumper clings, leaps in a straight line or wobbles after
 * landing, and the wait for its next leap runs down only while it clings alerted. A leaping jumper
 * can also kick a clinging one of the second kind into a leap through `forcejump`. Firing is
 * separate from movement, so an alerted jumper can shoot in mid-air too.
 */
#include "game/enemies/wall_jumpers.hpp"

#include <algorithm>
#include <cmath>

#include "game/combat/bullets.hpp"
#include "game/combat/outline.hpp"
#include "game/enemies/enemy_view.hpp"
#include "game/enemies/flyers.hpp"
#include "game/enemies/wall_crawlers.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kProbeStep = 8;      // px a step of the measuring probes
constexpr double kWallSampleIn = 4;   // px inside a wall's face its height is sampled
constexpr double kLandingMargin = 4;  // px kept from a ceiling or floor, past half its height
constexpr double kCalmBelow = 400;    // alert below which it calms at once
constexpr double kWobbleSize = 3;     // px of the landing wobble
constexpr double kWobbleCycles = 3;
constexpr double kTwoLegSpread = 10;  // px above and below its y of each pair of legs
constexpr double kPairMuzzle = 18;    // px above and below its y the pair of shots leaves
constexpr double kShotSpeed = 1.5;
constexpr double kAimSpread = 1;  // degrees either side of an aimed shot
constexpr rt::SpriteId kShotDebris = 11;
constexpr double kExplosion = 32;

struct JumperRow {
    rt::KindId kind;
    double hits, legs_no;
    rt::SpriteId legsprite;
    double firetype, bulletbatch, canfiremax;
};
constexpr JumperRow kRows[] = {
    {kWallJumper1, 20, 2, kSprWallJumper1Leg, 2, 0, 15},
    {kWallJumper2, 10, 1, kSprWallJumper2Leg, 1, 10, 70},
    {kWallJumper3, 10, 1, kSprWallJumper3Leg, 1, 5, 60},
};
// A kind that is not listed gets the first row, so the returned reference is always valid.
const JumperRow& row_of(rt::KindId kind) {
    for (const JumperRow& r : kRows)
        if (r.kind == kind) return r;
    return kRows[0];
}

// Measures the walls either side and the heights it may land at on each.
void measure_shaft(WallJumper& j) {
    rt::World& w = j.world();
    const rt::SpriteInfo* s = w.sprites().get(j.sprite_index);
    // Half the sprite's height plus the margin, kept from both ends of the range: a height of 32
    // gives 20. Without a sprite it is 4.
    const double b = std::round((s ? s->height : 0) / 2.0) + kLandingMargin;
    const double face_l = measure_to_solid(j, j.x, j.y, -kProbeStep, 0, kWallParent);
    const double face_r = measure_to_solid(j, j.x + kProbeStep, j.y, kProbeStep, 0, kWallParent);
    j.no_wall = {face_l <= 0, face_r >= w.room_width};
    j.posx = {face_l + j.offwx, face_r - j.offwx};
    const std::array<double, 2> sample = {face_l - kWallSampleIn, face_r + kWallSampleIn};
    for (size_t side = 0; side < 2; ++side) {
        const double px = j.posx[side];
        double top = measure_to_solid(j, px, j.y, 0, -kProbeStep, kAllPlatWalls) + b;
        double bot = measure_to_solid(j, px, j.y, 0, kProbeStep, kAllPlatWalls) - b;
        // A wall may end before the open column beside it does, so its own extent narrows the
        // range. With the column open from y 40, the wall starting at 100 and `b` at 20, `top` is
        // the larger of 60 and 120. At the room's edge there is no wall to sample.
        if (!j.no_wall[side] && w.place_meeting(j, sample[side], j.y, kWallParent)) {
            top = std::max(top,
                           get_collision_no(j, sample[side], j.y, 0, -kProbeStep, kWallParent) + b);
            bot = std::min(bot,
                           get_collision_no(j, sample[side], j.y, 0, kProbeStep, kWallParent) - b);
        }
        // No room to land above or below its height: it lands at its height.
        if (top > bot) top = bot = j.y;
        j.top[side] = top;
        j.bot[side] = bot;
    }
}

void fire(WallJumper& j) {
    rt::World& w = j.world();
    const StageState& st = state(w).stage;
    const rt::SpriteId spr = w.sprites().find(kSprBulletBlue);
    auto shot = [&](double sy, double dir) {
        flyer_shot(j, j.x, sy, dir, kShotSpeed, spr, rt::kNone, kShotDebris, kBulletDebris2);
    };
    if (j.firetype == 1) {
        shot(j.y, rt::point_direction(j.x, j.y, st.play_x, st.play_y) +
                      w.random().range(-kAimSpread, kAimSpread));
        return;
    }
    // The pair, mirrored about its level: the aimed one never crosses that level.
    if (st.play_y > j.y) {
        // Directions run counter-clockwise with 270 down, so the lower shot must lie from 180 to
        // 360, or at 0. A player between the jumper's level and the muzzle 18 px below it would
        // give an upward angle, which is flattened to 0 or 180. An aim of 300 is kept, and the
        // upper shot takes 60.
        double a = rt::point_direction(j.x, j.y + kPairMuzzle, st.play_x, st.play_y);
        if (a < 90) a = 0;
        if (a > 0 && a < 180) a = 180;
        shot(j.y + kPairMuzzle, a);
        shot(j.y - kPairMuzzle, 360 - a);
    } else {
        double a = rt::point_direction(j.x, j.y - kPairMuzzle, st.play_x, st.play_y);
        // The same for a player level with it or above: an aim of 200 becomes 180 and 340 becomes
        // 0. This test comes first, or 340 would be turned to 180.
        if (a > 270) a = 0;
        if (a > 180) a = 180;
        shot(j.y - kPairMuzzle, a);
        shot(j.y + kPairMuzzle, 360 - a);
    }
}

}  // namespace

void WallJumper::on_create() {
    rt::World& w = world();
    const JumperRow& row = row_of(kind);
    jumptarget = 0;
    step = 0;
    alert = 0;
    offwx = kWallJumperInset;
    forcejump = 0;
    enemy_view_create(*this);
    hits = row.hits;
    viewtrackvert = 1;
    pointer = 0;
    lifebar = 0;
    exp_size = kExplosion;
    // Must come after `offwx` is set, which the landing points include, and before the nearer side
    // is chosen from them. A tie goes to the right.
    measure_shaft(*this);
    offx = 0;
    pos = std::fabs(x - posx[0]) < std::fabs(x - posx[1]) ? 0 : 1;
    x = posx[static_cast<size_t>(pos)];
    canjump = 0;
    canjumpmax = kWallJumperWait;
    legs = {0, 0};
    legs_no = row.legs_no;
    legsprite = w.sprites().get(row.legsprite) ? row.legsprite : rt::kNone;
    legfull = 8;
    targx = x;
    targy = y;
    jumping = 0;
    jumpspd = 2;
    jumpdir = 0;
    osc = oscperc = oscm = 0;
    oscpercs = 0.01;
    firetype = row.firetype;
    canfire = 0;
    canfiremax = row.canfiremax;
    if (kind != kWallJumper1) {
        player_range = 0;
        auto_batchfire = 1;
        bulletbatch = bulletbatchleft = row.bulletbatch;
        bulletbatchdiff = 0;
        bulletbatchdiffmax = 1;
    }
}

void WallJumper::on_room_start() {
    static const char* const kSide[] = {"left", "right"};
    for (size_t side = 0; side < 2; ++side)
        if (no_wall[side])
            world().report(placed_name(*this) + " has no wall on its " + kSide[side] +
                           "; the room's edge stands in for it");
}

void WallJumper::on_step() {
    rt::World& w = world();
    step += 1;
    count_down(alert);
    // Calming also refills the wait, so a newly alerted jumper clings for the full `canjumpmax`
    // before its first leap, unless it is kicked.
    if (alert < kCalmBelow) {
        alert = 0;
        canjump = canjumpmax;
    }
    if (jumping == 1) {
        canjump = canjumpmax;
        x += rt::lengthdir_x(jumpspd, jumpdir);
        y += rt::lengthdir_y(jumpspd, jumpdir);
        // Landing is judged by x alone, and at 2 px a frame the last step may pass the wall; the
        // snap puts the jumper exactly on its landing point.
        if ((jumptarget == 0 && x <= posx[0]) || (jumptarget == 1 && x >= posx[1])) {
            x = targx;
            y = targy;
            jumping = 0;
            pos = jumptarget;
            osc = 1;
            oscperc = 0;
            oscm = pos == 0 ? 1 : -1;
        }
        for (rt::Instance* i : w.instance_place_list(*this, x, y, kWallJumper2)) {
            auto* o = static_cast<WallJumper*>(i);
            if (o->jumping == 0) o->forcejump = 1;
        }
    }
    if (osc == 1) {
        canjump = canjumpmax;
        oscperc += oscpercs;
        if (oscperc > 1)
            osc = 0;
        else
            x = posx[static_cast<size_t>(pos)] +
                kWobbleSize * oscm * oscillate(oscperc, kWobbleCycles);
    }
    // A kick during the wobble waits until the wobble is over, so the leap starts from the
    // wall and not from part-way along it.
    if ((alert > 0 || forcejump == 1) && jumping == 0 && osc == 0) {
        count_down(canjump);
        // A kick needs neither the alert nor the rest of the wait. The height is drawn between the
        // far side's limits and the direction is fixed here, so the flight is a straight line.
        if (canjump == 0 || forcejump == 1) {
            canjump = canjumpmax;
            const size_t other = pos == 0 ? 1 : 0;
            targx = posx[other];
            targy = std::round(top[other] + w.random().random(bot[other] - top[other]));
            jumpdir = rt::point_direction(x, y, targx, targy);
            jumping = 1;
            jumptarget = static_cast<double>(other);
        }
        forcejump = 0;
    }
    // The legs fold in near a wall, and both take the shorter length: with landing points at 20
    // and 180 and `offx` 0, they are 0 at x 20, 5 at 25 and the full 8 at 100.
    const double room_l = x - posx[0] - offx, room_r = posx[1] - offx - x;
    legs[0] = legs[1] = std::max(0.0, std::min({legfull, room_l, room_r}));
    if (alert <= 0) return;
    // The first kind counts its own reload of 15 frames; the others fire on `auto_canfire`, which
    // this step reads but does not change.
    if (kind == kWallJumper1) {
        count_down(canfire);
        if (canfire == 0) {
            fire(*this);
            canfire = canfiremax;
        }
    } else if (auto_canfire == 1) {
        fire(*this);
    }
}

void WallJumper::on_draw() {
    // The legs are drawn by lending the jumper their place and sprite for a moment. All of it has
    // to be put back, since the next step moves on from x and y. The body is drawn last, over the
    // legs.
    const double keep_x = x, keep_y = y, keep_xs = image_xscale, keep_frame = image_index;
    const rt::SpriteId body = sprite_index;
    if (legsprite != rt::kNone) {
        sprite_index = legsprite;
        image_index = 0;
        for (size_t side = 0; side < 2; ++side) {
            image_xscale = side == 0 ? -1 : 1;
            x = side == 0 ? keep_x - legs[0] : keep_x + legs[1];
            if (legs_no == 1) {
                y = keep_y;
                draw_outline(*this, hiteffect);
            } else {
                for (double dy : {-kTwoLegSpread, kTwoLegSpread}) {
                    y = keep_y + dy;
                    draw_outline(*this, hiteffect);
                }
            }
        }
    }
    sprite_index = body;
    x = keep_x;
    y = keep_y;
    image_xscale = keep_xs;
    image_index = keep_frame;
    draw_outline(*this, hiteffect);
}

void register_wall_jumper_kinds(rt::KindRegistry& kinds) {
    for (const JumperRow& r : kRows) bind<WallJumper>(kinds, r.kind);
}

}  // namespace game
