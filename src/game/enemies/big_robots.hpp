// The big robots: heavy flyers with a life bar and an explosion of 64. Three of them
// (`big_robot_1_1`, `big_robot_1_2`, `big_robot_5_1`) hop like the hop floaters, once alerted,
// at most 100 px at a time to points near the player inside their box, and fire a tight fan
// downward, a weaving fan aimed at the player, or a bomb that splits on the first platform it
// meets. `big_robot_7_1` flies a wide ellipse measured from the solids around its placement and
// alternates, while alerted, between two weaving streams and a dense downward fan.
#pragma once

#include "game/enemies/big_floaters.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/kinds.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

inline constexpr const char* kSprBulletBlueLarge = "spr_bullet_blue_large";
inline constexpr const char* kSprBulletOrangeLarge2 = "spr_bullet_orange_large2";
inline constexpr rt::SpriteId kSprBomb = 682;

// A hopping big robot: the floaters' hop, hops clamped to `maxmove`.
class HopRobot : public HopFlyer {
  public:
    double firetype = 1;
    double rotfire = 0, rotfiresp = 2;  // the weave, degrees and degrees a volley
    double bulletsplit = rt::kNone, bulletsplitdebris1 = 9, bulletsplitdebris2 = 22;
    void on_create() override;
    void on_step() override;
};

// `big_robot_7_1`: the ellipse with half-width `l` and height `u` (measured at its create: 20
// px clear of the solid on its left, and of the one on its right where that is nearer; 40 px
// below the solid above) and its two fire modes.
class BigRobot7 : public EnemyParent {
  public:
    double step = 0;
    double origx = 0, origy = 0;
    double l = 0, u = 0, d = 0;
    double spd = 0, normspd = 0.2, alertspd = 2, accel = 0.05, ang = 0;
    double fire_mode = 0, fire_mode_next_max = 180, fire_mode_next = 180, fire_pause = 0;
    double fireang = 0;
    bool placed_too_close = false;  // its measured box came out below 0
    void on_create() override;
    void on_room_start() override;
    void on_step() override;
};

// Hit on the hopping robots: one hit off; at the last an explosion of 64 and the robot gone.
void big_robot_hit(EnemyParent& e, bool hurt);

// Registers the big robots.
void register_big_robot_kinds(rt::KindRegistry& kinds);

}  // namespace game
