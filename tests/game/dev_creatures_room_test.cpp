// The creatures' development room as it is shipped, played headless at every skill with a
// scripted hero who runs, jumps, fires, turns back now and then and dies and is delivered
// again; and, once every enemy is shot down, the stage clears with nothing of theirs left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/enemies/enemy_base.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/enemies/trolls.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "game/player/player_target.hpp"
#include "game/stage/moving_platforms.hpp"
#include "support/careful_player.hpp"
#include "support/dev_room.hpp"

namespace {

constexpr int kPlayFrames = 5000;
// Far more than the room places plus what its stations make at once (shots, bombs, dust,
// debris): a station whose pieces piled up would pass it within the run.
constexpr size_t kInstanceBound = 3000;
constexpr double kFloorTop = 224;
constexpr int kFramesPerStation = 400;
constexpr double kLivesKept = 3;
// Where the hero is set down in turn, left of each station, so one run meets them all.
constexpr double kStationStarts[] = {56, 560, 860, 1540, 1960, 2520, 3020, 3440, 3960};
// The stations past those: the hero is set down this far left of the first of each kind.
constexpr rt::KindId kLaterStations[] = {game::kTroll1, game::kHider, game::kGroundHider1,
                                         game::kWallJumper2};
constexpr double kLaterStationLead = 160;

// The pits crossed on a moving platform: the bouncers' and the trolls'.
const std::vector<test::PlatformPit> kPits = {{3720, 3880, false}, {8164, 8356, true}};
constexpr int kCarefulFrames = 20000;
constexpr double kBouncerStation = 3460;  // where the bouncers' station starts

class DevCreaturesRoom : public test::DevRoom {
  public:
    explicit DevCreaturesRoom(double skill)
        : DevRoom(GAME_SOURCE_DIR "/rooms/rm_dev_creatures.tmj", skill) {}
};

void scripted_input(DevCreaturesRoom& r, int frame) {
    test::GameWorld& g = r.game();
    const game::Options& o = r.gs.opt;
    const bool back = frame % 400 > 330;
    test::set_key(g, o.opt_key_right, !back);
    test::set_key(g, o.opt_key_left, back);
    test::set_key(g, o.opt_key_jump, frame % 50 < 14);
    test::set_key(g, o.opt_key_fire, frame % 3 == 0);
}

TEST(DevCreaturesRoom, PlaysAtEverySkillWithoutMessagesNaNsOrPileUps) {
    for (double skill : {0.0, 1.0, 2.0}) {
        SCOPED_TRACE(skill);
        DevCreaturesRoom r(skill);
        rt::World& w = r.world();
        std::vector<double> starts(std::begin(kStationStarts), std::end(kStationStarts));
        for (rt::KindId k : kLaterStations)
            if (rt::Instance* first = w.first(k)) starts.push_back(first->x - kLaterStationLead);
        size_t most = 0;
        for (int f = 0; f < kPlayFrames; ++f) {
            if (f % kFramesPerStation == 0) {
                const size_t n = static_cast<size_t>(f / kFramesPerStation) % starts.size();
                if (rt::Instance* hero = w.first(game::kPlayer)) {
                    hero->x = starts[n];
                    hero->y = kFloorTop;
                }
                r.gs.stage.lives = kLivesKept;
            }
            scripted_input(r, f);
            r.game().step();
            most = std::max(most, w.all_instances().size());
            ASSERT_TRUE(test::positions_finite(w)) << "at frame " << f;
            for (rt::Instance* i : w.all(game::kEnemyParent)) {
                ASSERT_GT(i->x, -64) << w.kinds().name(i->kind);
                ASSERT_LT(i->x, w.room_width + 64) << w.kinds().name(i->kind);
                ASSERT_LT(i->y, w.room_height + 64) << w.kinds().name(i->kind);
            }
        }
        for (const std::string& m : r.messages) ADD_FAILURE() << m;
        EXPECT_LT(most, kInstanceBound);

        // The hidden ones come out as they do for a player: a troll once the hero stands on
        // its moving platform, a hider at the alert.
        for (rt::Instance* i : w.all(game::kTroll1)) {
            rt::Instance* plat = w.find(static_cast<game::Troll*>(i)->myPlat);
            if (!plat || static_cast<game::Troll*>(i)->mode != game::TrollMode::kHide) continue;
            if (rt::Instance* hero = w.first(game::kPlayer)) {
                hero->x = plat->x + 16;
                hero->y = plat->y;
            } else {
                r.gs.stage.player_on_plat = plat->id;  // no hero in play to say where he is
            }
            r.game().step(2);
        }
        for (rt::Instance* i : w.all(game::kHider)) game::enemy_alert(*game::as_enemy(i));

        // Every enemy shot down: nothing of theirs is left and the stage clears.
        for (int round = 0; round < 100 && w.count(game::kEnemyParent) > 0; ++round) {
            for (rt::Instance* i : w.all(game::kEnemyParent))
                game::enemy_hit(*game::as_enemy(i), true, 1);
            r.game().step();
        }
        EXPECT_EQ(w.count(game::kEnemyParent), 0);
        EXPECT_EQ(w.count(game::kEnemyView), 0);
        EXPECT_EQ(w.count(game::kEnemyPartOutline), 0);
        r.game().step(3);
        EXPECT_EQ(r.gs.stage.level_cleared, 1);
    }
}

// The trolls wait in holes beside the pit the hero has to cross: standing or ducking over a
// hole costs him nothing, and its troll stays hidden until he rides its platform.
TEST(DevCreaturesRoom, AHeroOverATrollsHoleTakesNoHit) {
    constexpr int kFramesOverHole = 20;
    DevCreaturesRoom r(2);
    rt::World& w = r.world();
    const game::Options& o = r.gs.opt;
    ASSERT_GT(w.count(game::kTroll1), 0);
    for (rt::Instance* troll : w.all(game::kTroll1)) {
        for (bool ducking : {false, true}) {
            SCOPED_TRACE(ducking ? "ducking" : "standing");
            game::Player* hero = game::find_player_on_foot(w);
            ASSERT_NE(hero, nullptr);
            hero->x = troll->x;
            hero->y = kFloorTop;
            hero->body.shield = 0;
            test::set_key(r.game(), o.opt_key_down, ducking);
            const double taken = r.gs.stage.hits_taken;
            r.game().step(kFramesOverHole);
            EXPECT_EQ(r.gs.stage.hits_taken, taken) << "troll at x " << troll->x;
            EXPECT_EQ(static_cast<game::Troll*>(troll)->mode, game::TrollMode::kHide);
        }
    }
}

// The hero boards the trolls' platform from the left floor as it comes to its turn there, and
// rides it ducking: both trolls wake, dip and rise out of their holes and sweep, and none of
// it touches him. (Each rises first to the end of its run on its own side of the pit, away
// from where the platform carries him meanwhile; a rise across the pit passes under the
// sweeps' height, where ducking does not clear it, and the hit drops him into the pit.)
TEST(DevCreaturesRoom, ADuckingRiderIsClearOfTheTrollsRiseAndSweeps) {
    constexpr int kFramesToTheTurn = 300;  // more than the platform's whole run, both ways
    constexpr double kBoardReach = 20;     // px past its left turn it can be jumped onto
    constexpr int kFramesRidden = 260;     // the dip, the rise and two sweeps at every skill
    constexpr double kFootOnPlatform[] = {4, 28};  // px in from its left edge: either end
    for (double skill : {0.0, 1.0, 2.0}) {
        SCOPED_TRACE(skill);
        // The frames of its first pass by the left turn in which it is within reach.
        std::vector<int> waits;
        {
            DevCreaturesRoom r(skill);
            rt::World& w = r.world();
            auto* troll = static_cast<game::Troll*>(w.first(game::kTroll1));
            ASSERT_NE(troll, nullptr);
            rt::Instance* plat = w.find(troll->myPlat);
            ASSERT_NE(plat, nullptr);
            std::vector<double> xs;
            for (int f = 0; f < kFramesToTheTurn; ++f) {
                xs.push_back(plat->x);
                r.game().step();
            }
            const double turn = *std::min_element(xs.begin(), xs.end());
            for (int f = 0; f < kFramesToTheTurn; ++f) {
                if (xs[f] > turn + kBoardReach) {
                    if (!waits.empty()) break;
                } else if (f % 2 == 0) {
                    waits.push_back(f);
                }
            }
        }
        ASSERT_FALSE(waits.empty());
        for (int wait : waits) {
            for (double foot : kFootOnPlatform) {
                DevCreaturesRoom r(skill);
                rt::World& w = r.world();
                const game::Options& o = r.gs.opt;
                auto* troll = static_cast<game::Troll*>(w.first(game::kTroll1));
                rt::Instance* plat = w.find(troll->myPlat);
                game::Player* hero = game::find_player_on_foot(w);
                ASSERT_NE(hero, nullptr);
                r.game().step(wait);
                SCOPED_TRACE("boarded " + std::to_string(wait) + " frames in, at x " +
                             std::to_string(static_cast<int>(plat->x + foot)));
                hero->x = plat->x + foot;
                hero->y = plat->y;
                hero->body.shield = 0;
                test::set_key(r.game(), o.opt_key_down, true);
                const double taken = r.gs.stage.hits_taken;
                for (int f = 0; f < kFramesRidden; ++f) r.game().step();
                for (rt::Instance* t : w.all(game::kTroll1))
                    EXPECT_EQ(static_cast<game::Troll*>(t)->mode, game::TrollMode::kChase);
                ASSERT_EQ(r.gs.stage.hits_taken, taken);
            }
        }
    }
}

// The trolls' pit has a floor 16 px down: a rider knocked off the platform lands in it and
// loses no life, and a running jump takes him back out onto either side.
TEST(DevCreaturesRoom, AHeroKnockedIntoTheTrollsPitClimbsBackOut) {
    constexpr double kTrollPitMiddle = 8260, kTrenchTop = 240;
    constexpr double kLeftFloorEnd = 8164, kRightFloorStart = 8356;
    constexpr int kLandFrames = 60, kClimbFrames = 200;
    for (int side : {-1, 1}) {
        SCOPED_TRACE(side);
        DevCreaturesRoom r(1);
        rt::World& w = r.world();
        const game::Options& o = r.gs.opt;
        game::Player* hero = game::find_player_on_foot(w);
        ASSERT_NE(hero, nullptr);
        const double lives = r.gs.stage.lives;
        hero->x = kTrollPitMiddle;
        hero->y = kFloorTop - 30;
        r.game().step(kLandFrames);
        hero = game::find_player_on_foot(w);
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->y, kTrenchTop);
        test::set_key(r.game(), side < 0 ? o.opt_key_left : o.opt_key_right, true);
        bool out = false;
        for (int f = 0; f < kClimbFrames && !out; ++f) {
            test::set_key(r.game(), o.opt_key_jump, f % 40 < 20);
            r.game().step();
            hero = game::find_player_on_foot(w);
            ASSERT_NE(hero, nullptr);
            out = hero->y == kFloorTop &&
                  (side < 0 ? hero->x < kLeftFloorEnd : hero->x > kRightFloorStart);
        }
        EXPECT_TRUE(out) << "at " << hero->x << ", " << hero->y;
        EXPECT_EQ(r.gs.stage.lives, lives);
    }
}

