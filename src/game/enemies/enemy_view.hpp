// The sight probe `enemy_view`: an invisible marcher that an enemy owns. It travels from its
// owner along a straight path a few steps a frame, restarts at the owner whenever it meets a
// solid (walls and one-way platforms alike), leaves the room or the view, or goes too far, and
// alerts its owner when it touches the player close enough along its path (at any distance
// up to its reach during the owner's after-hit window). Enemies are blind behind solids this
// way. It removes itself on the first step after its owner is gone.
#pragma once

#include "game/kinds.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

class EnemyParent;

// Probe masks: the kind's own (the humanoids' probes) and the ones kinds give their probes.
// No probe starts inside the solid its owner stands on or is fixed to, or the solid test would
// restart it every frame and its owner would never see: the kind's own box lies 10 to 7 px
// above its origin, clear of the floor under a humanoid's feet; the others are centred, for
// owners clear of solids. A new kind that stands or is fixed keeps this through its probe's
// mask or restart point (art/combat/spr_view*.spr).
inline constexpr const char* kSprView = "spr_view";
inline constexpr const char* kSprView2 = "spr_view2";
inline constexpr const char* kSprView3 = "spr_view3";
inline constexpr const char* kSprView4 = "spr_view4";

constexpr double kViewCreateSpeed = 7;   // pixels a step of a probe made by enemy_view_create
constexpr double kViewOutsideView = 16;  // pixels beyond the view at which it restarts
constexpr double kViewOutsideRoom = 32;  // pixels beyond the room at which it restarts
constexpr double kViewAimLift = 4;       // an aimed restart aims this far above play_y

class EnemyView : public rt::Instance {
  public:
    rt::Handle parent = rt::kNoone;  // the owning enemy
    double spd = 0;                  // pixels a step
    double travelled = 0;            // path length since the last restart, pixels
    double maxDist = 500;            // longest path before a restart (the game-wide default)
    double followy = 0;              // 1: put back at the owner's height after each march
    double reset_to_x = -1, reset_to_y = -1;  // fixed restart point; -1: restart at the owner

    // Invisible, with the kind's own mask; maxDist from the game-wide default.
    void on_create() override;
    // Runs enemy_view_step. Relies on the runtime moving it by one step after the step.
    void on_step() override;
};

// Makes a probe for `owner` at its position: mask spr_view3, spd 7, heading in a random
// direction until its first restart aims it. The owner keeps it in myView (set here).
EnemyView* enemy_view_create(EnemyParent& owner);

// One frame of the probe: gone with its owner; restart when more than 16 pixels outside the
// view (the room's view 0 as the camera left it); then the owner's view_steps steps, each
// testing the room border, the player, the solids and the path limit in that order, and ending
// the frame at the first of them that it meets. Reads the owner's view_steps, player_range,
// player_alert, alert, viewtrackvert, viewoffx, viewoffy, dir and voice; writes only its alert.
void enemy_view_step(EnemyView& probe);

// Restarts the probe: path 0, at the fixed restart point or at the owner plus its view offset,
// aimed at the player (viewtrackvert 1) or sent horizontally along the owner's facing.
void enemy_view_reset(EnemyView& probe, const EnemyParent& owner);

// Registers `enemy_view` with its room setting maxDist (reached as `myView.maxDist`).
void register_enemy_view_kinds(rt::KindRegistry& kinds);

}  // namespace game
