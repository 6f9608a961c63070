/*
 * Checks where the markers for enemies outside the view go and what is drawn for them. The
 * placement tests call the geometry directly: a sprite box, an anchor and a view go in, and a
 * position on a 360 by 202 layer comes out. The drawing tests run a headless world with graphics,
 * put an enemy left of the view and read back single pixels after a frame. Their sprites are plain
 * colours, so a pixel tells which frame was drawn and how opaque it was. State must be changed
 * before the pixel is read, because reading it runs the frame.
 */
#include "game/enemies/pointers.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/enemies/enemy_base.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "runtime/headless.hpp"

namespace {

constexpr rt::KindId kTestEnemy = 1;  // an enemy that only stands there
constexpr rt::SpriteId kSprBody = 1, kSprPointer = 2, kSprFlash = 3;
constexpr int kBodyW = 16, kBodyH = 16;  // origin at the bottom centre
constexpr int kPointerSize = 4;          // pointer frames, origin at the top-left
// Positions in a widened view are scaled by a fraction, so they are compared with a small
// tolerance.
constexpr double kTol = 1e-9;

// The empty handlers keep the enemy from acting in its begin step and from drawing itself, so the
// colours read back come from the pointer. Its sprite still gives it a box.
class TestEnemy : public game::EnemyParent {
  public:
    void on_begin_step() override {}
    void on_draw() override {}
};

// Only the size and origin matter here; no sheet is set, as the body is never drawn.
rt::SpriteInfo body_sprite() {
    rt::SpriteInfo s;
    s.id = kSprBody;
    s.name = "spr_test_body";
    s.width = kBodyW;
    s.height = kBodyH;
    s.xorig = kBodyW / 2;
    s.yorig = kBodyH;
    s.frames.push_back({0, 0});
    return s;
}

// View v covers x 100 to 460 and y 50 to 252. A body 16 px wide anchored at 93 spans 85 to 101 and
// still shows one column; at 92 it ends exactly at 100 and counts as out. The pointer takes the
// anchor's place relative to the view, clamped to its edges: y 120 gives 70, x 600 gives 360.
TEST(PointerPlace, OnTheEdgeNearestTheEnemyAndInTheCornerBeyondACorner) {
    struct Case {
        const char* name;
        double ax, ay;        // the anchor
        double xscale;        // the enemy's horizontal scale
        double xorig;         // the body's horizontal origin
        game::ViewRect view;  // the view, room pixels
        bool shown;
        double x, y;  // screen pixels of a 360 by 202 layer
    };
    const game::ViewRect v{100, 50, 360, 202};
    // The layer keeps its size, so positions shrink with the wider view: y 135 becomes 135 * 202 /
    // 270 = 101, and x 240 becomes 240 * 360 / 480 = 180.
    const game::ViewRect wide{0, 0, 480, 270};
    const Case cases[] = {
        {"inside", 200, 100, 1, 8, v, false, 0, 0},
        {"one pixel column still inside on the left", 93, 120, 1, 8, v, false, 0, 0},
        {"just out on the left", 92, 120, 1, 8, v, true, 0, 70},
        {"left", 20, 120, 1, 8, v, true, 0, 70},
        {"right", 600, 120, 1, 8, v, true, 360, 70},
        {"one pixel row still inside below", 200, 267, 1, 8, v, false, 0, 0},
        {"above", 200, 20, 1, 8, v, true, 100, 0},
        {"just above: feet on the top edge", 200, 50, 1, 8, v, true, 100, 0},
        {"below", 200, 300, 1, 8, v, true, 100, 202},
        {"lower left corner", 20, 400, 1, 8, v, true, 0, 202},
        {"upper right corner", 700, -30, 1, 8, v, true, 360, 0},
        {"mirrored body reaches back into the view", 470, 120, -1, 0, v, false, 0, 0},
        {"unmirrored body lies beyond the right edge", 470, 120, 1, 0, v, true, 360, 70},
        {"widened view is scaled onto the layer", 600, 135, 1, 8, wide, true, 360, 101},
        {"widened view, below", 240, 400, 1, 8, wide, true, 180, 202},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::SpriteInfo body = body_sprite();
        // The mirrored pair needs its origin at the left edge: at x 470 the body spans 454 to 470
        // when mirrored, reaching into the view, and 470 to 486 when not.
        body.xorig = static_cast<int>(c.xorig);
        const rt::Box drawn = game::sprite_box(&body, c.ax, c.ay, c.xscale, 1);
        const game::PointerPlace p = game::pointer_place(drawn, c.ax, c.ay, c.view, 360, 202);
        EXPECT_EQ(p.shown, c.shown);
        // A hidden pointer's position is left unchecked; the zeros in those rows are only fillers.
        if (!c.shown) continue;
        EXPECT_NEAR(p.x, c.x, kTol);
        EXPECT_NEAR(p.y, c.y, kTol);
    }
}

TEST(PointerPlace, AnEnemyWithoutASpriteCountsAsItsAnchorPoint) {
    const game::ViewRect v{0, 0, 360, 202};
    // Without a sprite the box shrinks to the anchor, so one pixel either side of the view's left
    // edge decides whether the pointer shows.
    const rt::Box point = game::sprite_box(nullptr, -1, 100, 1, 1);
    EXPECT_TRUE(game::pointer_place(point, -1, 100, v, 360, 202).shown);
    const rt::Box inside = game::sprite_box(nullptr, 1, 100, 1, 1);
    EXPECT_FALSE(game::pointer_place(inside, 1, 100, v, 360, 202).shown);
}

// A drawn stage: the view at (1000, 500), pointer sprites of one colour per frame.
class Pointers : public ::testing::Test {
  protected:
    // The order matters: the kinds are finalised before the runtime is built, and the runtime must
    // exist before add_frames can ask its graphics for a sheet. A failed ASSERT in here also keeps
    // the test body from running.
    void SetUp() override {
        game::register_pointer_kinds(kinds_);
        kinds_.add<game::EnemyParent>(game::kEnemyParent, "enemy_parent", rt::kNone);
        kinds_.add<TestEnemy>(kTestEnemy, "test_enemy", game::kEnemyParent);
        std::string err;
        ASSERT_TRUE(kinds_.finalise(err)) << err;
        h_ = std::make_unique<rt::Headless>(kinds_, sprites_, 360, 202, true);
        ASSERT_NE(h_->graphics(), nullptr);
        sprites_.add(body_sprite());
        // Red and green for the enemy's own frames, blue and white for the flash: no colour occurs
        // in both sprites.
        add_frames(kSprPointer, game::kSprEnemyPointer, {{255, 0, 0}, {0, 255, 0}});
        add_frames(kSprFlash, game::kSprEnemyPointerFlash,
                   {{0, 0, 255}, {0, 0, 255}, {255, 255, 255}});
        game::bind_state(world(), gs_);
        world().set_room_size(4000, 2000);
        // A stage on which pointers are drawn; on stage 9 they are not.
        gs_.stage.curr_stage = 1;
        gs_.view = {1000, 500, 360, 202};
        world().create(game::kEnemyPointersDraw, 0, 0);
    }

