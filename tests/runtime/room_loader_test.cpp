/*
 * Feeds Tiled maps in JSON form to the room loader, as text, as single files and as a folder, and
 * checks the rooms and messages that come back. A map's properties, layers, tiles and objects end
 * up in a RoomData, and the settings text of an object is parsed line by line into typed values.
 * Problems are collected as messages naming the file and, where one is concerned, the object. The
 * tests separate faults that refuse the whole room from those that cost one layer, object or value
 * while the rest loads. Helper functions assemble damaged maps from pieces of JSON, and describe
 * turns parsed values into short strings for comparison.
 */
#include "runtime/room_loader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace {

using T = rt::SettingValue::Type;

// A compact spelling of a value, so tables can say what they expect in one string.
std::string describe(const rt::SettingValue& v) {
    switch (v.type) {
        case T::Number: {
            // std::to_string writes six decimals. The trailing zeros go but the point stays, so 3
            // becomes "3.000000" and then "3.", while -0.02 keeps its digits. This is why whole
            // numbers in the expected strings end in a point.
            std::string s = std::to_string(v.number);
            return "num:" + s.substr(0, s.find_last_not_of('0') + 1);
        }
        case T::String:
            return "str:" + v.text;
        case T::Constant:
            return "const:" + v.text;
        case T::Field:
            return "field:" + v.text;
        case T::Global:
            return "global:" + v.text;
        case T::Skill: {
            std::string s = "skill(";
            // Choices can be skill values themselves, so describe calls itself:
            // skill(skill(1,2,3), hits, global.g) comes out with the inner skill(...) as its first
            // part.
            for (size_t i = 0; i < v.choices.size(); ++i) {
                if (i) s.push_back('|');
                s.append(describe(v.choices[i]));
            }
            return s + ")";
        }
    }
    return "?";
}

// Joins the messages into one string, one per line, so a test can search them together and print
// them when it fails.
std::string all_messages(const std::vector<rt::RoomMessage>& messages) {
    std::string s;
    for (const auto& m : messages) s += m.text() + "\n";
    return s;
}

// A 3 by 2 map of 8-pixel tiles: a tile layer, an instance layer, a hidden group holding a
// second instance layer, and an image layer.
const char* const kMap = R"json({
  "type": "map", "version": "1.10", "orientation": "orthogonal", "infinite": false,
  "width": 3, "height": 2, "tilewidth": 8, "tileheight": 8,
  "properties": [
    {"name": "room_id", "type": "int", "value": 7},
    {"name": "room_width", "type": "int", "value": 100},
    {"name": "view_enabled", "type": "bool", "value": true},
    {"name": "view_x", "type": "float", "value": 4.5},
    {"name": "view_w", "type": "int", "value": 200},
    {"name": "port_w", "type": "int", "value": 400},
    {"name": "clear_colour", "type": "color", "value": "#ff102030"},
    {"name": "creation", "type": "string", "value": "rm_test_start"},
    {"name": "bg1_sprite", "type": "string", "value": "spr_far"},
    {"name": "bg1_visible", "type": "bool", "value": true},
    {"name": "bg1_htiled", "type": "bool", "value": true},
    {"name": "bg1_y", "type": "float", "value": -12},
    {"name": "author", "type": "string", "value": "someone"}
  ],
  "tilesets": [
    {"firstgid": 1, "name": "girders", "tilewidth": 8, "tileheight": 8, "tilecount": 4,
     "properties": [{"name": "sprite", "type": "string", "value": "spr_dev_platform"}]}
  ],
  "layers": [
    {"type": "tilelayer", "name": "Tiles_1", "width": 3, "height": 2, "visible": true,
     "data": [0, 1, 2147483650, 0, 1073741827, 2684354561]},
    {"type": "objectgroup", "name": "Back", "visible": true,
     "properties": [{"name": "depth", "type": "int", "value": 300}],
     "objects": [
       {"id": 1, "type": "dev_block", "x": 16, "y": 32.5, "rotation": 90,
        "properties": [
          {"name": "xscale", "type": "float", "value": -1},
          {"name": "yscale", "type": "int", "value": 2},
          {"name": "alpha", "type": "float", "value": 0.5},
          {"name": "blend", "type": "color", "value": "#ffff8000"},
          {"name": "settings", "type": "string",
           "value": "hits = 3\n// a note\n\nmyView.maxDist = skill(1, 2, 3)\r\nglobal.speed = -2.5e1"}
        ]}
     ]},
    {"type": "group", "name": "Front", "visible": false, "layers": [
      {"type": "objectgroup", "name": "Instances", "visible": true,
       "properties": [{"name": "depth", "type": "int", "value": 100}],
       "objects": [{"id": 2, "class": "dev_walker", "x": 40, "y": 8}]}
    ]},
    {"type": "imagelayer", "name": "Sky", "image": "sky.png",
     "properties": [{"name": "sprite", "type": "string", "value": "spr_sky"}]}
  ]
})json";

