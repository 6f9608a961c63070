// A careful player for the on-foot stages, who uses only the keys. He knows the stage's way (a
// route of steps: where to walk, which ladders to climb, which pads to take), as a player who
// has seen the stage does, and reads the screen for the rest: he fights what comes into view
// (level, diagonally or straight up, from a jump at one a little above him), jumps or ducks the
// shots coming at him, jumps steps, gaps and the short beams that never go out, waits before
// any other beam until it goes out and then runs through, rides a moving platform over a pit
// (hopping on where a jump will meet it), crosses a shuttling block's lane behind the block
// (jumping it when it comes back at him) before he fights, and walks back to an enemy he left
// behind. The lives are topped up whenever he is down to his last, so a run goes on to the
// clear. STAGE_TRACE=N prints where he is every N frames (30 unless given), each hit with what
// was near him and where each death happened, for looking into a run.
//
// `play_stage_to_clear` plays one stage at one skill from its start: it prints the frames, the
// lives lost (and whether the stage's own lives would have done) and the hits taken, and
// expects the clear and then the clear popup with its stars.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "game/enemies/enemy_base.hpp"
#include "game/enemies/trolls.hpp"
#include "game/framework/state.hpp"
#include "game/frontend/popups.hpp"
#include "game/kinds.hpp"
#include "game/player/humanoid.hpp"
#include "game/player/player.hpp"
#include "game/player/player_target.hpp"
#include "game/stage/movers.hpp"
#include "game/stage/moving_platforms.hpp"
#include "game/stage/shooters.hpp"
#include "game/stage/teleports.hpp"
#include "game/stage/zappers.hpp"
#include "runtime/world.hpp"
#include "support/dev_room.hpp"

namespace test {

// One step of a stage's way. The player walks to `x` on the floor he is on (jumping what
// stands in the way), then does what the step says there.
enum class Move {
    kWalk,  // on to x
    kUp,    // the ladder at x, climbed to its top
    kDown,  // the ladder at x, climbed down to its foot
    kPad,   // onto the pad at x, until it sends him on
    kDrop,  // on to x, walking off a ledge on the way rather than jumping it
    kRide,  // from the pit's edge at x, over the pit on its moving platform
    kHop,   // from x, a jump up onto the platform ahead (toward the next step's x)
};
struct Step {
    Move move;
    double x;
};

struct Stage {
    const char* room;
    std::vector<Step> way;
};

// A generous budget: a first clear takes a few minutes (a few ten thousand frames at most).
constexpr int kStageFrames = 60 * 60 * 8;
constexpr int kClearPopupFrames = 120;  // the clear popup opens 90 frames after the clear
constexpr double kLivesKept = 1;        // lives left at which a death tops them up

class StagePlayer {
  public:
    StagePlayer(test::DevRoom& r, const Stage& s)
        : r_(r),
          way_(s.way),
          route_(s.way),
          end_x_(s.way.size(), std::nan("")),
          lives_seen_(r.gs.stage.lives) {}

    int lives_lost = 0;

    void step() {
        rt::World& w = r_.world();
        Keys k;
        fire_ = (frame_ % 8) < 4;
        game::Player* hero = game::find_player_on_foot(w);
        game::StageState& st = r_.gs.stage;
        if (st.lives < lives_seen_) died();
        lives_seen_ = st.lives;
        if (hero && !was_alive_ && respawn_) arrived(*hero);
        was_alive_ = hero != nullptr;
        if (hero && hero->hits < last_hp_ && std::getenv("STAGE_TRACE")) trace_hit(w, *hero);
        if (hero) last_hp_ = hero->hits;
        if (hero) {
            seen_x_ = hero->x;
            seen_y_ = hero->y;
            decide(w, *hero, k);
        }
        if (std::getenv("STAGE_TRACE") && frame_ % trace_every() == 0)
            std::printf(
                "f%d leg %zu hero %s %.1f,%.1f hp %g mode %d keys %d%d%d%d%d%d target %.0f,%.0f\n",
                frame_, leg_, hero ? "" : "none", hero ? hero->x : 0.0, hero ? hero->y : 0.0,
                hero ? hero->hits : 0.0, hero ? int(hero->body.mode) : -1, k.left, k.right, k.up,
                k.down, k.jump, k.fire, aim_x_, aim_y_);
        if (jump_left_ > 0) {
            k.jump = true;
            if (--jump_left_ == 0) jump_rest_ = kJumpRest;
        } else if (jump_rest_ > 0) {
            --jump_rest_;
        }
        test::GameWorld& g = r_.game();
        const game::Options& o = r_.gs.opt;
        test::set_key(g, o.opt_key_right, k.right);
        test::set_key(g, o.opt_key_left, k.left);
        test::set_key(g, o.opt_key_up, k.up);
        test::set_key(g, o.opt_key_down, k.down);
        test::set_key(g, o.opt_key_jump, k.jump);
        test::set_key(g, o.opt_key_fire, k.fire);
        g.step();
        ++frame_;
    }

  private:
    // A hit taken, with what was near him as it came: shots, enemies, beams.
    void trace_hit(rt::World& w, const game::Player& hero) const {
        auto near = [&](const rt::Instance& i) {
            return std::abs(i.x - hero.x) < kTraceNear && std::abs(i.y - hero.y) < kTraceNear;
        };
        std::printf("hit f%d at %.1f,%.1f:", frame_, hero.x, hero.y);
        for (rt::Instance* b : w.all(game::kLazerFire))
            if (near(*b))
                std::printf(" shot %.0f,%.0f going %.1f,%.1f", b->x, b->y, b->hspeed(),
                            b->vspeed());
        for (rt::Instance* e : w.all(game::kEnemyParent))
            if (near(*e)) std::printf(" %s %.0f,%.0f", w.kinds().name(e->kind).c_str(), e->x, e->y);
        for (rt::Instance* e : w.all(game::kZapV))
            if (std::abs(e->x - hero.x) < kTraceNear) std::printf(" beam at %.1f", e->x);
        std::printf("\n");
    }
    static int trace_every() {
        const char* e = std::getenv("STAGE_TRACE");
        return e && std::atoi(e) > 0 ? std::atoi(e) : 30;
    }
    struct Keys {
        bool left = false, right = false, up = false, down = false, jump = false, fire = false;
    };

