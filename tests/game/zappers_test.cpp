// Zappers and zap beams: the end piece search, beams following the pattern on the frame the
// clock moves, the vertical beam's length over solids (never upwards), placed beams' timers,
// the swing, the launcher and its flying zappers leaving the room.
#include "game/stage/zappers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/kinds.hpp"
#include "support/game_world.hpp"

namespace {

using game::ZapH;
using game::ZapperFly;
using game::ZapperHR;
using game::ZapperMove;
using game::ZapV;

class Zappers : public ::testing::Test {
  protected:
    test::GameWorld game_;
    rt::World& w() { return game_.world(); }

    void SetUp() override {
        w().set_room_size(640, 240);
        game_.gs.opt.opt_skill = 2;
        game_.gs.stage.obstacle_step = 0;
    }
    template <class T>
    T* make(rt::KindId kind, double x, double y) {
        return w().create_as<T>(kind, x, y);
    }
    // A row of 16 px wall blocks whose tops are at `top`.
    void floor_at(double x1, double x2, double top) {
        for (double x = x1; x < x2; x += 16) w().create(game::kWall1, x, top);
    }
};

TEST_F(Zappers, EmitterFindsItsEndPieceAndPlacesItsBeam) {
    struct Case {
        const char* what;
        double end_dx;  // end piece this far right of the emitter; 0: none
        double yscale;
        double want_zapw, want_beam_dy;
        bool want_message;
    };
    const Case cases[] = {
        {"end piece at the first probe", 16, 1, 1, -1, false},
        {"end piece 80 px on", 96, 1, 10, -1, false},
        {"upside down", 96, -1, 10, -9, false},
        {"no end piece", 0, 1, 401, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::GameWorld game;
        rt::World& wd = game.world();
        wd.set_room_size(640, 240);
        auto* e = wd.create_as<ZapperHR>(game::kZapperHR, 40, 100);
        e->image_yscale = c.yscale;
        e->pat = "11111111";
        if (c.end_dx > 0) wd.create(game::kZapperHL, 40 + c.end_dx, 100);
        game.step();
        EXPECT_EQ(e->zapw, c.want_zapw);
        auto* beam = wd.find_as<ZapH>(e->myzap);
        ASSERT_NE(beam, nullptr);
        EXPECT_EQ(beam->x, 56);
        EXPECT_EQ(beam->y, 100 + c.want_beam_dy);
        EXPECT_EQ(beam->image_xscale, c.want_zapw);
        EXPECT_EQ(beam->depth, e->depth + 1);
        EXPECT_EQ(!game.messages.empty(), c.want_message);
    }
}

TEST_F(Zappers, BeamFollowsThePatternOnTheFrameTheClockMoves) {
    auto* e = make<ZapperHR>(game::kZapperHR, 40, 100);
    make<rt::Instance>(game::kZapperHL, 120, 100);
    e->pat = "0110";  // short: off past its end
    // The stage control is made after the emitter, yet the emitter reads the clock after it.
    w().create(game::kGameControl, 0, 0);
    game_.gs.stage.obstacle_next_max = 3;
    game_.gs.stage.obstacle_next = 3;
    std::vector<int> beam_by_frame, clock_by_frame;
    for (int f = 0; f < 15; ++f) {
        game_.step();
        clock_by_frame.push_back(static_cast<int>(game_.gs.stage.obstacle_step));
        beam_by_frame.push_back(w().count(game::kZapH));
    }
    for (size_t f = 0; f < clock_by_frame.size(); ++f) {
        const int k = clock_by_frame[f];
        EXPECT_EQ(beam_by_frame[f], (k == 1 || k == 2) ? 1 : 0) << "frame " << f << " step " << k;
    }
    EXPECT_EQ(e->image_speed, 0);  // off again at clock step 4
}

TEST_F(Zappers, VerticalBeamReachesTheFirstSolidTopAtOrBelowItsTop) {
    struct Case {
        const char* what;
        double solid_top;  // a floor under the beam; none when below 0
        double above_top;  // a solid the beam starts inside (top above the beam); none below 0
        double want_yscale;
    };
    const Case cases[] = {
        {"floor 44 px below", 144, -1, 5.5},
        {"over no solid", -1, -1, (240 + 16 - 100) / 8.0},
        {"starting inside a wall, floor below", 160, 90, 7.5},
        {"starting inside a wall, no floor", -1, 90, (240 + 16 - 100) / 8.0},
        {"floor level with its top", 100, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::GameWorld game;
        rt::World& wd = game.world();
        wd.set_room_size(640, 240);
        if (c.solid_top >= 0) wd.create(game::kWall1, 96, c.solid_top);
        if (c.above_top >= 0) wd.create(game::kWall1, 96, c.above_top);
        auto* beam = wd.create_as<game::StaticZapV>(game::kStaticZapV, 100, 100);
        beam->visible = true;
        game.step();
        EXPECT_DOUBLE_EQ(beam->image_yscale, c.want_yscale);
        EXPECT_GE(beam->image_yscale, 0);
    }
}

TEST_F(Zappers, PlacedBeamsSwitchOnTheirTimers) {
    auto* v = make<game::StaticZapV>(game::kStaticZapV, 100, 100);
    v->switchtime = 60;
    auto* gate = make<game::StaticZapVGate>(game::kStaticZapVGate, 200, 100);
    auto* h = make<game::StaticZapH>(game::kStaticZapH, 300, 100);
    h->switchtime = 60;
    auto* still = make<game::StaticZapH>(game::kStaticZapH, 300, 150);
    still->visible = true;
    struct Seen {
        int frame;
        bool v, gate, h, still;
    };
    const Seen seen[] = {{59, false, true, false, true},
                         {60, true, true, true, true},
                         {119, true, true, true, true},
                         {120, false, true, false, true}};
    int frame = 0;
    for (const Seen& s : seen) {
        game_.step(s.frame - frame);
        frame = s.frame;
        SCOPED_TRACE(frame);
        EXPECT_EQ(v->visible, s.v);
        EXPECT_EQ(gate->visible, s.gate);
        EXPECT_EQ(h->visible, s.h);
        EXPECT_EQ(still->visible, s.still);
    }
}

TEST_F(Zappers, SwingingZapperWithANegativeRadiusStartsRightAndCarriesItsBeam) {
    floor_at(0, 640, 200);
    auto* z = make<ZapperMove>(game::kZapperMove, 300, 100);
    z->rad = -48;
    z->pat = "11111111";
    game_.step();
    EXPECT_GT(z->x, 300);
    double lo = z->x, hi = z->x;
    for (int f = 0; f < 200; ++f) {
        game_.step();
        lo = std::min(lo, z->x);
        hi = std::max(hi, z->x);
        auto* beam = w().find_as<ZapV>(z->myzap);
        ASSERT_NE(beam, nullptr);
        EXPECT_EQ(beam->x, z->x + 4);
        EXPECT_DOUBLE_EQ(beam->stop_line, 200);
    }
    EXPECT_NEAR(lo, 252, 0.01);
    EXPECT_NEAR(hi, 348, 0.01);
}

TEST_F(Zappers, LauncherSendsZappersThatShowTheirBeamFromTheNinthFrameAndLeave) {
    floor_at(0, 640, 200);
    w().create(game::kZapperLauncher, 100, 40);
    game_.step(169);
    EXPECT_EQ(w().count(game::kZapperFly), 0);
    game_.step();
    ASSERT_EQ(w().count(game::kZapperFly), 1);
    auto* z = static_cast<ZapperFly*>(w().first(game::kZapperFly));
    EXPECT_EQ(z->ystart, 32);
    for (int f = 1; f <= 8; ++f) {
        game_.step();
        EXPECT_EQ(w().count(game::kZapV), 0) << "frame " << f;
    }
    game_.step();
    EXPECT_EQ(w().count(game::kZapV), 1);
    // It turns to fly left and is removed with its beam once out of the room; they never pile
    // up.
    int most = 0;
    for (int f = 0; f < 3000; ++f) {
        game_.step();
        most = std::max(most, w().count(game::kZapperFly));
        EXPECT_LE(w().count(game::kZapV), w().count(game::kZapperFly));
    }
    EXPECT_LE(most, 2);
}

TEST_F(Zappers, EmitterReportsAMissingPatternAndAnUnknownBeamSprite) {
    auto* e = make<ZapperHR>(game::kZapperHR, 40, 100);
    make<rt::Instance>(game::kZapperHL, 56, 100);
    e->zapsprite = "spr_no_such_beam";
    game_.step();
    EXPECT_EQ(e->myzap, rt::kNoone);  // no pattern from its maker: never on
    ASSERT_EQ(game_.messages.size(), 1u);
    EXPECT_NE(game_.messages[0].find("zapsprite"), std::string::npos);
    auto* named = make<ZapperHR>(game::kZapperHR, 40, 140);
    make<rt::Instance>(game::kZapperHL, 56, 140);
    named->zapsprite = "429";
    named->pat = "1";
    game_.step();
    auto* beam = w().find_as<ZapH>(named->myzap);
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->sprite_index, game::kZapSpriteAlt);
}

}  // namespace

namespace {

// A hidden placed beam glows faintly where it comes from (a vertical beam's top middle, both
// ends of a horizontal one) and not while it shows; the glow goes with its beam.
TEST(ZapGlow, MarksAHiddenPlacedBeamsEndsAndGoesWithIt) {
    struct Case {
        const char* what;
        rt::KindId kind;
        double xscale;
        std::vector<std::pair<int, int>> lit;  // pixels the glow lights while the beam hides
    };
    const Case cases[] = {{"vertical", game::kStaticZapV, 1, {{104, 100}}},
                          {"horizontal", game::kStaticZapH, 3, {{100, 104}, {124, 104}}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::GameWorld game({.drawn = true});
        rt::World& w = game.world();
        w.set_room_size(360, 202);
        rt::Instance* beam = w.create(k.kind, 100, 100);
        beam->image_xscale = k.xscale;
        auto blue_at = [&game](int x, int y) {
            rt::Rgb c{};
            uint8_t a = 0;
            EXPECT_TRUE(game.headless().pixel(x, y, c, a));
            return static_cast<int>(c.b);
        };
        game.step(2);
        ASSERT_NE(w.first(game::kZapGlow), nullptr);
        for (auto [x, y] : k.lit) EXPECT_GT(blue_at(x, y), 20) << x << "," << y;
        EXPECT_EQ(blue_at(112, 130), 0) << "nothing lit away from the ends";

        beam->visible = true;
        game.step(2);
        EXPECT_FALSE(w.first(game::kZapGlow)->visible) << "no glow while the beam shows";

        w.destroy(beam);
        game.step();
        EXPECT_EQ(w.first(game::kZapGlow), nullptr);
    }
}

}  // namespace
