// Teleport pads (`teleport_base`, in four colours): pads of one colour are linked, and a hero
// touching an open pad is sent to the other pad of its colour (the hero's side is
// src/game/player/player_teleport.*). A pad used as a start or an arrival closes for a while;
// a pad can also be an exit only, or be held closed by whoever keeps writing its `turnoff`.
#pragma once

#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

inline constexpr const char* kSprTeleportRed = "spr_teleport_red";
inline constexpr const char* kSprTeleportBlue = "spr_teleport_blue";
inline constexpr const char* kSprTeleportGreen = "spr_teleport_green";
inline constexpr const char* kSprTeleportPurple = "spr_teleport_purple";
inline constexpr const char* kSprTeleportRedRounded = "spr_teleport_red_rounded";
inline constexpr const char* kSprTeleportBlueRounded = "spr_teleport_blue_rounded";
inline constexpr const char* kSprTeleportPurpleRounded = "spr_teleport_purple_rounded";
inline constexpr const char* kSprTeleportClosed = "spr_teleport_closed";
inline constexpr const char* kSprTeleportClosedRounded = "spr_teleport_closed_rounded";

constexpr double kTeleportClosedFrames = 120;  // frames a pad stays closed after a use
constexpr double kTeleportNoEntryHold = 10;    // `turnoff` an exit-only pad keeps writing
constexpr double kTeleportPulse = 0.1;         // frames a frame of the emitter's pulse

// The colour types; pads pair by equal type, 0 (any other look) included.
enum TeleportType {
    TELEPORT_NONE = 0,
    TELEPORT_RED = 1,
    TELEPORT_BLUE = 2,
    TELEPORT_GREEN = 3,
    TELEPORT_PURPLE = 4
};

// A pad. Rooms set `rounded` and `noentry`.
class TeleportPad : public rt::Instance {
  public:
    double type = TELEPORT_NONE;
    double open = 1;     // 1 while the pad can be entered
    double turnoff = 0;  // frames left closed
    double turnoffmax = kTeleportClosedFrames;
    double noentry = 0;                    // 1: closed for good, but still arrived at
    double rounded = 0;                    // 1: the rounded look (red, blue and purple have one)
    rt::SpriteId mySprite = rt::kNone;     // the open look
    rt::SpriteId closeSprite = rt::kNone;  // the closed look
    double hiteffect = 0;                  // white-flash frames left
    double step = 0;                       // steps since it was made

    void on_create() override;  // the fields above; the open look is the kind's sprite
    // The type and the rounded looks on the first step; then the flash runs down and the pad
    // shows closed (`open` 0) for as many steps as `turnoff` says, open otherwise.
    void on_step() override;
    void on_draw() override;  // outlined, white while `hiteffect` is above 0
};

// The type a pad's open look gives: red 1, blue 2, green 3, purple 4; 0 for any other sprite.
double teleport_type_of(const rt::World& world, rt::SpriteId sprite);

// The pad a hero touching `from` is sent to: the last other pad, in instance order, of the
// same type (open or not); nullptr when it has no partner.
TeleportPad* teleport_partner(rt::World& world, const TeleportPad& from);

// Registers `teleport_base` and the four colours with their settings.
void register_teleport_kinds(rt::KindRegistry& kinds);

}  // namespace game
