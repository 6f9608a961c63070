// Small routines many kinds share: probes that find the edge of a solid by marching the
// caller's mask, a cosine ease, a decaying wobble, a bounded turn, view and room tests, a trail
// of one-shot animations, the per-room set-up, and the placed kind with the
// two sound shortcut keys.
//
// Positions are room pixels, angles degrees counterclockwise with y growing downwards. Routines
// that take an rt::Instance& run on behalf of that instance (its position, masks, depth).
#pragma once

#include <string>

#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/sprite.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace game {

// --- Probes ---------------------------------------------------------------------------------

// Marches the caller's mask from (x, y) by (dx, dy) a step. At the first position where it
// meets an instance of `kind` (or a descendant), returns that instance's near edge on the axis
// of travel, read from its sprite in world.sprites(): moving right its left edge, left its right
// edge (both with its horizontal scale), down its top, up its bottom (vertical edges unscaled).
// A probe that passes the room edge in its direction of travel returns that edge (0, room
// width or room height). An instance without a known sprite counts as a point at its position.
// A zero step returns x without probing. Creates that measure use measure_to_solid below.
double get_collision(rt::Instance& self, double x, double y, double dx, double dy, rt::KindId kind);

// Marches the caller's mask from (x, y) by (dx, dy) while it still meets `kind`, and returns
// the coordinate of the last position that met it: x - dx at the first free position when dx
// is not 0, else y - dy (so a free start gives the start less one step). The room edges end
// the march as for get_collision. A zero step returns x without probing.
double get_collision_no(rt::Instance& self, double x, double y, double dx, double dy,
                        rt::KindId kind);

// The measuring probe for creates (a crusher's travel, a flyer's box, a walker's span, a
// track): marches the caller's mask from (x, y) by (dx, dy) a step and returns the near edge,
// on the axis of travel, of the first instance of `kind` (or a descendant) it meets, read from
// that instance's mask box, so both scales, mirroring and a merged platform's width count:
// moving right its left edge, left its right edge, down its top, up its bottom (with a step on
// both axes the horizontal one decides). Of several met at one position the nearest edge wins.
// A solid the mask overlaps at the start is met by a probe heading into it (the solid reaches
// further in the direction of travel than the mask does) and passed over by one heading away
// from it: a crusher hanging from its ceiling probing down finds the floor; a block pushed into
// its ceiling probing up finds that ceiling. The room edges end the march as for
// get_collision. A step that is zero or not finite returns x without probing.
double measure_to_solid(rt::Instance& self, double x, double y, double dx, double dy,
                        rt::KindId kind);

// --- Motion helpers ---------------------------------------------------------------------------

// `a` in 0 <= a < 360 by a true modulo (also for negative angles and whole turns and more); 0
// for an angle that is not finite.
double wrap_degrees(double a);

// `value` moved toward `wanted` by at most `step`.
double approach(double value, double wanted, double step);

// Puts the caller at progress p (0 to 1) of a cosine ease from (x1, y1) to (x2, y2).
void ease(rt::Instance& self, double x1, double y1, double x2, double y2, double p);

// A decaying wobble over progress p (0 to 1): -(1 - p) sin(p * cycles * 360 degrees); it is 0
// at both ends and never larger than 1 - p.
double oscillate(double p, double cycles);

// The signed turn in degrees from `current` towards `wanted` the shorter way, limited to
// plus or minus `max_turn`. Directions are expected in 0 to 360; an exactly opposite wanted
// direction turns by -180 (limited).
double turn_towards(double wanted, double max_turn, double current);

// --- Sprites and timers -----------------------------------------------------------------

// Counts a frame timer down by one, stopping at 0.
inline void count_down(double& counter) {
    if (counter > 0) counter -= 1;
}

// True when the instance shows `spr` (never for a sprite that does not exist).
inline bool shows(const rt::Instance& i, rt::SpriteId spr) {
    return spr != rt::kNone && i.sprite_index == spr;
}

// The sprite of that name, or `fallback` when there is none.
inline rt::SpriteId sprite_or(const rt::SpriteRegistry& s, const std::string& name,
                              rt::SpriteId fallback) {
    const rt::SpriteId id = s.find(name);
    return id != rt::kNone ? id : fallback;
}

// --- View and room tests ------------------------------------------------------------------

// True when (x, y) lies outside view 0 widened by `margin` on every side (a point on the
// widened edge is inside).
bool outside_view(const rt::World& world, double margin, double x, double y);

// Destroys the caller once it lies more than its sprite's width beyond the room's left or right
// edge, or more than its sprite's height above or below the room. Returns true when it was
// destroyed. Without a known sprite the margins are 0.
bool destroy_off(rt::Instance& self);

// Keeps the caller inside the room less the margins: x between `side` and room width - side,
// y between `top_bottom` and room height - top_bottom. The caller's own speeds are passed in,
// since they are fields of its kind: where x was held `xs` becomes 0, where y was held `ys`.
void confine_room(rt::Instance& self, double side, double top_bottom, double& xs, double& ys);

// --- Effects ------------------------------------------------------------------------------

// Lays a trail of one-shot animations of `trail_kind` (the generic play-once-and-vanish effect)
// from (x1, y1) towards (x2, y2), one every `spacing` pixels (the count rounded up): piece i of
// n sits at i / n of the way, shows frame floor(frames * i / n) of `sprite` at animation speed
// 0.5, 10 depths behind the caller, and drifts back towards the start at 2 * i / n pixels a
// frame. A zero distance, a spacing that is not positive or a trail of over 100000 pieces lays
// nothing.
void make_trail(rt::Instance& self, double x1, double y1, double x2, double y2, rt::SpriteId sprite,
                double spacing, rt::KindId trail_kind);

// --- Rooms -----------------------------------------------------------------------------------

// The per-room set-up: makes a gamepad watcher and a sound-lockout controller at (0, 0). It
// does not look for existing ones, so every call adds a pair.
void every_room_init(rt::World& world);

// --- Sound shortcuts ----------------------------------------------------------------------

// The S and M shortcut keys' actions: they do nothing in this game.
void toggle_sfx(rt::World& world);
void toggle_music(rt::World& world);

// pers_options: a placed kind with no fields; pressing S runs toggle_sfx, M toggle_music.
class PersOptions : public rt::Instance {
  public:
    void on_key_press(int key) override;
};

// Registers pers_options.
void register_util_kinds(rt::KindRegistry& kinds);

}  // namespace game
