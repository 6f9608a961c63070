// The faults one start of a room yields, before they are gathered over the skills.
#pragma once

#include <string>
#include <vector>

#include "runtime/instance.hpp"
#include "runtime/room_data.hpp"

namespace game::roomcheck {

struct Found {
    int object = 0;  // 0: the room as a whole
    std::string kind;
    std::string reason;
};

struct Faults {
    std::vector<Found> found;
    // A fault of a placed instance (named by its object), or of one made in code (named by its
    // kind and place).
    void add(const rt::Instance& inst, const std::string& reason);
    void add(const rt::PlacedInstance& p, const std::string& reason);
    void add_room(const std::string& reason);
};

}  // namespace game::roomcheck