    static constexpr double kSeeX = 170, kSeeUp = 130, kSeeDown = 60;  // px: the view's reach
    static constexpr double kLevel = 10;      // px off his gun's height: a level shot meets it
    static constexpr double kGunHeight = 9;   // px above his feet
    static constexpr double kLadderGun = 5;   // px above his feet: his gun on a ladder
    static constexpr double kShotHalf = 2;    // px: half the height of his shot's probe
    static constexpr double kBody = 22;       // px: his height standing
    static constexpr double kDuckTop = 12;    // px: his height ducking
    static constexpr int kDodgeFrames = 30;   // frames ahead he sees a shot come
    static constexpr double kDodgeNear = 12;  // px: a shot passing this near is dodged
    static constexpr int kDuckFrames = 6, kSidestepFrames = 14;
    static constexpr int kBlockLead = 10;     // frames ahead he jumps a shuttling block
    static constexpr double kBlockMid = 6;    // px from a shuttling block's floor to its middle
    static constexpr double kLaneEdge = 12;   // px from a block's lane: at its edge
    static constexpr double kLaneClear = 24;  // px the block is off the edge when he steps in
    static constexpr double kPastShot = 12;   // px: a falling shot's miss, walking on, he trusts
    static constexpr double kJumpShotReach = 80;  // px off: near enough for a jump's shot
    static constexpr double kPointBlank = 20;     // px: nearer than this his shot starts past it
    static constexpr double kUnder = 6;           // px off: straight beneath one above him
    static constexpr double kJumpShot = 28;       // px above his gun: a jump's level shot meets it
    static constexpr double kDiagNear = 6;        // px off the diagonal spot: he fires
    static constexpr double kArrive = 3;          // px from a step's x: there
    static constexpr double kLadderNear = 2;      // px from a ladder's x: he grabs it
    static constexpr int kHeldJump = 22, kJumpRest = 6;
    static constexpr double kProbe = 10;        // px ahead of his feet he looks for floor or wall
    static constexpr double kBeamAhead = 14;    // px: a beam this far ahead is in his way
    static constexpr double kEmitterSpan = 80;  // px: an emitter's beam before its first step
    static constexpr int kForesight = 240;      // frames of a run he thinks ahead
    static constexpr double kBodyHalf = 6;      // px: half his width
    static constexpr double kMargin = 3;        // px he keeps from a beam
    static constexpr double kBeamMid = 4;       // px from a falling beam's x to its middle
    static constexpr double kTraceNear = 40;    // px: what a hit's trace lists as near him
    static constexpr int kStuckJump = 4;        // frames without moving before he jumps
    static constexpr double kOnPad = 40, kPadSent = 80;  // px from a pad: on it, sent on
    static constexpr double kPadJump = 24;               // px moved in one frame: a pad sent him
    static constexpr double kStepUpLow = 8, kStepUpHigh = 20;  // px: a ledge he jumps onto
    static constexpr double kLedgeDrop = 24;     // px: floor no further down than this ahead
    static constexpr double kFenceTop = 16;      // px over his feet: a beam this low is jumped
    static constexpr double kFenceWide = 24;     // px: a beam this short is jumped
    static constexpr double kFenceTakeoff = 16;  // px before a fence he takes off
    static constexpr double kOffGap = 24;    // px from a ride's far end to the floor: he jumps off
    static constexpr double kAtPlatEnd = 6;  // px from a ride's far end: he rides there
    static constexpr double kClimbed = 8;    // px up a ladder: he has climbed it
    static constexpr int kPinnedFrames = 180;     // frames over which he must have got on
    static constexpr double kPinnedMove = 8;      // px: less than this is getting nowhere
    static constexpr double kLadderSearch = 400;  // px: the ladder out he looks for
    static constexpr int kLockFrames = 90;        // frames he keeps to the enemy he chose
    static constexpr int kGrabWait = 60;          // frames pressing at a ladder's foot: none there
    static constexpr int kClimbStill = 4;         // frames on a ladder without moving: its end

    bool can_jump() const { return jump_left_ <= 0 && jump_rest_ <= 0; }
    void press_jump(int held = kHeldJump) {
        if (can_jump()) jump_left_ = held;
    }

    bool solid_at(double x, double y) const {
        return r_.world().position_meeting(x, y, game::kAllPlatWalls);
    }
    bool wall_at(double x, double y) const {
        return r_.world().position_meeting(x, y, game::kWallParent);
    }

    // Nothing solid on the line between the two points (his shot would meet it first: a
    // platform stops it too).
    bool clear_line(double x1, double y1, double x2, double y2) const {
        const double d = std::hypot(x2 - x1, y2 - y1);
        for (double t = 4; t < d - 4; t += 4) {
            const double f = t / d;
            if (solid_at(x1 + (x2 - x1) * f, y1 + (y2 - y1) * f)) return false;
        }
        return true;
    }

    void arrived(game::Player& hero) {
        // Delivered again after a death: on at the step he had reached at this checkpoint.
        double best = 1e9;
        for (const auto& [cx, leg] : checkpoint_leg_) {
            if (std::abs(cx - hero.x) < best) {
                best = std::abs(cx - hero.x);
                leg_ = leg;
            }
        }
        if (checkpoint_leg_.empty()) leg_ = 0;
        way_ = route_;
        backing_ = false;
        climbing_ = riding_ = hopping_ = detour_ = pad_touched_ = false;
        respawn_ = false;
        left_at_turn_ = 0;  // a walk back cut short by the death did not find them gone
    }

    void died() {
        ++lives_lost;
        respawn_ = true;
        if (std::getenv("STAGE_TRACE"))
            std::printf("died f%d near %.0f,%.0f\n", frame_, seen_x_, seen_y_);
        game::StageState& st = r_.gs.stage;
        if (st.lives <= kLivesKept) {
            st.lives += 1;  // down to the last: topped up, so no death ends the run
        }
    }

    void note_checkpoints(rt::World& w, game::Player& hero) {
        if (start_x_ < 0) start_x_ = hero.x;
        if (backing_) return;
        for (rt::Instance* c : w.all(game::kCheckpoint))
            if (std::abs(c->x - hero.x) < 12 && std::abs(c->y - hero.y) < 24 &&
                !checkpoint_leg_.count(c->x))
                checkpoint_leg_[c->x] = leg_;
    }

    // The nearest spot on his floor from which his shot straight up or diagonally meets a
    // target at (cx, cy) with nothing in the way; false if there is none.
    bool firing_spot(game::Player& hero, double cx, double cy, double& spot) const {
        const double gy = hero.y - kGunHeight, up = gy - cy;
        const double spots[] = {cx, cx - up, cx + up};
        double best = 1e9;
        for (const double sx : spots) {
            if (!solid_at(sx, hero.y + 1) || !clear_line(sx, gy, cx, cy)) continue;
            if (std::abs(sx - hero.x) < best) {
                best = std::abs(sx - hero.x);
                spot = sx;
            }
        }
        return best < 1e9;
    }

    rt::Instance* target(rt::World& w, game::Player& hero) const {
        const double gy = hero.y - kGunHeight;
        rt::Instance* best = nullptr;
        double best_d = 1e9;
        for (rt::Instance* i : w.all(game::kEnemyParent)) {
            // A troll hidden in its hole is out of reach of shots.
            if (i->kind == game::kTroll1 &&
                static_cast<game::Troll*>(i)->mode == game::TrollMode::kHide)
                continue;
            const rt::Box b = w.bbox(*i);
            const double cx = (b.x1 + b.x2) / 2, cy = (b.y1 + b.y2) / 2;
            const double dx = cx - hero.x, dy = cy - gy;
            if (std::abs(dx) > kSeeX || dy < -kSeeUp || dy > kSeeDown) continue;
            if (!clear_line(hero.x, gy, cx, cy)) continue;
            double spot = 0;
            if (dy < -kJumpShot && !firing_spot(hero, cx, cy, spot)) continue;
            const double d = std::abs(dx) + std::abs(dy);
            if (d < best_d) {
                best_d = d;
                best = i;
            }
        }
        return best;
    }

