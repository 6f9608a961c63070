// A careful player for the development rooms' headless runs: he reads where the hero, the
// enemies and their shots are, as a player reads the screen, and presses keys only. One player
// serves every room; how he picks his shots is the room's rule (`Aiming`):
//
// - Close (the creatures' room): he walks right, and whenever an enemy is near he stops, faces
//   it and fires until it is gone: level at one on his level, diagonally or straight up at one
//   above him. He jumps shots coming at him at body height, jumps onto a moving platform over
//   a pit as it comes near and off it on the far side, and climbs back out of a shallow pit he
//   was knocked into (with a run-up when he lands against its side). A pit may be a troll pit:
//   there he waits ducking at the edge, boards as the platform comes to its turn on his side,
//   rides ducking (the trolls' sweeps pass just over him) and stands to fire diagonally only
//   while the nearer troll is a short way off and moving away from him.
// - Ways (the machines' room): he picks the nearest target and one way of hitting it from where
//   it sits (level, the diagonal from either side, straight up, a jump shot, up the ladder
//   nearest it), walks to the spot that way needs and fires; a way that lands no hit for a
//   while makes him try the next. He climbs down a ladder to a target below him and backs off
//   a wall a jump does not clear to come on again.
// - Lines (the flyers' room): he fires level, diagonally or straight up whenever a line from
//   the gun reaches the target with no wall or platform in between and inside the view, else
//   walks to where the diagonal would, and closes in when he has stood too long; he jumps a
//   gap on the way to a station and never walks into one while fighting.
//
// Where a room or station asks for it he looks ahead as well: he weighs where the shots and
// bodies about him will be over the next half second and steps or jumps out of the way of
// one that would touch him soon.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/enemies/ground_hiders.hpp"
#include "game/enemies/hider_tank.hpp"
#include "game/enemies/trolls.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kinds.hpp"
#include "game/player/humanoid.hpp"
#include "game/player/player.hpp"
#include "game/player/player_target.hpp"
#include "game/stage/moving_platforms.hpp"
#include "runtime/world.hpp"
#include "support/dev_room.hpp"

namespace test {

// A skill's name for a test run at each skill ("Skill0", ...).
inline std::string skill_name(const ::testing::TestParamInfo<double>& i) {
    return "Skill" + std::to_string(static_cast<int>(i.param));
}

// A pit crossed on a moving platform: the floor ends at `left` and starts again at `right`.
struct PlatformPit {
    double left = 0, right = 0;
    bool trolls = false;  // trolls wait beside it and wake once he rides its platform
};

// How he picks his shots (see the file comment).
enum class Aiming { kClose, kWays, kLines };

// A room's rules for him.
struct CarefulRules {
    Aiming aiming = Aiming::kClose;
    std::vector<PlatformPit> pits;  // pits crossed on a moving platform (close aiming)
    bool look_ahead = false;        // steps out of what comes at him from the start
};

// What he sees coming: the first frame within `look_ahead` at which an enemy shot, a live
// electric hazard or a body that hurts on contact would touch the hero if he walked `way`
// (-1, 0, 1) from now on, jumping or not; look_ahead + 1 when nothing does.
inline int first_touch(rt::World& w, const game::Player& hero, double way, bool jump,
                       int look_ahead) {
    constexpr double kRun = 1.5, kJumpSpeed = -2.6, kGravity = 0.15;  // the hero's moves
    struct Threat {
        rt::Box box;
        double hs, vs;
    };
    std::vector<Threat> threats;
    for (rt::Instance* b : w.all(game::kLazerFire)) {
        if (static_cast<game::LazerFire*>(b)->player == 1) continue;
        threats.push_back({w.bbox(*b), b->hspeed(), b->vspeed()});
    }
    for (rt::Instance* z : w.all(game::kElecHazard))
        if (z->visible) threats.push_back({w.bbox(*z), 0, 0});
    for (rt::Instance* e : w.all(game::kEnemyParent))
        if (game::as_enemy(e)->hurt_player_on_collision != 0)
            threats.push_back({w.bbox(*e), e->x - e->xprevious, e->y - e->yprevious});
    const bool airborne = hero.body.mode != game::MODE_WALK;
    double x = hero.x, y = hero.y, ys = jump && !airborne ? kJumpSpeed : 0;
    for (int t = 0; t <= look_ahead; ++t) {
        const rt::Box me = w.bbox_at(hero, x, y);
        for (const Threat& th : threats) {
            const rt::Box at{th.box.x1 + th.hs * t, th.box.y1 + th.vs * t, th.box.x2 + th.hs * t,
                             th.box.y2 + th.vs * t};
            if (at.overlaps(me)) return t;
        }
        x += way * kRun;
        if (jump || airborne) {
            ys += kGravity;
            y = std::min(y + ys, hero.y);
        }
    }
    return look_ahead + 1;
}

class CarefulPlayer {
  public:
    CarefulPlayer(DevRoom& r, std::vector<PlatformPit> pits)
        : CarefulPlayer(r, CarefulRules{Aiming::kClose, std::move(pits), false}) {}
    CarefulPlayer(DevRoom& r, CarefulRules rules)
        : r_(r),
          aiming_(rules.aiming),
          pits_(std::move(rules.pits)),
          look_ahead_(rules.look_ahead) {}

