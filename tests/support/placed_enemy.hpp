// An enemy made in a test room as a room places it: mirrored or flipped before its create runs,
// so that its create sees the scales (a wall turret facing left, a gun hanging from a ceiling);
// and the walls and shots the turrets' tests look at.
#pragma once

#include <vector>

#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/kinds.hpp"
#include "runtime/world.hpp"
#include "support/flyer_room.hpp"

namespace test {

// A vertical column of wall blocks at x from y0 to y1.
inline void wall_column(FlyerRoom& room, double x, double y0, double y1) {
    for (double y = y0; y < y1; y += kWallCell) room.world().create(game::kWall1, x, y);
}

// Every enemy bullet in the room.
inline std::vector<game::LazerFire*> shots(FlyerRoom& room) {
    std::vector<game::LazerFire*> out;
    for (rt::Instance* i : room.world().all(game::kLazerFire))
        out.push_back(static_cast<game::LazerFire*>(i));
    return out;
}

// Makes the enemy, then runs its create again at (x, y) with the given scales, after removing
// what the first create made (its probe and other parts).
template <class T>
T* make_placed(rt::World& w, rt::KindId kind, double x, double y, double xscale, double yscale) {
    T* e = w.create_as<T>(kind, x, y);
    if (!e) return nullptr;
    game::remove_parts(*e);
    e->image_xscale = xscale;
    e->image_yscale = yscale;
    e->x = e->xstart = x;
    e->y = e->ystart = y;
    e->on_create();
    return e;
}

}  // namespace test
