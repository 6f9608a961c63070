// Reads rooms from Tiled JSON maps (.tmj).
//
// Map properties: `room_id` (int, required), `room_width`, `room_height` (default: the map's
// size in tiles times its tile size), `view_enabled`, `view_visible`, `view_x`, `view_y`,
// `view_w`, `view_h`, `port_x`, `port_y`, `port_w`, `port_h`, `bg0_visible`, `bg0_sprite`,
// `bg0_x`, `bg0_y`, `bg0_htiled`, `bg0_vtiled` (and bg1_, bg2_), `clear_colour` ("#rrggbb"),
// `creation` (name of a creation routine).
// Object layers are instance layers; each object's `type` (or `class`) names its kind, its
// x and y are the instance's position, its rotation (clockwise in the editor) gives the angle,
// and its properties `xscale`, `yscale`, `alpha`, `blend` ("#rrggbb") and `settings`
// (one assignment `name = value` a line, applied in order) describe it.
// Tile layers read their tile set's `sprite` property for the image; layers carry a `depth`
// property. Layers nested in groups are read as if they stood at the top.
//
// Room files are untrusted input: sizes, tile numbers and nesting are bounded by the limits
// below, and whatever goes past them is reported and left out, never allocated or followed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/room_data.hpp"

namespace rt {

// --- Limits on what a room file may ask for ------------------------------------------------
constexpr int kMaxRoomSide = 32768;               // room, map and tile layer sides, pixels
constexpr int kMaxLayerTiles = 2'000'000;         // tiles in one tile layer (columns * rows)
constexpr int kMaxTileSide = 1024;                // a tile's width or height, pixels
constexpr int kMaxGroupDepth = 32;                // layer groups inside each other
constexpr int kMaxLayers = 1024;                  // layers in one room, groups looked through
constexpr double kMaxObjectCoordinate = 1 << 20;  // a placed instance's x and y, +-pixels
constexpr double kMaxObjectScale = 1024;          // a placed instance's xscale and yscale, +-
// Lists and objects inside each other anywhere in the file: enough for the deepest groups
// allowed and what a layer holds, so a map never comes near it.
constexpr int kMaxJsonNesting = 2 * kMaxGroupDepth + 64;
constexpr std::uintmax_t kMaxRoomFileBytes = 64u << 20;  // a room file's size, bytes

struct RoomMessage {
    std::string file;
    int object_id = 0;  // 0 for the room as a whole
    std::string reason;
    std::string text() const;  // "file: object N: reason"
};

// Parses a room file. Problems with single objects (no kind, a settings line that does not
// parse) are collected in `messages` and those objects are left out; a file that cannot be
// read or is not a map returns false.
bool load_room_file(const std::string& path, RoomData& out, std::vector<RoomMessage>& messages);
// Reads every `.tmj` file of a folder in file name order. Of rooms sharing a number the first
// by file name is kept; each later one is reported naming both files and left out.
std::vector<RoomData> load_room_folder(const std::string& dir, std::vector<RoomMessage>& messages);
bool parse_room_json(const std::string& text, const std::string& file_name, RoomData& out,
                     std::vector<RoomMessage>& messages);

// Parses one settings text (lines of `name = value`). Bad lines go to `errors` as
// (line number, reason) and are left out.
std::vector<Setting> parse_settings(const std::string& text,
                                    std::vector<std::pair<int, std::string>>& errors);
// Parses a single value; returns false and fills `error` when it does not parse.
bool parse_setting_value(const std::string& text, SettingValue& out, std::string& error);

}  // namespace rt
