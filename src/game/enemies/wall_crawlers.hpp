// The wall crawlers: enemies that slide inside a small box the room gives them (typically
// along a wall face), one pixel a frame on each axis toward a target point, never stopped by
// solids. Seen, they follow the player's height inside their box, now and then move to a new
// x in it, and fire: `wallcrawler1` aimed volleys of two, three and one shots, `wallcrawler2`
// a turning ring of six (with a life bar).
//
// Room settings: `l`, `r`, `u`, `d` (the box's extents left, right, above and below the
// placed position; a crawler missing one is reported and keeps 0 there, a negative one is
// reported and read as 0), `spd` and, for `wallcrawler2`, `fireangs` (-1 turns the ring the
// other way). Alert: kAlertFull on sight, counted down by one a frame; a hit does not raise it.
#pragma once

#include "game/enemies/enemy_base.hpp"
#include "game/kinds.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"

namespace game {

inline constexpr const char* kSprBulletOrange = "spr_bullet_orange";
inline constexpr const char* kSprBulletBlue = "spr_bullet_blue";

class WallCrawler : public EnemyParent {
  public:
    double l = 0, r = 0, u = 0, d = 0;  // extents from the room; edges from the first step on
    double spd = 1;
    double step = 0;
    double origx = 0, origy = 0, targx = 0, targy = 0;
    double offsety = 0, offsetchg = 0, xchg = 0;
    double firepatt = 0;
    double fireang = 1, fireangs = 1;

    void on_create() override;
    // Checks the box the room gave it.
    void on_room_start() override;
    void on_step() override;
};

// Hit on both kinds: one hit off; below 0 the explosion (24, or 32 for wallcrawler2) and the
// crawler gone, so it dies on its hits + 1-th hurting hit.
void wall_crawler_hit(EnemyParent& e, bool hurt);

void register_wall_crawler_kinds(rt::KindRegistry& kinds);

}  // namespace game
