// The creatures' development room as it is shipped, played headless at every skill with a
// scripted hero who runs, jumps, fires, turns back now and then and dies and is delivered
// again; and, once every enemy is shot down, the stage clears with nothing of theirs left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/enemies/enemy_base.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "support/dev_room.hpp"

namespace {

constexpr int kPlayFrames = 5000;
// Far more than the room places plus what its stations make at once (shots, bombs, dust,
// debris): a station whose pieces piled up would pass it within the run.
constexpr size_t kInstanceBound = 3000;
constexpr double kFloorTop = 224;
constexpr int kFramesPerStation = 400;
constexpr double kLivesKept = 3;
// Where the hero is set down in turn, left of each station, so one run meets them all.
constexpr double kStationStarts[] = {56, 560, 860, 1540, 1960, 2520, 3020, 3440, 3960};

class DevCreaturesRoom : public test::DevRoom {
  public:
    explicit DevCreaturesRoom(double skill)
        : DevRoom(GAME_SOURCE_DIR "/rooms/rm_dev_creatures.tmj", skill) {}
};

void scripted_input(DevCreaturesRoom& r, int frame) {
    test::GameWorld& g = r.game();
    const game::Options& o = r.gs.opt;
    const bool back = frame % 400 > 330;
    back ? g.release(o.opt_key_right) : g.hold(o.opt_key_right);
    back ? g.hold(o.opt_key_left) : g.release(o.opt_key_left);
    frame % 50 < 14 ? g.hold(o.opt_key_jump) : g.release(o.opt_key_jump);
    frame % 3 == 0 ? g.hold(o.opt_key_fire) : g.release(o.opt_key_fire);
}

TEST(DevCreaturesRoom, PlaysAtEverySkillWithoutMessagesNaNsOrPileUps) {
    for (double skill : {0.0, 1.0, 2.0}) {
        SCOPED_TRACE(skill);
        DevCreaturesRoom r(skill);
        rt::World& w = r.world();
        size_t most = 0;
        for (int f = 0; f < kPlayFrames; ++f) {
            if (f % kFramesPerStation == 0) {
                const size_t n =
                    static_cast<size_t>(f / kFramesPerStation) % std::size(kStationStarts);
                if (rt::Instance* hero = w.first(game::kPlayer)) {
                    hero->x = kStationStarts[n];
                    hero->y = kFloorTop;
                }
                r.gs.stage.lives = kLivesKept;
            }
            scripted_input(r, f);
            r.game().step();
            most = std::max(most, w.all_instances().size());
            for (rt::Instance* i : w.all_instances())
                ASSERT_TRUE(std::isfinite(i->x) && std::isfinite(i->y))
                    << w.kinds().name(i->kind) << " at frame " << f;
            for (rt::Instance* i : w.all(game::kEnemyParent)) {
                ASSERT_GT(i->x, -64) << w.kinds().name(i->kind);
                ASSERT_LT(i->x, w.room_width + 64) << w.kinds().name(i->kind);
                ASSERT_LT(i->y, w.room_height + 64) << w.kinds().name(i->kind);
            }
        }
        for (const std::string& m : r.messages) ADD_FAILURE() << m;
        EXPECT_LT(most, kInstanceBound);

        // Every enemy shot down: nothing of theirs is left and the stage clears.
        for (int round = 0; round < 100 && w.count(game::kEnemyParent) > 0; ++round) {
            for (rt::Instance* i : w.all(game::kEnemyParent))
                game::enemy_hit(*game::as_enemy(i), true, 1);
            r.game().step();
        }
        EXPECT_EQ(w.count(game::kEnemyParent), 0);
        EXPECT_EQ(w.count(game::kEnemyView), 0);
        EXPECT_EQ(w.count(game::kEnemyPartOutline), 0);
        r.game().step(3);
        EXPECT_EQ(r.gs.stage.level_cleared, 1);
    }
}

}  // namespace
