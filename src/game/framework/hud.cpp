#include "game/framework/hud.hpp"

#include "game/framework/state.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "runtime/graphics.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {
// The veil's opacity per background option 0 to 3; 4 draws none.
constexpr double kDarkenAlpha[] = {1.0, 0.75, 0.5, 0.25};

// The veil over the tile layer "Tiles_1" and the parallax backgrounds behind it: the stage
// set-up puts it one depth in front of that layer, so it covers the layer and everything
// behind it and nothing in front of it. It draws in the room, over the whole room.
class BackDarken : public rt::Instance {
  public:
    void on_draw() override {
        rt::World& w = world();
        rt::Graphics* g = w.graphics();
        if (!g) return;
        double a = darken_alpha(state(w).opt.opt_backgrounds);
        if (a <= 0) return;
        g->set_colour(rt::kBlack);
        g->set_alpha(a);
        g->draw_rectangle(0, 0, w.room_width, w.room_height, false);
        g->set_alpha(1);
    }
};
}  // namespace

double darken_alpha(double opt_backgrounds) {
    // Options are whole numbers 0 to 4 once loaded; anything else draws as the nearest end.
    if (!(opt_backgrounds < 4)) return 0;
    int i = opt_backgrounds < 0 ? 0 : static_cast<int>(opt_backgrounds);
    return kDarkenAlpha[i];
}

void register_hud_kinds(rt::KindRegistry& kinds) {
    bind<BackDarken>(kinds, kBackDarken);
}

}  // namespace game
