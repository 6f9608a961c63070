// Platform pieces, their drawing, the table of merge groups and the first-frame merge that
// turns each run of touching pieces into one wide platform drawn as a row of cells.
#pragma once

#include <array>
#include <string>

#include "game/framework/plat_groups.hpp"
#include "game/kinds.hpp"
#include "game/stage/solids.hpp"
#include "runtime/kind.hpp"
#include "runtime/world.hpp"

namespace game {

struct GameState;

// A platform: stood on from above. Its draw depends on `draw_type`: 0 draws the sprite as the
// instance shows it; 1 draws frame 0 unscaled as a row of cells, one cell (the sprite's width)
// for each started unit of the horizontal scale; anything else draws nothing.
class Platform : public Solid {
  public:
    void on_draw() override;
};

// A placed piece: a platform with its kind's own one-cell sprite, which it has from the
// moment it is made.
class PlatformPiece : public Platform {};

// Draws a platform as its `draw_type` says (see Platform). Needs the world's graphics; does
// nothing without them.
void platform_draw(Solid& plat);

// The merge groups of the run.
PlatformGroups& plat_groups(GameState& gs);

// Fills the merge groups: for each mission its piece kinds in order, their count and the
// name of its merged sprite. Run once at start-up, before any stage.
void init_plat_groups(GameState& gs);

// The mission whose merge group lists `kind` (the first such, mission 1 first), or 0.
int platforms_findme(const PlatformGroups& groups, rt::KindId kind);

// Merges the room's platform runs; run once per stage, on its first frame, with the groups
// filled. Walks the room in 16-pixel columns (a piece belongs to every column whose closed
// range holds its x); each grouped piece with a one-frame sprite and `dont_resize` 0 that is
// still there leads a run: the touching platforms to its right (probed one pixel past the run,
// 2 pixels below the leader's top) join while their kind is in any group, their sprite has a
// single frame and their `dont_resize` is 0. Each run becomes one
// `platform_base` at the leader's position and depth with its group's merged sprite as sprite
// and mask, its horizontal scale the run's width over the cell's (so its mask box spans the
// run) and `draw_type` 1 (drawn as cells); the run's pieces are destroyed. A group whose
// merged sprite is missing or unfit leaves its runs as placed, with a message.
void platforms_combine(rt::World& world);

// The platform piece kinds (children of `platform_base`).
void register_platform_kinds(rt::KindRegistry& kinds);

}  // namespace game
