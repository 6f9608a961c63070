// The machines' development room played station by station at every skill by a careful player
// who uses only the keys: he looks where the enemies and their boxes are, as a player reads
// the screen, walks to a spot from which his level, diagonal or upward shot meets the nearest
// one, and fires until it is gone; a spot that does him no good for a while makes him try the
// next way (another side, a jump shot, a ladder up to it). The frames and the lives each
// station costs him are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game/enemies/enemy_base.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/humanoid.hpp"
#include "game/player/player.hpp"
#include "game/player/player_target.hpp"
#include "runtime/world.hpp"
#include "support/dev_room.hpp"

namespace {

constexpr double kFloorTop = 224;
constexpr double kLivesKept = 3;
// A station's whole budget: far more than any of them takes a player who keeps at it.
constexpr int kStationFrames = 15000;

// A station: the enemies placed between `left` and `right` when the room starts, and the floor
// spot left of them (a checkpoint where there is one) the hero is set down on.
struct Station {
    const char* name;
    double left, right, start;
};
constexpr Station kStations[] = {
    {"ceiling turrets", 300, 460, 56},
    {"floor wall turrets", 600, 830, 540},
    {"slow wall turrets", 1000, 1200, 900},
    {"floor and ceiling big-shot turrets", 1300, 1600, 1300},
    {"turret on the moving platform", 1700, 1900, 1660},
    {"track turrets", 2100, 2750, 2060},
    {"wall-track turret, wall turret, bouncer", 2800, 3150, 2930},
    {"turret over its platform", 3300, 3400, 3250},
    {"extending turrets, spreader", 3500, 3850, 3455},
    {"big turrets", 3900, 4250, 3880},
    {"hover tanks", 4650, 4800, 4500},
    {"movers", 4820, 5050, 4810},
    {"mover round its box", 5100, 5300, 5080},
    {"spiders", 5350, 5520, 5330},
    {"speeder, bolts of the releasable platform", 5560, 5760, 5540},
    {"speeder with mines", 5800, 5990, 5780},
};

class DevMachinesRoom : public test::DevRoom {
  public:
    explicit DevMachinesRoom(double skill)
        : DevRoom(GAME_SOURCE_DIR "/rooms/rm_dev_machines.tmj", skill) {}
};

// The ways he tries to hit a target, in the order he turns to the next one.
enum class Way { kLevel, kDiagonalFromLeft, kDiagonalFromRight, kUp, kJump, kClimb, kCount };

class CarefulPlayer {
  public:
    explicit CarefulPlayer(DevMachinesRoom& r) : r_(r) {}

    // One frame against the nearest of `targets` still in the room.
    void step(const std::vector<rt::Handle>& targets) {
        rt::World& w = r_.world();
        keys_ = {};
        game::Player* hero = game::find_player_on_foot(w);
        if (hero) fight(*hero, targets);
        test::GameWorld& g = r_.game();
        const game::Options& o = r_.gs.opt;
        test::set_key(g, o.opt_key_left, keys_.left);
        test::set_key(g, o.opt_key_right, keys_.right);
        test::set_key(g, o.opt_key_up, keys_.up);
        test::set_key(g, o.opt_key_down, keys_.down);
        test::set_key(g, o.opt_key_jump, keys_.jump);
        test::set_key(g, o.opt_key_fire, keys_.fire);
        g.step();
    }

  private:
    static constexpr double kLevelShotUp = 7;  // the level shot's height over his feet
    static constexpr double kRaisedUp = 11;    // where a raised shot leaves, over his feet
    static constexpr double kDiagonalForward = 4;
    static constexpr double kLevelKeepOff = 40;  // px he keeps from what he shoots level
    static constexpr double kLevelReach = 140;   // px he comes within to shoot level
    static constexpr double kSpotTolerance = 2;  // px off his spot that count as on it
    static constexpr int kPatience = 240;        // frames without a hit before the next way
    static constexpr int kJumpHeld = 10, kJumpCycle = 60;
    static constexpr int kStuckFrames = 6;
    static constexpr double kUpOnHigh = 16;      // px over the floor that count as up high
    static constexpr double kLadderReach = 120;  // px from the target a ladder is worth it
    static constexpr int kGiveUpFrames = 90, kBackOffFrames = 60;

    struct Keys {
        bool left = false, right = false, up = false, down = false, jump = false, fire = false;
    };
    struct Try {
        bool seen = false;
        int way = 0;
        int idle = 0;  // frames since its last hit
        double hits = 0;
    };

