// Up-down blocks, road vehicles, the left-right mover and mines: the travel measured in the
// create past a ceiling the block is pushed into, the digit waits, wrapping, the ends of the
// mover, and circling copies that stay evenly spaced on every frame.
#include "game/stage/movers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/kinds.hpp"
#include "support/game_world.hpp"

namespace {

using game::LeftRight;
using game::Mine2;
using game::Updown;

class Movers : public ::testing::Test {
  protected:
    test::GameWorld game_;
    rt::World& w() { return game_.world(); }
    void SetUp() override {
        w().set_room_size(640, 400);
        game_.gs.opt.opt_skill = 2;
    }
    void floor_at(double top) {
        for (double x = 0; x < 640; x += 16) w().create(game::kWall1, x, top);
    }
};

TEST_F(Movers, UpdownBlockRestsByItsDigitsBetweenItsCeilingAndFloor) {
    // A ceiling whose underside is at 100, the block pushed 2 px up into it; the floor at 200.
    for (double x = 0; x < 640; x += 8) w().create(game::kPlatG1A, x, 92);
    floor_at(200);
    auto* b = w().create_as<Updown>(game::kUpdown1, 300, 110);
    b->pat = "30003000";
    EXPECT_EQ(b->topy, 108);
    EXPECT_EQ(b->boty, 192);  // its bottom, 8 px below its origin, on the floor
    // Frames at which it arrives at either end, and when it sets off again.
    std::vector<int> arrive;
    double last = b->moving;
    std::vector<int> leave;
    for (int f = 1; f <= 200; ++f) {
        game_.step();
        if (b->moving == 0 && last != 0) arrive.push_back(f);
        if (b->moving != 0 && last == 0) leave.push_back(f);
        last = b->moving;
    }
    // 30 frames' wait, 21 frames down (84 px at 4), a one-frame rest, 21 up, and so on.
    ASSERT_GE(leave.size(), 5u);
    EXPECT_EQ(leave[0], 31);
    EXPECT_EQ(leave[1] - arrive[0], 1);
    EXPECT_EQ(leave[2] - arrive[1], 1);
    EXPECT_EQ(leave[3] - arrive[2], 1);
    EXPECT_EQ(leave[4] - arrive[3], 30);
}

TEST_F(Movers, UpdownWaitsOfOtherCharactersAndAMissingPattern) {
    floor_at(200);
    auto* odd = w().create_as<Updown>(game::kUpdown2, 100, 100);
    odd->pat = "99";
    auto* none = w().create_as<Updown>(game::kUpdown3, 300, 100);
    none->pat.clear();
    int odd_leave = 0;
    for (int f = 1; f <= 30 && !odd_leave; ++f) {
        game_.step();
        if (odd->moving != 0) odd_leave = f;
    }
    EXPECT_EQ(odd_leave, 21);
    EXPECT_EQ(none->boty, 192 - 3);       // updown3 stops 3 px higher
    EXPECT_TRUE(game_.messages.empty());  // made in code: its maker gives what it needs
}

TEST_F(Movers, RoadVehiclesWrapAndSlowAtTheLowestSkill) {
    auto* car = w().create(game::kVehicle1, 701, 300);
    game_.step();
    EXPECT_EQ(car->x, -64);
    test::GameWorld slow;
    slow.gs.opt.opt_skill = 0;
    slow.world().set_room_size(640, 400);
    auto* v = slow.world().create(game::kVehicleVert, 100, 200);
    slow.step();
    EXPECT_EQ(v->y, 198);
    slow.step();
    EXPECT_EQ(v->y, 196.5);
}

TEST_F(Movers, LeftRightMoverTurnsAtTheFacesOfTheSolidsBesideIt) {
    for (double y = 80; y < 130; y += 16) {
        w().create(game::kWall1, 48, y);
        w().create(game::kWall1, 400, y);
    }
    auto* m = w().create_as<LeftRight>(game::kLeftRight1, 64, 100);  // touching the left wall
    EXPECT_EQ(m->movel, 64);
    EXPECT_EQ(m->mover, 388);
    double lo = m->x, hi = m->x;
    for (int f = 0; f < 400; ++f) {
        game_.step();
        lo = std::min(lo, m->x);
        hi = std::max(hi, m->x);
    }
    EXPECT_EQ(lo, 64);
    EXPECT_EQ(hi, 388);
}

TEST_F(Movers, CirclingMineCopiesStayEvenlySpacedOnEveryFrame) {
    auto* m = w().create_as<Mine2>(game::kMine2Move, 300, 200);
    m->rad = 40;
    m->spd = 1;
    m->dup = 2;
    game_.step();
    std::vector<rt::Instance*> all = w().all(game::kMine2Move);
    ASSERT_EQ(all.size(), 3u);
    for (int f = 0; f < 400; ++f) {
        for (size_t i = 1; i < all.size(); ++i) {
            auto* c = static_cast<Mine2*>(all[i]);
            EXPECT_NEAR(std::fmod(c->ang - m->ang + 720, 360), 120.0 * i, 1e-9) << f;
            EXPECT_NEAR(std::hypot(c->x - 300, c->y - 200), 40, 1e-9) << f;
        }
        game_.step();
    }
}

}  // namespace
