// The on-foot stages played from their start to their clear at every skill by a careful player
// who uses only the keys. He knows each stage's way (the route below: where to walk, which
// ladders to climb, which pads to take), as a player who has seen the stage does, and reads the
// screen for the rest: he fights what comes into view (level, diagonally or straight up, from
// a jump at one a little above him), jumps or ducks the shots coming at him, jumps steps and
// gaps, waits before a beam until it goes out and then runs through, and walks back to an
// enemy he left behind. The frames, the lives lost and the hits taken are printed; the lives
// are topped up whenever he is down to his last, so a run goes on to the clear, and the run
// says whether the stage's own lives would have done. STAGE_TRACE=1 prints where he is twice
// a second, for looking into a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "game/enemies/enemy_base.hpp"
#include "game/framework/state.hpp"
#include "game/frontend/popups.hpp"
#include "game/kinds.hpp"
#include "game/player/humanoid.hpp"
#include "game/player/player.hpp"
#include "game/player/player_target.hpp"
#include "game/stage/zappers.hpp"
#include "runtime/world.hpp"
#include "support/dev_room.hpp"

namespace {

// One step of a stage's way. The player walks to `x` on the floor he is on (jumping what
// stands in the way), then does what the step says there.
enum class Move {
    kWalk,  // on to x
    kUp,    // the ladder at x, climbed to its top
    kDown,  // the ladder at x, climbed down to its foot
    kPad,   // onto the pad at x, until it sends him on
};
struct Step {
    Move move;
    double x;
};

struct Stage {
    const char* room;
    std::vector<Step> way;
};

const std::vector<Stage>& stages() {
    static const std::vector<Stage> all = {
        {"rm1_1",
         {{Move::kWalk, 540},
          {Move::kUp, 560},
          {Move::kWalk, 1560},
          {Move::kUp, 1568},
          {Move::kWalk, 1880},
          {Move::kWalk, 1580},
          {Move::kDown, 1568},
          {Move::kWalk, 3800}}},
        {"rm1_2",
         {{Move::kPad, 1656},
          {Move::kWalk, 2600},
          {Move::kDown, 2608},
          {Move::kWalk, 2100},
          {Move::kWalk, 2600},
          {Move::kUp, 2608},
          {Move::kWalk, 3720},
          {Move::kUp, 3728},
          {Move::kWalk, 3790},
          {Move::kWalk, 3740},
          {Move::kDown, 3728},
          {Move::kWalk, 3960}}},
    };
    return all;
}

// A generous budget: a first clear takes a few minutes (a few ten thousand frames at most).
constexpr int kStageFrames = 60 * 60 * 8;
constexpr int kClearPopupFrames = 120;  // the clear popup opens 90 frames after the clear
constexpr double kLivesKept = 1;        // lives left at which a death tops them up

class StagePlayer {
  public:
    StagePlayer(test::DevRoom& r, const Stage& s)
        : r_(r), way_(s.way), lives_seen_(r.gs.stage.lives) {}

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
        if (hero) decide(w, *hero, k);
        if (std::getenv("STAGE_TRACE") && frame_ % 30 == 0)
            std::printf("f%d leg %zu hero %s %.1f,%.1f mode %d keys %d%d%d%d%d%d\n", frame_, leg_,
                        hero ? "" : "none", hero ? hero->x : 0.0, hero ? hero->y : 0.0,
                        hero ? int(hero->body.mode) : -1, k.left, k.right, k.up, k.down, k.jump,
                        k.fire);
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
    struct Keys {
        bool left = false, right = false, up = false, down = false, jump = false, fire = false;
    };

    static constexpr double kSeeX = 170, kSeeUp = 110, kSeeDown = 60;  // px: the view's reach
    static constexpr double kLevel = 10;        // px off his gun's height: a level shot meets it
    static constexpr double kGunHeight = 9;     // px above his feet
    static constexpr double kBody = 22;         // px: his height standing
    static constexpr double kDuckTop = 12;      // px: his height ducking
    static constexpr double kDodge = 64;        // px: a shot this near is jumped or ducked
    static constexpr double kPointBlank = 20;   // px: nearer than this his shot starts past it
    static constexpr double kUnder = 6;         // px off: straight beneath one above him
    static constexpr double kDiagSlack = 0.35;  // share off the diagonal still fired at
    static constexpr double kArrive = 3;        // px from a step's x: there
    static constexpr double kLadderNear = 2;    // px from a ladder's x: he grabs it
    static constexpr int kHeldJump = 22, kJumpRest = 6;
    static constexpr double kProbe = 10;        // px ahead of his feet he looks for floor or wall
    static constexpr double kBeamAhead = 14;    // px: a beam this far ahead is in his way
    static constexpr int kJustOff = 12;         // frames after a beam went out he still runs in
    static constexpr int kWaitBeam = 400;       // frames he waits for a beam he never saw lit
    static constexpr int kCommit = 90;          // frames he keeps running through a dark gate
    static constexpr double kEmitterSpan = 80;  // px: an emitter's beam reaches this far right
    static constexpr double kBackOff = 24;      // px: a beam coming at him this near: back
    static constexpr int kStuckJump = 4;        // frames without moving before he jumps
    static constexpr double kOnPad = 40, kPadSent = 80;  // px from a pad: on it, sent on
    static constexpr int kClimbStill = 4;  // frames on a ladder without moving: its end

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
        climbing_ = false;
        respawn_ = false;
    }