    // From now on he fights only the enemies between `from` and `to` and walks no further
    // right than `to`: a station he is delivered to.
    void keep_to(double from, double to) {
        from_ = from;
        to_ = to;
        aim_high_ = true;
    }

    // From now on (or, with false, no longer) he watches the shots and bodies coming at him
    // and steps or jumps out of the way of one that would touch him soon, rather than only
    // jumping level shots.
    void look_ahead(bool on = true) { look_ahead_ = on; }

    // From now on he fights only these, wherever they go (those gone are passed over): a
    // station's enemies as its test counts them. Ways and lines aiming fight nothing else.
    void fight(std::vector<rt::Handle> targets) {
        targets_ = std::move(targets);
        listed_ = true;
    }

    using Run = CarefulRun;
    // Steps him until `done()` holds or `frames` are played, the stage's lives kept at `kept`.
    template <class Done>
    Run play_until(int frames, double kept, Done done) {
        return play_with_lives_kept(
            r_, frames, kept, [this] { step(); }, done);
    }

    void step() {
        rt::World& w = r_.world();
        Keys k;
        fire_ = (frame_ % 8) < 4;
        if (game::Player* hero = game::find_player_on_foot(w)) {
            switch (aiming_) {
                case Aiming::kClose:
                    decide(w, *hero, k);
                    break;
                case Aiming::kWays:
                    ways(w, *hero, k);
                    break;
                case Aiming::kLines:
                    lines(w, *hero, k);
                    break;
            }
        }
        // A held jump, then the key let go a moment so that the next press counts.
        if (jump_left_ > 0) {
            k.jump = true;
            if (--jump_left_ == 0) jump_rest_ = kJumpRest;
        } else if (jump_rest_ > 0) {
            --jump_rest_;
        }
        GameWorld& g = r_.game();
        const game::Options& o = r_.gs.opt;
        set_key(g, o.opt_key_right, k.right);
        set_key(g, o.opt_key_left, k.left);
        set_key(g, o.opt_key_up, k.up);
        set_key(g, o.opt_key_down, k.down);
        set_key(g, o.opt_key_jump, k.jump);
        set_key(g, o.opt_key_fire, k.fire);
        g.step();
        ++frame_;
    }

  private:
    struct Keys {
        bool left = false, right = false, up = false, down = false, jump = false, fire = false;
    };

    static constexpr double kNear = 150, kNearUp = 60;    // px: an enemy he stops for
    static constexpr double kNearHigh = 190;              // px: one high above him, on a wall
    static constexpr double kHighAbove = 40;              // px: above this he aims upward
    static constexpr double kUnder = 10;                  // px off: near enough beneath it
    static constexpr double kCloseIn = 100, kBelow = 12;  // px: one he walks toward
    static constexpr int kHeldJump = 20, kJumpRest = 8;
    static constexpr double kPlatWidth = 32, kPlatNear = 56, kDodge = 48, kBody = 22;
    static constexpr double kPitFloorDrop = 8;  // px under the floor: he is down in a pit
    static constexpr int kClimbStuck = 10;      // frames against a pit's side before a run-up
    static constexpr int kRunUp = 24;           // frames of the run-up, away from the side
    static constexpr double kLipJump = 24;      // px from the pit's side he jumps for it
    // The troll pit: where he waits, how near the platform's turn he boards, and the
    // reach of his diagonal fire at a troll (px off horizontally) while it moves away.
    static constexpr int kLookAhead = 30;    // frames of a threat's path he weighs
    static constexpr int kSafeEnough = 24;   // a threat further off than this is let be
    static constexpr int kDodgeFrames = 10;  // frames a step aside is kept up
    static constexpr double kFloorLook = 6;  // px ahead he looks for a floor to step onto
    static constexpr double kWaitBack = 10, kBoardNear = 10;
    static constexpr int kWatchPlatform = 300;  // frames he watches it first: its whole run
    static constexpr double kDiagNear = 10, kDiagFar = 34, kOtherTrollClear = 60;

