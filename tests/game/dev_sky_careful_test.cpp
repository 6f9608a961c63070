// The sky's development room flown by a careful pilot at every skill: keys only, he walks to
// each station's pad, boards (landing first when he flies another craft), flies the station,
// dodges and shoots it clear; then he sweeps the whole hangar for anything that wandered off,
// and the stage clears. He also flies each station on its own. The frames and lives each
// station cost are printed.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <iterator>
#include <string>
#include <tuple>

#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/player_target.hpp"
#include "runtime/world.hpp"
#include "support/careful_pilot.hpp"
#include "support/careful_player.hpp"
#include "support/dev_room.hpp"

namespace {

constexpr double kLivesKept = 3;
constexpr int kStationFrames = 30000;  // frames a station may take at most
constexpr int kClearFrames = 200;      // frames for the clear once the last enemy is gone
constexpr double kBayStart = 40;       // px left of a station's pad its bay begins

// The stations in the order the hangar holds them: the span of x their enemies stand in and
// the x of the pad whose craft suits them.
struct Station {
    const char* name;
    double from, to, pad_x;
};
// clang-format off
constexpr Station kStations[] = {
    {"shielded flyers", 300, 1000, 128},
    {"the told cluster", 1150, 1500, 1072},
    {"the flyers' hatch", 1600, 2050, 1592},
    {"the big floater", 2200, 2720, 2112},
    {"two wave chains", 2880, 3700, 2800},
    {"pattern shooters", 3880, 4700, 3792},
    {"spawners", 4880, 5420, 4800},
    {"shooters on a track", 5560, 6020, 5472},
    {"the first ship", 6180, 6760, 6096},
    {"the second ship", 6760, 7340, 6832},
    {"the third ship", 7340, 7920, 7408},
    {"the boxed ship", 7940, 8830, 7984},
};
// clang-format on

class DevSkyCareful : public ::testing::TestWithParam<double> {};

TEST_P(DevSkyCareful, FliesEveryStationClearAndTheStageClears) {
    test::DevRoom r(GAME_SOURCE_DIR "/rooms/rm_dev_sky.tmj", GetParam());
    rt::World& w = r.world();
    test::CarefulPilot pilot(r);
    const rt::Instance* last_pad = nullptr;
    for (const Station& s : kStations) {
        const rt::Instance* pad = w.nearest(s.pad_x, 368, game::kLauncher);
        ASSERT_NE(pad, nullptr);
        pilot.station(s.from, s.to, *pad);
        ASSERT_FALSE(pilot.targets().empty()) << s.name << ": no enemy placed";
        last_pad = pad;
        const test::CarefulPilot::Run run =
            pilot.play_until(kStationFrames, kLivesKept, [&] { return pilot.targets().empty(); });
        std::printf("  %-22s %5d frames, %d lives lost\n", s.name, run.frames, run.lives_lost);
        EXPECT_TRUE(pilot.targets().empty())
            << s.name << ": " << pilot.targets().size() << " enemies left";
    }
    // Followers and loose satellites that wandered out of their station's span.
    if (last_pad) {
        pilot.station(0, w.room_width, *last_pad);
        const test::CarefulPilot::Run run = pilot.play_until(
            kStationFrames, kLivesKept, [&] { return !w.any(game::kEnemyParent); });
        std::printf("  %-22s %5d frames, %d lives lost\n", "the sweep", run.frames, run.lives_lost);
    }
    EXPECT_FALSE(w.any(game::kEnemyParent));
    pilot.play_until(kClearFrames, kLivesKept, [&] { return r.gs.stage.level_cleared == 1; });
    EXPECT_EQ(r.gs.stage.level_cleared, 1);
    EXPECT_TRUE(r.messages.empty()) << r.messages.front();
}

INSTANTIATE_TEST_SUITE_P(Skills, DevSkyCareful, ::testing::Values(0.0, 1.0, 2.0), test::skill_name);

// Each station on its own: the stations before it taken away and the hero set down by its bay.
class DevSkyStation : public ::testing::TestWithParam<std::tuple<size_t, double>> {};

TEST_P(DevSkyStation, FliesItClearOnItsOwn) {
    const Station& s = kStations[std::get<0>(GetParam())];
    test::DevRoom r(GAME_SOURCE_DIR "/rooms/rm_dev_sky.tmj", std::get<1>(GetParam()));
    rt::World& w = r.world();
    for (rt::Instance* i : w.all(game::kEnemyParent))
        if (i->x < s.from) w.destroy(i);
    r.game().step();
    game::Player* hero = game::find_player_on_foot(w);
    ASSERT_NE(hero, nullptr);
    hero->x = s.pad_x - kBayStart;
    test::CarefulPilot pilot(r);
    const rt::Instance* pad = w.nearest(s.pad_x, 368, game::kLauncher);
    ASSERT_NE(pad, nullptr);
    pilot.station(s.from, s.to, *pad);
    ASSERT_FALSE(pilot.targets().empty()) << s.name << ": no enemy placed";
    const test::CarefulPilot::Run run =
        pilot.play_until(kStationFrames, kLivesKept, [&] { return pilot.targets().empty(); });
    std::printf("  %-22s %5d frames, %d lives lost\n", s.name, run.frames, run.lives_lost);
    EXPECT_TRUE(pilot.targets().empty())
        << s.name << ": " << pilot.targets().size() << " enemies left";
    EXPECT_TRUE(r.messages.empty()) << r.messages.front();
}

std::string station_name(const ::testing::TestParamInfo<std::tuple<size_t, double>>& i) {
    std::string n;
    for (const char* c = kStations[std::get<0>(i.param)].name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) n += *c;
    return n + "_Skill" + std::to_string(static_cast<int>(std::get<1>(i.param)));
}

INSTANTIATE_TEST_SUITE_P(Stations, DevSkyStation,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(kStations)),
                                            ::testing::Values(0.0, 1.0, 2.0)),
                         station_name);

}  // namespace