TEST(RoomLoader, ReadsMapPropertiesLayersTilesAndObjects) {
    rt::RoomData r;
    std::vector<rt::RoomMessage> messages;
    // The room's name comes from the file name without its folder and extension; no member of the
    // map holds "rm_test".
    ASSERT_TRUE(rt::parse_room_json(kMap, "rooms/rm_test.tmj", r, messages));
    EXPECT_TRUE(messages.empty()) << all_messages(messages);

    EXPECT_EQ(r.id, 7);
    EXPECT_EQ(r.name, "rm_test");
    EXPECT_EQ(r.file, "rooms/rm_test.tmj");
    // The map itself is 3 x 8 = 24 pixels wide, which the room_width property replaces. No
    // room_height is given, so the height is worked out as 2 x 8 = 16.
    EXPECT_EQ(r.width, 100);  // the property wins
    EXPECT_EQ(r.height, 16);  // the map's size in pixels
    EXPECT_TRUE(r.view.enabled);
    EXPECT_FALSE(r.view.visible);
    EXPECT_EQ(r.view.x, 4.5);
    EXPECT_EQ(r.view.w, 200);
    EXPECT_EQ(r.view.h, 202);  // default
    EXPECT_EQ(r.view.port_w, 400);
    // Tiled writes colours as alpha, red, green, blue: "#ff102030" loses its leading ff, and 10,
    // 20, 30 remain.
    EXPECT_EQ(r.clear_colour, (rt::Rgb{0x10, 0x20, 0x30}));
    EXPECT_EQ(r.creation, "rm_test_start");
    // The digit in a property name picks the background. The bg1_ properties must reach entry 1
    // alone, leaving entry 0 as it was.
    EXPECT_FALSE(r.backgrounds[0].visible);
    EXPECT_TRUE(r.backgrounds[1].visible);
    EXPECT_EQ(r.backgrounds[1].sprite, "spr_far");
    EXPECT_TRUE(r.backgrounds[1].htiled);
    EXPECT_FALSE(r.backgrounds[1].vtiled);
    EXPECT_EQ(r.backgrounds[1].y, -12);

    // File order, groups looked through; without a depth property the layer at position p
    // gets 1000 - 100 p.
    ASSERT_EQ(r.layers.size(), 4u);
    // The group "Front" is no layer itself and takes up no position, so Tiles_1, Back, Instances
    // and Sky sit at 0 to 3. Tiles_1 at position 0 gets depth 1000.
    const rt::RoomLayer* tiles = r.layer("Tiles_1");
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(&r.layers[0], tiles);
    EXPECT_EQ(tiles->type, rt::RoomLayer::Type::Tiles);
    EXPECT_EQ(tiles->depth, 1000);
    EXPECT_EQ(tiles->tileset_sprite, "spr_dev_platform");
    EXPECT_EQ(tiles->columns, 3);
    EXPECT_EQ(tiles->rows, 2);
    EXPECT_EQ(tiles->tile_w, 8);
    std::vector<int> indices;
    for (const rt::Tile& t : tiles->tiles) indices.push_back(t.index);
    // Tiled keeps flip flags in the top bits of a tile number. 2147483650 is 0x80000002, leaving
    // 2; 1073741827 is 0x40000003, leaving 3; 2684354561 is 0xA0000001, leaving 1. Subtracting the
    // firstgid of 1 gives 1, 2 and 0, and a raw 0 means no tile, stored as -1.
    EXPECT_EQ(indices, (std::vector<int>{-1, 0, 1, -1, 2, 0}));  // flip bits stripped

    EXPECT_EQ(r.layers[1].name, "Back");
    EXPECT_EQ(r.layers[1].depth, 300);
    ASSERT_EQ(r.layers[1].instances.size(), 1u);
    const rt::PlacedInstance& block = r.layers[1].instances[0];
    EXPECT_EQ(block.object_id, 1);
    EXPECT_EQ(block.kind, "dev_block");
    EXPECT_EQ(block.x, 16);
    EXPECT_EQ(block.y, 32.5);
    EXPECT_EQ(block.angle, -90);  // clockwise in the editor
    EXPECT_EQ(block.xscale, -1);
    EXPECT_EQ(block.yscale, 2);
    EXPECT_EQ(block.alpha, 0.5);
    EXPECT_EQ(block.blend, (rt::Rgb{255, 128, 0}));
    ASSERT_EQ(block.settings.size(), 3u);
    EXPECT_EQ(block.settings[0].target, "hits");
    EXPECT_EQ(describe(block.settings[0].value), "num:3.");
    EXPECT_EQ(block.settings[0].line, 1);
    EXPECT_EQ(block.settings[1].target, "myView.maxDist");
    EXPECT_EQ(describe(block.settings[1].value), "skill(num:1.|num:2.|num:3.)");
    EXPECT_EQ(block.settings[1].line, 4);
    EXPECT_EQ(block.settings[2].target, "global.speed");
    // -2.5e1 is -25, so the sign and the exponent are both applied.
    EXPECT_EQ(describe(block.settings[2].value), "num:-25.");

    const rt::RoomLayer* front = r.layer("Instances");
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->depth, 100);
    EXPECT_FALSE(front->visible);  // its group is hidden
    ASSERT_EQ(front->instances.size(), 1u);
    EXPECT_EQ(front->instances[0].kind, "dev_walker");  // Tiled's `class`
    EXPECT_EQ(front->instances[0].xscale, 1);
    EXPECT_EQ(front->instances[0].angle, 0);
    EXPECT_TRUE(front->instances[0].settings.empty());

    // An image layer becomes a background layer and keeps its sprite in the field that tile layers
    // use for their tile set. At position 3 without a depth property it gets 1000 - 300 = 700.
    EXPECT_EQ(r.layers[3].type, rt::RoomLayer::Type::Background);
    EXPECT_EQ(r.layers[3].depth, 700);
    EXPECT_EQ(r.layers[3].tileset_sprite, "spr_sky");
    EXPECT_EQ(r.layer("Nowhere"), nullptr);
}

