// Two ground enemies that keep to the platform they stand on. The `hider` lies sunk in the
// floor, out of reach of shots, until the player comes over its stretch of platform; then it
// climbs out and runs to and fro along the stretch, and sinks again 6 frames after he has left.
// It has no sight probe and is hurt only while fully out. The tank `tank1` keeps its distance
// from the player along its platform, facing him, and at every reload fires a volley of shells
// straight ahead from the barrel heights of its row of the volley table (the room's `config`),
// standing still while the volley lasts and pushed back by every shell.
//
// Both measure their stretch once, in their create, from the solids and platforms placed
// around them (every placed solid exists then, whatever the placement order): the first solid
// either side, and the ends of the platform under them.
#pragma once

#include <array>

#include "game/enemies/enemy_base.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

inline constexpr const char* kSprHider = "spr_hider";           // out: the running frames
inline constexpr rt::SpriteId kSprHiderHide = 232;              // 0-6 sinking, 6-11 out
inline constexpr const char* kSprTank1 = "spr_tank1";           // 5 tread frames
inline constexpr rt::SpriteId kSprTankGunflash = 653;           // a barrel's flash
inline constexpr const char* kSprTankShell = "spr_tank_shell";  // its shell, facing right
inline constexpr const char* kSprMeasure6 = "spr_hider_probe";  // its measuring mask

constexpr int kTankSlots = 7;  // volley slots of one row of the volley table
constexpr int kTankRows = 3;   // rows a room may choose with `config`

// The hider. `l` and `r` are the absolute ends of its run, measured in its create.
class Hider : public EnemyParent {
  public:
    rt::SpriteId spr = rt::kNone;      // the open sprite: the one it was placed with
    rt::SpriteId hidespr = rt::kNone;  // the sinking and emerging sprite
    double hiding = 1;                 // 1 while hidden or sinking
    double l = 0, r = 0;               // its run
    double movesp = 0;                 // px a frame, by skill; later hits make it faster
    bool no_platform = false;          // measured off any platform: it runs over its own x

    void on_create() override;      // hider_init
    void on_room_start() override;  // reports a hider placed off any platform
    void on_step() override;        // hider_step
};

// The tank.
class Tank : public EnemyParent {
  public:
    double movel = 0, mover = 0;  // the ends of its drive, measured in its create
    double origx = 0;             // home
    double wantx = 0;             // where it drives to
    double accel = 0, maxspd = 0;
    double range = 0;   // px kept from the player (rooms set it)
    double config = 0;  // row of the volley table, 1 to 3 (rooms set it; no default)
    double configstep = 0, configsteptime = 0, configsteptimemax = 0, configmaxsteps = 0;
    double bulletspeed = 0;
    double firing = 0;  // 1 while a volley lasts
    rt::SpriteId sprgunflash = kSprTankGunflash;
    bool no_platform = false;

    void on_create() override;      // tank1_init
    void on_room_start() override;  // reports a missing or unknown row, or no platform
    void on_step() override;        // tank_step

    // Its row of the volley table: `config` 1 to 3, else the first.
    const std::array<int, kTankSlots>& volley_row() const;
};

// Where barrel `c` (0 highest, 7 lowest and most forward) of a tank at (x, y) facing `facing`
// (1 right, -1 left) fires from.
double tank_barrel_x(double x, double facing, int c);
double tank_barrel_y(double y, int c);

// Hit routines (hurting hits). The hider only while its open sprite shows; otherwise the flash
// is cancelled (the hit sound still plays). The tank: one hit off; the last an explosion above
// it. Neither hit alerts them.
void hider_hit(EnemyParent& e, bool hurt);
void tank_hit(EnemyParent& e, bool hurt);

// Registers the hider and the tank with the tank's room settings.
void register_hider_tank_kinds(rt::KindRegistry& kinds);

}  // namespace game
