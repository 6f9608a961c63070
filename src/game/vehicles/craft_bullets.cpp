#include "game/vehicles/craft_bullets.hpp"

#include "game/combat/explosions.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "runtime/world.hpp"

namespace game {

void VBullet::on_create() {
    lazer_init(*this);
    debris1 = kVBulletDebris1;
    debris2 = kVBulletDebris2;
    trail = rt::kNone;
    dir = 0;
    sfx = 1;
    player = 1;
}

// The enemy test looks where the bullet was when its step began: a burst on a wall backs the
// bullet out of the wall, and the enemy set into that wall is still hit.
void VBullet::on_step() {
    rt::World& w = world();
    const double hx = x, hy = y;
    lazer_step(*this);
    rt::Instance* hit = w.instance_place(*this, hx, hy, kEnemyParent);
    EnemyParent* e = as_enemy(hit);
    if (!e) return;
    if (hspeed() > 0)
        dir = 1;
    else if (hspeed() < 0)
        dir = -1;
    else
        dir = w.random().choose({-1.0, 1.0});
    enemy_hit(*e, true, dir);
    lazer_explode(*this, direction() + kVBulletBurstTurn, kVBulletBurstRange, debris1, debris2,
                  static_cast<int>(expsz));
    w.destroy(this);
}

void register_craft_bullet_kinds(rt::KindRegistry& kinds) {
    bind<VBullet>(kinds, kVBullet);
}

}  // namespace game
