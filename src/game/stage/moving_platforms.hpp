// Moving platforms (`plat_move1`, found through `plat_move_base`): a platform that shuttles
// left and right along a rail between the nearest solids at its height, easing in and out at
// each end. In its begin step it publishes in `moving` how far it travels this frame; its end
// step then moves it by that much, so a rider that adds `moving` in its step keeps its place.
#pragma once

#include "game/stage/platforms.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

inline constexpr const char* kSprPlatMove1 = "spr_plat_move1";
inline constexpr const char* kSprPlatMoveRail = "spr_plat_move_rail";
inline constexpr const char* kSprProbe8 = "spr_probe8";  // an 8 x 8 measuring mask

constexpr double kPlatMoveSpeed = 1.5;  // px a frame: the default top speed
constexpr double kPlatMoveAccel = 0.1;  // px a frame, each frame
constexpr double kPlatMoveMargin = 26;  // px from a bound at which the push reverses
constexpr double kPlatMoveProbe = 8;    // px a step of the probes that find the bounds
constexpr double kPlatMoveLeftIn = 3;   // px the left bound lies inside the solid's face
constexpr double kPlatMoveRightIn = 4;  // px the right bound lies inside the solid's face
constexpr double kPlatMoveRailOut = 5;  // px the rail reaches past each bound
constexpr double kRailCell = 8;         // px of one rail section
constexpr double kRailDepth = 15, kRailEndDepth = 14, kRailMarkerDepth = 14;
constexpr double kRailFrame = 1, kRailMarkerFrame = 2, kRailEndFrame = 3;

// A moving platform. Rooms set `gap` and `maxspeed`.
class MovingPlatform : public Platform {
  public:
    double lx = -1, rx = -1;  // travel bounds; -1 until the first begin step finds them
    double maxspeed = kPlatMoveSpeed;
    double gap = 0;  // px more kept from each bound
    double hspd = 0;
    double accel = kPlatMoveAccel;
    double dir = 1;  // the side it is pushed towards
    double margin = kPlatMoveMargin;
    rt::Handle myShadow = rt::kNoone;  // the marker light on the rail

    void on_create() override;      // the platform defaults, then the fields above
    void on_begin_step() override;  // bounds on the first call; then the push and `moving`
    void on_end_step() override;    // the move, and the marker follows
};

// Finds the bounds and lays the rail, its left end and the marker. Marches an 8 x 8 mask (its
// left edge at its x) left from just outside the platform's left edge and right from just
// outside its right edge, 8 px a step, to the first solid met: `lx` 3 px right of its right face,
// `rx` 4 px left of its left face (a march that leaves the room: its edge). Run once, by the first
// begin step.
void moving_platform_bounds(MovingPlatform& p);

// The push: towards the right once the platform's left edge is within `margin` of `lx`,
// towards the left once its right edge is within `margin` of `rx` (the left test wins when
// both hold); then `hspd` changes by `accel` that way, held within `maxspeed` (a negative
// one read as its size), and `moving`
// becomes `hspd`. Turning on the edges, not the x, keeps a platform of any width clear of
// the walls: each edge turns back more than 14 px inside its bound.
void moving_platform_push(MovingPlatform& p);

// The platform's left and right edges in the room (its sprite's box with its scale).
double moving_platform_left(const MovingPlatform& p);
double moving_platform_right(const MovingPlatform& p);

// Registers `plat_move_base` and `plat_move1` with their settings.
void register_moving_platform_kinds(rt::KindRegistry& kinds);

}  // namespace game
