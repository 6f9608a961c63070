// The room check: reads a room file with the room loader, starts it at each skill over the
// game's registered kinds (headless, as a stage starts), and reports what would spoil the
// room for a player: what fails to load or carries settings that are not its kind's, a start
// point or checkpoint off the floor, too few checkpoints, ladders with no floor at their top,
// pads without a partner or headroom, exits no pad leads to, doors without a trigger before
// them, hazards with no clear travel, and enemies the hero cannot reach or shoot with his
// real run, jump, ladders and gun (room_reach.hpp). Shared by the tests and tools/roomcheck.
#pragma once

#include <string>
#include <vector>

namespace game::roomcheck {

// One fault: "<room file>: object <id> (<kind>): <reason>", or "<room file>: <reason>" for the
// room as a whole. A fault found at some skills only names them in the reason.
struct Report {
    std::string file;
    int object = 0;  // the room file's object id; 0 for the room as a whole
    std::string kind;
    std::string reason;
    std::string text() const;
};

// Checks the room file at `path`, with the sprites built into `asset_dir` (their masks size
// every box). A file that does not load is one report.
std::vector<Report> check_room(const std::string& path, const std::string& asset_dir);

}  // namespace game::roomcheck
