// A development room loaded from the source tree and started as a stage at the given skill,
// straight from the room (no delivery wait), over the whole game (made with `setup`, for
// example drawn). A problem the room file reports fails the test. Also the checks and the key
// script the rooms' whole-room runs share.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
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
    DevRoom(const std::string& file, double skill, GameWorld::Setup setup = {})
        : game_(std::move(setup)) {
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

// Holds `key` when `down`, else lets it go.
inline void set_key(GameWorld& g, double key, bool down) {
    down ? g.hold(key) : g.release(key);
}

// Succeeds when every instance's position is a number; else names the first that is not.
inline ::testing::AssertionResult positions_finite(rt::World& w) {
    for (rt::Instance* i : w.all_instances())
        if (!std::isfinite(i->x) || !std::isfinite(i->y))
            return ::testing::AssertionFailure()
                   << w.kinds().name(i->kind) << " is not at a position that is a number";
    return ::testing::AssertionSuccess();
}

// What a careful run cost the hero.
struct CarefulRun {
    int frames = 0;
    int lives_lost = 0;
};

// Calls `step()` until `done()` holds or `frames` are played, the stage's lives put back to
// `kept` after every frame so that a death does not end the run; counts the lives lost.
template <class Step, class Done>
CarefulRun play_with_lives_kept(DevRoom& r, int frames, double kept, Step step, Done done) {
    CarefulRun run;
    for (; run.frames < frames && !done(); ++run.frames) {
        const double lives = r.gs.stage.lives;
        step();
        if (r.gs.stage.lives < lives) ++run.lives_lost;
        r.gs.stage.lives = kept;
    }
    return run;
}

}  // namespace test
