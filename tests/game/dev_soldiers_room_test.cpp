// The development room of the soldiers, the creatures, the generators, the enemy dropship and
// the spy bot as it is shipped, played headless at every skill with a scripted hero.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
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
#include "support/dev_room.hpp"
#include "support/game_world.hpp"

namespace {

constexpr int kPlayFrames = 5000;

// The most of each kind alive at once in a play: far above what the stations make together, so
// a station whose bullets, spacers, blocks, bodies, thrown guns or pictures piled up passes it.
struct Bound {
    rt::KindId kind;
    const char* what;
    int most;
};
constexpr Bound kBounds[] = {
    {game::kLazerFire, "bullets", 120},     {game::kBulletSpacer, "spacers", 120},
    {game::kFireBlock, "fire blocks", 12},  {game::kHumanDead, "bodies", 40},
    {game::kEnemyDroppedGun, "guns", 40},   {game::kDropIn, "drop-in pictures", 1},
    {game::kEnemyTail, "tail segments", 6}, {game::kEnemyParent, "enemies", 80},
};
constexpr size_t kInstanceBound = 3000;

class DevSoldiersRoom : public test::DevRoom {
  public:
    explicit DevSoldiersRoom(double skill)
        : DevRoom(GAME_SOURCE_DIR "/rooms/rm_dev_soldiers.tmj", skill) {}
};

// The hero runs right firing, ducks and jumps now and then, climbs at times and turns back for
// a while every so often, so he meets the stations, wakes them, is shot, dies and is delivered
// again.
void scripted_input(DevSoldiersRoom& r, int frame) {
    test::GameWorld& g = r.game();
    const game::Options& o = r.gs.opt;
    const bool back = frame % 700 > 600;
    g.release(back ? o.opt_key_right : o.opt_key_left);
    g.hold(back ? o.opt_key_left : o.opt_key_right);
    test::set_key(g, o.opt_key_jump, frame % 50 < 14);
    test::set_key(g, o.opt_key_fire, frame % 3 == 0);
    test::set_key(g, o.opt_key_up, frame % 300 > 260);
    test::set_key(g, o.opt_key_down, frame % 170 > 150);
}

TEST(DevSoldiersRoom, PlaysAtEverySkillWithoutMessagesOrPileUps) {
    for (double skill : {0.0, 1.0, 2.0}) {
        SCOPED_TRACE(skill);
        DevSoldiersRoom r(skill);
        std::map<rt::KindId, int> most;
        size_t all = 0;
        for (int f = 0; f < kPlayFrames; ++f) {
            scripted_input(r, f);
            r.game().step();
            for (const Bound& b : kBounds)
                most[b.kind] = std::max(most[b.kind], r.world().count(b.kind));
            all = std::max(all, r.world().all_instances().size());
        }
        for (const std::string& m : r.messages) ADD_FAILURE() << m;
        for (const Bound& b : kBounds) EXPECT_LE(most[b.kind], b.most) << b.what;
        EXPECT_LT(all, kInstanceBound);
    }
}

}  // namespace
