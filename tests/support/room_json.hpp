// A small room written in code as a Tiled map: placed objects with their class, position,
// horizontal scale and settings, read through the room loader as a room file would be.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/room_data.hpp"
#include "runtime/room_loader.hpp"
#include "runtime/world.hpp"

namespace test {

struct PlacedObject {
    std::string kind;
    double x = 0, y = 0;
    std::string settings = {};  // one assignment a line
    double xscale = 1;
    double yscale = 1;  // written only when not 1
};

inline std::string json_quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// The map text of a room `w` by `h` px numbered `id` holding `objects` in one instance layer.
inline std::string room_json(int id, int w, int h, const std::vector<PlacedObject>& objects) {
    std::string o;
    int n = 1;
    for (const PlacedObject& p : objects) {
        if (!o.empty()) o += ",";
        o += "{\"id\":" + std::to_string(n++) + ",\"type\":" + json_quote(p.kind) +
             ",\"x\":" + std::to_string(p.x) + ",\"y\":" + std::to_string(p.y) +
             ",\"point\":true,\"properties\":[{\"name\":\"xscale\",\"type\":\"float\",\"value\":" +
             std::to_string(p.xscale) + "}";
        if (p.yscale != 1)
            o += ",{\"name\":\"yscale\",\"type\":\"float\",\"value\":" + std::to_string(p.yscale) +
                 "}";
        if (!p.settings.empty())
            o += ",{\"name\":\"settings\",\"type\":\"string\",\"value\":" + json_quote(p.settings) +
                 "}";
        o += "]}";
    }
    return "{\"type\":\"map\",\"orientation\":\"orthogonal\",\"infinite\":false,\"width\":" +
           std::to_string(w / 8) + ",\"height\":" + std::to_string(h / 8) +
           ",\"tilewidth\":8,\"tileheight\":8,\"properties\":[{\"name\":\"room_id\",\"type\":"
           "\"int\",\"value\":" +
           std::to_string(id) +
           "}],\"layers\":[{\"type\":\"objectgroup\",\"name\":\"Instances\","
           "\"objects\":[" +
           o + "]}]}";
}

// Adds that room to `world` and enters it. Returns false when it did not load.
inline bool enter_room(rt::World& world, const std::vector<PlacedObject>& objects, int w = 800,
                       int h = 300, const std::string& file = "rm_test.tmj") {
    rt::RoomData room;
    std::vector<rt::RoomMessage> problems;
    const bool ok = rt::parse_room_json(room_json(950, w, h, objects), file, room, problems);
    EXPECT_TRUE(ok);
    for (const rt::RoomMessage& m : problems) ADD_FAILURE() << m.text();
    if (!ok) return false;
    world.add_room(room);
    return world.start_room(room.id);
}

}  // namespace test
