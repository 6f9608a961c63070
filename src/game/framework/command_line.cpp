/*
 * Scans the arguments for one option's value and checks a requested room name against the known
 * ones.
 */
#include "game/framework/command_line.hpp"

#include <algorithm>
#include <cstring>

namespace game {

std::string option_value(int argc, const char* const* args, const char* option,
                         std::string& message) {
    message.clear();
    std::string value;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(args[i], option) != 0) continue;
        if (i + 1 >= argc || args[i + 1][0] == '\0') {
            message = std::string(option) + " needs a value after it";
            break;
        }
        // Stepping past the value keeps it from being read as an option: in "--room --room", the
        // second word is the value. The scan goes on, so a later use overrides this one.
        value = args[++i];
    }
    return value;
}

std::string check_start_room(const std::string& room, const std::vector<std::string>& known) {
    if (std::find(known.begin(), known.end(), room) != known.end()) return {};
    std::string message = std::string(kRoomOption) + ": no room named '" + room + "'; rooms:";
    for (const std::string& name : known) message += " " + name;
    return message;
}

}  // namespace game
