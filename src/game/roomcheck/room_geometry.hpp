// The solid layout of a started room as the room check sees it: which room pixels are wall,
// which are the tops of floors (a wall's top row, a platform's top row, a moving platform's
// whole run), what stops a shot, and the ladders stacked into columns. Each layer is a raster
// of the room's pixels with sums over boxes, so any box is asked about at the same small cost.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace game::roomcheck {

// The largest room (in pixels) whose layout the check reads: its rasters take about 15 bytes a
// pixel. The largest room the loader allows would take gigabytes.
constexpr int64_t kMaxCheckedPixels = int64_t{1} << 24;

// One bit per room pixel, with the sums of every box from the top-left corner.
class Raster {
  public:
    void reset(int w, int h);
    void mark(const rt::Box& b);  // every pixel the box covers
    void mark_row(double x1, double x2, double y);
    void finish();  // builds the sums; marks after it are not seen
    // Marked pixels among columns c0..c1-1 and rows r0..r1-1 (clipped to the room).
    int64_t count(int c0, int r0, int c1, int r1) const;
    // Whether any pixel the half-open box covers is marked.
    bool any(const rt::Box& b) const;
    bool at(int c, int r) const;
    int width() const { return w_; }
    int height() const { return h_; }

  private:
    int w_ = 0, h_ = 0;
    std::vector<uint8_t> cells_;
    std::vector<int32_t> sum_;  // (w + 1) * (h + 1); no room read holds more marks
};

// A ladder: sections at one x whose boxes touch, climbed along that x.
struct LadderColumn {
    double x = 0;
    double top = 0, bottom = 0;  // the column's first and last rows (bottom not included)
    rt::Box box;                 // the sections' boxes together
    const rt::Instance* top_section = nullptr;
};

struct Geometry {
    int w = 0, h = 0;
    Raster walls;     // blocks the hero from every side
    Raster tops;      // rows a body can stand on: walls' tops, platforms' tops, moving runs
    Raster blockers;  // stops a shot: walls and platforms
    std::vector<LadderColumn> ladders;
    // The closed trigger doors, which block as walls until their trigger is met.
    std::vector<rt::Box> doors;
    std::vector<const rt::Instance*> door_of;
    std::vector<bool> door_open;

    bool wall_in(const rt::Box& b) const;  // walls or closed doors
    bool blocker_in(const rt::Box& b) const;
    // The highest top among the columns of [x1, x2) in rows y - up .. y + down, or NaN.
    double top_near(double x1, double x2, double y, double up, double down) const;
    // Whether every column of [x1, x2) has a top in rows y - slack .. y + slack.
    bool top_spans(double x1, double x2, double y, double slack) const;
};

// The placed enemy whose death opens each of `doors` (a trigger door of read_geometry), or
// nullptr: the vehicle stages' spawner (`ev_spawner`) and third mothership (`ev_mother3`) open
// the slide door nearest to where they were placed.
std::vector<const rt::Instance*> door_openers(rt::World& world,
                                              const std::vector<const rt::Instance*>& doors);

// Reads the geometry of the world's current room (after its first frame, so platforms are
// merged and moving platforms know their runs). Only for rooms of at most kMaxCheckedPixels.
Geometry read_geometry(rt::World& world);

}  // namespace game::roomcheck