    void died() {
        ++lives_lost;
        respawn_ = true;
        game::StageState& st = r_.gs.stage;
        if (st.lives <= kLivesKept) {
            st.lives += 1;  // down to the last: topped up, so no death ends the run
        }
    }

    void note_checkpoints(rt::World& w, game::Player& hero) {
        for (rt::Instance* c : w.all(game::kCheckpoint))
            if (std::abs(c->x - hero.x) < 12 && std::abs(c->y - hero.y) < 24 &&
                !checkpoint_leg_.count(c->x))
                checkpoint_leg_[c->x] = leg_;
    }

    rt::Instance* target(rt::World& w, game::Player& hero) const {
        const double gy = hero.y - kGunHeight;
        rt::Instance* best = nullptr;
        double best_d = 1e9;
        for (rt::Instance* i : w.all(game::kEnemyParent)) {
            const rt::Box b = w.bbox(*i);
            const double cx = (b.x1 + b.x2) / 2, cy = (b.y1 + b.y2) / 2;
            const double dx = cx - hero.x, dy = cy - gy;
            if (std::abs(dx) > kSeeX || dy < -kSeeUp || dy > kSeeDown) continue;
            if (!clear_line(hero.x, gy, cx, cy)) continue;
            const double d = std::abs(dx) + std::abs(dy);
            if (d < best_d) {
                best_d = d;
                best = i;
            }
        }
        return best;
    }

    void decide(rt::World& w, game::Player& hero, Keys& k) {
        note_checkpoints(w, hero);
        const bool on_ladder = hero.body.mode == game::MODE_CLIMB;
        if (climbing_) {
            climb(hero, k);
            last_x_ = hero.x;
            return;
        }
        if (on_ladder && leg_ < way_.size()) {
            // At a ladder's end: off it toward the next step.
            (way_[leg_].x < hero.x ? k.left : k.right) = true;
            last_x_ = hero.x;
            return;
        }
        dodge(w, hero, k);
        if (rt::Instance* t = target(w, hero)) {
            aim(w, hero, *t, k);
        } else {
            walk_on(w, hero, k);
        }
        last_x_ = hero.x;
    }

