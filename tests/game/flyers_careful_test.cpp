// A careful player in the flyers' development stage: set down at the checkpoint (or the
// open floor) left of each station, he fights with the keys alone until the station's flyers
// are gone, at every skill. He reads the screen as a player does (where the hero, the flyers,
// their shots and the walls are), aims level, up-diagonal or straight up from where a line
// reaches the flyer, walks to such a place when none does, and steps or jumps out of a shot,
// beam or body that would reach him soon. The frames and lives each station costs are
// printed; his lives are kept topped up so a death does not end the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "game/player/player_target.hpp"
#include "support/dev_room.hpp"

namespace {

constexpr double kLivesKept = 3;
constexpr int kStationFrames = 15000;  // a generous budget: over 4 minutes of play a station
constexpr int kClearRounds = 300;      // hits handed out to clear the stations left of a start

// A station: the flyers placed between `from` and `to` (and whatever they bring, such as a big
// floater's escorts), fought from `start`.
struct Station {
    const char* name;
    double start, from, to;
};
constexpr Station kStations[] = {
    {"robot1 slow", 60, 200, 320},
    {"robot2 narrow cone", 360, 450, 560},
    {"robot1 boxed in", 640, 740, 840},
    {"robot2 boxed in", 900, 1000, 1080},
    {"robot16 over its platform", 880, 1100, 1300},
    {"robot3", 1420, 1600, 1720},
    {"robot6 over its platform", 1700, 1860, 2000},
    {"robot4", 1990, 2080, 2200},
    {"robot14", 2200, 2300, 2440},
    {"robot11 teleporter", 2430, 2540, 2760},
    {"lazer robot over the platform", 2770, 2880, 3000},
    {"lazer robot over the pit", 2980, 3020, 3200},
    {"robot15 under the ceiling", 3340, 3480, 3640},
    {"robot17 wide ring", 3680, 3760, 4000},
    {"robot17 reversed ring", 4050, 4150, 4320},
    {"big floater1", 4380, 4560, 4800},
    {"big floater2", 4800, 4980, 5160},
    {"big floater3", 5160, 5240, 5420},
    {"big floater4", 5460, 5540, 5700},
    {"big floater5 and escorts", 5740, 5880, 6200},
    {"big floater6 and escorts", 6330, 6500, 6800},
    {"big robot1 alone", 6960, 7200, 7450},
    {"big robot5 and big robot1", 7200, 7450, 7700},
    {"big robot7 in its hall", 7900, 8000, 8336},
};

// The hero's gun, as a player sees it: where a pose's shot leaves and which way it goes.
struct Aim {
    bool up, diagonal;
    double forward, rise, dx, dy;
};
constexpr Aim kLevel{false, false, 2, 7, 1, 0};
constexpr Aim kDiagonal{true, true, 4, 11, 1, -1};
constexpr Aim kStraightUp{true, false, 0, 11, 0, -1};
constexpr Aim kAims[] = {kLevel, kDiagonal, kStraightUp};

class FlyersRoom : public test::DevRoom {
  public:
    explicit FlyersRoom(double skill)
        : DevRoom(GAME_SOURCE_DIR "/rooms/rm_dev_flyers.tmj", skill) {}
};

bool in_station(const Station& s, const rt::Instance& i) {
    return i.x >= s.from && i.x < s.to;
}

// The station's flyers: those in it when it is met, and any that turn up in it later (a big
// floater's escorts), each followed wherever it flies until it is gone.
class StationFlyers {
  public:
    explicit StationFlyers(const Station& s) : s_(s) {}
    void look(rt::World& w) {
        for (rt::Instance* i : w.all(game::kEnemyParent))
            if (in_station(s_, *i) && std::find(seen_.begin(), seen_.end(), i->id) == seen_.end())
                seen_.push_back(i->id);
    }
    std::vector<rt::Instance*> left(rt::World& w) const {
        std::vector<rt::Instance*> out;
        for (rt::Handle h : seen_)
            if (rt::Instance* i = w.find(h); i && !i->destroyed()) out.push_back(i);
        return out;
    }

  private:
    const Station& s_;
    std::vector<rt::Handle> seen_;
};

// The careful player.
class CarefulPlayer {
  public:
    CarefulPlayer(FlyersRoom& r, const StationFlyers& flyers) : r_(r), flyers_(flyers) {}

