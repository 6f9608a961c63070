#include "game/combat/outline.hpp"

#include <cmath>
#include <span>

#include "game/framework/state.hpp"
#include "runtime/graphics.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

// One copy of the outline: its offset from the sprite, room pixels.
struct Offset {
    double dx, dy;
};
constexpr Offset kAround[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr Offset kNoTop[] = {{-1, 0}, {1, 0}, {0, 1}};
constexpr double kOpaque = 1;

bool rounded_on(rt::World& w) {
    return w.context && state(w).sw.draw_rounded;
}

// The position a routine draws at: whole pixels while the switch is on.
void position(rt::Instance& self, double& x, double& y) {
    x = self.x;
    y = self.y;
    if (rounded_on(self.world())) {
        x = std::round(x);
        y = std::round(y);
    }
}

// Keeps the white tint as the caller had it once a routine is done.
class TintGuard {
  public:
    explicit TintGuard(rt::Graphics& g) : g_(g), was_(g.white_tint()) {}
    ~TintGuard() { g_.set_white_tint(was_); }
    TintGuard(const TintGuard&) = delete;
    TintGuard& operator=(const TintGuard&) = delete;

  private:
    rt::Graphics& g_;
    bool was_;
};

// The outline, black, or white through the tint: on four sides, or without the top one. It
// is one draw of the frame's outline when the frame is drawn unscaled (or mirrored) and
// unturned, else copies of the frame moved by one pixel, whose outline stays one room pixel
// thick at any scale or turn.
void copies(rt::Graphics& g, const rt::Instance& self, rt::SpriteId spr, double x, double y,
            bool no_top, bool white) {
    if (g.draw_sprite_outline(spr, self.image_index, x, y, self.image_xscale, self.image_yscale,
                              self.image_angle, no_top, white ? rt::kWhite : rt::kBlack))
        return;
    g.set_white_tint(white);
    for (const Offset& o :
         no_top ? std::span<const Offset>(kNoTop) : std::span<const Offset>(kAround))
        g.draw_sprite_ext(spr, self.image_index, x + o.dx, y + o.dy, self.image_xscale,
                          self.image_yscale, self.image_angle, rt::kBlack, kOpaque);
    g.set_white_tint(false);
}

// The sprite itself, fully opaque in its blend colour, then the white flash while it is on.
void body_and_flash(rt::Graphics& g, const rt::Instance& self, rt::SpriteId spr, double x, double y,
                    double hiteffect) {
    g.set_white_tint(false);
    g.draw_sprite_ext(spr, self.image_index, x, y, self.image_xscale, self.image_yscale,
                      self.image_angle, self.image_blend, kOpaque);
    if (hiteffect > 0) {
        g.set_white_tint(true);
        g.draw_sprite_ext(spr, self.image_index, x, y, self.image_xscale, self.image_yscale,
                          self.image_angle, rt::kWhite, kOpaque);
        g.set_white_tint(false);
    }
}

}  // namespace

void draw_outline(rt::Instance& self, double hiteffect) {
    rt::Graphics* g = self.world().graphics();
    if (!g) return;
    const TintGuard keep(*g);
    double x = 0, y = 0;
    position(self, x, y);
    // The placeholder is only drawn: giving it to the instance would make it collide.
    const rt::SpriteId spr = self.sprite_index != rt::kNone
                                 ? self.sprite_index
                                 : self.world().sprites().find(kSprUnknown);
    if (spr == rt::kNone) return;
    copies(*g, self, spr, x, y, false, false);
    body_and_flash(*g, self, spr, x, y, hiteffect);
}

void draw_outline_no_top(rt::Instance& self, double hiteffect) {
    rt::Graphics* g = self.world().graphics();
    if (!g || self.sprite_index == rt::kNone) return;
    const TintGuard keep(*g);
    double x = 0, y = 0;
    position(self, x, y);
    if (hiteffect >= 0)
        copies(*g, self, self.sprite_index, x, y, true, false);
    else if (hiteffect == kHitShieldFlash)
        copies(*g, self, self.sprite_index, x, y, true, true);
    body_and_flash(*g, self, self.sprite_index, x, y, hiteffect);
}

void draw_outline_part(rt::Instance& self, double w, double h) {
    rt::Graphics* g = self.world().graphics();
    if (!g) return;
    const rt::SpriteInfo* s = self.world().sprites().get(self.sprite_index);
    const int pw = static_cast<int>(std::floor(w)), ph = static_cast<int>(std::floor(h));
    if (!s || pw <= 0 || ph <= 0) return;
    const TintGuard keep(*g);
    double x = 0, y = 0;
    position(self, x, y);
    const double left = x - s->xorig * self.image_xscale;
    g->set_white_tint(false);
    for (const Offset& o : kAround)
        g->draw_sprite_part_ext(self.sprite_index, self.image_index, 0, 0, pw, ph, left + o.dx,
                                y + o.dy, self.image_xscale, 1, rt::kBlack, kOpaque);
    g->draw_sprite_part_ext(self.sprite_index, self.image_index, 0, 0, pw, ph, left, y,
                            self.image_xscale, 1, self.image_blend, kOpaque);
}

void draw_rounded(rt::Instance& self) {
    if (rounded_on(self.world()))
        draw_rounded_always(self);
    else
        self.draw_self();
}

void draw_rounded_always(rt::Instance& self) {
    rt::Graphics* g = self.world().graphics();
    if (!g || self.sprite_index == rt::kNone) return;
    g->draw_sprite(self.sprite_index, self.image_index, std::round(self.x), std::round(self.y));
}

}  // namespace game