    void decide(rt::World& w, game::Player& hero, Keys& k) {
        walked_ = walking_;
        walking_ = false;
        note_checkpoints(w, hero);
        const bool on_ladder = hero.body.mode == game::MODE_CLIMB;
        if (climbing_) {
            climb(hero, k);
            last_x_ = hero.x;
            return;
        }
        if (riding_) {
            ride(w, hero, k);
            last_x_ = hero.x;
            return;
        }
        if (hopping_) {
            hop(hero, k);
            last_x_ = hero.x;
            return;
        }
        if (fence_jump_ && hero.body.mode != game::MODE_WALK) {
            (fence_dir_ < 0 ? k.left : k.right) = true;  // over a fence: on, whatever comes
            last_x_ = hero.x;
            return;
        }
        if (on_ladder && leg_ < way_.size()) {
            // At a ladder's end: off it toward the next step.
            (way_[leg_].x < hero.x ? k.left : k.right) = true;
            last_x_ = hero.x;
            return;
        }
        aim_x_ = aim_y_ = 0;
        if (dodge(w, hero, k)) {
            last_x_ = hero.x;
            return;
        }
        if (in_block_lane(w, hero)) {
            walk_on(w, hero, k);  // across the lane first: he fights once out of it
            last_x_ = hero.x;
            return;
        }
        // He keeps to the enemy he chose a while, so that he gets to the spot he fires from
        // even where a step or a platform hides it on the way.
        rt::Instance* t = w.find(locked_);
        if (!t || frame_ >= locked_until_ || std::abs(t->x - hero.x) > kSeeX) {
            t = target(w, hero);
            locked_ = t ? t->id : rt::kNoone;
            locked_until_ = frame_ + kLockFrames;
        }
        if (t) {
            // Fighting is no getting nowhere: the walk's watch starts again.
            pinned_check_ = frame_ + kPinnedFrames;
            pinned_x_ = hero.x;
            aim_x_ = t->x;
            aim_y_ = t->y;
            aim(w, hero, *t, k);
        } else if (ducking_ == 0 || hero.body.mode != game::MODE_WALK) {
            walk_on(w, hero, k);  // ducking a shot, he stays down where he is until it passes
        }
        last_x_ = hero.x;
    }

    // A shot that will pass close by him soon: he ducks a level one at head height, jumps a
    // lower one, and steps out of the way of one falling at him; he jumps a shuttling block
    // about to run into him. True while he sidesteps.
    bool dodge(rt::World& w, game::Player& hero, Keys& k) {
        const double hy = hero.y - kBody / 2;
        if (hero.body.mode == game::MODE_WALK && block_coming(w, hero)) press_jump();
        for (rt::Instance* b : w.all(game::kLazerFire)) {
            const double px = b->x - hero.x, py = b->y - hy;
            const double vx = b->hspeed(), vy = b->vspeed();
            const double vv = vx * vx + vy * vy;
            if (vv < 1e-6) continue;
            const double tc = -(px * vx + py * vy) / vv;
            if (tc < 0 || tc > kDodgeFrames) continue;
            if (std::hypot(px + vx * tc, py + vy * tc) > kDodgeNear) continue;
            if (std::abs(vy) < std::abs(vx) / 2) {
                if (b->y + vy * tc < hero.y - kDuckTop)
                    ducking_ = kDuckFrames;
                else
                    press_jump();
            } else if (sidestep_ == 0) {
                const double at = b->x + vx * (hy - b->y) / vy;  // where it crosses his height
                // A cannon's shot falls straight down its column: walking on, he is past it
                // before it comes down, so on he goes (stepping back from each one, he would
                // never get by a cannon firing again and again).
                const double fall = (hy - b->y) / vy;
                if (walked_ && fall > 0 && b->sprite_index == game::kCannonBullet &&
                    std::abs(hero.x + heading_ * game::kPlayerRun * fall - at) > kPastShot)
                    continue;
                sidestep_ = kSidestepFrames;
                sidestep_dir_ = hero.x >= at ? 1 : -1;
            }
        }
        if (ducking_ > 0) {
            --ducking_;
            k.down = true;
        }
        if (sidestep_ > 0) {
            --sidestep_;
            walk(w, hero, sidestep_dir_, k);
            return true;
        }
        return false;
    }

    // A block shuttling along his floor that will run into him within a few frames (he jumps
    // it: it is lower than his jump). Its box runs from its x to its width right of it.
    bool block_coming(rt::World& w, game::Player& hero) const {
        const double vx = hero.x - last_x_;
        for (rt::Instance* i : w.all(game::kLeftRight1)) {
            if (std::abs(i->y - (hero.y - kBlockMid)) > kBlockMid) continue;
            const auto* b = static_cast<game::LeftRight*>(i);
            for (int t = 1; t <= kBlockLead; ++t) {
                const double bx = b->x + b->spd * b->dir * t, hx = hero.x + vx * t;
                if (bx < hx + kBodyHalf + kMargin &&
                    bx + game::kMoverWidth > hx - kBodyHalf - kMargin)
                    return true;
            }
        }
        return false;
    }

    // Whether he waits on the solid at the edge of a shuttling block's lane: he steps down
    // into it only behind the block, once it runs away from him well clear of the edge.
    bool block_at_lane_edge(rt::World& w, game::Player& hero, double dir) const {
        if (hero.body.mode != game::MODE_WALK) return false;
        for (rt::Instance* i : w.all(game::kLeftRight1)) {
            const auto* b = static_cast<game::LeftRight*>(i);
            if (hero.y >= i->y || hero.y < i->y - kBody) continue;  // not on its kerbs
            const double edge = dir > 0 ? b->movel : b->mover + game::kMoverWidth;
            const double to = dir * (edge - hero.x);
            if (to < 0 || to > kLaneEdge) continue;
            const double gap = dir > 0 ? b->x - edge : edge - (b->x + game::kMoverWidth);
            if (b->dir != dir || gap < kLaneClear) return true;
        }
        return false;
    }

    // Whether he is down in a shuttling block's lane (between the solids it turns at, on its
    // floor or jumping over it): there he crosses before he fights.
    bool in_block_lane(rt::World& w, game::Player& hero) const {
        for (rt::Instance* i : w.all(game::kLeftRight1)) {
            const auto* b = static_cast<game::LeftRight*>(i);
            if (hero.x > b->movel && hero.x < b->mover + game::kMoverWidth &&
                hero.y > i->y - kBody && hero.y < i->y + kBody)
                return true;
        }
        return false;
    }