    void step() {
        rt::World& w = r_.world();
        test::GameWorld& g = r_.game();
        const game::Options& o = r_.gs.opt;
        Keys k;
        if (game::Player* hero = game::find_player_on_foot(w)) k = decide(w, *hero);
        ++frame_;
        test::set_key(g, o.opt_key_left, k.left);
        test::set_key(g, o.opt_key_right, k.right);
        test::set_key(g, o.opt_key_up, k.up);
        test::set_key(g, o.opt_key_jump, k.jump);
        test::set_key(g, o.opt_key_fire, k.fire);
        g.step();
    }

  private:
    struct Keys {
        bool left = false, right = false, up = false, jump = false, fire = false;
    };
    // A way to move for the next frames: walking speed (-1, 0, 1) and whether he jumps.
    struct Move {
        double way;
        bool jump;
    };

    static constexpr double kRun = 1.5, kJumpSpeed = -2.6, kGravity = 0.15;  // the hero's
    static constexpr int kLookAhead = 30;    // frames of a threat's path he weighs
    static constexpr int kSafeEnough = 24;   // a threat further off than this is let be
    static constexpr int kDodgeFrames = 10;  // frames a step aside is kept up
    static constexpr int kHeldJump = 18, kJumpRest = 6;
    static constexpr double kReach = 340;          // px of a shot's line he checks
    static constexpr double kRayStep = 2;          // px between the points he checks along it
    static constexpr double kKeepOff = 40;         // px he keeps from under a flyer's body
    static constexpr double kPitLook = 6;          // px ahead he looks for a floor
    static constexpr double kPitFightRange = 120;  // px: a flyer this near is fought, not passed
    static constexpr int kIdleFrames = 45, kApproachFrames = 40;

    // The first frame within kLookAhead at which something that hurts would touch the hero
    // moving so; kLookAhead + 1 when nothing does.
    int first_touch(rt::World& w, game::Player& hero, Move m) const {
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
        double x = hero.x, y = hero.y, ys = m.jump && !airborne ? kJumpSpeed : 0;
        for (int t = 0; t <= kLookAhead; ++t) {
            const rt::Box me = w.bbox_at(hero, x, y);
            for (const Threat& th : threats) {
                const rt::Box at{th.box.x1 + th.hs * t, th.box.y1 + th.vs * t,
                                 th.box.x2 + th.hs * t, th.box.y2 + th.vs * t};
                if (at.overlaps(me)) return t;
            }
            x += m.way * kRun;
            if (m.jump || airborne) {
                ys += kGravity;
                y = std::min(y + ys, hero.y);
            }
        }
        return kLookAhead + 1;
    }

    // Whether walking `way` keeps a floor under the hero (the pit is seen, not walked into).
    bool floor_ahead(rt::World& w, const game::Player& hero, double way) const {
        return way == 0 ||
               w.position_meeting(hero.x + way * kPitLook, hero.y + 1, game::kAllPlatWalls);
    }

