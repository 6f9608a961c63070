// The hero's trips out of play with his hits kept: through a pair of teleport pads, as a ball
// of light (`player_teleport`) flying from the pad he touched to its partner, and onto a
// launch pad, where he boards a craft. Both carry his hits in the stage's
// `player_transit_hits`.
#pragma once

#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

class Player;
class TeleportPad;

inline constexpr const char* kSprPlayerTeleport = "spr_player_teleport";
inline constexpr const char* kSprTeleportTrailRed = "spr_teleport_trail_red";
inline constexpr const char* kSprTeleportTrailBlue = "spr_teleport_trail_blue";
inline constexpr const char* kSprTeleportTrailGreen = "spr_teleport_trail_green";
inline constexpr const char* kSprTeleportTrailPurple = "spr_teleport_trail_purple";

constexpr double kTeleportFlight = 8;      // px a frame the transit flies
constexpr double kTeleportStartRise = 6;   // px above the pad the transit starts
constexpr double kTeleportArriveRise = 2;  // px above the partner pad the hero arrives
constexpr double kTeleportAimRise = 4;     // px above the arrival point the flight aims
constexpr double kTeleportFlash = 6;       // white-flash frames of a pad left or arrived at
constexpr int kTeleportDebris = 16;        // pieces a pad throws when touched
constexpr double kTeleportDebrisDirLo = 60, kTeleportDebrisDirHi = 120;   // degrees
constexpr double kTeleportDebrisSpeedLo = 1, kTeleportDebrisSpeedHi = 2;  // px a frame
constexpr double kTeleportTrailSpeed = 0.4;  // frames a frame of a trail spark, times 1 to 1.3

// The transit: flies at kTeleportFlight px a frame towards its pad and, after `steps` + 1
// steps, puts the hero down at (`targx`, `targy`) with the carried hits, unable to teleport
// until he has stood clear of every pad; the pad arrived at closes and flashes. It leaves two
// trail sparks of `trailspr` a step.
class PlayerTeleport : public rt::Instance {
  public:
    double steps = 0;  // frames the flight takes, less one
    double step = 0;   // frames flown
    double targx = 0, targy = 0;
    rt::Handle target_teleport = rt::kNoone;
    rt::SpriteId trailspr = rt::kNone;

    void on_create() override;
    void on_step() override;
    void on_draw() override;
};

// The hero touching a pad (his contact with `teleport_base`, every frame of overlap). Nothing
// while he may not teleport or the pad is closed. Otherwise, with a partner pad, his hits go
// into the transit hits, a transit starts above the pad towards the partner and he leaves
// play; with or without a partner the pad flashes, closes for its `turnoffmax` and throws
// kTeleportDebris pieces of debris.
void player_hit_teleport(Player& self, TeleportPad& pad);

// The trail sparks of a pad's open look: by colour, the rounded looks included; none for a
// look of no colour.
rt::SpriteId teleport_trail_sprite(const rt::World& world, rt::SpriteId pad_sprite);

// The hero boarding a craft on a launch pad: his hits go into the transit hits, the pad builds
// the craft (`v_create`, src/game/vehicles/launchers.hpp) and he leaves play. Anything but a
// launch pad builds nothing, and he stays.
void player_enter_vehicle(Player& self, rt::Instance& pad);

// Registers `player_teleport` and the hero's contact with the pads.
void register_player_teleport_kinds(rt::KindRegistry& kinds);

}  // namespace game
