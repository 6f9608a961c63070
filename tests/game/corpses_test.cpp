// Dead bodies: landings, slides, walls, leaving the room, and the electrocuted body.
#include "game/combat/corpses.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/combat/effects.hpp"
#include "game/combat/explosions.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "game/stage/solids.hpp"
#include "runtime/headless.hpp"
#include "support/game_world.hpp"
#include "support/sprites.hpp"

namespace {

constexpr double kFloorTop = 100;
constexpr double kFloorLeft = 40, kFloorRight = 200;  // the platform's ends

// Each test builds its own stage: a 480 by 270 room with four made-up sprites, so sizes and floor
// heights in the tests are exact numbers that don't depend on the game's real art.
class CorpseStage {
  public:
    CorpseStage()
        : game_({.built_sprites = false, .test_sprites = [](rt::SpriteRegistry& sprites) {
                     EXPECT_TRUE(sprites.add(test::make_sprite(1, "body", 8, 8, 4, 8, 4)));
                     EXPECT_TRUE(sprites.add(test::make_sprite(2, "block", 16, 8, 0, 0)));
                     EXPECT_TRUE(
                         sprites.add(test::make_sprite(3, game::kSprPlayerFrag, 4, 4, 2, 2, 2)));
                     EXPECT_TRUE(
                         sprites.add(test::make_sprite(4, game::kSprPlayerElec, 8, 16, 4, 16, 2)));
                 }}) {
        world().set_room_size(480, 270);
    }
    rt::World& world() { return game_.world(); }
    void step(int frames = 1) { game_.step(frames); }

    // A platform from kFloorLeft to kFloorRight with its top at kFloorTop.
    void platform() { solid(game::kPlatformBase, kFloorLeft, kFloorTop, 10, 1); }
    // The block sprite is 16 by 8 px with its origin at the top left, so x and y give the solid's
    // top-left corner. The platform's scale of 10 makes 160 px, from 40 to 200.
    void solid(rt::KindId kind, double x, double y, double xscale, double yscale) {
        auto* s = world().create_as<game::Solid>(kind, x, y);
        s->sprite_index = game_.sprites().find("block");
        s->image_xscale = xscale;
        s->image_yscale = yscale;
    }
    // The body's origin is at the middle of its bottom edge, so y is where its feet are. Gravity
    // is 0 unless a test passes some, which keeps the speed at contact the one given. Count the
    // bodies before reading through the pointer, as a step may end the body.
    game::HumanDead* body(double x, double y, double xs, double ys, double grav = 0) {
        auto* b = world().create_as<game::HumanDead>(game::kHumanDead, x, y);
        b->sprite_index = game_.sprites().find("body");
        b->image_index = game::kCorpseFlyFrame;
        b->xs = xs;
        b->ys = ys;
        b->grav = grav;
        return b;
    }
    int bodies() { return world().count(game::kHumanDead); }
    // The explosion of an ending body, made 4 px above where it ended.
    rt::Instance* blast() { return world().first(game::kExploder); }

  private:
    test::GameWorld game_;

