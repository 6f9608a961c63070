// Room descriptions as read from room files: size, view, backgrounds, layers, placed instances
// and their settings. Kinds and sprites are named here; the world resolves names to numbers
// when it enters the room.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "runtime/graphics.hpp"
#include "runtime/types.hpp"

namespace rt {

// The value of one setting. Written in room files as:
//   12, -0.5           a number
//   "10101010"         a string
//   MODE_REST          a named constant (an upper-case name the game registers)
//   canfiremax         the current value of another field of the same instance
//   global.name        a global
//   skill(a, b, c)     a, b or c for skill 0, 1 or 2 (each itself any value above)
struct SettingValue {
    enum class Type { Number, String, Constant, Field, Global, Skill };
    Type type = Type::Number;
    double number = 0;
    std::string text;                   // string, constant, field or global name
    std::vector<SettingValue> choices;  // Skill: three values
};

// One assignment `target = value`. The target is a field of the instance (`hits`), a field of
// an instance the instance keeps in one of its fields (`myView.maxDist`), or a global
// (`global.obstacle_next_max`).
struct Setting {
    std::string target;
    SettingValue value;
    int line = 0;  // line within the settings text, for messages
};

struct PlacedInstance {
    int object_id = 0;  // the room file's object id, named in messages
    std::string kind;
    double x = 0, y = 0;
    double xscale = 1, yscale = 1, angle = 0;
    Rgb blend = kWhite;
    double alpha = 1;
    std::vector<Setting> settings;
};

struct Tile {
    int index = -1;  // tile number within the tile set, -1 empty
};

struct RoomLayer {
    enum class Type { Instances, Tiles, Background };
    Type type = Type::Instances;
    std::string name;
    int depth = 0;
    bool visible = true;
    std::vector<PlacedInstance> instances;  // Instances
    std::string tileset_sprite;             // Tiles: the sprite whose frame 0 is the tile sheet;
                                            // Background: the image layer's sprite
    int tile_w = 8, tile_h = 8, columns = 0, rows = 0;
    std::vector<Tile> tiles;  // Tiles: rows * columns, row-major
};

struct Background {
    bool visible = false;
    std::string sprite;  // empty: none
    double x = 0, y = 0;
    bool htiled = false, vtiled = false;
};

struct RoomData {
    RoomId id = kNone;
    std::string name;
    std::string file;  // where it was read from, named in messages
    int width = 360, height = 202;
    View view;
    std::array<Background, 3> backgrounds;
    Rgb clear_colour = kBlack;
    std::vector<RoomLayer> layers;  // in file order
    std::string creation;           // name of the room's creation routine, empty for none

    RoomLayer* layer(const std::string& layer_name);
    const RoomLayer* layer(const std::string& layer_name) const;
};

}  // namespace rt
