// The spawners of the vehicle stages: pods that circle their placed point inside an animated
// ring and, in the first half of an alert, fire slow aimed shots and launch chasing followers
// (`follower7`), keeping at most three of their own alive at once. `ev_spawner` opens the
// nearest vertical slide door when it dies, so it can guard the way on; `ev_spawner2` turns
// faster, fires twice as often and launches half as often, and opens nothing.
//
// Alert: kAlertFull on sight or hit, counted down by one a frame, no floor. The spawner fires
// and launches while it is above kSpawnerActiveFloor (the first 300 frames of an alert); its
// orbit widens with it and the ring loops while it is above kSpawnerRingLoopFloor.
//
// Followers: each carries its spawner in `parent_id`; the spawner counts every enemy of any kind
// that carries it so. They are enemies of their own: they stay when the spawner dies, and must
// be shot to clear the stage.
#pragma once

#include "game/enemies/enemy_base.hpp"
#include "game/kinds.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

// The spawners' own sprites, the rings they sit in (frames 0 to 10, the last the resting look)
// and their followers.
inline constexpr rt::SpriteId kSprSpawnerRing1 = 261, kSprSpawnerRing2 = 262;
inline constexpr rt::SpriteId kSprSpawnerFollower1 = 159, kSprSpawnerFollower2 = 160;

constexpr double kSpawnerActiveFloor = 300;   // alert above which it fires and launches
constexpr double kSpawnerRingLoopFloor = 10;  // alert above which the ring keeps looping
constexpr double kSpawnerRingLast = 10;       // the ring's last frame

class Spawner : public EnemyParent {
  public:
    rt::SpriteId spr_follower = kSprSpawnerFollower1;
    rt::SpriteId spr_ring = kSprSpawnerRing1;
    double ring_i = 0;                        // the ring's frame
    double spawn_type = 1;                    // 1: follower7, the only kind it launches
    double spawn_sim = 3;                     // most followers of its own alive at once
    double canspawn = 0, canspawnmax = 30;    // frames to the next launch, and between launches
    double bulletspeed = 1;                   // px a frame, before the skill scaling
    double ang = 0, angs = 2;                 // orbit angle and its turn a frame, degrees
    double rad = 0, minrad = 5, maxrad = 16;  // orbit radius now, at rest, and its rise
    double origx = 0, origy = 0;              // orbit centre

    // The kind's values and its sight probe.
    void on_create() override;
    // Runs spawner_step.
    void on_step() override;
    // The ring, then the pod, both outlined, then the life bar.
    void on_draw() override;
};

// One frame: the alert count, the ring, the shots and launches of an alert's first half, the
// orbit.
void spawner_step(Spawner& s);

// How many enemies in play carry `s` as their maker (a follower shot down this frame is gone).
int spawner_followers(const Spawner& s);

// `ev_spawner`'s hit: the common damage step with an explosion of 32; when that destroys it,
// the nearest `v_slide_door` (or a kind derived from it), if any, is set off.
void spawner_hit(EnemyParent& e, bool hurt);

// Registers `ev_spawner` and `ev_spawner2` with the settings rooms give them.
void register_spawner_kinds(rt::KindRegistry& kinds);

}  // namespace game
