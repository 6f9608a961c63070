// The soldier generators. `generator1` is a machine that, once the player comes close (or a
// shot starts it), warns for a while and then drops a stream of foot soldiers, one picture
// (`drop_in`) sliding out at a time, until its stock runs out; `generator2` is a hatch that
// releases four small flyers (`ev_flying1`) at once when the player passes in front of its opening.
// Both are enemies that shots cannot destroy: the stage does not clear while one stands. A spent
// one leaves a lifeless copy of its picture (`o_general`).
#pragma once

#include <string>

#include "game/enemies/enemy_base.hpp"
#include "runtime/kind.hpp"

namespace game {

inline constexpr const char* kSprGenerator1 = "spr_generator1";  // 0 still, 1 to 3 warning, 2 spent
inline constexpr const char* kSprGenerator2 = "spr_generator2";  // 0 open to 5 closed

// generator1 tuning (px, frames).
constexpr double kGeneratorRadius = 40;    // the player closer than this starts it
constexpr double kGeneratorStock = 15;     // soldiers made when the room gives none
constexpr double kGeneratorWarning = 120;  // frames of warning before the first soldier
constexpr double kGeneratorGap = 4;        // the gap counter after each soldier
constexpr double kGeneratorAnim = 0.5;     // animation speed once started
constexpr double kDropInLift = 8;          // px above the generator a picture starts
constexpr double kDropInFall = 1;          // px a frame it slides
constexpr double kGeneratorSpentFrame = 2;
constexpr double kGeneratorSoldierSprite = 76;  // the red soldier's walk, as rooms give it
constexpr double kRedSoldierRoomNumber = 187;   // the red soldier, as rooms give it
// generator2 tuning (px, frames, degrees).
constexpr double kHatchFlyers = 4;
constexpr double kHatchSideReach = 80;   // the player strictly within this to either side...
constexpr double kHatchFrontReach = 96;  // ...and within this in front of the opening
constexpr double kHatchWait = 2;         // it waits while this many flyers or more are alive
constexpr double kHatchOut = 10;         // px out of the opening a flyer starts
constexpr double kHatchTurn = 3;         // degrees either way a flyer's heading is turned
constexpr double kHatchBandInset = 12;   // px the flyers' band keeps off the solids
constexpr double kHatchBandDepth = 100;  // px below the hatch the band reaches at most
constexpr double kHatchProbeStep = 8;    // px a step of the probes for the band
constexpr double kHatchOpenFrame = 0, kHatchClosedFrame = 5;

// Where a placed instance came from, for messages: "<room file>: object <n>", or its kind and
// position when it was not placed by the current room.
std::string placed_where(const rt::Instance& inst);

class GeneratorBase : public EnemyParent {};

// `generator1`.
class Generator1 : public GeneratorBase {
  public:
    double radius = kGeneratorRadius;
    double soldiers = kGeneratorStock;
    double soldier_type = -1;  // a kind's number (187 the red soldier); -1 not given
    double soldier_spr = -1;   // a sprite's number (76 the red soldier's walk); -1 not given
    double l = 0, r = 0;       // 1: a soldier may face left, right (both: a random side)
    double started = 0, warning = kGeneratorWarning;
    double nextsoldier = 0, nextsoldiermax = kGeneratorGap;
    double force = 0;  // 1: start at once (a hit)
    rt::Handle myDropIn = rt::kNoone;
    bool checked = false;  // the room's settings have been checked
    rt::KindId made_kind = rt::kNone;
    rt::SpriteId made_spr = rt::kNone;

    void on_create() override;  // en_parent_init, generator_init
    void on_step() override;    // generator_step
};

// `generator2`.
class Generator2 : public GeneratorBase {
  public:
    double spawn_no = kHatchFlyers;
    double uw = 0, dw = 0, moveu = 0, moved = 0;  // the flyers' band
    bool band_found = false;

    void on_create() override;  // en_parent_init, generator2_init
    void on_step() override;    // generator2_step
};

// `drop_in`: the picture of a soldier sliding out of a generator; not an enemy.
class DropIn : public rt::Instance {
  public:
    void on_create() override;  // drop_in_init
    void on_draw() override;    // outlined
};

void generator_step(Generator1& g);
void generator2_step(Generator2& g);
// The band a hatch hands its flyers: from 12 px below the first solid above it to the smaller
// of 100 px below it and 12 px above the first solid below it. The probe on the open side
// passes over whatever the hatch is set into, so the band is never inverted.
void generator2_band(Generator2& g);
// A hurting hit on generator1 starts it; it takes nothing off.
void generator_hit(EnemyParent& g, bool hurt);
// A hurting hit on generator2 does nothing (its flash shows).
void generator2_hit(EnemyParent& g, bool hurt);

// Registers generator_base, generator1 (with its settings soldiers, soldier_type, soldier_spr,
// l and r), generator2 and drop_in. The flyers generator2 lets out are the shielded flyers'
// `ev_flying1` (shielded_flyers.hpp).
void register_generator_kinds(rt::KindRegistry& kinds);

}  // namespace game