TEST(RoomLoader, SettingValues) {
    struct Case {
        const char* text;
        const char* want;  // nullptr: refused
    };
    // The spelling decides the type. A bare name starting with a capital is a constant and one
    // starting in lower case is a field, while a "global." prefix gives a global and is dropped
    // from the text. skill is special only when an argument list follows it, which must hold
    // exactly three values. Quotes keep "10101010" a string, and a comma inside them does not
    // split arguments. Text left over after a complete value, as in "5 6", refuses the whole.
    const Case cases[] = {
        {"12", "num:12."},
        {"-0.5", "num:-0.5"},
        {"1.5e3", "num:1500."},
        {"-2E-2", "num:-0.02"},
        {"+3", "num:3."},
        {".25", "num:0.25"},
        {"  7  ", "num:7."},
        {R"("10101010")", "str:10101010"},
        {R"("say \"hi\", \\o/")", R"(str:say "hi", \o/)"},
        {R"("")", "str:"},
        {"MODE_REST", "const:MODE_REST"},
        {"Red", "const:Red"},
        {"KEY2", "const:KEY2"},
        {"canfiremax", "field:canfiremax"},
        {"myView", "field:myView"},
        {"skill", "field:skill"},
        {"global.obstacle_next_max", "global:obstacle_next_max"},
        {R"(skill(1, "a, b", MODE_X))", "skill(num:1.|str:a, b|const:MODE_X)"},
        {"skill (skill(1,2,3), hits, global.g)",
         "skill(skill(num:1.|num:2.|num:3.)|field:hits|global:g)"},
        {"skill(1,2)", nullptr},
        {"skill(1,2,3,4)", nullptr},
        {"skill(1,2,3", nullptr},
        {"skill(1,,3)", nullptr},
        {R"("open)", nullptr},
        {R"("bad \n escape")", nullptr},
        {"5 6", nullptr},
        {"5abc", nullptr},
        {"1.2.3", nullptr},
        {"1e", nullptr},
        {"-", nullptr},
        {"", nullptr},
        {"a.b", nullptr},
        {"global.a.b", nullptr},
        {"global.", nullptr},
        {"#5", nullptr},
    };
    for (const Case& c : cases) {
        // The value and the error start fresh for each case, so nothing carries over from the one
        // before.
        rt::SettingValue v;
        std::string error;
        const bool ok = rt::parse_setting_value(c.text, v, error);
        if (c.want) {
            EXPECT_TRUE(ok) << c.text << ": " << error;
            EXPECT_EQ(describe(v), c.want) << c.text;
        } else {
            // A refusal must come with a reason, since a false result alone would tell a room's
            // author nothing.
            EXPECT_FALSE(ok) << c.text << " gave " << describe(v);
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

TEST(RoomLoader, SettingsTextKeepsOrderAndReportsBadLinesByNumber) {
    const std::string text =
        "// comment\n"
        "hits = 5\r\n"
        "\n"
        "  canfire = canfiremax\n"
        "a.b.c = 1\n"
        "= 5\n"
        "x = 5 6\n"
        "y 5\n"
        "myView.maxDist = 220\n"
        "global.obstacle_next_max = skill(1, 2, 3)";
    std::vector<std::pair<int, std::string>> errors;
    const std::vector<rt::Setting> s = rt::parse_settings(text, errors);
    std::vector<std::pair<std::string, int>> got;
    for (const rt::Setting& one : s) got.emplace_back(one.target, one.line);
    EXPECT_EQ(
        got,
        (std::vector<std::pair<std::string, int>>{
            {"hits", 2}, {"canfire", 4}, {"myView.maxDist", 9}, {"global.obstacle_next_max", 10}}));
    // The errors come in the order of the text, as line number and reason.
    std::vector<int> bad_lines;
    for (const auto& [line, reason] : errors) {
        bad_lines.push_back(line);
        EXPECT_FALSE(reason.empty());
    }
    EXPECT_EQ(bad_lines, (std::vector<int>{5, 6, 7, 8}));
}

TEST(RoomLoader, UnreadableFilesFailWithAMessage) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The first four are not valid JSON or not valid UTF-8. The others parse, but are not a map or
    // lack a usable room_id: it has to be there and be a whole number, so "3" in quotes and 3.5
    // are both refused.
    const Case cases[] = {
        {"empty", ""},
        {"not json", "room_id = 3"},
        {"cut short", R"({"type": "map", "properties": [{"name": "room_id", "value": 3)"},
        {"bad utf-8", std::string("{\"type\": \"map\", \"name\": \"\xff\xfe\"}")},
        {"array", "[1, 2, 3]"},
        {"tile set file",
         R"({"type": "tileset", "properties": [{"name": "room_id", "value": 1}]})"},
        {"no properties", R"({"type": "map", "width": 4, "height": 4})"},
        {"no room_id", R"({"type": "map", "properties": [{"name": "view_x", "value": 1}]})"},
        {"room_id text", R"({"type": "map", "properties": [{"name": "room_id", "value": "3"}]})"},
        {"room_id fraction",
         R"({"type": "map", "properties": [{"name": "room_id", "value": 3.5}]})"},
        {"properties not a list", R"({"type": "map", "properties": {"room_id": 3}})"},
    };
    for (const Case& c : cases) {
        rt::RoomData r;
        std::vector<rt::RoomMessage> messages;
        EXPECT_FALSE(rt::parse_room_json(c.text, "rooms/rm_x.tmj", r, messages)) << c.name;
        ASSERT_FALSE(messages.empty()) << c.name;
        // The last message is the one checked, because others may come before the one that ends
        // loading. An object_id of 0 marks a message about the file rather than one of its
        // objects.
        EXPECT_EQ(messages.back().file, "rooms/rm_x.tmj") << c.name;
        EXPECT_EQ(messages.back().object_id, 0) << c.name;
    }

    rt::RoomData r;
    std::vector<rt::RoomMessage> messages;
    EXPECT_FALSE(rt::load_room_file("/nonexistent/rm_none.tmj", r, messages));
    // A file that cannot be opened gives a single message, with the path as it was passed in.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].file, "/nonexistent/rm_none.tmj");
}

TEST(RoomLoader, OddlyShapedMapsLoadWhatTheyCanWithoutCrashing) {
    // Nearly every member here has the wrong type, but the type "map" and a whole room_id are in
    // place, and those are enough for the room to load. Each remaining oddity should cost no more
    // than the value, object or layer it sits in.
    const char* text = R"json({"type": "map", "width": "wide", "tilesets": "none",
      "properties": [{"name": "room_id", "value": 4}, {"name": "view_x", "value": "far"},
                     {"name": "bg7_sprite", "value": 3}, {"value": 1}],
      "layers": [5, null,
        {"type": "objectgroup", "name": "A", "objects": [7, {"id": "x"}, {"type": 3}]},
        {"type": "objectgroup", "name": "B", "objects": {"id": 1}},
        {"type": "tilelayer", "name": "T", "width": 2, "height": 2, "data": ["a", -1, 1.5, 9]},
        {"type": "tilelayer", "name": "Chunked", "chunks": []},
        {"type": "group", "layers": {"type": "tilelayer"}},
        {"type": "wormhole", "name": "W"}]})json";
    rt::RoomData r;
    std::vector<rt::RoomMessage> messages;
    ASSERT_TRUE(rt::parse_room_json(text, "rooms/rm_odd.tmj", r, messages));
    EXPECT_EQ(r.id, 4);
    EXPECT_EQ(r.width, 360);  // no usable map size: the default
    EXPECT_EQ(r.view.x, 0);   // a wrong type keeps the default
    const rt::RoomLayer* t = r.layer("T");
    ASSERT_NE(t, nullptr);
    // T claims 2 x 2 tiles and lists four entries, so the layer itself is sound. "a", -1 and 1.5
    // are no tile numbers, and 9 is one but has no tile set to belong to; each becomes -1, an
    // empty cell.
    ASSERT_EQ(t->tiles.size(), 4u);
    for (const rt::Tile& tile : t->tiles) EXPECT_EQ(tile.index, -1);
    // A layer without a data list and one of an unknown type are left out, so looking them up by
    // name gives null.
    EXPECT_EQ(r.layer("Chunked"), nullptr);
    EXPECT_EQ(r.layer("W"), nullptr);
    ASSERT_NE(r.layer("A"), nullptr);
    // None of the three entries gives an instance: 7 is no object, the second has no kind, and the
    // third's kind is a number. The layer stays, empty.
    EXPECT_TRUE(r.layer("A")->instances.empty());
    EXPECT_FALSE(messages.empty());
}

