// Flyers against the player's craft: they go by wherever the craft is, as they go by the hero
// on foot (a teleporting robot jumps over it, a hop floater hops near it), and their shots or
// their touch cost it hits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/enemies/enemy_base.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/vehicles/craft.hpp"
#include "game/vehicles/launchers.hpp"
#include "runtime/world.hpp"
#include "support/game_world.hpp"
#include "support/room_json.hpp"

namespace {

constexpr int kRoomW = 960, kRoomH = 540;
constexpr double kFloor = 400;  // top of the floor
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
        test::GameWorld g;
        g.gs.view.VIEW_L = 0;  // every enemy on screen
        g.gs.view.VIEW_R = kRoomW;
        std::vector<test::PlacedObject> objects;
        for (double x = 0; x < kRoomW; x += 16) objects.push_back({"wall_1", x, kFloor});
        objects.push_back({"launcher", kPadX, kFloor, "type_n = 2"});
        objects.push_back({k.kind, kPadX + kFlyerDx, kFlyerY, k.settings});
        ASSERT_TRUE(test::enter_room(g.world(), objects, kRoomW, kRoomH));
        rt::World& w = g.world();
        // The view over pad and flyer, as the craft's wide view would stand (sight stops at
        // the view's edges).
        w.view.x = kPadX - 240;
        w.view.y = kFloor - 250;
        w.view.w = 480;
        w.view.h = 270;
        g.gs.stage.follow_player = w.create(game::kPlayerFollow, 0, 0)->id;
        auto* pad = static_cast<game::Launcher*>(w.first(game::kLauncher));
        g.step();
        game::v_create(*pad, 3);
        auto* craft = static_cast<game::Craft*>(w.first(game::kVParent));
        ASSERT_NE(craft, nullptr);
        craft->hits = kCraftHits;
        const rt::Handle craft_id = craft->id;
        const rt::Handle flyer_id = w.first(w.kinds().find(k.kind))->id;

        double closest = kFlyerDx;
        for (int f = 0; f < kFrames; ++f) {
            g.step();
            craft = static_cast<game::Craft*>(w.find(craft_id));
            ASSERT_NE(craft, nullptr);
            if (const rt::Instance* e = w.find(flyer_id))
                closest = std::min(closest, std::abs(e->x - craft->x));
        }
        EXPECT_LT(craft->hits, kCraftHits) << "it reached the craft";
        if (k.closes_in) {
            EXPECT_LT(closest, 40) << "it went over to the craft";
        }
        EXPECT_TRUE(g.messages.empty()) << g.messages.front();
    }
}

}  // namespace
