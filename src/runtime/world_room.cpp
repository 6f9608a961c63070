// Rooms: the room list and order, and entering a room.
#include <algorithm>

#include "runtime/world.hpp"

namespace rt {

// A negative number is reported and the room dropped. A room whose number is already known is
// replaced in place and keeps its position in the order.
void World::add_room(RoomData room) {
    const RoomId id = room.id;
    if (id < 0) {
        report((room.file.empty() ? room.name : room.file) + ": room has no number");
        return;
    }
    const bool is_new = rooms_.count(id) == 0;
    rooms_[id] = std::move(room);
    if (is_new) {
        room_order_.push_back(id);
        // Once set_room_order has run, a new room goes to the end instead: after the order 5, 2,
        // adding room 3 gives 5, 2, 3, where the default order would be 2, 3, 5.
        if (!custom_order_) std::sort(room_order_.begin(), room_order_.end());
    }
}

const RoomData* World::room_data(RoomId id) const {
    auto it = rooms_.find(id);
    return it == rooms_.end() ? nullptr : &it->second;
}

RoomData* World::room_data_mut(RoomId id) {
    auto it = rooms_.find(id);
    return it == rooms_.end() ? nullptr : &it->second;
}

// The map is walked by rising number, so when rooms share a name the lowest number wins.
RoomId World::find_room(const std::string& name) const {
    for (const auto& [id, r] : rooms_)
        if (r.name == name) return id;
    return kNone;
}

// Unknown numbers and repeats are dropped: with rooms 1 to 4, the order 3, 9, 3, 1 becomes 3, 1,
// 2, 4.
void World::set_room_order(std::vector<RoomId> order) {
    room_order_.clear();
    for (RoomId id : order)
        if (rooms_.count(id) &&
            std::find(room_order_.begin(), room_order_.end(), id) == room_order_.end())
            room_order_.push_back(id);
    // Rooms the order leaves out keep their place after it, by number.
    for (const auto& [id, r] : rooms_)
        if (std::find(room_order_.begin(), room_order_.end(), id) == room_order_.end())
            room_order_.push_back(id);
    custom_order_ = true;
}

// An id that is not in the order gives kNone, just as the last room does.
RoomId World::room_next(RoomId id) const {
    auto it = std::find(room_order_.begin(), room_order_.end(), id);
    if (it == room_order_.end() || ++it == room_order_.end()) return kNone;
    return *it;
}

RoomId World::room_previous(RoomId id) const {
    auto it = std::find(room_order_.begin(), room_order_.end(), id);
    if (it == room_order_.end() || it == room_order_.begin()) return kNone;
    return *--it;
}

void World::add_room_routine(const std::string& name, RoomRoutine fn) {
    room_routines_[name] = std::move(fn);
}

TileLayerState* World::tile_layer(const std::string& name) {
    for (TileLayerState& t : tile_layers)
        if (t.name == name) return &t;
    return nullptr;
}

// Only records the request, so the current room runs on; a later request in the same frame
// replaces this one.
bool World::goto_room(RoomId id) {
    if (!rooms_.count(id)) {
        report("no room numbered " + std::to_string(id));
        return false;
    }
    pending_room_ = id;
    return true;
}

bool World::start_room(RoomId id) {
    auto it = rooms_.find(id);
    if (it == rooms_.end()) {
        report("no room numbered " + std::to_string(id));
        return false;
    }
    const RoomData& rd = it->second;
    const std::string where = rd.file.empty() ? rd.name : rd.file;
    clear_instances();
    input_->release_room_keys();  // the touch controls of the room before go with it
    // Cleared before any create runs, so that a goto_room made while the new room starts stays
    // pending and is seen by the check before the room-start events.
    pending_room_ = kNone;
    room_ = id;
    set_room_size(rd.width, rd.height);
    view = rd.view;
    clear_colour = rd.clear_colour;
    // An empty name means no sprite and is silent; an unknown one is reported, and the room still
    // starts without it.
    auto sprite_named = [&](const std::string& name) -> SpriteId {
        if (name.empty()) return kNone;
        SpriteId s = sprites_.find(name);
        if (s == kNone) report(where + ": unknown sprite '" + name + "'");
        return s;
    };
    for (size_t b = 0; b < backgrounds.size(); ++b) {
        const Background& src = rd.backgrounds[b];
        backgrounds[b] = BackgroundState{
            src.visible, sprite_named(src.sprite), src.x, src.y, src.htiled, src.vtiled};
    }
    tile_layers.clear();
    for (const RoomLayer& l : rd.layers) {
        if (l.type != RoomLayer::Type::Tiles) continue;
        TileLayerState t;
        t.name = l.name;
        t.depth = l.depth;
        t.visible = l.visible;
        t.tileset = sprite_named(l.tileset_sprite);
        t.tile_w = l.tile_w;
        t.tile_h = l.tile_h;
        t.columns = l.columns;
        t.rows = l.rows;
        // Cells without a listed tile stay -1: a 3 by 2 layer listing four tiles keeps -1 in its
        // last two cells. A negative side counts as 0.
        t.tiles.assign(
            static_cast<size_t>(std::max(0, l.columns)) * static_cast<size_t>(std::max(0, l.rows)),
            -1);
        // Tiles the sheet does not hold are reported and left empty.
        const int64_t on_sheet = tiles_on_sheet(t);
        int64_t off_sheet = 0;
        for (size_t i = 0; i < t.tiles.size() && i < l.tiles.size(); ++i) {
            const int idx = l.tiles[i].index;
            // Without a tileset the sheet count is 0, so the test is skipped and the indices are
            // kept. With 12 tiles on the sheet, index 11 is kept and 12 leaves its cell at -1.
            if (t.tileset != kNone && idx >= on_sheet) {
                ++off_sheet;
                continue;
            }
            t.tiles[i] = idx;
        }
        if (off_sheet > 0)
            report(where + ": layer '" + l.name + "': " + std::to_string(off_sheet) +
                   " tiles lie beyond the " + std::to_string(on_sheet) + " tiles of sheet '" +
                   l.tileset_sprite + "' and are left out");
        tile_layers.push_back(std::move(t));
    }

    // Every placed instance exists before any create runs.
    struct Placed {
        // A handle, not a pointer, because an earlier create may destroy this instance before its
        // turn comes.
        Handle handle;
        const PlacedInstance* data;
        bool first;
    };
    std::vector<Placed> placed;
    for (const RoomLayer& l : rd.layers) {
        if (l.type != RoomLayer::Type::Instances) continue;
        for (const PlacedInstance& p : l.instances) {
            std::string reason;
            // A bad placement costs only that instance; the rest of the room still loads.
            if (!check_placed(p, reason)) {
                report(where + ": object " + std::to_string(p.object_id) + ": " + reason);
                continue;
            }
            const KindId kind = kinds_.find(p.kind);
            // Passing false holds the create back until start runs it below.
            Instance* inst = make(kind, p.x, p.y, l.name, false);
            if (!inst) continue;
            // Set before the create, which can therefore read these values and change them.
            inst->image_xscale = p.xscale;
            inst->image_yscale = p.yscale;
            inst->image_angle = p.angle;
            inst->image_blend = p.blend;
            inst->image_alpha = p.alpha;
            inst->depth = l.depth;
            placed.push_back({inst->id, &p, kinds_.get(kind)->create_first});
        }
    }
    // Looks in by_handle_ directly, since find passes over deactivated instances and those still
    // need their create. The created_ test keeps a create from running twice. Settings come after
    // the create, so they override what it assigned, and are skipped if it destroyed the instance.
    auto start = [&](const Placed& p) {
        Instance* inst = nullptr;
        auto f = by_handle_.find(p.handle);
        if (f != by_handle_.end()) inst = f->second;
        if (!inst || inst->destroyed_ || inst->created_) return;
        run_create(*inst);
        if (!inst->destroyed_)
            apply_settings(*inst, p.data->settings,
                           where + ": object " + std::to_string(p.data->object_id));
    };
    // The room's set-up instances run first and may remove placed instances, which then
    // never run their create.
    for (const Placed& p : placed)
        if (p.first) start(p);
    for (const Placed& p : placed)
        if (!p.first) start(p);
    // Runs after every placed instance's create and settings, so the routine sees the room filled.
    // An unknown name is only reported.
    if (!rd.creation.empty()) {
        auto r = room_routines_.find(rd.creation);
        if (r == room_routines_.end())
            report(where + ": unknown creation routine '" + rd.creation + "'");
        else
            r->second(*this);
    }
    // Skipped when a create, a setting or the routine has asked for another room or already
    // entered one. Otherwise it also reaches instances that the creates and the routine made.
    if (room_ == id && pending_room_ == kNone) run_phase([](Instance& i) { i.on_room_start(); });
    return true;
}

}  // namespace rt
