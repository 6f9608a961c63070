// Tile layers in the world: tiles their sheet does not hold, and drawing only what the view
// shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "runtime/headless.hpp"

namespace {

constexpr rt::SpriteId kSheet = 1;
constexpr int kTile = 8;

// A 16 by 16 sheet of four 8 by 8 tiles, every pixel of a different colour, so a tile drawn
// in the wrong place or from the wrong part of the sheet shows.
std::vector<uint8_t> sheet_pixels() {
    std::vector<uint8_t> px;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Red follows x and green follows y, which alone makes each colour unique. Blue goes
            // from 255 down to 75 at (15, 15), so no cast wraps.
            const uint8_t p[4] = {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16),
                                  static_cast<uint8_t>(255 - x * 8 - y * 4), 255};
            px.insert(px.end(), p, p + 4);
        }
    return px;
}

// A world whose one sprite is the sheet. The report callback captures `this`, so the object must
// not be moved. `h` is declared after the registries it works on and so is destroyed before them.
struct TileWorld {
    rt::KindRegistry kinds;
    rt::SpriteRegistry sprites;
    std::unique_ptr<rt::Headless> h;
    std::vector<std::string> messages;

    // The sheet's sprite has its origin at (xorig, yorig).
    explicit TileWorld(bool with_graphics, int xorig = 0, int yorig = 0) {
        std::string err;
        EXPECT_TRUE(kinds.finalise(err)) << err;
        h = std::make_unique<rt::Headless>(kinds, sprites, 360, 202, with_graphics);
        // The sprite is made after the world, since its sheet is uploaded through the world's
        // graphics; without graphics the sheet is -1.
        rt::SpriteInfo s;
        s.id = kSheet;
        s.name = "spr_tiles";
        s.width = s.height = 16;
        s.xorig = xorig;
        s.yorig = yorig;
        s.frames = {{0, 0}};
        s.sheet = h->graphics() ? h->graphics()->add_sheet_rgba(sheet_pixels(), 16, 16) : -1;
        EXPECT_TRUE(sprites.add(s));
        h->world().report = [this](const std::string& m) { messages.push_back(m); };
    }
};

// Tiles are listed row by row. The room is just as large as the layer: 60 by 40 tiles give 480 by
// 320 px.
rt::RoomData tile_room(int columns, int rows, const std::vector<int>& tiles) {
    rt::RoomData r;
    r.id = 3;
    r.file = "rooms/rm_tiles.tmj";
    r.width = columns * kTile;
    r.height = rows * kTile;
    rt::RoomLayer l;
    l.type = rt::RoomLayer::Type::Tiles;
    l.name = "Tiles_1";
    l.tileset_sprite = "spr_tiles";
    l.columns = columns;
    l.rows = rows;
    for (int t : tiles) l.tiles.push_back(rt::Tile{t});
    r.layers = {l};
    return r;
}

TEST(WorldTiles, TilesBeyondTheSheetAreReportedAndLeftEmpty) {
    TileWorld tw(true);
    // The largest tile number a room file can give, flip bits stripped, and the first past
    // the sheet's four tiles.
    tw.h->world().add_room(tile_room(4, 1, {3, 0x1FFFFFFE, 4, 0}));
    ASSERT_TRUE(tw.h->world().start_room(3));
    const rt::TileLayerState* t = tw.h->world().tile_layer("Tiles_1");
    ASSERT_NE(t, nullptr);
    // The sheet's tiles are 0 to 3, so 4 and the huge number both become -1, the mark for an empty
    // cell. They share one message that counts them.
    EXPECT_EQ(t->tiles, (std::vector<int>{3, -1, -1, 0}));
    ASSERT_EQ(tw.messages.size(), 1u);
    EXPECT_NE(tw.messages[0].find("rooms/rm_tiles.tmj: layer 'Tiles_1': 2 tiles lie beyond the "
                                  "4 tiles of sheet 'spr_tiles'"),
              std::string::npos)
        << tw.messages[0];
    // A tile the game sets past the sheet later is not drawn either.
    tw.h->world().tile_layer("Tiles_1")->tiles[0] = 0x7FFFFFFF;
    tw.h->step();
}

// The composed output as RGBA bytes.
std::vector<uint8_t> output(rt::Graphics& g) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(g.read_output(px, w, h));
    return px;
}

TEST(WorldTiles, ALayerThroughAViewLooksAsIfEveryTileWereDrawn) {
    constexpr int kColumns = 60, kRows = 40;
    // The values run from -1 to 3: column 0 of row 0 gives -1, and column 1 gives 7 % 5 - 1 = 1.
    // Adjacent cells differ, so a shift by one cell shows.
    std::vector<int> tiles;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) tiles.push_back((c * 7 + r * 3) % 5 - 1);  // -1 empty
    struct Case {
        const char* name;
        rt::View view;
    };
    // The views cut the 480 by 320 px layer inside cells, cross its left edge, take in nearly all
    // of it or miss it altogether, so each tries a different end of the culling. A view is its x,
    // y, width and height, then the same for the port.
    const Case cases[] = {
        {"no view", rt::View{}},
        {"fractional view, port scaled by 2",
         rt::View{true, true, 37.3, 21.6, 180, 101, 0, 0, 360, 202}},
        {"view partly left of the room, port off the corner",
         rt::View{true, true, -50.7, 150.25, 240, 135, 20.5, 10, 300, 170}},
        {"view shrinking the room", rt::View{true, true, 3.5, 0, 700, 390, 0, 0, 360, 202}},
        {"view beyond the room", rt::View{true, true, 2000, 900, 360, 202, 0, 0, 360, 202}},
    };
    for (const Case& c : cases) {
        TileWorld tw(true);
        ASSERT_NE(tw.h->graphics(), nullptr);
        rt::Graphics& g = *tw.h->graphics();
        rt::RoomData room = tile_room(kColumns, kRows, tiles);
        room.view = c.view;
        tw.h->world().add_room(room);
        ASSERT_TRUE(tw.h->world().start_room(3));
        tw.h->step();
        // Copied before the redraw below, which composes over the same output.
        const std::vector<uint8_t> culled = output(g);

        // The same frame drawing every tile of the layer.
        g.begin_room(c.view, rt::kBlack);
        for (int r = 0; r < kRows; ++r)
            for (int col = 0; col < kColumns; ++col) {
                // Tile 3, for instance, is cut from (8, 8), as the sheet is two tiles wide.
                const int idx = tiles[r * kColumns + col];
                if (idx >= 0)
                    g.draw_sprite_part(kSheet, 0, (idx % 2) * kTile, (idx / 2) * kTile, kTile,
                                       kTile, col * kTile, r * kTile);
            }
        g.begin_gui();
        g.compose();
        // Compared as a plain bool to keep the pixel bytes out of the failure message.
        EXPECT_TRUE(culled == output(g)) << c.name;
        EXPECT_TRUE(tw.messages.empty()) << c.name;
    }
}

