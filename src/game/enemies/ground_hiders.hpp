// The ground hiders: flying gun pods that wait under a hatch in the floor. When their sight
// probe sees the player the hatch churns, and 90 frames later the pod bursts out, rises about
// 69 px and then hops about in the air above its hatch, never lower than 64 px above it, firing
// downward. Of the pods of one kind placed at one height only one is out at a time: the next
// waits under its hatch until the one out is destroyed. `groundhider1` fires a widening V of
// two shots and drops bouncing bombs that hop toward the player; `groundhider2` fires a wide
// downward fan of nine and fast level shots at a player on a ladder. Both are tough, show a
// life bar, and take every hit through the common damage step (explosion 48, 13 px up).
//
// While hidden the body is parked above the room (not drawn, not hit, firing nothing); its
// probe restarts just above the hatch and its pointer shows the hatch. The hatch is an owned
// part: it goes with the pod however the pod goes.
#pragma once

#include "game/enemies/enemy_base.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

// Out: frame 0 the body, 1 the body seen behind its pods, 2 a pod in front, 3 a pod behind.
inline constexpr rt::SpriteId kSprGroundHider1Fly = 234;
inline constexpr rt::SpriteId kSprGroundHider2Fly = 235;
inline constexpr const char* kSprGroundHider1Floor = "spr_ground_hider1_floor";  // churns
inline constexpr const char* kSprGroundHider2Floor = "spr_ground_hider2_floor";
inline constexpr const char* kSprBounceBomb = "spr_bounce_bomb";

constexpr double kGroundHiderParkY = -200;  // px: where the hidden body waits, above the room
constexpr double kGroundHiderRise = 40;     // frames of the rise out of the hatch
constexpr double kGroundHiderWait = 90;     // frames the hatch churns before it bursts out
constexpr double kGroundHiderLowest = 64;   // px above its hatch it never hops below

class GroundHider : public EnemyParent {
  public:
    double step = 0;
    rt::SpriteId flysprite = rt::kNone;
    double ang = 0, angs = 0;          // the pods' turn, degrees, and degrees a frame
    double hiding = 1;                 // 1 while under the hatch
    double alerted = 0;                // frames left before it bursts out; 0 not triggered
    double rising = 0;                 // frames left of the rise
    double flying = 0;                 // 1 once risen
    rt::Handle hide_obj = rt::kNoone;  // the hatch
    double origx = 0, origy = 0;       // where it was placed: the hatch
    double y_max = 0;                  // the lowest y it hops to
    double targxp = 0, targyp = 0, targx = 0, targy = 0;  // the hop: from and to
    double targp = 0, targps = 0;                         // its progress 0 to 100, a frame
    double firebounce = 0, firebouncemax = 0;             // bombs (`groundhider1`)
    double fireang = 0;                                   // the V's opening (`groundhider1`)

    void on_create() override;  // groundhider1_init or groundhider2_init by kind
    void on_step() override;    // groundhider1_step or groundhider2_step by kind
    void on_draw() override;    // groundhider1_draw

    bool parked() const { return hiding == 1 && rising == 0; }
};

// The hop a pod at its position picks now (what on_step does when a hop ends): the direction
// chosen among right, up, left and down, favouring the longer, and the count of half-widths it
// can go that way: every point up to it at or above `y_max`, clear of solids, and with the
// pod's mask box inside the room. Sets targx, targy, targxp, targyp and targps.
void ground_hider_pick_hop(GroundHider& g);

// Registers both ground hiders.
void register_ground_hider_kinds(rt::KindRegistry& kinds);

}  // namespace game
