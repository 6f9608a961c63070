// What every stage hazard shares: the obstacle base `o_base` (drawn outlined at depth 7, never
// flashing), the skill speed factor, the 8-step patterns read against the stage's obstacle
// clock, and the reports of bad room data on hazards (each naming the room file and object).
//
// None of the hazards takes hits, counts as an enemy or plays a sound. The ones that hurt by
// touch are found as `instant_death_hazard` (the player's contact gives one ordinary hit away
// from them); the zap beams are `elec_hazard` children and hurt only while visible.
#pragma once

#include <array>
#include <string>

#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/room_data.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace game {

constexpr double kObstacleDepth = 7;  // every obstacle draws here
constexpr int kPatternSteps = 8;      // one character per step of the obstacle clock
// Kinds that read the obstacle clock step after the stage control that advances it, so a
// beam comes or goes on the very frame the clock moves on.
constexpr int kAfterStageControlOrder = 1;

// The skill factors of hazard speeds (lowest, middle, highest skill).
constexpr double kSkillSpeedLow = 0.7, kSkillSpeedMid = 0.9;

// `o_base`: the obstacles' base. Its create puts it at depth 7 with no flash; its draw is the
// outlined sprite. `step` counts the frames lived for the kinds that need it.
class ObstacleBase : public rt::Instance {
  public:
    double hiteffect = 0;  // stays 0: an obstacle never flashes
    double step = 0;

    void on_create() override;
    void on_draw() override;
};

// The speed times 0.7 at the lowest skill, 0.9 at the middle one, unchanged at the highest
// (negative speeds alike). Reads the skill from the bound game state (the highest without one).
double alter_speed_for_skill(const rt::World& world, double speed);

// The skill level 0, 1 or 2 of the bound game state (2 without one).
int skill_of(const rt::World& world);

// The clock step 0..7 (0 without a bound game state).
int obstacle_clock(const rt::World& world);

// An on/off pattern: entry k is true when character k + 1 is '1'; missing characters are off.
std::array<bool, kPatternSteps> parse_on_pattern(const std::string& pat);

// The placed instance of the current room's file that made `self` (same kind, layer and start
// position), or nullptr for an instance made in code.
const rt::PlacedInstance* placed_of(const rt::Instance& self);

// True when the room placed `self` and gave it the setting `name`; an instance made in code
// counts as having every setting its maker gave it (true).
bool room_sets(const rt::Instance& self, const std::string& name);

// A sprite a room names by its fixed number ("429") or its name; kNone when neither is known.
rt::SpriteId sprite_by_number_or_name(const rt::World& world, const std::string& text);

// Reports bad room data on `self`: "<room file>: object <n> (<kind>): <reason>", or the kind
// and position for an instance made in code.
void report_bad_data(const rt::Instance& self, const std::string& reason);

// Reports every setting of `names` that the room did not give `self` ("no <name>; <fallback>").
// Returns true when all were given.
bool require_settings(const rt::Instance& self, std::initializer_list<const char*> names,
                      const std::string& fallback);

// The probe of a create towards the solid an instance is mounted on (a crusher's ceiling or
// wall): a solid of `kind` the caller's mask overlaps at (x, y) is its mount, and its face on the
// caller's side is returned (moving up its underside, down its top, left its right face, right
// its left face), however far it reaches either way; with none overlapped it is the first met,
// as measure_to_solid finds it. The probe away from the mount is measure_to_solid itself, which
// passes over the solids the mask overlaps at the start.
double measure_to_mount(rt::Instance& self, double x, double y, double dx, double dy,
                        rt::KindId kind);

// Makes one debris piece (`fragment`) of `sprite` at (x, y) with a speed and direction, one depth
// behind `self`. Returns it, or nullptr when the kind is missing.
rt::Instance* obstacle_debris(rt::Instance& self, rt::SpriteId sprite, double x, double y,
                              double speed, double direction);

// Registers `o_base`.
void register_obstacle_kinds(rt::KindRegistry& kinds);

}  // namespace game
