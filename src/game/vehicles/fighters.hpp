// The fighters: the fighter (`v_fighter`) and the second fighter (`v_fighter_2`), fast craft
// that turn to face the way they are steered (unless fire is held) and fire forward, one shot
// or two; and the upward fighter (`v_fighter_up`), which never turns, tilts its hull as it
// moves sideways and fires two shots straight up. The fighters unfold before they can fire and
// fold again to land; the upward fighter fires as soon as its climb is over.
#pragma once

#include "game/vehicles/craft.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

inline constexpr const char* kSprVFighter = "spr_v_fighter";
inline constexpr const char* kSprVFighter2 = "spr_v_fighter_2";
inline constexpr const char* kSprVFighterUp = "spr_v_fighter_up";
inline constexpr const char* kSprVFighterUpTilt = "spr_v_fighter_up_tilt";
inline constexpr const char* kSprVFighterWall = "spr_v_fighter_wall";
inline constexpr const char* kSprVFighter2Wall = "spr_v_fighter_2_wall";
inline constexpr const char* kSprVFighterFire = "spr_v_fighter_fire";
inline constexpr const char* kSprVFlareA = "spr_v_flare_a";
inline constexpr const char* kSprVFlareB = "spr_v_flare_b";
inline constexpr const char* kSprVBomberGunflash = "spr_v_bomber_gunflash";

constexpr double kFighterXsMax = 3, kFighterYsMax = 2, kFighterFallMax = 1.5;
constexpr double kFighterAccel = 0.3, kFighterDecel = 0.2;
constexpr double kFighterUpAccel = 0.4, kFighterUpDecel = 0.4;
constexpr double kFighterStunBrake = 0.05;    // share of the braking while stunned (stun > 1)
constexpr double kFighterUpStunBrake = 0.02;  // the upward fighter's braking while stunned
constexpr double kFighterClimbFrames = 15;
constexpr double kFighterReload = 6;
constexpr double kFighterBarHeight = 18, kFighterBarStart = 8;
constexpr double kFighterUpBarHeight = -6, kFighterUpBarStart = 6;
constexpr double kFighterViewFactor = 40;  // px of camera drop per px a frame of sinking
constexpr double kFighterLead = 80;        // px ahead of the nose
constexpr double kFighterLookSpeed = 1;
constexpr double kFighterUpView = 32, kFighterUpLook = 80;  // the upward fighter looks 48 up
constexpr double kFighterUnfold = 0.25;                     // frames a frame, both ways
constexpr double kFighterUpUnfold = 0.1, kFighterUpLast = 7;
constexpr double kTiltLeft = 0, kTiltLevel = 2, kTiltRight = 4, kTiltRate = 0.25;
constexpr double kShotSpeed = 7;  // px a frame
constexpr double kShotNose = 6;   // px ahead of the fighter's x
constexpr double kShotRise = 2;   // px above its y
// The double shot: 14 px ahead, 1 px up, and its second 3 px further back and 4 px down.
constexpr double kDoubleNose = 14, kDoubleRise = 1, kDoubleBack = 3, kDoubleLow = 4;
constexpr int kShotScatter = 3;  // the nose offset adds 0, 1 or 2 px
constexpr double kUpShotDx = 6, kUpShotRise = 14;
constexpr double kUpFlashLeft = 5, kUpFlashRight = 7, kUpFlashRise = 9;
constexpr double kUpFlashFrames = 3;
constexpr int kShotLooks = 6;      // frames of a shot's sprite
constexpr double kUpBumpSide = 6;  // px beside the upward fighter a side bump sparks
constexpr rt::Rgb kFlareYellow{255, 255, 0}, kFlareOrange{255, 160, 64};  // flare tints

class VFighter : public Craft {
  public:
    double firetype = 1;  // 1 one shot, 2 two
    double sprite_length = 1;
    bool fire_ready = true;

  protected:
    void kind_init() override;
    void kind_step() override;
    double brake() const override;
    void steer(double lr) override;
    bool may_fire() const override { return fire_ready; }
    void volley() override;
};

// The second fighter: the fighter with the double shot and its own wall mask.
class VFighter2 : public VFighter {
  protected:
    void kind_init() override;
};

class VFighterUp : public Craft {
  public:
    rt::SpriteId sprite_norm = rt::kNone, sprite_tilt = rt::kNone;
    double tilt_want = kTiltLevel;

  protected:
    void kind_init() override;
    void kind_step() override;
    void kind_draw() override;
    double brake() const override;
    void steer(double lr) override;
    void volley() override;
    void bounce_vertical() override;
    void bounce_horizontal() override;
};

void register_fighter_kinds(rt::KindRegistry& kinds);

}  // namespace game
