// A stage room built from placed instances for the stage benchmarks (hazards, soldiers): the
// whole game registered with the built sprites, the game state at a skill, and a room of the
// given size with its view on, whose "Instances" layer starts with a room control. A benchmark
// adds its instances to `layer`, then starts the room; the random numbers are reseeded after
// the start, so every run steps the same stage.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/framework/state.hpp"
#include "game/game.hpp"
#include "runtime/headless.hpp"

namespace bench {

inline rt::PlacedInstance placed(const char* kind, double x, double y,
                                 std::vector<rt::Setting> settings = {}) {
    rt::PlacedInstance p;
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.settings = std::move(settings);
    return p;
}

class PlacedStage {
  public:
    PlacedStage(int room_id, int width, int height, double skill) : id_(room_id) {
        std::string err;
        game::register_kinds(kinds_, err);
        game::load_sprites(sprites_, GAME_ASSET_DIR);
        h_ = std::make_unique<rt::Headless>(kinds_, sprites_, 360, 202, false);
        gs.opt.opt_skill = skill;
        room_.id = room_id;
        room_.width = width;
        room_.height = height;
        room_.view.enabled = room_.view.visible = true;
        layer.name = "Instances";
        layer.instances.push_back(placed("room_control", 0, 0));
    }
    // Binds the game state (set `gs` first), adds the room and starts it.
    void start() {
        rt::World& w = world();
        game::bind_state(w, gs);
        game::bind_globals(w, gs);
        room_.layers = {layer};
        w.add_room(room_);
        w.start_room(id_);
        w.random().reseed(7);
    }
    rt::World& world() { return h_->world(); }
    void step(int frames = 1) { h_->step(frames); }

    game::GameState gs;
    rt::RoomLayer layer;

  private:
    int id_;
    rt::KindRegistry kinds_;
    rt::SpriteRegistry sprites_;
    std::unique_ptr<rt::Headless> h_;
    rt::RoomData room_;
};

}  // namespace bench