    // A sprite whose frames are solid squares of the given colours.
    void add_frames(rt::SpriteId id, const char* name, const std::vector<rt::Rgb>& colours) {
        const int n = static_cast<int>(colours.size());
        // One RGBA strip with the frames side by side, so a row is n * 4 pixels long. With two
        // frames, pixel (2, 1) of frame 1 starts at byte (8 + 4 + 2) * 4 = 56.
        std::vector<uint8_t> px(static_cast<size_t>(kPointerSize * n * kPointerSize) * 4);
        for (int f = 0; f < n; ++f)
            for (int y = 0; y < kPointerSize; ++y)
                for (int x = 0; x < kPointerSize; ++x) {
                    const size_t i =
                        (static_cast<size_t>(y) * kPointerSize * n + f * kPointerSize + x) * 4;
                    px[i] = colours[f].r;
                    px[i + 1] = colours[f].g;
                    px[i + 2] = colours[f].b;
                    px[i + 3] = 255;
                }
        rt::SpriteInfo s;
        s.id = id;
        s.name = name;
        s.width = s.height = kPointerSize;
        s.sheet = h_->graphics()->add_sheet_rgba(px, kPointerSize * n, kPointerSize);
        for (int f = 0; f < n; ++f) s.frames.push_back({f * kPointerSize, 0});
        sprites_.add(s);
    }
    TestEnemy* enemy(double x, double y, double pointer) {
        auto* e = world().create_as<TestEnemy>(kTestEnemy, x, y);
        e->sprite_index = kSprBody;
        e->pointer = pointer;
        return e;
    }
    // The colour drawn at a screen pixel after one frame.
    rt::Rgb drawn_at(int x, int y) {
        // Every call advances the world by one frame, so what a test has just set is already in
        // the picture it reads.
        h_->step();
        rt::Rgb c{};
        uint8_t a = 0;
        EXPECT_TRUE(h_->pixel(x, y, c, a));
        return c;
    }
    rt::World& world() { return h_->world(); }

