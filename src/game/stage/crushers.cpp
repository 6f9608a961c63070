/*
 * Runs piston hazards through a repeating cycle of shooting out, resting and withdrawing. A create
 * calls init_common for the shared defaults and then measures the two ends of the travel, which
 * stay fixed afterwards. The shared on_step counts frames, picks the mode and calls the subclass's
 * move_out and move_back, which shift the position and tell when an end is reached. The draw
 * methods work from that position and the home end, showing as much of the piston as has come out.
 */
#include "game/stage/crushers.hpp"

#include <algorithm>
#include <cmath>

#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "runtime/graphics.hpp"
#include "runtime/sprite.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

// Debris directions in degrees.
constexpr double kDebrisUpRight = 30, kDebrisUpLeft = 150, kDebrisUpLeftSteep = 120,
                 kDebrisDownRight = 330;

// The piston's source size and origin, from its sprite.
void read_sprite(Crusher& c) {
    // Without a sprite every size is 0, and the draw methods then return before drawing anything.
    const rt::SpriteInfo* s = c.world().sprites().get(c.sprite_index);
    c.sw = s ? s->width : 0;
    c.sh = s ? s->height : 0;
    c.ox = s ? s->xorig : 0;
    c.oy = s ? s->yorig : 0;
}

// A part of the piston frame with its black outline (three black copies at the given offsets
// from (x, y)), then the part itself. A negative xscale mirrors it around (x, y).
void draw_part_outlined(rt::Graphics& g, const Crusher& c, int left, int top, int w, int h,
                        double x, double y, double xscale, const double (&offsets)[3][2]) {
    // Skips a part with nothing to show, as when the piston is home. The black copies go first, so
    // that the part covers all of them but a one-pixel rim.
    if (w <= 0 || h <= 0) return;
    for (const auto& o : offsets)
        g.draw_sprite_part_ext(c.sprite_index, kCrusherFrame, left, top, w, h, x + o[0], y + o[1],
                               xscale, 1, rt::kBlack, 1);
    g.draw_sprite_part_ext(c.sprite_index, kCrusherFrame, left, top, w, h, x, y, xscale, 1,
                           c.image_blend, 1);
}

}  // namespace

// Each create calls this before measuring. It writes seq and down, so a room's own values hold
// only if assigned after the create, which is why seq is checked in on_step and not here. The
// placed scales are saved because the creates and on_step overwrite image_xscale and image_yscale.
void Crusher::init_common(double default_seq) {
    ObstacleBase::on_create();
    seq = default_seq;
    down = kCrusherDown;
    mode = kCrusherIdle;
    wait = waitmax = kCrusherWait;
    spdown = kCrusherSpdDown;
    spdup = kCrusherSpdUp;
    imgx = image_xscale;
    imgy = image_yscale;
    dir = image_xscale;
    visible = false;
    image_speed = 0;
    image_index = kCrusherFrame;
    read_sprite(*this);
}

// The mode blocks run in order within one step, so a change of mode takes effect at once: the step
// that arrives also counts the first frame of rest, from 20 to 19, and the step that finds wait at
// 0 already moves back. Withdrawal thus starts 20 steps after arrival.
void Crusher::on_step() {
    step += 1;
    // Written as a negation so that NaN fails too, along with infinity and values below 1. A seq
    // of 0 would make fmod give NaN, which never equals down.
    if (step == 1 && !(seq >= 1 && std::isfinite(seq))) {
        // The creates' own defaults. The fallback is scaled by skill below like any other seq, so
        // a horizontal crusher's 150 becomes 210 at skill 0.
        const double fallback =
            (kind != kCrusher && skill_of(world()) == 0) ? kCrusherSeqHLow : kCrusherSeq;
        report_bad_data(*this, "seq " + std::to_string(seq) + " is below 1; the default " +
                                   std::to_string(static_cast<int>(fallback)));
        seq = fallback;
    }
    // Fires from whatever mode the piston is in. The remainder stays below seq, so down must be
    // below the scaled seq or the piston never comes out. With seq 168 and down 30 it fires at
    // steps 30, 198 and 366.
    if (std::fmod(step, seq) == down) mode = kCrusherOut;
    // Done once, since scaling on each step would compound. The default 120 becomes 168 at skill 0
    // and 132 at skill 1; other skills keep it.
    if (step == 1) {
        const int skill = skill_of(world());
        if (skill == 0) seq = std::round(seq * kCrusherSeqLow);
        if (skill == 1) seq = std::round(seq * kCrusherSeqMid);
    }
    if (mode == kCrusherOut) {
        visible = true;
        if (move_out()) {
            mode = kCrusherRest;
            wait = waitmax;
            arrive_debris();
        }
    }
    if (mode == kCrusherRest) {
        if (wait > 0)
            wait -= 1;
        else
            mode = kCrusherBack;
    }
    // The mode stays kCrusherBack once home: each further step overshoots, is clamped to the end
    // and hides the piston again, until the next shot.
    if (mode == kCrusherBack && move_back()) visible = false;
    image_xscale = visible ? imgx : 0;
    image_yscale = visible ? imgy : 0;
}

