// What hurts the player and how it dies: one rule for every hit (player_take_hit) with the
// shield, the knock-back, the flash and the melee bump on enemies that are harmless to touch;
// the player's contacts with enemies, enemy bullets, electric and instant-death hazards and
// health packs; the three deaths (a flung corpse, an electrocuted body, a fall out of the room)
// and the gibs of the last two. Every death hands over to next_life, which takes a life and
// sends the dropship again, unless the stage has been cleared meanwhile.
//
// Contacts act only for a player still in play: a contact that destroyed the player ends the
// frame's contacts for it, so two lethal touches in one frame cost one life.
#pragma once

#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace game {

class EnemyParent;
class LazerFire;

// Sprites the family looks up by name.
inline constexpr const char* kSprPlayerHitEffect = "spr_player_hit_effect";
inline constexpr const char* kSprPlayerMeleeEffect = "spr_player_melee_effect";
inline constexpr const char* kSprHealthPack = "spr_health_pack";
inline constexpr const char* kSprHealthPack2Collect =
    "spr_health_pack2_collect";  // being collected

// Tuning (pixels, pixels a frame, frames).
constexpr double kPlayerMaxHits = 5;     // health packs heal up to this
constexpr double kKnockbackRise = -1.5;  // vertical speed a knock-back starts with
constexpr double kHitScreenshake = 2;    // screen shake of a damaging hit
constexpr double kMeleeCooldown = 10;    // frames a further bump is ignored
constexpr double kMeleeStun = 30;        // frames a bumped enemy is held still
constexpr double kHitEffectDx = -2, kHitEffectDxRange = 4;  // spark offset from the player
constexpr double kHitEffectDy = -3, kHitEffectDyRange = 2;
constexpr double kMeleeEffectRise = 4;     // the bump's spark sits this much higher
constexpr double kBulletBurstRange = 360;  // a bullet bursts in every direction on the player
// The corpse: thrown at xs = direction * kCorpseThrow * (kCorpseThrowMin + random share).
constexpr double kCorpseThrow = 1.5, kCorpseThrowMin = 0.6, kCorpseThrowRandom = 0.4;
constexpr double kCorpseRise = -1, kCorpseRiseRandom = 0.3;
// The dropped gun: up and a little to one side, at half the player's gravity.
constexpr double kGunRise = 4, kGunDir = 70, kGunDirRandom = 40, kGunSpeed = 2;
constexpr double kGunGravityShare = 0.5;
// The gibs: two batches of kGibCount from kGibDrop below the position.
constexpr int kGibCount = 10;
constexpr double kGibDrop = 4, kGibDirMin = 30, kGibDirRange = 120;
constexpr double kGibSpeedA = 3, kGibSpeedARange = 1, kGibSpeedB = 2, kGibSpeedBRange = 0.75;
constexpr int kGibExplosion = 24;         // size of the explosion over the gibs
constexpr double kGibExplosionRise = 12;  // px above the position

// The one rule for every hit on the player. `direction` (-1 or 1) is the way the knock-back
// throws it; `attacker` is the enemy touched, or nullptr. A touch of an enemy whose
// hurt_player_on_collision is 0 is a melee bump (no cost, 10-frame cool-down); anything else
// is a damaging hit (one hit off and counted in hits_taken, then the 60-frame shield).
// Ignored (returns false) for a player out of play, while no enemy is left in the stage, for a
// damaging hit while the shield lasts and for a bump during the cool-down. With hits left it
// starts the knock-back; at 0 it only plays the death sound: the caller then runs
// player_check_dead. Returns true when the hit was taken.
bool player_take_hit(Player& p, double direction, EnemyParent* attacker);

// The ordinary death, when the player has no hits left: the flung corpse (human_dead_player),
// the dropped gun, the player destroyed and a next_life made. Returns true when it died.
bool player_check_dead(Player& p, double direction);

// A hit with no attacker (the sniper's shot), then player_check_dead. Returns whether taken.
bool player_hit_dir(Player& p, double direction);

// The contacts of the player. Each does nothing for a player already out of play.
// An enemy: nothing when its no_hit is 1; a bump damages and stuns a harmless enemy, a
// harmful one costs a hit and is only alerted.
void player_hit_enemy(Player& p, rt::Instance& enemy);
// An enemy bullet: knocked back its way (backwards from the facing when it does not move
// sideways). A bullet with destroyWhenHit 1 bursts in every direction and goes whether or not
// the hit was taken, so a shielded player still soaks bullets up.
void player_hit_lazer(Player& p, LazerFire& bullet);
// An electric hazard, only while visible: a hit backwards from the facing with the electric
// sound; at 0 hits the electrocuted body instead of a corpse.
void player_hit_elec(Player& p, rt::Instance& hazard);
// An instant-death hazard: one ordinary hit away from it.
void player_hit_instant_death(Player& p, rt::Instance& hazard);
// A health pack: one hit back up to kPlayerMaxHits, the pack collected; at the cap it stays.
void player_collect_health2(Player& p, rt::Instance& pack);

// The player fell below the room: every hit left counts as taken, the gibs, next_life, the
// player destroyed. Kills also after the clear (next_life then takes no life).
void player_off_bottom(Player& p);

// The gibs of the player's body at `at`'s position, and an explosion over them. Reads the
// sprite spr_player_frag; relies on the effect and explosion kinds being registered.
void player_explode(rt::Instance& at);

// Registers elec_hazard, instant_death_hazard, health_pack2 and the player's contacts with
// enemies, enemy bullets (lazer_fire and its children) and these three kinds. Register the
// player first.
void register_player_damage_kinds(rt::KindRegistry& kinds);

}  // namespace game
