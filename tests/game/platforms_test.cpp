// Platform pieces, their drawing and the first-frame merge of touching pieces.
#include "game/stage/platforms.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/stage/solids.hpp"
#include "runtime/headless.hpp"

namespace {

using game::GameState;
using game::Solid;

constexpr int kCell = 8;  // test sprites are 8 by 8 cells

// Each name with "spr_" in front is the sprite its kind shows on creation, so a new piece kind
// needs its name here as well as a row in the kind table below.
const char* const kPieceNames[] = {"plat_g1_a", "plat_g1_b", "plat_g1_c", "plat_g1_d", "plat_g2_a",
                                   "plat_g2_b", "plat_g2_c", "plat_g2_d", "plat_g3_a", "plat_g3_b",
                                   "plat_g3_c", "plat_g4_a", "plat_g4_b", "plat_g4_c", "plat_g4_d",
                                   "plat_g5_a", "plat_g5_b", "plat_g5_c", "plat_g5_d", "plat_g6_a",
                                   "plat_g6_b", "plat_g6_c", "plat_g6_d"};

// Only the size, mask and frame count matter to the merge, so the frame rectangles stay default;
// the drawing test adds a real sheet to the result itself.
rt::SpriteInfo cell_sprite(rt::SpriteId id, const std::string& name, int frames = 1) {
    rt::SpriteInfo s;
    s.id = id;
    s.name = name;
    s.width = s.height = kCell;
    // The mask's right and bottom are inclusive: 0 to 7 covers 8 pixels, and a piece at x 96 has a
    // box ending at 104, where its neighbour begins.
    s.mask = {0, 0, kCell - 1, kCell - 1};
    s.frames.assign(static_cast<size_t>(frames), rt::FrameRect{});
    return s;
}

// A small world with the solid and platform kinds, every piece and merged sprite (unless left
// out), a plain platform sprite and a two-frame piece sprite.
struct World {
    rt::KindRegistry kinds;
    rt::SpriteRegistry sprites;
    GameState gs;
    // Declared after the registries it is built from, so it is destroyed before them.
    std::unique_ptr<rt::Headless> h;
    std::vector<std::string> messages;

