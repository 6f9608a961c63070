/*
 * Checks the probing, angle, curve, bounds, trail and room setup helpers against tables of worked
 * cases. Two fixtures each build a headless world: one from plain kinds with small sprites, the
 * other from the game's own solids and platforms. Setup runs in a fixed order: kinds are
 * registered and finalised, sprites added, the world built from both, the game state bound to it
 * and the room sized. GoogleTest makes a new fixture for each test, so instances carry over only
 * between the rows of one table, and loops that reuse an instance set it up again for each row.
 */
#include "game/framework/util.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/stage/platforms.hpp"
#include "game/stage/solids.hpp"
#include "runtime/headless.hpp"

namespace {

// Local kinds: a probe that asks, solids it probes for, and a stand-in for the one-shot
// animation a trail is made of.
enum : rt::KindId { kProbe = 1, kSolid = 2, kWall = 3, kTrailPiece = 4 };
enum : rt::SpriteId { kSprProbe = 1, kSprWall = 2, kSprPlatform = 3, kSprBody = 4, kSprAnim = 5 };

// The room is larger than the 360 by 202 view the worlds are built with, so a result at the room's
// edge cannot be mistaken for one at the view's edge.
constexpr int kRoomW = 400, kRoomH = 300;

// The mask bounds are inclusive pixels, hence w - 1 and h - 1: a sprite 16 wide has mask columns 0
// to 15, and its far edge is at 16.
rt::SpriteInfo sprite(rt::SpriteId id, int w, int h, int xo, int yo, int frames = 1) {
    rt::SpriteInfo s;
    s.id = id;
    s.name = "spr_" + std::to_string(id);
    s.width = w;
    s.height = h;
    s.xorig = xo;
    s.yorig = yo;
    s.mask = {0, 0, w - 1, h - 1};
    s.frames.resize(frames);
    return s;
}

struct UtilFixture : ::testing::Test {
    // Members are destroyed in reverse order, so the headless world goes before the registries and
    // the state it was given. Keep it declared after them.
    rt::KindRegistry kinds;
    rt::SpriteRegistry sprites;
    game::GameState gs;
    std::unique_ptr<rt::Headless> h;

    void SetUp() override {
        kinds.add<rt::Instance>(kProbe, "probe", rt::kNone);
        kinds.add<rt::Instance>(kSolid, "solid", rt::kNone);
        // A child of kSolid: the tests place walls but probe for kSolid, so the helpers must find
        // child kinds too.
        kinds.add<rt::Instance>(kWall, "wall", kSolid);
        kinds.add<rt::Instance>(kTrailPiece, "trail_piece", rt::kNone);
        // Plain instances stand in for the two controllers, so every_room_init can create them
        // here without their real behaviour.
        kinds.add<rt::Instance>(game::kJoypadController, "joypad_controller", rt::kNone);
        kinds.add<rt::Instance>(game::kSfxControl, "sfx_control", rt::kNone);
        game::register_util_kinds(kinds);
        std::string err;
        // Finalising comes after the last kind is added. ASSERT ends SetUp on failure, so no world
        // is built from a bad registry.
        ASSERT_TRUE(kinds.finalise(err)) << err;
        sprites.add(sprite(kSprProbe, 1, 1, 0, 0));
        sprites.add(sprite(kSprWall, 16, 16, 4, 2));
        sprites.add(sprite(kSprPlatform, 40, 8, 0, 0));
        sprites.add(sprite(kSprBody, 16, 12, 8, 6));
        sprites.add(sprite(kSprAnim, 16, 16, 8, 8, 8));
        h = std::make_unique<rt::Headless>(kinds, sprites, 360, 202, false);
        game::bind_state(world(), gs);
        world().set_room_size(kRoomW, kRoomH);
    }

    // Valid only once SetUp has built the headless world.
    rt::World& world() { return h->world(); }