    bool can_jump() const { return jump_left_ <= 0 && jump_rest_ <= 0; }
    void press_jump() {
        if (can_jump()) jump_left_ = kHeldJump;
    }

    static bool hidden(rt::Instance* i) {
        return i->kind == game::kTroll1 &&
               static_cast<game::Troll*>(i)->mode == game::TrollMode::kHide;
    }

    const PlatformPit* pit_at(double x) const {
        for (const PlatformPit& p : pits_)
            if (x > p.left - 40 && x < p.right) return &p;
        return nullptr;
    }

    static game::MovingPlatform* platform_over(rt::World& w, const PlatformPit& p) {
        for (rt::Instance* i : w.all(game::kPlatMove1))
            if (i->x + kPlatWidth > p.left - kPlatNear && i->x < p.right + kPlatNear)
                return static_cast<game::MovingPlatform*>(i);
        return nullptr;
    }

    void decide(rt::World& w, game::Player& hero, Keys& k) {
        const PlatformPit* pit = pit_at(hero.x);
        if (pit && pit->trolls) {
            troll_pit(w, hero, *pit, k);
            last_x_ = hero.x;
            return;
        }
        const double hy = hero.y - 7;  // the level shot's height
        rt::Instance* target = nullptr;
        double best = 1e9;
        for (rt::Instance* i : w.all(game::kEnemyParent)) {
            if (hidden(i) || !counts(*i)) continue;
            const double dx = i->x - hero.x, dy = i->y - hy;
            const double up = dy < -kNearUp && aim_high_ ? kNearHigh : kNearUp;
            if (std::abs(dx) > kNear || std::abs(dy) > up) continue;
            const double d = std::abs(dx) + std::abs(dy);
            if (d < best) {
                best = d;
                target = i;
            }
        }
        if (!look_ahead_) dodge(w, hero);
        k.fire = fire_;
        if (target) {
            aim(hero, *target, k);
        } else if (pit && hero.y > kFloorTop + kPitFloorDrop) {
            climb_out(hero, *pit, k);
        } else if (pit) {
            cross(w, hero, *pit, k);
        } else if (hero.x >= to_) {
            k.left = true;  // the station's end: back, to wait for the rest to show
        } else {
            k.right = true;
            stuck_ = std::abs(hero.x - last_x_) < 0.01 ? stuck_ + 1 : 0;
            if (stuck_ >= 3) press_jump();
        }
        if (look_ahead_) {
            double way = k.up || k.down ? 0 : (k.right ? 1 : 0) - (k.left ? 1 : 0);
            bool jump = false;
            if (step_aside(w, hero, way, jump)) {
                k = Keys{};
                k.left = way < 0;
                k.right = way > 0;
            }
        }
        last_x_ = hero.x;
    }

    // Whether he fights `i`: one of the listed targets, or else one in the station's span.
    bool counts(const rt::Instance& i) const {
        if (listed_) return std::find(targets_.begin(), targets_.end(), i.id) != targets_.end();
        return i.x >= from_ && i.x < to_;
    }

    // The listed targets still in the room.
    std::vector<rt::Instance*> listed(rt::World& w) const {
        std::vector<rt::Instance*> out;
        for (rt::Handle h : targets_)
            if (rt::Instance* i = w.find(h); i && !i->destroyed()) out.push_back(i);
        return out;
    }

    bool floor_ahead(rt::World& w, const game::Player& hero, double way) const {
        return way == 0 ||
               w.position_meeting(hero.x + way * kFloorLook, hero.y + 1, game::kAllPlatWalls);
    }

