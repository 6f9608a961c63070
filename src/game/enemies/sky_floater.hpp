// The big floater of the sky (`ev_big_floater`): a large armoured floater of the vehicle stages
// with a life bar. It rests at its placed point until it sees the craft (or is hit), then swings
// between the top and the bottom of a box bounded by the nearest walls, 100 frames a swing, while
// a gun turret circling its hull sprays aimed bullets. Destroyed, it leaves its gun behind as a
// chasing, shooting follower (`follower1`, followers.hpp) with 20 hits.
//
// Alert: kAlertFull on sight or hit, counted down by one a frame in its own step for the whole
// 600 frames. Above 500 it swings; at or below 500 its next leg heads home; it fires while the
// alert is above 450, so for the first 150 frames of each alert.
#pragma once

#include "game/enemies/enemy_base.hpp"
#include "game/kinds.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

inline constexpr const char* kSprBigFloaterGun = "spr_big_floater_gun";  // 0 on the hull, 1 loose
// The loose gun's sprites, moving and stopped.
inline constexpr rt::SpriteId kSprFloaterGunMove = 256, kSprFloaterGunStop = 255;

// `ev_big_floater`. Fields rooms may set: `bulletspeed` (and the enemy base's `hits`, `canfire`,
// `canfiremax`, `myView.maxDist`).
class SkyFloater : public EnemyParent {
  public:
    rt::Handle myGun = rt::kNoone;  // the gun on the hull, a part
    double gunx = 0, guny = 0;      // where the gun is
    double guna = 0, gunas = 4;     // its angle around the hull and turn a frame, degrees
    double maxl = 0, maxr = 0, miny = 0, maxy = 0;  // the swing box
    double ntarg = 1;                               // 1: the next swing goes up, -1 down
    double origx = 0, origy = 0;                    // home
    double targxp = 0, targyp = 0, targx = 0, targy = 0, targp = 0, targps = 1;  // the leg
    double bulletspeed = 2;
    rt::SpriteId bulletspr = 662, bullettrail = rt::kNone;
    rt::SpriteId bulletdebris1 = 23, bulletdebris2 = 9;
    double step = 0;

    // Its values, its probe, its gun and its box measured from the walls around it.
    void on_create() override;
    void on_step() override;
};

// The floater's hit: the common damage step with an explosion of 32; when that destroys it, its
// gun breaks loose as a 20-hit follower where it was.
void ev_big_floater_hit(EnemyParent& e, bool hurt);

// Registers `ev_big_floater` with its setting `bulletspeed`.
void register_sky_floater_kinds(rt::KindRegistry& kinds);

}  // namespace game
