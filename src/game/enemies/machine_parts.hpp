// What the machines share (hover tanks, movers, wall spiders, speeders): the create-time
// searches for the platform under or over a machine and for the wall or ladder it is fixed to.
#pragma once

#include <optional>

#include "runtime/instance.hpp"
#include "runtime/types.hpp"

namespace game {

// The top of the first platform (`platform_base`) the caller's mask meets going down from its
// position, marched in steps no taller than the mask so that no platform is passed over; a
// platform the mask already overlaps counts when it reaches further down. -1 when none is met
// before the room's bottom.
double ground_below(rt::Instance& self);

// Whether the caller's mask meets a platform going up (`sense` -1) or down (1) from its
// position before the room's edge, marched as ground_below marches.
bool platform_beyond(rt::Instance& self, double sense);

// The horizontal offset (0, then -1, 1, -2, 2) at which the caller's mask overlaps an instance
// of `kind`, so that a machine placed flush against its mount (edges meeting, which is no
// overlap) or 1 px off finds it; none when it meets none at any of them.
std::optional<double> mount_offset(rt::Instance& self, rt::KindId kind);

}  // namespace game
