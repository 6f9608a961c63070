#include "game/enemies/enemy_hit.hpp"

#include <sstream>
#include <string>
#include <utility>

#include "game/combat/explosions.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/enemies/enemy_view.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr int kCorpseExplosion = 8;  // size of a landing corpse's explosion
constexpr double kCorpseLift = 4;    // pixels above the corpse
constexpr double kCorpseDebris = 1;  // its debris factor

// The death explosions a kind without a routine of its own may have.
bool default_path_size(double size) {
    return size == 16 || size == 24 || size == 32 || size == 48 || size == 64;
}

// The common damage step for a kind without a routine of its own.
void default_hit(EnemyParent& e) {
    const bool explodes = default_path_size(e.exp_size);
    const bool gone = enemy_hit_process(e, explodes ? static_cast<int>(e.exp_size) : 0);
    if (gone && !explodes) {
        rt::World& w = e.world();
        std::ostringstream msg;
        msg << "enemy_hit: " << w.kinds().name(e.kind)
            << " has no hit routine and an explosion size of " << e.exp_size
            << "; it was destroyed without an explosion";
        w.report(msg.str());
    }
}

}  // namespace

bool register_enemy_hit(rt::KindRegistry& kinds, rt::KindId kind, EnemyHitRoutine routine,
                        HitRuns runs) {
    KindGameData* data = game_data(kinds, kind);
    if (!data || !routine) {
        kinds.fault("a hit routine " + std::string(routine ? "" : "that is empty ") +
                    "is given to kind " + std::to_string(kind) +
                    (data ? " '" + kinds.name(kind) + "'" : ", which is not registered"));
        return false;
    }
    data->hit = std::move(routine);
    data->runs = runs;
    return true;
}

bool enemy_hit(EnemyParent& enemy, bool hurt, double hit_dir) {
    if (enemy.destroyed()) return false;
    rt::World& w = enemy.world();

    // A shield does not hold for an enemy below the room: the fall must still kill it.
    if (enemy.shielded == 1 && !(enemy.y > w.room_height)) {
        enemy.shieldeffect = kShieldFlashFrames;
        return true;
    }

    enemy.player_alert = enemy.player_alertmax;
    if (enemy.myView != rt::kNoone) {
        rt::Instance* probe = w.find(enemy.myView);
        if (probe && w.kinds().descends(probe->kind, kEnemyView))
            static_cast<EnemyView*>(probe)->maxDist = state(w).maxDist;
    }
    enemy.hitdir = hit_dir;
    if (hurt) enemy.hiteffect = enemy.hiteffectmax;

    // Exactly the enemy's own kind: a child takes no routine from its parent.
    const KindGameData* row = game_data(std::as_const(w.kinds()), enemy.kind);
    if (!row || !row->hit) {
        if (hurt) default_hit(enemy);
        return !enemy.destroyed();
    }
    if (!hurt && row->runs != HitRuns::kEveryHit) return true;
    // Copied, so a routine that registers routines cannot pull it from under itself.
    const EnemyHitRoutine routine = row->hit;
    routine(enemy, hurt);
    if (hurt) {
        // The enemy may be destroyed by now; its fields stay readable until the frame ends.
        if (enemy.hit_sfx > -1) play_sfx(enemy, enemy.hit_sfx, SFX_NO_SOUND);
        play_voice_hit(enemy, enemy.voice, enemy.voiceSnd);
    }
    return !enemy.destroyed();
}

void enemy_explode(rt::Instance& at) {
    create_explosion(at.world(), kCorpseExplosion, at.x, at.y - kCorpseLift, kCorpseDebris);
}

}  // namespace game
