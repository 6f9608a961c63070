#include "game/enemies/pattern_flyers.hpp"

#include <cmath>

#include "game/combat/bullets.hpp"
#include "game/enemies/big_robots.hpp"
#include "game/enemies/flyers.hpp"
#include "game/framework/state.hpp"
#include "game/kind_table.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

// Burst fragments of the shots.
constexpr rt::SpriteId kShotWhite = 10, kShotBlue = 11, kShotSpark = 22, kShotEmber = 23;

// The hover of ev_flying8 and ev_flying9 (px, percent of a leg a frame).
constexpr double kBoxHalf = 25;     // the box is home plus or minus this on both axes
constexpr double kHoverPace = 0.5;  // a leg takes 200 frames...
constexpr double kDartBoost = 15;   // ...and this many times more a frame during a pause

// The cycle (frames, degrees).
constexpr double kPatternFrames = 240;  // alerted frames in each pattern
constexpr double kPauseFrames = 30;     // no fire after a change
constexpr double kSpinUp = 2;           // phase a frame in pattern 1
constexpr double kSpinDown = 3;         // phase a frame in pattern 0
constexpr double kHalfTurn = 180;
constexpr double kTurnGain = 3;  // the pattern turns up to this much a frame

// ev_flying8's patterns.
constexpr int kStarPoints = 6;
constexpr double kStarStep = 60;  // degrees between the star's points
constexpr double kStarSpeed = 3;
constexpr int kFanHalf = 3;      // bullets either side of the fan's middle
constexpr double kFanStep = 13;  // degrees between the fan's bullets
constexpr double kFanSpeed = 3;
constexpr double kDown = 270, kLeft = 180;

// ev_flying9's patterns.
constexpr double kPairSpeed = 5;
constexpr double kPairWidest = 70;      // half the opening of a pair after it closed up, degrees
constexpr double kPairClosing = 8;      // the next pair's half opening is this much less
constexpr double kPairClosed = 10;      // below this a change of pattern may come
constexpr double kPairTurn = 1;         // degrees a frame the pair curves back at first...
constexpr double kPairTurnFrames = 80;  // ...easing off to none over this many frames
constexpr double kWobbleStep = 10;      // degrees of phase a fan
constexpr double kWobble = 3;           // degrees either way

// ev_flying10.
constexpr double kRingHits = 40, kRingReload = 10, kRingExplosion = 48;
constexpr int kRingBullets = 8;
constexpr double kRingStep = 45;     // degrees between a ring's bullets
constexpr double kRingTurn = 15;     // degrees from one ring to the next...
constexpr double kRingTurnEnd = 45;  // ...back to 0 at this
constexpr double kRingSpeed = 3.5;
constexpr double kRingShotDx = 2, kRingShotDy = 4;
constexpr double kRingSink = 0.15;  // of the way down to the craft's height, times 0.5 to 1
constexpr double kRingPaceDiv = 3;  // its legs are this much slower than a grouped flyer's
constexpr double kRingLegPace = 2;

double dsin(double deg) {
    return std::sin(rt::degtorad(deg));
}
double dcos(double deg) {
    return std::cos(rt::degtorad(deg));
}

LazerFire* shot(EnemyParent& e, double x, double y, double dir, double speed, rt::SpriteId sprite,
                rt::SpriteId debris2) {
    return flyer_shot(e, x, y, dir, speed, sprite, rt::kNone, kShotWhite, debris2);
}

void eight_pattern(PatternFlyer& f) {
    rt::World& w = f.world();
    if (f.mode == 0) {
        const rt::SpriteId blue = w.sprites().find(kSprBulletBlueLarge);
        for (int k = 0; k < kStarPoints; ++k)
            shot(f, f.x, f.y, f.fireang + kStarStep * k, kStarSpeed, blue, kShotBlue);
        return;
    }
    const rt::SpriteId orange = w.sprites().find(kSprBulletOrangeLarge);
    for (int i = -kFanHalf; i <= kFanHalf; ++i)
        shot(f, f.x, f.y, kDown + kFanStep * i, kFanSpeed, orange, kShotEmber);
}

void nine_pattern(PatternFlyer& f) {
    const rt::SpriteId orange = f.world().sprites().find(kSprBulletOrangeLarge);
    if (f.mode == 0) {
        f.mode0ang -= kPairClosing;
        if (f.mode0ang <= 0) f.mode0ang = kPairWidest;
        for (int i : {-1, 1}) {
            if (LazerFire* b =
                    shot(f, f.x, f.y, kLeft + f.mode0ang * i, kPairSpeed, orange, kShotEmber)) {
                b->turnspd = -i * kPairTurn;
                b->turnaccel = i * kPairTurn / kPairTurnFrames;
            }
        }
        return;
    }
    f.spreadwob += kWobbleStep;
    if (f.spreadwob >= kHalfTurn) f.spreadwob = 0;
    for (int i = -kFanHalf; i <= kFanHalf; ++i)
        shot(f, f.x, f.y, kLeft + kFanStep * i + kWobble * dcos(f.spreadwob), kFanSpeed, orange,
             kShotEmber);
}