    // Faces the target and fires: level at one on his level, diagonally or straight up at one
    // above him (a key held while firing turns him without walking), ducking at one low.
    void aim(rt::World& w, game::Player& hero, rt::Instance& t, Keys& k) {
        const rt::Box b = w.bbox(t);
        const double cx = (b.x1 + b.x2) / 2, cy = (b.y1 + b.y2) / 2;
        const double dx = cx - hero.x, dy = cy - (hero.y - kGunHeight);
        const bool left = dx < 0;
        k.fire = fire_;
        if (dy > -kLevel && dy < kLevel) {
            // Level: face it (a key for a frame turns him) and fire; from one too near for
            // the gun's muzzle he first steps back, unless a wall at his back stops him: then
            // he walks into one whose touch is his blow on it.
            if (std::abs(dx) < kPointBlank) {
                k.fire = false;
                const double back = left ? 1 : -1;
                walk(w, hero, cornered_by(hero, t, back) ? -back : back, k);
                return;
            }
            if ((left ? -1 : 1) != hero.dir) (left ? k.left : k.right) = true;
            if (b.y2 > hero.y - kDuckTop + 2 && b.y1 > hero.y - kBody + 4) k.down = true;
            return;
        }
        if (dy >= kLevel) {
            // Below him: walk toward it (off a ledge) or duck-fire at one just below.
            if (std::abs(dx) > 24) walk(w, hero, left ? -1 : 1, k);
            k.down = std::abs(dx) <= 24;
            return;
        }
        const double up = -dy;
        if (std::abs(dx) < kUnder) {
            k.up = fire_;
            return;
        }
        if (up < kJumpShot && std::abs(dx) > up) {
            // A little above: a jump brings his level shot to it, from near enough.
            if (std::abs(dx) > kJumpShotReach) {
                k.fire = false;
                walk(w, hero, left ? -1 : 1, k);
                return;
            }
            if ((left ? -1 : 1) != hero.dir) (left ? k.left : k.right) = true;
            if (hero.body.mode == game::MODE_WALK) press_jump(8);
            return;
        }
        // Higher: from the nearest floor spot where his upward or diagonal shot meets it
        // with nothing in the way, he fires; else he walks there.
        double sx = hero.x;
        firing_spot(hero, cx, cy, sx);
        if (std::abs(sx - hero.x) < (std::abs(sx - cx) < 1 ? kUnder : kDiagNear)) {
            k.up = true;
            k.fire = fire_;
            if (std::abs(sx - cx) >= 1) (left ? k.left : k.right) = fire_;
            return;
        }
        k.fire = false;
        if (!ride_pit_ahead(hero, sx < hero.x ? -1 : 1)) go_toward(w, hero, sx, k);
    }

    // Whether a wall just behind him toward `back` keeps him from stepping back from `t`, one
    // that touching does not hurt (his touch strikes it).
    bool cornered_by(const game::Player& hero, const rt::Instance& t, double back) const {
        const auto* e = static_cast<const game::EnemyParent*>(&t);
        return e->hurt_player_on_collision == 0 && wall_at(hero.x + back * kProbe, hero.y - 4);
    }

    // Whether a step toward `dir` takes him off a ledge into the pit a moving platform crosses
    // (while fighting he keeps to the edge).
    bool ride_pit_ahead(game::Player& hero, double dir) const {
        const double x = hero.x + dir * kProbe;
        for (double d = 1; d <= kLedgeDrop; d += 4)
            if (solid_at(x, hero.y + d)) return false;
        for (rt::Instance* p : r_.world().all(game::kPlatMoveBase)) {
            const auto* m = static_cast<game::MovingPlatform*>(p);
            if (std::abs(p->y - hero.y) < kLedgeDrop && x > m->lx && x < m->rx) return true;
        }
        return false;
    }

    // A step toward `dir`, unless a beam ahead keeps him or it is into a ride's pit.
    void walk(rt::World& w, game::Player& hero, double dir, Keys& k) {
        if (ride_pit_ahead(hero, dir)) return;
        if (beam_ahead(w, hero, dir, k)) return;
        (dir < 0 ? k.left : k.right) = true;
        // A low wall in the way (a block he stands behind) he jumps onto.
        const double fx = hero.x + dir * kProbe;
        if (hero.body.mode == game::MODE_WALK && wall_at(fx, hero.y - 4) &&
            !wall_at(fx, hero.y - kStepUpHigh - 4))
            press_jump();
    }

    // A zapper that may light across his way: an emitter at his body's height (its beam runs
    // from just right of it to its end piece), or a swinging zapper whose beam reaches down to him
    // (not one over a roof). He has watched them: he knows each one's beat on the stage's clock and
    // its swing.
    struct Gate {
        double x1, x2;  // the stretch its beam can cover
        const std::array<bool, game::kPatternSteps>* beat;
        const game::ZapperMove* swing;  // null for an emitter
        bool fence = false;             // a short beam low over the floor, always lit: jumped
    };
    std::vector<Gate> gates(rt::World& w, game::Player& hero) const {
        const double top = hero.y - kBody, bottom = hero.y;
        std::vector<Gate> out;
        for (rt::Instance* e : w.all(game::kZapperHR)) {
            if (e->y < top - 4 || e->y > bottom + 4) continue;
            auto* zh = static_cast<game::ZapperHoriz*>(e);
            const double from = e->x + game::kPartnerProbeDx;
            const double len = zh->zapw > 0 ? zh->zapw * game::kZapSegment : kEmitterSpan;
            const bool always =
                std::all_of(zh->zap.begin(), zh->zap.end(), [](bool on) { return on; });
            const bool fence = always && e->y > bottom - kFenceTop && len <= kFenceWide;
            out.push_back({from, from + len, &zh->zap, nullptr, fence});
        }
        for (rt::Instance* z : w.all(game::kZapperMove)) {
            auto* zm = static_cast<game::ZapperMove*>(z);
            if (z->y > top) continue;
            bool roof = false;
            for (double y = z->y + game::kZapVBelowMove + 2; y < top && !roof; y += 4)
                roof = wall_at(zm->cx + game::kZapVDx, y);
            if (roof) continue;
            const double rad = std::abs(zm->rad);
            out.push_back({zm->cx - rad, zm->cx + rad + 2 * game::kZapVDx, &zm->zap, zm});
        }
        return out;
    }

    // Whether a swinging zapper's beam at `bx` ends on a solid over a head at `top`.
    bool roofed(const game::ZapperMove& z, double bx, double top) const {
        for (double y = z.y + game::kZapVBelowMove + 2; y < top; y += 4)
            if (solid_at(bx, y)) return true;
        return false;
    }
    // Whether `hx` lies in a shelter: inside the sweep of swinging zappers only, each of
    // whose beams ends over his head wherever it could meet him there.
    bool sheltered(const std::vector<const Gate*>& near, double hx, double top) const {
        const double reach = kBodyHalf + kMargin;
        bool in_sweep = false;
        for (const Gate* g : near) {
            if (hx < g->x1 - reach || hx > g->x2 + reach) continue;
            if (!g->swing) return false;
            in_sweep = true;
            for (double x = hx - reach; x <= hx + reach; x += reach)
                if (!roofed(*g->swing, x, top)) return false;
        }
        return in_sweep;
    }

