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

}  // namespace
