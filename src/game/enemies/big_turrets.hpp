// The big turrets: heavy guns that stand on a floor and fire upward, or hang from a ceiling
// (mirrored vertically) and fire downward, into a narrow cone. Like the small turrets they open
// before they fire and close while they reload, but every shot is aimed anew. `big_turret` has no
// sight probe and wakes only when the player passes through the column above it (below it when
// hanging), 40 px to either side; `big_move_turret` is the same gun on a track along its floor,
// following the player's x while alerted and firing batches of four; `big_turret2` sees through
// an ordinary probe and flanks each shot with two side shots, one slower, alternating.
#pragma once

#include "game/enemies/turrets.hpp"
#include "runtime/kind.hpp"

namespace game {

inline constexpr const char* kSprBigTurret = "spr_big_turret";
inline constexpr const char* kSprBigMoveTurret = "spr_big_move_turret";
inline constexpr const char* kSprBigTurret2 = "spr_big_turret2";
inline constexpr rt::SpriteId kSprBigShotTrail = 665;  // the orange trail the speeders use too

class BigTurret : public Turret {
  public:
    double movesp = 0;     // px a frame along its track
    double slowbull = -1;  // big_turret2: which side shot is the slower one
    void on_create() override;
    void on_step() override;
};

// One hurting hit on any big turret: one off; below 0 an explosion of 32 at its muzzle end and
// the turret gone (so it takes 16 hurting hits).
void big_turret_hit(EnemyParent& e, bool hurt);

// Registers the big turrets.
void register_big_turret_kinds(rt::KindRegistry& kinds);

}  // namespace game
