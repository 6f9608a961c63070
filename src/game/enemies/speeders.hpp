// The speeders and the bouncy mine.
// - `speeder1`: a ground racer on sprung suspension that cruises back and forth, sees only
//   straight ahead at its own height, and on sighting the player (or a hit) charges at up to
//   6 px a frame, lobbing shots upward whenever it passes under the player. It turns at the
//   turn-back markers and the room's margins, and bounces off walls without turning.
// - `speeder2`: a heavier hovering mine layer; once alerted it lifts a few pixels and shuttles
//   between the ends of its stretch of floor, dropping a `bounce_mine` whenever it passes the
//   player. Its stretch is measured when it is made; one shorter than its margins collapses to
//   its placement (it stays there, still dropping mines). One with no platform under it is
//   reported when its room starts.
// - `bounce_mine`: thrown backward, it bounces along the platforms, rolls toward the player's
//   side and explodes after about two seconds, at a wall, or when shot twice; it explodes
//   however it is destroyed in play.
// Both speeders face the way their placed horizontal scale points.
#pragma once

#include "game/enemies/enemy_base.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

inline constexpr const char* kSprSpeeder1 = "spr_speeder1";
inline constexpr const char* kSprSpeeder2 = "spr_speeder2";
inline constexpr const char* kSprBounceMine = "spr_bounce_mine";
inline constexpr rt::SpriteId kSprSpeederShot = 672, kSprSpeederTrail = 665;

class Speeder1 : public EnemyParent {
  public:
    double xs = 0, ys = 0;
    double movespd = 2, moveaccel = 0.1, chargespd = 6, chargeaccel = 0.3;
    double charging = 0;
    double basey = 0, origx = 0;
    double noturn = 0;
    double bulletspr = kSprSpeederShot, bullettrail = kSprSpeederTrail, bulletspeed = 2;
    double bulletdebris1 = 23, bulletdebris2 = 22;
    void on_create() override;  // speeder1_init
    void on_step() override;    // speeder1_step
};

class Speeder2 : public EnemyParent {
  public:
    double chargespd = 3, chargeaccel = 0.15;
    double origy = 0, height = 0, height_max = 5;
    double canmine = 0, canminemax = 30;
    double movel = 0, mover = 0;  // the ends of its stretch
    bool no_platform = false;
    void on_create() override;  // speeder2_init
    void on_room_start() override;
    void on_step() override;  // speeder2_step
};

class BounceMine : public EnemyParent {
  public:
    double step = 0, step_die = 120;
    double speedw = 0, accel = 0.1;
    void on_create() override;   // bouncymine_init
    void on_step() override;     // bouncymine_step
    void on_destroy() override;  // bouncymine_explode, then the base's
};

// A hurting hit on either speeder: it bounces on its suspension, is alerted and loses a hit;
// at none left it explodes at its explosion size and is gone.
void speeder_hit(EnemyParent& e, bool hurt);
// A hurting hit on a mine: a hit off; at none left it is destroyed (and so explodes).
void bouncymine_hit(EnemyParent& e, bool hurt);

// Registers the speeders and the mine.
void register_speeder_kinds(rt::KindRegistry& kinds);

}  // namespace game
