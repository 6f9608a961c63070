// Reads rooms out of Tiled JSON maps. Every value is type-checked before use, so a file that
// is not what it should be gives messages, never an exception or a crash.
#include "runtime/room_loader.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

namespace rt {

namespace {

using nlohmann::json;

// Tiled keeps the flip flags (horizontal, vertical, diagonal) in a gid's top bits.
constexpr uint64_t kGidFlipBits = 0xE0000000u;
// A layer without a `depth` property: the first layer of the file gets kFirstLayerDepth and
// each later one kLayerDepthStep less, so later layers draw in front.
constexpr int kFirstLayerDepth = 1000;
constexpr int kLayerDepthStep = 100;
// Map properties naming the three background slots: bg0_..., bg1_..., bg2_...
constexpr int kBackgroundSlots = 3;

// A member of a JSON object, or nullptr when `j` is no object or lacks it.
const json* member(const json& j, const char* key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

std::string string_member(const json& j, const char* key) {
    const json* m = member(j, key);
    return m && m->is_string() ? m->get<std::string>() : std::string();
}

// A finite number; `out` is left alone otherwise (a number too large for a double reads as
// infinite).
bool as_number(const json& j, double& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d)) return false;
    out = d;
    return true;
}

// A whole number in int range (Tiled's int, or a float that holds a whole number).
bool as_int(const json& j, int& out) {
    double d;
    if (!as_number(j, d) || d != std::floor(d) || d < INT_MIN || d > INT_MAX) return false;
    out = static_cast<int>(d);
    return true;
}

int int_member(const json& j, const char* key, int fallback) {
    const json* m = member(j, key);
    int v;
    return m && as_int(*m, v) ? v : fallback;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb", or Tiled's "#aarrggbb" whose alpha is dropped.
bool parse_colour(const std::string& s, Rgb& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    const size_t first = s.size() == 9 ? 3 : 1;
    for (size_t i = 1; i < s.size(); ++i)
        if (hex_digit(s[i]) < 0) return false;
    auto byte = [&](size_t at) {
        return static_cast<uint8_t>(hex_digit(s[at]) * 16 + hex_digit(s[at + 1]));
    };
    out = Rgb{byte(first), byte(first + 2), byte(first + 4)};
    return true;
}

// Reads one entry of a Tiled `properties` list into the setter matching the value's type;
// each returns false with a reason when the value has the wrong type.
struct PropertyReader {
    const json& value;
    std::string name;
    std::string& error;

    bool wrong(const char* want) {
        error = "property '" + name + "' must be " + want + ", not " + value.type_name();
        return false;
    }
    bool number(double& out) { return as_number(value, out) || wrong("a number"); }
    // A number from -limit to limit.
    bool number_within(double& out, double limit) {
        double d = 0;
        if (!number(d)) return false;
        if (std::abs(d) > limit) {
            const std::string whole = std::to_string(static_cast<long long>(limit));
            error = "property '" + name + "' must be from -" + whole + " to " + whole;
            return false;
        }
        out = d;
        return true;
    }
    bool integer(int& out) { return as_int(value, out) || wrong("a whole number"); }
    bool boolean(bool& out) {
        if (!value.is_boolean()) return wrong("a bool");
        out = value.get<bool>();
        return true;
    }
    bool text(std::string& out) {
        if (!value.is_string()) return wrong("a string");
        out = value.get<std::string>();
        return true;
    }
    bool colour(Rgb& out) {
        if (!value.is_string()) return wrong("a colour");
        const std::string s = value.get<std::string>();
        if (s.empty()) return true;  // Tiled's unset colour keeps the default
        if (parse_colour(s, out)) return true;
        error = "property '" + name + "' is not a colour \"#rrggbb\": '" + s + "'";
        return false;
    }
};

// The deepest nesting of lists and objects in `text`, counted until it passes `limit`
// (brackets inside strings do not count). Runs before parsing, so that a hostile file never
// reaches the JSON library's recursive copies, comparisons and printing.
int json_nesting(const std::string& text, int limit) {
    int depth = 0, deepest = 0;
    bool in_string = false;
    for (size_t i = 0; i < text.size() && deepest <= limit; ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// Calls fn(PropertyReader&) for each well-formed entry of j's `properties`; fn returns false
// with the reader's error set on a problem. Returns false at the first problem.
template <typename Fn>
bool each_property(const json& j, std::string& error, Fn fn) {
    const json* props = member(j, "properties");
    if (!props) return true;
    if (!props->is_array()) {
        error = "properties are not a list";
        return false;
    }
    for (const json& p : *props) {
        const json* name = member(p, "name");
        const json* value = member(p, "value");
        if (!name || !name->is_string() || !value) {
            error = "a property has no name or no value";
            return false;
        }
        PropertyReader r{*value, name->get<std::string>(), error};
        if (!fn(r)) return false;
    }
    return true;
}

class MapReader {
  public:
    MapReader(const std::string& file, RoomData& out, std::vector<RoomMessage>& messages)
        : file_(file), room_(out), messages_(messages) {}

    bool read(const json& map) {
        if (!map.is_object()) return fail("not a Tiled map (the file holds no JSON object)");
        const std::string type = string_member(map, "type");
        if (!type.empty() && type != "map") return fail("not a Tiled map (type '" + type + "')");

        room_ = RoomData{};
        room_.file = file_;
        room_.name = std::filesystem::path(file_).stem().string();
        map_tile_w_ = tile_side(map, "tilewidth", map_tile_w_, "the map's ");
        map_tile_h_ = tile_side(map, "tileheight", map_tile_h_, "the map's ");
        const int tiles_w = tile_count(map, "width", "the map's ");
        const int tiles_h = tile_count(map, "height", "the map's ");
        if (tiles_w > 0 && tiles_h > 0) {
            // 64-bit: a side of up to INT_MAX tiles times a tile side never overflows.
            const int64_t w = int64_t{tiles_w} * map_tile_w_, h = int64_t{tiles_h} * map_tile_h_;
            if (w > kMaxRoomSide || h > kMaxRoomSide)
                return fail("the map is " + std::to_string(w) + " by " + std::to_string(h) +
                            " pixels; a room is at most " + std::to_string(kMaxRoomSide) +
                            " pixels a side");
            room_.width = static_cast<int>(w);
            room_.height = static_cast<int>(h);
        }
        map_w_ = room_.width;
        map_h_ = room_.height;
        if (!read_map_properties(map)) return false;
        read_tilesets(map);
        if (const json* layers = member(map, "layers")) {
            if (!layers->is_array()) return fail("'layers' is not a list");
            read_layers(*layers, true, 0);
        }
        return true;
    }

  private:
    struct Tileset {
        int firstgid = 1;
        std::string sprite;
        int tile_w = 0, tile_h = 0;
    };

    bool fail(const std::string& reason) {
        note(0, reason);
        return false;
    }
    void note(int object_id, const std::string& reason) {
        messages_.push_back(RoomMessage{file_, object_id, reason});
    }

    // A tile side from j's `key`: `fallback` when there is none; reported and `fallback` when
    // it is no whole number from 1 to kMaxTileSide.
    int tile_side(const json& j, const char* key, int fallback, const std::string& where) {
        const json* m = member(j, key);
        int v = 0;
        if (!m || (as_int(*m, v) && v >= 1 && v <= kMaxTileSide)) return m ? v : fallback;
        note(0, where + "'" + key + "' must be a whole number of pixels from 1 to " +
                    std::to_string(kMaxTileSide));
        return fallback;
    }

    // A count of tiles from j's `key`: 0 when there is none; reported and -1 when it is no
    // whole number from 0 to INT_MAX.
    int tile_count(const json& j, const char* key, const std::string& where) {
        const json* m = member(j, key);
        int v = 0;
        if (!m || (as_int(*m, v) && v >= 0)) return v;
        note(0, where + "'" + key + "' must be a whole number of tiles");
        return -1;
    }

    bool read_map_properties(const json& map) {
        using Setter = std::function<bool(PropertyReader&)>;
        // View and port numbers stay within a room's side of the origin.
        auto num = [](double& d) {
            return Setter([&d](PropertyReader& p) { return p.number_within(d, kMaxRoomSide); });
        };
        auto whole = [](int& i) {
            return Setter([&i](PropertyReader& p) { return p.integer(i); });
        };
        auto flag = [](bool& b) {
            return Setter([&b](PropertyReader& p) { return p.boolean(b); });
        };
        bool have_id = false;
        View& v = room_.view;
        const std::pair<const char*, Setter> setters[] = {
            {"room_id", [&](PropertyReader& p) { return have_id = p.integer(room_.id); }},
            {"room_width", whole(room_.width)},
            {"room_height", whole(room_.height)},
            {"view_enabled", flag(v.enabled)},
            {"view_visible", flag(v.visible)},
            {"view_x", num(v.x)},
            {"view_y", num(v.y)},
            {"view_w", num(v.w)},
            {"view_h", num(v.h)},
            {"port_x", num(v.port_x)},
            {"port_y", num(v.port_y)},
            {"port_w", num(v.port_w)},
            {"port_h", num(v.port_h)},
            {"clear_colour", [&](PropertyReader& p) { return p.colour(room_.clear_colour); }},
            {"creation", [&](PropertyReader& p) { return p.text(room_.creation); }},
        };
        std::string error;
        auto prop = [&](PropertyReader& p) {
            const std::string& n = p.name;
            bool ok = true;
            for (const auto& [name, set] : setters)
                if (n == name) ok = set(p);
            if (n.size() > 4 && n.compare(0, 2, "bg") == 0 && n[3] == '_' && n[2] >= '0' &&
                n[2] < '0' + kBackgroundSlots)
                ok = background_property(p, room_.backgrounds[n[2] - '0'], n.substr(4));
            // Any other property is the author's own and is left alone.
            if (!ok) {
                note(0, error);  // the value keeps its default and reading goes on
                error.clear();
            }
            return true;
        };
        if (!each_property(map, error, prop)) note(0, error);
        if (!have_id) return fail("the map has no whole-number property 'room_id'");
        if (room_.width <= 0 || room_.height <= 0 || room_.width > kMaxRoomSide ||
            room_.height > kMaxRoomSide) {
            note(0, "the room size must be from 1 to " + std::to_string(kMaxRoomSide) +
                        " pixels a side");
            room_.width = map_w_;
            room_.height = map_h_;
        }
        return true;
    }

    static bool background_property(PropertyReader& p, Background& b, const std::string& what) {
        if (what == "visible") return p.boolean(b.visible);
        if (what == "sprite") return p.text(b.sprite);
        if (what == "x") return p.number_within(b.x, kMaxRoomSide);
        if (what == "y") return p.number_within(b.y, kMaxRoomSide);
        if (what == "htiled") return p.boolean(b.htiled);
        if (what == "vtiled") return p.boolean(b.vtiled);
        return true;
    }

    void read_tilesets(const json& map) {
        const json* sets = member(map, "tilesets");
        if (!sets || !sets->is_array()) return;
        for (const json& s : *sets) {
            Tileset t;
            const std::string name = string_member(s, "name");
            const std::string where = "tile set '" + name + "': ";
            if (const json* first = member(s, "firstgid");
                first && !(as_int(*first, t.firstgid) && t.firstgid >= 1)) {
                note(0, where + "'firstgid' must be a whole number from 1; its tiles are left out");
                t.firstgid = 0;  // matches no tile
            }
            const std::string source = string_member(s, "source");
            if (!source.empty()) {
                note(0, "tile set '" + source + "' is a separate file: embed it in the map");
            } else {
                t.tile_w = tile_side(s, "tilewidth", map_tile_w_, where);
                t.tile_h = tile_side(s, "tileheight", map_tile_h_, where);
                std::string error;
                bool found = false;
                each_property(s, error, [&](PropertyReader& p) {
                    if (p.name != "sprite") return true;
                    found = true;
                    return p.text(t.sprite);
                });
                if (!error.empty())
                    note(0, "tile set '" + name + "': " + error);
                else if (!found || t.sprite.empty())
                    note(0, "tile set '" + name + "' has no property 'sprite' naming its sheet");
            }
            tilesets_.push_back(std::move(t));
        }
        // By firstgid, for tileset_of's search; of equal ones the first in the file wins.
        by_firstgid_.clear();
        for (const Tileset& t : tilesets_)
            if (t.firstgid >= 1) by_firstgid_.push_back(&t);
        std::stable_sort(
            by_firstgid_.begin(), by_firstgid_.end(),
            [](const Tileset* a, const Tileset* b) { return a->firstgid < b->firstgid; });
    }

    // The tile set holding `gid` (flip bits already stripped): the one with the greatest
    // firstgid not above it. A binary search, as it runs for every tile of every layer.
    const Tileset* tileset_of(uint64_t gid) const {
        auto after = std::upper_bound(
            by_firstgid_.begin(), by_firstgid_.end(), gid,
            [](uint64_t g, const Tileset* t) { return g < static_cast<uint64_t>(t->firstgid); });
        if (after == by_firstgid_.begin()) return nullptr;
        const int firstgid = (*std::prev(after))->firstgid;
        // The first in the file of those sharing that firstgid.
        auto first = std::lower_bound(by_firstgid_.begin(), after, firstgid,
                                      [](const Tileset* t, int f) { return t->firstgid < f; });
        return *first;
    }

    // Reads a list of layers standing `depth` groups deep; runs for the map's list and for
    // each group's, recursing at most kMaxGroupDepth deep.
    void read_layers(const json& layers, bool visible, int depth) {
        for (const json& l : layers) {
            const std::string type = string_member(l, "type");
            const json* vis = member(l, "visible");
            const bool shown = visible && !(vis && vis->is_boolean() && !vis->get<bool>());
            if (type == "group") {
                const std::string where = "group '" + string_member(l, "name") + "': ";
                const json* inner = member(l, "layers");
                if (!inner) continue;
                if (!inner->is_array())
                    note(0, where + "'layers' is not a list");
                else if (depth >= kMaxGroupDepth)
                    note(0, where + "groups are nested more than " +
                                std::to_string(kMaxGroupDepth) +
                                " deep; the layers inside are left out");
                else
                    read_layers(*inner, shown, depth + 1);
                continue;
            }
            if (position_ == kMaxLayers) {
                note(0, "more than " + std::to_string(kMaxLayers) +
                            " layers; the later ones are left out");
                ++position_;
            }
            if (position_ > kMaxLayers) return;
            RoomLayer out;
            out.name = string_member(l, "name");
            out.visible = shown;
            out.depth = kFirstLayerDepth - kLayerDepthStep * position_++;
            const std::string where = "layer '" + out.name + "': ";
            std::string error;
            each_property(l, error, [&](PropertyReader& p) {
                return p.name != "depth" || p.integer(out.depth);
            });
            if (!error.empty()) note(0, where + error);

            bool ok = true;
            if (type == "objectgroup") {
                out.type = RoomLayer::Type::Instances;
                read_objects(l, out);
            } else if (type == "tilelayer") {
                out.type = RoomLayer::Type::Tiles;
                ok = read_tiles(l, out, where);
            } else if (type == "imagelayer") {
                out.type = RoomLayer::Type::Background;
                error.clear();
                each_property(l, error, [&](PropertyReader& p) {
                    return p.name != "sprite" || p.text(out.tileset_sprite);
                });
                if (!error.empty()) note(0, where + error);
            } else {
                note(0, where + "unknown layer type '" + type + "'");
                ok = false;
            }
            if (ok) room_.layers.push_back(std::move(out));
        }
    }

    void read_objects(const json& layer, RoomLayer& out) {
        const json* objects = member(layer, "objects");
        if (!objects || !objects->is_array()) return;
        for (const json& o : *objects) {
            PlacedInstance p;
            if (read_object(o, p)) out.instances.push_back(std::move(p));
        }
    }

    bool read_object(const json& o, PlacedInstance& p) {
        p.object_id = int_member(o, "id", 0);
        p.kind = string_member(o, "type");
        if (p.kind.empty()) p.kind = string_member(o, "class");
        if (p.kind.empty()) {
            note(p.object_id, "object has no kind (set its class to a kind name)");
            return false;
        }
        const json* x = member(o, "x");
        const json* y = member(o, "y");
        const json* rotation = member(o, "rotation");
        double r = 0;
        if ((x && !as_number(*x, p.x)) || (y && !as_number(*y, p.y)) ||
            (rotation && !as_number(*rotation, r))) {
            note(p.object_id, "position or rotation is not a number");
            return false;
        }
        if (std::abs(p.x) > kMaxObjectCoordinate || std::abs(p.y) > kMaxObjectCoordinate) {
            note(p.object_id, "position is more than " +
                                  std::to_string(static_cast<int>(kMaxObjectCoordinate)) +
                                  " pixels from the room's origin");
            return false;
        }
        p.angle = r == 0 ? 0 : -r;  // the editor turns clockwise, the game counterclockwise
        std::string error, settings;
        const bool props_ok = each_property(o, error, [&](PropertyReader& pr) {
            if (pr.name == "xscale") return pr.number(p.xscale);
            if (pr.name == "yscale") return pr.number(p.yscale);
            if (pr.name == "alpha") return pr.number(p.alpha);
            if (pr.name == "blend") return pr.colour(p.blend);
            if (pr.name == "settings") return pr.text(settings);
            return true;
        });
        if (!props_ok) {
            note(p.object_id, error);
            return false;
        }
        if (std::abs(p.xscale) > kMaxObjectScale || std::abs(p.yscale) > kMaxObjectScale) {
            note(p.object_id, "xscale and yscale must be from " +
                                  std::to_string(static_cast<int>(-kMaxObjectScale)) + " to " +
                                  std::to_string(static_cast<int>(kMaxObjectScale)));
            return false;
        }
        std::vector<std::pair<int, std::string>> errors;
        p.settings = parse_settings(settings, errors);
        for (const auto& [line, reason] : errors)
            note(p.object_id, "settings line " + std::to_string(line) + ": " + reason);
        return errors.empty();
    }

    // The gid of one entry of a tile list, flip bits stripped; false when it is none.
    static bool gid_of(const json& g, uint64_t& gid) {
        if (!g.is_number_unsigned()) return false;
        gid = g.get<uint64_t>();
        if (gid > UINT32_MAX) return false;
        gid &= ~kGidFlipBits;
        return true;
    }

    bool read_tiles(const json& layer, RoomLayer& out, const std::string& where) {
        const json* data = member(layer, "data");
        if (!data || !data->is_array()) {
            note(0, where + "no tile list: save the map finite, with tile layer format CSV");
            return false;
        }
        out.columns = tile_count(layer, "width", where);
        out.rows = tile_count(layer, "height", where);
        if (out.columns < 0 || out.rows < 0) return false;
        // The layer's tile set is the one of its first tile (or the map's only one).
        const Tileset* set = tilesets_.size() == 1 ? &tilesets_[0] : nullptr;
        for (const json& g : *data) {
            uint64_t gid;
            if (gid_of(g, gid) && gid != 0 && tileset_of(gid)) {
                set = tileset_of(gid);
                break;
            }
        }
        out.tile_w = map_tile_w_;
        out.tile_h = map_tile_h_;
        if (set) {
            out.tileset_sprite = set->sprite;
            if (set->tile_w > 0) out.tile_w = set->tile_w;
            if (set->tile_h > 0) out.tile_h = set->tile_h;
        }
        // 64-bit: columns and rows are at most INT_MAX, tile sides at most kMaxTileSide.
        const int64_t count = int64_t{out.columns} * out.rows;
        const int64_t w = int64_t{out.columns} * out.tile_w, h = int64_t{out.rows} * out.tile_h;
        if (w > kMaxRoomSide || h > kMaxRoomSide || count > kMaxLayerTiles) {
            note(0, where + std::to_string(out.columns) + " by " + std::to_string(out.rows) +
                        " tiles (" + std::to_string(w) + " by " + std::to_string(h) +
                        " pixels) is too large: a tile layer is at most " +
                        std::to_string(kMaxRoomSide) + " pixels a side and " +
                        std::to_string(kMaxLayerTiles) + " tiles; the layer is left out");
            return false;
        }
        // Only a full list is read, so a layer's tiles never take more memory than the file.
        if (data->size() != static_cast<size_t>(count)) {
            note(0, where + "holds " + std::to_string(data->size()) + " tiles, not " +
                        std::to_string(count) + "; the layer is left out");
            return false;
        }
        out.tiles.assign(static_cast<size_t>(count), Tile{});
        bool bad_gid = false, mixed = false;
        for (size_t i = 0; i < out.tiles.size(); ++i) {
            uint64_t gid;
            if (!gid_of((*data)[i], gid)) {
                bad_gid = true;
            } else if (gid != 0) {
                const Tileset* t = tileset_of(gid);
                if (!t)
                    bad_gid = true;
                else if (t != set)
                    mixed = true;
                else
                    out.tiles[i].index = static_cast<int>(gid - static_cast<uint64_t>(t->firstgid));
            }
        }
        if (bad_gid) note(0, where + "some tiles are not tile numbers of the map's tile sets");
        if (mixed) note(0, where + "uses more than one tile set; tiles of the others are left out");
        return true;
    }

    const std::string& file_;
    RoomData& room_;
    std::vector<RoomMessage>& messages_;
    std::vector<Tileset> tilesets_;
    std::vector<const Tileset*> by_firstgid_;  // tilesets_ with a usable firstgid, ascending
    int map_tile_w_ = 8, map_tile_h_ = 8;
    int map_w_ = 0, map_h_ = 0;  // the room size the map's tiles give
    int position_ = 0;           // the next layer's place in the file, groups looked through
};

}  // namespace

std::string RoomMessage::text() const {
    if (object_id == 0) return file + ": " + reason;
    return file + ": object " + std::to_string(object_id) + ": " + reason;
}

bool parse_room_json(const std::string& text, const std::string& file_name, RoomData& out,
                     std::vector<RoomMessage>& messages) {
    if (json_nesting(text, kMaxJsonNesting) > kMaxJsonNesting) {
        messages.push_back(RoomMessage{
            file_name, 0,
            "lists and objects are nested more than " + std::to_string(kMaxJsonNesting) + " deep"});
        return false;
    }
    json map;
    try {
        map = json::parse(text);
    } catch (const json::exception& e) {
        // e.what() reads "[json.exception.parse_error.101] parse error at line 3, ...".
        std::string why = e.what();
        if (const size_t cut = why.find("] "); cut != std::string::npos) why.erase(0, cut + 2);
        messages.push_back(RoomMessage{file_name, 0, "not valid JSON: " + why});
        return false;
    } catch (const std::exception& e) {  // out of memory
        messages.push_back(RoomMessage{file_name, 0, std::string("cannot be read: ") + e.what()});
        return false;
    }
    MapReader reader(file_name, out, messages);
    try {
        return reader.read(map);
    } catch (const std::exception& e) {  // not expected: every value and size is checked
        messages.push_back(RoomMessage{file_name, 0, std::string("unreadable map: ") + e.what()});
        return false;
    }
}

bool load_room_file(const std::string& path, RoomData& out, std::vector<RoomMessage>& messages) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        messages.push_back(RoomMessage{path, 0, "no such file"});
        return false;
    }
    if (const std::uintmax_t size = std::filesystem::file_size(path, ec);
        !ec && size > kMaxRoomFileBytes) {
        messages.push_back(RoomMessage{path, 0,
                                       "holds " + std::to_string(size) +
                                           " bytes; a room file is at most " +
                                           std::to_string(kMaxRoomFileBytes)});
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        messages.push_back(RoomMessage{path, 0, "cannot be read"});
        return false;
    }
    return parse_room_json(text, path, out, messages);
}

std::vector<RoomData> load_room_folder(const std::string& dir, std::vector<RoomMessage>& messages) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".tmj") files.push_back(it->path());
    if (ec) messages.push_back(RoomMessage{dir, 0, "cannot read the folder: " + ec.message()});
    // File name order, so which of two rooms sharing a number is kept never depends on the
    // order the file system lists them in.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
    std::vector<RoomData> rooms;
    for (const auto& f : files) {
        RoomData room;
        if (!load_room_file(f.string(), room, messages)) continue;
        auto same = std::find_if(rooms.begin(), rooms.end(),
                                 [&](const RoomData& r) { return r.id == room.id; });
        if (same != rooms.end()) {
            messages.push_back(RoomMessage{room.file, 0,
                                           "room_id " + std::to_string(room.id) +
                                               " is also the number of " + same->file +
                                               ", which comes first by file name and is kept; "
                                               "this room is left out"});
            continue;
        }
        rooms.push_back(std::move(room));
    }
    return rooms;
}

}  // namespace rt
