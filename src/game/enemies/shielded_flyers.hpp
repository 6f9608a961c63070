// The shielded flyers of the vehicle stages: small flying enemies that hide inside a round
// energy shield while the hero is on foot or far off, and open it only while he flies a craft
// close to them. Closed, a hit only flashes the shield and they hold their fire; open, they
// wander in a box, face the craft and fire small bullets.
//
// Five kinds share one create, one step, one hit routine and one shield (`en_shield`):
// `ev_flying1`, the small flyer a hatch (`generator2`) lets out in fours, which flies free for
// 14 frames, brakes to a stop and then wanders in the band the hatch gives it; and the placed
// kinds `ev_flying1_shield`, its child `ev_flying3_shield` (the same flyer in another look),
// `ev_flying2_shield` (a heavy flyer with two guns firing down, opening whenever the craft
// passes above or below it) and `ev_flying4_shield` (a three-way gunner with a taller box that
// closes again as soon as the craft leaves its zone). The placed kinds measure their box from
// the walls around them when made.
//
// Alert: kAlertFull on sight or hit, counted down by one a frame in the flyer's own step and
// dropped to 0 below 500, so it lasts 100 frames unless renewed.
//
// A hit on an open flyer, and each flyer's first step, tells the closed `ev_flying1_shield`
// flyers in front of it; a told flyer whose `proximity` is 0 opens while the hero is in a
// craft and tells its own neighbours 20 frames later. No stage room sets `proximity`, so in
// the stages only the approach rules open shields.
#pragma once

#include "game/enemies/enemy_base.hpp"
#include "game/enemies/flyers.hpp"
#include "game/kinds.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

inline constexpr const char* kSprEvFlying1 = "spr_ev_flying1";
inline constexpr const char* kSprEvShield32 = "spr_ev_shield32";     // 0 closed to 5 open
inline constexpr const char* kSprEvShield32b = "spr_ev_shield32_2";  // ev_flying4_shield's

constexpr double kShieldOpenFrame = 5;     // the shield's last frame, fully open
constexpr double kShieldFrameStep = 0.25;  // frames a step it folds or unfolds
constexpr double kFlyerAlertFloor = 500;   // an alert below this drops to 0
constexpr double kTellWait = 20;           // frames before a told flyer tells its neighbours

class ShieldedFlyer;

// `en_shield`: a flyer's shield (no enemy). Made closed (frame 0) by the placed kinds, fully
// open (frame 5) by a flyer closing without one. It follows its flyer; `open` unfolds it and it
// goes once past its last frame, `close` folds it to frame 0. It goes with its flyer.
class EnShield : public rt::Instance {
  public:
    rt::Handle parent = rt::kNoone;  // the flyer
    double open = 0, close = 0;      // 1: unfolding, folding (both may be set)
    double hiteffect = 0;            // the outlined drawing's flash

    void on_create() override;  // closed, still
    // Made after its flyer, so it steps after it and sits where the flyer went.
    void on_step() override;
    void on_draw() override;  // outlined, white while its flyer's shield flash is fresh
};

// Every shielded flyer. Fields rooms may set: `proximity` (and the enemy base's `hits`,
// `canfire`, `canfiremax`, `myView.maxDist`).
class ShieldedFlyer : public DriftFlyer {
  public:
    double canfirerand = 0;     // frames held before the first volley
    double entrance = 0;        // frames of free flight left after creation
    double stopped = 1;         // 0 while still braking after the entrance
    double proximity = 160;     // half width of the opening zone, px
    double maxl = 0, maxr = 0;  // wander limits, px
    double miny = 0, maxy = 0;
    rt::Handle myShield = rt::kNoone;
    double firing = 0;                 // gun-flash frame, 3 after a volley
    double tell_others = 1;            // frames to the next tell scan
    double image_max = 0;              // the last frame of its sprite, fully open
    rt::SpriteId my_mask = rt::kNone;  // its own mask while open

    // The kind's values from its row, the create every drifting flyer shares (its probe, its
    // home at its position); the placed kinds measure their box and make a closed shield.
    void on_create() override;
    void on_step() override;
    void on_draw() override;
};

// `ev_flying1`. Made by a hatch, which gives it its motion, depth and band (`miny`, `maxy`).
class EvFlying1 : public ShieldedFlyer {
  public:
    // A placed one is reported: it has no band, so it stays closed unless the craft reaches the
    // room's top.
    void on_room_start() override;
};

// The flyers' hit routine: on a closed flyer (run by a neighbour's tell) it opens it when its
// `proximity` is 0 and the hero is in a craft; on an open one (a hurting hit through
// enemy_hit) the last hit removes its shield at once, the flyers in front are told, and the
// common damage step takes the hit with an explosion of 16.
void ev_flying_hit(EnemyParent& e, bool hurt);

// The tell scan: counts `tell_others` down and, when it runs out or `force` is set, runs
// ev_flying_hit on every closed `ev_flying1_shield` (or child) whose position lies in the box in
// front of `f` (10 px behind to 50 px ahead, 50 px above and below, edges included).
void ev_flying_tell_others(ShieldedFlyer& f, bool force);

// Registers the shielded flyers with their setting `proximity`, and `en_shield`.
void register_shielded_flyer_kinds(rt::KindRegistry& kinds);

}  // namespace game
