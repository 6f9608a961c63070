#include "game/framework/missions.hpp"

#include <algorithm>
#include <string>

#include "game/framework/state.hpp"
#include "game/framework/text_tables.hpp"

namespace game {

namespace {

using StageRow = std::array<int, kStagesPerMission>;

// Room numbers of stages 1 to 9 of each mission (stage 9 is the boss room).
constexpr std::array<StageRow, kMissionCount> kStageRooms{{
    {9, 10, 8, 11, 12, 7, 13, 14, 15},
    {20, 21, 19, 22, 23, 24, 18, 25, 26},
    {31, 32, 33, 30, 34, 29, 35, 36, 37},
    {42, 41, 43, 44, 40, 45, 46, 47, 48},
    {53, 54, 55, 52, 56, 57, 51, 58, 59},
    {64, 62, 63, 65, 66, 61, 67, 68, 69},
}};

// Each mission's end room; the last mission's is the game-clear room.
constexpr std::array<rt::RoomId, kMissionCount> kEndRooms{6, 17, 28, 39, 50, 1};

// Sprite of each mission's spy bot.
constexpr std::array<rt::SpriteId, kMissionCount> kSpyBotSprites{246, 240, 239, 241, 238, 242};

// The stage number of every mission's boss.
constexpr int kBossStage = 9;

// Music tracks of stages 1 to 9 of each mission; 54 is the boss track.
constexpr std::array<StageRow, kMissionCount> kStageMusic{{
    {58, 55, 56, 57, 59, 60, 61, 62, 54},
    {63, 57, 59, 58, 55, 60, 61, 62, 54},
    {63, 57, 55, 58, 59, 60, 56, 62, 54},
    {62, 61, 57, 55, 58, 59, 60, 56, 54},
    {56, 57, 55, 58, 62, 61, 59, 63, 54},
    {62, 58, 55, 56, 57, 59, 60, 61, 54},
}};

}  // namespace

void missions_init(GameState& gs) {
    MissionTable& t = gs.missions;
    for (int m = 1; m <= kMissionCount; ++m) {
        t.mend[m] = kEndRooms[m - 1];
        for (int s = 1; s <= kStagesPerMission; ++s) t.m_room[m][s] = kStageRooms[m - 1][s - 1];
        t.m_boss[m] = kBossStage;
        t.m_snitch_spr[m] = kSpyBotSprites[m - 1];
    }
    t.no_missions = kMissionCount;
    set_mission_text(gs);
    missions_init_music(gs);
}

void missions_init_music(GameState& gs) {
    for (int m = 1; m <= kMissionCount; ++m) {
        for (int s = 1; s <= kStagesPerMission; ++s) {
            gs.missions.rm_music[m][s] = kStageMusic[m - 1][s - 1];
        }
    }
}

bool find_my_mission(rt::World& world) {
    GameState& gs = state(world);
    MissionTable& t = gs.missions;
    StageState& st = gs.stage;
    st.curr_mission = 0;
    st.curr_stage = 0;
    st.mission_no = gs.texts.tables_of(gs.opt.opt_language).unknown_stage;
    const int missions = std::min(t.no_missions, kMissionCount);
    const rt::RoomId room = world.room();
    for (int m = 1; m <= missions; ++m) {
        for (int s = 1; s <= kStagesPerMission; ++s) {
            if (t.m_room[m][s] != room) continue;
            st.curr_mission = m;
            st.curr_stage = s;
            st.mission_no = std::to_string(m) + "-" + std::to_string(s);
        }
    }
    t.current_listed = st.curr_mission != 0;
    if (!t.current_listed) {
        st.curr_mission = 1;
        st.curr_stage = 1;
    }
    return t.current_listed;
}

}  // namespace game
