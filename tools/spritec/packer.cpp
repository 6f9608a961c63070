// Shelf packing of sprite frames: sprites from tallest to shortest, frames left to right.
#include "packer.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace spritec {

namespace {

// Where the next frame goes on the sheet being filled.
struct Cursor {
    int x = 0, y = 0, shelf = 0;  // shelf: height of the current row of frames
    int used_w = 0, used_h = 0;   // extent of what has been placed
};

// Places the frames of `s` from `c`; false (with `c` partly advanced) when they do not fit.
bool place(const SpriteSource& s, int width, int max_side, Cursor& c,
           std::vector<FramePos>& frames) {
    // pack_sprites may call this twice with the same vector, so positions left by a failed first
    // try have to go.
    frames.clear();
    for (size_t k = 0; k < s.frames.size(); ++k) {
        // A frame at the left edge never wraps, since a new shelf would give it no more room. With
        // width 64 and frames 20 wide, x runs 0, 21, 42; the fourth would end at 83, so it starts
        // the next shelf at x 0.
        if (c.x > 0 && c.x + s.width > width) {
            c.x = 0;
            c.y += c.shelf + kFramePadding;
            c.shelf = 0;
        }
        if (c.x + s.width > width || c.y + s.height > max_side) return false;
        frames.push_back({c.x, c.y});
        // The extent leaves out the padding after the last frame, so a finished sheet is cropped
        // to its frames.
        c.used_w = std::max(c.used_w, c.x + s.width);
        c.used_h = std::max(c.used_h, c.y + s.height);
        c.shelf = std::max(c.shelf, s.height);
        c.x += s.width + kFramePadding;
    }
    return true;
}

// Sheet width: about square for the art there is, a power of two, never above `max_side`.
int sheet_width(const std::vector<SpriteSource>& sprites, int max_side) {
    double area = 0;
    int widest = 1;
    for (const SpriteSource& s : sprites) {
        // Each frame counts with its padding: forty 16x16 frames give 17 * 17 * 40 = 11560, whose
        // root is about 107.5, so the width doubles from 64 to 128.
        area += double(s.width + kFramePadding) * (s.height + kFramePadding) * s.frames.size();
        widest = std::max(widest, s.width);
    }
    int w = 64;
    while (w < max_side && w < std::sqrt(area)) w *= 2;
    // The result can miss a power of two: a widest sprite of 300 raises 256 to 300, and a
    // `max_side` of 1000 cuts 1024 to 1000. A sprite wider than `max_side` is left for place() to
    // reject.
    return std::clamp(std::max(w, widest), 1, max_side);
}

}  // namespace

bool pack_sprites(const std::vector<SpriteSource>& sprites, int max_side, Packing& out,
                  std::string& error) {
    out = Packing{};
    out.sprites.resize(sprites.size());
    std::vector<size_t> order(sprites.size());
    std::iota(order.begin(), order.end(), 0);
    // Neighbours of similar height waste little of a shelf. Equal heights go by id, so the layout
    // does not depend on source order while ids are unique.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sprites[a].height != sprites[b].height) return sprites[a].height > sprites[b].height;
        return sprites[a].id < sprites[b].id;
    });
    const int width = sheet_width(sprites, max_side);
    Cursor cursor;
    bool sheet_empty = true;
    auto close_sheet = [&] { out.sheet_sizes.push_back({cursor.used_w, cursor.used_h}); };
    for (size_t i : order) {
        const SpriteSource& s = sprites[i];
        PackedSprite& p = out.sprites[i];
        // Working on a copy keeps `cursor` intact when place() fails, because close_sheet() still
        // needs the old sheet's extent.
        Cursor trial = cursor;
        if (!place(s, width, max_side, trial, p.frames)) {
            trial = Cursor{};
            // On an empty sheet the first try already began at the origin, so a second would fail
            // the same way. Otherwise the sprite is retried whole on a fresh sheet, which keeps
            // its frames together.
            if (sheet_empty || !place(s, width, max_side, trial, p.frames)) {
                error = s.file + ": " + s.name + " (" + std::to_string(s.frames.size()) +
                        " frames of " + std::to_string(s.width) + "x" + std::to_string(s.height) +
                        ") does not fit on one " + std::to_string(max_side) + "x" +
                        std::to_string(max_side) + " sheet";
                return false;
            }
            close_sheet();
        }
        cursor = trial;
        sheet_empty = false;
        // The open sheet is not in `sheet_sizes` yet, so the count of closed sheets is its index.
        p.sheet = static_cast<int>(out.sheet_sizes.size());
    }
    // The last sheet is still open here; with no sprites there is none, and the packing has no
    // sheets.
    if (!sheet_empty) close_sheet();
    return true;
}

std::vector<Image> render_sheets(const std::vector<SpriteSource>& sprites, const Packing& packing) {
    std::vector<Image> sheets;
    for (const FramePos& size : packing.sheet_sizes) sheets.emplace_back(size.x, size.y);
    // `sprites` must be the same list, in the same order, that was packed, as the two are matched
    // by index.
    for (size_t i = 0; i < sprites.size(); ++i) {
        const PackedSprite& p = packing.sprites[i];
        for (size_t k = 0; k < p.frames.size(); ++k)
            sheets[p.sheet].blit(sprites[i].frames[k], p.frames[k].x, p.frames[k].y);
    }
    return sheets;
}

std::string sheet_file_name(int index) {
    return "sheet_" + std::to_string(index) + ".png";
}

nlohmann::ordered_json make_manifest(const std::vector<SpriteSource>& sprites,
                                     const Packing& packing) {
    nlohmann::ordered_json doc;
    doc["sheets"] = nlohmann::ordered_json::array();
    // Names are listed in sheet order, so a sprite's "sheet" number indexes this array.
    for (size_t k = 0; k < packing.sheet_sizes.size(); ++k)
        doc["sheets"].push_back(sheet_file_name(static_cast<int>(k)));
    std::vector<size_t> order(sprites.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return sprites[a].id < sprites[b].id; });
    doc["sprites"] = nlohmann::ordered_json::array();
    for (size_t i : order) {
        const SpriteSource& s = sprites[i];
        const PackedSprite& p = packing.sprites[i];
        nlohmann::ordered_json frames = nlohmann::ordered_json::array();
        for (const FramePos& f : p.frames) frames.push_back({f.x, f.y});
        doc["sprites"].push_back({{"id", s.id},
                                  {"name", s.name},
                                  {"w", s.width},
                                  {"h", s.height},
                                  {"xorig", s.xorig},
                                  {"yorig", s.yorig},
                                  {"mask", {s.mask.left, s.mask.top, s.mask.right, s.mask.bottom}},
                                  {"sheet", p.sheet},
                                  {"frames", std::move(frames)}});
    }
    return doc;
}

std::string manifest_text(const nlohmann::ordered_json& manifest) {
    std::string text = "{\"sheets\":" + manifest["sheets"].dump() + ",\n\"sprites\":[";
    const auto& sprites = manifest["sprites"];
    // dump() without an indent keeps each sprite on one line; the separator goes before every
    // entry but the first, so no comma trails.
    for (size_t i = 0; i < sprites.size(); ++i) text += (i ? ",\n " : "\n ") + sprites[i].dump();
    return text + "\n]}\n";
}

}  // namespace spritec
