/*
 * Runs an enemy that waits in a hole, comes out for the player and then sweeps between the two
 * ends of its run, firing near the end of a sweep. The step first decides whether to leave hiding,
 * then plays the coming-out frames, picks a move when none is under way, fires and finally
 * advances the move. Each move is a share, targp, that grows from 0 until it passes 1, which
 * clears targing so the next frame picks another. Nothing here sets the mode back to hiding, so
 * coming out is for good.
 */
#include "game/enemies/trolls.hpp"

#include <algorithm>
#include <cmath>

#include "game/combat/bullets.hpp"
#include "game/combat/explosions.hpp"
#include "game/enemies/enemy_view.hpp"
#include "game/enemies/flyers.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kBaseHits = 6, kHitsPerSkill = 2;
constexpr double kChaseSpeed[] = {0.015, 0.016, 0.02};  // share of a move a frame, by skill
constexpr double kViewLift = 16;       // px above its spot its probe restarts, clear of the floor
constexpr double kComeOutStep = 0.25;  // hidden frames a frame while it comes out
constexpr double kLastHiddenFrame = 5;
constexpr double kDipDepth = 10;   // px its first move goes down into the hole
constexpr double kSweepLift = 26;  // px above its spot it sweeps, at least
constexpr int kSweepLiftMore = 5;  // px more, drawn afresh for every sweep
constexpr double kFireFrom = 0.8;  // share of a move past which it fires
constexpr double kFireAbove = 25;  // px above its spot it must be to fire
constexpr double kMuzzleDrop = 4;
constexpr double kShotSpeed = 4;
constexpr double kShotSpread = 4;  // degrees of the fan around level
constexpr rt::SpriteId kShotDebris1 = 23, kShotDebris2 = 26;
constexpr int kExplosion = 32;

}  // namespace

// Only true at rest in the hole; once the chase begins it can be hit, even during the coming-out
// frames.
bool Troll::hidden() const {
    return mode == TrollMode::kHide && image_index == 0;
}

void Troll::on_create() {
    rt::World& w = world();
    // Rounded and held to 0 to 2 because it indexes kChaseSpeed; skill 2 gives 6 + 2 * 2 = 10
    // hits.
    const int skill = std::clamp(static_cast<int>(std::lround(state(w).opt.opt_skill)), 0, 2);
    hits = kBaseHits + kHitsPerSkill * skill;
    viewtrackvert = 1;
    pointer = 0;
    lifebar = 0;
    enemy_view_create(*this);
    viewoffy = -kViewLift;
    rt::Instance* plat = w.nearest(x, y, kPlatMoveBase);
    myPlat = plat ? plat->id : rt::kNoone;
    mode = TrollMode::kHide;
    leg = TrollLeg::kDipNext;
    hidex = x;
    hidey = y;
    hidesprite = sprite_index;
    flysprite = w.sprites().get(kSprTroll1) ? kSprTroll1 : rt::kNone;
    ii = 0;
    image_index = 0;
    image_speed = 0;
    targx = fromx = x;
    targy = fromy = y;
    targp = 0;
    targing = 0;
    chase_speed = kChaseSpeed[skill];
    firerate = 4;
    step = 0;
    // Both ends start at its own x, so a run given no ends has no width.
    lx = lr = x;
}

void Troll::on_room_start() {
    if (myPlat == rt::kNoone)
        world().report(placed_name(*this) +
                       " has no moving platform; it comes out when it first sees the player");
    // At 0 or below targp would never pass 1 and the first move would never end. Written as a
    // negation, the test also catches a NaN.
    if (!(chase_speed > 0)) {
        world().report(placed_name(*this) + ": 'chase_speed' " + std::to_string(chase_speed) +
                       " is not above 0; it keeps its own");
        chase_speed = kChaseSpeed[std::clamp(
            static_cast<int>(std::lround(state(world()).opt.opt_skill)), 0, 2)];
    }
    for (const char* end : {"lx", "lr"})
        if (placed_lacks_setting(*this, end))
            world().report(placed_name(*this) + " has no '" + end +
                           "' setting; that end of its run is its own x");
}

