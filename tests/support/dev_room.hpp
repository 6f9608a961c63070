// A development room loaded from the source tree and started as a stage at the given skill,
// straight from the room (no delivery wait), over the whole game. A problem the room file
// reports fails the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/missions.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/startup.hpp"
#include "game/framework/state.hpp"
#include "game/stage/platforms.hpp"
#include "runtime/room_loader.hpp"
#include "support/game_world.hpp"

namespace test {

class DevRoom {
  public:
    DevRoom(const std::string& file, double skill) : game_(GameWorld::Setup{}) {
        game::init_saveables(gs);
        game::init_globals(gs);
        game::init_plat_groups(gs);
        game::missions_init(gs);
        gs.opt.opt_skill = skill;
        gs.sw.insta_start = true;
        std::vector<rt::RoomMessage> problems;
        EXPECT_TRUE(rt::load_room_file(file, room_, problems));
        for (const rt::RoomMessage& m : problems) ADD_FAILURE() << m.text();
        world().add_room(room_);
        EXPECT_TRUE(world().start_room(room_.id));
    }
    rt::World& world() { return game_.world(); }
    GameWorld& game() { return game_; }

  private:
    GameWorld game_;
    rt::RoomData room_;

  public:
    game::GameState& gs = game_.gs;
    std::vector<std::string>& messages = game_.messages;
};

}  // namespace test
