// Tile layers in the world: tiles their sheet does not hold, and drawing only what the view
// shows.
#include <gtest/gtest.h>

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
            const uint8_t p[4] = {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16),
                                  static_cast<uint8_t>(255 - x * 8 - y * 4), 255};
            px.insert(px.end(), p, p + 4);
        }
    return px;
}

struct TileWorld {
    rt::KindRegistry kinds;
    rt::SpriteRegistry sprites;
    std::unique_ptr<rt::Headless> h;
    std::vector<std::string> messages;

    explicit TileWorld(bool with_graphics) {
        std::string err;
        EXPECT_TRUE(kinds.finalise(err)) << err;
        h = std::make_unique<rt::Headless>(kinds, sprites, 360, 202, with_graphics);
        rt::SpriteInfo s;
        s.id = kSheet;
        s.name = "spr_tiles";
        s.width = s.height = 16;
        s.frames = {{0, 0}};
        s.sheet = h->graphics() ? h->graphics()->add_sheet_rgba(sheet_pixels(), 16, 16) : -1;
        EXPECT_TRUE(sprites.add(s));
        h->world().report = [this](const std::string& m) { messages.push_back(m); };
    }
};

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
    std::vector<int> tiles;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) tiles.push_back((c * 7 + r * 3) % 5 - 1);  // -1 empty
    struct Case {
        const char* name;
        rt::View view;
    };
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
        const std::vector<uint8_t> culled = output(g);

        // The same frame drawing every tile of the layer.
        g.begin_room(c.view, rt::kBlack);
        for (int r = 0; r < kRows; ++r)
            for (int col = 0; col < kColumns; ++col) {
                const int idx = tiles[r * kColumns + col];
                if (idx >= 0)
                    g.draw_sprite_part(kSheet, 0, (idx % 2) * kTile, (idx / 2) * kTile, kTile,
                                       kTile, col * kTile, r * kTile);
            }
        g.begin_gui();
        g.compose();
        EXPECT_TRUE(culled == output(g)) << c.name;
        EXPECT_TRUE(tw.messages.empty()) << c.name;
    }
}

TEST(WorldTiles, OnlyTheTilesMeetingTheViewAreDrawn) {
    rt::TileLayerState t;
    t.columns = t.rows = 4096;
    struct Case {
        double x1, y1, x2, y2;
        rt::TileSpan want;
    };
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