TEST(WorldTiles, TiledBackgroundsThroughAViewLookAsIfEveryCopyWereDrawn) {
    struct Case {
        const char* name;
        rt::View view;
        rt::BackgroundState back;
    };
    const Case cases[] = {
        {"tiled both ways, fractional view",
         {true, true, 37.3, 21.6, 180, 101, 0, 0, 360, 202},
         {true, kSheet, 7.4, -3.3, true, true}},
        {"tiled across, port off the corner",
         {true, true, 300.5, 150.25, 240, 135, 20.5, 10, 300, 170},
         {true, kSheet, -20.6, 160.5, true, false}},
        {"tiled down, view shrinking the room",
         {true, true, 3.5, 0, 700, 390, 0, 0, 360, 202},
         {true, kSheet, 400, 0.5, false, true}},
        {"one copy outside the view",
         {true, true, 0, 0, 360, 202, 0, 0, 360, 202},
         {true, kSheet, 500, 20, false, false}},
    };
    for (const Case& c : cases) {
        TileWorld tw(true, 5, 3);  // copies are placed by their origin
        ASSERT_NE(tw.h->graphics(), nullptr);
        rt::Graphics& g = *tw.h->graphics();
        rt::RoomData room = tile_room(120, 80, {});
        // Without layers only the background reaches the output.
        room.layers.clear();
        room.view = c.view;
        tw.h->world().add_room(room);
        ASSERT_TRUE(tw.h->world().start_room(3));
        rt::World& w = tw.h->world();
        w.backgrounds[1] = c.back;
        tw.h->step();
        const std::vector<uint8_t> culled = output(g);

        // The same frame drawing every copy over the room and view.
        g.begin_room(c.view, rt::kBlack);
        const rt::BackgroundState& b = c.back;
        // A tiled axis starts within one copy before the room's edge: x = 7.4 gives 7.4 - 16 =
        // -8.6, while y = -3.3 stays as it is.
        const double x0 = b.htiled ? std::fmod(b.x, 16) - (b.x > 0 ? 16 : 0) : b.x;
        const double y0 = b.vtiled ? std::fmod(b.y, 16) - (b.y > 0 ? 16 : 0) : b.y;
        // An axis that is not tiled ends 1 px after its start, so the loop, stepping by 16, draws
        // one copy. A tiled one goes on to the farther of the room's and the view's end.
        const double x1 = b.htiled ? std::max<double>(w.room_width, c.view.x + c.view.w) : x0 + 1;
        const double y1 = b.vtiled ? std::max<double>(w.room_height, c.view.y + c.view.h) : y0 + 1;
        for (double yy = y0; yy < y1; yy += 16)
            for (double xx = x0; xx < x1; xx += 16) g.draw_sprite(kSheet, 0, xx, yy);
        g.begin_gui();
        g.compose();
        EXPECT_TRUE(culled == output(g)) << c.name;
    }
}

TEST(WorldTiles, OnlyTheTilesMeetingTheViewAreDrawn) {
    rt::TileLayerState t;
    t.columns = t.rows = 4096;
    struct Case {
        double x1, y1, x2, y2;
        rt::TileSpan want;
    };
    // The bounds are px over tiles of 8 px, widened by one tile and clamped. From 100.5 to 460.5
    // px the view meets columns 12 to 57, so the span is 11 to 58. A view that misses the layer
    // gives a last index below the first, so a loop over the span runs zero times. The 1e300 case
    // needs the clamp made before the conversion to int, which is undefined for a double out of
    // range.
    const Case cases[] = {
        {0, 0, 360, 202, {0, 0, 46, 26}},               // one tile of slack each side
        {100.5, 7.25, 460.5, 209.25, {11, 0, 58, 27}},  // fractional
        {-500, -500, -100, -100, {0, 0, -1, -1}},       // before the layer: none
        {40000, 0, 40360, 202, {4096, 0, 4095, 26}},    // beyond it: none
        {-1e300, -1e300, 1e300, 1e300, {0, 0, 4095, 4095}},
    };
    for (const Case& c : cases) {
        const rt::TileSpan s = rt::tiles_meeting(t, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(std::vector<int>({s.c0, s.r0, s.c1, s.r1}),
                  std::vector<int>({c.want.c0, c.want.r0, c.want.c1, c.want.r1}))
            << c.x1 << ", " << c.y1;
    }
}

}  // namespace
