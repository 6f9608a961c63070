// Two ceiling turrets that fire no batches. The extending turrets `turret_expand` and
// `turret_expand2` hang from a ceiling on a telescopic leg: calm, they bob gently in place;
// alerted, they face the player, slide on their leg to just above the player's height in an
// eased move of 25 frames, fire a horizontal burst, and repeat while the alert lasts; calm again,
// they slide back home. `turret_expand2` sees less far and bursts shorter. The spreader
// `turret_spreader` sweeps single shots back and forth across the downward cone while alerted.
//
// None has a hit routine of its own: a hurting hit takes the common damage step, silently.
#pragma once

#include "game/enemies/enemy_base.hpp"
#include "game/enemies/turrets.hpp"
#include "runtime/kind.hpp"

namespace game {

inline constexpr const char* kSprTurretExpand = "spr_turret_expand";
inline constexpr const char* kSprTurretExtendLeg = "spr_turret_extend_leg";  // 8 px tall
inline constexpr const char* kSprTurretSpreader = "spr_turret_spreader";     // frame 6: the flash

class ExtendTurret : public EnemyParent {
  public:
    double origx = 0, origy = 0;
    double targxp = 0, targyp = 0, targx = 0, targy = 0;
    double targp = 0, targps = 4;  // move progress 0..100 (0: not moving), and per frame
    double floating = 1, floata = 0, floats = 3, floaty = 0;
    double u = 0, d = 0;  // highest and lowest y it may move to
    double topwall = 0;   // where its leg starts: the ceiling's underside
    double firing = 0, firingmax = 35;
    bool tight = false;         // placed where it cannot move: every move ends at home, and bursts
    void on_create() override;  // turret_extend_init, turret_extend_init2
    void on_step() override;    // turret_extend_step
    void on_draw() override;    // the leg, then the turret outlined
};

class SpreadTurret : public Turret {
  public:
    double ang = 270, angs = 2;  // the sweep angle and its step a frame, degrees
    void on_create() override;
    void on_step() override;
};

// Registers the extending turrets and the spreader.
void register_extending_turret_kinds(rt::KindRegistry& kinds);

}  // namespace game
