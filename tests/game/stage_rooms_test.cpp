// The stage rooms as they ship, one row of the stage table each: every room loads at every
// skill without a message, its room number finds its mission and stage (a test room none),
// its instances carry exactly the settings its row counts, and it plays a few thousand
// frames at every skill with the hero driven by keys from one checkpoint to the next.
#include "game/roomcheck/stage_rooms.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "runtime/room_loader.hpp"
#include "support/dev_room.hpp"

namespace game::roomcheck {
// Names a row by its file in a failure's message.
void PrintTo(const StageRoom& row, std::ostream* os) {
    *os << row.file;
}
}  // namespace game::roomcheck

namespace {

using game::roomcheck::StageRoom;

constexpr int kSoakFrames = 3000;
constexpr int kLegFrames = 400;         // frames the hero spends from each standing place
constexpr size_t kMaxInstances = 4000;  // bullets, soldiers, sparks and debris included

std::string room_path(const StageRoom& row) {
    return GAME_SOURCE_DIR "/rooms/" + row.file;
}

std::string row_name(const ::testing::TestParamInfo<StageRoom>& info) {
    std::string n = info.param.file.substr(0, info.param.file.find('.'));
    std::replace(n.begin(), n.end(), '-', '_');
    return n;
}

class StageRooms : public ::testing::TestWithParam<StageRoom> {};

TEST_P(StageRooms, LoadsAtEverySkillAndFindsItsStage) {
    const StageRoom& row = GetParam();
    for (int skill : {0, 1, 2}) {
        SCOPED_TRACE("skill " + std::to_string(skill));
        test::DevRoom s(room_path(row), skill);
        s.game().step(2);
        EXPECT_TRUE(s.messages.empty()) << s.messages.front();
        EXPECT_EQ(s.world().room(), row.room_id);
        const bool listed = row.mission != 0;
        EXPECT_EQ(s.gs.missions.current_listed, listed);
        // A room no mission lists is played as the first stage of the first mission.
        EXPECT_EQ(s.gs.stage.curr_mission, listed ? row.mission : 1);
        EXPECT_EQ(s.gs.stage.curr_stage, listed ? row.stage : 1);
        if (listed) {
            EXPECT_EQ(s.gs.missions.m_room[row.mission][row.stage], row.room_id);
        }
        EXPECT_EQ(s.world().count(game::kMobileControls), 1);
        EXPECT_GE(s.world().count(game::kPlayer) + s.world().count(game::kPlayerStart), 1);
    }
    rt::RoomData room;
    std::vector<rt::RoomMessage> problems;
    ASSERT_TRUE(rt::load_room_file(room_path(row), room, problems));
    for (const std::string& d : game::roomcheck::table_differences(row, room)) ADD_FAILURE() << d;
}

// The hero is put on each checkpoint and the start in turn and driven from there: running on,
// turning back now and then, jumping, firing, looking up and ducking. A death leaves a stretch
// without a hero until the next delivery.
TEST_P(StageRooms, PlaysThousandsOfFramesAtEverySkill) {
    const StageRoom& row = GetParam();
    for (int skill : {0, 1, 2}) {
        SCOPED_TRACE("skill " + std::to_string(skill));
        test::DevRoom s(room_path(row), skill);
        s.game().step();
        std::vector<std::pair<double, double>> places;
        for (rt::Instance* c : s.world().all(game::kCheckpoint)) places.push_back({c->x, c->y});
        ASSERT_FALSE(places.empty());
        std::sort(places.begin(), places.end());
        const game::Options& o = s.gs.opt;
        test::GameWorld& g = s.game();
        for (int f = 0; f < kSoakFrames; ++f) {
            rt::Instance* p = s.world().first(game::kPlayer);
            if (p && f % kLegFrames == 0) {
                const auto& [x, y] = places[(f / kLegFrames) % places.size()];
                p->x = x;
                p->y = y;
            }
            const int t = f % 200;
            g.release(o.opt_key_left);
            g.release(o.opt_key_right);
            if (t < 170) g.hold(t < 140 ? o.opt_key_right : o.opt_key_left);
            test::set_key(g, o.opt_key_fire, f % 3 == 0);
            test::set_key(g, o.opt_key_jump, t % 45 < 18);
            test::set_key(g, o.opt_key_up, t > 60 && t < 100);
            test::set_key(g, o.opt_key_down, t >= 170);
            s.game().step();
            ASSERT_LT(s.world().all_instances().size(), kMaxInstances) << "at frame " << f;
            if (f % 10 == 0) {
                ASSERT_TRUE(test::positions_finite(s.world())) << "at frame " << f;
            }
        }
        EXPECT_TRUE(s.messages.empty()) << s.messages.front();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StageRooms, ::testing::ValuesIn(game::roomcheck::stage_rooms()),
                         row_name);

// The second stage sets its own obstacle clock on a placed instance created after the stage
// set-up, so the room's period is the one the stage beats at, not the set-up's.
TEST(StageRoomsClock, TheSecondStageBeatsAtItsOwnPeriod) {
    const struct {
        int skill;
        double frames;
    } cases[] = {{0, 45}, {1, 30}, {2, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE("skill " + std::to_string(c.skill));
        test::DevRoom s(GAME_SOURCE_DIR "/rooms/rm1_2.tmj", c.skill);
        s.game().step(2);
        EXPECT_EQ(s.gs.stage.obstacle_next_max, c.frames);
        // One full step of the clock after the first: the step advances on the room's beat.
        const double step = s.gs.stage.obstacle_step;
        s.game().step(static_cast<int>(s.gs.stage.obstacle_next) + static_cast<int>(c.frames));
        EXPECT_EQ(s.gs.stage.obstacle_step, std::fmod(step + 2, 8));
    }
}

// Every stage room and test room in rooms/ has its row, so none ships unchecked against the
// table; and every row's file is there.
TEST(StageTable, ListsEveryStageRoomOfTheRoomsFolder) {
    const std::regex stage_file(R"((rm[0-9]+_[0-9]+|rm_test[a-z0-9]*)\.tmj)");
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(GAME_SOURCE_DIR "/rooms"))
        files.push_back(e.path().filename().string());
    for (const std::string& f : files)
        if (std::regex_match(f, stage_file)) {
            EXPECT_NE(game::roomcheck::find_stage_room(f), nullptr) << f << " has no row";
        }
    for (const StageRoom& row : game::roomcheck::stage_rooms())
        EXPECT_NE(std::find(files.begin(), files.end(), row.file), files.end())
            << row.file << " is not in rooms/";
}

}  // namespace
