// Where the player's craft can fly in a started stage, and what its guns hit from there. A
// craft leaves from every launch pad the hero reaches on foot and flies through any open air
// its wall box fits in (every wall, platform and closed trigger door blocks it, and it keeps
// kCraftConfine px from the room's edges); its shots fly straight (the fighters' level both
// ways, the bomber's down, the upward fighter's up) until a wall, platform or closed door.
#pragma once

#include <vector>

#include "game/roomcheck/room_geometry.hpp"
#include "runtime/world.hpp"

namespace game::roomcheck {

class CraftReach {
  public:
    // One flight from each pad in `pads` (the pads the hero reaches), by the pad's craft type.
    CraftReach(rt::World& world, const Geometry& g, const std::vector<const rt::Instance*>& pads);

    // Whether some craft's shot from a place it flies to strikes the box first.
    bool shoots(const rt::Box& b) const;
    // Whether some craft can fly with its x and y inside the box.
    bool flies_in(const rt::Box& b) const;
    // Whether any pad led to a flight at all.
    bool any() const { return !flights_.empty(); }

  private:
    // Open places of one craft type (a grid of kCell px), and how it fires.
    struct Flight {
        int type = 0;
        int cols = 0, rows = 0;
        std::vector<uint8_t> open;  // reached places
        bool at(double x, double y) const;
    };
    void fly(const rt::Instance& pad, int type, Flight& f) const;
    bool fits(int type, double x, double y) const;
    bool stops_shot(int c, int r) const;
    bool shoots(const Flight& f, const rt::Box& b) const;

    const Geometry& g_;
    rt::Box box_[6];  // each type's wall box about the craft's origin (index 1 to 5)
    std::vector<Flight> flights_;
};

}  // namespace game::roomcheck
