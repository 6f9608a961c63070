/*
 * Checks the drawing code by what ends up on screen: shapes and sprites are drawn through a
 * software renderer into memory, the layers are composed, and single pixels of the result are
 * compared with expected colours. A test normally begins a room, which clears it to a known
 * colour, then draws, then calls finish() to compose and copy the output, and only then reads
 * pixels with at(). The sprite registry is shared between the tests' own code and the Graphics
 * object, so a sprite registered after Graphics was built can still be drawn. Tint, blend mode,
 * colour and alpha are state of the Graphics object and hold from one draw to the next. Most tests
 * are tables of cases run in a loop on one Graphics object, so a case has to set up whatever it
 * depends on.
 */
#include "runtime/graphics.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/software_target.hpp"

namespace rt {
namespace {

// A pixel as read back, without alpha. The equality and stream operators are what let gtest
// compare two of them and print both colours when they differ.
struct Px {
    int r, g, b;
    bool operator==(const Px& o) const { return r == o.r && g == o.g && b == o.b; }
};
std::ostream& operator<<(std::ostream& os, const Px& p) {
    return os << "(" << p.r << "," << p.g << "," << p.b << ")";
}

// The same colour in two types: kBack is handed to the drawing code, kBg is what the output must
// show. Change both together, and with them the blended results written out in the tests: 148,
// 158, 168 is white at half alpha over this colour.
constexpr Rgb kBack{40, 60, 80};  // room clear colour of every test
constexpr Px kBg{40, 60, 80};
constexpr Px kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0};
constexpr Px kWhitePx{255, 255, 255}, kCyan{0, 255, 255}, kBlackPx{0, 0, 0};

// An 8x4 sheet holding two 4x4 frames. Frame 0 has a colour in each corner, white elsewhere and
// one transparent pixel at (1, 1); frame 1 is cyan.
std::vector<uint8_t> fixture_sheet() {
    // The left four columns are frame 0 and the right four frame 1. A different colour in each
    // corner of frame 0 tells a mirrored picture from a turned one, which a symmetric picture
    // could not.
    const char* rows[4] = {"RWWGCCCC", "WTWWCCCC", "WWWWCCCC", "BWWYCCCC"};
    std::vector<uint8_t> px;
    for (const char* row : rows) {
        for (const char* c = row; *c; ++c) {
            // Each pixel starts as opaque white and the cases only take channels away, so W needs
            // no case of its own.
            uint8_t p[4] = {255, 255, 255, 255};
            switch (*c) {
                case 'R':
                    p[1] = p[2] = 0;
                    break;
                case 'G':
                    p[0] = p[2] = 0;
                    break;
                case 'B':
                    p[0] = p[1] = 0;
                    break;
                case 'Y':
                    p[2] = 0;
                    break;
                case 'C':
                    p[0] = 0;
                    break;
                case 'T':
                    // The hidden colour is neither black nor the room's, so the pixel would show
                    // up if its zero alpha were ignored.
                    p[0] = 10, p[1] = 20, p[2] = 30, p[3] = 0;
                    break;
            }
            px.insert(px.end(), p, p + 4);
        }
    }
    return px;
}

// Members are destroyed in reverse order of declaration, so gfx_ stands after the target and the
// registry it is built on and goes before them.
class GraphicsTest : public ::testing::Test {
  protected:
    void SetUp() override { open(360, 202); }
    void TearDown() override { close(); }

    // A software renderer drawing into a w x h memory surface: no window needed.
    void open(int w, int h) {
        // Lets a test call open() again with another size on top of the one made by SetUp().
        close();
        // A failed assertion here leaves open() with gfx_ still null. When that happens during
        // SetUp(), gtest does not run the test body.
        ASSERT_TRUE(target_.open(w, h)) << SDL_GetError();
        gfx_ = std::make_unique<Graphics>(target_.renderer(), sprites_);
    }
    void close() {
        // Graphics goes first, while the renderer it draws with still exists.
        gfx_.reset();
        target_.close();
    }

    // Registers the fixture's two frames under `id` with the given origin.
    SpriteId add_fixture(SpriteId id, int xorig, int yorig) {
        const int sheet = gfx_->add_sheet_rgba(fixture_sheet(), 8, 4);
        // The ASSERT macros need a function returning void, so this helper, which returns the id,
        // uses EXPECT.
        EXPECT_GE(sheet, 0);
        SpriteInfo s;
        s.id = id;
        s.name = "fixture" + std::to_string(id);
        s.width = s.height = 4;
        s.xorig = xorig;
        s.yorig = yorig;
        s.sheet = sheet;
        // Top-left corner of each frame on the sheet: frame 1 starts four pixels to the right of
        // frame 0.
        s.frames = {{0, 0}, {4, 0}};
        EXPECT_TRUE(sprites_.add(s));
        return id;
    }