    // His planned course (walking `way`, jumping or not), unless something would touch him
    // soon on it and another move (standing, a step either way, each with or without a jump)
    // keeps him clear longer: then that move, kept up for a few frames so that he does not
    // dither. True while such a move is under way; `way` and `jump` are then that move.
    bool step_aside(rt::World& w, const game::Player& hero, double& way, bool& jump) {
        if (dodge_left_ > 0) {
            --dodge_left_;
            way = dodge_way_;
            jump = dodge_jump_;
            return true;
        }
        const int plan_t = first_touch(w, hero, way, jump, kLookAhead);
        if (plan_t > kSafeEnough) return false;
        const bool on_foot = hero.body.mode == game::MODE_WALK;
        int best_t = -1;
        for (bool jumping : {false, true}) {
            for (double step : {0.0, -1.0, 1.0}) {
                if (jumping && (!on_foot || !can_jump())) continue;
                if (!jumping && !floor_ahead(w, hero, step)) continue;
                const int t = first_touch(w, hero, step, jumping, kLookAhead);
                if (t > best_t) {
                    best_t = t;
                    dodge_way_ = step;
                    dodge_jump_ = jumping;
                }
            }
        }
        if (best_t <= plan_t) return false;
        dodge_left_ = kDodgeFrames;
        way = dodge_way_;
        jump = dodge_jump_;
        if (jump) press_jump();
        return true;
    }

    // A shot coming at him at body height: he jumps it.
    void dodge(rt::World& w, game::Player& hero) {
        for (rt::Instance* b : w.all(game::kLazerFire)) {
            const double dx = hero.x - b->x;
            if (std::abs(dx) < kDodge && dx * b->hspeed() > 0 && b->y > hero.y - kBody &&
                b->y < hero.y)
                press_jump();
        }
    }

    // Faces the target and fires: level at one on his level (turning takes one frame of the
    // key), diagonally or straight up at one above him (the keys held while firing, so he
    // does not walk).
    void aim(game::Player& hero, rt::Instance& target, Keys& k) {
        const double dx = target.x - hero.x, dy = target.y - (hero.y - 7);
        const double want = dx < 0 ? -1 : 1;
        k.fire = fire_;
        if (dy < -kHighAbove) {
            // High above him (on a wall, between walls): he walks beneath it and fires up.
            if (std::abs(dx) < kUnder) {
                k.up = fire_;
            } else {
                k.fire = false;
                (want < 0 ? k.left : k.right) = true;
            }
            return;
        }
        // At a delivered station: he closes in on one far off or below him (off a step).
        if (aim_high_ && (std::abs(dx) > kCloseIn || (dy > kBelow && std::abs(dx) > kUnder))) {
            k.fire = false;
            (want < 0 ? k.left : k.right) = true;
            return;
        }
        if (want != hero.dir) (want < 0 ? k.left : k.right) = true;
        // One standing a little above him: he jumps to shoot it at the top of the jump.
        if (dy < -6 && frame_ % 40 == 0) press_jump();
    }

    // Out of a pit's floor to the left: a running jump as he comes near its side; pressed
    // against the side with no room to run, he first walks back a way for a run-up.
    void climb_out(const game::Player& hero, const PlatformPit& pit, Keys& k) {
        const bool against = std::abs(hero.x - last_x_) < 0.01 && hero.body.mode == game::MODE_WALK;
        climb_stuck_ = against ? climb_stuck_ + 1 : 0;
        if (climb_stuck_ > kClimbStuck) {
            climb_stuck_ = 0;
            run_up_ = kRunUp;
        }
        if (run_up_ > 0) {
            --run_up_;
            k.right = true;
            return;
        }
        k.left = true;
        if (hero.x < pit.left + kLipJump) press_jump();
    }

    // An ordinary pit: he jumps on as the platform comes toward his side, walks to its
    // middle, and jumps off once it nears the far side.
    void cross(rt::World& w, game::Player& hero, const PlatformPit& pit, Keys& k) {
        game::MovingPlatform* plat = platform_over(w, pit);
        if (hero.x < pit.left - 10) {
            k.right = true;  // on to the pit's edge
        } else if (hero.x < pit.left - 4) {
            k.right = !plat || (plat->x < pit.left + kPlatNear && plat->hspd < 0);
            if (k.right) press_jump();
        } else {
            const bool far_side = !plat || plat->x + kPlatWidth > pit.right - kPlatNear;
            k.right = far_side || hero.x < plat->x + kPlatWidth / 2;
            if (far_side) press_jump();
        }
    }

