/*
 * Turns the player's contacts with enemies, bullets, hazards and health packs into hits lost or
 * gained, knockback and death. A contact handler works out a push direction and calls
 * player_take_hit, which charges the hit and sets the reaction. player_check_dead then throws the
 * body if no hits remain, so a handler can strike back or burst a bullet in between, while the
 * player still exists. Electrocution and falling off the bottom leave their own remains and go
 * straight to player_lost. p.hits decides life and death; stage.player_hits is a copy refreshed
 * after each change here.
 */
#include "game/combat/player_damage.hpp"

#include <iostream>

#include "game/combat/bullets.hpp"
#include "game/combat/corpses.hpp"
#include "game/combat/effects.hpp"
#include "game/combat/explosions.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"

namespace game {

namespace {

// A health pack has no behaviour of its own; placed without a sprite it shows the pack's.
class HealthPack2 : public rt::Instance {
  public:
    void on_create() override {
        if (sprite_index == rt::kNone) sprite_index = world().sprites().find(kSprHealthPack);
    }
};

// One-shot animation of `sprite` (by name) at (x, y); nothing when the sprite is missing.
void spark(rt::World& w, const char* sprite, double x, double y) {
    const rt::SpriteId spr = w.sprites().find(sprite);
    if (spr == rt::kNone) return;
    if (rt::Instance* t = w.create(kThingEndAnimation, x, y)) {
        t->sprite_index = spr;
        t->image_index = 0;
    }
}

// Direction away from `other`: -1 when it lies to the player's right, else 1.
double away_from(const Player& p, const rt::Instance& other) {
    // Equal x gives 1, so the push is never zero.
    return other.x > p.x ? -1 : 1;
}

// Hands the lost body over to the next life and takes the player out of play.
void player_lost(Player& p) {
    rt::World& w = p.world();
    w.create(kNextLife, p.x, p.y);
    w.destroy(&p);
}

void make_gibs(rt::World& w, double x, double y, rt::SpriteId spr, double frame, double speed,
               double speed_range) {
    rt::Random& r = w.effects_random();
    for (int i = 0; i < kGibCount; ++i) {
        rt::Instance* f = w.create(kFragment, x, y);
        if (!f) return;
        f->sprite_index = spr;
        f->image_index = frame;
        // Holds the frame chosen above; the two batches in player_explode differ by it.
        f->image_speed = 0;
        f->set_motion(kGibDirMin + r.random(kGibDirRange), speed + r.random(speed_range));
    }
}

}  // namespace

// True means the hit landed, even a fatal one. At zero hits this only plays the death sound, so
// the caller must follow up with player_check_dead or its own ending.
bool player_take_hit(Player& p, double direction, EnemyParent* attacker) {
    if (p.destroyed()) return false;
    rt::World& w = p.world();
    GameState& gs = state(w);
    StageState& st = gs.stage;
    // An enemy whose touch costs no hit only shoves the player. A null attacker counts as a
    // harmful hit.
    const bool melee = attacker && attacker->hurt_player_on_collision == 0;

    if (w.count(kEnemyParent) == 0) return false;  // the stage is won
    if (!melee) {
        if (p.body.shield > 0) return false;
        // Counted even under the invincible switch, which only keeps p.hits from dropping. A
        // shielded contact has already returned.
        st.hits_taken += 1;
        if (!gs.sw.invincible) p.hits -= 1;
    } else if (p.body.can_melee > 0) {
        return false;
    }
    st.player_hits = p.hits;
    st.play_ladder = 0;

    rt::Random& r = w.effects_random();
    if (!melee)
        spark(w, kSprPlayerHitEffect, p.x + kHitEffectDx + r.random(kHitEffectDxRange),
              p.y + kHitEffectDy - r.random(kHitEffectDyRange));

    if (p.hits > 0) {
        p.sprite_index = p.body.hitspr;
        p.image_index = 0;
        p.body.ys = kKnockbackRise;
        p.body.mode = MODE_HIT;
        p.body.xs = direction;
        if (!melee) {
            p.hiteffect = p.hiteffectmax;
            gs.screenshake = kHitScreenshake;
            // Only a harmful hit raises the shield, which makes later ones return early while it
            // lasts. Shoves are held off by can_melee instead.
            p.body.shield = p.shield_max;
            p.shield_blink_curr = 0;
            play_sfx(p, SFX_PLAYER_HIT, SFX_NO_SOUND);
        } else {
            // Replaces the hit sprite set above, so this must come after it.
            if (p.melee_spr != rt::kNone) p.sprite_index = p.melee_spr;
            if (attacker)
                spark(w, kSprPlayerMeleeEffect, (p.x + attacker->x) / 2,
                      (p.y + attacker->y) / 2 - kMeleeEffectRise);
        }
        play_sfx(p, SFX_PLAYER_KNOCKBACK, SFX_NO_SOUND);
    } else {
        play_sfx(p, SFX_PLAYER_DEATH, SFX_NO_SOUND);
    }
    return true;
}

// Does nothing while hits remain, so it can follow any hit taken.
bool player_check_dead(Player& p, double direction) {
    if (p.destroyed() || p.hits > 0) return false;
    rt::World& w = p.world();
    // The body is drawn from the gameplay generator: the camera follows it.
    rt::Random& r = w.random();
    if (auto* body = w.create_as<HumanDead>(kHumanDeadPlayer, p.x, p.y)) {
        body->sliding = 0;
        body->sprite_index = p.body.hitspr;
        body->image_index = kCorpseFlyFrame;
        // The body flies along the push but faces against it: with direction 1 it moves right and
        // faces left.
        body->dir = -direction;
        body->image_xscale = -direction;
        body->xs = direction * kCorpseThrow * (kCorpseThrowMin + r.random(kCorpseThrowRandom));
        body->ys = kCorpseRise - r.random(kCorpseRiseRandom);
        body->grav = p.body.grav;
        body->fragspr = p.fragspr;
        body->player = 1;
        body->depth = p.depth + 1;
    }
    if (rt::Instance* gun = w.create(kEnemyDroppedGun, p.x, p.y - kGunRise)) {
        gun->sprite_index = p.body.dropped_gun_spr;
        // The gun's angle comes from the effects generator, so it leaves the gameplay sequence
        // used for the body untouched.
        gun->set_motion(kGunDir + w.effects_random().random(kGunDirRandom), kGunSpeed);
        gun->gravity = p.body.grav * kGunGravityShare;
    }
    // Must come last, since the body and gun copy their position, sprites and gravity from the
    // player.
    player_lost(p);
    return true;
}

bool player_hit_dir(Player& p, double direction) {
    const bool taken = player_take_hit(p, direction, nullptr);
    if (taken) player_check_dead(p, direction);
    return taken;
}

void player_hit_enemy(Player& p, rt::Instance& other) {
    EnemyParent* e = as_enemy(&other);
    if (p.destroyed() || !e || e->destroyed() || e->no_hit == 1) return;
    const double direction = away_from(p, *e);
    if (!player_take_hit(p, direction, e)) return;
    if (e->hurt_player_on_collision == 0) {
        // The blow may have destroyed the enemy: only a survivor is stunned.
        if (enemy_hit(*e, true, p.dir)) e->stunned = kMeleeStun;
        // Set even when the blow destroyed the enemy, so the next shove from any enemy must wait
        // too.
        p.body.can_melee = kMeleeCooldown;
    } else {
        enemy_hit(*e, false, p.dir);
    }
    player_check_dead(p, direction);
}

void player_hit_lazer(Player& p, LazerFire& bullet) {
    if (p.destroyed() || bullet.destroyed()) return;
    // A bullet pushes the way it flies; one with no horizontal speed pushes the player backward
    // from where he faces. Facing 1 with hspeed 0 gives -1.
    double direction = -p.dir;
    if (bullet.hspeed() < 0) direction = -1;
    if (bullet.hspeed() > 0) direction = 1;
    const bool taken = player_take_hit(p, direction, nullptr);
    // Outside the check on `taken`, so a bullet also bursts on a shielded player.
    if (bullet.destroyWhenHit == 1) {
        lazer_explode(bullet, 0, kBulletBurstRange, bullet.debris1, bullet.debris2,
                      static_cast<int>(bullet.expsz));
        bullet.world().destroy(&bullet);
    }
    if (taken) player_check_dead(p, direction);
}

void player_hit_elec(Player& p, rt::Instance& hazard) {
    if (p.destroyed() || !hazard.visible) return;
    if (!player_take_hit(p, -p.dir, nullptr)) return;
    play_sfx(p, SFX_PLAYER_ELECTROCUTED, SFX_NO_SOUND);
    if (p.hits > 0) return;
    rt::World& w = p.world();
    if (auto* body = w.create_as<PlayerElecDead>(kPlayerElecDead, p.x, p.y)) {
        body->image_xscale = p.image_xscale;
        // One depth in front of the player, while the ordinary corpse lies one behind.
        body->depth = p.depth - 1;
        body->image_speed = kElecBodyAnimSpeed;
        body->cy = body->y;
        body->step = 0;
        body->hiteffect = 0;
    }
    player_lost(p);
}

// Costs a single hit through the usual path, so a shield blocks it.
void player_hit_instant_death(Player& p, rt::Instance& hazard) {
    if (p.destroyed()) return;
    player_hit_dir(p, away_from(p, hazard));
}

// At full hits the pack stays in place for later.
void player_collect_health2(Player& p, rt::Instance& pack) {
    if (p.destroyed() || pack.destroyed() || p.hits >= kPlayerMaxHits) return;
    rt::World& w = p.world();
    spark(w, kSprHealthPack2Collect, pack.x, pack.y);
    w.destroy(&pack);
    p.hits += 1;
    state(w).stage.player_hits = p.hits;
    play_sfx(p, SFX_HEALTH_PICKUP, SFX_NO_SOUND);
}

void player_off_bottom(Player& p) {
    if (p.destroyed()) return;
    StageState& st = state(p.world()).stage;
    // Charges all remaining hits at once, past shield and invincibility: with 3 left, hits_taken
    // grows by 3. It must read p.hits before the reset.
    st.hits_taken += p.hits;
    p.hits = 0;
    st.player_hits = 0;
    player_explode(p);
    player_lost(p);
}

void player_explode(rt::Instance& at) {
    rt::World& w = at.world();
    const rt::SpriteId frag = w.sprites().find(kSprPlayerFrag);
    make_gibs(w, at.x, at.y + kGibDrop, frag, 0, kGibSpeedA, kGibSpeedARange);
    make_gibs(w, at.x, at.y + kGibDrop, frag, 1, kGibSpeedB, kGibSpeedBRange);
    create_explosion(w, kGibExplosion, at.x, at.y - kGibExplosionRise, 1);
}

void register_player_damage_kinds(rt::KindRegistry& kinds) {
    bind<rt::Instance>(kinds, kElecHazard);
    bind<rt::Instance>(kinds, kInstantDeathHazard);
    bind<HealthPack2>(kinds, kHealthPack2);
    // The player kind must be registered first; without it the hazards and pack still exist but
    // touching them does nothing.
    if (!kinds.get(kPlayer)) {
        std::cerr << "player damage: the player kind is not registered; no contacts\n";
        return;
    }
    kinds.collision<Player, rt::Instance>(kPlayer, kEnemyParent, &player_hit_enemy);
    kinds.collision<Player, rt::Instance>(kPlayer, kElecHazard, &player_hit_elec);
    kinds.collision<Player, rt::Instance>(kPlayer, kInstantDeathHazard, &player_hit_instant_death);
    kinds.collision<Player, rt::Instance>(kPlayer, kHealthPack2, &player_collect_health2);
    kinds.collision<Player, LazerFire>(kPlayer, kLazerFire, &player_hit_lazer);
}

}  // namespace game
