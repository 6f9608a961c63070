// Saws: copies that stay evenly spaced on every frame, the four ways of swinging, skill speeds,
// and the square saw's sides, backwards too, with its bad settings reported.
#include "game/stage/saws.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/kinds.hpp"
#include "support/game_world.hpp"

namespace {

using game::Saw;
using game::SawSquare;

class Saws : public ::testing::Test {
  protected:
    test::GameWorld game_;
    rt::World& w() { return game_.world(); }
    void SetUp() override {
        w().set_room_size(640, 400);
        skill(2);
    }
    // Sets the option and the stage's speed factor together, because the saws' speed depends on
    // both. At skill 2 the factor is 1, so tests that keep the SetUp value see unscaled speeds.
    void skill(int s) {
        game_.gs.opt.opt_skill = s;
        game_.gs.stage.saw_speed_mult = s == 0 ? 0.7 : s == 1 ? 0.9 : 1;
    }
    // Returns a separate list, so callers can destroy saws while looping over it. The copies a saw
    // makes are of the same kind and are included.
    std::vector<Saw*> saws() {
        std::vector<Saw*> out;
        for (rt::Instance* i : w().all(game::kSaw1)) out.push_back(static_cast<Saw*>(i));
        return out;
    }
};

// Gives the turn from a to b in the range 0 to 360. Adding 720 keeps the value positive before
// fmod, which would otherwise keep a minus sign: from 350 to 80 is 450, which gives 90.
double angle_gap(double a, double b) {
    return std::fmod(b - a + 720, 360);
}

TEST_F(Saws, CopiesStayEvenlySpacedOnEveryFrame) {
    for (const char* type : {"H", "V", "R"}) {
        SCOPED_TRACE(type);
        for (Saw* s : saws()) w().destroy(s);
        auto* s = w().create_as<Saw>(game::kSaw1, 300, 200);
        s->type = type;
        // Asks for 3 copies besides the saw itself, so 4 saws share the circle at 360 / 4 = 90
        // degrees apart. The copies appear during the first step, which is why the list is taken
        // after it.
        s->dup = 3;
        s->rad = 48;
        s->spd = 1.8;
        game_.step();
        std::vector<Saw*> all = saws();
        ASSERT_EQ(all.size(), 4u);
        for (Saw* c : all) {
            EXPECT_EQ(c->x, 300);  // nothing moves on the first frame
            EXPECT_EQ(c->y, 200);
        }
        for (int f = 0; f < 400; ++f) {
            game_.step();
            // Gaps are measured from the first saw, so they should be 90, 180 and 270. Checking
            // each frame catches a copy that lags by one update even if it catches up later.
            for (size_t i = 1; i < all.size(); ++i)
                EXPECT_NEAR(angle_gap(all[0]->ang, all[i]->ang), 90.0 * i, 1e-9) << f;
        }
    }
}

TEST_F(Saws, PathsStartAsPlaced) {
    struct Case {
        const char* what;
        const char* type;
        double rad, mdir;
        int frames;
        double want_x, want_y;
        double want_dx_sign;  // the way it moves next frame
    };
    // Swinging starts at 90 degrees and gains 2 a frame at skill 2, so one step gives 92 and two
    // give 94. The cosine is then just below 0: radius 64 puts H about 4.5 px left of its centre,
    // and a negative radius puts it to the right. M starts on the top side of its rectangle and
    // moves 2 px a frame, to x 302.
    const Case cases[] = {
        {"H at its centre before its first step, then left", "H", 64, 1, 0, 300, 200, -1},
        {"H moving left", "H", 64, 1, 2, 300 + 64 * std::cos(rt::degtorad(94)), 200, -1},
        {"H with radius -54 moves right", "H", -54, 1, 2, 300 - 54 * std::cos(rt::degtorad(94)),
         200, 1},
        {"R at its centre before its first step", "R", 48, 1, 0, 300, 200, -1},
        {"R on its circle from its first step", "R", 48, 1, 1,
         300 + 48 * std::cos(rt::degtorad(92)), 200 - 48 * std::sin(rt::degtorad(92)), -1},
        {"M clockwise: 24 above its placed y, moving right", "M", 64, 1, 1, 302, 176, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Saw* s : saws()) w().destroy(s);
        auto* s = w().create_as<Saw>(game::kSaw1, 300, 200);
        s->type = c.type;
        s->rad = c.rad;
        s->mdir = c.mdir;
        game_.step(c.frames);
        EXPECT_NEAR(s->x, c.want_x, 1e-9);
        EXPECT_NEAR(s->y, c.want_y, 1e-9);
        const double x0 = s->x;
        game_.step();
        if (c.want_dx_sign != 0) {
            EXPECT_EQ(s->x > x0 ? 1 : -1, c.want_dx_sign);
        }
    }
    // The clockwise rectangle turns down 64 px right of its placed x.
    auto* m = saws().front();
    // Uses the M saw left alive by the last case, so that case must stay last. It stands at 304
    // and needs about 30 frames to reach 364, within the limit of 60; a result of -1 would mean it
    // never turned.
    double turned_at = -1;
    for (int f = 0; f < 60 && turned_at < 0; ++f) {
        game_.step();
        if (m->dir == 270) turned_at = m->x;
    }
    EXPECT_EQ(turned_at, 364);
}

TEST_F(Saws, SpeedsBySkill) {
    struct Case {
        int skill;
        double want_saw, want_square, want_room_square;
    };
    // Without a set speed, the base depends on skill and is then scaled: 1.4 * 0.7 = 0.98, 1.8 *
    // 0.9 = 1.62 and 2 * 1 = 2. The square saw runs at 1.5 times that. A speed of 1 set on the saw
    // replaces the base, leaving only the factor.
    const Case cases[] = {{0, 0.98, 1.47, 0.7}, {1, 1.62, 2.43, 0.9}, {2, 2, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        skill(c.skill);
        auto* s = w().create_as<Saw>(game::kSaw1, 300, 200);
        auto* q = w().create_as<SawSquare>(game::kSawSquare1, 100, 300);
        q->h = q->v = 200;
        auto* r = w().create_as<SawSquare>(game::kSawSquare1, 100, 100);
        r->h = r->v = 200;
        r->spd = 1;
        // Lets the saws get past their first frame, in which nothing moves, before measuring. The
        // sides of 200 px keep both squares on their first side, so the change in x is the whole
        // speed.
        game_.step(2);
        const double a = s->ang;
        const double qx = q->x, rx = r->x;
        game_.step();
        EXPECT_NEAR(s->ang - a, c.want_saw, 1e-9);
        EXPECT_NEAR(q->x - qx, c.want_square, 1e-9);
        EXPECT_NEAR(r->x - rx, c.want_room_square, 1e-9);
        w().destroy(s);
        w().destroy(q);
        w().destroy(r);
    }
}

TEST_F(Saws, SquareSawRunsItsSidesEitherWay) {
    struct Case {
        const char* what;
        double spd, h, v;
    };
    // 40 is not a multiple of the speed 3, so a saw that ran past a corner would push the extremes
    // beyond the rectangle. With v 0 the path shrinks to a line run back and forth.
    const Case cases[] = {{"forwards", 3, 40, 24}, {"backwards", -3, 40, 24}, {"v 0", 2, 20, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* q = w().create_as<SawSquare>(game::kSawSquare1, 100, 100);
        q->dir = 0;
        q->h = c.h;
        q->v = c.v;
        q->spd = c.spd;
        double x1 = 100, x2 = 100, y1 = 100, y2 = 100;
        int at_start = 0;
        for (int f = 0; f < 600; ++f) {
            game_.step();
            x1 = std::min(x1, q->x);
            x2 = std::max(x2, q->x);
            y1 = std::min(y1, q->y);
            y2 = std::max(y2, q->y);
            at_start += (std::fabs(q->x - 100) < 1e-9 && std::fabs(q->y - 100) < 1e-9);
        }
        // The same rectangle right of and above its start, whichever way it runs.
        EXPECT_NEAR(x1, 100, 1e-9);
        EXPECT_NEAR(x2, 100 + c.h, 1e-9);
        EXPECT_NEAR(y1, 100 - c.v, 1e-9);
        EXPECT_NEAR(y2, 100, 1e-9);
        EXPECT_GE(at_start, 3);  // it comes round again and again
        w().destroy(q);
    }
    // A negative speed and a side of 0 are valid settings and must not be reported.
    EXPECT_TRUE(game_.messages.empty());
}

TEST_F(Saws, BadSettingsAreReportedWithSafeDefaults) {
    auto* neg = w().create_as<SawSquare>(game::kSawSquare1, 100, 100);
    neg->h = -40;
    neg->v = 20;
    auto* odd = w().create_as<Saw>(game::kSaw1, 300, 200);
    odd->type = "Z";
    game_.step(100);
    EXPECT_EQ(neg->h, 40);
    EXPECT_EQ(odd->x, 300);
    EXPECT_EQ(odd->y, 200);
    // Two messages after 100 frames mean that each fault is reported once and not on every frame.
    // The text quotes the value as it was set, -40, although h has been turned into 40 by then.
    ASSERT_EQ(game_.messages.size(), 2u);
    EXPECT_NE(game_.messages[0].find("h -40"), std::string::npos) << game_.messages[0];
    EXPECT_NE(game_.messages[1].find("unknown saw type 'Z'"), std::string::npos);
}

}  // namespace
