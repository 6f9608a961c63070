// Solid level geometry: platforms stood on from above, walls that block from every side, and
// ladders.
#pragma once

#include <string>

#include "runtime/instance.hpp"
#include "runtime/kind.hpp"

namespace game {

// Everything solid. `moving` is how far the solid travels sideways in the current frame
// (0 unless it is a moving platform); riders add it to their own x in their step.
class Solid : public rt::Instance {
  public:
    double moving = 0;
    double step = 0;
    std::string tag;  // role label a room may give
    double draw_type = 0;
    double dont_resize = 0;  // 1: kept out of platform merging
    void on_create() override;
};

// Ladders are climbed along their own x; only their mask is tested.
class Ladder : public rt::Instance {};

// The solid kinds: `all_plat_walls`, `platform_base`, `wall_parent`, `ladder`, the walls of
// the six missions `wall_1`..`wall_6` and the ladder section `ladder_1`.
void register_solid_kinds(rt::KindRegistry& kinds);

}  // namespace game
