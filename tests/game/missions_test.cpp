#include "game/framework/missions.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/framework/state.hpp"
#include "runtime/headless.hpp"

namespace {

// A world with no kinds and a few bare rooms, bound to a fresh game state.
struct MissionsFixture : ::testing::Test {
    rt::KindRegistry kinds;
    rt::SpriteRegistry sprites;
    game::GameState gs;
    std::unique_ptr<rt::Headless> h;

    void SetUp() override {
        std::string err;
        ASSERT_TRUE(kinds.finalise(err)) << err;
        h = std::make_unique<rt::Headless>(kinds, sprites, 360, 202, false);
        game::bind_state(h->world(), gs);
        gs.texts.dir = GAME_SOURCE_DIR "/texts";
        game::load_texts(gs.texts, 1);
    }

    // Enters room `id`, adding it first when the world does not have it.
    void enter(rt::RoomId id) {
        if (h->world().room_data(id) == nullptr) {
            rt::RoomData room;
            room.id = id;
            room.name = "rm_" + std::to_string(id);
            h->world().add_room(room);
        }
        ASSERT_TRUE(h->world().start_room(id));
    }
};

TEST_F(MissionsFixture, LooksUpTheStageOfTheCurrentRoom) {
    game::missions_init(gs);
    struct Case {
        rt::RoomId room;
        bool listed;
        int mission, stage;
        const char* banner;
        int music;
    };
    const Case cases[] = {
        {8, true, 1, 3, "1-3", 56},   // a vehicle stage
        {9, true, 1, 1, "1-1", 58},   // the first stage
        {64, true, 6, 1, "6-1", 62},  // the last mission starts in its second room
        {59, true, 5, 9, "5-9", 54},  // a boss stage
        {44, true, 4, 4, "4-4", 55},
        // Rooms that are no campaign stage: an end room, the game-clear room, a test room.
        {6, false, 1, 1, "WHO KNOWS_", 58},
        {1, false, 1, 1, "WHO KNOWS_", 58},
        {200, false, 1, 1, "WHO KNOWS_", 58},
    };
    for (const Case& c : cases) {
        enter(c.room);
        EXPECT_EQ(game::find_my_mission(h->world()), c.listed) << c.room;
        EXPECT_EQ(gs.missions.current_listed, c.listed) << c.room;
        EXPECT_EQ(gs.stage.curr_mission, c.mission) << c.room;
        EXPECT_EQ(gs.stage.curr_stage, c.stage) << c.room;
        EXPECT_EQ(gs.stage.mission_no, c.banner) << c.room;
        const int m = int(gs.stage.curr_mission), s = int(gs.stage.curr_stage);
        EXPECT_EQ(gs.missions.rm_music[m][s], c.music) << c.room;
    }
}

TEST_F(MissionsFixture, EveryStageRoomLeadsBackToItsOwnStage) {
    game::missions_init(gs);
    std::set<rt::RoomId> rooms;
    for (int m = 1; m <= game::kMissionCount; ++m) {
        for (int s = 1; s <= game::kStagesPerMission; ++s) {
            const rt::RoomId room = gs.missions.m_room[m][s];
            EXPECT_TRUE(rooms.insert(room).second) << "room " << room << " listed twice";
            enter(room);
            EXPECT_TRUE(game::find_my_mission(h->world()));
            EXPECT_EQ(gs.stage.curr_mission, m);
            EXPECT_EQ(gs.stage.curr_stage, s);
            EXPECT_EQ(gs.stage.mission_no, std::to_string(m) + "-" + std::to_string(s));
        }
    }
}

TEST_F(MissionsFixture, BossStagesAndOnlyTheyPlayTheBossTrack) {
    constexpr int kBossTrack = 54;
    game::missions_init(gs);
    for (int m = 1; m <= game::kMissionCount; ++m) {
        EXPECT_EQ(gs.missions.m_boss[m], game::kStagesPerMission) << m;
        for (int s = 1; s <= game::kStagesPerMission; ++s) {
            EXPECT_EQ(gs.missions.rm_music[m][s] == kBossTrack, s == gs.missions.m_boss[m])
                << m << "-" << s;
        }
    }
}

TEST_F(MissionsFixture, FillingTwiceChangesNothing) {
    game::missions_init(gs);
    const game::MissionTable once = gs.missions;
    EXPECT_EQ(once.no_missions, 6);
    EXPECT_EQ(once.mend[1], 6);
    EXPECT_EQ(once.mend[6], 1);
    EXPECT_EQ(once.m_snitch_spr[5], 238);

    // A stage in progress: filling the table again (mission select, or the start-up) leaves
    // the stage alone and writes the mission texts afresh from the language in force.
    enter(12);
    ASSERT_TRUE(game::find_my_mission(h->world()));
    gs.missions.mname[2] = "NAME";
    gs.missions.mgoal[2][6] = "GOAL";
    gs.missions.m_boss_name[2] = "BOSS";
    game::missions_init(gs);
    EXPECT_EQ(gs.missions.m_room, once.m_room);
    EXPECT_EQ(gs.missions.rm_music, once.rm_music);
    EXPECT_EQ(gs.missions.mend, once.mend);
    EXPECT_EQ(gs.missions.m_boss, once.m_boss);
    EXPECT_EQ(gs.missions.m_snitch_spr, once.m_snitch_spr);
    EXPECT_EQ(gs.missions.no_missions, once.no_missions);
    EXPECT_EQ(gs.missions.mname[2], once.mname[2]);
    EXPECT_EQ(gs.missions.mgoal[2][6], once.mgoal[2][6]);
    EXPECT_EQ(gs.missions.m_boss_name[2], once.m_boss_name[2]);
    EXPECT_FALSE(once.mname[2].empty());
    EXPECT_TRUE(gs.missions.current_listed);
    EXPECT_EQ(gs.stage.mission_no, "1-5");
}

TEST_F(MissionsFixture, AnEmptyTableListsNoRoom) {
    // Room 0 matches every zero of an unfilled table; it must still not count as a stage.
    enter(0);
    EXPECT_FALSE(game::find_my_mission(h->world()));
    EXPECT_EQ(gs.stage.curr_mission, 1);
    EXPECT_EQ(gs.stage.curr_stage, 1);
    EXPECT_EQ(gs.stage.mission_no, "WHO KNOWS_");
}

// Outside the campaign the banner's stage text is the language's own: 2 Welsh, else English.
TEST_F(MissionsFixture, TheBannerOutsideTheCampaignIsInTheLanguageInForce) {
    game::missions_init(gs);
    enter(200);
    for (const auto& [language, banner] : {std::pair{0.0, "WHO KNOWS_"},
                                           {1.0, "WHO KNOWS_"},
                                           {2.0, "DDIRGEL_"},
                                           {3.0, "WHO KNOWS_"}}) {
        gs.opt.opt_language = language;
        game::find_my_mission(h->world());
        EXPECT_EQ(gs.stage.mission_no, banner) << language;
    }
}

}  // namespace
