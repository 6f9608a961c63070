// The big floater of the sky: its box from the walls, its swing and homing, its gun circling
// the hull, its aimed fire, hits to die and the gun it leaves as a follower.
#include "game/enemies/sky_floater.hpp"

#include <gtest/gtest.h>

#include "game/enemies/followers.hpp"
#include "game/kinds.hpp"
#include "support/flyer_room.hpp"

namespace {

using game::SkyFloater;
using test::FlyerRoom;

TEST(SkyFloater, HitsToDieThenItsGunFlyesOnAsAFollower) {
    FlyerRoom r;
    auto* f = r.make<SkyFloater>(game::kEvBigFloater, 240, 135);
    ASSERT_NE(f, nullptr);
    r.step();
    const test::Killed k = test::hit_until_gone(r, *f, 100);
    EXPECT_EQ(k.hits, 40);
    EXPECT_TRUE(k.always_sounded);
    ASSERT_EQ(r.count(game::kFollower1), 1);
    auto* g = static_cast<game::Follower*>(r.world().first(game::kFollower1));
    EXPECT_EQ(g->hits, 20);
    EXPECT_EQ(r.count(game::kThing), 0) << "the gun prop went with the hull";
}

}  // namespace
