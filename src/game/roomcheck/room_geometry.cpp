/*
 * Turns a started world into pixel grids and lists that the room checks can query: walls,
 * blockers, tops to stand on, doors and ladder columns. A Raster is filled in two stages: marks go
 * into its cells, then finish builds running sums from which count answers for a rectangle of
 * whatever size with four reads. Doors stay out of the grids, with an open flag beside each, so
 * that one can be opened without rebuilding them. read_geometry does the filling, and the Geometry
 * queries combine grids and doors.
 */
#include "game/roomcheck/room_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/kinds.hpp"
#include "game/stage/moving_platforms.hpp"
#include "game/stage/obstacles.hpp"
#include "game/stage/triggers.hpp"

namespace game::roomcheck {

namespace {

// Ladder sections closer than this (px) one below the other are one column.
constexpr double kLadderJoin = 1;
// The kinds whose death opens the slide door nearest to where they were placed.
constexpr const char* kDoorOpenerKinds[] = {"ev_spawner", "ev_mother3"};

int floor_int(double v) {
    return static_cast<int>(std::floor(v));
}
int ceil_int(double v) {
    return static_cast<int>(std::ceil(v));
}

}  // namespace

// Negative sizes become 0. With sum_ cleared, count answers 0 until finish has run.
void Raster::reset(int w, int h) {
    w_ = std::max(0, w);
    h_ = std::max(0, h);
    cells_.assign(static_cast<size_t>(w_) * static_cast<size_t>(h_), 0);
    sum_.clear();
}

// A pixel partly covered is marked whole: 3.2 to 5.1 marks columns 3, 4 and 5. Parts outside the
// grid are clipped. A mark made after finish shows in at, but not in count until finish runs
// again.
void Raster::mark(const rt::Box& b) {
    if (b.empty()) return;
    const int c0 = std::max(0, floor_int(b.x1)), c1 = std::min(w_, ceil_int(b.x2));
    const int r0 = std::max(0, floor_int(b.y1)), r1 = std::min(h_, ceil_int(b.y2));
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c) cells_[static_cast<size_t>(r) * w_ + c] = 1;
}

void Raster::mark_row(double x1, double x2, double y) {
    const double row = std::floor(y);
    mark({x1, row, x2, row + 1});
}

// An entry holds the number of marked cells above and to the left of it. The leading row and
// column of zeros spare count a special case at the edges. A full 2 by 2 grid gives 1, 2 and then
// 2, 4.
void Raster::finish() {
    const size_t stride = static_cast<size_t>(w_) + 1;
    sum_.assign(stride * (static_cast<size_t>(h_) + 1), 0);
    for (int r = 0; r < h_; ++r) {
        int32_t row = 0;
        for (int c = 0; c < w_; ++c) {
            row += cells_[static_cast<size_t>(r) * w_ + c];
            sum_[(r + 1) * stride + c + 1] = sum_[r * stride + c + 1] + row;
        }
    }
}

// The far column and row are left out. The corner subtracted twice is added back: in a full 2 by 2
// grid the last cell alone is 4 - 2 - 2 + 1 = 1.
int64_t Raster::count(int c0, int r0, int c1, int r1) const {
    c0 = std::max(0, c0);
    r0 = std::max(0, r0);
    c1 = std::min(w_, c1);
    r1 = std::min(h_, r1);
    if (c0 >= c1 || r0 >= r1 || sum_.empty()) return 0;
    const size_t stride = static_cast<size_t>(w_) + 1;
    return sum_[r1 * stride + c1] - sum_[r0 * stride + c1] - sum_[r1 * stride + c0] +
           sum_[r0 * stride + c0];
}

bool Raster::any(const rt::Box& b) const {
    if (b.empty()) return false;
    return count(floor_int(b.x1), floor_int(b.y1), ceil_int(b.x2), ceil_int(b.y2)) > 0;
}

bool Raster::at(int c, int r) const {
    if (c < 0 || r < 0 || c >= w_ || r >= h_) return false;
    return cells_[static_cast<size_t>(r) * w_ + c] != 0;
}

bool Geometry::wall_in(const rt::Box& b) const {
    if (walls.any(b)) return true;
    for (size_t i = 0; i < doors.size(); ++i)
        if (!door_open[i] && doors[i].overlaps(b)) return true;
    return false;
}

// Platforms that stay put count here as well, where wall_in passes over them.
bool Geometry::blocker_in(const rt::Box& b) const {
    if (blockers.any(b)) return true;
    for (size_t i = 0; i < doors.size(); ++i)
        if (!door_open[i] && doors[i].overlaps(b)) return true;
    return false;
}

// Rows are searched downwards, so the highest top in the range is returned, even when another lies
// nearer to y.
double Geometry::top_near(double x1, double x2, double y, double up, double down) const {
    const int c0 = floor_int(x1), c1 = ceil_int(x2);
    const int r0 = floor_int(y - up), r1 = floor_int(y + down) + 1;
    for (int r = r0; r < r1; ++r)
        if (tops.count(c0, r, c1, r + 1) > 0) return r;
    return std::numeric_limits<double>::quiet_NaN();
}