void Troll::on_step() {
    rt::World& w = world();
    const StageState& st = state(w).stage;
    step += 1;
    if (mode == TrollMode::kHide) {
        const bool on_its_platform = myPlat != rt::kNoone && st.player_on_plat == myPlat;
        // Sight counts only for one without a platform; with one, it waits for the player to stand
        // on it.
        const bool seen_without_one = myPlat == rt::kNoone && alert > 0;
        if (on_its_platform || seen_without_one) mode = TrollMode::kChase;
    }
    if (mode == TrollMode::kHide) {
        x = hidex;
        y = hidey;
        image_index = 0;
        return;
    }
    if (shows(*this, hidesprite)) {
        // A quarter frame at a time reaches frame 5 after 20 frames, while the first dip is
        // already moving.
        ii = std::min(kLastHiddenFrame, ii + kComeOutStep);
        image_index = ii;
        if (ii >= kLastHiddenFrame) {
            sprite_index = flysprite;
            image_index = 0;
            image_speed = 1;
        }
    }
    if (targing == 0) {
        fromx = x;
        fromy = y;
        targsp = chase_speed;
        targp = 0;
        const double last_x = targx;
        // leg still names the move just finished, so each case sets up the one that follows it.
        switch (leg) {
            case TrollLeg::kDipNext:
                targx = hidex;
                targy = hidey + kDipDepth;
                leg = TrollLeg::kDipping;
                break;
            case TrollLeg::kDipping:
                // A player moving right sends it to lx first; one moving left or standing still
                // sends it to lr.
                targx = st.play_hspeed > 0 ? lx : lr;
                targy = hidey - kSweepLift - w.random().irandom(kSweepLiftMore);
                leg = TrollLeg::kSweeping;
                break;
            case TrollLeg::kSweeping:
                // The exact comparison holds because targx was copied from lx or lr, so the sweeps
                // alternate ends.
                targx = last_x == lr ? lx : lr;
                targy = hidey - kSweepLift - w.random().irandom(kSweepLiftMore);
                break;
        }
        targing = 1;
    }
    // The height test keeps the dip silent, as that move ends below the hole's level. On a sweep
    // at 0.02 a frame, the last fifth lasts about 10 frames, enough for two or three shots at
    // every fourth step.
    if (targing == 1 && targp > kFireFrom && y < hidey - kFireAbove &&
        std::fmod(step, firerate) == 0) {
        // It fires outward from the middle of its run: 178 to 182 degrees on the left half, -2 to
        // 2 on the right.
        const double dir = x < (lx + lr) / 2
                               ? 180 - kShotSpread / 2 + w.random().random(kShotSpread)
                               : w.random().range(-kShotSpread / 2, kShotSpread / 2);
        flyer_shot(*this, x, y + kMuzzleDrop, dir, kShotSpeed, w.sprites().find(kSprEnBullet12),
                   rt::kNone, kShotDebris1, kShotDebris2);
    }
    if (targing == 1) {
        targp += targsp;
        // The last step can overshoot, as 67 steps of 0.015 make 1.005, so the share is capped at
        // 1 to finish on the target.
        ease(*this, fromx, fromy, targx, targy, std::min(1.0, targp));
        if (targp > 1) targing = 0;
    }
}

void troll1_hit(EnemyParent& e, bool) {
    auto& t = static_cast<Troll&>(e);
    // The cast relies on this handler being used for Troll instances only.
    if (t.hidden()) {
        t.hiteffect = 0;
        return;
    }
    t.hits -= 1;
    if (t.hits >= 1) return;
    create_explosion(t.world(), kExplosion, t.x, t.y, 1);
    t.world().destroy(&t);
}

void register_troll_kinds(rt::KindRegistry& kinds) {
    bind<Troll>(kinds, kTroll1);
    kinds.setting<Troll>(kTroll1, "lx", &Troll::lx);
    kinds.setting<Troll>(kTroll1, "lr", &Troll::lr);
    kinds.setting<Troll>(kTroll1, "chase_speed", &Troll::chase_speed);
}

}  // namespace game