// Once out, a troll sweeps from end to end of its run over the pit: a hero ducking anywhere
// under a sweep is clear of its body (its shots leave from inside the body's lower edge).
TEST(DevCreaturesRoom, ADuckingHeroIsClearOfATrollsSweeps) {
    constexpr int kMostFrames = 2000;
    constexpr int kSweepsChecked = 2;
    DevCreaturesRoom r(2);
    rt::World& w = r.world();
    game::Player* hero = game::find_player_on_foot(w);
    ASSERT_NE(hero, nullptr);
    for (rt::Instance* i : w.all(game::kTroll1)) {
        auto* troll = static_cast<game::Troll*>(i);
        SCOPED_TRACE(troll->hidex);
        rt::Instance* plat = w.find(troll->myPlat);
        ASSERT_NE(plat, nullptr);
        hero->x = plat->x + 16;
        hero->y = plat->y;
        r.game().step(2);
        ASSERT_EQ(troll->mode, game::TrollMode::kChase);
        // Past the rise out of its hole, then each sweep's whole path.
        int sweeps = -1;
        double target = troll->targx;
        for (int f = 0; f < kMostFrames && sweeps < kSweepsChecked; ++f) {
            hero->x = 56;  // out of its way while it is watched
            hero->y = kFloorTop;
            r.game().step();
            if (troll->destroyed()) break;
            if (troll->leg != game::TrollLeg::kSweeping) continue;
            if (troll->targx != target) {
                target = troll->targx;
                ++sweeps;
            }
            if (sweeps < 1) continue;
            const rt::SpriteId stand = hero->mask_index;
            hero->mask_index = hero->body.mask_duck;
            const rt::Box ducked = w.bbox_at(*hero, troll->x, kFloorTop);
            hero->mask_index = stand;
            EXPECT_FALSE(w.bbox(*troll).overlaps(ducked))
                << "troll at " << troll->x << ", " << troll->y;
        }
        EXPECT_GE(sweeps, kSweepsChecked);
    }
}

