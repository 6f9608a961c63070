// Saws: spinning blades on fixed paths that hurt as instant-death hazards. The swinging saw
// `o_saw1` swings sideways ("H") or up and down ("V"), circles ("R") or runs a rectangle ("M"),
// and can make evenly spaced copies of itself on the same path; the square saw
// `o_saw_square1` runs a rectangle of given side lengths. Every saw speed is multiplied by the
// stage's saw factor (saw_speed_mult); default speeds are also scaled by skill in the create.
#pragma once

#include <string>

#include "game/stage/obstacles.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"

namespace game {

inline constexpr const char* kSprSaw1 = "spr_saw1";
inline constexpr const char* kSprSawSquare1 = "spr_saw_square1";

constexpr double kSawRad = 64;     // px: swing amplitude or circle radius
constexpr double kSawSpd = 2;      // degrees a frame (px a frame for "M")
constexpr double kSawAng = 90;     // start angle, degrees
constexpr double kSawMvdir = 12;   // px: half the height of an "M" rectangle
constexpr double kSawAdjust = 12;  // px: an "M" rectangle's centre from the placed y
constexpr double kSawAnimSpeed = 0.5;
constexpr double kSawSquareSpd = 3;  // px a frame

// `o_saw1`.
class Saw : public ObstacleBase {
  public:
    std::string type = "H";
    double rad = kSawRad;
    double spd = kSawSpd;
    double ang = kSawAng;
    double origx = 0, origy = 0;
    double dup = 0;
    double dir = 0;  // "M": current heading, 0 right, 90 up, 180 left, 270 down
    double mdir = 1;
    double mvdir = kSawMvdir;
    double adjust = 1;

    void on_create() override;
    void on_step() override;

  private:
    bool known_type_ = true;
    void step_m();
    void make_copies();
};

// `o_saw_square1`: runs its sides one after another, counterclockwise on screen from the
// room's `dir` (right, up, left, down); a negative speed runs the same sides the other way.
class SawSquare : public ObstacleBase {
  public:
    double dir = 0;
    double h = 0, v = 0;
    double spd = kSawSquareSpd;
    double trav = 0;  // px run on the current side

    void on_create() override;
    void on_step() override;
};

void register_saw_kinds(rt::KindRegistry& kinds);

}  // namespace game