    void fight(game::Player& hero, const std::vector<rt::Handle>& targets) {
        rt::World& w = r_.world();
        rt::Instance* target = nullptr;
        double best = 1e9;
        for (rt::Handle h : targets) {
            rt::Instance* i = w.find(h);
            if (!i) continue;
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
                if (hero.body.mode == game::MODE_CLIMB || walk_to(hero, ladder->x))
                    keys_.down = true;
                return;
            }
        }
        if (hero.body.mode == game::MODE_CLIMB && box.y2 > hero.y) {
            keys_.down = true;
            return;
        }
        play_way(hero, box, static_cast<Way>(t.way));
        ++frame_;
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
    bool walk_to(const game::Player& hero, double x) {
        const double off = x - hero.x;
        if (std::abs(off) <= kSpotTolerance) {
            stuck_ = 0;
            return true;
        }
        // Against a wall a jump does not clear: back a little way and come on again (on the
        // far side of the way through the wall, onto a teleport pad).
        if (back_off_ > 0) {
            --back_off_;
            (off < 0 ? keys_.right : keys_.left) = true;
            return false;
        }
        (off < 0 ? keys_.left : keys_.right) = true;
        // Against a step or a low wall: a jump over it.
        stuck_ = std::abs(hero.x - last_x_) < 0.01 ? stuck_ + 1 : 0;
        last_x_ = hero.x;
        if (stuck_ >= kStuckFrames && frame_ % kJumpCycle < kJumpHeld) keys_.jump = true;
        if (stuck_ >= kGiveUpFrames) {
            stuck_ = 0;
            back_off_ = kBackOffFrames;
        }
        return false;
    }

    void face(const game::Player& hero, double dir) {
        if (hero.dir != dir) (dir < 0 ? keys_.left : keys_.right) = true;
    }

    void play_way(const game::Player& hero, const rt::Box& b, Way way) {
        const double cx = (b.x1 + b.x2) / 2, cy = (b.y1 + b.y2) / 2;
        switch (way) {
            case Way::kLevel: {
                const double side = hero.x < cx ? -1 : 1;
                const double off = std::abs(hero.x - cx);
                double spot = hero.x;
                if (off < kLevelKeepOff) spot = cx + side * kLevelKeepOff;
                if (off > kLevelReach) spot = cx + side * kLevelReach;
                if (!walk_to(hero, spot)) return;
                keys_.fire = true;
                face(hero, -side);
                return;
            }
            case Way::kDiagonalFromLeft:
            case Way::kDiagonalFromRight: {
                const double dir = way == Way::kDiagonalFromLeft ? 1 : -1;
                const double rise = hero.y - kRaisedUp - cy;
                if (rise <= 0) return;
                if (!walk_to(hero, cx - dir * (kDiagonalForward + rise))) return;
                keys_.fire = keys_.up = true;
                (dir < 0 ? keys_.left : keys_.right) = true;
                return;
            }
            case Way::kUp:
                if (!walk_to(hero, std::round(cx))) return;
                keys_.fire = keys_.up = true;
                return;
            case Way::kJump: {
                const double side = hero.x < cx ? -1 : 1;
                if (!walk_to(hero, cx + side * kLevelKeepOff)) {
                    if (hero.body.mode != game::MODE_JUMP) return;
                }
                const int phase = frame_ % kJumpCycle;
                if (phase < kJumpHeld) {
                    keys_.jump = true;
                    face(hero, -side);
                } else {
                    keys_.fire = true;
                }
                return;
            }
            case Way::kClimb: {
                // The ladder nearest the target, if it is near, climbed to its top; from
                // there the level shot.
                rt::Instance* ladder = nearest_ladder(cx, cy);
                if (ladder && std::abs(ladder->x - cx) > kLadderReach) ladder = nullptr;
                if (hero.body.mode == game::MODE_CLIMB) {
                    keys_.up = true;
                    return;
                }
                if (ladder && hero.y > cy + kLevelShotUp + 8 && walk_to(hero, ladder->x)) {
                    keys_.up = true;
                    return;
                }
                if (!ladder || hero.y <= cy + kLevelShotUp + 8) {
                    const double side = hero.x < cx ? -1 : 1;
                    keys_.fire = true;
                    face(hero, -side);
                }
                return;
            }
            case Way::kCount:
                return;
        }
    }

