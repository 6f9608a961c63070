// The spy bot (`snitch`, and `snitch_1`, the same with no events of its own): a small flying
// target that does not fight. It idles on its spot in a tiny orbit until it notices the
// player (or is hit, or woken by an area alert), then shows its true look, widens its orbit and
// escapes after a short while. Shot down first, it counts as caught for the stage: the flag
// reaches the progress file with the next save once a save file is chosen. In a room that no
// mission lists the catch is kept to itself, as the stars are.
#pragma once

#include "game/enemies/enemy_base.hpp"
#include "runtime/kind.hpp"

namespace game {

inline constexpr const char* kSprSnitchInactive = "spr_snitch_inactive";
inline constexpr const char* kSprSnitchEscape = "spr_snitch_escape";
constexpr rt::SpriteId kSprSnitchCaught = 243;  // the look of one caught before

// Tuning (px, degrees, frames).
constexpr double kSnitchHits = 3;
constexpr double kSnitchEscape = 60;  // alerted frames before it escapes
constexpr double kSnitchBlast = 16;
constexpr double kSnitchViewSpeed = 8;
constexpr double kSnitchOrbitStep = 2;  // degrees a frame
constexpr double kSnitchIdleRadius = 2, kSnitchWideRadius = 10, kSnitchWiden = 0.1;

class Snitch : public EnemyParent {
  public:
    double escape = kSnitchEscape;
    double ang = 0, angs = kSnitchOrbitStep, rad = kSnitchIdleRadius;
    double origx = 0, origy = 0;
    rt::SpriteId mySprite = rt::kNone;

    void on_create() override;  // en_parent_init, snitch_init
    void on_step() override;    // snitch_step
};

void snitch_step(Snitch& s);
// A hurting hit: a hit off; at none left it is shot down and the stage's catch is recorded (in
// a listed stage); either way it is alerted, so it escapes on time unless caught.
void snitch_hit(EnemyParent& s, bool hurt);

// Registers snitch (settings hits and escape) and snitch_1.
void register_spy_bot_kinds(rt::KindRegistry& kinds);

}  // namespace game
