// The wall jumpers live in a shaft between two facing walls. One clings to a wall and, while
// alerted, leaps straight across to a random height on the other wall, lands with a springy
// wobble, waits and leaps back; its legs stretch out sideways in the air and fold in at a
// wall. `walljumper1` has two legs a side and fires a mirrored pair of shots, one aimed at the
// player; `walljumper2` and `walljumper3` have one leg a side, fire automatic bursts of aimed
// shots and see the player at any distance along their sight line. A jumper in flight that
// passes over a resting `walljumper2` kicks it into a jump of its own (once its wobble is
// over). Every hit goes through the common damage step (explosion 32).
//
// The walls and the heights it may land at are measured once, in its create. A side with no
// wall is reported when the room starts: the room's edge stands in for it, and landings there
// lie between the ceiling and the floor.
#pragma once

#include <array>

#include "game/enemies/enemy_base.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

inline constexpr const char* kSprWallJumper1 = "spr_walljumper1";
inline constexpr const char* kSprWallJumper2 = "spr_walljumper2";
inline constexpr const char* kSprWallJumper3 = "spr_walljumper3";
inline constexpr rt::SpriteId kSprWallJumper1Leg = 199;  // drawn facing right
inline constexpr rt::SpriteId kSprWallJumper2Leg = 200;
inline constexpr rt::SpriteId kSprWallJumper3Leg = 201;

constexpr double kWallJumperInset = 12;  // px it keeps from the wall it clings to
constexpr double kWallJumperWait = 60;   // frames between a wobble's end and the next leap

class WallJumper : public EnemyParent {
  public:
    double jumptarget = 0;  // the wall of the current leap, 0 left, 1 right
    double step = 0;
    double offwx = kWallJumperInset;
    double legs_no = 2;
    double firetype = 2;                         // 2 the mirrored pair, 1 one aimed shot
    double forcejump = 0;                        // 1: kicked; leaps as soon as it rests
    std::array<double, 2> posx{}, top{}, bot{};  // by wall: its x there, the landing heights
    double offx = 0;
    double pos = 0;  // the wall it clings to
    double canjump = 0, canjumpmax = kWallJumperWait;
    std::array<double, 2> legs{};  // px the legs reach out, left and right
    rt::SpriteId legsprite = kSprWallJumper1Leg;
    double legfull = 8;
    double targx = 0, targy = 0;
    double jumping = 0, jumpspd = 2, jumpdir = 0;
    double osc = 0, oscperc = 0, oscpercs = 0.01, oscm = 0;  // the landing wobble
    std::array<bool, 2> no_wall{};  // the side had no wall: the room's edge stands in

    void on_create() override;      // walljumper1_init, then the kind's own values
    void on_room_start() override;  // reports a side without a wall
    void on_step() override;        // walljumper1_step
    void on_draw() override;        // walljumper1_draw
};

// Registers the three wall jumpers.
void register_wall_jumper_kinds(rt::KindRegistry& kinds);

}  // namespace game
