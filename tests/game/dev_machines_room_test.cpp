// The development room of the turrets and the machines as it is shipped, played headless at
// every skill with a scripted hero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/enemies/enemy_base.hpp"
#include "game/enemies/enemy_hit.hpp"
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
// The ceiling crawler's lane: between the inner faces of the wall blocks at the ends of its
// ceiling platform (4904..4920 and 5040..5056); and the height it hangs at from the ceiling.
// Long enough for an alerted crawler to drop, run and climb back more than once.
constexpr double kLaneLeft = 4920, kLaneRight = 5040;
constexpr double kCrawlerHangs = 159;
constexpr int kLaneFrames = 1200;
// The climb onto the releasable platform: from the floor this far beyond its right end, with
// left and jump held, within this many frames; then how long he stands on it untouched and
// how long his fall to the floor may take once its bolt is shot.
constexpr double kClimbFrom = 48;
constexpr int kClimbFrames = 240;
constexpr int kStandFrames = 30;
constexpr int kFallFrames = 60;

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

// Calm it crawls under its ceiling; alerted by a hero beside its lane it drops onto the platform
// below, runs along it and climbs back. Either way it turns at the walls and never leaves the
// lane to float over the other stations.
TEST(DevMachinesRoom, TheCeilingCrawlerKeepsToItsLane) {
    const struct {
        const char* name;
        double hero_x;
        bool drops;
    } cases[] = {{"calm, the hero far off", 56, false},
                 {"alerted, the hero beside it", 4870, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DevMachinesRoom r(1.0);
        const rt::Instance* crawler = r.world().first(game::kMover2);
        ASSERT_NE(crawler, nullptr);
        const rt::Handle id = crawler->id;
        double lowest = crawler->y;
        for (int f = 0; f < kLaneFrames; ++f) {
            if (rt::Instance* hero = r.world().first(game::kPlayer)) {
                hero->x = c.hero_x;
                hero->y = kFloorTop;
            }
            r.gs.stage.lives = kLivesKept;
            r.game().step();
            const rt::Instance* m = r.world().find(id);
            ASSERT_NE(m, nullptr) << "at frame " << f;
            ASSERT_GE(m->x, kLaneLeft) << "at frame " << f;
            ASSERT_LE(m->x, kLaneRight) << "at frame " << f;
            lowest = std::max(lowest, m->y);
        }
        EXPECT_EQ(lowest > kCrawlerHangs, c.drops);
    }
}

// The releasable platform is within the hero's reach: from the floor beside it he gets onto it
// with his real moves, stands on it, and falls with it to the floor once its bolt is shot.
TEST(DevMachinesRoom, TheHeroClimbsOntoTheReleasablePlatformAndFallsWithIt) {
    DevMachinesRoom r(1.0);
    rt::World& w = r.world();
    // The station's speeder would knock him about on the floor: not what is tried here.
    for (rt::Instance* s : w.all(game::kSpeeder1)) w.destroy(s);
    const rt::Instance* plat = w.first(game::kPlatReleasable);
    rt::Instance* hero = w.first(game::kPlayer);
    ASSERT_NE(plat, nullptr);
    ASSERT_NE(hero, nullptr);
    const rt::Handle plat_id = plat->id, hero_id = hero->id;
    const rt::Box top = w.bbox(*plat);
    hero->x = top.x2 + kClimbFrom;
    hero->y = kFloorTop;
    const game::Options& o = r.gs.opt;
    auto on_platform = [&](const rt::Instance& h) {
        return h.y == top.y1 && h.x >= top.x1 && h.x <= top.x2;
    };
    int f = 0;
    r.game().hold(o.opt_key_left);
    r.game().hold(o.opt_key_jump);
    for (; f < kClimbFrames && !on_platform(*hero); ++f) {
        r.game().step();
        hero = w.find(hero_id);
        ASSERT_NE(hero, nullptr) << "at frame " << f;
    }
    r.game().release(o.opt_key_left);
    r.game().release(o.opt_key_jump);
    ASSERT_TRUE(on_platform(*hero))
        << "not on it after " << f << " frames, at " << hero->x << ", " << hero->y;
    for (int i = 0; i < kStandFrames; ++i) r.game().step();
    ASSERT_TRUE(on_platform(*hero)) << "at " << hero->x << ", " << hero->y;

    // The bolt nearest below him takes a shot.
    game::EnemyParent* bolt = nullptr;
    for (rt::Instance* b : w.all(game::kPlatRelease))
        if (!bolt || std::abs(b->x - hero->x) < std::abs(bolt->x - hero->x))
            bolt = game::as_enemy(b);
    ASSERT_NE(bolt, nullptr);
    game::enemy_hit(*bolt, true, 1);
    for (int i = 0; i < kFallFrames; ++i) r.game().step();
    EXPECT_EQ(w.find(plat_id), nullptr);
    ASSERT_EQ(w.find(hero_id), hero);
    EXPECT_EQ(hero->y, kFloorTop);
}

}  // namespace
