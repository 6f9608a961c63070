// Basic identifiers and small value types shared by every part of the runtime.
#pragma once

#include <cstdint>

namespace rt {

// Instance handles are unique for the whole run and are never 0 or -1.
using Handle = int;
constexpr Handle kNoone = -1;

// Resources (kinds, sprites, sounds, rooms) are addressed by fixed numbers.
using KindId = int;
using SpriteId = int;
using SoundId = int;
using RoomId = int;
constexpr int kNone = -1;

// Number of alarm clocks each instance owns.
constexpr int kAlarmCount = 4;

struct Rgb {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};

// Half-open box in room pixels: a point p is inside when x1 <= p.x < x2 and y1 <= p.y < y2.
struct Box {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool overlaps(const Box& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
    bool contains(double px, double py) const { return px >= x1 && px < x2 && py >= y1 && py < y2; }
    bool empty() const { return !(x1 < x2 && y1 < y2); }
};

}  // namespace rt