TEST(RoomLoader, BadObjectsAreSkippedAndNamedWhileTheOthersLoad) {
    // Objects 2 to 5 have one fault each, placed between the good objects 1 and 6. Object 4 shows
    // that one bad settings line drops the object, even though its first line, "hits = 2", is
    // fine.
    const char* text = R"json({"type": "map", "width": 4, "height": 4, "tilewidth": 8,
      "tileheight": 8, "properties": [{"name": "room_id", "type": "int", "value": 9}],
      "layers": [{"type": "objectgroup", "name": "Instances", "objects": [
        {"id": 1, "type": "dev_block", "x": 0, "y": 0},
        {"id": 2, "type": "", "x": 8, "y": 0},
        {"id": 3, "type": "dev_block", "x": 16, "y": 0,
         "properties": [{"name": "xscale", "type": "string", "value": "big"}]},
        {"id": 4, "type": "dev_block", "x": 24, "y": 0,
         "properties": [{"name": "settings", "type": "string", "value": "hits = 2\nhits = 5 6"}]},
        {"id": 5, "type": "dev_block", "x": 24, "y": 0,
         "properties": [{"name": "blend", "type": "color", "value": "orange"}]},
        {"id": 6, "type": "dev_block", "x": 32, "y": 8,
         "properties": [{"name": "settings", "type": "string", "value": "hits = 2"}]}
      ]}]})json";
    rt::RoomData r;
    std::vector<rt::RoomMessage> messages;
    ASSERT_TRUE(rt::parse_room_json(text, "rooms/rm_bad.tmj", r, messages));
    ASSERT_EQ(r.layers.size(), 1u);
    std::vector<int> loaded;
    for (const auto& p : r.layers[0].instances) loaded.push_back(p.object_id);
    EXPECT_EQ(loaded, (std::vector<int>{1, 6}));

    struct Want {
        int object_id;
        const char* part;
    };
    // One message per bad object, in file order, so the entries here line up with messages by
    // index.
    const Want wants[] = {
        {2, "no kind"},
        {3, "'xscale' must be a number"},
        {4, "settings line 2"},
        {5, "'blend'"},
    };
    // The counts must agree before the loop below indexes messages; ASSERT ends the test if they
    // do not.
    ASSERT_EQ(messages.size(), std::size(wants)) << all_messages(messages);
    for (size_t i = 0; i < std::size(wants); ++i) {
        EXPECT_EQ(messages[i].file, "rooms/rm_bad.tmj");
        EXPECT_EQ(messages[i].object_id, wants[i].object_id);
        EXPECT_NE(messages[i].reason.find(wants[i].part), std::string::npos) << messages[i].reason;
    }
    // rfind with position 0 looks at the start of the string alone, so this checks that the text
    // begins with the file, then the object.
    EXPECT_EQ(messages[0].text().rfind("rooms/rm_bad.tmj: object 2: ", 0), 0u)
        << messages[0].text();
}