    void troll_pit(rt::World& w, game::Player& hero, const PlatformPit& pit, Keys& k) {
        game::MovingPlatform* plat = platform_over(w, pit);
        std::vector<game::Troll*> awake;
        for (rt::Instance* i : w.all(game::kTroll1)) {
            auto* t = static_cast<game::Troll*>(i);
            if (t->mode == game::TrollMode::kChase) awake.push_back(t);
        }
        if (w.count(game::kTroll1) == 0) {
            k.right = true;  // the pit is clear: across it
            if (hero.x > pit.left - 10 && hero.x < pit.left) press_jump();
            return;
        }
        if (hero.y > kFloorTop + kPitFloorDrop) {
            climb_out(hero, pit, k);
            return;
        }
        const bool on_plat =
            plat && hero.x > pit.left - 2 && hero.x < pit.right && std::abs(hero.y - plat->y) < 2;
        if (boarding_ && !on_plat && hero.y < kFloorTop) {
            k.right = true;  // in the air on the way: he keeps the jump going
            return;
        }
        boarding_ = false;
        if (!on_plat) {
            // To the edge, then wait ducking until the platform comes to its turn there.
            if (hero.x < pit.left - kWaitBack - 4) {
                k.right = true;
                return;
            }
            k.down = true;
            if (plat) plat_low_ = std::min(plat_low_, plat->x);
            ++waited_;
            const bool at_turn = plat && waited_ > kWatchPlatform && plat->hspd <= 0 &&
                                 plat->x < plat_low_ + kBoardNear;
            if (at_turn && hero.x < pit.left) {
                k.down = false;
                k.right = true;
                press_jump();
                boarding_ = true;
            }
            return;
        }
        // Riding: ducking, unless the nearer troll is in diagonal reach and moving away.
        k.down = true;
        game::Troll* nearest = nullptr;
        double best = 1e9;
        for (game::Troll* t : awake) {
            const double d = std::abs(t->x - hero.x);
            if (d < best) {
                best = d;
                nearest = t;
            }
        }
        if (!nearest) return;
        bool other_clear = true;
        for (game::Troll* t : awake)
            if (t != nearest && std::abs(t->x - hero.x) < kOtherTrollClear) other_clear = false;
        const double dx = nearest->x - hero.x;
        const double was =
            last_troll_x_.count(nearest->id) ? last_troll_x_[nearest->id] : nearest->x;
        const bool away = (nearest->x - was) * dx > 0;
        for (game::Troll* t : awake) last_troll_x_[t->id] = t->x;
        if (nearest->leg == game::TrollLeg::kSweeping && away && other_clear &&
            std::abs(dx) > kDiagNear && std::abs(dx) < kDiagFar) {
            k.down = false;
            k.up = true;
            k.fire = fire_;
            (dx < 0 ? k.left : k.right) = fire_;  // held only while firing: he does not walk
        }
    }

    // --- Ways aiming -------------------------------------------------------------------------

    // The ways he tries to hit a target, in the order he turns to the next one.
    enum class Way { kLevel, kDiagonalFromLeft, kDiagonalFromRight, kUp, kJump, kClimb, kCount };
    struct Try {
        bool seen = false;
        int way = 0;
        int idle = 0;  // frames since its last hit
        double hits = 0;
    };
    static constexpr double kLevelShotUp = 7;  // the level shot's height over his feet
    static constexpr double kRaisedUp = 11;    // where a raised shot leaves, over his feet
    static constexpr double kDiagonalForward = 4;
    static constexpr double kLevelKeepOff = 40;  // px he keeps from what he shoots level
    static constexpr double kLevelReach = 140;   // px he comes within to shoot level
    static constexpr double kSpotTolerance = 2;  // px off his spot that count as on it
    static constexpr int kPatience = 240;        // frames without a hit before the next way
    static constexpr int kWayJumpHeld = 10, kWayJumpCycle = 60;
    static constexpr int kStuckFrames = 6;
    static constexpr double kUpOnHigh = 16;      // px over the floor that count as up high
    static constexpr double kLadderReach = 120;  // px from the target a ladder is worth it
    static constexpr int kGiveUpFrames = 90, kBackOffFrames = 60;

