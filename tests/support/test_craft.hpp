// A test craft for the vehicle stages' enemies: found as the player, marked `is_vehicle` 1, with
// the fighter's sprite and mask, and no flight of its own. Its begin step publishes its position
// and `play_in_veh` 1, as a flown craft does, so a test puts it exactly where it wants it.
#pragma once

#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/player_target.hpp"
#include "runtime/kind.hpp"
#include "runtime/world.hpp"

namespace test {

inline constexpr rt::KindId kTestCraft = 2379;

class TestCraft : public game::PlayerTarget {
  public:
    void on_create() override { is_vehicle = 1; }
    void on_begin_step() override {
        game::StageState& st = game::state(world()).stage;
        st.play_x = x;
        st.play_y = y;
        st.play_in_veh = 1;
    }
};

inline void add_test_craft(rt::KindRegistry& kinds) {
    if (rt::KindInfo* k = kinds.add<TestCraft>(kTestCraft, "test_craft", rt::kNone)) {
        k->also_found_as.push_back(game::kPlayer);
        k->default_sprite_name = "spr_v_fighter";
    }
}

// Makes the craft at (x, y) and publishes its position at once.
inline TestCraft* make_test_craft(rt::World& w, double x, double y) {
    auto* c = w.create_as<TestCraft>(kTestCraft, x, y);
    if (c) c->on_begin_step();
    return c;
}

}  // namespace test