// What differs between ev_flying8 and ev_flying9.
struct PatternRow {
    rt::KindId kind;
    double player_range;             // px of probe path within which it sees
    bool alert_floor;                // true: an alert below 500 drops to 0
    bool pair_closes;                // true: pattern 0 is left only once the pair has closed up
    void (*pattern)(PatternFlyer&);  // the volley of the current pattern
};
constexpr double kPatternHits = 100, kPatternReload = 8;
constexpr PatternRow kPatternRows[] = {
    {kEvFlying8, 250, true, false, eight_pattern},
    {kEvFlying9, 550, false, true, nine_pattern},
};
const PatternRow& pattern_row(rt::KindId kind) {
    for (const PatternRow& row : kPatternRows)
        if (row.kind == kind) return row;
    return kPatternRows[0];
}

}  // namespace

// --- ev_flying8, ev_flying9 ----------------------------------------------------------------------

void PatternFlyer::on_create() {
    DriftFlyer::on_create();
    const PatternRow& row = pattern_row(kind);
    hits = kPatternHits;
    lifebar = 1;
    shielded = 0;
    maxl = origx - kBoxHalf;
    maxr = origx + kBoxHalf;
    miny = origy - kBoxHalf;
    maxy = origy + kBoxHalf;
    image_speed = 1;
    canfire = 0;
    canfiremax = kPatternReload;
    mode = 0;
    modenext = kPatternFrames;
    player_range = row.player_range;
}

void PatternFlyer::on_step() {
    rt::World& w = world();
    const PatternRow& row = pattern_row(kind);
    step += 1;
    if (alert > 0) alert -= 1;
    if (row.alert_floor && alert < kDriftAlertFloor) alert = 0;
    // The hover: a leg to a point of the box, darting there during a pause.
    if (targp == 0) {
        targxp = x;
        targyp = y;
        targx = std::round(maxl + w.random().random(maxr - maxl));
        targy = std::round(miny + w.random().random(maxy - miny));
        targps = kHoverPace;
    }
    advance_leg(*this, targps + (modeswitch > 0 ? kDartBoost * targps : 0));
    if (modeswitch > 0) modeswitch -= 1;
    if (alert <= 0) return;
    if (modeswitch < 1) {
        canfire -= 1;
        if (canfire <= 0) {
            row.pattern(*this);
            canfire = canfiremax;
        }
    }
    if (mode == 1) {
        angs += kSpinUp;
        if (angs >= kHalfTurn) angs -= kHalfTurn;
    } else {
        angs -= kSpinDown;
        if (angs < kHalfTurn) angs += kHalfTurn;
    }
    fireang += kTurnGain * -dsin(angs);
    modenext -= 1;
    const bool pair_open = row.pair_closes && mode == 0 && mode0ang >= kPairClosed;
    if (modenext < 1 && !pair_open) {
        mode = 1 - mode;
        modenext = kPatternFrames;
        modeswitch = kPauseFrames;
        mode0ang = spreadwob = 0;
    }
}

// --- ev_flying10 ---------------------------------------------------------------------------------

void RingFlyer::on_create() {
    DriftFlyer::on_create();
    hits = kRingHits;
    lifebar = 1;
    exp_size = kRingExplosion;
    canfiremax = kRingReload;
    canfire = 0;
    fireang = 0;
    image_speed = 0;
    pointer = 0;
    targps = kRingLegPace;
}

void RingFlyer::on_step() {
    rt::World& w = world();
    step += 1;
    if (alert > 0) alert -= 1;
    if (alert < kDriftAlertFloor) alert = 0;
    bool in_sight = false;
    if (alert > 0) {
        const StageState& st = state(w).stage;
        in_sight = below_in_cone(x, y, st.play_x, st.play_y);
        if (canfire > 0) canfire -= 1;
        if (canfire < 1) {
            canfire = canfiremax;
            const rt::SpriteId orange = w.sprites().find(kSprBulletOrangeLarge);
            for (int k = 0; k < kRingBullets; ++k)
                shot(*this, x + kRingShotDx, y + kRingShotDy, fireang + kRingStep * k, kRingSpeed,
                     orange, kShotSpark);
            fireang += kRingTurn;
            if (fireang >= kRingTurnEnd) fireang = 0;
        }
    }
    drift_leg(*this, in_sight, kRingSink, kRingPaceDiv);
}

void register_pattern_flyer_kinds(rt::KindRegistry& kinds) {
    bind<PatternFlyer>(kinds, kEvFlying8);
    bind<PatternFlyer>(kinds, kEvFlying9);
    bind<RingFlyer>(kinds, kEvFlying10);
}

}  // namespace game