    rt::Instance* make(rt::KindId kind, double x, double y, rt::SpriteId spr) {
        rt::Instance* i = world().create(kind, x, y);
        i->sprite_index = spr;
        return i;
    }
};

TEST_F(UtilFixture, GetCollisionReturnsTheNearEdgeOrTheRoomEdge) {
    // A wall of 16 by 16 with its origin at (4, 2), placed at (100, 50).
    rt::Instance* wall = make(kWall, 100, 50, kSprWall);
    // One pixel in size, so a probed position is exactly the pixel tested. It stays at (0, 0),
    // since each case passes its own start to the helper.
    rt::Instance* probe = make(kProbe, 0, 0, kSprProbe);
    struct Case {
        const char* what;
        double xscale, yscale;
        double x, y, dx, dy;
        double want;
    };
    // At scale 1 the wall spans 100 - 4 = 96 to 112 across and 50 - 2 = 48 to 64 down. At scale 2
    // the horizontal span is 100 - 8 = 92 to 124, while the vertical results stay 48 and 64.
    // Results are edges, not probe positions: stepping by 8 from 41 the probe passes 89 and lands
    // on 97, yet the answer is 96.
    const Case cases[] = {
        {"right, from inside the wall", 1, 1, 108, 55, 8, 0, 96},
        {"right, probe stops past the edge", 1, 1, 41, 55, 8, 0, 96},
        {"left", 1, 1, 200, 55, -8, 0, 112},
        {"down", 1, 1, 100, 1, 0, 8, 48},
        {"up", 1, 1, 100, 150, 0, -8, 64},
        {"right, scaled wall", 2, 2, 41, 55, 8, 0, 92},
        {"left, scaled wall", 2, 2, 200, 55, -8, 0, 124},
        {"down, vertical scale not applied", 2, 2, 100, 1, 0, 8, 48},
        {"up, vertical scale not applied", 2, 2, 100, 150, 0, -8, 64},
        {"right, nothing in the way", 1, 1, 200, 150, 8, 0, kRoomW},
        {"left, nothing in the way", 1, 1, 200, 150, -12, 0, 0},
        {"down, nothing in the way", 1, 1, 200, 150, 0, 8, kRoomH},
        {"up, nothing in the way", 1, 1, 200, 150, 0, -8, 0},
        {"zero step", 1, 1, 123, 150, 0, 0, 123},
    };
    for (const Case& c : cases) {
        // One wall serves all rows, so both scales are set each time and no row inherits the last
        // one's.
        wall->image_xscale = c.xscale;
        wall->image_yscale = c.yscale;
        EXPECT_DOUBLE_EQ(game::get_collision(*probe, c.x, c.y, c.dx, c.dy, kSolid), c.want)
            << c.what;
    }
}

TEST_F(UtilFixture, GetCollisionNoReturnsTheLastPositionStillOnTheSolid) {
    // A platform 40 pixels long, from x 100 to 140, rows 100 to 107; another one running out
    // of the room on the right.
    make(kWall, 100, 100, kSprPlatform);
    // Spans 380 to 420, past the room's right edge at 400, so a probe moving right is still on the
    // platform when it reaches the edge.
    make(kWall, 380, 200, kSprPlatform);
    rt::Instance* probe = make(kProbe, 0, 0, kSprProbe);
    struct Case {
        const char* what;
        double x, y, dx, dy;
        double want;
    };
    // Results are whole steps from the start, not edges. From 100 by 8 the probe is on the
    // platform at 108, 116, 124 and 132 and off it at 140, giving 132. A start at 60 is already
    // free, so the answer is one step back, 52. From 384 it reaches 400 still on the platform and
    // the room's edge ends the search.
    const Case cases[] = {
        {"from the left end", 100, 104, 8, 0, 132},
        {"from inside", 104, 104, 8, 0, 136},
        {"leftwards", 139, 104, -8, 0, 107},
        {"downwards", 120, 100, 0, 4, 104},
        {"free start gives the start less a step", 60, 104, 8, 0, 52},
        {"platform beyond the room edge", 384, 204, 8, 0, kRoomW},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(game::get_collision_no(*probe, c.x, c.y, c.dx, c.dy, kSolid), c.want)
            << c.what;
    }
}

// The game's solids and platform pieces, with a measuring probe 16 px square, its origin at
// the middle of its top (a crusher's shape). Walls are 16 px cells scaled to size; three
// touching platform pieces at (200, 120) are merged into one platform 24 by 8.
struct MeasureFixture : ::testing::Test {
    // Must differ from the ids that the two register calls in SetUp add.
    static constexpr rt::KindId kMeasurer = 5000;
    static constexpr rt::SpriteId kSprMeasurer = 1, kSprCell = 2, kSprPiece = 3, kSprMerged = 4;
    rt::KindRegistry kinds;
    rt::SpriteRegistry sprites;
    game::GameState gs;
    std::unique_ptr<rt::Headless> h;
    rt::Instance* probe = nullptr;

