// The stage's overlays drawn at 1x: the background darkener's veil.
#include "game/framework/hud.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "runtime/room_data.hpp"
#include "support/game_world.hpp"

namespace {

constexpr int kTolerance = 2;  // colour steps of rounding in the blend

// A white room with only the darkener in it, drawn at 1x.
class VeiledRoom {
  public:
    explicit VeiledRoom(double opt_backgrounds) : game_({.drawn = true}) {
        game_.gs.opt.opt_backgrounds = opt_backgrounds;
        rt::RoomData room;
        room.id = 900;
        room.name = "rm_test_veil";
        room.clear_colour = rt::kWhite;
        game_.world().add_room(room);
        EXPECT_TRUE(game_.world().start_room(room.id));
        game_.world().create(game::kBackDarken, 0, 0);
        game_.step();
    }
    // The grey level drawn at (x, y) of the last frame.
    int grey_at(int x, int y) {
        rt::Rgb c{};
        uint8_t a = 0;
        EXPECT_TRUE(game_.headless().pixel(x, y, c, a));
        EXPECT_EQ(c.r, c.g);
        EXPECT_EQ(c.g, c.b);
        return c.r;
    }

  private:
    test::GameWorld game_;
};

TEST(BackDarken, VeilsTheRoomByTheBackgroundOption) {
    struct Case {
        double option;
        double alpha;
    };
    const Case cases[] = {{0, 1}, {1, 0.75}, {2, 0.5}, {3, 0.25}, {4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        EXPECT_DOUBLE_EQ(game::darken_alpha(c.option), c.alpha);
        VeiledRoom room(c.option);
        const int expected = static_cast<int>(std::lround(255 * (1 - c.alpha)));
        // Corners and the middle: the veil covers the whole room.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{359, 201}, std::pair{180, 101}})
            EXPECT_NEAR(room.grey_at(x, y), expected, kTolerance) << x << "," << y;
    }
}

TEST(BackDarken, OptionsOutsideTheRangeDrawAsTheNearestEnd) {
    EXPECT_DOUBLE_EQ(game::darken_alpha(-1), 1);
    EXPECT_DOUBLE_EQ(game::darken_alpha(7), 0);
    EXPECT_DOUBLE_EQ(game::darken_alpha(std::nan("")), 0);
}

}  // namespace