    rt::KindRegistry kinds_;
    rt::SpriteRegistry sprites_;
    game::GameState gs_;
    // Last in the class, so it is destroyed before the registries and the state.
    std::unique_ptr<rt::Headless> h_;
};

// The enemy's height of 600 in a view starting at 500 puts the 4 px pointer at (0, 100), and pixel
// (1, 101) lies inside it. Animation 1.75 must give blue frame 1; rounding up would give white
// frame 2.
TEST_F(Pointers, FamilyFramesFaintOrTheSharedFlashBrighter) {
    struct Case {
        const char* name;
        double pointer, flash, anim;
        rt::Rgb hue;  // the frame's colour
        bool bright;  // the flash is drawn more opaque than the family frames
    };
    const Case cases[] = {
        {"frame 0", 0, 0, 0, {255, 0, 0}, false},
        {"frame 1", 1, 0, 0, {0, 255, 0}, false},
        {"flash replaces the family frame", 1, 1, 2, {255, 255, 255}, true},
        {"flash follows the animation", 0, 1, 1.75, {0, 0, 255}, true},
    };
    TestEnemy* e = enemy(900, 600, 0);  // left of the view: pointer at (0, 100)
    int faint = -1, bright = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e->pointer = c.pointer;
        gs_.stage.pointers_flash = c.flash;
        gs_.stage.pointers_anim = c.anim;
        const rt::Rgb got = drawn_at(1, 101);
        // Each colour uses its channels at either 0 or 255, so over black the strongest channel
        // measures the opacity.
        const int level = std::max({got.r, got.g, got.b});
        EXPECT_GT(level, 0);
        EXPECT_LT(level, 255);  // never fully opaque
        EXPECT_EQ(got.r, c.hue.r ? level : 0);
        EXPECT_EQ(got.g, c.hue.g ? level : 0);
        EXPECT_EQ(got.b, c.hue.b ? level : 0);
        // The first case of each kind records its level, and later ones must match it exactly, so
        // the opacity may not depend on the frame or the family.
        int& seen = c.bright ? bright : faint;
        if (seen >= 0) {
            EXPECT_EQ(level, seen);
        }
        seen = level;
    }
    EXPECT_GT(bright, faint);
}

TEST_F(Pointers, NothingIsDrawnWhenPointersAreOff) {
    struct Case {
        const char* name;
        bool draw_pointers = true, show_hud = true;
        double stage = 1, xview = 1000, pointer = 0, flash = 0;
        double ex = 900;  // the enemy's x; 1100 is inside the view
    };
    const Case cases[] = {
        {"no pointers switch", false},
        {"no HUD switch", true, false},
        {"boss stage", true, true, 9},
        {"no camera this frame", true, true, 1, -100},
        {"no pointer frame", true, true, 1, 1000, -1},
        {"no pointer frame while flashing", true, true, 1, 1000, -1, 1},
        {"enemy on screen", true, true, 1, 1000, 0, 0, 1100},
    };
    TestEnemy* e = enemy(900, 600, 0);
    // Proves that the pixel is lit with the default settings; otherwise the black expected in each
    // case would mean nothing.
    ASSERT_NE(drawn_at(1, 101), rt::kBlack);  // drawn by default
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gs_.sw.draw_pointers = c.draw_pointers;
        gs_.sw.show_hud = c.show_hud;
        gs_.stage.curr_stage = c.stage;
        gs_.view.xview = c.xview;
        gs_.stage.pointers_flash = c.flash;
        e->pointer = c.pointer;
        e->x = c.ex;
        EXPECT_EQ(drawn_at(1, 101), rt::kBlack);
        // Everything a case may have changed is put back, so that the next one has a single reason
        // for drawing nothing.
        gs_.sw = {};
        gs_.stage.curr_stage = 1;
        gs_.view.xview = 1000;
        gs_.stage.pointers_flash = 0;
        e->pointer = 0;
        e->x = 900;
    }
}

// The anchor is at 600 + 40 - 500 = 140 on the screen, so the pointer fills rows 140 to 143 and
// leaves row 101 black.
TEST_F(Pointers, AnchorOffsetMovesThePointer) {
    TestEnemy* e = enemy(900, 600, 1);
    e->pointer_offy = 40;  // tracks a point below its origin: 140 on the screen
    EXPECT_EQ(drawn_at(1, 101), rt::kBlack);
    EXPECT_NE(drawn_at(1, 141), rt::kBlack);
}

}  // namespace
