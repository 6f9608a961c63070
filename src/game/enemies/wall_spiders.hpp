// The wall spiders `spider1` and `spider2`: they cling to a wall or a ladder and climb up and
// down it. Calm, they creep now and then to a random height of their climbing range; alerted,
// they climb faster to heights close to the player's and fire aimed shots at a steady rate.
// The two kinds differ only in their shots; every other spider made in a stage (the first,
// the third, ...) takes the other look and the other shot trail.
//
// The climbing range is measured when the spider is made: along a wall, the wall's ends 20 px
// in; on a ladder, the platforms above and below, 20 px clear. A range shorter than those
// margins collapses to the placed height. A spider placed on neither a wall nor a ladder is
// reported when its room starts and stays at its placement (it still aims and fires).
#pragma once

#include "game/enemies/enemy_base.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

inline constexpr const char* kSprWallSpider = "spr_wall_spider";
inline constexpr const char* kSprWallSpider1a = "spr_wall_spider1a";
inline constexpr rt::SpriteId kSprWallSpiderShot = 672, kSprSpiderTrail = 663;
inline constexpr rt::SpriteId kSprSpiderTrailAlt = 664;

class WallSpider : public EnemyParent {
  public:
    double bulletsprite = kSprWallSpiderShot, bullettrail = kSprSpiderTrail;
    double bulletspeed = 1.5;
    double bulletdebris1 = 22, bulletdebris2 = 23;
    double origy = 0, u = 0, d = 0, targy = 0;
    double canmove = 0, canmovemax = 120;
    double walkspeed = 0.5, runspeed = 1;
    bool no_mount = false;      // on neither a wall nor a ladder when it was made
    void on_create() override;  // spider1_init, and spider2_init for spider2
    void on_room_start() override;
    void on_step() override;  // spider1_step
};

// A hurting hit: alerted, a hit off; at none left an explosion of 24 and the spider gone.
void spider1_hit(EnemyParent& e, bool hurt);

// Registers `spider1` and `spider2`.
void register_wall_spider_kinds(rt::KindRegistry& kinds);

}  // namespace game
