// The careful player (tests/support/careful_player.hpp) in the flyers' development stage: set
// down at the checkpoint (or the open floor) left of each station, he fights with the keys
// alone until the station's flyers are gone, at every skill. With this room's rule he aims
// level, up-diagonal or straight up from where a line reaches the flyer, walks to such a
// place when none does, and steps or jumps out of a shot, beam or body that would reach him
// soon. The frames and lives each station costs are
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
#include "support/careful_player.hpp"
#include "support/dev_room.hpp"

namespace {

constexpr double kLivesKept = 3;
constexpr int kStationFrames = 15000;  // a generous budget: over 4 minutes of play a station
constexpr int kClearRounds = 300;      // hits handed out to clear the stations left of a start
constexpr int kComeBackFrames = 600;   // more than a lost hero takes to come back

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
    const std::vector<rt::Handle>& seen() const { return seen_; }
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

// Plays the station from its start until its flyers are gone or the budget is spent, and
// prints what it cost him. A hero lost at the end of the station before comes back first.
void play_station(FlyersRoom& r, const Station& s, double skill) {
    rt::World& w = r.world();
    for (int f = 0; f < kComeBackFrames && !game::find_player_on_foot(w); ++f) r.game().step();
    deliver(r, s.start);
    StationFlyers flyers(s);
    flyers.look(w);
    if (flyers.left(w).empty()) {
        std::printf("skill %.0f  %-30s already clear\n", skill, s.name);
        return;
    }
    test::CarefulPlayer player(r, test::CarefulRules{test::Aiming::kLines, {}, true});
    int lost = 0, f = 0;
    const double taken = r.gs.stage.hits_taken;
    for (; f < kStationFrames && !flyers.left(w).empty(); ++f) {
        const double lives = r.gs.stage.lives;
        player.fight(flyers.seen());
        player.step();
        flyers.look(w);
        if (r.gs.stage.lives < lives) ++lost;
        r.gs.stage.lives = kLivesKept;
    }
    const std::vector<rt::Instance*> left = flyers.left(w);
    std::printf("skill %.0f  %-30s %s in %5d frames, %2.0f hits, %d lives lost\n", skill, s.name,
                left.empty() ? "cleared" : "NOT cleared", f, r.gs.stage.hits_taken - taken, lost);
    for (rt::Instance* i : left)
        ADD_FAILURE() << w.kinds().name(i->kind) << " left at " << i->x << ", " << i->y;
}

class FlyersCarefulAtSkill : public ::testing::TestWithParam<double> {};

// Each station in a stage of its own, the flyers before it shot down, as a player meets it
// who has come this far.
TEST_P(FlyersCarefulAtSkill, ClearsEveryStationOnItsOwn) {
    const double skill = GetParam();
    for (const Station& s : kStations) {
        SCOPED_TRACE(s.name);
        FlyersRoom r(skill);
        r.game().step();
        clear_behind(r, s.from - 1);
        StationFlyers flyers(s);
        flyers.look(r.world());
        ASSERT_FALSE(flyers.left(r.world()).empty());
        play_station(r, s, skill);
        for (const std::string& m : r.messages) ADD_FAILURE() << m;
    }
}

// The stations one after another in one stage, so that a flyer an earlier fight woke or drew
// along is met as it then is, and a death sends him back to the checkpoint he last passed.
TEST_P(FlyersCarefulAtSkill, ClearsTheStationsInTurn) {
    const double skill = GetParam();
    FlyersRoom r(skill);
    r.game().step();
    for (const Station& s : kStations) {
        SCOPED_TRACE(s.name);
        play_station(r, s, skill);
    }
    for (const std::string& m : r.messages) ADD_FAILURE() << m;
}

INSTANTIATE_TEST_SUITE_P(EverySkill, FlyersCarefulAtSkill, ::testing::Values(0.0, 1.0, 2.0),
                         test::skill_name);

// robot16 drifts about its box over the platform: a hero firing at it from either side of the
// platform has it in view all the while, so every shot it sends him comes from the screen.
TEST(FlyersCareful, Robot16StaysInTheViewOfAHeroAtEitherSideOfItsPlatform) {
    constexpr double kFiringSpots[] = {1040, 1280};  // px: left and right of the platform
    constexpr double kStationsBefore = 1080;
    constexpr int kViewSettles = 300;  // frames the view takes to come to him
    constexpr int kWatchFrames = 2300;
    for (double skill : {0.0, 1.0, 2.0}) {
        for (double spot : kFiringSpots) {
            SCOPED_TRACE("skill " + std::to_string(int(skill)) + ", at " +
                         std::to_string(int(spot)));
            FlyersRoom r(skill);
            rt::World& w = r.world();
            r.game().step();
            clear_behind(r, kStationsBefore);
            ASSERT_NE(w.first(game::kRobot16), nullptr);
            const rt::Handle robot = w.first(game::kRobot16)->id;
            r.gs.sw.invincible = true;  // he holds his spot whatever reaches him
            deliver(r, spot);
            int out = 0;
            for (int f = 0; f < kWatchFrames; ++f) {
                if (game::Player* hero = game::find_player_on_foot(w)) hero->x = spot;
                r.game().step();
                rt::Instance* i = w.find(robot);
                ASSERT_NE(i, nullptr);
                const rt::Box b = w.bbox(*i);
                if (f >= kViewSettles && (b.x1 < w.view.x || b.x2 > w.view.x + w.view.w)) ++out;
            }
            EXPECT_EQ(out, 0) << "frames it was off the screen";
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