    // The clock's step `t` frames from now.
    int beat_in(int t) const {
        const game::StageState& st = r_.gs.stage;
        int step = static_cast<int>(st.obstacle_step);
        const int next = static_cast<int>(st.obstacle_next);
        const int every = std::max(1, static_cast<int>(st.obstacle_next_max));
        if (t >= next) step += 1 + (t - next) / every;
        return step % (static_cast<int>(st.obstacle_step_max) + 1);
    }

    // Whether a run from here at full speed toward `dir` meets no lit beam until he is past
    // every gate he is in or about to enter (`stand`: standing still instead).
    bool run_clear(const std::vector<Gate>& gs, game::Player& hero, double dir, bool stand) const {
        const double reach = kBodyHalf + kMargin;
        const double a = std::min(hero.x, hero.x + dir * kBeamAhead);
        const double b = std::max(hero.x, hero.x + dir * kBeamAhead);
        std::vector<const Gate*> near;
        double past = hero.x;  // beyond this he is clear of them
        for (const Gate& g : gs) {
            if (b <= g.x1 - reach || a >= g.x2 + reach) continue;
            near.push_back(&g);
            past = dir > 0 ? std::max(past, g.x2 + reach) : std::min(past, g.x1 - reach);
        }
        const double top = hero.y - kBody;
        for (int t = 0; t < kForesight; ++t) {
            const double hx = hero.x + (stand ? 0 : dir * game::kPlayerRun * t);
            if (!stand && (dir > 0 ? hx > past : hx < past)) return true;
            if (!stand && t > 0 && sheltered(near, hx, top)) return true;
            const int beat = beat_in(t + 1), was = beat_in(t);
            for (const Gate* g : near) {
                if (hx < g->x1 - reach || hx > g->x2 + reach) continue;
                if (!(*g->beat)[static_cast<size_t>(beat)] && !(*g->beat)[static_cast<size_t>(was)])
                    continue;
                if (!g->swing) return false;
                const double ang = g->swing->ang + g->swing->spd * (t + 1);
                const double bx = g->swing->cx + g->swing->rad * std::cos(rt::degtorad(ang)) +
                                  game::kZapVDx + kBeamMid;
                if (std::abs(bx - hx) < reach && !roofed(*g->swing, bx, top)) return false;
            }
        }
        return stand;
    }

    // Whether a beam keeps him where he is: before a gate he waits until a run through it
    // meets no lit beam; caught inside one he runs on, or back, or stands, whichever is clear.
    bool beam_ahead(rt::World& w, game::Player& hero, double dir, Keys& k) {
        std::vector<Gate> gs = gates(w, hero);
        // A fence he jumps at a run, taking off just before it; in the air over one, on.
        if (fence_jump_ && hero.body.mode != game::MODE_WALK) return false;
        fence_jump_ = false;
        for (const Gate& g : gs) {
            if (!g.fence) continue;
            const double to = dir > 0 ? g.x1 - hero.x : hero.x - g.x2;  // to its near end
            if (to < 0 || to > kFenceTakeoff || hero.body.mode != game::MODE_WALK) continue;
            if (!can_jump()) return true;  // a moment, then the jump
            press_jump();
            fence_jump_ = true;
            fence_dir_ = dir;
            return false;
        }
        gs.erase(std::remove_if(gs.begin(), gs.end(), [](const Gate& g) { return g.fence; }),
                 gs.end());
        const double a = std::min(hero.x, hero.x + dir * kBeamAhead);
        const double b = std::max(hero.x, hero.x + dir * kBeamAhead);
        bool near = false;
        for (const Gate& g : gs)
            if (b > g.x1 - kBodyHalf - kMargin && a < g.x2 + kBodyHalf + kMargin) near = true;
        if (!near) return false;
        if (run_clear(gs, hero, dir, false)) return false;
        bool inside = false;
        for (const Gate& g : gs)
            if (hero.x > g.x1 - kBodyHalf - kMargin && hero.x < g.x2 + kBodyHalf + kMargin)
                inside = true;
        if (!inside) return true;  // waits at the gate
        if (run_clear(gs, hero, -dir, false)) {
            (dir < 0 ? k.right : k.left) = true;
            return true;
        }
        if (run_clear(gs, hero, dir, true)) return true;
        return false;  // nothing is clear: on
    }

    // Where a moving platform's left end will be `t` frames from now, by its own rule: pushed
    // toward one side, turning once it comes within its margin of a bound.
    static double plat_left_in(const game::MovingPlatform& p, int t) {
        double x = game::moving_platform_left(p), hs = p.hspd, d = p.dir;
        const double wide = game::moving_platform_right(p) - x, top = std::abs(p.maxspeed);
        for (int i = 0; i < t; ++i) {
            if (x <= p.lx + p.margin)
                d = 1;
            else if (x + wide >= p.rx - p.margin)
                d = -1;
            hs = std::clamp(hs + d * p.accel, -top, top);
            x += hs;
        }
        return x;
    }

    // Frames a held jump takes to come down to `below` px under the height it left from.
    static int jump_frames(const game::Player& hero, double below) {
        double ys = hero.body.jumpspeed, y = 0;
        int t = 0;
        do {
            ys = std::min(ys + hero.body.grav, hero.body.fallspeed);
            y += ys;
            ++t;
        } while ((ys < 0 || y < below) && t < kHeldJump * 4);
        return t;
    }

    // Over a pit on its moving platform: from the pit's edge he hops on when a running jump
    // will come down on the platform where it will be by then, rides it (ducking under a
    // troll's sweep) at its far end and jumps off once the far side is near. Knocked into the
    // pit, he climbs back to the edge and tries again.
    void ride(rt::World& w, game::Player& hero, Keys& k) {
        const Step& s = way_[std::min(leg_, way_.size() - 1)];
        auto* plat =
            static_cast<game::MovingPlatform*>(w.nearest(s.x, hero.y, game::kPlatMoveBase));
        if (!plat || plat->lx < 0) {
            riding_ = false;
            return;
        }
        const double left = game::moving_platform_left(*plat);
        const double right = game::moving_platform_right(*plat);
        const double dir = (plat->lx + plat->rx) / 2 < s.x ? -1 : 1;  // over the pit
        const double far_end = dir < 0 ? left : right;
        const bool on_plat =
            hero.body.mode == game::MODE_WALK && r_.gs.stage.player_on_plat == plat->id;
        if (hero.body.mode == game::MODE_WALK) hopped_ = false;
        const bool past = dir < 0 ? hero.x < plat->lx : hero.x > plat->rx;
        if (past && hero.body.mode == game::MODE_WALK && !on_plat) {
            riding_ = false;
            done(hero);
            return;
        }
        if (on_plat) {
            // Riding: to the far end, then off over the gap once it is short.
            double gap = -1;
            for (double d = 0; d <= kOffGap && gap < 0; d += 2)
                if (solid_below(far_end + dir * d, hero.y)) gap = d;
            if (gap >= 0) {
                (dir < 0 ? k.left : k.right) = true;
                press_jump();
                hopped_ = true;
                return;
            }
            if (std::abs(far_end - hero.x) > kAtPlatEnd)
                (dir < 0 ? k.left : k.right) = true;
            else
                k.down = true;
            return;
        }
        if (hero.body.mode != game::MODE_WALK) {
            // In the air: on over the pit after a hop, else on his way back to the edge.
            const double to = hopped_ ? dir : (s.x < hero.x ? -1 : 1);
            (to < 0 ? k.left : k.right) = true;
            return;
        }
        // On a floor that is not the platform: back to the edge first (out of the pit).
        if (std::abs(hero.x - s.x) > kArrive) {
            go_toward(w, hero, s.x, k, false);
            return;
        }
        const int t = jump_frames(hero, plat->y - hero.y);
        const double land = hero.x + dir * game::kPlayerRun * t;
        const double pl = plat_left_in(*plat, t), pw = right - left;
        if (land > pl + kBodyHalf && land < pl + pw - kBodyHalf) {
            (dir < 0 ? k.left : k.right) = true;
            press_jump();
            hopped_ = true;
            if (std::getenv("STAGE_TRACE"))
                std::printf("hop at %.1f: platform %.1f..%.1f, lands at %.1f on %.1f..%.1f\n",
                            hero.x, left, right, land, pl, pl + pw);
        }
    }
    bool solid_below(double x, double y) const {
        return solid_at(x, y + 1) && !r_.world().position_meeting(x, y + 1, game::kPlatMoveBase);
    }

