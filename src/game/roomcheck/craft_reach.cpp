/*
 * Builds, per craft type, a grid of the places its wall box can get to, by flooding outward from
 * the launch pads, then answers questions about boxes against those grids. The constructor does
 * the flooding; the public queries just read the result. A shot is traced backwards, from the
 * target box towards where a craft would have to be, so the work follows the box and not the
 * number of places flown to. The geometry is held by reference and must outlive this object.
 */
#include "game/roomcheck/craft_reach.hpp"

#include <algorithm>
#include <cmath>
#include <deque>

#include "game/vehicles/bombers.hpp"
#include "game/vehicles/fighters.hpp"
#include "game/vehicles/launchers.hpp"

namespace game::roomcheck {

namespace {

constexpr double kCell = 2;          // px between the places a flight is followed at
constexpr double kMadeAbove = 16;    // px above its pad the search starts a craft
constexpr double kClimbSearch = 40;  // px higher it looks for open air when that is blocked
// A craft whose wall sprite is missing (a check run without the art) flies with this box.
constexpr rt::Box kFallbackBox{-13, -6, 13, 6};

// Where each type's shots leave, about the craft's origin (facing right; a level shot is
// also fired facing left), and which way they fly: (0, 1) down, (0, -1) up, (1, 0) level.
struct Muzzle {
    double dx, dy;
    int sx, sy;
};
struct TypeShots {
    int type;
    const char* wall_sprite;
    std::vector<Muzzle> muzzles;
};
// The table is built on the first call and lives until the program ends, which is why shots_of can
// hand out references into it.
const std::vector<TypeShots>& type_shots() {
    static const std::vector<TypeShots> kShots = {
        {kTypeBomber, kSprVBomber, {{kGunCentre, kBomberShotDrop, 0, 1}}},
        {kTypeFighter, kSprVFighterWall, {{kShotNose, -kShotRise, 1, 0}}},
        {kTypeShuttle, kSprVShuttle, {}},  // no guns
        {kTypeFighterUp,
         kSprVFighterUp,
         {{-kUpShotDx, -kUpShotRise, 0, -1}, {kUpShotDx, -kUpShotRise, 0, -1}}},
        {kTypeFighter2,
         kSprVFighter2Wall,
         {{kDoubleNose, -kDoubleRise, 1, 0}, {kDoubleNose - kDoubleBack, kDoubleLow, 1, 0}}},
    };
    return kShots;
}
// A type with no row gets the first row, the bomber's.
const TypeShots& shots_of(int type) {
    for (const TypeShots& t : type_shots())
        if (t.type == type) return t;
    return type_shots().front();
}

int floor_int(double v) {
    return static_cast<int>(std::floor(v));
}

}  // namespace

// Rounds to the nearest grid place: x = 7 gives 3.5, which lround takes to column 4, the place at
// 8 px. Points off the grid count as not reached, so a muzzle offset may lead outside the room.
bool CraftReach::Flight::at(double x, double y) const {
    const int c = static_cast<int>(std::lround(x / kCell));
    const int r = static_cast<int>(std::lround(y / kCell));
    if (c < 0 || r < 0 || c >= cols || r >= rows) return false;
    return open[static_cast<size_t>(r) * cols + c] != 0;
}

CraftReach::CraftReach(rt::World& world, const Geometry& g,
                       const std::vector<const rt::Instance*>& pads)
    : g_(g) {
    for (const TypeShots& t : type_shots()) {
        box_[t.type] = kFallbackBox;
        const rt::SpriteInfo* s = world.sprites().get(world.sprites().find(t.wall_sprite));
        // The mask's right and bottom edges are pixels it includes, hence the + 1. With xorig 16
        // and a mask from 3 to 28 the box runs from -13 to 13 about the origin.
        if (s && s->mask.valid())
            box_[t.type] = {1.0 * (s->mask.left - s->xorig), 1.0 * (s->mask.top - s->yorig),
                            1.0 * (s->mask.right + 1 - s->xorig),
                            1.0 * (s->mask.bottom + 1 - s->yorig)};
    }
    for (const rt::Instance* p : pads) {
        const int type = static_cast<const Launcher*>(p)->craft_type();
        auto f = std::find_if(flights_.begin(), flights_.end(),
                              [&](const Flight& x) { return x.type == type; });
        // Pads of one craft type share a grid; a later pad adds to what an earlier one reached.
        if (f == flights_.end()) {
            Flight fresh;
            fresh.type = type;
            // The extra column and row hold the far edge: a width of 640 gives 321 columns, for 0
            // to 640 px.
            fresh.cols = static_cast<int>(g.w / kCell) + 1;
            fresh.rows = static_cast<int>(g.h / kCell) + 1;
            fresh.open.assign(static_cast<size_t>(fresh.cols) * fresh.rows, 0);
            flights_.push_back(std::move(fresh));
            // push_back may have moved the vector's storage, so the iterator is taken afresh.
            f = flights_.end() - 1;
        }
        fly(*p, type, *f);
    }
}

// The confine limit applies to the craft's origin, the blockers to its whole box.
bool CraftReach::fits(int type, double x, double y) const {
    if (x < kCraftConfine || x > g_.w - kCraftConfine || y < kCraftConfine ||
        y > g_.h - kCraftConfine)
        return false;
    const rt::Box& m = box_[type];
    const rt::Box b{x + m.x1, y + m.y1, x + m.x2, y + m.y2};
    if (g_.blocker_in(b)) return false;
    for (size_t d = 0; d < g_.doors.size(); ++d)
        if (!g_.door_open[d] && g_.doors[d].overlaps(b)) return false;
    return true;
}

// A breadth-first flood over the four neighbours. With a pad at y 200 the start is sought at 184,
// 182 and so on up to 144, and the lowest that fits is taken; when none fits, the pad adds nothing
// to the grid.
void CraftReach::fly(const rt::Instance& pad, int type, Flight& f) const {
    // The craft climbs straight up from its pad: the first open place above it.
    const int c = static_cast<int>(std::lround(pad.x / kCell));
    int r = -1;
    for (double up = kMadeAbove; up <= kMadeAbove + kClimbSearch && r < 0; up += kCell) {
        const int at = static_cast<int>(std::lround((pad.y - up) / kCell));
        if (fits(type, c * kCell, at * kCell)) r = at;
    }
    if (r < 0 || c < 0 || c >= f.cols || r >= f.rows) return;
    std::deque<std::pair<int, int>> queue;
    auto visit = [&](int cc, int rr) {
        if (cc < 0 || rr < 0 || cc >= f.cols || rr >= f.rows) return;
        uint8_t& seen = f.open[static_cast<size_t>(rr) * f.cols + cc];
        if (seen || !fits(type, cc * kCell, rr * kCell)) return;
        // Marked when queued, not when taken out, so a place enters the queue once. A place that
        // an earlier pad of this type reached stops the flood as well, since its neighbours were
        // followed then.
        seen = 1;
        queue.emplace_back(cc, rr);
    };
    visit(c, r);
    while (!queue.empty()) {
        const auto [cc, rr] = queue.front();
        queue.pop_front();
        visit(cc - 1, rr);
        visit(cc + 1, rr);
        visit(cc, rr - 1);
        visit(cc, rr + 1);
    }
}

// The outside of the room counts as a stop, which is what ends the backward walks in shoots.
bool CraftReach::stops_shot(int c, int r) const {
    if (c < 0 || r < 0 || c >= g_.w || r >= g_.h) return true;
    if (g_.blockers.at(c, r)) return true;
    for (size_t d = 0; d < g_.doors.size(); ++d)
        if (!g_.door_open[d] && g_.doors[d].contains(c + 0.5, r + 0.5)) return true;
    return false;
}

// Walks away from the box against the shot's direction and asks at each pixel whether a craft with
// its muzzle there would sit at a reached place. A shot flying right (s = 1) is sought leftwards
// from c0 - 1: with a muzzle 10 px ahead of the origin, pixel 90 needs a craft at x 80, or at x
// 100 when it faces left. A downward shot is sought upwards from r0 - 1.
bool CraftReach::shoots(const Flight& f, const rt::Box& b) const {
    const int c0 = floor_int(b.x1), c1 = static_cast<int>(std::ceil(b.x2));
    const int r0 = floor_int(b.y1), r1 = static_cast<int>(std::ceil(b.y2));
    for (const Muzzle& m : shots_of(f.type).muzzles) {
        if (m.sy == 0) {
            // Level, from either side: back along the row from the box until a blocker.
            for (int r = r0; r < r1; ++r)
                for (int s = -1; s <= 1; s += 2)
                    for (int c = s > 0 ? c0 - 1 : c1; !stops_shot(c, r); c -= s)
                        if (f.at(c - s * m.dx, r - m.dy)) return true;
        } else {
            for (int c = c0; c < c1; ++c)
                for (int r = m.sy > 0 ? r0 - 1 : r1; !stops_shot(c, r); r -= m.sy)
                    if (f.at(c - m.dx, r - m.dy)) return true;
        }
    }
    return false;
}

bool CraftReach::shoots(const rt::Box& b) const {
    return std::any_of(flights_.begin(), flights_.end(),
                       [&](const Flight& f) { return shoots(f, b); });
}

// Tests the grid places within the box, its far edges left out: x from 5 to 9 tests 6 and 8.
bool CraftReach::flies_in(const rt::Box& b) const {
    for (const Flight& f : flights_)
        for (double y = std::ceil(b.y1 / kCell) * kCell; y < b.y2; y += kCell)
            for (double x = std::ceil(b.x1 / kCell) * kCell; x < b.x2; x += kCell)
                if (f.at(x, y)) return true;
    return false;
}

}  // namespace game::roomcheck
