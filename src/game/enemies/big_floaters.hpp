// The big floaters: large flying enemies with many hits and a life bar. `big_floater1` bobs on
// a small circle with an exhaust flame behind it and glides to another of three heights every
// tenth hit, firing an aimed three-way spread. The hop floaters (`big_floater2` to
// `big_floater6`) jump on eased paths, once alerted, to points near the player inside a box
// around their placement, drift on a small circle between hops and fire a fixed pattern;
// `big_floater5` and `big_floater6` carry a ring of ten escorts (followers `follower4` and
// `follower1`, followers.hpp) that stay on the ring while the floater lives. The hop is shared with
// the big robots (big_robots.hpp).
//
// Alert (kAlertFull when raised) counts down by one a frame in each floater's own step; the
// floaters act alerted while it stays above 500 and then drop it to 0.
#pragma once

#include <array>

#include "game/enemies/enemy_base.hpp"
#include "game/kinds.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

inline constexpr const char* kSprExhaust1 = "spr_exhaust1";
inline constexpr const char* kSprMover8 = "spr_mover_8";  // the escorts of big_floater6
inline constexpr const char* kSprLazer1 = "spr_lazer1";

// Shot, trail and fragment sprites the floaters name by number.
inline constexpr rt::SpriteId kSprShotRing = 672, kSprShotRingTrail = 663;
inline constexpr rt::SpriteId kSprShotRingTrailB = 664, kSprLazer1Trail = 659;
inline constexpr rt::SpriteId kDebrisBlue = 11, kDebrisBlueSmall = 12;

constexpr double kFloaterAlertFloor = 500;
constexpr int kEscorts = 10;
constexpr double kEscortRing = 35;  // px from the floater

// `big_floater1`: bobs on a 6 px circle about (`locx`, `locy`) and glides between the heights
// `origy`, `origy` + (`u` + `d`) / 2 and `origy` + `u` + `d` (the room sets `u` and `d`).
// Its exhaust is its part, placed behind it every frame and mirrored with it.
class BigFloater : public EnemyParent {
  public:
    double doflip = 1, flip = 1;  // level changes on; the current level index 0 to 2
    double locx = 0, locy = 0, movefromy = 0, movetoy = 0, moving = 0, movings = 4;
    double ang = 0, angs = 2;
    double diffx = 0;  // hit recoil, px
    double origx = 0, origy = 0;
    double u = 0, d = 0;
    double accuracy = 2;
    rt::Handle myExhaust = rt::kNoone;
    void on_create() override;
    void on_room_start() override;
    void on_step() override;
};

// The exhaust flame behind big_floater1 (`exhaust`, no enemy): no behaviour of its own.
class Exhaust : public rt::Instance {};

// The hop shared by the hop floaters and the hopping big robots: the box, the hop under way,
// the drift between hops and the timers. `float` is the drift's heading (the room never sets
// it), here `float_dir`.
class HopFlyer : public EnemyParent {
  public:
    double origx = 0, origy = 0;
    double l = 0, r = 0, u = 0, d = 0;  // the box; the room sets it
    double fromx = 0, fromy = 0, targx = 0, targy = 0;
    double targp = 0, targsp = 0, targspmax = 0.05, targing = 0;
    double float_dir = 0, floats = 5;
    double canmove = 60, canmovemax = 60;
    double vert = 1;     // 1: hop height drawn in the box, x near the player; 0 the other way
    double maxmove = 0;  // above 0: the longest hop, px
    double bulletsprite = kSprShotRing, bullettrail = kSprShotRingTrail;
    double bulletspeed = 1.5;
    double bulletdebris1 = 22, bulletdebris2 = 23;

    // Checks the box the room gave it and reports a missing one.
    void on_room_start() override;
};

// One frame of the hop: the timers and the alert count, then, while alerted, a new hop toward
// the player (only while one exists) and, when the interval runs out, `volley`; then the hop
// under way or the drift.
void hop_step(HopFlyer& e, void (*volley)(HopFlyer&));

// The hop floaters; `big_floater5` aims its volley and `big_floater5`, `big_floater6` carry
// escorts.
class HopFloater : public HopFlyer {
  public:
    double firetype = 1, firedir = 0, firedirspeed = 0;
    std::array<rt::Handle, kEscorts> spinner{};
    double spina = 0, spins = 2;
    void on_create() override;
    void on_step() override;
    // Puts the escorts on the ring after they stepped.
    void on_end_step() override;
};

// Hit on big_floater1 to big_floater5: the recoil, one hit off, a new level every tenth hit
// (big_floater1), and at the last an explosion of 24 and the floater gone with its parts.
void big_floater_hit(EnemyParent& e, bool hurt);

// Registers the big floaters and the exhaust.
void register_big_floater_kinds(rt::KindRegistry& kinds);

}  // namespace game