    // Composes the frame and reads it back.
    void finish() {
        // Composing has to come before the read, since the checks are on the finished output and
        // not on a single layer.
        gfx_->compose();
        ASSERT_TRUE(gfx_->read_output(out_, out_w_, out_h_));
    }
    Px at(int x, int y) const {
        // Rows follow one another with four bytes a pixel: in a 360 wide output (10, 2) starts at
        // byte (2 * 360 + 10) * 4 = 2920. The index is not checked, so x and y must lie inside the
        // output; x equal to the width would read the first pixel of the next row.
        const uint8_t* p = &out_[(static_cast<size_t>(y) * out_w_ + x) * 4];
        return {p[0], p[1], p[2]};
    }

    test::SoftwareTarget target_;
    SpriteRegistry sprites_;
    std::unique_ptr<Graphics> gfx_;
    std::vector<uint8_t> out_;
    int out_w_ = 0, out_h_ = 0;
};

// Compares channel by channel, so a failure shows which one is off. The tolerance takes up
// rounding in blends such as (255 + 40) / 2 = 147.5.
void expect_near(Px got, Px want, int tolerance, const std::string& where) {
    EXPECT_NEAR(got.r, want.r, tolerance) << where;
    EXPECT_NEAR(got.g, want.g, tolerance) << where;
    EXPECT_NEAR(got.b, want.b, tolerance) << where;
}

struct Expect {
    int x, y;
    Px colour;
};

// Where the fixture's pixels land for each way of drawing it (opaque, room layer 1:1).
struct PlacementCase {
    const char* name;
    int xorig, yorig;
    // The draw call under test. It gets all it needs as arguments because the Graphics object and
    // the sprite are made anew or reset around the table.
    std::function<void(Graphics&, SpriteId)> draw;
    std::vector<Expect> expect;
};

// Each case lists pixels inside the picture and pixels just beyond its edge, so a shift by one
// pixel fails on one side or the other.
TEST_F(GraphicsTest, SpritePixelsLandWhereTheTransformPutsThem) {
    // Mirrored with origin x 1 at room x 20, frame column c lands on pixel 20 - c: red from column
    // 0 on 20, green from column 3 on 17. Turned by 90 degrees at (10, 10), column c lands on row
    // 9 - c and frame row r on column 10 + r, so green goes to (10, 6) and blue to (13, 9). The
    // part that starts at column -1 loses that column but keeps its place, so red lands on 31, not
    // 30.
    const PlacementCase cases[] = {
        {"scale 2",
         0,
         0,
         [](Graphics& g, SpriteId s) { g.draw_sprite_ext(s, 0, 10, 10, 2, 2, 0, kWhite, 1); },
         {{10, 10, kRed},
          {11, 11, kRed},
          {16, 10, kGreen},
          {17, 17, kYellow},
          {10, 16, kBlue},
          {12, 12, kBg},
          {13, 13, kBg},
          {18, 10, kBg},
          {10, 18, kBg}}},
        {"mirrored around the origin",
         1,
         0,
         [](Graphics& g, SpriteId s) { g.draw_sprite_ext(s, 0, 20, 10, -1, 1, 0, kWhite, 1); },
         {{20, 10, kRed},
          {17, 10, kGreen},
          {20, 13, kBlue},
          {17, 13, kYellow},
          {21, 10, kBg},
          {16, 10, kBg}}},
        {"turned 90 degrees counterclockwise",
         0,
         0,
         [](Graphics& g, SpriteId s) { g.draw_sprite_ext(s, 0, 10, 10, 1, 1, 90, kWhite, 1); },
         {{10, 9, kRed},
          {10, 6, kGreen},
          {13, 9, kBlue},
          {13, 6, kYellow},
          {10, 10, kBg},
          {14, 6, kBg},
          {10, 5, kBg}}},
        {"mirrored then turned 90 degrees",
         0,
         0,
         [](Graphics& g, SpriteId s) { g.draw_sprite_ext(s, 0, 10, 10, -1, 1, 90, kWhite, 1); },
         {{10, 10, kRed},
          {10, 13, kGreen},
          {13, 10, kBlue},
          {13, 13, kYellow},
          {9, 10, kBg},
          {10, 14, kBg}}},
        {"frame wraps: -1 is the last",
         0,
         0,
         [](Graphics& g, SpriteId s) { g.draw_sprite(s, -1, 10, 10); },
         {{10, 10, kCyan}, {13, 13, kCyan}}},
        {"frame is floored: 2.7 is frame 0",
         0,
         0,
         [](Graphics& g, SpriteId s) { g.draw_sprite(s, 2.7, 10, 10); },
         {{10, 10, kRed}}},
        {"part keeps its top-left at the point",
         3,
         3,
         [](Graphics& g, SpriteId s) { g.draw_sprite_part(s, 0, 2, 0, 2, 2, 30, 30); },
         {{30, 30, kWhitePx},
          {31, 30, kGreen},
          {30, 31, kWhitePx},
          {32, 30, kBg},
          {30, 32, kBg},
          {29, 30, kBg}}},
        {"part clipped to the frame",
         0,
         0,
         [](Graphics& g, SpriteId s) { g.draw_sprite_part(s, 0, -1, 0, 3, 1, 30, 30); },
         {{30, 30, kBg}, {31, 30, kRed}, {32, 30, kWhitePx}, {33, 30, kBg}}},
        {"stretched ignores the origin",
         2,
         2,
         [](Graphics& g, SpriteId s) { g.draw_sprite_stretched(s, 0, 40, 40, 8, 4); },
         {{40, 40, kRed},
          {41, 40, kRed},
          {46, 40, kGreen},
          {47, 43, kYellow},
          {48, 40, kBg},
          {39, 40, kBg}}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the registry in place, so that id 1 can be registered again with this case's
        // origin while gfx_ goes on using the same object.
        sprites_ = SpriteRegistry{};
        const SpriteId spr = add_fixture(1, c.xorig, c.yorig);
        // Also clears what the previous case drew; without it old pixels could pass or fail the
        // background checks.
        gfx_->begin_room(View{}, kBack);
        c.draw(*gfx_, spr);
        finish();
        for (const Expect& e : c.expect)
            EXPECT_EQ(at(e.x, e.y), e.colour) << "at " << e.x << "," << e.y;
    }
}

// Colour of the fixture's white, red and transparent pixels under blend, alpha and tint.
struct ColourCase {
    const char* name;
    Rgb blend;
    double alpha;
    bool tint;
    Px white, red, transparent;
    // The default lets the cases that blend normally leave the mode out.
    Graphics::BlendMode mode = Graphics::BlendMode::kNormal;
};

// Normal blending at half alpha gives 255 * 0.5 + 40 * 0.5 = 147.5 for red, hence 148. Added light
// leaves the room at full strength: 255 * 0.5 + 40 = 167.5, hence 168, and 128 * 0.5 + 60 = 124
// for green. At full alpha 255 + 40 stops at 255. The tint case blends with blue and still expects
// white, so the tint wins over the blend colour but not over alpha.
TEST_F(GraphicsTest, BlendAlphaAndWhiteTintColourTheSprite) {
    const ColourCase cases[] = {
        {"plain", kWhite, 1, false, kWhitePx, kRed, kBg},
        {"blend multiplies", Rgb{255, 128, 0}, 1, false, {255, 128, 0}, kRed, kBg},
        {"half alpha blends with the room",
         kWhite,
         0.5,
         false,
         {148, 158, 168},
         {148, 30, 40},
         kBg},
        {"added light brightens the room",
         kWhite,
         1,
         false,
         kWhitePx,
         {255, 60, 80},
         kBg,
         Graphics::BlendMode::kAdd},
        {"added light at half alpha adds half",
         Rgb{255, 128, 0},
         0.5,
         false,
         {168, 124, 80},
         {168, 60, 80},
         kBg,
         Graphics::BlendMode::kAdd},
        {"white tint turns pixels white", Rgb{0, 0, 255}, 1, true, kWhitePx, kWhitePx, kBg},
        {"white tint keeps alpha", kWhite, 0.5, true, {148, 158, 168}, {148, 158, 168}, kBg},
    };
    const SpriteId spr = add_fixture(1, 0, 0);
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        gfx_->begin_room(View{}, kBack);
        gfx_->set_white_tint(c.tint);
        gfx_->set_blend_mode(c.mode);
        gfx_->draw_sprite_ext(spr, 0, 10, 10, 1, 1, 0, c.blend, c.alpha);
        // Mode and tint are back to normal before finish() composes, so the output shows their
        // effect on the sprite draw alone.
        gfx_->set_blend_mode(Graphics::BlendMode::kNormal);
        gfx_->set_white_tint(false);
        finish();
        // Frame pixels (1, 0), (0, 0) and (1, 1) of a sprite placed at (10, 10). The transparent
        // one gets no tolerance, because nothing at all may be drawn there.
        expect_near(at(11, 10), c.white, 2, "white pixel");
        expect_near(at(10, 10), c.red, 2, "red pixel");
        expect_near(at(11, 11), c.transparent, 0, "transparent pixel");
    }
}

struct ViewCase {
    const char* name;
    View view;
    double rx, ry;       // a one-pixel rectangle in room pixels
    int x0, y0, x1, y1;  // the display pixels it must cover, inclusive
};

// A room coordinate loses the view's position, is scaled by port size over view size, then gains
// the port's position. In the second case x is (110 - 100) * 360 / 180 = 20, and the pixel is two
// wide, so it covers 20 and 21. In the third, x is 35 - 30 + 10 = 15 and y is 3 - 0 + 20 = 23.
TEST_F(GraphicsTest, RoomCoordinatesGoThroughTheView) {
    const ViewCase cases[] = {
        {"no view: room pixels are display pixels", View{}, 5, 5, 5, 5, 5, 5},
        {"half-size view doubles", View{true, true, 100, 50, 180, 101, 0, 0, 360, 202}, 110, 60, 20,
         20, 21, 21},
        {"port offset shifts", View{true, true, 30, 0, 360, 202, 10, 20, 360, 202}, 35, 3, 15, 23,
         15, 23},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        gfx_->begin_room(c.view, kBack);
        gfx_->set_colour(Rgb{255, 0, 0});
        // Both corners belong to the rectangle, so giving the same point twice fills exactly one
        // room pixel.
        gfx_->draw_rectangle(c.rx, c.ry, c.rx, c.ry, false);
        finish();
        EXPECT_EQ(at(c.x0, c.y0), kRed);
        EXPECT_EQ(at(c.x1, c.y1), kRed);
        EXPECT_EQ(at(c.x0 - 1, c.y0), kBg);
        EXPECT_EQ(at(c.x1 + 1, c.y1), kBg);
        EXPECT_EQ(at(c.x0, c.y1 + 1), kBg);
    }
}

TEST_F(GraphicsTest, SpriteThroughAHalfSizeViewIsDoubled) {
    const SpriteId spr = add_fixture(1, 1, 1);
    gfx_->begin_room(View{true, true, 100, 50, 180, 101, 0, 0, 360, 202}, kBack);
    gfx_->draw_sprite(spr, 0, 111, 61);  // origin (1, 1): top-left at room (110, 60)
    finish();
    // Frame column c covers display columns 20 + 2c and 21 + 2c. The last column, 3, takes 26 and
    // 27, which makes 28 and 19 the first background pixels on either side.
    EXPECT_EQ(at(20, 20), kRed);
    EXPECT_EQ(at(21, 21), kRed);
    EXPECT_EQ(at(26, 20), kGreen);
    EXPECT_EQ(at(27, 27), kYellow);
    EXPECT_EQ(at(28, 20), kBg);
    EXPECT_EQ(at(19, 20), kBg);
}

// Two solid cells drawn edge to edge through a view with a fractional position or scale.
struct SeamCase {
    double view_x, view_y;  // top-left of the view, room pixels
    double zoom;            // surface pixels per room pixel
    double scale;           // the cells' own scale
};

// The cells are solid cyan, so a gap between two neighbours shows as a pixel that is not cyan. The
// fractional positions, zooms and scales put cell edges between surface pixels, where rounding
// each cell separately could leave such a gap.
TEST_F(GraphicsTest, CellsSideBySideMeetWithoutSeams) {
    const SeamCase cases[] = {
        {0, 0, 1, 1},
        {0.5, 0.5, 1, 1},
        {0.25, 0.75, 1, 1},
        {0, 0, 1920.0 / 360, 1},
        {0.3, 0.7, 1920.0 / 360, 1},
        {0.5, 0.5, 3, 1},
        {0.1, 0.2, 2.5, 1},
        {0, 0, 1, 1.5},
        {0.4, 0.6, 1.37, 1.25},
        {0.5, 0.5, 1920.0 / 360, 0.75},
    };
    const SpriteId spr = add_fixture(1, 0, 0);  // frame 1 is one colour all over
    // The cases run once for each layer size. At display size the ends must be exact; at the
    // view's size they may move a little, but the run must still have no holes.
    for (const RoomLayerSize path : {RoomLayerSize::kDisplay, RoomLayerSize::kView})
        for (const SeamCase& c : cases) {
            SCOPED_TRACE("view (" + std::to_string(c.view_x) + ", " + std::to_string(c.view_y) +
                         ") zoom " + std::to_string(c.zoom) + " scale " + std::to_string(c.scale) +
                         (path == RoomLayerSize::kView ? " at the view's size" : ""));
            gfx_->set_room_layer_size(path);
            // The view shows 360 / zoom by 202 / zoom room pixels on a 360x202 port, so one room
            // pixel takes zoom surface pixels. At zoom 3 the view is 120 room pixels wide.
            const View view{true,         true, c.view_x, c.view_y, 360 / c.zoom,
                            202 / c.zoom, 0,    0,        360,      202};
            gfx_->begin_room(view, kBack);
            // A row of cells and a column of cells, each cell's edge where its neighbour
            // begins.
            const double step = 4 * c.scale;
            // Three room pixels of margin keep the search and the background checks inside the
            // surface: at zoom 1 the cells start at pixel 3 and the search for their edge at 2.
            const double x0 = c.view_x + 3, y0 = c.view_y + 3;
            // The row's first cell is also the top of the column, so the column continues at i +
            // 1. That makes six cells across but seven down, which is why the bottom edge below is
            // at 7 * step.
            for (int i = 0; i < 6; ++i) {
                gfx_->draw_sprite_ext(spr, 1, x0 + i * step, y0, c.scale, c.scale, 0, kWhite, 1);
                gfx_->draw_sprite_ext(spr, 1, x0, y0 + (i + 1) * step, c.scale, c.scale, 0, kWhite,
                                      1);
            }
            finish();
            // Surface pixels whose centres lie inside the cells, and the ones just outside.
            const auto first = [](double edge) { return static_cast<int>(std::ceil(edge - 0.5)); };
            // Pixel p has its centre at p + 0.5, so the first one inside an edge is ceil(edge -
            // 0.5). At zoom 1.37 and scale 1.25 the left edge is 3 * 1.37 = 4.11, which gives
            // pixel 4. The right edge is 33 * 1.37 = 45.21; the first pixel past it is 45, so the
            // last one inside is 44.
            int left = first((x0 - c.view_x) * c.zoom), top = first((y0 - c.view_y) * c.zoom);
            int right = first((x0 + 6 * step - c.view_x) * c.zoom) - 1;
            int bottom = first((y0 + 7 * step - c.view_y) * c.zoom) - 1;
            if (path == RoomLayerSize::kView) {
                // The cells sit on the room's pixel grid: the ends move by up to one room
                // pixel, and the run between them stays whole.
                const int slack = static_cast<int>(std::ceil(c.zoom));
                // Finds the real end of the run: starts slack pixels outside the expected end and
                // steps inwards until it meets cyan. With a slack of 3 it tries seven pixels; if
                // none is cyan it returns one that is 4 away, which fails the distance check
                // below. With across set, p is a row, otherwise a column.
                const auto end = [&](int from, int dir, bool across) {
                    int p = from - dir * slack;
                    while ((across ? at(left + 1, p) : at(p, top + 1)) != kCyan &&
                           std::abs(p - from) <= slack)
                        p += dir;
                    return p;
                };
                const int l = end(left, 1, false), r = end(right, -1, false);
                const int t = end(top, 1, true), b = end(bottom, -1, true);
                EXPECT_LE(std::abs(l - left), slack);
                EXPECT_LE(std::abs(r - right), slack);
                EXPECT_LE(std::abs(t - top), slack);
                EXPECT_LE(std::abs(b - bottom), slack);
                // The ends are replaced only after all four searches, because the lambda reads
                // left and top by reference to choose the line it probes.
                left = l, right = r, top = t, bottom = b;
            }
            // One pixel inside the corner, so the horizontal line passes through all six cells of
            // the row and the vertical one through all seven of the column.
            const int row = top + 1, column = left + 1;
            for (int x = left; x <= right; ++x) EXPECT_EQ(at(x, row), kCyan) << "column " << x;
            for (int y = top; y <= bottom; ++y) EXPECT_EQ(at(column, y), kCyan) << "row " << y;
            EXPECT_EQ(at(left - 1, row), kBg);
            EXPECT_EQ(at(right + 1, row), kBg);
            EXPECT_EQ(at(column, top - 1), kBg);
            EXPECT_EQ(at(column, bottom + 1), kBg);
        }
}

struct RectCase {
    const char* name;
    double x1, y1, x2, y2;
    bool outline;
    // Pixels that must have the drawing colour, and pixels that must still show the room.
    std::vector<std::pair<int, int>> covered, clear;
};

// From (2, 3) to (5, 6) is 4 by 4 pixels, so (5, 6) is filled while (6, 6) and (5, 7) are not. The
// outline from (2, 3) to (7, 8) leaves a hole from (3, 4) to (6, 7), and both ends of the hole are
// checked.
TEST_F(GraphicsTest, RectanglesIncludeBothCorners) {
    const RectCase cases[] = {
        {"a point-sized rectangle is one pixel", 0, 0, 0, 0, false, {{0, 0}}, {{1, 0}, {0, 1}}},
        {"filled", 2, 3, 5, 6, false, {{2, 3}, {5, 6}, {3, 4}}, {{6, 6}, {5, 7}, {1, 3}, {2, 2}}},
        {"corners given in any order", 5, 6, 2, 3, false, {{2, 3}, {5, 6}}, {{6, 6}, {1, 3}}},
        {"outline",
         2,
         3,
         7,
         8,
         true,
         {{2, 3}, {7, 3}, {2, 8}, {7, 8}, {4, 3}, {2, 5}, {7, 5}, {4, 8}},
         {{3, 4}, {6, 7}, {8, 8}, {1, 3}, {2, 9}}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        gfx_->begin_room(View{}, kBack);
        gfx_->set_colour(Rgb{255, 0, 0});
        gfx_->draw_rectangle(c.x1, c.y1, c.x2, c.y2, c.outline);
        finish();
        for (auto [x, y] : c.covered) EXPECT_EQ(at(x, y), kRed) << x << "," << y;
        for (auto [x, y] : c.clear) EXPECT_EQ(at(x, y), kBg) << x << "," << y;
    }
}

// Half alpha makes a second coat visible: white over the room gives 148 in red once, but about 201
// twice, far beyond the tolerance of 2. Corners are at risk because two edges meet there, and so
// is a one-column outline, whose left and right edges are the same pixels.
TEST_F(GraphicsTest, TranslucentOutlineCoversEachPixelOnce) {
    gfx_->begin_room(View{}, kBack);
    gfx_->set_colour(kWhite);
    gfx_->set_alpha(0.5);
    gfx_->draw_rectangle(2, 3, 7, 8, true);
    gfx_->draw_rectangle(10, 10, 10, 12, true);  // one column: all edge
    finish();
    for (auto [x, y] :
         {std::pair{2, 3}, {7, 3}, {2, 8}, {7, 8}, {4, 3}, {2, 5}, {10, 10}, {10, 11}})
        expect_near(at(x, y), {148, 158, 168}, 2, std::to_string(x) + "," + std::to_string(y));
}

TEST_F(GraphicsTest, SurfaceTargetUsesItsOwnPixels) {
    const int surf = gfx_->surface_create(8, 8);
    ASSERT_GE(surf, 0);
    EXPECT_EQ(gfx_->surface_width(surf), 8);
    EXPECT_EQ(gfx_->surface_height(surf), 8);
    // The doubling view must not apply while the surface is the target.
    const View doubling{true, true, 0, 0, 180, 101, 0, 0, 360, 202};
    gfx_->begin_room(doubling, kBack);
    ASSERT_TRUE(gfx_->surface_set_target(surf));
    gfx_->set_colour(Rgb{255, 0, 0});
    gfx_->draw_rectangle(0, 0, 0, 0, false);
    // Must come before the surface is drawn: from here on coordinates are room pixels again and go
    // through the doubling view, so (10, 10) lands on 20 and 21.
    gfx_->surface_reset_target();
    gfx_->draw_surface_ext(surf, 10, 10, 1, 1, kWhite, 1);  // room space again: doubled
    finish();
    EXPECT_EQ(at(20, 20), kRed);
    EXPECT_EQ(at(21, 21), kRed);
    EXPECT_EQ(at(22, 20), kBg);  // the rest of the surface is transparent
    EXPECT_EQ(at(19, 20), kBg);

    gfx_->surface_free(surf);
    // Once freed, the id is unknown and is refused as a target. A surface with no width is not
    // created at all; the call returns -1.
    EXPECT_FALSE(gfx_->surface_exists(surf));
    EXPECT_FALSE(gfx_->surface_set_target(surf));
    EXPECT_EQ(gfx_->surface_create(0, 8), -1);
}

TEST_F(GraphicsTest, RoomPictureCopiesTheRoomLayer) {
    const SpriteId file_sprite = add_fixture(7, 0, 0);
    std::string why;
    // Without a room layer there is nothing to copy, so the call gives kNone and puts the reason
    // in the string, which callers may also leave out.
    EXPECT_EQ(gfx_->sprite_from_room_layer(&why), kNone) << "nothing drawn yet";
    EXPECT_FALSE(why.empty());
    gfx_->begin_room(View{}, kBack);
    gfx_->set_colour(Rgb{255, 0, 0});
    gfx_->draw_rectangle(3, 3, 3, 3, false);
    const SpriteId pic = gfx_->sprite_from_room_layer();
    ASSERT_NE(pic, kNone);
    // The new id lies above the one already registered, 7, so the picture cannot take the place of
    // an existing sprite.
    EXPECT_GT(pic, file_sprite);
    const SpriteInfo* info = sprites_.get(pic);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, "__room_picture_" + std::to_string(pic));
    EXPECT_EQ(info->width, 360);
    EXPECT_EQ(info->height, 202);
    EXPECT_EQ(info->frame_count(), 1);

    // A black room this time, so the picture's own background at (100, 50) can be told from the
    // bare room at (99, 50). The red pixel at (3, 3) of the picture lands on (103, 53).
    gfx_->begin_room(View{}, Rgb{0, 0, 0});
    gfx_->draw_sprite(pic, 0, 100, 50);
    finish();
    EXPECT_EQ(at(103, 53), kRed);
    EXPECT_EQ(at(100, 50), kBg);
    EXPECT_EQ(at(99, 50), kBlackPx);

    gfx_->sprite_delete(pic);
    EXPECT_EQ(sprites_.get(pic), nullptr);

    // The next picture holds the layer as drawn now, nothing of the one freed before it.
    gfx_->begin_room(View{}, kBack);
    gfx_->set_colour(Rgb{0, 255, 0});
    gfx_->draw_rectangle(5, 5, 5, 5, false);
    const SpriteId next = gfx_->sprite_from_room_layer();
    ASSERT_NE(next, kNone);
    gfx_->begin_room(View{}, Rgb{0, 0, 0});
    gfx_->draw_sprite(next, 0, 100, 50);
    finish();
    EXPECT_EQ(at(105, 55), kGreen);
    // The first picture had its red pixel here, so anything left over from it would show.
    EXPECT_EQ(at(103, 53), kBg);
    gfx_->sprite_delete(next);

    gfx_->sprite_delete(file_sprite);  // file sprites stay
    EXPECT_NE(sprites_.get(file_sprite), nullptr);
}

struct LetterboxCase {
    int out_w, out_h;
    int x, y, w, h;  // where the 360x202 layers must land
};

// The scale is the smaller of the two ratios. For 1000x405 that is 405 / 202, about 2.005, so the
// width is 721.8, rounded to 722, and the left bar is (1000 - 722) / 2 = 139. For 720x500 it is
// 720 / 360 = 2, so the height is 404 and the top bar (500 - 404) / 2 = 48.
TEST_F(GraphicsTest, ComposeLetterboxesBothLayers) {
    const LetterboxCase cases[] = {
        {720, 405, 0, 0, 720, 404},
        {720, 500, 0, 48, 720, 404},
        {1000, 405, 139, 0, 722, 405},
    };
    for (const LetterboxCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.out_w) + "x" + std::to_string(c.out_h));
        open(c.out_w, c.out_h);
        gfx_->begin_room(View{}, kBack);
        // From here drawing goes to the GUI layer. Only its first pixel is painted and the rest
        // stays transparent, so one output shows both layers: red at the corner, the room's colour
        // beyond it.
        gfx_->begin_gui();
        gfx_->set_colour(Rgb{255, 0, 0});
        gfx_->draw_rectangle(0, 0, 0, 0, false);  // GUI top-left pixel
        finish();
        ASSERT_EQ(out_w_, c.out_w);
        EXPECT_EQ(at(c.x, c.y), kRed);
        EXPECT_EQ(at(c.x + 1, c.y + 1), kRed);
        EXPECT_EQ(at(c.x + 2, c.y + 2), kBg);
        EXPECT_EQ(at(c.x + c.w - 1, c.y + c.h - 1), kBg);
        // A side is checked only where a bar exists, since at() must not be asked for pixels
        // outside the output. In the 720x405 case the only bar is the bottom row, 404.
        if (c.x > 0) {
            EXPECT_EQ(at(c.x - 1, c.y), kBlackPx);
        }
        if (c.y > 0) {
            EXPECT_EQ(at(c.x, c.y - 1), kBlackPx);
        }
        if (c.x + c.w < c.out_w) {
            EXPECT_EQ(at(c.x + c.w, c.y), kBlackPx);
        }
        if (c.y + c.h < c.out_h) {
            EXPECT_EQ(at(c.x, c.y + c.h), kBlackPx);
        }
    }
}

