// The mover robots: small machines that move without gravity (not the stage's moving hazards,
// which live in src/game/stage/movers.*).
// - `mover`: a drone at rest until first alerted; then it roams the room in straight lines,
//   bouncing off solids and the room's edges, picks a new heading (an axis, or straight at the
//   player) every 180 alerted frames, fires a slightly scattered aimed shot every 120 frames
//   while alerted and never comes to rest again. A surviving hit sends it straight away from
//   the player.
// - `mover2`: a crawler under a ceiling platform; alerted, it drops straight down to the
//   platform below and runs along it faster; 200 frames after its last alert it climbs back to
//   a platform above. It harms by contact only. It drops only when a platform lies below it and
//   climbs only when one lies above (else it stays where it is), so it never leaves the room.
// - `mover_go_round`: runs along its heading until a solid blocks it, then turns a quarter turn
//   counterclockwise and goes on, so that it circles inside an enclosure; it ignores the player.
#pragma once

#include "game/enemies/enemy_base.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

inline constexpr const char* kSprMover = "spr_mover";
inline constexpr const char* kSprMover2 = "spr_mover2";
inline constexpr const char* kSprMoverGoRound = "spr_mover_go_round";
inline constexpr rt::SpriteId kSprShotMover = 151;

class Mover : public EnemyParent {
  public:
    double spd = 0, accel = 0.05, maxspeed = 1.2, minspeed = 0.5;
    double started = 0;  // 1 once it has been alerted
    double change = 0, changemax = 180;
    double bulletspr = kSprShotMover, bulletspeed = 2;
    double bulletdebris1 = 23, bulletdebris2 = 22;
    double accuracy = 10;       // degrees, the largest scatter of a shot (0: none)
    double range = 0;           // accepted from rooms; the mover does not read it
    void on_create() override;  // mover_init
    void on_step() override;    // mover_step
};

class Mover2 : public EnemyParent {
  public:
    double vdir = 0;  // 0 crawling, 1 dropping, -1 climbing
    double slowspeed = 0.7, maxspeed = 1.3, spd = 0.7;
    double onfloor = 0;  // 1 once it has landed below
    bool no_platform = false;
    void on_create() override;  // mover2_init
    void on_room_start() override;
    void on_step() override;  // mover2_step
};

class MoverGoRound : public EnemyParent {
  public:
    double spd = 1;             // px a frame, made in whole steps (rounded up)
    void on_create() override;  // mover_go_round_init1
    void on_step() override;    // mover_go_round_step1
};

// Hurting hits: a hit off; at none left an explosion of 16 and the robot gone; otherwise
// `mover` turns straight away from the player, `mover2` to face the player. Both are alerted.
void mover_hit(EnemyParent& e, bool hurt);
void mover2_hit(EnemyParent& e, bool hurt);

// Registers the three robots with their settings: `mover` reads `maxspeed`, `bulletspeed`,
// `accuracy` (and accepts `range`), `mover_go_round` reads `dir`.
void register_mover_robot_kinds(rt::KindRegistry& kinds);

}  // namespace game
