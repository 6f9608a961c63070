// The health packs of the development rooms lie where a hero walking along the floor runs over
// them: from one side or the other, every pack placed at each skill is picked up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "game/player/player_target.hpp"
#include "support/careful_player.hpp"
#include "support/dev_room.hpp"

namespace {

constexpr double kRunUp = 24;    // px from the pack he starts walking
constexpr int kWalkFrames = 40;  // more than he takes to walk that far
constexpr double kHurt = 1;      // hits he has left, so that a pack is taken

const char* const kRooms[] = {"rm_dev_creatures", "rm_dev_machines", "rm_dev_flyers"};

class HealthPacks : public ::testing::TestWithParam<double> {};

// Whether the hero, set down `side` of the pack at (x, y) (-1 left, 1 right) and walking toward
// it, picks it up.
bool walks_over(test::DevRoom& r, rt::Handle pack, double x, double y, double side) {
    rt::World& w = r.world();
    game::Player* hero = game::find_player_on_foot(w);
    if (!hero) return false;
    hero->x = x + side * kRunUp;
    hero->y = y;
    hero->hits = kHurt;
    const game::Options& o = r.gs.opt;
    test::set_key(r.game(), side < 0 ? o.opt_key_right : o.opt_key_left, true);
    for (int f = 0; f < kWalkFrames && w.find(pack); ++f) r.game().step();
    test::set_key(r.game(), o.opt_key_right, false);
    test::set_key(r.game(), o.opt_key_left, false);
    return !w.find(pack);
}

TEST_P(HealthPacks, AreWalkedOverAndPickedUp) {
    for (const char* name : kRooms) {
        SCOPED_TRACE(name);
        test::DevRoom r(std::string(GAME_SOURCE_DIR "/rooms/") + name + ".tmj", GetParam());
        rt::World& w = r.world();
        r.gs.sw.invincible = true;  // what fires at him on the way does not matter here
        std::vector<rt::Handle> packs;
        for (rt::Instance* p : w.all(game::kHealthPack2)) packs.push_back(p->id);
        ASSERT_FALSE(packs.empty());
        for (rt::Handle h : packs) {
            rt::Instance* pack = w.find(h);
            ASSERT_NE(pack, nullptr);
            const double x = pack->x, y = pack->y;
            EXPECT_TRUE(walks_over(r, h, x, y, -1) || walks_over(r, h, x, y, 1))
                << "the pack at " << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EverySkill, HealthPacks, ::testing::Values(0.0, 1.0, 2.0),
                         test::skill_name);

}  // namespace