    // One frame against the nearest listed target still in the room.
    void ways(rt::World& w, game::Player& hero, Keys& k) {
        rt::Instance* target = nullptr;
        double best = 1e9;
        for (rt::Instance* i : listed(w)) {
            const double d = std::abs(i->x - hero.x) + std::abs(i->y - hero.y);
            if (d < best) {
                best = d;
                target = i;
            }
        }
        if (!target) return;
        game::EnemyParent* e = game::as_enemy(target);
        Try& t = tries_[target->id];
        if (!t.seen) {
            t.seen = true;
            t.hits = e ? e->hits : 0;
            t.way = first_way(hero, w.bbox(*target));
        }
        if (e && e->hits < t.hits) {
            t.hits = e->hits;
            t.idle = 0;
        } else if (++t.idle > kPatience) {
            t.way = (t.way + 1) % static_cast<int>(Way::kCount);
            t.idle = 1;
        }
        // Up on a platform with the target below him: down the nearest ladder first.
        const rt::Box box = w.bbox(*target);
        if (hero.y < kFloorTop - kUpOnHigh && box.y1 > hero.y) {
            if (rt::Instance* ladder = nearest_ladder(hero.x, hero.y)) {
                if (hero.body.mode == game::MODE_CLIMB || walk_to(hero, ladder->x, k))
                    k.down = true;
                return;
            }
        }
        if (hero.body.mode == game::MODE_CLIMB && box.y2 > hero.y) {
            k.down = true;
            return;
        }
        play_way(hero, box, static_cast<Way>(t.way), k);
        ++ways_frame_;
    }

    rt::Instance* nearest_ladder(double x, double y) {
        rt::Instance* ladder = nullptr;
        double near = 1e9;
        for (rt::Instance* l : r_.world().all(game::kLadder)) {
            const double d = std::abs(l->x - x) + std::abs(l->y - y);
            if (d < near) {
                near = d;
                ladder = l;
            }
        }
        return ladder;
    }

    static int first_way(const game::Player& hero, const rt::Box& b) {
        const double level = hero.y - kLevelShotUp;
        if (level >= b.y1 && level <= b.y2) return static_cast<int>(Way::kLevel);
        const bool from_left = hero.x < (b.x1 + b.x2) / 2;
        return static_cast<int>(from_left ? Way::kDiagonalFromLeft : Way::kDiagonalFromRight);
    }

    // Walks toward `x`; true once he stands there.
    bool walk_to(const game::Player& hero, double x, Keys& k) {
        const double off = x - hero.x;
        if (std::abs(off) <= kSpotTolerance) {
            stuck_ = 0;
            return true;
        }
        // Against a wall a jump does not clear: back a little way and come on again (on the
        // far side of the way through the wall, onto a teleport pad).
        if (back_off_ > 0) {
            --back_off_;
            (off < 0 ? k.right : k.left) = true;
            return false;
        }
        (off < 0 ? k.left : k.right) = true;
        // Against a step or a low wall: a jump over it.
        stuck_ = std::abs(hero.x - last_x_) < 0.01 ? stuck_ + 1 : 0;
        last_x_ = hero.x;
        if (stuck_ >= kStuckFrames && ways_frame_ % kWayJumpCycle < kWayJumpHeld) k.jump = true;
        if (stuck_ >= kGiveUpFrames) {
            stuck_ = 0;
            back_off_ = kBackOffFrames;
        }
        return false;
    }

    static void face(const game::Player& hero, double dir, Keys& k) {
        if (hero.dir != dir) (dir < 0 ? k.left : k.right) = true;
    }

