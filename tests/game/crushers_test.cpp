// Crushers: the travel measured in the create whatever the placement order (and from a ceiling
// the piston overlaps), the cycle and its skill scaling, a bad cycle length, and the mask that
// exists only while the crusher is out.
#include "game/stage/crushers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/kinds.hpp"
#include "runtime/room_data.hpp"
#include "support/game_world.hpp"

namespace {

using game::Crusher;

rt::PlacedInstance placed(int id, const std::string& kind, double x, double y,
                          std::vector<rt::Setting> settings = {}, double xscale = 1) {
    rt::PlacedInstance p;
    p.object_id = id;
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.xscale = xscale;
    p.settings = std::move(settings);
    return p;
}

// Starts a room of 400 by 240 holding `instances` in file order.
void start(test::GameWorld& game, std::vector<rt::PlacedInstance> instances) {
    rt::RoomData r;
    r.id = 77;
    r.name = "rm_crusher_test";
    r.file = "rooms/rm_crusher_test.tmj";
    r.width = 400;
    r.height = 240;
    rt::RoomLayer l;
    l.name = "Instances";
    l.instances = std::move(instances);
    r.layers = {l};
    game.world().add_room(r);
    ASSERT_TRUE(game.world().start_room(77));
}

TEST(Crushers, TravelIsMeasuredWhateverThePlacementOrder) {
    // A ceiling (underside at 48) the piston overlaps where placed and a floor (top at 160),
    // both placed after the crusher; walls either side of the horizontal ones (faces 64, 320).
    struct Case {
        const char* what;
        rt::PlacedInstance crusher;
        double want_home, want_far;  // ytop/ybot or xleft/xright
        double want_start;           // y or x after the create
    };
    const Case cases[] = {
        {"vertical, its head pushed into its ceiling", placed(1, "o_crusher", 200, 58), 47, 161,
         48},
        {"vertical, its head all round its ceiling", placed(1, "o_crusher", 200, 50), 47, 161, 48},
        {"two-sided, its head in its left wall", placed(1, "o_crusher_lr", 70, 120), 65, 319, 64},
        {"one-sided facing right", placed(1, "o_crusher3", 150, 120), 63, 149, 150},
        {"one-sided facing left", placed(1, "o_crusher3", 150, 120, {}, -1), 149, 319, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::GameWorld game({.world_assets = false});
        std::vector<rt::PlacedInstance> in = {c.crusher};
        int id = 10;
        for (double x = 0; x < 400; x += 8) {
            in.push_back(placed(id++, "plat_g1_a", x, 40));
            in.push_back(placed(id++, "plat_g1_a", x, 160));
        }
        for (double y = 96; y < 144; y += 16) {
            in.push_back(placed(id++, "wall_1", 48, y));
            in.push_back(placed(id++, "wall_1", 320, y));
        }
        start(game, in);
        EXPECT_TRUE(game.messages.empty()) << game.messages.front();
        auto* k = static_cast<Crusher*>(game.world().first(game::kObstacleBase));
        ASSERT_NE(k, nullptr);
        const bool vertical = k->kind == game::kCrusher;
        EXPECT_EQ(vertical ? k->ytop : k->xleft, c.want_home);
        EXPECT_EQ(vertical ? k->ybot : k->xright, c.want_far);
        EXPECT_EQ(vertical ? k->y : k->x, c.want_start);
        EXPECT_FALSE(k->visible);
    }
}

TEST(Crushers, CycleShootsOutOnItsFrameScaledBySkill) {
    struct Case {
        const char* what;
        int skill;
        double room_seq;  // 0: the default
        double room_down;
        std::vector<int> want_out_frames;  // the first frames it is seen shooting out
        double want_seq;
        bool want_message;
    };
    const Case cases[] = {
        {"defaults at the highest skill", 2, -1, -1, {30, 150, 270}, 120, false},
        {"room seq 100 at the lowest skill", 0, 100, 30, {30, 170, 310}, 140, false},
        {"room seq 100 at the middle skill", 1, 100, 30, {30, 140, 250}, 110, false},
        {"down 0", 2, 60, 0, {60, 120, 180}, 60, false},
        {"seq 0 is reported and takes the default", 2, 0, 30, {30, 150, 270}, 120, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::GameWorld game;
        game.gs.opt.opt_skill = c.skill;
        rt::World& w = game.world();
        w.set_room_size(400, 240);
        for (double x = 0; x < 400; x += 8) w.create(game::kPlatG1A, x, 200);
        auto* k = w.create_as<Crusher>(game::kCrusher, 200, 60);
        if (c.room_seq >= 0) k->seq = c.room_seq;
        if (c.room_down >= 0) k->down = c.room_down;
        std::vector<int> out;
        double last_mode = k->mode;
        for (int f = 1; f <= 330 && out.size() < 3; ++f) {
            game.step();
            if (k->mode == game::kCrusherOut && last_mode != game::kCrusherOut) out.push_back(f);
            last_mode = k->mode;
        }
        EXPECT_EQ(out, c.want_out_frames);
        EXPECT_EQ(k->seq, c.want_seq);
        EXPECT_EQ(game.messages.size(), c.want_message ? 1u : 0u);
    }
}

TEST(Crushers, HurtsOnlyWhileOut) {
    test::GameWorld game;
    rt::World& w = game.world();
    w.set_room_size(400, 240);
    for (double x = 0; x < 400; x += 8) {
        w.create(game::kPlatG1A, x, 0);
        w.create(game::kPlatG1A, x, 200);
    }
    auto* k = w.create_as<Crusher>(game::kCrusher, 200, 40);
    // Where a player would stand under it.
    const rt::Box feet{196, 180, 204, 200};
    int hurting_frames = 0, out_frames = 0;
    for (int f = 1; f <= 148; ++f) {
        game.step();
        const bool hurts = w.collision_box(feet, game::kInstantDeathHazard) != nullptr;
        hurting_frames += hurts;
        out_frames += k->visible;
        if (hurts) {
            EXPECT_TRUE(k->visible) << "frame " << f;
        }
        if (f < 30) {
            EXPECT_FALSE(hurts) << "frame " << f;
        }
    }
    EXPECT_GT(hurting_frames, 20);  // resting out at the floor, and on the way
    EXPECT_LT(out_frames, 148);     // back home and hidden before the next cycle
    EXPECT_FALSE(k->visible);
    EXPECT_EQ(w.bbox(*k).empty(), true);
}

TEST(Crushers, LeftFacingTwoSidedCrusherStartsItsFirstCycleOutAtTheLeft) {
    test::GameWorld game;
    rt::World& w = game.world();
    w.set_room_size(400, 240);
    for (double y = 96; y < 144; y += 16) {
        w.create(game::kWall1, 48, y);
        w.create(game::kWall1, 320, y);
    }
    auto* k = w.create_as<Crusher>(game::kCrusherLR, 200, 120);
    k->image_xscale = -1;  // as a room mirrors it, before its create reads it
    k->imgx = -1;
    game.step(30);
    EXPECT_TRUE(k->visible);
    EXPECT_EQ(k->x, k->xleft);
    EXPECT_EQ(k->mode, game::kCrusherRest);
    game.step(110);
    EXPECT_FALSE(k->visible);
    EXPECT_EQ(k->x, k->xright);  // home at the right
}

}  // namespace
