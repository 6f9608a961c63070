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
#pragma once

#include <string>
#include <vector>

#include "runtime/room_data.hpp"

namespace rt {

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
bool parse_room_json(const std::string& text, const std::string& file_name, RoomData& out,
                     std::vector<RoomMessage>& messages);

// Parses one settings text (lines of `name = value`). Bad lines go to `errors` as
// (line number, reason) and are left out.
std::vector<Setting> parse_settings(const std::string& text,
                                    std::vector<std::pair<int, std::string>>& errors);
// Parses a single value; returns false and fills `error` when it does not parse.
bool parse_setting_value(const std::string& text, SettingValue& out, std::string& error);

}  // namespace rt
