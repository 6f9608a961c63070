// The hover tanks: `hover1` and `hover2` float a few pixels over the platform below them and
// patrol it from end to end, bobbing, turning at walls and at the platform's edges. Alerted,
// they fire single shots held within a narrow cone around their heading and now and then turn
// to face the player; a hit turns them toward the player and lifts them for two seconds.
// `hover2` is shielded while calm (it drifts to a stop, only flashes its shield when shot and
// notices the player only from close by) and opens the shield while alerted.
//
// The ground is found once, when the tank is made: the first platform its mask meets going
// down, marched in steps no taller than the mask so that no platform is stepped over. A tank
// with no platform below is reported when its room starts and hovers over the room's bottom.
#pragma once

#include "game/enemies/enemy_base.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

inline constexpr const char* kSprHover1 = "spr_hover1";
inline constexpr rt::SpriteId kSprHover2 = 148, kSprHover2Shield = 149;
inline constexpr rt::SpriteId kSprShotHover = 671, kSprShotSmallPink = 667;

class HoverTank : public EnemyParent {
  public:
    double canshield = 0;  // 1: the shield is up whenever calm
    double spr_normal = rt::kNone, spr_shield = rt::kNone;
    double flip = 1;  // 1: the sprite is mirrored to the heading
    double ypos = 0;  // top of the platform it hovers over
    double heightbase = 6, heighthov = 18, height = 6;
    double hover = 0, hovermax = 120;  // frames left raised; what a hit sets
    double hs = 0, hsmax = 1, hsa = 0.1;
    double ang = 0, angs = 6;  // bob, degrees and degrees a frame
    double bulletspr = kSprShotHover, bulletspeed = 2;
    double range = 5;  // half-width of the fire cone around the heading, degrees
    double canturn = 0, canturnmax = 150;
    bool no_ground = false;  // no platform below it when it was made

    void on_create() override;  // hover_init, or hover2_init after it
    void on_room_start() override;
    void on_step() override;  // hover_step
};

// A hurting hit on an unshielded tank: a hit off; at none left an explosion of 16 with white
// debris and the tank gone; otherwise it turns toward the player, rises and is alerted.
void hover_hit(EnemyParent& e, bool hurt);

// The direction a tank heading `dir` (1 right, -1 left) fires toward a target at `aim`
// degrees: held within `range` degrees of its heading, so it always shoots ahead. In 0..360.
double hover_fire_direction(double aim, double dir, double range);

// Registers `hover1` and `hover2` with the settings `hsmax` and `range`.
void register_hover_tank_kinds(rt::KindRegistry& kinds);

}  // namespace game
