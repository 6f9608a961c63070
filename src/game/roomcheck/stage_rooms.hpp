// The stage rooms' table: for every campaign stage room built so far and the test rooms, its
// file, room number, mission and stage, and the settings its placed instances carry, counted
// by kind and settings. The room check holds each listed room against its row (a count that
// differs, a setting the row does not give, a room number that is not the row's), and the
// stage-room tests load, look up and play every row.
#pragma once

#include <string>
#include <vector>

#include "runtime/room_data.hpp"

namespace game::roomcheck {

// `count` placed instances of `kind` whose settings are exactly `settings`: the assignments
// one a line in the order applied, written as settings_text writes them.
struct SettingsCount {
    std::string kind;
    std::string settings;
    int count = 0;
};

struct StageRoom {
    std::string file;  // the file's name in rooms/
    int room_id = 0;
    int mission = 0;  // 0 for a test room, which no mission lists
    int stage = 0;
    std::vector<SettingsCount> settings;
};

// Every row, in the mission table's order, the test rooms last.
const std::vector<StageRoom>& stage_rooms();

// The row of the room file named `file_name` (no folder), or null when the table lists none.
const StageRoom* find_stage_room(const std::string& file_name);

// One instance's settings as the table writes them: "target = value" a line, in order;
// numbers in their shortest form, strings quoted, skill(a, b, c) with ", " between.
std::string settings_text(const std::vector<rt::Setting>& settings);

// What differs between the room and its row: each line names the kind and settings and
// both counts, or the room number; empty when the room is as the table gives it.
std::vector<std::string> table_differences(const StageRoom& row, const rt::RoomData& room);

}  // namespace game::roomcheck
