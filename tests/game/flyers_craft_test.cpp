// Flyers against the player's craft: they go by wherever the craft is, as they go by the hero
// on foot (a teleporting robot jumps over it, a hop floater hops near it), and their shots or
// their touch cost it hits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/enemies/enemy_base.hpp"
#include "game/kinds.hpp"
#include "game/vehicles/craft.hpp"
#include "runtime/world.hpp"
#include "support/craft_room.hpp"

namespace {

constexpr double kFloor = test::CraftRoom::kFloor;
constexpr double kPadX = 480;
constexpr double kFlyerDx = 150;  // the flyer starts this far right of the pad
constexpr double kFlyerY = 250;
constexpr int kFrames = 900;
constexpr double kCraftHits = 90;  // it outlasts the fight

TEST(FlyersAgainstTheCraft, GoByTheCraftAndCostItHits) {
    struct Case {
        const char* kind;
        const char* settings;
        bool closes_in;  // its moves go to the player's x
    };
    const Case cases[] = {
        {"robot2", "", false},
        {"robot11", "l = 200\nr = 200\nu = 16\nd = 16", true},
        {"big_floater2", "l = 200\nr = 200\nu = 20\nd = 20", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        test::CraftRoom r(
            {test::pad_at(kPadX, 2), {k.kind, kPadX + kFlyerDx, kFlyerY, k.settings}});
        rt::World& w = r.world();
        // The view over pad and flyer, as the craft's wide view would stand (sight stops at
        // the view's edges).
        w.view.x = kPadX - 240;
        w.view.y = kFloor - 250;
        w.view.w = 480;
        w.view.h = 270;
        game::Craft* craft = r.board(r.pad());
        ASSERT_NE(craft, nullptr);
        craft->hits = kCraftHits;
        const rt::Handle craft_id = craft->id;
        const rt::Handle flyer_id = w.first(w.kinds().find(k.kind))->id;

        double closest = kFlyerDx;
        for (int f = 0; f < kFrames; ++f) {
            r.step();
            craft = static_cast<game::Craft*>(w.find(craft_id));
            ASSERT_NE(craft, nullptr);
            if (const rt::Instance* e = w.find(flyer_id))
                closest = std::min(closest, std::abs(e->x - craft->x));
        }
        EXPECT_LT(craft->hits, kCraftHits) << "it reached the craft";
        if (k.closes_in) {
            EXPECT_LT(closest, 40) << "it went over to the craft";
        }
        EXPECT_TRUE(r.messages.empty()) << r.messages.front();
    }
}

}  // namespace