// A 4 by 4 map of 8-pixel tiles numbered 5, with one tile set, a good tile layer "Good"
// ([1, 0]) and whatever else `layers` adds after it. `fields` and `props` go into the map's
// members and properties.
std::string hostile_map(const std::string& layers, const std::string& fields = "",
                        const std::string& props = "") {
    // The pieces are pasted in as they are, so each non-empty argument must begin with its own
    // comma. `fields` comes after the map's own size members: passing "width": 1e9 repeats the
    // member, and the later one is the one that counts. Without such changes the map is 4 x 8 = 32
    // pixels a side.
    return R"({"type": "map", "width": 4, "height": 4, "tilewidth": 8, "tileheight": 8)" + fields +
           R"(, "properties": [{"name": "room_id", "type": "int", "value": 5})" + props +
           R"(], "tilesets": [{"firstgid": 1, "name": "girders", "properties": [
             {"name": "sprite", "type": "string", "value": "spr_dev_platform"}]}],
           "layers": [{"type": "tilelayer", "name": "Good", "width": 2, "height": 1,
                       "data": [1, 0]})" +
           layers + "]}";
}

// A tile layer called "Bad" of `w` by `h` tiles holding `data`.
std::string tile_layer(const std::string& w, const std::string& h, const std::string& data) {
    // The sizes and tiles are strings so that a test can write what an int could not hold, such as
    // 2.5, 1e5 or a number in quotes. The leading comma lets the result follow the "Good" layer
    // directly.
    return R"(, {"type": "tilelayer", "name": "Bad", "width": )" + w + R"(, "height": )" + h +
           R"(, "data": [)" + data + "]}";
}

// `depth` groups inside each other around a tile layer "Bad".
std::string nested_groups(int depth) {
    std::string s = ",";
    for (int i = 0; i < depth; ++i) s += R"( {"type": "group", "name": "g", "layers": [)";
    // The tile layer is the first entry of the innermost list, so its leading comma is cut off;
    // the comma that s starts with separates the outermost group from the layer before it. With a
    // depth of 0 the result is the plain tile layer.
    s += tile_layer("1", "1", "1").substr(1);
    for (int i = 0; i < depth; ++i) s += "]}";
    return s;
}

// An instance layer "Bad" with one object, number 12, at 8, 8. `object_fields` must not be empty,
// since a comma already stands before it. A second "x" or "y" in it takes the place of the 8.
std::string object_layer(const std::string& object_fields) {
    return R"(, {"type": "objectgroup", "name": "Bad", "objects": [
             {"id": 12, "type": "dev_block", "x": 8, "y": 8, )" +
           object_fields + "}]}";
}

