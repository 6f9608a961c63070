// The mission table: the rooms, end rooms, spy-bot sprites and music of every stage, and the
// lookup that tells which mission and stage the current room is.
#pragma once

#include <array>
#include <string>

#include "runtime/types.hpp"

namespace rt {
class World;
}

namespace game {

struct GameState;

// The campaign's shape: six missions of nine stages, stage 9 being the boss.
constexpr int kMissionCount = 6;
constexpr int kStagesPerMission = 9;
// Lines of a mission briefing.
constexpr int kBriefingLines = 6;

// The campaign table. Every index is 1-based (index 0 is unused), as mission and stage
// numbers are. Empty (zeros) until missions_init fills it.
struct MissionTable {
    template <class T>
    using PerMission = std::array<T, kMissionCount + 1>;
    template <class T>
    using PerStage = PerMission<std::array<T, kStagesPerMission + 1>>;

    PerStage<rt::RoomId> m_room{};            // the room of each mission and stage
    PerMission<rt::RoomId> mend{};            // each mission's end room
    PerMission<int> m_boss{};                 // the boss's stage number
    PerMission<rt::SpriteId> m_snitch_spr{};  // the look of each mission's spy bot
    PerStage<int> rm_music{};                 // the music track of each mission and stage
    int no_missions = 0;

    // Mission texts in the language in force when the table was last filled (set_mission_text):
    // names, briefing lines 1 to 6, boss titles, and 1 where mission select draws the names in
    // the small proportional font (Welsh), else 0.
    PerMission<std::string> mname;
    PerMission<std::array<std::string, kBriefingLines + 1>> mgoal;
    PerMission<std::string> m_boss_name;
    int draw_missions_smaller = 0;

    // Whether the room of the stage being played is one of the campaign's stages (set by
    // find_my_mission). A room that no mission lists is played as mission 1, stage 1, but its
    // stars must not be kept as that stage's.
    bool current_listed = false;
};

// Fills the stage rooms, end rooms, boss stages, spy-bot sprites and the mission count, the
// mission texts of the language in force, then the music of every stage. Run at start-up
// (after the texts are loaded) and each time mission select opens, so the texts follow a
// language change; current_listed is left alone.
void missions_init(GameState& gs);

// Fills the music track of every mission and stage.
void missions_init_music(GameState& gs);

// Sets curr_mission, curr_stage and mission_no of the stage state from the world's current
// room, looked up in the mission table. A room that no mission lists gives mission 1, stage 1
// and the banner's stage text of the language in force (the language files' "unknown_stage").
// Returns whether the room is listed (also kept in
// current_listed). Relies on the table being filled (an empty table lists no room).
bool find_my_mission(rt::World& world);

}  // namespace game
