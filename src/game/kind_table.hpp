// The kind table: every kind of the game with its number, name, parent and default sprite,
// whether rooms and tables refer to its number (fixed), and its hit routine. A family's
// register function binds the C++ class that makes the kind's instances to its row:
//
//     bind<Sniper>(kinds, kEnemy1);
//
// takes the name, parent, sprite and hit routine from the row, so the row is the one place
// for them.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "game/kinds.hpp"
#include "runtime/kind.hpp"

namespace rt {
class Instance;
}

namespace game {

class EnemyParent;

// Which hits a kind's hit routine gets: hurting hits only (most kinds), or every hit, touches
// included (the humanoid hit).
enum class HitRuns { kHurtingHits, kEveryHit };

// A kind's own part of every hit on it, run on behalf of the enemy hit (see enemy_hit.hpp).
// `hurt` is true for a hurting hit.
using EnemyHitFn = void (*)(EnemyParent& enemy, bool hurt);
using EnemyHitRoutine = std::function<void(EnemyParent& enemy, bool hurt)>;

// What the game keeps for each registered kind beside the runtime's entry, in that entry (so
// it lives and goes with the registry: nothing carries over from one registry to the next).
struct KindGameData {
    EnemyHitRoutine hit;  // exactly this kind's hit routine, or none
    HitRuns runs = HitRuns::kHurtingHits;
};
// The kind's data, made on first use; nullptr for a kind that is not registered.
KindGameData* game_data(rt::KindRegistry& kinds, rt::KindId kind);
// The kind's data, or nullptr when it has none.
const KindGameData* game_data(const rt::KindRegistry& kinds, rt::KindId kind);

struct KindRow {
    rt::KindId number;
    std::string_view name;
    rt::KindId parent = rt::kNone;  // a kind earlier in the table, or none
    std::string_view sprite = {};   // the sprite each instance starts with, or none
    bool fixed = false;             // rooms or tables refer to the number: never change it
    EnemyHitFn hit = nullptr;       // exactly this kind's: a child takes none from its parent
    HitRuns runs = HitRuns::kHurtingHits;
};

// Every row, parents before their children.
std::span<const KindRow> kind_table();

// The row of `number`, or nullptr.
const KindRow* kind_row(rt::KindId number);

// Registers the kind of `number` as its row says, its instances made by `factory`. A number
// without a row, or one bound twice, is a fault that stops the start-up. Returns the entry
// for the family to fill in (event order, create first, settings), or nullptr.
rt::KindInfo* bind_kind(rt::KindRegistry& kinds, rt::KindId number, rt::InstanceFactory factory);

template <class T>
rt::KindInfo* bind(rt::KindRegistry& kinds, rt::KindId number) {
    return bind_kind(kinds, number, [] { return std::unique_ptr<rt::Instance>(new T()); });
}

// Records a fault for every row that no family bound. Run after every family registered.
void check_every_row_bound(rt::KindRegistry& kinds);

}  // namespace game