// The tops may lie on different rows within the slack, but one column without a top fails the
// span. An empty span fails too.
bool Geometry::top_spans(double x1, double x2, double y, double slack) const {
    const int c0 = floor_int(x1), c1 = ceil_int(x2);
    const int r0 = floor_int(y - slack), r1 = floor_int(y + slack) + 1;
    if (c0 >= c1) return false;
    for (int c = c0; c < c1; ++c)
        if (tops.count(c, r0, c + 1, r1) == 0) return false;
    return true;
}

std::vector<const rt::Instance*> door_openers(rt::World& world,
                                              const std::vector<const rt::Instance*>& doors) {
    std::vector<const rt::Instance*> openers(doors.size(), nullptr);
    for (const char* name : kDoorOpenerKinds) {
        const rt::KindId kind = world.kinds().find(name);
        if (kind == rt::kNone) continue;
        for (rt::Instance* e : world.all(kind)) {
            const rt::PlacedInstance* p = placed_of(*e);
            if (!p) continue;
            // Measured from where the enemy was placed, not where it is now. If the nearest slide
            // door is not in doors, no entry is set; if two enemies share a door, the later one is
            // kept.
            const rt::Instance* door = world.nearest(p->x, p->y, kVSlideDoor);
            const auto at = std::find(doors.begin(), doors.end(), door);
            if (at != doors.end()) openers[static_cast<size_t>(at - doors.begin())] = e;
        }
    }
    return openers;
}

Geometry read_geometry(rt::World& world) {
    Geometry g;
    g.w = world.room_width;
    g.h = world.room_height;
    g.walls.reset(g.w, g.h);
    g.tops.reset(g.w, g.h);
    g.blockers.reset(g.w, g.h);
    const rt::KindRegistry& kinds = world.kinds();

    for (rt::Instance* s : world.all(kAllPlatWalls)) {
        const rt::Box b = world.bbox(*s);
        if (b.empty()) continue;
        const bool wall = kinds.descends(s->kind, kWallParent);
        const bool door = kinds.descends(s->kind, kTrigTargetBase);
        if (door) {
            // A trigger door blocks until its trigger is met; the automatic door opens by
            // itself as the fight ends, and so stands open here.
            if (kinds.descends(s->kind, kVSlideDoorOpen1)) continue;
            // The three lists are pushed together and share an index. The door enters no grid, so
            // its top does not count as a place to stand.
            g.doors.push_back(b);
            g.door_of.push_back(s);
            g.door_open.push_back(false);
            continue;
        }
        if (kinds.descends(s->kind, kPlatMoveBase)) {
            // A moving platform can be stood on anywhere along its run.
            const auto& p = static_cast<const MovingPlatform&>(*s);
            // A negative run end is ignored and the platform's own edge used. With a run of 64 to
            // 160 and the platform now at 96 to 128, the row is marked from 64 to 160.
            const double left = p.lx >= 0 ? std::min(p.lx, b.x1) : b.x1;
            const double right = p.rx >= 0 ? std::max(p.rx, b.x2) : b.x2;
            g.tops.mark_row(left, right, b.y1);
            continue;
        }
        g.blockers.mark(b);
        if (wall) {
            g.walls.mark(b);
        } else {
            g.tops.mark_row(b.x1, b.x2, b.y1);
        }
    }
    // Tops are read off the joined grid, so a wall stacked on another hides the lower one's top.
    // Above row 0, at answers false, which gives a wall at the room's upper edge a top. The tops
    // are finished after this pass because it still marks them.
    g.walls.finish();
    // A wall's top: a wall pixel with no wall pixel above it.
    for (int r = 0; r < g.h; ++r)
        for (int c = 0; c < g.w; ++c)
            if (g.walls.at(c, r) && !g.walls.at(c, r - 1))
                g.tops.mark({1.0 * c, 1.0 * r, c + 1.0, r + 1.0});
    g.tops.finish();
    g.blockers.finish();

    struct Section {
        double x;
        rt::Box box;
        const rt::Instance* inst;
    };
    std::vector<Section> sections;
    for (rt::Instance* l : world.all(kLadder)) {
        const rt::Box b = world.bbox(*l);
        if (!b.empty()) sections.push_back({l->x, b, l});
    }
    // Sorted by x and then by top, a column's sections follow one another downwards. The loop can
    // then compare with the last column alone, and the section that starts a column is its
    // highest.
    std::sort(sections.begin(), sections.end(), [](const auto& a, const auto& b) {
        return a.x != b.x ? a.x < b.x : a.box.y1 < b.box.y1;
    });
    for (const Section& s : sections) {
        const double x = s.x;
        const rt::Box& b = s.box;
        if (!g.ladders.empty()) {
            LadderColumn& last = g.ladders.back();
            // With a bottom at 16, a section starting at 17 joins the column and one at 18 begins
            // a new one.
            if (last.x == x && b.y1 <= last.bottom + kLadderJoin) {
                // A section may end inside the one before it, so the lower of the two bottoms is
                // kept.
                last.bottom = std::max(last.bottom, b.y2);
                last.box.x1 = std::min(last.box.x1, b.x1);
                last.box.x2 = std::max(last.box.x2, b.x2);
                last.box.y2 = last.bottom;
                continue;
            }
        }
        g.ladders.push_back({x, b.y1, b.y2, b, s.inst});
    }
    return g;
}

}  // namespace game::roomcheck
