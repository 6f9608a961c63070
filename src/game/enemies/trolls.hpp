// The troll `troll1` guards a ride on a moving platform. It waits hidden in a hole at its spot,
// out of reach of shots, until the player first stands on its platform (the moving platform
// nearest to it when it was made); then it comes out, dips into its hole once and from then on
// sweeps for good between the two ends of its run (the room's `lx` and `lr`) a little above the
// hole, easing from end to end and firing fast shots outward as it nears each end.
//
// Faults of room data are reported when its room starts: a troll with no moving platform wakes
// at its probe's first sighting instead (else it would hide, unhurt, and hold the stage's clear
// for ever); one without `lx` or `lr` runs over its own x on that side.
#pragma once

#include "game/enemies/enemy_base.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

inline constexpr const char* kSprTroll1Hide = "spr_troll1_hide";  // frames 0-5: coming out
inline constexpr rt::SpriteId kSprTroll1 = 249;                   // out
inline constexpr const char* kSprEnBullet12 = "spr_en_bullet12";

enum class TrollMode { kHide = 0, kChase = 1 };
// Where a chasing troll is in its routine: before its dip, dipping, sweeping end to end.
enum class TrollLeg { kDipNext, kDipping, kSweeping };

class Troll : public EnemyParent {
  public:
    rt::Handle myPlat = rt::kNoone;  // its platform
    TrollMode mode = TrollMode::kHide;
    TrollLeg leg = TrollLeg::kDipNext;
    double hidex = 0, hidey = 0;  // its hole
    rt::SpriteId hidesprite = rt::kNone, flysprite = rt::kNone;
    double ii = 0;  // frame of the hidden sprite while it comes out
    double targx = 0, targy = 0, fromx = 0, fromy = 0;
    double targp = 0, targsp = 0, targing = 0;  // the move: progress 0 to 1, a frame, moving
    double chase_speed = 0;                     // share of a move a frame (rooms may set it)
    double firerate = 4;                        // frames between shots near an end
    double step = 0;
    double lx = 0, lr = 0;  // the ends of its run (rooms set them)

    void on_create() override;      // troll1_init
    void on_room_start() override;  // reports no platform, or a missing end of its run
    void on_step() override;        // troll1_step

    bool hidden() const;  // at its spot and still showing its first hidden frame
};

// Hurting hits: none while hidden (the flash is cancelled; the hit sound still plays);
// otherwise one off, and the last an explosion of 32.
void troll1_hit(EnemyParent& e, bool hurt);

// Registers the troll with its room settings.
void register_troll_kinds(rt::KindRegistry& kinds);

}  // namespace game