TEST(RoomLoader, HostileMapsAreReportedAndLeftOutWithoutCrashing) {
    // NotLoaded means the parser returns false. With the other two the room loads, and they tell
    // whether a layer named "Bad" is in it: left out when the layer itself cannot be used, kept
    // when the fault lies elsewhere or costs just a value, a tile or an object.
    enum class Want { NotLoaded, BadLayerLeftOut, BadLayerKept };
    struct Case {
        const char* name;
        std::string text;
        Want want;
        const char* reason;  // part of a message naming the file
    };
    // "Good" and these 1029 layers already exceed the limit of 1024, so the "Bad" layer added
    // after them falls past it.
    std::string many_layers;
    for (int i = 0; i < rt::kMaxLayers + 5; ++i)
        many_layers += R"(, {"type": "objectgroup", "name": "L"})";
    // The sizes sit close to particular limits. 30000 x 30000 is 900 million, which fits an int
    // but is still refused. 1500 x 1500 is 2250000 tiles, above 2000000 though each side alone is
    // allowed. 4294967296 is one more than 32 bits hold. A map width of 1e9 is a readable number
    // giving too large a room, so the room is refused, while 1e12 does not fit an int and is
    // reported without stopping the load. Groups are tried at 32 deep, which is accepted without a
    // message, and at 33.
    const Case cases[] = {
        {"layer of 100000 by 100000, no tiles", hostile_map(tile_layer("100000", "100000", "")),
         Want::BadLayerLeftOut, "is too large"},
        {"layer of 30000 by 30000, no tiles", hostile_map(tile_layer("30000", "30000", "")),
         Want::BadLayerLeftOut, "is too large"},
        {"layer wider than a room", hostile_map(tile_layer("4097", "1", "")), Want::BadLayerLeftOut,
         "is too large"},
        {"layer of too many tiles", hostile_map(tile_layer("1500", "1500", "")),
         Want::BadLayerLeftOut, "2000000 tiles"},
        {"layer short of tiles", hostile_map(tile_layer("2", "2", "1")), Want::BadLayerLeftOut,
         "holds 1 tiles, not 4"},
        {"layer width a fraction", hostile_map(tile_layer("2.5", "1", "1, 1")),
         Want::BadLayerLeftOut, "'width' must be a whole number"},
        {"layer height negative", hostile_map(tile_layer("1", "-3", "1")), Want::BadLayerLeftOut,
         "'height' must be a whole number"},
        {"layer width text", hostile_map(tile_layer(R"("2")", "1", "1, 1")), Want::BadLayerLeftOut,
         "'width' must be a whole number"},
        {"tile number past 32 bits", hostile_map(tile_layer("1", "1", "4294967296")),
         Want::BadLayerKept, "not tile numbers"},
        {"tile number negative", hostile_map(tile_layer("1", "1", "-1")), Want::BadLayerKept,
         "not tile numbers"},
        {"map width of 1e9 tiles", hostile_map(tile_layer("1", "1", "1"), R"(, "width": 1e9)"),
         Want::NotLoaded, "at most 32768 pixels a side"},
        {"map of 2147483647 tiles a side",
         hostile_map("", R"(, "width": 2147483647, "height": 2147483647)"), Want::NotLoaded,
         "at most 32768 pixels a side"},
        {"map width past int", hostile_map(tile_layer("1", "1", "1"), R"(, "width": 1e12)"),
         Want::BadLayerKept, "the map's 'width' must be a whole number"},
        {"map tile width 0", hostile_map(tile_layer("1", "1", "1"), R"(, "tilewidth": 0)"),
         Want::BadLayerKept, "'tilewidth' must be a whole number of pixels from 1 to 1024"},
        {"map tile height huge",
         hostile_map(tile_layer("1", "1", "1"), R"(, "tileheight": 2147483647)"),
         Want::BadLayerKept, "'tileheight' must be"},
        {"room_width of 1e9",
         hostile_map(tile_layer("1", "1", "1"), "",
                     R"(, {"name": "room_width", "type": "int", "value": 1000000000})"),
         Want::BadLayerKept, "the room size must be from 1 to 32768"},
        {"view_x of 1e300",
         hostile_map(tile_layer("1", "1", "1"), "",
                     R"(, {"name": "view_x", "type": "float", "value": 1e300})"),
         Want::BadLayerKept, "'view_x' must be from"},
        {"background y of -1e300",
         hostile_map(tile_layer("1", "1", "1"), "",
                     R"(, {"name": "bg0_y", "type": "float", "value": -1e300})"),
         Want::BadLayerKept, "'bg0_y' must be from -32768 to 32768"},
        {"'layers' no list",
         R"({"type": "map", "properties": [{"name": "room_id", "value": 5}], "layers": 3})",
         Want::NotLoaded, "'layers' is not a list"},
        {"a group's 'layers' no list",
         hostile_map(R"(, {"type": "group", "name": "G", "layers": {"a": 1}})"),
         Want::BadLayerLeftOut, "group 'G': 'layers' is not a list"},
        {"groups 33 deep", hostile_map(nested_groups(rt::kMaxGroupDepth + 1)),
         Want::BadLayerLeftOut, "nested more than 32 deep"},
        {"groups 32 deep", hostile_map(nested_groups(rt::kMaxGroupDepth)), Want::BadLayerKept,
         nullptr},
        {"groups 20000 deep", hostile_map(nested_groups(20000)), Want::NotLoaded,
         "nested more than 128 deep"},
        {"lists 100000 deep", std::string(100000, '[') + std::string(100000, ']'), Want::NotLoaded,
         "nested more than 128 deep"},
        {"more layers than a room holds", hostile_map(many_layers + tile_layer("1", "1", "1")),
         Want::BadLayerLeftOut, "more than 1024 layers"},
        {"firstgid 0",
         R"({"type": "map", "properties": [{"name": "room_id", "value": 5}], "tilesets": [
           {"firstgid": 0, "name": "t", "properties": [{"name": "sprite", "value": "s"}]}],
           "layers": [{"type": "tilelayer", "name": "Bad", "width": 1, "height": 1,
                       "data": [1]}]})",
         Want::BadLayerKept, "tile set 't': 'firstgid' must be a whole number from 1"},
        {"firstgid past int",
         R"({"type": "map", "properties": [{"name": "room_id", "value": 5}], "tilesets": [
           {"firstgid": 1e12, "name": "t", "properties": [{"name": "sprite", "value": "s"}]}],
           "layers": [{"type": "tilelayer", "name": "Bad", "width": 1, "height": 1,
                       "data": [1]}]})",
         Want::BadLayerKept, "'firstgid' must be"},
        {"tile set tile width -8",
         R"({"type": "map", "properties": [{"name": "room_id", "value": 5}], "tilesets": [
           {"firstgid": 1, "name": "t", "tilewidth": -8,
            "properties": [{"name": "sprite", "value": "s"}]}],
           "layers": [{"type": "tilelayer", "name": "Bad", "width": 1, "height": 1,
                       "data": [1]}]})",
         Want::BadLayerKept, "tile set 't': 'tilewidth' must be"},
        {"object far away", hostile_map(object_layer(R"("properties": [], "x": 1e300)")),
         Want::BadLayerKept, "object 12: position is more than"},
        {"object scaled hugely",
         hostile_map(object_layer(
             R"("properties": [{"name": "xscale", "type": "float", "value": 1e200}])")),
         Want::BadLayerKept, "object 12: xscale and yscale must be from"},
        {"number too large for a double", hostile_map(object_layer(R"("y": 1e400)")),
         Want::NotLoaded, "not valid JSON"},
    };
    for (const Case& c : cases) {
        rt::RoomData r;
        std::vector<rt::RoomMessage> messages;
        const bool loaded = rt::parse_room_json(c.text, "rooms/rm_x.tmj", r, messages);
        const std::string all = all_messages(messages);
        // A null reason marks the case that must load without messages. For the others it is
        // enough that the text occurs somewhere, since one fault may lead to more than one
        // message.
        if (c.reason) {
            EXPECT_NE(all.find(c.reason), std::string::npos) << c.name << ":\n" << all;
            for (const auto& m : messages) EXPECT_EQ(m.file, "rooms/rm_x.tmj") << c.name;
        } else {
            EXPECT_TRUE(messages.empty()) << c.name << ":\n" << all;
        }
        EXPECT_EQ(loaded, c.want != Want::NotLoaded) << c.name << ":\n" << all;
        // The checks below are about the content of a room that loaded; a refused one is done
        // here.
        if (!loaded) continue;
        EXPECT_EQ(r.id, 5) << c.name;
        // A size that was reported and dropped must not reach the room, so both sides stay within
        // the limit whichever way the map got its size.
        EXPECT_LE(r.width, rt::kMaxRoomSide) << c.name;
        EXPECT_LE(r.height, rt::kMaxRoomSide) << c.name;
        EXPECT_EQ(r.view.x, 0) << c.name;  // a value out of bounds keeps the default
        EXPECT_EQ(r.backgrounds[0].y, 0) << c.name;
        // Some cases write their whole map themselves and have no "Good" layer. Where it exists,
        // its tiles [1, 0] must have survived the fault beside it, and 1 less the firstgid of 1
        // gives index 0.
        if (const rt::RoomLayer* good = r.layer("Good")) {
            ASSERT_EQ(good->tiles.size(), 2u) << c.name;
            EXPECT_EQ(good->tiles[0].index, 0) << c.name;
        }
        const rt::RoomLayer* bad = r.layer("Bad");
        EXPECT_EQ(bad != nullptr, c.want == Want::BadLayerKept) << c.name << ":\n" << all;
        if (bad) {
            EXPECT_TRUE(bad->instances.empty()) << c.name;  // a bad object is left out
        }
        // Code walking a layer can rely on tiles holding columns x rows entries, with layers of
        // other types having 0 for all three. The cast makes the product a size_t, so it is not
        // computed as an int.
        for (const rt::RoomLayer& l : r.layers)
            EXPECT_EQ(l.tiles.size(), static_cast<size_t>(l.columns) * l.rows) << c.name;
    }
}

