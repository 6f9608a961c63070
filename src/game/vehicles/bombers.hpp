// The bomber (`v_bomber`) and the shuttle (the same kind with `shuttle` 1): slow craft that
// hover and drift. The bomber drops two shots straight down from guns on a rotor turning about
// its hull; the shuttle has no guns and shows four turning engines. Both unfold over their
// first 60 frames and, landing, fold and stop their rotor (the shuttle its engines) near 0
// before they set down.
#pragma once

#include <array>

#include "game/vehicles/craft.hpp"
#include "runtime/kind.hpp"

namespace game {

inline constexpr const char* kSprVBomber = "spr_v_bomber";
inline constexpr const char* kSprVShuttle = "spr_v_shuttle";
inline constexpr const char* kSprVBomberGun = "spr_v_bomber_gun";
inline constexpr const char* kSprVShuttleEngine = "spr_v_shuttle_engine";
inline constexpr const char* kSprVFireVert =
    "spr_v_fighter_fire_vert";  // a downward or upward shot
inline constexpr const char* kSprGunflash2 = "spr_gunflash2";

// The bomber's flight, px a frame and px a frame each frame.
constexpr double kBomberXsMax = 2, kBomberYsMax = 2, kBomberFallMax = 2;
constexpr double kBomberThrust = 0.25, kBomberMove = 0.2, kBomberDecel = 0.2;
constexpr double kBomberReload = 10;  // frames between volleys
// The shuttle's, from its first step.
constexpr double kShuttleXsMax = 1.25, kShuttleThrust = 0.2, kShuttleMove = 0.1;
constexpr double kBomberBarHeight = 16;  // px above the craft the life bar eases to
constexpr double kBomberViewBelow = 32;  // px below the craft the camera rests
constexpr double kBomberLead = 20;       // px the camera leads sideways at speed
constexpr double kBomberLookDown = 100, kBomberLookUp = 20;  // px, sinking or climbing fast
constexpr double kBomberLookSpeed = 1;             // px a frame beyond which the camera leads
constexpr double kRotorTurn = 5;                   // degrees a frame
constexpr double kRotorHalf = 180;                 // the rotor's angle runs over half a turn
constexpr double kRotorRest = 10;                  // within this of 0 (or 180) a landing stops it
constexpr double kGunRadius = 10, kGunCentre = 1;  // px: offset = centre - radius cos(rot)
constexpr double kUnfoldFrames = 6;                // the hull's last unfolded frame
constexpr double kUnfoldRate = 0.1, kFoldRate = 0.25;  // frames a frame
constexpr double kBomberShotSpeed = 4;                 // px a frame, down
constexpr double kBomberShotDrop = 1;                  // px below the craft's y
constexpr double kBomberFlashDx = 2, kBomberFlashAngle = -90;

class VBomber : public Craft {
  public:
    double shuttle = 0;  // 1: the shuttle (set by the pad)
    double rot = 0, rots = kRotorTurn;
    double gun1x = 0, gun2x = 0;
    std::array<double, 4> enginea{0, 90, 180, 270};
    std::array<double, 4> enginex{};
    bool spinstop = false;

  protected:
    void kind_init() override;
    void kind_step() override;
    void kind_draw() override;
    bool may_fire() const override { return shuttle != 1; }
    void volley() override;
};

void register_bomber_kinds(rt::KindRegistry& kinds);

}  // namespace game
