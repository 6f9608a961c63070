// The game's command-line options, side by side. A player gives none; both are for tools,
// tests, a portable copy and development:
//   --data-dir DIR   keeps the settings and progress in DIR (data_dir.hpp);
//   --room NAME      after the start-up, goes to the room NAME instead of the room the start-up
//                    goes to (for playing a development room such as rm_dev or rm_dev_stage).
#pragma once

#include <string>
#include <vector>

namespace game {

constexpr const char* kDataDirOption = "--data-dir";
constexpr const char* kRoomOption = "--room";

// The value after the last `option` in `args` (args[0] is the program), or empty when the
// option is not given. An option without a value after it (or with an empty one) is reported
// in `message`, and the value given before it, if any, is kept. Other arguments are left alone.
std::string option_value(int argc, const char* const* args, const char* option,
                         std::string& message);

// Empty when `room` is one of `known`; else the message for standard error, naming the room
// and the rooms that can be opened.
std::string check_start_room(const std::string& room, const std::vector<std::string>& known);

}  // namespace game