// 4294967295 is 0xFFFFFFFF; without its top three bits it is 0x1FFFFFFF, and less the firstgid of
// 1 it is the index expected. 3758096385 is 0xE0000001, the same three bits on tile 1, so it gives
// 0. The loader does not compare the number with the size of the tile set, and therefore gives no
// message.
TEST(RoomLoader, ATileNumberOfAll32BitsKeepsItsNumberWithoutTheFlipBits) {
    rt::RoomData r;
    std::vector<rt::RoomMessage> messages;
    ASSERT_TRUE(rt::parse_room_json(hostile_map(tile_layer("2", "1", "4294967295, 3758096385")),
                                    "rooms/rm_x.tmj", r, messages));
    EXPECT_TRUE(messages.empty()) << all_messages(messages);
    const rt::RoomLayer* bad = r.layer("Bad");
    ASSERT_NE(bad, nullptr);
    ASSERT_EQ(bad->tiles.size(), 2u);
    EXPECT_EQ(bad->tiles[0].index, 0x1FFFFFFF - 1);  // left for the sheet to refuse
    EXPECT_EQ(bad->tiles[1].index, 0);
}

TEST(RoomLoader, FolderKeepsTheFirstOfRoomsSharingANumberAndLoadsGoodRoomsBesideBadOnes) {
    test::TempDir dir;
    auto write = [&](const char* name, const std::string& text) {
        // The stream is a temporary, destroyed at the end of the statement, so the file is written
        // and closed before the folder is read.
        std::ofstream(dir.path() / name) << text;
    };
    const std::string good = hostile_map("");
    // rm_b is written before rm_a, so the expected order below cannot come from the order of
    // writing alone. rm_a has number 5 too, but it is refused and so does not claim the number
    // ahead of rm_b.
    write("rm_b.tmj", good);                                       // number 5, kept
    write("rm_a.tmj", hostile_map(nested_groups(20000)));          // refused
    // 1e5 counts as a whole number, so this layer is refused for its size and not for its
    // spelling. The room still loads and competes for number 5.
    write("rm_c.tmj", hostile_map(tile_layer("1e5", "1e5", "")));  // loads without the layer
    write("rm_d.tmj", R"({"type": "map", "properties": [{"name": "room_id", "value": 6}],
                           "layers": {"Good": 1}})");              // refused
    // A map with no layers member loads as an empty room, unlike rm_d, whose layers member is
    // there but is no list.
    write("rm_e.tmj", R"({"type": "map", "properties": [{"name": "room_id", "value": 7}]})");
    write("notes.txt", good);  // not a room file

    std::vector<rt::RoomMessage> messages;
    const std::vector<rt::RoomData> rooms = rt::load_room_folder(dir.path().string(), messages);
    std::vector<std::string> names;
    for (const rt::RoomData& r : rooms) names.push_back(r.name);
    // Rooms come back sorted by file name. rm_c loaded by itself but lost its number to rm_b, so
    // it is missing here as well.
    EXPECT_EQ(names, (std::vector<std::string>{"rm_b", "rm_e"})) << all_messages(messages);
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_NE(rooms[0].layer("Good"), nullptr);

    // Collects the reasons given for one file. Messages carry the path with its folder, so just
    // the last part is compared.
    auto message_of = [&](const char* file) {
        std::string s;
        for (const auto& m : messages)
            if (std::filesystem::path(m.file).filename() == file) s += m.reason + "\n";
        return s;
    };
    EXPECT_NE(message_of("rm_a.tmj").find("nested more than"), std::string::npos);
    EXPECT_NE(message_of("rm_d.tmj").find("'layers' is not a list"), std::string::npos);
    // rm_c shares number 5 with rm_b, which comes first by name: both files are named.
    const std::string dup = message_of("rm_c.tmj");
    // rm_c also has a message about its oversized layer, so the text is searched for the clash
    // instead of being compared whole. The message belongs to the room that was dropped and gives
    // the path of the one that was kept; rm_b gets none.
    EXPECT_NE(dup.find("room_id 5"), std::string::npos) << dup;
    EXPECT_NE(dup.find((dir.path() / "rm_b.tmj").string()), std::string::npos) << dup;
    EXPECT_TRUE(message_of("rm_b.tmj").empty()) << message_of("rm_b.tmj");
    EXPECT_TRUE(message_of("rm_e.tmj").empty()) << message_of("rm_e.tmj");

    // A separate list, so that the count of one covers this call alone. A folder that cannot be
    // read gives no rooms and a message instead of an exception.
    std::vector<rt::RoomMessage> none;
    EXPECT_TRUE(rt::load_room_folder((dir.path() / "missing").string(), none).empty());
    ASSERT_EQ(none.size(), 1u);
    EXPECT_NE(none[0].reason.find("cannot read the folder"), std::string::npos);
}

