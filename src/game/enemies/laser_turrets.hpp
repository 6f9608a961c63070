// The transforming turret `turret6`: a ceiling turret on a track with two forms. In its bullet
// form it stays put and sprays single blue shots downward while alerted; in its laser form it
// slides along its track above the player and, in cycles, shows a vertical aim sight for 29
// frames and then a beam for 89, from itself down to the first platform below it (walls do not
// stop either). It changes form through a transformation played over itself: by chance once a
// form has lasted long enough, and at once when, in the laser form, the player has left the
// reach of its track.
//
// The sight and the beam are its parts: whatever removes the turret removes them in the same
// frame, and a part removed by anything else is forgotten and remade while the cycle wants it.
#pragma once

#include "game/enemies/flyers.hpp"
#include "game/enemies/turrets.hpp"
#include "game/enemies/wall_crawlers.hpp"
#include "runtime/kind.hpp"

namespace game {

inline constexpr const char* kSprTurret6 = "spr_turret6";  // the bullet form
inline constexpr rt::SpriteId kSprTurret6Lazer = 127;      // the laser form
inline constexpr rt::SpriteId kSprTurret6Transform = 129;  // the change of form
inline constexpr rt::SpriteId kSprTurret6Beam = 675;       // 8 px tall, origin on top

constexpr int kFrameOfChange = 4;  // the transformation's frame at which the form flips

class Turret6 : public Turret, public VerticalBeam {
  public:
    Turret6();
    double mode = 1;  // 1 bullets, 2 laser
    double sprite_bullets = rt::kNone, sprite_lazer = kSprTurret6Lazer;
    double sprite_transform = kSprTurret6Transform;
    double canswitchmax[3] = {0, 210, 300};  // by the form it is in
    double canswitch = 210;
    rt::Handle mySwitch = rt::kNoone;
    bool switch_flipped = false;  // the running transformation has flipped the form
    double canfirelazermax = 60, canfirelazer = 60;
    double lazeroffy = 7;

    void on_create() override;  // turret_init, the ceiling track, turret6_init
    void on_step() override;    // turret6_step
};

// One frame of the beam cycle, run by the turret every frame (nothing while no cycle runs).
void lazer_fire_vertical(Turret6& t);
// Removes the beam and the sight if they exist.
void lazer_fire_destroy(Turret6& t);

// One hurting hit: one off; below 1 the beam and sight go, an explosion of 48, and it is gone.
void turret6_hit(EnemyParent& e, bool hurt);

// Registers `turret6`.
void register_laser_turret_kinds(rt::KindRegistry& kinds);

}  // namespace game