// --- Vertical -------------------------------------------------------------------------------

void CrusherV::on_create() {
    init_common(kCrusherSeq);
    // Home is the underside of the platform above (the one it hangs from); the far end the top
    // of the platform below, passing over any the piston overlaps where it is placed.
    ytop = measure_to_mount(*this, x, y, 0, -kCrusherProbe, kPlatformBase);
    ybot = measure_to_solid(*this, x, y, 0, kCrusherProbe, kPlatformBase);
    // The piston waits at the measured home, while both ends move a pixel outwards: surfaces
    // measured at 100 and 160 give a travel from 99 to 161.
    y = ytop;
    ytop -= 1;
    ybot += 1;
    image_xscale = image_yscale = 0;
}

// The last stride is clamped to the end. From 100 towards 161, ten steps of 6 reach 160; the
// eleventh gets to 166 and is set back to 161.
bool CrusherV::move_out() {
    y += spdown;
    if (y < ybot) return false;
    y = ybot;
    return true;
}

bool CrusherV::move_back() {
    y -= spdup;
    if (y > ytop) return false;
    y = ytop;
    return true;
}

void CrusherV::arrive_debris() {
    rt::World& w = world();
    const rt::SpriteId spr = w.sprites().find(kSprCrusherDebris);
    rt::Random& r = w.effects_random();
    for (int i = 0; i < kCrusherDebris; ++i) {
        const double dir = r.range(0, 1) < 0.5 ? kDebrisUpRight : kDebrisUpLeft;
        obstacle_debris(*this, spr, x, y - 1,
                        kCrusherDebrisSpeed + r.range(0, kCrusherDebrisSpeedRange), dir);
    }
}

// The head comes out first, as the frame's bottom rows are drawn ending at y. With ytop 99, y 161
// and a 48 px piston, the body covers 113 to 161, whole shaft pieces start at 109, 105 and 101,
// and the piece at 97 loses its top 2 rows so as not to rise above 99.
void CrusherV::on_draw() {
    rt::Graphics* g = world().graphics();
    if (!g || sh <= 0) return;
    const double h = y - ytop;
    // No copy is shifted upwards, so the end at the mount gets no black line.
    static constexpr double kOutline[3][2] = {{0, 1}, {-1, 0}, {1, 0}};
    const int rows = static_cast<int>(std::min(h, sh));
    // A travel longer than the piston continues its shaft (the top rows of the frame) upwards.
    for (double top = y - sh - kCrusherShaft; top + kCrusherShaft > ytop; top -= kCrusherShaft) {
        const double from = std::max(top, ytop);
        const int cut = static_cast<int>(from - top);
        draw_part_outlined(*g, *this, 0, cut, static_cast<int>(sw), kCrusherShaft - cut, x - ox,
                           from, 1, kOutline);
    }
    draw_part_outlined(*g, *this, 0, static_cast<int>(sh) - rows, static_cast<int>(sw), rows,
                       x - ox, y - rows, 1, kOutline);
}

// --- Horizontal ------------------------------------------------------------------------------

void CrusherH::on_create() {
    init_common(skill_of(world()) == 0 ? kCrusherSeqHLow : kCrusherSeq);
    // Between the walls either side; the probe towards the far wall passes over any the piston
    // overlaps where it is placed.
    const bool right = imgx >= 0;
    xleft = right ? measure_to_mount(*this, x, y, -kCrusherProbe, 0, kWallParent)
                  : measure_to_solid(*this, x, y, -kCrusherProbe, 0, kWallParent);
    xright = right ? measure_to_solid(*this, x, y, kCrusherProbe, 0, kWallParent)
                   : measure_to_mount(*this, x, y, kCrusherProbe, 0, kWallParent);
    x = xleft;
    // Unlike the vertical crusher's, these ends move a pixel inwards: walls measured at 100 and
    // 200 give a travel from 101 to 199.
    xleft += 1;
    xright -= 1;
    image_xscale = image_yscale = 0;
}