TEST(RoomLoader, DevelopmentRoomLoadsWithoutMessages) {
    rt::RoomData r;
    std::vector<rt::RoomMessage> messages;
    // GAME_SOURCE_DIR has to be a string literal, since it is joined to the path at compile time.
    // The test therefore reads the room from the source tree, whatever folder it is run from.
    ASSERT_TRUE(rt::load_room_file(GAME_SOURCE_DIR "/rooms/rm_dev.tmj", r, messages))
        << all_messages(messages);
    // Loading may succeed with messages, as the tests above show, so an empty list is a stricter
    // demand: nothing in this room may be skipped or replaced by a default because of a fault.
    EXPECT_TRUE(messages.empty()) << all_messages(messages);
    EXPECT_EQ(r.id, 200);
    EXPECT_EQ(r.name, "rm_dev");
    EXPECT_EQ(r.width, 720);
    EXPECT_EQ(r.height, 404);
    const rt::RoomLayer* tiles = r.layer("Tiles_1");
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->tileset_sprite, "spr_dev_platform");
    const rt::RoomLayer* inst = r.layer("Instances");
    ASSERT_NE(inst, nullptr);
    bool any_settings = false;
    for (const auto& p : inst->instances) {
        // Finding "dev_" at position 0 means the kind starts with it, so a kind without that
        // prefix placed in this room fails the test by name.
        EXPECT_EQ(p.kind.rfind("dev_", 0), 0u) << p.kind;
        any_settings = any_settings || !p.settings.empty();
    }
    // At least one object must carry settings; without one, this room would load cleanly while
    // leaving the parsing of settings from a real file untried.
    EXPECT_TRUE(any_settings);
}

}  // namespace
