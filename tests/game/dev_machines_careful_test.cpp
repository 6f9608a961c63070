// The machines' development room played station by station at every skill by the careful
// player (tests/support/careful_player.hpp) with this room's rule: he walks to a spot from
// which his level, diagonal or upward shot meets the nearest target and fires until it is
// gone; a spot that does him no good for a while makes him try the next way (another side, a
// jump shot, a ladder up to it). The frames and the lives each station costs him are printed.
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
#include "support/careful_player.hpp"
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
    test::CarefulPlayer player(r, test::CarefulRules{test::Aiming::kWays, {}, false});
    player.fight(targets);
    const test::CarefulPlayer::Run run =
        player.play_until(kStationFrames, kLivesKept, [&] { return left() == 0; });
    std::printf("skill %.0f, %s: %s in %d frames, %d lives lost\n", skill, s.name,
                left() == 0 ? "cleared" : "NOT cleared", run.frames, run.lives_lost);
    for (rt::Handle h : targets)
        if (rt::Instance* i = w.find(h))
            std::printf("   left: %s at %.0f, %.0f\n", w.kinds().name(i->kind).c_str(), i->x, i->y);
    EXPECT_EQ(left(), 0);
}

// Each station is met in a room of its own, as a player meets it who has cleared the ones
// before it: they are gone, the later ones wait where they were placed.
class DevMachinesCarefulAtSkill : public ::testing::TestWithParam<double> {};

TEST_P(DevMachinesCarefulAtSkill, ClearsEveryStationOnItsOwn) {
    const double skill = GetParam();
    for (const Station& s : kStations) {
        SCOPED_TRACE(s.name);
        DevMachinesRoom r(skill);
        for (rt::Instance* i : r.world().all(game::kEnemyParent))
            if (i->xstart < s.left) r.world().destroy(i);
        play_station(r, s, skill);
        for (const std::string& m : r.messages) ADD_FAILURE() << m;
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
            ASSERT_NE(w.first(game::kMover), nullptr);
            const rt::Handle mover = w.first(game::kMover)->id;
            r.gs.sw.invincible = true;  // the tanks' shots do not drive him off his spot
            bool woken = false;
            int above = 0;
            for (int f = 0; f < kRoamFrames; ++f) {
                if (game::Player* hero = game::find_player_on_foot(w)) {
                    hero->x = spot;
                    hero->y = kFloorTop;
                }
                r.game().step();
                rt::Instance* m = w.find(mover);
                if (!m) break;
                woken = woken || game::as_enemy(m)->alert > 0;
                if (woken && m->y < w.view.y) ++above;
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
TEST_P(DevMachinesCarefulAtSkill, ClearsTheStationsInTurn) {
    const double skill = GetParam();
    DevMachinesRoom r(skill);
    for (const Station& s : kStations) {
        SCOPED_TRACE(s.name);
        play_station(r, s, skill);
    }
    for (const std::string& m : r.messages) ADD_FAILURE() << m;
}

INSTANTIATE_TEST_SUITE_P(EverySkill, DevMachinesCarefulAtSkill, ::testing::Values(0.0, 1.0, 2.0),
                         test::skill_name);

}  // namespace
