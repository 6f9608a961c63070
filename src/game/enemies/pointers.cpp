#include "game/enemies/pointers.hpp"

#include <algorithm>

#include "game/enemies/enemy_base.hpp"
#include "game/framework/state.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "runtime/graphics.hpp"

namespace game {

namespace {

// Opacity of the family pointers and of the flashing pointer.
constexpr double kPointerAlpha = 0.6, kFlashAlpha = 0.8;
// The published view's x while no camera has run this frame.
constexpr double kNoView = -100;
// Every boss fight is the mission's stage 9; it shows no pointers.
constexpr double kBossStage = 9;
// An enemy with this pointer frame has no pointer (generators, drop-in points, the dropship).
constexpr double kNoPointer = -1;

}  // namespace

rt::Box sprite_box(const rt::SpriteInfo* sprite, double x, double y, double xscale, double yscale) {
    if (!sprite) return {x, y, x, y};
    const double l = x - sprite->xorig * xscale;
    const double r = x + (sprite->width - sprite->xorig) * xscale;
    const double t = y - sprite->yorig * yscale;
    const double b = y + (sprite->height - sprite->yorig) * yscale;
    return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

PointerPlace pointer_place(const rt::Box& drawn, double ax, double ay, const ViewRect& view,
                           double gui_w, double gui_h) {
    const double left = view.x, right = view.x + view.w;
    const double top = view.y, bottom = view.y + view.h;
    PointerPlace p;
    if (!(drawn.x2 <= left || drawn.x1 >= right || drawn.y2 <= top || drawn.y1 >= bottom)) return p;
    double px = ax, py = ay;
    if (ax < left) px = left;
    if (ax > right) px = right;
    if (ay < top) py = top;
    if (ay > bottom) py = bottom;
    p.shown = true;
    // A widened view (a craft's) still puts its edges on the screen layer's edges.
    p.x = (px - left) * (view.w > 0 ? gui_w / view.w : 1);
    p.y = (py - top) * (view.h > 0 ? gui_h / view.h : 1);
    return p;
}

void draw_pointers(rt::World& world) {
    GameState& gs = state(world);
    if (gs.stage.curr_stage == kBossStage || !gs.sw.draw_pointers || !gs.sw.show_hud) return;
    if (gs.view.xview == kNoView) return;
    rt::Graphics* g = world.graphics();
    if (!g) return;

    const bool flash = gs.stage.pointers_flash == 1;
    const rt::SpriteId spr = world.sprites().find(flash ? kSprEnemyPointerFlash : kSprEnemyPointer);
    if (spr == rt::kNone) return;
    const ViewRect view{gs.view.xview, gs.view.yview, gs.view.wview, gs.view.hview};
    const double gui_w = g->gui_width(), gui_h = g->gui_height();
    for (rt::Instance* i : world.all(kEnemyParent)) {
        const auto& e = static_cast<const EnemyParent&>(*i);
        if (e.pointer == kNoPointer) continue;
        const double ax = e.x + e.pointer_offx, ay = e.y + e.pointer_offy;
        const rt::Box drawn =
            sprite_box(world.sprites().get(e.sprite_index), ax, ay, e.image_xscale, e.image_yscale);
        const PointerPlace p = pointer_place(drawn, ax, ay, view, gui_w, gui_h);
        if (!p.shown) continue;
        g->draw_sprite_ext(spr, flash ? gs.stage.pointers_anim : e.pointer, p.x, p.y, 1, 1, 0,
                           rt::kWhite, flash ? kFlashAlpha : kPointerAlpha);
    }
}

void register_pointer_kinds(rt::KindRegistry& kinds) {
    bind<EnemyPointersDraw>(kinds, kEnemyPointersDraw);
}

}  // namespace game