    // The foot of the ladder at `x` that reaches `y`: the bottom of its lowest section.
    double ladder_foot(double x, double y) const {
        rt::World& w = r_.world();
        double foot = y;
        for (bool grew = true; grew;) {
            grew = false;
            for (rt::Instance* l : w.all(game::kLadderPiece)) {
                const rt::Box b = w.bbox(*l);
                if (x < b.x1 - kLadderNear || x > b.x2 + kLadderNear) continue;
                if (b.y1 <= foot + 1 && b.y2 > foot + 1) {
                    foot = b.y2;
                    grew = true;
                }
            }
        }
        return foot;
    }

    // Walking and getting nowhere for a while (down in a pit): out by the nearest ladder
    // whose foot is where he stands.
    void check_pinned(rt::World& w, game::Player& hero) {
        if (frame_ < pinned_check_) return;
        pinned_check_ = frame_ + kPinnedFrames;
        const bool pinned = std::abs(hero.x - pinned_x_) < kPinnedMove;
        pinned_x_ = hero.x;
        if (!pinned || detour_) return;
        // Knocked down from a ladder's level: back to the ladder before, if there is one.
        // Knocked back over the pad he took (nearer it than where it sent him): he takes it
        // again.
        for (size_t j = std::min(leg_, way_.size()); j-- > 0 && !backing_;) {
            if (way_[j].move == Move::kDrop) break;
            if (way_[j].move == Move::kPad && !back_over_pad(hero, j)) break;
            if (way_[j].move == Move::kUp || way_[j].move == Move::kPad) {
                leg_ = j;
                return;
            }
        }
        double best = kLadderSearch;
        for (rt::Instance* l : w.all(game::kLadder)) {
            const rt::Box b = w.bbox(*l);
            if (b.y1 > hero.y - 1 || b.y2 < hero.y - 1) continue;
            if (std::abs(l->x - hero.x) < best) {
                best = std::abs(l->x - hero.x);
                detour_x_ = l->x;
                detour_ = true;
            }
        }
    }

    void walk_on(rt::World& w, game::Player& hero, Keys& k) {
        check_pinned(w, hero);
        if (detour_) {
            if (std::abs(hero.x - detour_x_) <= kLadderNear && hero.body.mode == game::MODE_WALK) {
                climbing_ = true;
                climb_seen_ = false;
            } else {
                go_toward(w, hero, detour_x_, k);
            }
            return;
        }
        if (leg_ >= way_.size() && w.any(game::kEnemyParent)) {
            // At the way's end again with as many enemies left as the last time he turned
            // there: walking it back found none, so he goes after the nearest.
            const int left = w.count(game::kEnemyParent);
            if (!backing_ && left == left_at_turn_) {
                leg_ = way_.size();
            } else {
                if (!backing_) left_at_turn_ = left;
                turn_about();
            }
        }
        if (leg_ >= way_.size()) {
            hunt(w, hero, k);
            return;
        }
        if (sent_past_pad(w, hero)) {
            // Walking up to the pad he was to take next, he stepped onto it: it sent him.
            if (!backing_) end_x_[leg_] = last_x_;
            ++leg_;
            pad_touched_ = false;
            done(hero);
            return;
        }
        const Step& s = way_[leg_];
        const double dx = s.x - hero.x;
        const double near = s.move == Move::kUp || s.move == Move::kDown ? kLadderNear : kArrive;
        if (std::abs(dx) <= near && hero.body.mode == game::MODE_WALK) {
            switch (s.move) {
                case Move::kWalk:
                case Move::kDrop:
                    done(hero);
                    return;
                case Move::kUp:
                case Move::kDown:
                    climbing_ = true;
                    climb_seen_ = false;
                    return;
                case Move::kPad:
                    break;
                case Move::kRide:
                    riding_ = true;
                    return;
                case Move::kHop:
                    hopping_ = true;
                    hop_from_y_ = hero.y;
                    hop_dir_ = leg_ + 1 < way_.size() && way_[leg_ + 1].x < hero.x ? -1 : 1;
                    press_jump();
                    return;
            }
        }
        if (s.move == Move::kPad) {
            if (std::abs(dx) < kOnPad && !pad_touched_) {
                pad_touched_ = true;
                pad_y_ = hero.y;
            }
            // Sent on: far along, or up or down to a ledge over the pad, or moved further in a
            // frame than he walks (pads near each other send him less far than kPadSent).
            if (pad_touched_ && (std::abs(dx) > kPadSent || std::abs(hero.y - pad_y_) > kPadSent ||
                                 std::abs(hero.x - last_x_) > kPadJump)) {
                pad_touched_ = false;
                done(hero);  // the pad sent him on
                return;
            }
        }
        go_toward(w, hero, s.x, k, s.move != Move::kDrop);
    }

    void go_toward(rt::World& w, game::Player& hero, double x, Keys& k, bool jump_gaps = true) {
        const double dir = x < hero.x ? -1 : 1;
        if (beam_ahead(w, hero, dir, k)) {
            k.fire = false;
            return;
        }
        if (block_at_lane_edge(w, hero, dir)) return;
        (dir < 0 ? k.left : k.right) = true;
        heading_ = dir;
        walking_ = true;
        // Near the spot he slows to a step a frame so he stops on it.
        if (std::abs(x - hero.x) < 4 && frame_ % 2) (dir < 0 ? k.left : k.right) = false;
        if (hero.body.mode != game::MODE_WALK) return;
        const double fx = hero.x + dir * kProbe;
        const bool wall = wall_at(fx, hero.y - 4) || wall_at(fx, hero.y - 12);
        const bool floor =
            solid_at(fx, hero.y + 1) || solid_at(fx, hero.y + 8) || solid_at(fx, hero.y + 24);
        // A step of a stair just ahead (a platform's top a little above his feet): up onto it.
        bool step_up = false;
        for (double up = kStepUpLow; up <= kStepUpHigh; up += 4)
            if (solid_at(fx, hero.y - up) && !solid_at(fx, hero.y - up - 4)) step_up = true;
        stuck_ = std::abs(hero.x - last_x_) < 0.01 ? stuck_ + 1 : 0;
        if (wall || step_up || (!floor && jump_gaps) || stuck_ >= kStuckJump) press_jump();
    }