    DevMachinesRoom& r_;
    Keys keys_;
    std::map<rt::Handle, Try> tries_;
    int frame_ = 0, stuck_ = 0, back_off_ = 0;
    double last_x_ = -1;
};

// Sets the hero down at the station and plays it until its enemies are gone or the budget
// is spent; prints what it cost him. The enemies that count are those placed in its stretch.
void play_station(DevMachinesRoom& r, const Station& s, double skill) {
    rt::World& w = r.world();
    std::vector<rt::Handle> targets;
    for (rt::Instance* i : w.all(game::kEnemyParent))
        if (i->xstart >= s.left && i->xstart <= s.right) targets.push_back(i->id);
    ASSERT_FALSE(targets.empty());
    if (game::Player* hero = game::find_player_on_foot(w)) {
        hero->x = s.start;
        hero->y = kFloorTop;
    }
    auto left = [&] {
        return std::count_if(targets.begin(), targets.end(),
                             [&](rt::Handle h) { return w.find(h) != nullptr; });
    };
    CarefulPlayer player(r);
    int lost = 0, f = 0;
    for (; f < kStationFrames && left() > 0; ++f) {
        const double lives = r.gs.stage.lives;
        player.step(targets);
        if (r.gs.stage.lives < lives) ++lost;
        r.gs.stage.lives = kLivesKept;
    }
    std::printf("skill %.0f, %s: %s in %d frames, %d lives lost\n", skill, s.name,
                left() == 0 ? "cleared" : "NOT cleared", f, lost);
    for (rt::Handle h : targets)
        if (rt::Instance* i = w.find(h))
            std::printf("   left: %s at %.0f, %.0f\n", w.kinds().name(i->kind).c_str(), i->x, i->y);
    EXPECT_EQ(left(), 0);
}

// Each station is met in a room of its own, as a player meets it who has cleared the ones
// before it: they are gone, the later ones wait where they were placed.
TEST(DevMachinesCareful, ACarefulPlayerClearsEveryStationAtEverySkill) {
    for (double skill : {0.0, 1.0, 2.0}) {
        SCOPED_TRACE(skill);
        for (const Station& s : kStations) {
            SCOPED_TRACE(s.name);
            DevMachinesRoom r(skill);
            for (rt::Instance* i : r.world().all(game::kEnemyParent))
                if (i->xstart < s.left) r.world().destroy(i);
            play_station(r, s, skill);
            for (const std::string& m : r.messages) ADD_FAILURE() << m;
        }
    }
}

// The roaming mover, woken by a hero holding his ground where the hover tanks are fought,
// roams the hall but never climbs out of the view: a shot from the floor can still reach it,
// and the careful player then brings it down.
TEST(DevMachinesCareful, TheMoverWokenAtTheHoverTanksStaysInViewAndIsCleared) {
    constexpr double kTanksSpots[] = {4680, 4760};  // px: where he stands to fight them
    constexpr double kTanksStation = 4650;          // the hover tanks are placed from here
    constexpr int kRoamFrames = 4000;
    const Station* movers =
        std::find_if(std::begin(kStations), std::end(kStations),
                     [](const Station& s) { return s.name == std::string("movers"); });
    ASSERT_NE(movers, std::end(kStations));
    for (double skill : {0.0, 1.0, 2.0}) {
        for (double spot : kTanksSpots) {
            SCOPED_TRACE("skill " + std::to_string(int(skill)) + ", standing at " +
                         std::to_string(int(spot)));
            DevMachinesRoom r(skill);
            rt::World& w = r.world();
            for (rt::Instance* i : w.all(game::kEnemyParent))
                if (i->xstart < kTanksStation) w.destroy(i);
            rt::Instance* mover = w.first(game::kMover);
            ASSERT_NE(mover, nullptr);
            r.gs.sw.invincible = true;  // the tanks' shots do not drive him off his spot
            bool woken = false;
            int above = 0;
            for (int f = 0; f < kRoamFrames && w.find(mover->id); ++f) {
                if (game::Player* hero = game::find_player_on_foot(w)) {
                    hero->x = spot;
                    hero->y = kFloorTop;
                }
                r.game().step();
                woken = woken || game::as_enemy(mover)->alert > 0;
                if (woken && w.find(mover->id) && mover->y < w.view.y) ++above;
            }
            EXPECT_TRUE(woken);
            EXPECT_EQ(above, 0) << "frames it roamed above the view";
            r.gs.sw.invincible = false;
            play_station(r, *movers, skill);
            for (const std::string& m : r.messages) ADD_FAILURE() << m;
        }
    }
}

// The stations one after another in one room, so that what a fight wakes further on (a
// roaming mover, a tank turning to him) is met as it then is, and a death sends him back the
// way a player goes back.
TEST(DevMachinesCareful, ACarefulPlayerClearsTheStationsInTurn) {
    for (double skill : {0.0, 1.0, 2.0}) {
        SCOPED_TRACE(skill);
        DevMachinesRoom r(skill);
        for (const Station& s : kStations) {
            SCOPED_TRACE(s.name);
            play_station(r, s, skill);
        }
        for (const std::string& m : r.messages) ADD_FAILURE() << m;
    }
}

}  // namespace
