// The motherships of the vehicle stages: 100-hit ships with a life bar, each wreathed in twelve
// satellites that hurt the craft on touch. Ships fight in turns by their room setting `seq`:
// only the ships with the lowest `seq` still alive are active; the others wait behind their
// shields, their satellites pulsing at half speed. An active ship fires by one of three fire
// modes chosen by its hits left, and at 74, 49 and 24 hits (once alerted) looses a wave of
// followers and shields itself until every follower it made is gone. When its hits run out its
// satellites break loose as weak followers.
//
// `ev_mother` circles its home and looses armed `follower9`s. `ev_mother3`, its child (so it
// waits its turn by `seq` among them), roams the box `l`, `r`, `u`, `d` around its home, looses
// swarms of small `follower1`s that it keeps between the walls either side of its placed point,
// shakes in place in its last phase, and on its death opens the slide door nearest its placed
// point.
//
// A satellite (`mothership_satellite`) is an enemy bullet that stays when it hurts the craft or
// the hero, never moves by itself (the ship places it every frame), and dies on walls and
// platforms as every bullet does: one lost so is not replaced. Satellites and the shield are the
// ship's parts and go with it however it goes; a ship whose hits run out frees the satellites
// left first.
//
// Alert: kAlertFull on sight or hit, one less a frame, and 0 once below kMotherAlertKept (an
// alert lasts 150 frames unless renewed). The ship fires while it is above kMotherFireAlert.
#pragma once

#include <array>

#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/kinds.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

inline constexpr const char* kSprEvMother = "spr_ev_mother";
inline constexpr const char* kSprEvMother3 = "spr_ev_mother3";
// The shield: the opening look (frames 0 open to 12 closed) and the closed look.
inline constexpr const char* kSprMotherShieldOpen = "spr_ev_mothership_1_shield_open";
inline constexpr const char* kSprMotherShield = "spr_ev_mothership_1_shield";
// The swarm of ev_mother3's waves.
inline constexpr const char* kSprMotherSwarm = "spr_ev_mothership_3_satellite_no_outline";
// The satellites by number: ev_mother's, ev_mother's broken loose, ev_mother3's and broken loose.
inline constexpr rt::SpriteId kSprSatellite1 = 263, kSprSatellite1Loose = 264;
inline constexpr rt::SpriteId kSprSatellite3 = 265, kSprSatellite3Loose = 266;

constexpr int kSatellites = 12;
constexpr double kMotherAlertKept = 450;  // an alert that falls below this ends at once
constexpr double kMotherFireAlert = 400;  // the volleys need the alert above this
// The shield's look runs in tenths of a frame a step: kShieldTenthsClosed tenths (frame 12) is
// closed, 0 open, so closing and opening each take exactly that many frames.
constexpr int kShieldTenthsClosed = 120;

// A satellite: a still enemy bullet that its ship places every frame. The ship's values for the
// place: `ang` its spoke (degrees), `lenang` the pulse phase, `lenmin` and `lendiff` the pulse's
// base and depth (px), `angs` its turn a frame (spin type 2).
class MothershipSatellite : public LazerFire {
  public:
    double ang = 0, lenang = 0, lenmin = 0, lendiff = 0, angs = 0;
    // The bullet's defaults, then: stays on hitting the craft or the hero, keeps speed 0 at
    // every skill (it must not drift off its place), drawn outlined.
    void on_create() override;
};

// Both ships (`ev_mother` and its child `ev_mother3`); the values are the kind's, by skill.
class Mothership : public EnemyParent {
  public:
    double hits_release_step = 25;   // hits between waves
    double hits_release = 75;        // the next wave comes once hits fall below this
    double hits_release_number = 4;  // followers a wave
    double followertype = 1;         // 1 follower9, 2 follower1 (the swarm)
    double hits_switch = 25;         // below this, fire mode 1
    double hits_switch2 = 0;         // below this, fire mode 2
    double fire_mode = 0;
    double canfiremax1 = 35, canfiremax2 = 90;  // reloads of the open and the shielded volley
    double firepatt = 0;                        // spread step of the open pair: 0 to 20 by 5
    double fire_ang = 0, fire_angs = 2, fire_next = 0;  // the ring's angle, turn, countdown
    double seq = 1;                                     // turn order (rooms set it)
    double active = 0;                                  // 1 while its turn has come
    rt::Handle myShield = rt::kNoone;                   // the shield's look (a `thing`)
    int shield_tenths = 0;  // the shield's frame in tenths (see kShieldTenthsClosed)
    double spintype = 2;    // satellite pattern 1 to 4 (rooms set it)
    double satsangspd = 3;  // pulse phase a frame while active, degrees
    rt::SpriteId satsprite = kSprSatellite1, satsprite_loose = kSprSatellite1Loose;
    std::array<rt::Handle, kSatellites> sat{};                  // made on the first step
    double movetype = 1;                                        // 1 circle, 2 box legs, 3 shaking
    double origx = 0, origy = 0;                                // home
    double ang = 0, angspd = 2;                                 // circle angle and its turn a frame
    double rad = 20, radmin = 20, radmax = 100, radspd = 0.01;  // circle radius, px
    double l = 0, r = 0, u = 0, d = 0;  // the box around home (rooms set it), px
    double targxp = 0, targyp = 0, targx = 0, targy = 0, targp = 0, targps = 2;  // a leg
    double spawnl = -1, spawnr = -1;  // walls the swarm is kept between; -1 none
    double step = 0;

    // ev_mother's values; ev_mother3's on top of them for that kind.
    void on_create() override;
    // One frame (see the file comment); the satellites are made on the first.
    void on_step() override;
};

// The ships' hit (hurting hits on an open ship): one hit off; at the last the satellites left
// break loose as follower1s flying out from the ship, then the explosion of 64 and the ship
// gone with its parts; ev_mother3 then opens the slide door nearest its placed point.
void mothership_hit(EnemyParent& e, bool hurt);

// The followers `ship` loosed that are still in play.
int mothership_followers(const Mothership& ship);

// Registers the ships, the satellite and their room settings (`seq`, `spintype`, `l`, `r`, `u`,
// `d`).
void register_mothership_kinds(rt::KindRegistry& kinds);

}  // namespace game