    void climb(game::Player& hero, Keys& k) {
        const Step s = detour_ ? Step{Move::kUp, detour_x_} : way_[std::min(leg_, way_.size() - 1)];
        const bool on_ladder = hero.body.mode == game::MODE_CLIMB;
        // Down, he is done at the ladder's foot (held down further, he would drop through a
        // platform it stands on); up, once he has climbed and stepped off or stands still.
        if (!climb_seen_) {
            climb_from_ = hero.y;
            ladder_foot_ = ladder_foot(s.x, hero.y);
        }
        if (on_ladder) climb_seen_ = true;
        // Off the ladder at its end, or standing at its foot with nowhere further to climb.
        climb_still_ = on_ladder && std::abs(hero.y - last_y_) < 0.01 ? climb_still_ + 1 : 0;
        last_y_ = hero.y;
        const bool at_foot = solid_at(hero.x, hero.y + 1);
        const bool end = s.move == Move::kDown ? at_foot && hero.y >= ladder_foot_ - 1
                                               : hero.y < climb_from_ - kClimbed;
        if (climb_seen_ && !on_ladder && !end) climb_seen_ = false;  // knocked off: again
        if (climb_seen_ && (!on_ladder || climb_still_ > kClimbStill) && end) {
            climb_still_ = 0;
            climbing_ = false;
            if (detour_)
                detour_ = false;
            else
                done(hero);
            return;
        }
        // On the ladder he stops to fire level at one beside him, unless his shot would meet
        // the floor he climbs to first (just under a platform, it does).
        if (on_ladder) {
            if (rt::Instance* t = target(r_.world(), hero)) {
                const rt::Box b = r_.world().bbox(*t);
                const double dy = (b.y1 + b.y2) / 2 - (hero.y - kGunHeight);
                if (std::abs(dy) < kLevel && ladder_shot_clear(hero, (b.x1 + b.x2) / 2)) {
                    if (((b.x1 + b.x2) / 2 < hero.x ? -1 : 1) != hero.dir)
                        ((b.x1 + b.x2) / 2 < hero.x ? k.left : k.right) = true;
                    k.fire = fire_;
                    climb_still_ = 0;  // held still by his firing, not at the ladder's end
                    return;
                }
            }
        }
        (s.move == Move::kDown ? k.down : k.up) = true;
        // Held to the ladder's line while not on it yet.
        if (!on_ladder && std::abs(s.x - hero.x) > kLadderNear)
            (s.x < hero.x ? k.left : k.right) = true;
        if (!on_ladder && ++climb_wait_ > kGrabWait) {
            // No ladder here: knocked down a level, he goes back to the ladder before.
            climb_wait_ = 0;
            climbing_ = false;
            if (detour_) {
                detour_ = false;
                return;
            }
            for (size_t j = leg_; j-- > 0 && !one_way(j);)
                if (way_[j].move == Move::kUp) {
                    leg_ = j;
                    return;
                }
            // None before: he already stands where the climb would take him (back at a
            // ladder's top after walking his way back), so on with his way.
            done(hero);
        }
    }

    // In the air from a hop's jump, toward the platform ahead; landed higher up, the step is
    // done, landed where he jumped from, he tries it again.
    void hop(game::Player& hero, Keys& k) {
        (hop_dir_ < 0 ? k.left : k.right) = true;
        if (hero.body.mode != game::MODE_WALK || jump_left_ > 0) return;
        hopping_ = false;
        if (hero.y < hop_from_y_ - 1) done(hero);
    }

    // Whether his level shot from the ladder reaches `x` with nothing solid across its probe.
    bool ladder_shot_clear(game::Player& hero, double x) const {
        const double gy = hero.y - kLadderGun, dir = x < hero.x ? -1 : 1;
        for (double at = hero.x; dir * (x - at) > 0; at += dir * 4)
            if (solid_at(at, gy - kShotHalf) || solid_at(at, gy + kShotHalf)) return false;
        return true;
    }

    // A step of his way done: where it left him is where he turns back to on the way back.
    // A pad's step left him on the pad it sends to, wherever he has walked since.
    void done(game::Player& hero) {
        if (!backing_ && leg_ < end_x_.size()) {
            end_x_[leg_] = hero.x;
            if (way_[leg_].move == Move::kPad) {
                rt::World& w = r_.world();
                rt::Instance* from = w.nearest(way_[leg_].x, hero.y, game::kTeleportBase);
                if (const game::TeleportPad* to =
                        from ? game::teleport_partner(w, *static_cast<game::TeleportPad*>(from))
                             : nullptr)
                    end_x_[leg_] = to->x;
            }
        }
        ++leg_;
        // A step done is getting somewhere (a long climb moves him up, not along).
        pinned_check_ = frame_ + kPinnedFrames;
        pinned_x_ = hero.x;
    }

    // At the end of his way with enemies left, he walks it back (down the ladders he climbed,
    // up those he came down) as far as the last pad or drop, then on along it again.
    void turn_about() {
        if (backing_) {
            backing_ = false;
            way_ = route_;
            leg_ = resume_;
            return;
        }
        std::vector<Step> back;
        size_t stop = 0;
        for (size_t i = route_.size(); i-- > 0;) {
            // A side trip up a ladder and back down it (to a perch off the way) is not walked
            // back: on to where the way was before it.
            const bool side_trip = route_[i].move == Move::kDown && i >= 2 &&
                                   route_[i - 2].move == Move::kUp &&
                                   std::abs(route_[i - 2].x - route_[i].x) <= kLadderNear;
            if (side_trip) i -= 2;
            const Step& s = route_[i];
            if (s.move == Move::kDrop || (s.move == Move::kPad && !two_way(i))) {
                stop = i + 1;
                break;
            }
            if (s.move == Move::kPad) {
                // Back onto the pad he arrived at, which sends him back to this one.
                back.push_back({Move::kPad, end_x_[i]});
                if (i == 0) break;
                back.push_back({Move::kWalk, s.x + (end_x_[i - 1] > s.x ? kPadSent : -kPadSent)});
                continue;
            }
            if (s.move == Move::kUp && !side_trip) back.push_back({Move::kDown, s.x});
            if (s.move == Move::kDown) back.push_back({Move::kUp, s.x});
            // Back through the pad that brought him: its own step walks him onto it.
            if (i > 0 && route_[i - 1].move == Move::kPad && two_way(i - 1)) continue;
            double to = i == 0                      ? start_x_
                        : std::isnan(end_x_[i - 1]) ? route_[i - 1].x
                                                    : end_x_[i - 1];
            // Short of the pad that brought him (on it he would be sent back), unless he
            // goes back through it.
            if (i > 0 && route_[i - 1].move == Move::kPad && !two_way(i - 1))
                to += s.x > to ? kPadSent : -kPadSent;
            back.push_back({Move::kWalk, to});
        }
        if (back.empty()) return;  // nothing to walk back: he hunts
        backing_ = true;
        resume_ = stop;
        way_ = back;
        leg_ = 0;
    }

