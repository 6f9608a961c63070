// Sprite registry and the reader of the sprite compiler's manifest.
#include "runtime/sprite.hpp"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace rt {

// One atomic counter serves all registries and is raised before it is read, so the first call
// gives 1 and concurrent calls still get different numbers.
uint64_t SpriteRegistry::new_edition() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

bool SpriteRegistry::add(SpriteInfo info) {
    if (info.id < 0) return false;
    // Replacing must drop the old entry first: if the new info has another name, the old name
    // would otherwise still lead to this id.
    remove(info.id);
    edition_ = new_edition();
    // When two sprites share a name, the one added last is the one find() returns. Unnamed sprites
    // are reachable by number alone.
    if (!info.name.empty()) by_name_[info.name] = info.id;
    const SpriteId id = info.id;
    // The map keeps its elements in place when it grows, so this address stays good until the
    // entry itself is erased. The direct index relies on that.
    const SpriteInfo* stored = &(by_id_[id] = std::move(info));
    if (id < kDenseLimit) {
        // The index grows to the highest id seen, leaving null in the gaps: id 5 added to an empty
        // registry makes six slots, five of them null.
        if (static_cast<size_t>(id) >= dense_.size()) dense_.resize(id + 1, nullptr);
        dense_[id] = stored;
    }
    return true;
}

// Negative ids end up here too; add() never stores one, so they give null.
const SpriteInfo* SpriteRegistry::get_sparse(SpriteId id) const {
    auto it = by_id_.find(id);
    return it == by_id_.end() ? nullptr : &it->second;
}

SpriteId SpriteRegistry::find(const std::string& name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? kNone : it->second;
}

// An unknown id returns before a new edition is taken, so removing nothing does not invalidate
// work kept by edition.
void SpriteRegistry::remove(SpriteId id) {
    auto it = by_id_.find(id);
    if (it == by_id_.end()) return;
    edition_ = new_edition();
    // The name may since have been given to another sprite; leave that one findable.
    auto named = by_name_.find(it->second.name);
    if (named != by_name_.end() && named->second == id) by_name_.erase(named);
    by_id_.erase(it);
    // Without this, get() would hand out a pointer to the erased entry. The index itself never
    // shrinks.
    if (id < kDenseLimit && static_cast<size_t>(id) < dense_.size()) dense_[id] = nullptr;
}

// Gaps are not reused: ids 0 and 7 give 8, and an empty registry gives 0.
SpriteId SpriteRegistry::next_free_id() const {
    SpriteId top = -1;
    for (const auto& [id, info] : by_id_) top = std::max(top, id);
    return top + 1;
}

namespace {

using nlohmann::json;

// Reads member `key` of `obj` as an int; false (with `why` set) when missing or not an integer.
bool get_int(const json& obj, const char* key, int& out, std::string& why) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        why = std::string("missing \"") + key + "\"";
        return false;
    }
    // The range is tested on the JSON number before it is narrowed; 4294967296 is refused here
    // rather than turning into 0. A number written as 3.0 is a float and is refused as well.
    if (!it->is_number_integer() || *it < INT32_MIN || *it > INT32_MAX) {
        why = std::string("\"") + key + "\" is not an integer";
        return false;
    }
    out = it->get<int>();
    return true;
}

// [a, b, ...] of exactly `n` integers.
bool int_array(const json& v, size_t n, int* out) {
    if (!v.is_array() || v.size() != n) return false;
    // A failure midway leaves the earlier elements written; both callers then reject the sprite
    // without reading them.
    for (size_t k = 0; k < n; ++k) {
        if (!v[k].is_number_integer() || v[k] < INT32_MIN || v[k] > INT32_MAX) return false;
        out[k] = v[k].get<int>();
    }
    return true;
}