    void SetUp() override {
        game::register_solid_kinds(kinds);
        game::register_platform_kinds(kinds);
        kinds.add<rt::Instance>(kMeasurer, "measurer", rt::kNone);
        std::string err;
        ASSERT_TRUE(kinds.finalise(err)) << err;
        sprites.add(sprite(kSprMeasurer, 16, 16, 8, 0));
        sprites.add(sprite(kSprCell, 16, 16, 0, 0));
        rt::SpriteInfo piece = sprite(kSprPiece, 8, 8, 0, 0);
        // The piece and merged sprites differ in name and id only; both are 8 by 8, so the merged
        // platform's 24 px length has to come from the merge.
        piece.name = "spr_plat_g1_a";
        sprites.add(piece);
        rt::SpriteInfo merged = sprite(kSprMerged, 8, 8, 0, 0);
        merged.name = "spr_plat_g1_merged";
        sprites.add(merged);
        h = std::make_unique<rt::Headless>(kinds, sprites, 360, 202, false);
        game::bind_state(world(), gs);
        game::init_plat_groups(gs);
        world().set_room_size(kRoomW, kRoomH);
        // 25 cells of 16 px make 400, the full room width, so a vertical probe anywhere meets the
        // ceiling or the floor.
        wall(0, 0, 25, 2);     // the ceiling: rows 0 to 32
        wall(0, 200, 25, 2);   // the floor: rows 200 to 232
        // With its origin at the left, a scale of -1 extends the cell leftwards from 350 to 334.
        // This catches code that takes x as the left edge.
        wall(350, 60, -1, 1);  // a mirrored wall: columns 334 to 350, rows 60 to 76
        // The pieces have to be in the world before platforms_combine runs, and they touch end to
        // end from 200 to 224.
        for (double x : {200, 208, 216}) world().create(game::kPlatG1A, x, 120);
        game::platforms_combine(world());
        probe = world().create(kMeasurer, 0, 0);
        probe->sprite_index = kSprMeasurer;
    }
    rt::World& world() { return h->world(); }
    void wall(double x, double y, double xscale, double yscale) {
        rt::Instance* w = world().create(game::kWallParent, x, y);
        w->sprite_index = kSprCell;
        w->image_xscale = xscale;
        w->image_yscale = yscale;
    }
};

TEST_F(MeasureFixture, MeasureToSolidFindsTheMaskEdgeAhead) {
    ASSERT_EQ(world().count(game::kPlatformBase), 1);  // the pieces were merged
    struct Case {
        const char* what;
        double x, y, dx, dy;
        double want;
    };
    // The probe covers x - 8 to x + 8 and y to y + 16. A solid overlapped at the start counts only
    // when the probe heads into it. At x 205 it covers 197 to 213 and overlaps the platform at 200
    // to 224: going right gives the near edge 200, going left ignores the platform and runs to the
    // room edge 0. The same rule lets a crusher hanging in the ceiling measure down to the floor.
    const Case cases[] = {
        {"down from the ceiling it hangs from: the floor", 50, 24, 0, 1, 200},
        {"up, pushed into the ceiling: the ceiling's scaled bottom", 50, 24, 0, -1, 32},
        {"up from a free start: the ceiling's scaled bottom", 50, 100, 0, -4, 32},
        {"down, standing in the floor: the floor", 50, 190, 0, 1, 200},
        {"up from inside the floor: passed over, the ceiling", 50, 190, 0, -1, 32},
        {"down onto the merged platform", 212, 60, 0, 2, 120},
        {"right to the merged platform's left end", 150, 118, 1, 0, 200},
        {"left to the merged platform's right end", 300, 118, -1, 0, 224},
        {"right from a start touching the platform", 192, 118, 1, 0, 200},
        {"right from inside the platform, heading into it", 205, 118, 1, 0, 200},
        {"left from inside the platform, heading away: the room edge", 205, 118, -1, 0, 0},
        {"right to a mirrored wall's left edge", 300, 60, 1, 0, 334},
        {"left from a mirrored wall, heading away: the room edge", 340, 60, -2, 0, 0},
        {"right with nothing in the way: the room edge", 100, 150, 3, 0, kRoomW},
        {"zero step", 123, 150, 0, 0, 123},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(game::measure_to_solid(*probe, c.x, c.y, c.dx, c.dy, game::kAllPlatWalls),
                         c.want)
            << c.what;
    }
}

TEST(UtilMaths, TurnTowardsTakesTheShorterWayWithinTheLimit) {
    struct Case {
        double wanted, max_turn, current, want;
    };
    // The result is the signed turn to add, not the new angle. From 350 to 10 the short way is +20
    // through zero, and a limit of 5 cuts it to 5. An exact half turn could go either way; both
    // such rows expect -180.
    const Case cases[] = {
        {10, 30, 350, 20}, {350, 30, 10, -20},   {10, 5, 350, 5},
        {350, 5, 10, -5},  {270, 360, 90, -180}, {90, 360, 270, -180},
        {100, 90, 0, 90},  {45, 90, 45, 0},      {0, 90, 300, 60},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(game::turn_towards(c.wanted, c.max_turn, c.current), c.want)
            << c.current << " -> " << c.wanted;
    }
}

TEST(UtilMaths, WrapDegreesKeepsAnglesInOneTurn) {
    struct Case {
        double a, want;
    };
    // The result lies in 0 up to but not including 360. The row of -1e-17 guards that upper end:
    // adding 360 to so small a negative rounds to exactly 360 in a double, which must still come
    // out as 0. NaN and the infinities also give 0.
    const Case cases[] = {{0, 0},    {359.5, 359.5}, {360, 0},      {725, 5},
                          {-5, 355}, {-360, 0},      {-725, 355},   {-1e-17, 0},
                          {NAN, 0},  {INFINITY, 0},  {-INFINITY, 0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(game::wrap_degrees(c.a), c.want) << c.a;
}

TEST(UtilMaths, OscillateDecaysToRestAtBothEnds) {
    struct Case {
        double p, cycles, want;
    };
    // The last two rows sit a quarter of the way into a cycle, where the swing is at its peak:
    // 0.25 of one cycle gives -(1 - 0.25) = -0.75, and 0.125 of two cycles gives -(1 - 0.125) =
    // -0.875. The first swing is therefore negative.
    const Case cases[] = {{0, 3, 0}, {0.5, 3, 0}, {1, 3, 0}, {0.25, 1, -0.75}, {0.125, 2, -0.875}};
    for (const Case& c : cases) {
        EXPECT_NEAR(game::oscillate(c.p, c.cycles), c.want, 1e-12) << c.p << " " << c.cycles;
    }
    // The swing has to stay within 1 - p over the whole range, which makes it die out at p = 1.
    // The small allowance covers rounding.
    for (int i = 0; i <= 100; ++i) {
        const double p = i / 100.0;
        EXPECT_LE(std::fabs(game::oscillate(p, 3)), 1 - p + 1e-12) << p;
    }
}

TEST_F(UtilFixture, EasePlacesTheCallerAlongACosineCurve) {
    rt::Instance* self = make(kProbe, 0, 0, kSprProbe);
    struct Case {
        double p, x, y;
    };
    // The fraction travelled is (1 - cos(pi p)) / 2. At p = 0.25 that is 0.146447, so x is 10 +
    // 100 * 0.146447 = 24.6447 and y is 20 + 200 * 0.146447 = 49.2893.
    const Case cases[] = {{0, 10, 20}, {0.5, 60, 120}, {1, 110, 220}, {0.25, 24.6447, 49.2893}};
    for (const Case& c : cases) {
        game::ease(*self, 10, 20, 110, 220, c.p);
        EXPECT_NEAR(self->x, c.x, 1e-4) << c.p;
        EXPECT_NEAR(self->y, c.y, 1e-4) << c.p;
    }
}

TEST_F(UtilFixture, OutsideViewCountsTheMarginAsInside) {
    world().view.x = 100;
    world().view.y = 50;
    world().view.w = 360;
    world().view.h = 202;
    struct Case {
        double margin, x, y;
        bool want;
    };
    // The view spans 100 to 460 across and 50 to 252 down. A margin of 8 widens that to 92 to 468
    // and 42 to 260, and a point exactly on the widened border is still inside.
    const Case cases[] = {
        {8, 92, 100, false}, {8, 91, 100, true},  {8, 468, 100, false}, {8, 469, 100, true},
        {8, 200, 42, false}, {8, 200, 41, true},  {8, 200, 260, false}, {8, 200, 261, true},
        {0, 100, 50, false}, {0, 99.5, 50, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::outside_view(world(), c.margin, c.x, c.y), c.want)
            << c.margin << ": " << c.x << "," << c.y;
    }
}

TEST_F(UtilFixture, ConfineRoomHoldsThePositionAndStopsThatAxis) {
    rt::Instance* self = make(kProbe, 0, 0, kSprProbe);
    struct Case {
        double x, y, want_x, want_y;
        bool x_held, y_held;
    };
    // Side margin 10, top and bottom margin 20.
    const Case cases[] = {
        {50, 50, 50, 50, false, false},  {10, 20, 10, 20, false, false},
        {5, 50, 10, 50, true, false},    {395, 50, 390, 50, true, false},
        {50, 5, 50, 20, false, true},    {50, 295, 50, 280, false, true},
        {-30, 400, 10, 280, true, true},
    };
    for (const Case& c : cases) {
        self->x = c.x;
        self->y = c.y;
        // Passed by reference and set afresh for each row, since the helper zeroes the speed of a
        // held axis. The other axis must keep its value.
        double xs = 3, ys = -2;
        // In the 400 by 300 room these margins allow x from 10 to 390 and y from 20 to 280, with
        // the limits themselves left alone.
        game::confine_room(*self, 10, 20, xs, ys);
        EXPECT_DOUBLE_EQ(self->x, c.want_x) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(self->y, c.want_y) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(xs, c.x_held ? 0 : 3) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(ys, c.y_held ? 0 : -2) << c.x << "," << c.y;
    }
}

TEST_F(UtilFixture, DestroyOffWaitsUntilTheSpriteSizeBeyondTheRoom) {
    // The body's sprite is 16 wide and 12 high.
    struct Case {
        double x, y;
        bool gone;
    };
    // The limits are -16 and 400 + 16 = 416 across, -12 and 300 + 12 = 312 down. The position must
    // go strictly past them, and the sprite's origin at (8, 6) plays no part.
    const Case cases[] = {
        {-16, 100, false},  {-16.5, 100, true}, {416, 100, false},
        {416.5, 100, true}, {100, -12, false},  {100, -12.5, true},
        {100, 312, false},  {100, 312.5, true}, {200, 150, false},
    };
    for (const Case& c : cases) {
        rt::Instance* self = make(kProbe, c.x, c.y, kSprBody);
        // The handle is copied first, because the instance may be gone after the call and must not
        // be read through the pointer.
        const rt::Handle id = self->id;
        EXPECT_EQ(game::destroy_off(*self), c.gone) << c.x << "," << c.y;
        EXPECT_EQ(world().exists(id), !c.gone) << c.x << "," << c.y;
    }
}

TEST_F(UtilFixture, MakeTrailLaysOnePieceASpacing) {
    rt::Instance* self = make(kProbe, 0, 0, kSprProbe);
    struct Case {
        double x2, y2, spacing;
        int count;
    };
    // The count is the length over the spacing, rounded up: 30 / 7 is about 4.3 and gives 5. The
    // slanted row has length 50, so 5 pieces at spacing 10. No length or no spacing lays nothing.
    const Case cases[] = {
        {30, 0, 10, 3}, {30, 0, 7, 5}, {30, 40, 10, 5}, {0, 0, 10, 0}, {30, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Pieces from the previous row would otherwise add to this row's count.
        for (rt::Instance* i : world().all(kTrailPiece)) world().destroy(i);
        game::make_trail(*self, 0, 0, c.x2, c.y2, kSprAnim, c.spacing, kTrailPiece);
        EXPECT_EQ(world().count(kTrailPiece), c.count) << c.x2 << "," << c.y2 << " / " << c.spacing;
    }
}

TEST_F(UtilFixture, MakeTrailPiecesAgeAndDriftTowardsTheStart) {
    rt::Instance* self = make(kProbe, 0, 0, kSprProbe);
    self->depth = 5;
    game::make_trail(*self, 10, 50, 40, 50, kSprAnim, 10, kTrailPiece);
    // Three pieces of an 8-frame animation.
    struct Want {
        double x, frame, speed;
    };
    // Pieces start at the first point and leave out the end at 40. Piece i is i / 3 along the
    // trail: its frame is 8 * i / 3 rounded down, so 0, 2 and 5, and its speed is 2 * i / 3.
    const Want want[] = {{10, 0, 0}, {20, 2, 2.0 / 3}, {30, 5, 4.0 / 3}};
    // The checks by index rely on the pieces being listed from the start of the trail outwards.
    const auto pieces = world().all(kTrailPiece);
    ASSERT_EQ(pieces.size(), 3u);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const rt::Instance& p = *pieces[i];
        EXPECT_DOUBLE_EQ(p.x, want[i].x) << i;
        EXPECT_DOUBLE_EQ(p.y, 50) << i;
        EXPECT_EQ(p.sprite_index, kSprAnim) << i;
        EXPECT_DOUBLE_EQ(p.image_index, want[i].frame) << i;
        EXPECT_DOUBLE_EQ(p.image_speed, 0.5) << i;
        // Ten more than the caller's depth of 5.
        EXPECT_DOUBLE_EQ(p.depth, 15) << i;
        EXPECT_NEAR(p.speed(), want[i].speed, 1e-12) << i;
        // The first piece has no speed, so its direction is not checked. The others head for 180,
        // back towards the start at x 10.
        if (i > 0) {
            EXPECT_NEAR(p.direction(), 180, 1e-9) << i;
        }
    }
}

TEST_F(UtilFixture, EveryRoomInitAddsAPairEachCall) {
    // Called twice on purpose: the helper does not look for an existing pair, so a second call in
    // one room leaves two of each.
    game::every_room_init(world());
    game::every_room_init(world());
    EXPECT_EQ(world().count(game::kJoypadController), 2);
    EXPECT_EQ(world().count(game::kSfxControl), 2);
    const rt::Instance* pad = world().first(game::kJoypadController);
    EXPECT_DOUBLE_EQ(pad->x, 0);
    EXPECT_DOUBLE_EQ(pad->y, 0);
}

TEST_F(UtilFixture, SoundShortcutKeysChangeNothing) {
    world().create(game::kPersOptions, 0, 0);
    // Read after the options instance exists, so anything its creation sets is not taken for an
    // effect of the keys.
    const double sfx = gs.opt.opt_sfx, music = gs.opt.opt_music;
    for (int key : {83, 77}) {
        // Each key gets one frame held and one released, so a reaction to either the press or the
        // release would show.
        h->hold(key);
        h->step();
        h->release(key);
        h->step();
    }
    EXPECT_DOUBLE_EQ(gs.opt.opt_sfx, sfx);
    EXPECT_DOUBLE_EQ(gs.opt.opt_music, music);
    EXPECT_EQ(world().count(game::kPersOptions), 1);
}

}  // namespace
