// Every craft's shot (`v_bullet`): flies straight at the speed its craft gives it, bursts on
// walls and platforms as an enemy bullet does, never scaled by the skill, and gives the first
// enemy it touches one hurting hit (also in the frame it burst on a wall, so an enemy set
// into a wall can be shot). It is a kind of its own, not an enemy bullet: nothing that meets
// enemy bullets (the hero, the craft) meets it.
#pragma once

#include "game/combat/bullets.hpp"
#include "runtime/kind.hpp"

namespace game {

inline constexpr rt::SpriteId kVBulletDebris1 = 9, kVBulletDebris2 = 22;
constexpr double kVBulletBurstTurn = 90, kVBulletBurstRange = 180;  // degrees

class VBullet : public LazerFire {
  public:
    double dir = 0;  // the hit direction handed to the enemy

    // The enemy bullet's defaults, then its own: debris, no trail, a plain impact sound, a
    // player's shot.
    void on_create() override;
    // The enemy bullet's step, then the enemy test.
    void on_step() override;
};

void register_craft_bullet_kinds(rt::KindRegistry& kinds);

}  // namespace game
