#include "game/frontend/pause.hpp"

#include <string>

#include "game/framework/stage_setup.hpp"
#include "game/framework/state.hpp"
#include "game/framework/text.hpp"
#include "game/frontend/menu.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "game/player/player_target.hpp"
#include "runtime/graphics.hpp"

namespace game {

namespace {

// The veil reaches this far past the view's edges, so a shaken or fractional view leaves no
// undimmed seam.
constexpr double kVeilMargin = 2;

// Kinds that keep running while paused: the sound lockouts (so the menu's sounds play), the
// touch controls (so the menu can be used by touch) and the gamepad watcher (so a pad plugged
// in drives the menu and a pad lost while paused owes no pause afterwards).
constexpr rt::KindId kRunWhilePaused[] = {kSfxControl, kMobileControls, kJoypadController};

// Frees the previous pause picture and keeps one of the room layer as last drawn, with the
// scales that fit it to the view. Without a picture the scales are 0 and the pause is drawn
// over black; the first failure of the run is reported.
void take_pause_picture(rt::World& w) {
    GameState& gs = state(w);
    rt::Graphics* g = w.graphics();
    if (gs.pause_screenshot != rt::kNone) {
        if (g) g->sprite_delete(gs.pause_screenshot);
        gs.pause_screenshot = rt::kNone;
    }
    gs.pause_xscale = gs.pause_yscale = 0;
    // Without a renderer nothing is drawn, so there is no picture to miss.
    if (!g) return;
    std::string why;
    const rt::SpriteId pic = g->sprite_from_room_layer(&why);
    const rt::SpriteInfo* info = pic != rt::kNone ? w.sprites().get(pic) : nullptr;
    if (!info || info->width <= 0 || info->height <= 0) {
        if (!gs.pause_picture_failed) {
            gs.pause_picture_failed = true;
            w.report("pause: no picture of the game could be made (" + why +
                     "); the pause is shown over black");
        }
        return;
    }
    gs.pause_screenshot = pic;
    gs.pause_xscale = w.view.w / info->width;
    gs.pause_yscale = w.view.h / info->height;
}

}  // namespace

void PauseScreen::on_create() {
    rt::World& w = world();
    GameState& gs = state(w);
    depth = kPauseDepth;
    // A tile layer in front of the picture would show undimmed over it; the picture holds it
    // already.
    for (size_t i = 0; i < w.tile_layers.size(); ++i) {
        rt::TileLayerState& t = w.tile_layers[i];
        if (t.visible && t.depth <= depth) {
            t.visible = false;
            hidden_layers.push_back(i);
        }
    }
    menu_before = gs.menu.MENU;
    opt_before = gs.menu.OPT;
    menu_type_before = gs.menu.MENU_TYPE;
    gs.menu.MENU = 0;
    gs.menu.OPT = 0;
    gs.menu.MENU_TYPE = MENU_TYPE_PAUSE;
    if (auto* m = w.create_as<Menu>(kPauseMenu, 0, 0)) {
        m->pause_menu = 1;
        m->depth = kMenuDepth;
    }
}

void PauseScreen::on_draw() {
    rt::World& w = world();
    rt::Graphics* g = w.graphics();
    if (!g) return;
    const GameState& gs = state(w);
    const rt::View& v = w.view;
    const bool picture = gs.pause_screenshot != rt::kNone && w.sprites().get(gs.pause_screenshot);
    g->set_colour(rt::kBlack);
    if (picture) {
        g->draw_sprite_ext(gs.pause_screenshot, 0, v.x, v.y, gs.pause_xscale, gs.pause_yscale, 0,
                           rt::kWhite, 1);
        g->set_alpha(kPauseVeilAlpha);
    }
    g->draw_rectangle(v.x - kVeilMargin, v.y - kVeilMargin, v.x + v.w + kVeilMargin,
                      v.y + v.h + kVeilMargin, false);
    g->set_alpha(1);
}

void PauseScreen::on_draw_gui() {
    rt::World& w = world();
    const GameState& gs = state(w);
    draw_text(w, gs.screen.GUI_WIDTH / 2.0, kPausedY, kPausedText, kAlignCentre,
              {gs.col_menu_hi, 1});
}

bool start_pause(rt::World& world) {
    if (world.any(kPause) || world.any(kFadeOut)) return false;
    take_pause_picture(world);
    world.deactivate_all();
    world.create(kPause, 0, 0);
    for (rt::KindId k : kRunWhilePaused) world.activate_kind(k);
    return true;
}

void pause_end(rt::World& world) {
    GameState& gs = state(world);
    auto* pause = static_cast<PauseScreen*>(world.first(kPause));
    if (pause) {
        gs.menu.MENU = pause->menu_before;
        gs.menu.OPT = pause->opt_before;
        gs.menu.MENU_TYPE = pause->menu_type_before;
        for (size_t i : pause->hidden_layers)
            if (i < world.tile_layers.size()) world.tile_layers[i].visible = true;
    }
    world.activate_all();
    for (rt::Instance* i : world.all(kPauseMenu)) world.destroy(i);
    for (rt::Instance* i : world.all(kPause)) world.destroy(i);
    // The select key that chose RESUME is also the jump key.
    if (Player* p = find_player_on_foot(world)) p->body.jumppress = true;
    game_implement_options(world);
}

void register_pause_kinds(rt::KindRegistry& kinds) {
    bind<PauseScreen>(kinds, kPause);
}

}  // namespace game
