// A careful player for the development rooms' headless runs: he reads where the hero, the
// enemies and their shots are, as a player reads the screen, and presses keys only. He walks
// right, and whenever an enemy is near he stops, faces it and fires until it is gone: level
// at one on his level, diagonally or straight up at one above him. He jumps shots coming at
// him at body height, jumps onto a moving platform over a pit as it comes near and off it on
// the far side, and climbs back out of a shallow pit he was knocked into (with a run-up when
// he lands against its side). Where a station asks for it he looks ahead instead: he weighs
// where the shots and bodies about him will be over the next half second and steps or jumps
// out of the way of one that would touch him soon.
//
// A pit may be a troll pit: there he waits ducking at the edge, boards as the platform comes
// to its turn on his side, rides ducking (the trolls' sweeps pass just over him) and stands
// to fire diagonally only while the nearer troll is a short way off and moving away from him.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/enemies/ground_hiders.hpp"
#include "game/enemies/hider_tank.hpp"
#include "game/enemies/trolls.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/humanoid.hpp"
#include "game/player/player.hpp"
#include "game/player/player_target.hpp"
#include "game/stage/moving_platforms.hpp"
#include "runtime/world.hpp"
#include "support/dev_room.hpp"

namespace test {

// A pit crossed on a moving platform: the floor ends at `left` and starts again at `right`.
struct PlatformPit {
    double left = 0, right = 0;
    bool trolls = false;  // trolls wait beside it and wake once he rides its platform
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
    CarefulPlayer(DevRoom& r, std::vector<PlatformPit> pits) : r_(r), pits_(std::move(pits)) {}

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

    void step() {
        rt::World& w = r_.world();
        Keys k;
        fire_ = (frame_ % 8) < 4;
        if (game::Player* hero = game::find_player_on_foot(w)) decide(w, *hero, k);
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
            if (hidden(i) || i->x < from_ || i->x >= to_) continue;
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
        if (look_ahead_) step_aside(w, hero, k);
        last_x_ = hero.x;
    }

    // What he planned, unless something would touch him soon doing it and another move
    // (standing, a step either way, a jump) keeps him clear longer: then that move, kept up
    // for a few frames so that he does not dither.
    void step_aside(rt::World& w, game::Player& hero, Keys& k) {
        if (dodge_left_ > 0) {
            --dodge_left_;
        } else {
            const double plan = k.up || k.down ? 0 : (k.right ? 1 : 0) - (k.left ? 1 : 0);
            const int plan_t = first_touch(w, hero, plan, false, kLookAhead);
            if (plan_t > kSafeEnough) return;
            const bool on_foot = hero.body.mode == game::MODE_WALK;
            int best_t = plan_t;
            for (double way : {0.0, -1.0, 1.0}) {
                for (bool jump : {false, true}) {
                    if (jump && (!on_foot || !can_jump())) continue;
                    if (!jump && way != 0 &&
                        !w.position_meeting(hero.x + way * kFloorLook, hero.y + 1,
                                            game::kAllPlatWalls))
                        continue;
                    const int t = first_touch(w, hero, way, jump, kLookAhead);
                    if (t > best_t) {
                        best_t = t;
                        dodge_way_ = way;
                        dodge_jump_ = jump;
                    }
                }
            }
            if (best_t == plan_t) return;
            dodge_left_ = kDodgeFrames;
            if (dodge_jump_) press_jump();
        }
        k = Keys{};
        k.left = dodge_way_ < 0;
        k.right = dodge_way_ > 0;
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

    static constexpr double kFloorTop = 224;
    DevRoom& r_;
    std::vector<PlatformPit> pits_;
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
