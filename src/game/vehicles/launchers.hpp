// Launch pads (`launcher`): the only way into a craft. A pad raises a preview of its craft
// (`v_tolaunch`) out of itself; once the preview stands whole the pad is ready, and the hero
// jumping on it boards (player_enter_vehicle, then v_create here). Boarding sends every other
// pad into hiding; a craft landing on any pad, or destroyed, has every pad raise its preview
// again (Craft in craft.hpp writes the requests below).
#pragma once

#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

inline constexpr const char* kSprLauncherA = "spr_launcher_a";  // raising
inline constexpr const char* kSprLauncherG = "spr_launcher_g";  // ready
inline constexpr const char* kSprLauncherR = "spr_launcher_r";  // empty or hiding

// The craft types rooms give a pad (`type_n`).
constexpr int kTypeBomber = 1, kTypeFighter = 2, kTypeShuttle = 3, kTypeFighterUp = 4,
              kTypeFighter2 = 5;

constexpr double kPadAnimSpeed = 0.25;   // frames a frame of the raising pad
constexpr double kPreviewRise = 0.1;     // px a frame a preview rises or sinks
constexpr double kPreviewStart = 1;      // px of a new preview shown
constexpr double kPadTop = 7;            // px from the pad's y up to where previews stand
constexpr double kCraftAbovePad = 8;     // px above the pad's y a craft is made, before its
                                         // type's offset
constexpr double kLandingBelowMade = 1;  // a craft settles this much lower than the pad makes
                                         // it (on top of kPadTop's 1 px below kCraftAbovePad)
constexpr double kCraftViewW = 480, kCraftViewH = 270;  // the room a craft's view needs
constexpr double kCraftConfine = 10;  // px a craft keeps from every edge of the room

// The pad's modes; the numbers are the pad's own.
constexpr double kPadRaising = 0, kPadEmpty = 1, kPadReady = 2, kPadHiding = 3;

class Launcher : public rt::Instance {
  public:
    double type_n = kTypeBomber;  // set by the room: 1 to 5, the kType numbers
    double step = 0;              // frames since creation
    double mode = kPadRaising;
    rt::Handle my_vehicle = rt::kNoone;  // the preview, or none
    double maxh = 0;                     // full preview height, px (first step)
    double veh_off_y = 0;                // where a landing craft settles (first step)
    double veh_off_x = 0;                // the same across; the pad's x held in the craft's room
    double origx = 0, origy = 0;         // where the room placed it; the pilot lands on origy
    double startmaking = 1;              // request: raise a preview (wins over starthiding)
    double starthiding = 0;              // request: sink and hide the preview
    double justlanded = 0;               // a craft landed here: keep v_hits, preview at once
    double v_xscale = 1;                 // facing of the next preview and craft
    double v_hits = 1;                   // share of a full craft's hits the next craft has
    double hiteffect = 0;                // never set: a pad never flashes

    // The pad's fields at their defaults, its place kept, the raising look.
    void on_create() override;
    // The requests, the preview raised, ready, sunk or removed, then the boarding test.
    void on_step() override;
    void on_draw() override;  // outlined
    // Removes the preview it keeps.
    void on_destroy() override;

    // The type the pad makes: type_n, or a bomber for a value that names no craft (reported
    // on the first step).
    int craft_type() const;
};

// The rising craft: its pad sets its look, place and shown height.
class VToLaunch : public rt::Instance {
  public:
    double w = 0;     // px wide
    double h = 1;     // px shown from the top of the sprite
    double maxh = 0;  // full height
    double hiteffect = 0;

    void on_draw() override;  // the shown part, outlined
};

// Run as the pad the hero boards (player_enter_vehicle): the pad goes empty, makes the craft
// of its type above it with its facing and share of hits, and every other pad hides. `hits`
// are the hero's, which travel in the transit hits, not in the craft. Returns false, making
// nothing, for an instance that is not a launch pad.
bool v_create(rt::Instance& pad, double hits);

// Every pad raises its preview again (a craft landed or was destroyed).
void launchers_start_making(rt::World& world);

// Registers `launcher` and `v_tolaunch` with the pad's setting `type_n`.
void register_launcher_kinds(rt::KindRegistry& kinds);

}  // namespace game
