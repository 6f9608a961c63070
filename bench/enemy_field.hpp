// A stage-sized room for the enemy benchmarks (4000 by 1000, the view over all of it) with the
// whole game registered and the built sprites, a hero and his camera target at (hero_x,
// floor); each benchmark lays its solids and places its enemies, then steps it with every
// enemy alerted, as a hero in their sight keeps them.
#pragma once

#include <memory>
#include <string>

#include "game/enemies/enemy_base.hpp"
#include "game/framework/state.hpp"
#include "game/game.hpp"
#include "game/kinds.hpp"
#include "runtime/headless.hpp"

namespace bench {

constexpr int kFieldW = 4000, kFieldH = 1000;

class EnemyField {
  public:
    EnemyField() {
        std::string err;
        game::register_kinds(kinds_, err);
        game::load_sprites(sprites_, GAME_ASSET_DIR);
        h_ = std::make_unique<rt::Headless>(kinds_, sprites_, 360, 202, false);
        rt::World& w = h_->world();
        w.report = [](const std::string&) {};
        game::bind_state(w, gs);
        game::bind_globals(w, gs);
        w.set_room_size(kFieldW, kFieldH);
        w.view.w = kFieldW;
        w.view.h = kFieldH;
        gs.view.VIEW_L = 0;
        gs.view.VIEW_R = kFieldW;
        w.random().reseed(7);
    }
    rt::World& world() { return h_->world(); }
    // The hero and the camera's target.
    void place_hero(double x, double floor) {
        rt::World& w = world();
        gs.stage.follow_player = w.create(game::kPlayerFollow, x, floor)->id;
        w.create(game::kPlayer, x, floor);
    }
    void step_alerted() {
        rt::World& w = world();
        for (rt::Instance* i : w.all(game::kEnemyParent)) game::enemy_alert(*game::as_enemy(i));
        h_->step();
    }
    game::GameState gs;

  private:
    rt::KindRegistry kinds_;
    rt::SpriteRegistry sprites_;
    std::unique_ptr<rt::Headless> h_;
};

}  // namespace bench
