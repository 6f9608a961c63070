// The bouncers. The spring bouncers (`bouncer1` and its children `bouncer2`, `bouncer3`) are
// bodies on a spring leg: seen or shot, they leap at the player in high arcs, land only on
// platforms (falling fast enough), throw a fan of slow arcing shots upward at every landing
// and wobble on their spring after it; one standing over a ladder jumps even unseen. Their
// spring is their part, placed under them every frame and gone with them. One that falls below
// the room is destroyed as if shot down (spring too), so the stage can still clear; one placed
// off a platform falls onto the one below.
//
// `bouncer4` flies diagonally inside a box bounded by the solids around its placed position,
// bouncing off the box's edges. Once it has seen the player it flies at top speed for good,
// keeps the teleport pad nearest to where it was made closed, and fires a backward fan
// whenever it is in the upper half of its box. A room may give its `dir` (45 or 135; any other
// value is reported and replaced by one of them at random).
//
// Alert: kAlertFull on sight or, for the spring bouncers, on a hit; the spring bouncers count
// it down and jump while it stays above 500; `bouncer4` never counts it down.
#pragma once

#include "game/enemies/enemy_base.hpp"
#include "game/kinds.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

inline constexpr const char* kSprBouncer1Spring = "spr_bouncer1_spring";
inline constexpr const char* kSprBouncer2Spring1 = "spr_bouncer2_spring1";
inline constexpr const char* kSprBouncer3Spring = "spr_bouncer3_spring";
inline constexpr const char* kSprDebrisWhiteSmall = "spr_debris_white_small";
// The landing masks: a band under the body deep enough that a fall at the top fall speed
// cannot pass a platform between two frames.
inline constexpr rt::SpriteId kSprBouncerLand = 165, kSprBouncer3Land = 170;

class SpringBouncer : public EnemyParent {
  public:
    rt::Handle mySpring = rt::kNone;
    double spy = -8;
    double bulletsprite = 662, bullettrail = rt::kNone, bulletspeed = 2;
    double bulletdebris1 = 22, bulletdebris2 = 23;
    double xs = 0, ys = 0, grav = 0.12, jumpsp = 4, jumping = 0, jumpbase = 0, maxsx = 2;
    rt::SpriteId landmask = kSprBouncerLand;
    double osc = 0, oscperc = 0, oscpercs = 0.01, oscm = 0, oscy = 0;
    double footing_checked = 0;  // 1 once its first step looked for a platform under it

    void on_create() override;
    void on_step() override;
};

class Bouncer4 : public EnemyParent {
  public:
    double lw = 0, rw = 0, uw = 0, dw = 0;  // the box of its position
    double spd = 0, maxspd = 1.25, accel = 0.05;
    rt::Handle myTeleport = rt::kNone;
    double bulletspr = 682, bullettrail = rt::kNone, bulletspeed = 1.75;
    double bulletdebris1 = 23, bulletdebris2 = 10;
    double firey = 0;

    void on_create() override;
    // Checks the direction the room gave it.
    void on_room_start() override;
    void on_step() override;
};

// Hit on the spring bouncers: one hit off and the alert raised; at the last an explosion of 24
// and the bouncer gone with its spring.
void bouncer_hit(EnemyParent& e, bool hurt);
// Hit on bouncer4: one hit off; at the last an explosion of 48 and it is gone (its pad opens
// again by itself).
void bouncer4_hit(EnemyParent& e, bool hurt);

void register_bouncer_kinds(rt::KindRegistry& kinds);

}  // namespace game
