// The small generic effect kinds everything else dresses right after creating one (sprite,
// frame, speed, direction, gravity, depth, flips, alarm 0): the bouncing debris piece
// `fragment`, the one-shot animations `thing_end_animation`, `eff_gunblaze`, `anim_end_die`
// and the trail piece `lazer_trail`, and the sprite holders `thing` and `thing_outline`. Also
// the flash where a shot lands.
#pragma once

#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace game {

// The flash sprites where a shot lands: two for level and upward shots, two diagonal.
inline constexpr const char* kSprHitFlashA = "spr_hit_flash_a";
inline constexpr const char* kSprHitFlashB = "spr_hit_flash_b";
inline constexpr const char* kSprHitFlashDiagA = "spr_hit_flash_diag_a";
inline constexpr const char* kSprHitFlashDiagB = "spr_hit_flash_diag_b";

constexpr double kFragmentMaxFall = 3;       // pixels a frame
constexpr double kFragmentWeakBounce = 0.6;  // an upward bounce slower than this ends it
constexpr double kFragmentLastFrame = 8;     // a degrading piece is gone past this frame

// A piece of debris, a shell case or a gib (`fragment`). It falls with a slight random pull
// (gravity 0.05 to 0.06 towards 268 to 272 degrees, which its maker may replace), keeps the
// frame its maker chose, bounces off the tops of platforms and walls it touches while falling
// (a third of the speed back up, 30% of the sideways speed lost) and is removed by a bounce
// weaker than kFragmentWeakBounce, its alarm 0, `die` or `degrade` running out, or leaving the
// room. It never moves down faster than kFragmentMaxFall pixels a frame: it applies its
// gravity itself, before the cap, taking over whatever its maker put in `gravity`.
class Fragment : public rt::Instance {
  public:
    double die = -1;                 // above 0: frames left to live
    double degrade = 0;              // above 0: animates away, a quarter frame a frame, to its end
    rt::SpriteId trail = rt::kNone;  // 0 or more: the sprite of the trail it leaves

    void on_create() override;
    void on_step() override;
    void on_end_step() override;
    void on_alarm(int n) override;
    void on_animation_end() override;
    void on_outside_room() override;
    void on_draw() override;

  private:
    double fall_gravity_ = 0;      // its own gravity, pixels a frame each frame
    double fall_direction_ = 270;  // degrees
    bool took_gravity_ = false;    // the maker's gravity has been taken over

    void take_over_gravity();
    bool bounces();
    void leave_trail();
};

// A one-shot animation: removed at its animation's end, or at its first step when it has no
// sprite to play.
class OneShotAnimation : public rt::Instance {
  public:
    void on_step() override;
    void on_animation_end() override;
};

// `thing_end_animation`: plays once from the maker's frame at the maker's speed; `rounded` 1
// draws it on whole pixels, unscaled and untinted.
class ThingEndAnimation : public OneShotAnimation {
  public:
    double rounded = 0;
    void on_draw() override;
};

// `eff_gunblaze`: a muzzle or impact flash played once.
class EffGunblaze : public OneShotAnimation {
  public:
    void on_draw() override;
};

// `anim_end_die`: a moving one-shot (its maker may give it speed and gravity), drawn plainly.
class AnimEndDie : public OneShotAnimation {};

// `lazer_trail`: a trail piece left by bullets and fragments, drawn plainly; it goes once its
// animation has played, or at once when it cannot play (no sprite or a stopped animation), so
// trails never pile up.
class LazerTrail : public OneShotAnimation {
  public:
    void on_step() override;
};

// `thing`: shows what its maker gives it and is removed when alarm 0 runs out (never without
// one: then it stays until the room ends).
class Thing : public rt::Instance {
  public:
    void on_alarm(int n) override;
};

// `thing_outline`: a `thing` drawn outlined, flashing white while `hiteffect` is above 0.
class ThingOutline : public Thing {
  public:
    double hiteffect = 0;
    void on_draw() override;
};

// The flash where a shot stops at (x, y): an `eff_gunblaze` for a shot at `angle` 0 (level),
// 45 (diagonal) or 90 (up) fired by a shooter facing `dir` (1 right, -1 left). Level and
// upward flashes are flipped upside down at random, upward ones turned a quarter; the flash
// faces the shooter's way except upwards, sits 1 pixel right and 0 to 2 pixels lower, and plays
// at half speed. Returns it, or nullptr (reported) for any other angle.
rt::Instance* spr_gun_hit(rt::World& world, double x, double y, int angle, double dir);

// Registers the effect kinds.
void register_effect_kinds(rt::KindRegistry& kinds);

}  // namespace game
