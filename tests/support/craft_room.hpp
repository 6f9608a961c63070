// A small room for the player's craft: a floor across the whole width, an enemy far off at
// the left (so that hits count and the stage does not clear) and whatever a test places; the
// whole room counts as on screen. Shared by the craft's tests and the enemies' tests against
// the craft.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/vehicles/craft.hpp"
#include "game/vehicles/launchers.hpp"
#include "runtime/world.hpp"
#include "support/game_world.hpp"
#include "support/room_json.hpp"

namespace test {

class CraftRoom {
  public:
    static constexpr int kWidth = 960, kHeight = 540;
    static constexpr double kFloor = 400;     // top of the floor
    static constexpr double kFarEnemyX = 40;  // an enemy the flights never reach

    // `insta_start`: a stage room's delivery puts the hero down at once.
    explicit CraftRoom(std::vector<PlacedObject> extra = {}, int w = kWidth, int h = kHeight,
                       bool insta_start = false) {
        gs.sw.insta_start = insta_start;
        gs.view.VIEW_L = 0;  // every enemy on screen
        gs.view.VIEW_R = w;
        std::vector<PlacedObject> objects;
        for (double x = 0; x < w; x += 16) objects.push_back({"wall_1", x, kFloor});
        objects.push_back({"dev_enemy", kFarEnemyX, kFloor});
        objects.insert(objects.end(), extra.begin(), extra.end());
        EXPECT_TRUE(enter_room(world(), objects, w, h));
        gs.stage.follow_player = world().create(game::kPlayerFollow, 0, 0)->id;
    }
    rt::World& world() { return g_.world(); }
    GameWorld& game() { return g_; }
    void step(int frames = 1) { g_.step(frames); }
    void hold(double key) { g_.hold(key); }
    void release(double key) { g_.release(key); }
    game::Launcher* pad(int n = 0) {
        auto all = world().all(game::kLauncher);
        return n < static_cast<int>(all.size()) ? static_cast<game::Launcher*>(all[n]) : nullptr;
    }
    game::Craft* craft() {
        rt::Instance* c = world().first(game::kVParent);
        return c ? static_cast<game::Craft*>(c) : nullptr;
    }
    // Boards the pad at once (as the hero would on a ready pad), after its first step.
    game::Craft* board(game::Launcher* p, double hits = 3) {
        if (p->step == 0) step();
        game::v_create(*p, hits);
        return craft();
    }
    int count(rt::KindId k) { return world().count(k); }

  private:
    GameWorld g_{{}};

  public:
    game::GameState& gs = g_.gs;
    std::vector<std::string>& messages = g_.messages;
};

// A pad of the given craft type (0: the kind's own) standing on `y`.
inline PlacedObject pad_at(double x, int type = 0, double y = CraftRoom::kFloor) {
    return {"launcher", x, y, type ? "type_n = " + std::to_string(type) : std::string()};
}

}  // namespace test
