// Sprite resources: frame geometry, origin and collision mask box.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/types.hpp"

namespace rt {

// Collision box of a sprite in frame pixels, inclusive on all four sides
// (left..right and top..bottom are the pixel columns and rows the mask covers).
struct MaskBox {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool valid() const { return right >= left && bottom >= top; }
};

struct FrameRect {
    int x = 0, y = 0;  // top-left of the frame on its sheet
};

struct SpriteInfo {
    SpriteId id = kNone;
    std::string name;
    int width = 0, height = 0;  // frame size
    int xorig = 0, yorig = 0;   // origin within the frame
    MaskBox mask;               // collision box (frame pixels)
    int sheet = -1;             // index of the sheet texture, -1 for none (runtime-made sprites)
    std::vector<FrameRect> frames;
    int frame_count() const { return static_cast<int>(frames.size()); }
};

// Registry of sprites by number, with lookup by name.
class SpriteRegistry {
  public:
    // Adds or replaces a sprite. Returns false when the id is negative.
    bool add(SpriteInfo info);
    // Inline for the numbers in the direct index, the hot path of drawing and collision.
    const SpriteInfo* get(SpriteId id) const {
        if (id >= 0 && id < kDenseLimit)
            return static_cast<size_t>(id) < dense_.size() ? dense_[id] : nullptr;
        return get_sparse(id);
    }
    SpriteId find(const std::string& name) const;  // kNone when unknown
    void remove(SpriteId id);
    // A fresh number above every sprite in the registry (for runtime-made sprites).
    SpriteId next_free_id() const;
    // A number standing for the registry's sprites as they are: every add, replacement and
    // removal takes a new one, never given before in this run (nor to another registry), so
    // what was worked out from a sprite's geometry can be kept while it stays the same. Never 0.
    uint64_t edition() const { return edition_; }
    const std::unordered_map<SpriteId, SpriteInfo>& all() const { return by_id_; }
    std::vector<std::string> sheets;  // sheet image file names, indexed by SpriteInfo::sheet

  private:
    // Sprite numbers below this are looked up through a direct index.
    static constexpr SpriteId kDenseLimit = 1 << 16;
    const SpriteInfo* get_sparse(SpriteId id) const;  // numbers outside the direct index
    std::unordered_map<SpriteId, SpriteInfo> by_id_;
    std::unordered_map<std::string, SpriteId> by_name_;
    // Direct index for the sprite numbers in use (the hot path of drawing and collision).
    std::vector<const SpriteInfo*> dense_;
    static uint64_t new_edition();
    uint64_t edition_ = new_edition();
};

// Reads the manifest written by the sprite compiler (JSON, see tools/spritec).
// On failure returns false and fills `error`; the registry keeps what it had.
// On success the registry's sheet list is replaced and every sprite in the file is added (or
// replaced), so it is meant to be read once, before any other sheet sprite is added.
bool load_sprite_manifest(const std::string& path, SpriteRegistry& out, std::string& error);

}  // namespace rt