  public:
    game::GameState& gs = game_.gs;
};

// When `ends` is true the three last fields are not looked at, because there is no body left to
// read them from.
struct LandingCase {
    double speed;  // falling speed on meeting the floor
    bool ends;
    double ys_after;
    double sliding_after;
    double frame_after;
};

TEST(Corpses, Landings) {
    const LandingCase cases[] = {
        {3, false, -1.2, 0, game::kCorpseBounceFrame},  // a hard landing bounces at 40%
        {1, false, 0, 160, game::kCorpseSlideFrame},    // a weak bounce starts the slide
        {0.2, true, 0, 0, 0},                           // too slow to bounce: it ends there
    };
    for (const LandingCase& c : cases) {
        SCOPED_TRACE(c.speed);
        CorpseStage s;
        s.platform();
        // Half a pixel past the floor after one move: at speed 3 the body starts at 97.5 and
        // reaches 100.5.
        game::HumanDead* b = s.body(100, kFloorTop - c.speed + 0.5, 1, c.speed);
        s.step();
        if (c.ends) {
            EXPECT_EQ(s.bodies(), 0);
            ASSERT_NE(s.blast(), nullptr);
            // A body that ends is not lifted onto the floor first: its blast is measured from
            // 100.5, while one that bounces or slides is set back to exactly 100.
            EXPECT_DOUBLE_EQ(s.blast()->y, kFloorTop + 0.5 - 4);
            continue;
        }
        ASSERT_EQ(s.bodies(), 1);
        EXPECT_EQ(s.blast(), nullptr);
        EXPECT_DOUBLE_EQ(b->y, kFloorTop);
        EXPECT_DOUBLE_EQ(b->ys, c.ys_after);
        // Landing takes 15% off the sideways speed, for a bounce and for the start of a slide
        // alike.
        EXPECT_DOUBLE_EQ(b->xs, 0.85);
        EXPECT_EQ(b->sliding, c.sliding_after);
        EXPECT_EQ(b->image_index, c.frame_after);
    }
}

TEST(Corpses, PassingUpThroughAPlatformDoesNotLand) {
    CorpseStage s;
    s.platform();
    // The body is 8 px tall and overlaps the platform the whole time, so it is the upward speed
    // that keeps it from landing.
    game::HumanDead* b = s.body(100, kFloorTop + 6, 0, -1);
    s.step();
    EXPECT_EQ(s.bodies(), 1);
    EXPECT_DOUBLE_EQ(b->ys, -1);
    EXPECT_DOUBLE_EQ(b->y, kFloorTop + 5);
}

TEST(Corpses, SlideDecaysAndEndsWhereItRests) {
    CorpseStage s;
    s.platform();
    game::HumanDead* b = s.body(100, kFloorTop, 0.5, 0);
    b->sliding = 160;
    s.step();
    EXPECT_DOUBLE_EQ(b->xs, 0.5 * 0.97);
    EXPECT_EQ(b->sliding, 159);
    // The slide ends on its 60th frame. By then the count has gone from 160 to about 100 and the
    // speed from 0.5 to about 0.08, so neither has to reach zero first.
    s.step(58);
    EXPECT_EQ(s.bodies(), 1);
    s.step();
    EXPECT_EQ(s.bodies(), 0);
    ASSERT_NE(s.blast(), nullptr);
    EXPECT_DOUBLE_EQ(s.blast()->y, kFloorTop - 4);
}

TEST(Corpses, SlidingOffAnEdgeEndsAtOnce) {
    CorpseStage s;
    s.platform();
    game::HumanDead* b = s.body(kFloorRight - 0.5, kFloorTop, 1, 0);
    b->sliding = 150;
    s.step();  // still over the platform when the floor is looked for
    EXPECT_EQ(s.bodies(), 1);
    // After the first move the 8 px wide body still overlaps the platform with nearly half its
    // width. It ends all the same, so the floor is looked for under its origin.
    s.step();
    EXPECT_EQ(s.bodies(), 0);
    ASSERT_NE(s.blast(), nullptr);
    EXPECT_DOUBLE_EQ(s.blast()->y, kFloorTop - 4);  // where it left the edge, not lower
}

TEST(Corpses, WallRebound) {
    CorpseStage s;
    s.solid(game::kWallParent, 110, 0, 1, 10);
    game::HumanDead* b = s.body(105, 50, 2, 0);  // its right edge 1 px short of the wall
    s.step();
    EXPECT_DOUBLE_EQ(b->xs, -0.6);
    // The rebound keeps 30% of the speed, reversed, and moves the body in the same frame from
    // where it stood: 105 - 0.6. It does not touch the wall first.
    EXPECT_DOUBLE_EQ(b->x, 104.4);
    EXPECT_EQ(b->image_index, game::kCorpseBounceFrame);
}

struct ExitCase {
    const char* name;
    double x, y, xs, ys;
    bool explodes;
};

TEST(Corpses, LeavingTheRoom) {
    const ExitCase cases[] = {
        {"sideways: removed quietly", 483, 50, 3, 0, false},
        {"through the bottom: explodes at the edge", 100, 268, 0, 3, true},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        CorpseStage s;
        // At x 483 the body's left edge is still 1 px inside the room, and its first move takes it
        // wholly out. Downward, 268 + 3 passes the bottom at 270.
        s.body(c.x, c.y, c.xs, c.ys);
        s.step(3);
        EXPECT_EQ(s.bodies(), 0);
        EXPECT_EQ(s.blast() != nullptr, c.explodes);
    }
}

TEST(Corpses, TheirPlayerBodyIsACorpseToo) {
    CorpseStage s;
    s.platform();
    // A second kind made with the same class, set up without body(), so its gravity stays as
    // creation left it. It must end as an ordinary corpse does.
    auto* b = s.world().create_as<game::HumanDead>(game::kHumanDeadPlayer, 100, kFloorTop - 0.8);
    b->sprite_index = 1;
    b->ys = 0.2;
    s.step();
    EXPECT_EQ(s.world().count(game::kHumanDeadPlayer), 0);
    EXPECT_NE(s.blast(), nullptr);
}

TEST(Corpses, ElectrocutedBodyShiversThenBursts) {
    CorpseStage s;
    auto* b = s.world().create_as<game::PlayerElecDead>(game::kPlayerElecDead, 100, 80);
    // The starting height is kept from creation on, before any step, as the place to drop back to.
    EXPECT_EQ(b->cy, 80);
    s.step(15);
    EXPECT_DOUBLE_EQ(b->y, 80 - 15 * 0.25);
    s.step();
    EXPECT_DOUBLE_EQ(b->y, 80);  // back down after rising 4 px
    EXPECT_EQ(b->step, 16);
    // The body has risen 3.75 px after 15 frames. The 16th would make it 4 px and drops it back
    // instead.
    s.step(73);
    // That was frame 89; the burst comes on the 90th.
    EXPECT_EQ(s.world().count(game::kPlayerElecDead), 1);
    s.step();
    EXPECT_EQ(s.world().count(game::kPlayerElecDead), 0);
    ASSERT_NE(s.blast(), nullptr);
    int gibs = 0;
    // The blast may throw fragments of other kinds, so those with the player's fragment sprite,
    // number 3 in this stage, are counted apart.
    for (rt::Instance* f : s.world().all(game::kFragment))
        if (f->sprite_index == 3) ++gibs;
    EXPECT_EQ(gibs, 20);
}

}  // namespace