    // Whether a pad by where he stood last frame has just sent him on while he walked to the
    // step before the pad of his way.
    bool sent_past_pad(rt::World& w, game::Player& hero) const {
        if (leg_ + 1 >= way_.size() || way_[leg_].move == Move::kPad ||
            way_[leg_ + 1].move != Move::kPad || std::abs(hero.x - last_x_) < kPadJump)
            return false;
        for (rt::Instance* p : w.all(game::kTeleportBase))
            if (std::abs(p->x - last_x_) < kOnPad && std::abs(p->x - way_[leg_ + 1].x) < kOnPad)
                return true;
        return false;
    }

    // Whether he stands nearer the pad of step `i` than where it sent him.
    bool back_over_pad(game::Player& hero, size_t i) const {
        return !std::isnan(end_x_[i]) &&
               std::abs(hero.x - way_[i].x) < std::abs(hero.x - end_x_[i]);
    }

    // Whether step `i` cannot be gone back over: a drop, or a pad (the way back is
    // `turn_about`'s, not a search for the ladder before).
    bool one_way(size_t i) const {
        return way_[i].move == Move::kDrop || way_[i].move == Move::kPad;
    }

    // Whether the pad of step `i` can be taken back: he arrived on one that may be entered.
    bool two_way(size_t i) const {
        if (std::isnan(end_x_[i])) return false;
        rt::World& w = r_.world();
        for (rt::Instance* p : w.all(game::kTeleportBase))
            if (std::abs(p->x - end_x_[i]) < kOnPad)
                return static_cast<game::TeleportPad*>(p)->noentry == 0;
        return false;
    }

    // The way's end with enemies left and no way back: toward the nearest one.
    void hunt(rt::World& w, game::Player& hero, Keys& k) {
        rt::Instance* e = nullptr;
        double best = 1e9;
        for (rt::Instance* i : w.all(game::kEnemyParent)) {
            const double d = std::abs(i->x - hero.x) + std::abs(i->y - hero.y) / 2;
            if (d < best) {
                best = d;
                e = i;
            }
        }
        if (!e) return;
        if (std::abs(e->x - hero.x) > kUnder) go_toward(w, hero, e->x, k);
    }

    test::DevRoom& r_;
    std::vector<Step> way_;      // the steps he follows now: his way, or the way back
    std::vector<Step> route_;    // the stage's way
    std::vector<double> end_x_;  // where each step of the way left him
    size_t resume_ = 0;          // the step he goes on from after the way back
    int left_at_turn_ = 0;       // enemies left when he last turned about at the way's end
    bool backing_ = false;
    double start_x_ = -1;
    double lives_seen_;
    std::map<double, size_t> checkpoint_leg_;
    size_t leg_ = 0;
    double climb_from_ = 0, ladder_foot_ = 0;  // his height where he took the ladder
    bool hopping_ = false;                     // in the air from a hop's jump
    double hop_from_y_ = 0, hop_dir_ = 1;
    bool riding_ = false, hopped_ = false;  // over a pit on its moving platform
    bool fence_jump_ = false;               // in the air over a fence
    double fence_dir_ = 1;                  // the way he jumped it
    bool detour_ = false;                   // out of a pit by a ladder off his way
    double detour_x_ = 0, pinned_x_ = -1000;
    int pinned_check_ = 0;
    rt::Handle locked_ = rt::kNoone;  // the enemy he fights
    int locked_until_ = 0;
    int sidestep_ = 0;
    double sidestep_dir_ = 1;
    double heading_ = 1;                     // the way he last walked toward a spot
    bool walking_ = false, walked_ = false;  // he walks so this frame, he did the last
    int frame_ = 0, stuck_ = 0, jump_left_ = 0, jump_rest_ = 0, ducking_ = 0;
    int climb_wait_ = 0, climb_still_ = 0;
    double last_x_ = -1, last_y_ = -1;
    double seen_x_ = 0, seen_y_ = 0;  // where he was last (for the trace)
    double last_hp_ = 0;              // his hit points last frame (for the trace)
    double pad_y_ = 0;                // his height where he came onto the pad
    double aim_x_ = 0, aim_y_ = 0;    // the enemy he fights now (for the trace)
    bool fire_ = false, was_alive_ = false, respawn_ = false, pad_touched_ = false,
         climbing_ = false, climb_seen_ = false;
};

// Plays the stage at the skill from its start until its clear (or the budget runs out), prints
// how it went and what was left, and expects the clear and the clear popup with its stars.
inline void play_stage_to_clear(const Stage& s, int skill) {
    test::DevRoom r(std::string(GAME_SOURCE_DIR "/rooms/") + s.room + ".tmj", skill);
    StagePlayer p(r, s);
    const double lives = r.gs.stage.lives;
    int f = 0;
    for (; f < kStageFrames && r.gs.stage.level_cleared == 0 && r.gs.stage.game_over == 0; ++f)
        p.step();
    std::printf("%s skill %d: %s in %d frames (%d s), %d of %g lives lost (%s), %g hits\n", s.room,
                skill, r.gs.stage.level_cleared ? "cleared" : "NOT cleared", f, f / 60,
                p.lives_lost, lives,
                p.lives_lost < lives ? "on its own lives" : "lives topped up to finish",
                r.gs.stage.hits_taken);
    for (rt::Instance* i : r.world().all(game::kEnemyParent))
        std::printf("  left: %s at %.0f, %.0f\n", r.world().kinds().name(i->kind).c_str(), i->x,
                    i->y);
    EXPECT_EQ(r.gs.stage.level_cleared, 1) << s.room << " at skill " << skill;
    for (int g = 0; g < kClearPopupFrames; ++g) r.game().step();
    const auto* popup = static_cast<game::Popup*>(r.world().first(game::kPopup));
    ASSERT_NE(popup, nullptr) << "the clear popup";
    EXPECT_EQ(popup->showstars, 1);
}

// One case of a stage test: a stage of a table at one skill.
struct StageCase {
    const Stage* stage;
    int skill;
};

// Every stage of the table at each of the three skills.
inline std::vector<StageCase> every_skill(const std::vector<Stage>& stages) {
    std::vector<StageCase> out;
    for (const Stage& s : stages)
        for (int skill = 0; skill <= 2; ++skill) out.push_back({&s, skill});
    return out;
}

// A case's name: the room and the skill, as in `rm1_1_skill0`.
inline std::string stage_case_name(const ::testing::TestParamInfo<StageCase>& info) {
    return std::string(info.param.stage->room) + "_skill" + std::to_string(info.param.skill);
}

}  // namespace test
