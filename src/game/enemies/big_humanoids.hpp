// The big humanoids: heavy walkers that pace the platform they stand on one pixel every three
// frames, between the nearest walls and the ends of the platform (measured once, in their
// create). Seen, they stop turning at the ends of their walk and fire at a player in front of
// them: `big_humanoid1` a straight laser within a narrow cone, `big_humanoid2` a bouncing
// grenade at whatever angle (it sees only within 100 px of probe path).
//
// Alert: kAlertFull on sight; counted down by one a frame and dropped to 0 below 400, so one
// sighting keeps a humanoid alert 200 frames; it fires only in the first 100 of them. A hit
// does not raise it: the after-hit window lets the probe see at any range.
#pragma once

#include "game/enemies/enemy_base.hpp"
#include "game/kinds.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"

namespace game {

inline constexpr const char* kSprBuzzLazer = "spr_buzz_lazer";
inline constexpr rt::SpriteId kSprBuzzLazerTrail = 678;

class BigHumanoid : public EnemyParent {
  public:
    double movel = 0, mover = 0;  // the ends of its walk, measured in its create
    double canmove = 0, canmovemax = 3;
    double maxfireang = 20;  // half-width of the laser cone, degrees
    double firetype = 1;     // 1 the laser; 2 the grenade

    void on_create() override;
    void on_step() override;
};

// Hit on both kinds: one hit off; at the last 8 px up and an explosion of 24 there; otherwise
// it turns to face the player.
void bighumanoid_hit(EnemyParent& e, bool hurt);

void register_big_humanoid_kinds(rt::KindRegistry& kinds);

}  // namespace game