    void play_way(const game::Player& hero, const rt::Box& b, Way way, Keys& k) {
        const double cx = (b.x1 + b.x2) / 2, cy = (b.y1 + b.y2) / 2;
        switch (way) {
            case Way::kLevel: {
                const double side = hero.x < cx ? -1 : 1;
                const double off = std::abs(hero.x - cx);
                double spot = hero.x;
                if (off < kLevelKeepOff) spot = cx + side * kLevelKeepOff;
                if (off > kLevelReach) spot = cx + side * kLevelReach;
                if (!walk_to(hero, spot, k)) return;
                k.fire = true;
                face(hero, -side, k);
                return;
            }
            case Way::kDiagonalFromLeft:
            case Way::kDiagonalFromRight: {
                const double dir = way == Way::kDiagonalFromLeft ? 1 : -1;
                const double rise = hero.y - kRaisedUp - cy;
                if (rise <= 0) return;
                if (!walk_to(hero, cx - dir * (kDiagonalForward + rise), k)) return;
                k.fire = k.up = true;
                (dir < 0 ? k.left : k.right) = true;
                return;
            }
            case Way::kUp:
                if (!walk_to(hero, std::round(cx), k)) return;
                k.fire = k.up = true;
                return;
            case Way::kJump: {
                const double side = hero.x < cx ? -1 : 1;
                if (!walk_to(hero, cx + side * kLevelKeepOff, k)) {
                    if (hero.body.mode != game::MODE_JUMP) return;
                }
                if (ways_frame_ % kWayJumpCycle < kWayJumpHeld) {
                    k.jump = true;
                    face(hero, -side, k);
                } else {
                    k.fire = true;
                }
                return;
            }
            case Way::kClimb: {
                // The ladder nearest the target, if it is near, climbed to its top; from
                // there the level shot.
                rt::Instance* ladder = nearest_ladder(cx, cy);
                if (ladder && std::abs(ladder->x - cx) > kLadderReach) ladder = nullptr;
                if (hero.body.mode == game::MODE_CLIMB) {
                    k.up = true;
                    return;
                }
                if (ladder && hero.y > cy + kLevelShotUp + 8 && walk_to(hero, ladder->x, k)) {
                    k.up = true;
                    return;
                }
                if (!ladder || hero.y <= cy + kLevelShotUp + 8) {
                    const double side = hero.x < cx ? -1 : 1;
                    k.fire = true;
                    face(hero, -side, k);
                }
                return;
            }
            case Way::kCount:
                return;
        }
    }

    // --- Lines aiming ------------------------------------------------------------------------

    // The hero's gun, as a player sees it: where a pose's shot leaves and which way it goes.
    struct GunLine {
        bool up, diagonal;
        double forward, rise, dx, dy;
    };
    static constexpr GunLine kLevelLine{false, false, 2, 7, 1, 0};
    static constexpr GunLine kDiagonalLine{true, true, 4, 11, 1, -1};
    static constexpr GunLine kUpLine{true, false, 0, 11, 0, -1};
    static constexpr double kRun = 1.5;            // px a frame he walks
    static constexpr double kReach = 340;          // px of a shot's line he checks
    static constexpr double kRayStep = 2;          // px between the points he checks along it
    static constexpr double kKeepOff = 40;         // px he keeps from under a flyer's body
    static constexpr double kPitFightRange = 120;  // px: a target this near is fought, not passed
    static constexpr int kIdleFrames = 45, kApproachFrames = 40;

    // Whether the gun, aimed so facing `dir`, would strike an enemy from here.
    bool strikes(rt::World& w, const game::Player& hero, const GunLine& a, double dir) const {
        double x = hero.x + a.forward * dir, y = hero.y - a.rise;
        const double len = std::hypot(a.dx, a.dy);
        const double sx = a.dx * dir / len * kRayStep, sy = a.dy / len * kRayStep;
        for (double d = 0; d < kReach; d += kRayStep, x += sx, y += sy) {
            if (game::outside_view(w, 0, x, y)) return false;  // off the screen: no shot goes on
            if (w.position_meeting(x, y, game::kAllPlatWalls)) return false;
            if (w.position_meeting(x, y, game::kEnemyParent)) return true;
        }
        return false;
    }

    // Whether the diagonal from a hero standing at `x` (feet at `y`) facing `dir` passes no
    // wall or platform on its way up to the height `top`.
    bool diagonal_clear(rt::World& w, double x, double y, double dir, double top) const {
        const double step = kRayStep / std::sqrt(2.0);
        for (double px = x + kDiagonalLine.forward * dir, py = y - kDiagonalLine.rise; py > top;
             px += step * dir, py -= step)
            if (w.position_meeting(px, py, game::kAllPlatWalls)) return false;
        return true;
    }