    // Whether the gun, aimed so facing `dir`, would strike a flyer from here.
    bool strikes(rt::World& w, const game::Player& hero, const Aim& a, double dir) const {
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

    // The station's flyer nearest the hero.
    rt::Instance* target(rt::World& w, const game::Player& hero) const {
        rt::Instance* best = nullptr;
        for (rt::Instance* e : flyers_.left(w)) {
            if (!best || std::abs(e->x - hero.x) < std::abs(best->x - hero.x)) best = e;
        }
        return best;
    }

    // Where along the floor a line of fire reaches `e`: on either up-diagonal, or, when it is
    // at the gun's height, anywhere facing it; the nearest such place on the hero's side.
    double firing_place(rt::World& w, const game::Player& hero, const rt::Instance& e) const {
        const rt::Box b = w.bbox(e);
        const double ex = (b.x1 + b.x2) / 2, ey = (b.y1 + b.y2) / 2;
        const double side = hero.x < ex ? -1 : 1;
        const double rise = hero.y - kDiagonal.rise - ey;
        if (rise < kKeepOff / 2) return hero.x;  // low enough for the level shot
        const double near = ex + side * (rise + kDiagonal.forward);
        const double far = ex - side * (rise + kDiagonal.forward);
        return std::abs(near - hero.x) <= std::abs(far - hero.x) + kKeepOff ? near : far;
    }

    Keys decide(rt::World& w, game::Player& hero) {
        Keys k;
        const bool on_foot = hero.body.mode == game::MODE_WALK;
        // A jump under way: the key is held, then let go a moment so the next press counts.
        if (jump_left_ > 0) {
            --jump_left_;
            if (jump_left_ == 0) jump_rest_ = kJumpRest;
            k.jump = true;
        } else if (jump_rest_ > 0) {
            --jump_rest_;
        }

        rt::Instance* e = target(w, hero);
        // What he would do: fire where a line reaches, else walk to where one does.
        Move plan{0, false};
        const Aim* aim = nullptr;
        double aim_dir = hero.dir;
        if (e) {
            const double toward = e->x < hero.x ? -1 : 1;
            for (const Aim& a : kAims) {
                for (double dir : {toward, -toward}) {
                    if (strikes(w, hero, a, dir)) {
                        aim = &a;
                        aim_dir = dir;
                        break;
                    }
                }
                if (aim) break;
            }
            if (!aim) {
                const double place = firing_place(w, hero, *e);
                if (std::abs(place - hero.x) > kRun) plan.way = place < hero.x ? -1 : 1;
                // Standing where no line reaches it for a while: he closes in for a time.
                if (plan.way == 0 && ++idle_ > kIdleFrames) approach_ = kApproachFrames;
                if (approach_ > 0) {
                    --approach_;
                    idle_ = 0;
                    if (std::abs(e->x - hero.x) > kKeepOff) plan.way = toward;
                }
            } else {
                idle_ = 0;
            }
        } else {
            plan.way = 1;  // on to the station
        }
        // A gap in the floor: jumped with a run-up on the way to the station, else not entered.
        if (plan.way != 0 && !floor_ahead(w, hero, plan.way)) {
            if (e && std::abs(e->x - hero.x) < kPitFightRange) {
                plan.way = 0;
            } else if (on_foot && jump_left_ == 0 && jump_rest_ == 0) {
                jump_left_ = kHeldJump;
            }
        }

        // A dodge under way is kept up; a new one starts when the plan would be hit soon.
        if (dodge_left_ > 0) {
            --dodge_left_;
            plan = dodge_;
            aim = nullptr;
        } else if (first_touch(w, hero, plan) <= kSafeEnough) {
            const Move moves[] = {{0, false}, {-1, false}, {1, false},
                                  {0, true},  {-1, true},  {1, true}};
            int best_t = -1;
            for (const Move& m : moves) {
                if (m.jump && (!on_foot || jump_rest_ > 0 || jump_left_ > 0)) continue;
                if (!m.jump && !floor_ahead(w, hero, m.way)) continue;
                const int t = first_touch(w, hero, m);
                if (t > best_t) {
                    best_t = t;
                    dodge_ = m;
                }
            }
            if (best_t > first_touch(w, hero, plan)) {
                plan = dodge_;
                aim = nullptr;
                dodge_left_ = kDodgeFrames;
                if (plan.jump) jump_left_ = kHeldJump;
            }
        }

        if (plan.jump && jump_left_ > 0) k.jump = true;
        if (aim && !k.jump) {
            k.fire = true;
            k.up = aim->up;
            // The firing pose turns him without a step; the diagonal needs the key held.
            if (aim->diagonal || aim_dir != hero.dir) (aim_dir < 0 ? k.left : k.right) = true;
        } else {
            k.left = plan.way < 0;
            k.right = plan.way > 0;
        }
        // Stopped against a wall or ledge with nothing to shoot: a jump, now and then.
        if (!aim && plan.way != 0 && std::abs(hero.x - last_x_) < 0.01 && on_foot &&
            jump_left_ == 0 && jump_rest_ == 0 && ++stuck_ > 3) {
            jump_left_ = kHeldJump;
            stuck_ = 0;
        }
        last_x_ = hero.x;
        return k;
    }

    FlyersRoom& r_;
    const StationFlyers& flyers_;
    int frame_ = 0, jump_left_ = 0, jump_rest_ = 0, dodge_left_ = 0, stuck_ = 0;
    int idle_ = 0, approach_ = 0;
    Move dodge_{0, false};
    double last_x_ = -1;
};

// Clears every flyer left of `x` (the stations behind the one fought) as a player who had
// come this far would have.
void clear_behind(FlyersRoom& r, double x) {
    rt::World& w = r.world();
    auto behind = [&w, x] {
        std::vector<rt::Instance*> out;
        for (rt::Instance* i : w.all(game::kEnemyParent))
            if (i->x < x) out.push_back(i);
        return out;
    };
    for (int round = 0; round < kClearRounds; ++round) {
        const std::vector<rt::Instance*> left = behind();
        if (left.empty()) break;
        for (rt::Instance* i : left) game::enemy_hit(*game::as_enemy(i), true, 1);
        r.game().step();
    }
}

// Puts the hero down at `x` as if he had walked there: the last checkpoint on the way is on.
void deliver(FlyersRoom& r, double x) {
    rt::World& w = r.world();
    game::Player* hero = game::find_player_on_foot(w);
    ASSERT_NE(hero, nullptr);
    rt::Instance* last = nullptr;
    for (rt::Instance* c : w.all(game::kCheckpoint))
        if (c->x <= x && (!last || c->x > last->x)) last = c;
    if (last) {
        hero->x = last->x;
        r.game().step();
    }
    hero->x = x;
}

TEST(FlyersCareful, ACarefulPlayerClearsEveryStationAtEverySkill) {
    for (double skill : {0.0, 1.0, 2.0}) {
        for (const Station& s : kStations) {
            SCOPED_TRACE(std::string(s.name) + " at skill " + std::to_string(int(skill)));
            FlyersRoom r(skill);
            rt::World& w = r.world();
            r.game().step();
            clear_behind(r, s.from - 1);
            deliver(r, s.start);
            StationFlyers flyers(s);
            flyers.look(w);
            ASSERT_FALSE(flyers.left(w).empty());
            CarefulPlayer player(r, flyers);
            int lost = 0, f = 0;
            const double taken = r.gs.stage.hits_taken;
            for (; f < kStationFrames && !flyers.left(w).empty(); ++f) {
                const double lives = r.gs.stage.lives;
                player.step();
                flyers.look(w);
                if (r.gs.stage.lives < lives) ++lost;
                r.gs.stage.lives = kLivesKept;
            }
            const std::vector<rt::Instance*> left = flyers.left(w);
            std::printf("skill %.0f  %-30s %s in %5d frames, %2.0f hits, %d lives lost\n", skill,
                        s.name, left.empty() ? "cleared" : "NOT cleared", f,
                        r.gs.stage.hits_taken - taken, lost);
            for (rt::Instance* i : left)
                ADD_FAILURE() << w.kinds().name(i->kind) << " left at " << i->x << ", " << i->y;
            for (const std::string& m : r.messages) ADD_FAILURE() << m;
        }
    }
}

// A hero lost at robot16, the stations before it cleared, comes back at the checkpoint just
// before it, not at the stage's start; standing there he is out of its sight and takes no hit.
TEST(FlyersCareful, ALifeLostAtRobot16ComesBackCloseByAndOutOfItsSight) {
    constexpr double kCheckpoint = 880, kRobot16 = 1170, kPitX = 3104;
    constexpr double kStationsBefore = 1080;  // robot16's platform starts here
    constexpr double kNearCheckpoint = 48;    // px: where the hero is put back, give or take
    constexpr int kBackFrames = 600, kStandFrames = 400;
    for (double skill : {0.0, 1.0, 2.0}) {
        SCOPED_TRACE(skill);
        FlyersRoom r(skill);
        rt::World& w = r.world();
        r.game().step();
        clear_behind(r, kStationsBefore);
        deliver(r, kRobot16);
        game::Player* hero = game::find_player_on_foot(w);
        ASSERT_NE(hero, nullptr);
        hero->x = kPitX;  // a fall: the life is lost
        int f = 0;
        for (; f < kBackFrames &&
               (game::find_player_on_foot(w) == hero || !game::find_player_on_foot(w));
             ++f)
            r.game().step();
        hero = game::find_player_on_foot(w);
        ASSERT_NE(hero, nullptr) << "no hero back after " << f << " frames";
        EXPECT_NEAR(hero->x, kCheckpoint, kNearCheckpoint);
        for (rt::Instance* i : w.all(game::kEnemyParent)) game::as_enemy(i)->alert = 0;
        const double taken = r.gs.stage.hits_taken;
        r.game().step(kStandFrames);
        EXPECT_EQ(r.gs.stage.hits_taken, taken);
        for (rt::Instance* i : w.all(game::kEnemyParent))
            EXPECT_EQ(game::as_enemy(i)->alert, 0) << w.kinds().name(i->kind) << " at " << i->x;
    }
}

}  // namespace