    // A shot coming at him: he ducks one at head height, jumps one lower.
    void dodge(rt::World& w, game::Player& hero, Keys& k) {
        for (rt::Instance* b : w.all(game::kLazerFire)) {
            const double dx = hero.x - b->x;
            if (std::abs(dx) > kDodge || dx * b->hspeed() <= 0) continue;
            if (b->y < hero.y - kBody - 2 || b->y > hero.y + 1) continue;
            if (b->y < hero.y - kDuckTop)
                ducking_ = 6;
            else
                press_jump();
        }
        if (ducking_ > 0) {
            --ducking_;
            k.down = true;
        }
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
            // the gun's muzzle he first steps back.
            if (std::abs(dx) < kPointBlank) {
                k.fire = false;
                (left ? k.right : k.left) = true;
                return;
            }
            if ((left ? -1 : 1) != hero.dir) (left ? k.left : k.right) = true;
            if (b.y2 > hero.y - kDuckTop + 2 && b.y1 > hero.y - kBody + 4) k.down = true;
            return;
        }
        if (dy >= kLevel) {
            // Below him: walk toward it (off a ledge) or duck-fire at one just below.
            if (std::abs(dx) > 24) (left ? k.left : k.right) = true;
            k.down = std::abs(dx) <= 24;
            return;
        }
        const double up = -dy;
        if (std::abs(dx) < kUnder) {
            k.up = fire_;
            return;
        }
        if (up < 28 && std::abs(dx) > up) {
            // A little above: a jump brings his level shot to it.
            if ((left ? -1 : 1) != hero.dir) (left ? k.left : k.right) = true;
            if (hero.body.mode == game::MODE_WALK) press_jump(8);
            return;
        }
        const double off = std::abs(std::abs(dx) - up) / up;
        if (off < kDiagSlack) {
            k.up = true;
            (left ? k.left : k.right) = fire_;
            return;
        }
        // Nearer the diagonal: step back from one steeply above, close in on one far above.
        k.fire = false;
        if (std::abs(dx) < up)
            (left ? k.right : k.left) = true;
        else
            (left ? k.left : k.right) = true;
    }

    // A zapper that may light across his way: an emitter at his body's height (its beam
    // runs to its end piece), or a swinging zapper whose beam reaches down to him (not one
    // over a roof), with the stretch its beam can cover and whether it is lit.
    struct Gate {
        rt::Handle id;
        double x1, x2;
        bool lit;
    };
    std::vector<Gate> gates(rt::World& w, game::Player& hero) const {
        const double top = hero.y - kBody, bottom = hero.y;
        std::vector<Gate> out;
        for (rt::Instance* e : w.all(game::kZapperHR)) {
            if (e->y < top - 4 || e->y > bottom + 4) continue;
            auto* zh = static_cast<game::ZapperHoriz*>(e);
            const rt::Instance* end = w.find(zh->partner);
            out.push_back(
                {e->id, e->x, end ? end->x + 16 : e->x + kEmitterSpan, w.exists(zh->myzap)});
        }
        for (rt::Instance* z : w.all(game::kZapperMove)) {
            auto* zm = static_cast<game::ZapperMove*>(z);
            if (z->y > top) continue;
            bool roof = false;
            for (double y = z->y + game::kZapVBelowMove + 2; y < top && !roof; y += 4)
                roof = wall_at(z->x + game::kZapVDx, y);
            if (roof) continue;
            const double rad = std::abs(zm->rad);
            out.push_back({z->id, zm->cx - rad - 4, zm->cx + rad + 12, w.exists(zm->myzap)});
        }
        return out;
    }

    // Whether a beam stands in his way ahead. A lit one he waits out (backing off from a
    // swinging one coming at him); a dark one he runs through just after it went out, or
    // once he is inside its stretch.
    bool beam_ahead(rt::World& w, game::Player& hero, double dir, Keys& k) {
        const double far = hero.x + dir * kBeamAhead;
        const double x1 = std::min(hero.x, far), x2 = std::max(hero.x, far);
        bool wait = false;
        for (const Gate& g : gates(w, hero)) {
            if (g.lit) lit_at_[g.id] = frame_;
            if (g.x2 < x1 || g.x1 > x2) continue;
            const bool inside = hero.x > g.x1 && hero.x < g.x2;
            if (g.lit) {
                if (!inside) wait = true;
                continue;
            }
            if (inside || frame_ < committed_) continue;
            const int lit = lit_at_.count(g.id) ? lit_at_[g.id] : -100000;
            if (frame_ - lit < kJustOff || dark_wait_ > kWaitBeam) {
                committed_ = frame_ + kCommit;
                continue;
            }
            wait = true;
        }
        // A swinging beam coming at him: back.
        const double top = hero.y - kBody, bottom = hero.y;
        for (rt::Instance* z : w.all(game::kZapV)) {
            if (!z->visible) continue;
            const rt::Box b = w.bbox(*z);
            const double mid = (b.x1 + b.x2) / 2;
            const double was = beam_x_.count(z->id) ? beam_x_[z->id] : mid;
            beam_x_[z->id] = mid;
            if (b.y2 < top || b.y1 > bottom) continue;
            const bool coming = (mid - was) * (hero.x - mid) > 0;
            if (coming && std::abs(mid - hero.x) < kBackOff) {
                (mid > hero.x ? k.left : k.right) = true;
                wait = true;
            }
        }
        dark_wait_ = wait ? dark_wait_ + 1 : 0;
        return wait;
    }

    void walk_on(rt::World& w, game::Player& hero, Keys& k) {
        if (leg_ >= way_.size()) {
            hunt(w, hero, k);
            return;
        }
        const Step& s = way_[leg_];
        const double dx = s.x - hero.x;
        const double near = s.move == Move::kUp || s.move == Move::kDown ? kLadderNear : kArrive;
        if (std::abs(dx) <= near && hero.body.mode == game::MODE_WALK) {
            switch (s.move) {
                case Move::kWalk:
                    ++leg_;
                    return;
                case Move::kUp:
                case Move::kDown:
                    climbing_ = true;
                    climb_seen_ = false;
                    return;
                case Move::kPad:
                    break;
            }
        }
        if (s.move == Move::kPad) {
            if (std::abs(dx) < kOnPad) pad_touched_ = true;
            if (pad_touched_ && std::abs(dx) > kPadSent) {
                pad_touched_ = false;
                ++leg_;  // the pad sent him on
                return;
            }
        }
        go_toward(w, hero, s.x, k);
    }

    void go_toward(rt::World& w, game::Player& hero, double x, Keys& k) {
        const double dir = x < hero.x ? -1 : 1;
        if (beam_ahead(w, hero, dir, k)) {
            k.fire = false;
            return;
        }
        (dir < 0 ? k.left : k.right) = true;
        // Near the spot he slows to a step a frame so he stops on it.
        if (std::abs(x - hero.x) < 4 && frame_ % 2) (dir < 0 ? k.left : k.right) = false;
        if (hero.body.mode != game::MODE_WALK) return;
        const double fx = hero.x + dir * kProbe;
        const bool wall = wall_at(fx, hero.y - 4) || wall_at(fx, hero.y - 12);
        const bool floor =
            solid_at(fx, hero.y + 1) || solid_at(fx, hero.y + 8) || solid_at(fx, hero.y + 24);
        stuck_ = std::abs(hero.x - last_x_) < 0.01 ? stuck_ + 1 : 0;
        if (wall || !floor || stuck_ >= kStuckJump) press_jump();
    }

    void climb(game::Player& hero, Keys& k) {
        const Step& s = way_[std::min(leg_, way_.size() - 1)];
        const bool on_ladder = hero.body.mode == game::MODE_CLIMB;
        if (on_ladder) climb_seen_ = true;
        // Off the ladder at its end, or standing at its foot with nowhere further to climb.
        climb_still_ = on_ladder && std::abs(hero.y - last_y_) < 0.01 ? climb_still_ + 1 : 0;
        last_y_ = hero.y;
        const bool at_foot = solid_at(hero.x, hero.y + 1);
        if (climb_seen_ && (!on_ladder || (climb_still_ > kClimbStill && at_foot))) {
            climb_still_ = 0;
            climbing_ = false;
            ++leg_;
            return;
        }
        (s.move == Move::kDown ? k.down : k.up) = true;
        // Held to the ladder's line while not on it yet.
        if (!on_ladder && std::abs(s.x - hero.x) > kLadderNear)
            (s.x < hero.x ? k.left : k.right) = true;
        if (!on_ladder && ++climb_wait_ > 60) {
            climb_wait_ = 0;
            climbing_ = false;  // no grab: walk to the spot again
        }
    }

    // The way's end with enemies left: toward the nearest one.
    void hunt(rt::World& w, game::Player& hero, Keys& k) {
        rt::Instance* e = w.nearest(hero.x, hero.y, game::kEnemyParent);
        if (!e) return;
        if (std::abs(e->x - hero.x) > 8) go_toward(w, hero, e->x, k);
    }

    test::DevRoom& r_;
    std::vector<Step> way_;
    double lives_seen_;
    std::map<double, size_t> checkpoint_leg_;
    std::map<rt::Handle, double> beam_x_;  // where each swinging beam was last seen
    std::map<rt::Handle, int> lit_at_;     // the frame each zapper was last seen lit
    size_t leg_ = 0;
    int frame_ = 0, stuck_ = 0, jump_left_ = 0, jump_rest_ = 0, ducking_ = 0;
    int lit_seen_ = -1000, dark_wait_ = 0, climb_wait_ = 0, committed_ = -1, climb_still_ = 0;
    double last_x_ = -1, last_y_ = -1;
    bool fire_ = false, was_alive_ = false, respawn_ = false, pad_touched_ = false,
         climbing_ = false, climb_seen_ = false;
};

struct Case {
    size_t stage;
    int skill;
};

class StageCareful : public ::testing::TestWithParam<Case> {};

TEST_P(StageCareful, ACarefulPlayerClearsTheStage) {
    const Stage& s = stages()[GetParam().stage];
    const int skill = GetParam().skill;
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

std::vector<Case> cases() {
    std::vector<Case> out;
    for (size_t s = 0; s < stages().size(); ++s)
        for (int skill = 0; skill <= 2; ++skill) out.push_back({s, skill});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Stages, StageCareful, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(stages()[info.param.stage].room) + "_skill" +
                                    std::to_string(info.param.skill);
                         });

}  // namespace
