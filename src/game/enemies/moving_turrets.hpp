// The turrets on tracks and the straight wall turret. `turret1move` and `turret_cheeky1_move`
// slide along the ceiling they hang from, `turret2move` under the platform it hangs from, and
// `turret2move_v` up and down the wall it is fixed to; while alerted they follow the player along
// the track and fire the turret batches (the cheeky one keeps its distance while it reloads).
// `turret8_r` is a fixed wall turret whose cone is a line. `bounce_h` patrols its run from wall
// to wall and fires straight shots up (down when it hangs) in one third of it, whatever the
// player does.
//
// Every track is measured once, at the create: between the solids and ladders on either side
// and within the ceiling, platform or wall it is fixed to. A track with nothing to run on, or
// shorter than its margins, holds the turret where it was placed (it still aims and fires); a
// track turret with no surface to run on is reported with its room file and object.
#pragma once

#include "game/enemies/turrets.hpp"
#include "runtime/kind.hpp"

namespace game {

inline constexpr const char* kSprTurretCheeky = "spr_turret_cheeky";
inline constexpr const char* kSprTurret8 = "spr_turret8";
inline constexpr const char* kSprBounceH = "spr_bounce_h";
inline constexpr const char* kSprEnBullet1 = "spr_en_bullet1";
inline constexpr rt::SpriteId kSprStraightShot =
    667;  // the small pink shot the hover tanks use too

// The track finders, run by the creates after the shared turret create.
// Ceiling: between the solids and ladders either side (10 px clear) and the ends of the ceiling
// above it (8 px in), measured with the 6 x 6 mask. `report`: a missing ceiling is bad data.
void turret_move_hd_init(Turret& t, bool report = true);
// Under a platform: between the solids either side (12 px clear of the sprite's edges) and the
// platform's ends (12 px in).
void turret_move2_hd_init(Turret& t);
// On a wall: between the solids above and below (12 px clear) and the wall's ends (12 px in);
// faces away from the wall (right, or left when mirrored).
void turret_move2_v_init(Turret& t);

// A track turret: the shared create and frame with its track.
class TrackTurret : public Turret {
  public:
    void on_create() override;
};

// `bounce_h`: wall to wall at `movesp`, firing every `firerate` frames within `firel`..`firer`.
class BounceTurret : public Turret {
  public:
    double movesp = 1;
    double firepos = 0;  // which third of the run it fires in: 0 left, 1 middle, 2 right
    double firel = 0, firer = 0;
    double firerate = 6;
    void on_create() override;
    void on_step() override;
};

// Registers the track turrets, `turret8_r` and `bounce_h`.
void register_moving_turret_kinds(rt::KindRegistry& kinds);

}  // namespace game
