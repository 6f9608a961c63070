// The single entry for every hit on an enemy (the player's gun and body, craft bullets, a tail
// segment passing a hit on, a humanoid that fell below the room): the shared work (shield,
// after-hit window, probe reach, hit direction, white flash), then the kind's own hit routine
// kept with the kind in its registry (from its row of the kind table), or the common damage step
// for kinds without one, and last the hit sound and voice.
#pragma once

#include "game/kind_table.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

class EnemyParent;

// Gives the kind `kind` (exactly that kind, not its descendants) its hit routine, kept in the
// registry's entry for the kind; a second call for the same kind replaces the first. The game's
// kinds take theirs from their rows of the kind table when they are bound; tests give their
// own kinds routines this way. A kind that is not registered is a fault recorded in the
// registry (false); so is an empty routine.
bool register_enemy_hit(rt::KindRegistry& kinds, rt::KindId kind, EnemyHitRoutine routine,
                        HitRuns runs = HitRuns::kHurtingHits);

// Hits `enemy`; `hurt` true costs a hit point and flashes, false is a touch; `hit_dir` is the
// caller's facing (-1, 0 or 1), kept in the enemy's hitdir. In order:
//  * a shielded enemy only starts its shield flash; a shield does not hold below the room, so
//    an enemy that fell out of the stage still dies;
//  * the after-hit window opens, the probe's reach returns to the game-wide maxDist, hitdir is
//    set and, for a hurting hit, the white flash starts;
//  * the kind's routine runs (hurting hits, or every hit when registered so), followed on a
//    hurting hit by the sound hit_sfx (unless -1) and the hit voice, also when the routine has
//    just destroyed the enemy;
//  * a kind without a routine takes a hurting hit through enemy_hit_process with its exp_size
//    when that is 16, 24, 32, 48 or 64; with any other size the hit is still taken but no
//    explosion is made (and a message names the kind once it dies); no sound, no voice.
// An enemy already destroyed in this frame is left alone, so a second hit in the same frame
// makes no second explosion. A destroyed enemy stays readable (and writable) to the end of the
// frame, so the caller may still touch its fields. Returns true when the enemy is still there.
bool enemy_hit(EnemyParent& enemy, bool hurt, double hit_dir);

// The small explosion a landing corpse makes: size 8, 4 pixels above `at`, debris factor 1.
void enemy_explode(rt::Instance& at);

}  // namespace game
