// The development room of the turrets and the machines as it is shipped, played headless at
// every skill with a scripted hero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "runtime/world.hpp"
#include "support/dev_room.hpp"

namespace {

constexpr int kPlayFrames = 5000;
// Far more than the room places plus what its stations make at once (shots, fragments, mines,
// sparks): a station whose pieces piled up would pass it within the run.
constexpr size_t kInstanceBound = 3000;
constexpr double kFloorTop = 224;
constexpr int kFramesPerStation = 300;
constexpr double kLivesKept = 3;

class DevMachinesRoom : public test::DevRoom {
  public:
    explicit DevMachinesRoom(double skill)
        : DevRoom(GAME_SOURCE_DIR "/rooms/rm_dev_machines.tmj", skill) {}
};

// Where the hero is set down in turn, on the floor left of every station, so that one run meets
// them all whatever happened before; then on through the room's whole width.
double station_start(rt::World& w, int n) {
    const double width = w.room_data(w.room())->width;
    const int stations = static_cast<int>(width / 240);
    return 56 + 240.0 * (n % std::max(1, stations));
}

// The hero runs right firing, jumps now and then and turns back for a while every so often.
void scripted_input(DevMachinesRoom& r, int frame) {
    test::GameWorld& g = r.game();
    const game::Options& o = r.gs.opt;
    const bool back = frame % 600 > 500;
    g.release(back ? o.opt_key_right : o.opt_key_left);
    g.hold(back ? o.opt_key_left : o.opt_key_right);
    test::set_key(g, o.opt_key_jump, frame % 50 < 12);
    test::set_key(g, o.opt_key_fire, frame % 4 < 2);
    // Now and then he aims up (the ceiling turrets).
    test::set_key(g, o.opt_key_up, frame % 120 < 30);
}

TEST(DevMachinesRoom, PlaysAtEverySkillWithoutMessagesNaNsOrPileUps) {
    for (double skill : {0.0, 1.0, 2.0}) {
        SCOPED_TRACE(skill);
        DevMachinesRoom r(skill);
        size_t most = 0;
        for (int f = 0; f < kPlayFrames; ++f) {
            if (f % kFramesPerStation == 0) {
                if (rt::Instance* hero = r.world().first(game::kPlayer)) {
                    hero->x = station_start(r.world(), f / kFramesPerStation);
                    hero->y = kFloorTop;
                }
                r.gs.stage.lives = kLivesKept;
            }
            scripted_input(r, f);
            r.game().step();
            const auto all = r.world().all_instances();
            most = std::max(most, all.size());
            ASSERT_TRUE(test::positions_finite(r.world())) << "at frame " << f;
        }
        for (const std::string& m : r.messages) ADD_FAILURE() << m;
        EXPECT_LT(most, kInstanceBound);
    }
}

}  // namespace