    // The kinds are finalised and the sprites registered before the headless world is built on
    // both. `leave_out` is the full name of one merged sprite to omit; the default, an empty name,
    // matches none and omits nothing.
    explicit World(const std::string& leave_out = "") {
        game::register_solid_kinds(kinds);
        game::register_platform_kinds(kinds);
        std::string err;
        EXPECT_TRUE(kinds.finalise(err)) << err;
        rt::SpriteId id = 1;
        for (const char* name : kPieceNames)
            sprites.add(cell_sprite(id++, std::string("spr_") + name));
        for (int m = 1; m <= 6; ++m) {
            const std::string name = "spr_plat_g" + std::to_string(m) + "_merged";
            if (name != leave_out) sprites.add(cell_sprite(id, name));
            // The id advances even for the sprite left out, so the others keep theirs: pieces take
            // 1 to 23, merged sprites 24 to 29, then 30 and 31.
            ++id;
        }
        sprites.add(cell_sprite(id++, "spr_plain"));
        sprites.add(cell_sprite(id++, "spr_two_frames", 2));
        h = std::make_unique<rt::Headless>(kinds, sprites, 360, 202, false);
        w().set_room_size(640, 240);
        // Collects what the world reports, so a test can demand silence or look for one particular
        // message.
        w().report = [this](const std::string& m) { messages.push_back(m); };
        // The merge is handed only the world, so the state is bound to it and the piece groups are
        // filled before any test calls platforms_combine.
        game::bind_state(w(), gs);
        game::init_plat_groups(gs);
    }
    rt::World& w() { return h->world(); }
};

// An unknown id gives an empty name, so a platform without a sprite fails a comparison instead of
// dereferencing null.
std::string sprite_name(rt::World& w, rt::SpriteId id) {
    const rt::SpriteInfo* s = w.sprites().get(id);
    return s ? s->name : "";
}

// A platform to place: a piece kind (or plain `platform_base`, or a wall) and its look.
struct Place {
    rt::KindId kind;
    double x, y;
    // Multiplies the 8-pixel cell: 1.5 makes a piece 12 pixels wide, and -1 mirrors it. The cases
    // fill these fields by position, so their order here matters.
    double xscale = 1;
    // 1 marks a piece the merge must keep as placed.
    double dont_resize = 0;
    bool two_frames = false;
    double depth = 11;
};

// A platform the merge leaves: kind, position, sprite, scale, draw type, depth.
struct Result {
    // A merged run ends as the plain base kind, while a piece the merge left alone still has its
    // own kind, so this field tells the two apart.
    rt::KindId kind;
    double x, y;
    std::string sprite;
    double xscale = 1;
    // 0 is a platform as placed, 1 a merged one drawn as a row of cells; 1 also turns on the extra
    // checks in the comparison loop.
    double draw_type = 0;
    double depth = 11;
};

// `want` must be listed by x and then y, the order the results are sorted into: (100, 50) comes
// before (100, 120).
struct MergeCase {
    const char* name;
    std::vector<Place> place;
    std::vector<Result> want;
};

constexpr rt::KindId kBase = game::kPlatformBase;
const char* const kM1 = "spr_plat_g1_merged";

// Position and depth are those of the run's first piece, and the scale is the run's width divided
// by the 8-pixel cell.
Result merged(double x, double y, double xscale, const char* spr = kM1, double depth = 11) {
    return {kBase, x, y, spr, xscale, 1, depth};
}

// Creates the pieces in list order, which can change the result: 105 made before 97 leaves two
// platforms, while 97 made before 105 gives one with scale 2. ASSERT_NE needs a void function and
// leaves only this helper.
void place_all(World& t, const std::vector<Place>& place) {
    for (const Place& p : place) {
        Solid* s = t.w().create_as<Solid>(p.kind, p.x, p.y);
        ASSERT_NE(s, nullptr);
        if (p.kind == game::kPlatformBase || p.kind == game::kWallParent)
            s->sprite_index = t.sprites.find("spr_plain");
        // Comes after the plain sprite is set, so the two-frame sprite wins for any kind.
        if (p.two_frames) s->sprite_index = t.sprites.find("spr_two_frames");
        s->image_xscale = p.xscale;
        s->dont_resize = p.dont_resize;
        s->depth = p.depth;
    }
}

TEST(PlatformMerge, RunsOfTouchingPiecesBecomeOneCellRow) {
    using namespace game;
    // The height cases fit a probe on the row 2 pixels below the leader's top. For a leader at y
    // 100 that is row 102: neighbours at 102 (rows 102 to 109) and 95 (rows 95 to 102) contain it
    // and join, while those at 103 and 94 (rows 94 to 101) miss it. In the scale case, four pieces
    // of 8 and one of 12 make 44, and 44 / 8 is 5.5.
    const MergeCase cases[] = {
        {"four touching pieces, the one on a column edge met first",
         {{kPlatG1A, 96, 100}, {kPlatG1B, 104, 100}, {kPlatG1C, 112, 100}, {kPlatG1D, 120, 100}},
         {merged(96, 100, 4)}},
        {"total width 44 gives a scale of 5.5",
         {{kPlatG1A, 16, 60},
          {kPlatG1A, 24, 60},
          {kPlatG1A, 32, 60},
          {kPlatG1A, 40, 60},
          {kPlatG1A, 48, 60, 1.5}},
         {merged(16, 60, 5.5)}},
        {"a one-pixel gap splits the run",
         {{kPlatG1A, 96, 100}, {kPlatG1A, 104, 100}, {kPlatG1A, 113, 100}},
         {merged(96, 100, 2), merged(113, 100, 1)}},
        {"a lone piece takes its group's merged sprite",
         {{kPlatG3B, 200, 100}},
         {merged(200, 100, 1, "spr_plat_g3_merged")}},
        {"a piece of another group joins with the leader's sprite",
         {{kPlatG1A, 96, 100}, {kPlatG2A, 104, 100}},
         {merged(96, 100, 2)}},
        {"a platform of no group ends the run and stays",
         {{kPlatG1A, 96, 100}, {kBase, 104, 100}, {kPlatG1A, 112, 100}},
         {merged(96, 100, 1), {kBase, 104, 100, "spr_plain"}, merged(112, 100, 1)}},
        {"a wall ends the run",
         {{kPlatG1A, 96, 100}, {kWallParent, 104, 100}, {kPlatG1A, 112, 100}},
         {merged(96, 100, 1), merged(112, 100, 1)}},
        {"a kept piece stays; the piece to its right leads",
         {{kPlatG1A, 96, 100, 1, 1}, {kPlatG1B, 104, 100}},
         {{kPlatG1A, 96, 100, "spr_plat_g1_a"}, merged(104, 100, 1)}},
        {"a kept piece to the right of a leader stays and ends the run",
         {{kPlatG1A, 96, 100}, {kPlatG1B, 104, 100, 1, 1}},
         {merged(96, 100, 1), {kPlatG1B, 104, 100, "spr_plat_g1_b"}}},
        {"a piece with two frames stays; the piece to its right leads",
         {{kPlatG1A, 96, 100, 1, 0, true}, {kPlatG1A, 104, 100}},
         {{kPlatG1A, 96, 100, "spr_two_frames"}, merged(104, 100, 1)}},
        {"a piece with two frames to the right of a leader stays and ends the run",
         {{kPlatG1A, 96, 100}, {kPlatG1A, 104, 100, 1, 0, true}},
         {merged(96, 100, 1), {kPlatG1A, 104, 100, "spr_two_frames"}}},
        {"the first piece's depth is kept",
         {{kPlatG1A, 96, 100, 1, 0, false, 20}, {kPlatG1A, 104, 100, 1, 0, false, 3}},
         {merged(96, 100, 2, kM1, 20)}},
        {"pieces of one column at different heights lead their own runs",
         {{kPlatG1A, 100, 50}, {kPlatG1A, 100, 120}, {kPlatG1A, 108, 120}},
         {merged(100, 50, 1), merged(100, 120, 2)}},
        {"in one column, the right piece made first ends as its own platform",
         {{kPlatG1A, 105, 100}, {kPlatG1A, 97, 100}},
         {merged(97, 100, 1), merged(105, 100, 1)}},
        {"in one column, the left piece made first leads both",
         {{kPlatG1A, 97, 100}, {kPlatG1A, 105, 100}},
         {merged(97, 100, 2)}},
        {"a piece on a column edge is met in the column before",
         {{kPlatG1A, 104, 100}, {kPlatG1A, 96, 100}},
         {merged(96, 100, 2)}},
        {"a neighbour 2 pixels lower joins",
         {{kPlatG1A, 96, 100}, {kPlatG1A, 104, 102}},
         {merged(96, 100, 2)}},
        {"a neighbour 3 pixels lower does not",
         {{kPlatG1A, 96, 100}, {kPlatG1A, 104, 103}},
         {merged(96, 100, 1), merged(104, 103, 1)}},
        {"a higher neighbour reaching past the probe joins",
         {{kPlatG1A, 96, 100}, {kPlatG1A, 104, 95}},
         {merged(96, 100, 2)}},
        {"a higher neighbour ending on the probe row does not",
         {{kPlatG1A, 96, 100}, {kPlatG1A, 104, 94}},
         {merged(96, 100, 1), merged(104, 94, 1)}},
        {"a mirrored lone piece stays",
         {{kPlatG1A, 104, 100, -1}},
         {{kPlatG1A, 104, 100, "spr_plat_g1_a", -1}}},
        {"a stage without grouped pieces is left alone",
         {{kBase, 96, 100}, {kBase, 104, 100}},
         {{kBase, 96, 100, "spr_plain"}, {kBase, 104, 100, "spr_plain"}}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so no piece or message carries over.
        World t;
        place_all(t, c.place);
        // Walls are not among the platforms listed below, so they are counted apart to show that
        // the merge neither removes nor adds one.
        const int walls = t.w().count(kWallParent);
        platforms_combine(t.w());

        std::vector<Solid*> got;
        // Asking for the base kind also returns the piece kinds derived from it, so pieces that
        // stayed are compared along with the merged platforms.
        for (rt::Instance* i : t.w().all(kPlatformBase)) got.push_back(static_cast<Solid*>(i));
        std::sort(got.begin(), got.end(), [](const Solid* a, const Solid* b) {
            return std::tie(a->x, a->y) < std::tie(b->x, b->y);
        });
        // Stops here on a different count, because the loop indexes `want` by the position in
        // `got`.
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            const Solid& p = *got[i];
            const Result& r = c.want[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(p.kind, r.kind);
            EXPECT_EQ(p.x, r.x);
            EXPECT_EQ(p.y, r.y);
            EXPECT_EQ(sprite_name(t.w(), p.sprite_index), r.sprite);
            EXPECT_DOUBLE_EQ(p.image_xscale, r.xscale);
            EXPECT_EQ(p.draw_type, r.draw_type);
            EXPECT_EQ(p.depth, r.depth);
            // A merged platform must also have lost what its first piece carried: frame, keep flag
            // and tag are back to their empty values.
            if (r.draw_type == 1) {
                // The mask is the merged cell, so the box covers the run exactly.
                EXPECT_EQ(p.mask_index, p.sprite_index);
                EXPECT_EQ(p.image_index, 0);
                EXPECT_EQ(p.dont_resize, 0);
                EXPECT_TRUE(p.tag.empty());
                const rt::Box box = t.w().bbox(p);
                EXPECT_DOUBLE_EQ(box.x1, r.x);
                // For the run of 44 pixels from x 16 this is 16 + 8 * 5.5 = 60, although the drawn
                // cells reach 64.
                EXPECT_DOUBLE_EQ(box.x2, r.x + kCell * r.xscale);
                EXPECT_DOUBLE_EQ(box.y1, r.y);
                EXPECT_DOUBLE_EQ(box.y2, r.y + kCell);
            }
        }
        EXPECT_EQ(t.w().count(kWallParent), walls);
        // Each case has all its merged sprites, so a merge that works reports nothing.
        EXPECT_TRUE(t.messages.empty());
    }
}

// Every piece kind of each mission's list shows its own sprite, and alone becomes a platform
// with its mission's merged sprite.
TEST(PlatformMerge, EveryGroupedKindMergesWithItsMissionsSprite) {
    using namespace game;
    const struct {
        rt::KindId kind;
        int mission;
    } kinds[] = {{kPlatG1A, 1}, {kPlatG1B, 1}, {kPlatG1C, 1}, {kPlatG1D, 1}, {kPlatG2A, 2},
                 {kPlatG2B, 2}, {kPlatG2C, 2}, {kPlatG2D, 2}, {kPlatG3A, 3}, {kPlatG3B, 3},
                 {kPlatG3C, 3}, {kPlatG4A, 4}, {kPlatG4B, 4}, {kPlatG4C, 4}, {kPlatG4D, 4},
                 {kPlatG5A, 5}, {kPlatG5B, 5}, {kPlatG5C, 5}, {kPlatG5D, 5}, {kPlatG6A, 6},
                 {kPlatG6B, 6}, {kPlatG6C, 6}, {kPlatG6D, 6}};
    World t;
    double x = 0;
    for (const auto& k : kinds) {
        // Created directly, not through place_all, so the sprite checked next is the one the kind
        // gives itself.
        rt::Instance* p = t.w().create(k.kind, x, 100);
        ASSERT_NE(p, nullptr);
        const std::string own = "spr_" + t.kinds.name(k.kind);
        EXPECT_EQ(sprite_name(t.w(), p->sprite_index), own);
        EXPECT_EQ(p->image_speed, 0);
        // A step of 24 leaves 16 empty pixels between pieces; the last of the 23 starts at 528 and
        // ends at 536, inside the 640-pixel room.
        x += 3 * kCell;  // apart, so each is a run of its own
    }
    platforms_combine(t.w());
    // Not sorted here: the loop matches platforms to the table by index, so it relies on the list
    // coming back from left to right, which the x check confirms.
    const std::vector<rt::Instance*> got = t.w().all(kPlatformBase);
    ASSERT_EQ(got.size(), std::size(kinds));
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(t.kinds.name(kinds[i].kind));
        EXPECT_EQ(got[i]->kind, kPlatformBase);
        EXPECT_EQ(got[i]->x, 3.0 * kCell * static_cast<double>(i));
        EXPECT_EQ(sprite_name(t.w(), got[i]->sprite_index),
                  "spr_plat_g" + std::to_string(kinds[i].mission) + "_merged");
    }
}

TEST(PlatformMerge, MissingMergedSpriteLeavesItsGroupAsPlacedWithAMessage) {
    using namespace game;
    // Only the first group lacks its merged sprite, so the piece of the second group shows that
    // the merge goes on for the others.
    World t("spr_plat_g1_merged");
    place_all(t, {{kPlatG1A, 96, 100}, {kPlatG1A, 104, 100}, {kPlatG2A, 200, 100}});
    platforms_combine(t.w());
    // One message for the group, not one for each of its two pieces.
    ASSERT_EQ(t.messages.size(), 1u);
    EXPECT_NE(t.messages[0].find("spr_plat_g1_merged"), std::string::npos);
    EXPECT_EQ(t.w().count(kPlatG1A), 2);
    EXPECT_EQ(t.w().count(kPlatG2A), 0);
    // The two pieces left as placed count as base platforms too, and the merged piece of the
    // second group is the third.
    EXPECT_EQ(t.w().count(kPlatformBase), 3);
}

// Drawing a platform by its draw type, through the world's draw.
TEST(PlatformDraw, DrawTypesDrawSpriteCellsOrNothing) {
    using namespace game;
    const rt::Rgb red{255, 0, 0}, blue{0, 0, 255}, none = rt::kBlack;
    struct Probe {
        int x;
        rt::Rgb want;
    };
    // The platform starts at x 16 with scale 5.5. As cells it draws at 16, 24, 32, 40, 48 and 56,
    // so the last ends at pixel 63. As one stretched sprite each source column is 5.5 pixels wide:
    // red runs from 16 to 21.5, and blue goes on to 60. The probes sit on both sides of these
    // edges.
    const struct {
        const char* name;
        double draw_type;
        std::vector<Probe> probes;
    } cases[] = {
        // Six unscaled cells for a scale of 5.5: each starts with its red column.
        {"cells",
         1,
         {{16, red}, {17, blue}, {24, red}, {48, red}, {56, red}, {63, blue}, {64, none}}},
        // The sprite itself, stretched to 44 pixels.
        {"sprite", 0, {{16, red}, {20, red}, {24, blue}, {56, blue}, {59, blue}, {60, none}}},
        {"nothing", 2, {{16, none}, {40, none}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt::KindRegistry kinds;
        rt::SpriteRegistry sprites;
        register_solid_kinds(kinds);
        register_platform_kinds(kinds);
        std::string err;
        ASSERT_TRUE(kinds.finalise(err)) << err;
        // Drawing is on here, unlike in the merge tests' world, because the probes read pixels
        // back.
        rt::Headless h(kinds, sprites, 360, 202, true);
        ASSERT_NE(h.graphics(), nullptr);
        // An 8 by 4 cell: a red first column, the rest blue.
        std::vector<uint8_t> rgba(kCell * 4 * 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < kCell; ++x) {
                // Four bytes per pixel in row order. Green is not written and stays at the
                // vector's initial 0.
                uint8_t* p = &rgba[static_cast<size_t>((y * kCell + x) * 4)];
                p[0] = x == 0 ? 255 : 0;
                p[2] = x == 0 ? 0 : 255;
                p[3] = 255;
            }
        // Carries the piece kind's sprite name, so the platform created below shows it without
        // being given a sprite.
        rt::SpriteInfo cell = cell_sprite(1, "spr_plat_g1_a");
        cell.height = 4;
        // The mask follows the reduced height: its inclusive bottom is 3 for 4 rows.
        cell.mask.bottom = 3;
        cell.sheet = h.graphics()->add_sheet_rgba(rgba, kCell, 4);
        ASSERT_GE(cell.sheet, 0);
        // Added once its sheet is set and before the platform is created, since the kind takes its
        // sprite on creation.
        sprites.add(cell);

        Solid* plat = h.world().create_as<Solid>(kPlatG1A, 16, 40);
        plat->image_xscale = 5.5;
        // Set by hand: no merge runs here, so drawing is tested on its own.
        plat->draw_type = c.draw_type;
        h.step(1);
        for (const Probe& p : c.probes) {
            rt::Rgb got;
            uint8_t alpha = 0;
            // Row 41 is the second of the platform's rows 40 to 43, inside the cell and off its
            // top edge.
            ASSERT_TRUE(h.pixel(p.x, 41, got, alpha));
            // Red and blue are enough to tell the three expected colours apart, as black has
            // neither.
            EXPECT_EQ(got.r, p.want.r) << "x " << p.x;
            EXPECT_EQ(got.b, p.want.b) << "x " << p.x;
        }
    }
}

}  // namespace