// He fights his way through the followers, the big humanoids and the wall crawlers at every
// skill; the lives it costs him are printed.
TEST(DevCreaturesRoom, ACarefulPlayerClearsTheStationsBeforeTheBouncers) {
    for (double skill : {0.0, 1.0, 2.0}) {
        SCOPED_TRACE(skill);
        DevCreaturesRoom r(skill);
        test::CarefulPlayer player(r, kPits);
        auto left_before_bouncers = [&r] {
            int n = 0;
            for (rt::Instance* i : r.world().all(game::kEnemyParent))
                if (i->x < kBouncerStation) ++n;
            return n;
        };
        const test::CarefulPlayer::Run run = player.play_until(
            kCarefulFrames, kLivesKept, [&] { return left_before_bouncers() == 0; });
        std::printf(
            "skill %.0f: the stations before the bouncers cleared in %d frames, %d lives lost\n",
            skill, run.frames, run.lives_lost);
        EXPECT_EQ(left_before_bouncers(), 0);

        for (const std::string& m : r.messages) ADD_FAILURE() << m;
    }
}

// Each later station, delivered to the checkpoint before it, and the enemies placed from there
// to the next station's checkpoint. The trolls get more frames: a boarding often ends in the
// pit's floor, and he climbs out and boards again. Under the ground hiders' volleys and bombs,
// which come down on him from above, he watches what comes at him and steps out of its way
// (elsewhere that rule keeps him off the hider's floor and from under the wall jumpers).
constexpr int kFramesPerLaterStation = 10000, kFramesForTheTrolls = 15000;
constexpr int kFramesForTheGroundHiders = 20000;
struct LaterStation {
    const char* name;
    double start, end;  // the hero is set down at `start`; its enemies lie before `end`
    int frames = kFramesPerLaterStation;
    bool look_ahead = false;
};
// clang-format off
constexpr LaterStation kLaterCarefulStations[] = {
    {"bouncers",       3400, 4330},
    {"hider",          4384, 4900},
    {"first tank",     4936, 5284},
    {"second tank",    5284, 5784},
    {"third tank",     5784, 6284},
    {"ground hiders",  6284, 6964, kFramesForTheGroundHiders, true},
    {"ground hider 2", 6964, 7344, kFramesPerLaterStation, true},
    {"wall jumpers",   7344, 7964},
    {"trolls",         7964, 8672, kFramesForTheTrolls},
};
// clang-format on

