/*
 * Searches from an instance's position: two functions march its mask up or down through
 * measure_to_solid in mask-high steps, the third tests the mask at nearby sideways offsets.
 */
#include "game/enemies/machine_parts.hpp"

#include <algorithm>
#include <cmath>

#include "game/framework/util.hpp"
#include "game/kinds.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kFullTurn = 360;

// The march step: the mask's height, at least 1 px.
double mask_step(rt::Instance& self) {
    // The floor of 1 keeps the march advancing when the box has no height.
    const rt::Box b = self.world().bbox(self);
    return std::max(1.0, b.y2 - b.y1);
}

}  // namespace

double ground_below(rt::Instance& self) {
    rt::World& w = self.world();
    const double top = measure_to_solid(self, self.x, self.y, 0, mask_step(self), kPlatformBase);
    // A result at or past the room's bottom means nothing was met.
    return top >= w.room_height ? -1 : top;
}

bool platform_beyond(rt::Instance& self, double sense) {
    rt::World& w = self.world();
    const double step = mask_step(self) * (sense < 0 ? -1 : 1);
    const double edge = measure_to_solid(self, self.x, self.y, 0, step, kPlatformBase);
    return sense < 0 ? edge > 0 : edge < w.room_height;
}

std::optional<double> mount_offset(rt::Instance& self, rt::KindId kind) {
    rt::World& w = self.world();
    // Nearest offsets come first, left before right.
    for (double off : {0.0, -1.0, 1.0, -2.0, 2.0})
        if (w.place_meeting(self, self.x + off, self.y, kind)) return off;
    return std::nullopt;
}

}  // namespace game
