// Hazards that simply move and hurt by touch (as instant-death hazards): up-down blocks that
// drop from their placed height to the floor and rise again, resting between moves for the
// waits of their pattern; road vehicles that drive across or up and down the stage for ever,
// coming back on the far side; the left-right mover that shuttles between two solids; and mines
// that bob in place or circle a point. None of them follows the obstacle clock.
#pragma once

#include <array>
#include <string>

#include "game/stage/obstacles.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

inline constexpr const char* kSprUpdown1 = "spr_updown1";
inline constexpr const char* kSprCarSwish = "spr_car_swish";
inline constexpr const char* kSprCarSwishV = "spr_car_swish_v";

// Jet puff sprites by their fixed numbers.
constexpr rt::SpriteId kJetPuff = 385, kJetPuffSmall = 386;

// Up-down blocks.
constexpr double kUpdownRise = 2;                    // px a block is moved up when made
constexpr double kUpdownFoot = 8;                    // px from its origin down to its bottom edge
constexpr double kUpdownSpd = 4, kUpdownSpdLow = 3;  // px a frame, before the skill factor
constexpr double kUpdownWait = 2;      // tens of frames for a character that is no digit
constexpr double kUpdownTimeSpd = 10;  // frames a unit of wait
constexpr double kUpdown3Offset = -3;  // px: updown3's lower end
constexpr double kUpdownPuffAnim = 0.5;
constexpr double kPuffSpread = 0.8, kPuffEdge = 0.4;  // shares of the sprite's size
constexpr double kPuffDrift = 4, kPuffDriftMin = 0.7, kPuffDriftRange = 0.3;

// Road vehicles.
constexpr double kVehicleSpd = 4, kVehicleVSpd = 2;  // px a frame
constexpr double kVehicleLowFactor = 0.75;           // at the lowest skill, from the first step
constexpr double kVehicleWrap = 64;                  // px beyond the room before it wraps
constexpr int kVehicleLooks = 6, kVehicleWrapLooks = 4;
constexpr double kVehicleTrailDepth = 8;
constexpr double kVehicleTrailDx = 22, kVehicleVTrailDy = 19;

// The left-right mover.
constexpr double kMoverWidth = 12;  // px, origin at its left edge
constexpr double kMoverSpd = 2, kMoverSpdLow = 1.5;
constexpr double kMoverProbe = 8;
constexpr double kMoverPuffAnim = 0.25;

// Mines.
constexpr double kMineBobSpeed = 3;   // degrees a frame
constexpr double kMineBobHeight = 3;  // px
constexpr double kMineStartAngMax = 350;

// `updown1`, `updown2`, `updown3`.
class Updown : public ObstacleBase {
  public:
    double topy = 0, boty = 0, offsety = 0;
    double spd = 0;
    std::string pat;
    std::array<double, kPatternSteps> zap{};
    double timespd = kUpdownTimeSpd;
    double nextmove = 0;
    double moving = 0;
    double pati = 0;
    double fire = 2;
    rt::SpriteId firespr = kJetPuff;

    void on_create() override;
    void on_step() override;

  protected:
    void init(double offset, double fire_every, rt::SpriteId puff);
};
class Updown2 : public Updown {
  public:
    void on_create() override;
};
class Updown3 : public Updown {
  public:
    void on_create() override;
};

// `vehicle1` (across, by its x scale) and `vehicle_vert` (up against its y scale).
class Vehicle : public ObstacleBase {
  public:
    double spd = kVehicleSpd;
    rt::Handle trail = rt::kNoone;

    void on_create() override;
    void on_step() override;
};
class VehicleVert : public ObstacleBase {
  public:
    double spd = kVehicleVSpd;
    rt::Handle trail = rt::kNoone;

    void on_create() override;
    void on_step() override;
};

// `leftright1`.
class LeftRight : public ObstacleBase {
  public:
    double movel = 0, mover = 0;
    double spd = 0;
    double dir = 1;
    double fire = 2;
    rt::SpriteId firespr = kJetPuffSmall;

    void on_create() override;
    void on_step() override;
};

// `mine1`: bobs around its placed height.
class Mine1 : public ObstacleBase {
  public:
    double origx = 0, origy = 0;
    double ang = 0;
    double angs = kMineBobSpeed;
    double len = kMineBobHeight;

    void on_create() override;
    void on_step() override;
};

// `mine2_move`: circles its placed position; `dup` copies spread evenly on the same circle.
class Mine2 : public ObstacleBase {
  public:
    double origx = 0, origy = 0;
    double ang = 0, spd = 0, rad = 0;
    double dup = 0;

    void on_create() override;
    void on_step() override;

  private:
    void place();
};

void register_mover_kinds(rt::KindRegistry& kinds);

}  // namespace game