class DevCreaturesCareful : public ::testing::TestWithParam<double> {};

// He fights through every station past the wall crawlers, each from its checkpoint, at one
// skill; the frames and lives each costs him are printed.
TEST_P(DevCreaturesCareful, ClearsEveryLaterStation) {
    const double skill = GetParam();
    DevCreaturesRoom r(skill);
    rt::World& w = r.world();
    test::CarefulPlayer player(r, kPits);
    for (const LaterStation& s : kLaterCarefulStations) {
        SCOPED_TRACE(s.name);
        auto left = [&w, &s] {
            int n = 0;
            for (rt::Instance* i : w.all(game::kEnemyParent))
                if (i->x >= s.start && i->x < s.end) ++n;
            return n;
        };
        ASSERT_GT(left(), 0);
        player.keep_to(s.start, s.end);
        player.look_ahead(s.look_ahead);
        if (rt::Instance* hero = game::find_player_on_foot(w)) {
            hero->x = s.start;
            hero->y = kFloorTop;
        }
        const test::CarefulPlayer::Run run =
            player.play_until(s.frames, kLivesKept, [&] { return left() == 0; });
        std::printf("skill %.0f: %-16s %s in %5d frames, %d lives lost\n", skill, s.name,
                    left() == 0 ? "cleared" : "NOT CLEARED", run.frames, run.lives_lost);
        EXPECT_EQ(left(), 0);
    }
    for (const std::string& m : r.messages) ADD_FAILURE() << m;
}

INSTANTIATE_TEST_SUITE_P(EverySkill, DevCreaturesCareful, ::testing::Values(0.0, 1.0, 2.0),
                         test::skill_name);

}  // namespace