    // Where along the floor a line of fire reaches `e`: on either up-diagonal, or, when it is
    // at the gun's height, anywhere facing it; the nearest such place on the hero's side,
    // unless a wall or platform stands in that diagonal's way and not in the other's.
    double firing_place(rt::World& w, const game::Player& hero, const rt::Instance& e) const {
        const rt::Box b = w.bbox(e);
        const double ex = (b.x1 + b.x2) / 2, ey = (b.y1 + b.y2) / 2;
        const double side = hero.x < ex ? -1 : 1;
        const double rise = hero.y - kDiagonalLine.rise - ey;
        if (rise < kKeepOff / 2) return hero.x;  // low enough for the level shot
        const double near = ex + side * (rise + kDiagonalLine.forward);
        const double far = ex - side * (rise + kDiagonalLine.forward);
        const bool near_clear = diagonal_clear(w, near, hero.y, -side, ey);
        const bool far_clear = diagonal_clear(w, far, hero.y, side, ey);
        if (near_clear != far_clear) return near_clear ? near : far;
        return std::abs(near - hero.x) <= std::abs(far - hero.x) + kKeepOff ? near : far;
    }

    void lines(rt::World& w, game::Player& hero, Keys& k) {
        const bool on_foot = hero.body.mode == game::MODE_WALK;
        rt::Instance* e = nullptr;
        for (rt::Instance* i : listed(w))
            if (!e || std::abs(i->x - hero.x) < std::abs(e->x - hero.x)) e = i;
        // What he would do: fire where a line reaches, else walk to where one does.
        double way = 0;
        const GunLine* aim = nullptr;
        double aim_dir = hero.dir;
        if (e) {
            const double toward = e->x < hero.x ? -1 : 1;
            for (const GunLine* a : {&kLevelLine, &kDiagonalLine, &kUpLine}) {
                for (double dir : {toward, -toward}) {
                    if (strikes(w, hero, *a, dir)) {
                        aim = a;
                        aim_dir = dir;
                        break;
                    }
                }
                if (aim) break;
            }
            if (!aim) {
                const double place = firing_place(w, hero, *e);
                if (std::abs(place - hero.x) > kRun) way = place < hero.x ? -1 : 1;
                // Standing where no line reaches it for a while: he closes in for a time.
                if (way == 0 && ++idle_ > kIdleFrames) approach_ = kApproachFrames;
                if (approach_ > 0) {
                    --approach_;
                    idle_ = 0;
                    if (std::abs(e->x - hero.x) > kKeepOff) way = toward;
                }
            } else {
                idle_ = 0;
            }
        } else {
            way = 1;  // on to the station
        }
        // A gap in the floor: jumped with a run-up on the way to the station, else not entered.
        if (way != 0 && !floor_ahead(w, hero, way)) {
            if (e && std::abs(e->x - hero.x) < kPitFightRange) {
                way = 0;
            } else if (on_foot) {
                press_jump();
            }
        }
        bool jump = false;
        if (look_ahead_ && step_aside(w, hero, way, jump)) aim = nullptr;
        if (aim && jump_left_ <= 0) {
            k.fire = true;
            k.up = aim->up;
            // The firing pose turns him without a step; the diagonal needs the key held.
            if (aim->diagonal || aim_dir != hero.dir) (aim_dir < 0 ? k.left : k.right) = true;
        } else {
            k.left = way < 0;
            k.right = way > 0;
        }
        // Stopped against a wall or ledge with nothing to shoot: a jump, now and then.
        if (!aim && way != 0 && std::abs(hero.x - last_x_) < 0.01 && on_foot && can_jump() &&
            ++stuck_ > 3) {
            press_jump();
            stuck_ = 0;
        }
        last_x_ = hero.x;
    }

    static constexpr double kFloorTop = 224;
    DevRoom& r_;
    Aiming aiming_ = Aiming::kClose;
    std::vector<PlatformPit> pits_;
    std::vector<rt::Handle> targets_;
    bool listed_ = false;
    std::map<rt::Handle, Try> tries_;
    int ways_frame_ = 0, back_off_ = 0, idle_ = 0, approach_ = 0;
    std::map<rt::Handle, double> last_troll_x_;
    int frame_ = 0, stuck_ = 0, jump_left_ = 0, jump_rest_ = 0;
    double last_x_ = -1;
    double from_ = -1e9, to_ = 1e9;
    double plat_low_ = 1e9;  // the leftmost the troll pit's platform was seen
    int waited_ = 0;
    int dodge_left_ = 0, climb_stuck_ = 0, run_up_ = 0;
    double dodge_way_ = 0;
    bool dodge_jump_ = false;
    bool fire_ = false, aim_high_ = false, boarding_ = false, look_ahead_ = false;
};

}  // namespace test