// Only the wall behind is probed; the far end comes from the placed x, so the piston can stop in
// open space. Facing right from a placed x of 200, with the wall measured at 100, it travels
// between 99 and 199.
void CrusherH2::on_create() {
    init_common(skill_of(world()) == 0 ? kCrusherSeqHLow : kCrusherSeq);
    if (imgx >= 0) {
        xright = x;
        xleft = measure_to_mount(*this, x, y, -kCrusherProbe, 0, kWallParent);
    } else {
        xleft = x;
        xright = measure_to_mount(*this, x, y, kCrusherProbe, 0, kWallParent);
    }
    xleft -= 1;
    xright -= 1;
    image_xscale = image_yscale = 0;
}

// The sign of imgx gives the direction and its size scales the stride, so a scale of 2 would mean
// 12 px a frame. The far end is xright when facing right and xleft when facing left; move_back
// swaps them.
bool CrusherH::move_out() {
    x += spdown * imgx;
    if (imgx >= 0 ? x < xright : x > xleft) return false;
    x = imgx >= 0 ? xright : xleft;
    return true;
}

bool CrusherH::move_back() {
    x -= spdup * imgx;
    if (imgx >= 0 ? x > xleft : x < xright) return false;
    x = imgx >= 0 ? xleft : xright;
    return true;
}

void CrusherH::arrive_debris() {
    rt::World& w = world();
    const rt::SpriteId spr = w.sprites().find(kSprCrusherDebris);
    rt::Random& r = w.effects_random();
    const bool right = imgx >= 0;
    for (int i = 0; i < kCrusherDebris; ++i) {
        const bool first = r.range(0, 1) < 0.5;
        // Both choices point back from the wall struck: leftwards for a piston facing right,
        // rightwards for one facing left.
        const double dir = right ? (first ? kDebrisUpLeftSteep : kDebrisUpLeft)
                                 : (first ? kDebrisUpRight : kDebrisDownRight);
        obstacle_debris(*this, spr, x,
                        y + r.range(0, kCrusherDebrisSpread) - kCrusherDebrisSpread / 2,
                        kCrusherDebrisSpeed + r.range(0, kCrusherDebrisSpeedRange), dir);
    }
}

// Lengths are measured from the home end, and xs mirrors the drawing for a piston facing left.
// With xright 300, x 240 and a 48 px piston, 60 px are out: the head part starts at 288 and runs
// left to 240, and three shaft pieces of 4 px fill 300 to 288.
void CrusherH::on_draw() {
    rt::Graphics* g = world().graphics();
    if (!g || sw <= 0) return;
    const bool right = imgx >= 0;
    const double w = right ? x - xleft : xright - x;
    const int cols = static_cast<int>(std::min(w, sw));
    const double anchor = right ? xleft : xright;
    const double xs = right ? 1 : -1;
    static constexpr double kOutlineR[3][2] = {{1, 0}, {0, -1}, {0, 1}};
    static constexpr double kOutlineL[3][2] = {{-1, 0}, {0, -1}, {0, 1}};
    const auto& outline = right ? kOutlineR : kOutlineL;
    // The head: the rightmost columns of the frame, ending at the head's edge.
    const double head_from = anchor + xs * (w - cols);
    draw_part_outlined(*g, *this, static_cast<int>(sw) - cols, 0, cols, static_cast<int>(sh),
                       head_from, y - oy, xs, outline);
    // A travel longer than the piston continues its shaft (the leftmost columns) to the wall.
    for (double d = 0; d < w - cols; d += kCrusherShaft) {
        const int n = static_cast<int>(std::min<double>(kCrusherShaft, w - cols - d));
        draw_part_outlined(*g, *this, 0, 0, n, static_cast<int>(sh), anchor + xs * d, y - oy, xs,
                           outline);
    }
}

void register_crusher_kinds(rt::KindRegistry& kinds) {
    bind<CrusherV>(kinds, kCrusher);
    bind<CrusherH>(kinds, kCrusherLR);
    bind<CrusherH2>(kinds, kCrusher3);
    for (rt::KindId k : {kCrusher, kCrusherLR, kCrusher3}) {
        // Lists each crusher under the hazard kind as well, so that a lookup of that kind can find
        // it.
        if (rt::KindInfo* info = kinds.get_mut(k))
            info->also_found_as.push_back(kInstantDeathHazard);
        kinds.setting<Crusher>(k, "seq", &Crusher::seq);
        kinds.setting<Crusher>(k, "down", &Crusher::down);
    }
    kinds.setting<Crusher>(kCrusher3, "dir", &Crusher::dir);
}

}  // namespace game
