// The development room of the stage furniture and hazards as it is shipped, played headless at
// every skill with a scripted hero.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/framework/missions.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/startup.hpp"
#include "game/framework/state.hpp"
#include "game/game.hpp"
#include "game/kinds.hpp"
#include "game/stage/platforms.hpp"
#include "runtime/room_loader.hpp"
#include "support/game_world.hpp"

namespace {

constexpr int kPlayFrames = 5000;
// Far more than the room places plus what its stations make at once (trails, debris, sparks):
// a station whose pieces piled up would pass it within the run.
constexpr size_t kInstanceBound = 3000;

class DevHazardsRoom {
  public:
    explicit DevHazardsRoom(double skill) : game_(test::GameWorld::Setup{}) {
        game::init_saveables(gs);
        game::init_globals(gs);
        game::init_plat_groups(gs);
        game::missions_init(gs);
        gs.opt.opt_skill = skill;
        gs.sw.insta_start = true;
        std::vector<rt::RoomMessage> problems;
        EXPECT_TRUE(
            rt::load_room_file(GAME_SOURCE_DIR "/rooms/rm_dev_hazards.tmj", room_, problems));
        for (const rt::RoomMessage& m : problems) ADD_FAILURE() << m.text();
        world().add_room(room_);
        EXPECT_TRUE(world().start_room(room_.id));
    }
    rt::World& world() { return game_.world(); }
    test::GameWorld& game() { return game_; }

  private:
    test::GameWorld game_;
    rt::RoomData room_;

  public:
    game::GameState& gs = game_.gs;
    std::vector<std::string>& messages = game_.messages;
};

// Where the hero is set down in turn (on the floor, left of each station), so that one run
// meets every station of the room, the hazards' part included, whatever happened before.
constexpr double kStationStarts[] = {56,   200,  420,  680,  860,  980, 1280,
                                     1620, 1900, 2150, 2400, 2650, 2860};
constexpr double kFloorTop = 224;
constexpr int kFramesPerStation = 380;
constexpr double kLivesKept = 3;

// The hero runs right firing, jumps now and then and turns back for a while every so often, so
// he meets the stations, rides and falls, uses pads and dies and is delivered again.
void scripted_input(DevHazardsRoom& r, int frame) {
    test::GameWorld& g = r.game();
    const game::Options& o = r.gs.opt;
    const bool back = frame % 900 > 780;
    if (back) {
        g.release(o.opt_key_right);
        g.hold(o.opt_key_left);
    } else {
        g.release(o.opt_key_left);
        g.hold(o.opt_key_right);
    }
    if (frame % 40 < 12)
        g.hold(o.opt_key_jump);
    else
        g.release(o.opt_key_jump);
    if (frame % 3 == 0)
        g.hold(o.opt_key_fire);
    else
        g.release(o.opt_key_fire);
}

TEST(DevHazardsRoom, PlaysAtEverySkillWithoutMessagesOrPileUps) {
    for (double skill : {0.0, 1.0, 2.0}) {
        DevHazardsRoom r(skill);
        size_t most = 0;
        for (int f = 0; f < kPlayFrames; ++f) {
            if (f % kFramesPerStation == 0) {
                const size_t n =
                    static_cast<size_t>(f / kFramesPerStation) % std::size(kStationStarts);
                if (rt::Instance* hero = r.world().first(game::kPlayer)) {
                    hero->x = kStationStarts[n];
                    hero->y = kFloorTop;
                }
                r.gs.stage.lives = kLivesKept;  // deaths go on being re-delivered
            }
            scripted_input(r, f);
            r.game().step();
            most = std::max(most, r.world().all_instances().size());
        }
        for (const std::string& m : r.messages) ADD_FAILURE() << "skill " << skill << ": " << m;
        EXPECT_LT(most, kInstanceBound) << "skill " << skill;
    }
}

}  // namespace
