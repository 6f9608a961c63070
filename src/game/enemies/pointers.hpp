// Off-screen enemy pointers: while a stage runs, every enemy outside the view is marked by a
// pointer on the screen's edge at the point nearest to it, so the last ones can be found.
#pragma once

#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/sprite.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace game {

// Sprite names: one frame per enemy family, and the flashing pointer's animation.
inline constexpr const char* kSprEnemyPointer = "spr_enemy_pointer";
inline constexpr const char* kSprEnemyPointerFlash = "spr_enemy_pointer_flash";

// A view rectangle in room pixels.
struct ViewRect {
    double x = 0, y = 0, w = 360, h = 202;
};

// Where a pointer is drawn on the screen layer, if at all.
struct PointerPlace {
    bool shown = false;   // false: the sprite shows at least partly in the view
    double x = 0, y = 0;  // screen-layer pixels
};

// The box a sprite covers when drawn at (x, y) with the given scales (rotation plays no part);
// a point box at (x, y) when there is no sprite.
rt::Box sprite_box(const rt::SpriteInfo* sprite, double x, double y, double xscale, double yscale);

// The pointer for an enemy whose anchor is (ax, ay) and whose sprite covers `drawn`, against
// `view`: none while any of `drawn` lies inside the view; otherwise on the edge beyond which
// the anchor lies at the anchor's height or width (in the corner beyond a corner), given in
// screen-layer pixels of a layer `gui_w` by `gui_h` that shows the whole view. Pure.
PointerPlace pointer_place(const rt::Box& drawn, double ax, double ay, const ViewRect& view,
                           double gui_w, double gui_h);

// Draws every off-screen enemy's pointer on the screen layer: frame `pointer` of the pointer
// sprite at opacity 0.6, or, while the stage flashes its pointers, the flashing pointer's frame
// at 0.8 for every enemy alike. An enemy with pointer -1 has none. Draws nothing on a boss
// stage, without the build switches draw_pointers and show_hud, or before the camera has
// published this frame's view. Call from a GUI draw event.
void draw_pointers(rt::World& world);

// `enemy_pointers_draw`, made by the stage set-up: its only event draws the pointers.
class EnemyPointersDraw : public rt::Instance {
  public:
    void on_draw() override {}
    void on_draw_gui() override { draw_pointers(world()); }
};

// Registers `enemy_pointers_draw`.
void register_pointer_kinds(rt::KindRegistry& kinds);

}  // namespace game