// Fills `info` as it goes and stops at the first fault. Each false return sets `why`, and success
// leaves it untouched, which the caller depends on.
bool read_sprite(const json& s, size_t sheet_count, SpriteInfo& info, std::string& why) {
    if (!s.is_object()) {
        why = "not an object";
        return false;
    }
    // The origin gets no range check, so it may be negative or lie outside the frame.
    if (!get_int(s, "id", info.id, why) || !get_int(s, "w", info.width, why) ||
        !get_int(s, "h", info.height, why) || !get_int(s, "xorig", info.xorig, why) ||
        !get_int(s, "yorig", info.yorig, why) || !get_int(s, "sheet", info.sheet, why))
        return false;
    auto name = s.find("name");
    if (name == s.end() || !name->is_string() || name->get<std::string>().empty()) {
        why = "\"name\" must be a non-empty string";
        return false;
    }
    // Stored before the geometry checks so that the caller can name the sprite in their messages.
    info.name = name->get<std::string>();
    if (info.id < 0) {
        why = "negative id";
        return false;
    }
    if (info.width < 1 || info.height < 1) {
        why = "frame size must be positive";
        return false;
    }
    if (info.sheet < 0 || static_cast<size_t>(info.sheet) >= sheet_count) {
        why = "\"sheet\" is not one of the listed sheets";
        return false;
    }
    int m[4];
    auto mask = s.find("mask");
    if (mask == s.end() || !int_array(*mask, 4, m)) {
        why = "\"mask\" must be [left, top, right, bottom]";
        return false;
    }
    info.mask = MaskBox{m[0], m[1], m[2], m[3]};
    // The mask is inclusive, so its right edge may be at most width - 1: in a frame 16 wide, 0..15
    // passes and 16 fails.
    if (!info.mask.valid() || m[0] < 0 || m[1] < 0 || m[2] >= info.width || m[3] >= info.height) {
        why = "\"mask\" must lie inside the frame";
        return false;
    }
    auto frames = s.find("frames");
    if (frames == s.end() || !frames->is_array() || frames->empty()) {
        why = "\"frames\" must be a non-empty array";
        return false;
    }
    info.frames.clear();
    for (const json& f : *frames) {
        int xy[2];
        if (!int_array(f, 2, xy) || xy[0] < 0 || xy[1] < 0) {
            why = "each frame must be [x, y] on its sheet";
            return false;
        }
        info.frames.push_back({xy[0], xy[1]});
    }
    return true;
}

}  // namespace

bool load_sprite_manifest(const std::string& path, SpriteRegistry& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open";
        return false;
    }
    // With exceptions off, bad input comes back as a discarded value to test.
    const json doc = json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        error = path + ": not valid JSON";
        return false;
    }
    // Anything but an object gives doc.end() for both, so the test below covers a wrong top level
    // and a missing member alike.
    auto sheets = doc.is_object() ? doc.find("sheets") : doc.end();
    auto sprites = doc.is_object() ? doc.find("sprites") : doc.end();
    if (sheets == doc.end() || !sheets->is_array() || sprites == doc.end() ||
        !sprites->is_array()) {
        error = path + ": needs a \"sheets\" array and a \"sprites\" array";
        return false;
    }
    std::vector<std::string> sheet_names;
    for (const json& s : *sheets) {
        if (!s.is_string() || s.get<std::string>().empty()) {
            error = path + ": \"sheets\" must hold file names";
            return false;
        }
        sheet_names.push_back(s.get<std::string>());
    }
    // Read everything first, so that a bad file leaves the registry as it was.
    std::vector<SpriteInfo> read;
    // These catch repeats within the file. A clash with an id already in the registry is a
    // replacement, left to add().
    std::unordered_set<SpriteId> ids;
    std::unordered_set<std::string> names;
    for (size_t i = 0; i < sprites->size(); ++i) {
        SpriteInfo info;
        std::string why;
        if (read_sprite((*sprites)[i], sheet_names.size(), info, why)) {
            if (!ids.insert(info.id).second)
                why = "id " + std::to_string(info.id) + " appears twice";
            else if (!names.insert(info.name).second)
                why = "name appears twice";
        }
        // An empty `why` means the sprite was read and is unique, so read faults and duplicates
        // share this exit.
        if (!why.empty()) {
            const std::string which = info.name.empty() ? "" : " (" + info.name + ")";
            error = path + ": sprite " + std::to_string(i) + which + ": " + why;
            return false;
        }
        read.push_back(std::move(info));
    }
    // From here on the registry changes. The result of add() can be ignored because negative ids
    // were refused above.
    out.sheets = std::move(sheet_names);
    for (SpriteInfo& info : read) out.add(std::move(info));
    return true;
}

}  // namespace rt