// Width and height are handled separately: a width that is not a number falls back to 360 while
// the height of 404 next to it is kept. Fractions go to a whole number, 534.65 to 535, and
// anything below 360x202 is raised to it.
TEST_F(GraphicsTest, DisplaySurfaceSizeIsWholeAndAtLeastTheScreen) {
    const struct {
        double w, h;
        int want_w, want_h;
    } cases[] = {
        {720, 404, 720, 404}, {534.65, 300, 535, 300}, {100, 50, 360, 202},
        {0, 0, 360, 202},     {NAN, 404, 360, 404},
    };
    for (const auto& c : cases) {
        gfx_->set_display_surface_size(c.w, c.h);
        EXPECT_EQ(gfx_->display_surface_width(), c.want_w) << c.w;
        EXPECT_EQ(gfx_->display_surface_height(), c.want_h) << c.h;
    }
}

TEST_F(GraphicsTest, SheetsLoadFromPngAndMissingOnesAreReported) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs going on at the same time out of each other's
    // directory.
    const fs::path dir = fs::temp_directory_path() / ("graphics_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    ASSERT_TRUE(write_png((dir / "fixture.png").string(), fixture_sheet(), 8, 4));
    // Sprites refer to these files by position, so fixture.png is sheet 0 and missing.png sheet 1.
    // The list must be filled before the run-time sheet is added below, which is then given index
    // 2.
    sprites_.sheets = {"fixture.png", "missing.png"};
    for (int sheet : {0, 1}) {
        SpriteInfo s;
        s.id = sheet;
        s.name = "on_sheet" + std::to_string(sheet);
        s.width = s.height = 4;
        s.sheet = sheet;
        s.frames = {{0, 0}};
        sprites_.add(s);
    }
    // A sheet made at run time does not take a file sheet's index, even before loading.
    EXPECT_EQ(gfx_->add_sheet_rgba(fixture_sheet(), 8, 4), 2);
    std::string error;
    // One bad file makes the whole call return false, yet the good sheet is loaded and drawn
    // below. The message names only the file that failed.
    EXPECT_FALSE(gfx_->load_sheets(dir.string(), error));
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
    EXPECT_EQ(error.find("fixture.png"), std::string::npos) << error;

    gfx_->begin_room(View{}, kBack);
    gfx_->draw_sprite(0, 0, 10, 10);
    gfx_->draw_sprite(1, 0, 20, 10);  // its sheet failed: nothing
    gfx_->set_white_tint(true);
    gfx_->draw_sprite(0, 0, 30, 10);
    gfx_->set_white_tint(false);
    finish();
    EXPECT_EQ(at(10, 10), kRed);
    EXPECT_EQ(at(11, 11), kBg);
    EXPECT_EQ(at(20, 10), kBg);
    // The corner pixel is red on the sheet, so white here shows that the tint works for a sheet
    // loaded from a file too, while the transparent pixel still lets the room through.
    EXPECT_EQ(at(30, 10), kWhitePx);
    EXPECT_EQ(at(31, 11), kBg);

    // The output saved as a PNG reads back the same.
    const std::string shot = (dir / "shot.png").string();
    ASSERT_TRUE(gfx_->save_output_png(shot));
    SDL_Surface* img = IMG_Load(shot.c_str());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 360);
    EXPECT_EQ(img->h, 202);
    // IMG_Load hands the surface to the caller, who has to free it.
    SDL_FreeSurface(img);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace rt
