// Shooters: fixed guns that fire on their own clocks at nothing in particular. Drip shooters
// let a fireball fall from the ceiling (or rise from the floor) once per loop of their
// animation; the cannon fires the common enemy bullet straight down, or left when turned; the
// point shooter fires bouncing shots that zigzag between platforms; the spinner sprays a ring
// of bullets, turning after every volley. None takes hits or hurts by touch; the fireball hurts
// as an instant-death hazard and the bullets as every enemy bullet does.
#pragma once

#include <string>
#include <vector>

#include "game/stage/obstacles.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

inline constexpr const char* kSprShooterV = "spr_shooter_v";
inline constexpr const char* kSprShooterVU = "spr_shooter_v_u";
inline constexpr const char* kSprShooterFireball = "spr_shooter_fireball";
inline constexpr const char* kSprShooterFireballTrail = "spr_shooter_fireball_trail";
inline constexpr const char* kSprCannon = "spr_cannon";
inline constexpr const char* kSprShooterPoint = "spr_shooter_point";
inline constexpr const char* kSprSpinner1 = "spr_spinner1";
inline constexpr const char* kSprSpinner1Base = "spr_spinner1_base";
inline constexpr const char* kSprSpinner1Gun = "spr_spinner1_gun";

// Sprites by their fixed numbers.
constexpr rt::SpriteId kCannonBullet = 437, kSpinnerBullet = 441, kPointBullet = 676,
                       kPointBulletTrail = 663;
constexpr rt::SpriteId kFireballDebris[] = {9, 12, 25};
constexpr rt::SpriteId kCannonDebris1 = 10, kCannonDebris2 = 22;
constexpr rt::SpriteId kPointDebris1 = 26, kPointDebris2 = 10;
constexpr rt::SpriteId kSpinnerDebris1 = 25, kSpinnerDebris2 = 26;

// Drip shooters and their fireballs.
constexpr double kDripAnim = 0.15, kDripAnimPerSkill = 0.05;  // frames a frame
constexpr double kDripDy = 16;  // px from the shooter to a new fireball
constexpr double kFireballDepth = 25;
constexpr double kFireballSpeed = 2;       // px a frame
constexpr double kFireballBurstDepth = 3;  // px into a platform before it bursts
constexpr int kFireballPieces = 20;
constexpr double kFireballPieceSpeed = 1, kFireballPieceSpeedRange = 1;
constexpr double kFireballPieceDir = 45, kFireballPieceDirRange = 90;  // upwards fan
constexpr int kFireballTrailEvery = 3;
constexpr double kFireballTrailDx = 5, kFireballTrailDy = -5;
constexpr double kFireballTrailSpeed = 0.5, kFireballTrailDir = 70, kFireballTrailDirRange = 40;
constexpr double kFireballTrailGravity = 0.03, kFireballTrailAnim = 0.5;

// The cannon.
constexpr double kCannonEvery[3] = {50, 43, 36};  // frames between shots by skill
constexpr double kCannonTurnedFactor = 1.5;
constexpr double kCannonTurned = 270;  // the placed angle that fires left
constexpr double kCannonBulletSpeed = 3.9;
constexpr double kCannonMuzzle = 16;  // px from its origin to the muzzle
constexpr double kCannonRestFrame = 3, kCannonRecoil = 0.25;
constexpr int kCannonSmoke = 6;
constexpr double kCannonSmokeSpread = 32, kCannonSmokeOut = 22, kCannonSmokeOutRange = 3;
constexpr double kCannonSmokeFrames = 3, kCannonSmokeAnim = 0.5;

// The point shooter.
constexpr double kPointEvery = 75, kPointEveryLow = 110, kPointFirst = 30;
constexpr double kPointBulletSpeed = 1;
constexpr double kPointMuzzleDx = 6, kPointMuzzleDy = -12;
constexpr double kPointLevelStep = 5;  // px a level shot starts above or below the muzzle
constexpr double kPointAnim = 0.5;

// The spinner.
constexpr double kSpinnerAngD = 10, kSpinnerEvery = 9, kSpinnerGuns = 3, kSpinnerMaxGuns = 36;
constexpr double kSpinnerBulletSpeed = 3;
constexpr double kSpinnerGunReach = 7, kSpinnerGunSide = 10;  // px and degrees
constexpr double kSpinnerAnim = 0.5;

// `o_shooter_v` (down) and `o_shooter_v_u` (up when upright): a fireball at each animation loop.
class DripShooter : public ObstacleBase {
  public:
    void on_create() override;
    void on_animation_end() override;
};

class DripShooterUp : public DripShooter {
  public:
    void on_create() override;
    void on_animation_end() override;
};

// `o_shooter_bull`: moves by its own vertical speed; bursts 3 px into a platform it meets
// going down (debris on the top, upwards) or going up (debris under the underside, downwards).
class Fireball : public rt::Instance {
  public:
    double step = 0;
    void on_step() override;
    void on_outside_room() override;
};

// `o_shooter_v2`.
class Cannon : public ObstacleBase {
  public:
    double canshootmax = 0;
    double canshoot = 0;
    double bulletspeed = kCannonBulletSpeed;
    rt::SpriteId bulletspr = kCannonBullet;
    rt::SpriteId bullettrail = rt::kNone;

    void on_create() override;
    void on_step() override;
    bool turned() const;
};

// `shooter_point`.
class ShooterPoint : public ObstacleBase {
  public:
    double canfiremax = kPointEvery;
    double canfire = kPointFirst;
    rt::SpriteId bulletspr = kPointBullet, bullettrail = kPointBulletTrail;
    double bulletspeed = kPointBulletSpeed;
    rt::SpriteId bulletdebris1 = kPointDebris1, bulletdebris2 = kPointDebris2;
    double firedir = 1;
    double type = 0;

    void on_create() override;
    void on_step() override;
};

// `o_spinner1`.
class Spinner : public ObstacleBase {
  public:
    double ang = 0;
    double angd = kSpinnerAngD;
    double canfiremax = kSpinnerEvery;
    double canfire = kSpinnerEvery;
    double fireno = kSpinnerGuns;
    rt::SpriteId bulletspr = kSpinnerBullet;
    double bulletspeed = kSpinnerBulletSpeed;
    rt::SpriteId bullettrail = rt::kNone;
    rt::SpriteId bulletdebris1 = kSpinnerDebris1, bulletdebris2 = kSpinnerDebris2;
    std::vector<rt::Handle> gun;  // three sprite holders a gun: side, side, middle

    void on_create() override;
    void on_step() override;

  private:
    int guns_ = 0;
    void place_guns();
};

void register_shooter_kinds(rt::KindRegistry& kinds);

}  // namespace game
