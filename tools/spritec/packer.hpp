// Packing of sprite frames onto sheets, and the manifest that describes where they went.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "art_source.hpp"

namespace spritec {

// Largest sheet side (pixels); graphics cards of every target take textures this big.
constexpr int kMaxSheetSide = 2048;
// Empty pixels between neighbouring frames, so that scaled drawing never bleeds.
constexpr int kFramePadding = 1;

struct FramePos {
    int x = 0, y = 0;
};

struct PackedSprite {
    int sheet = 0;
    std::vector<FramePos> frames;
};

struct Packing {
    std::vector<FramePos> sheet_sizes;  // width (x) and height (y) of each sheet
    std::vector<PackedSprite> sprites;  // in the order of the sources
};

// Places every frame of every sprite, all frames of one sprite on one sheet, sheets at most
// `max_side` square. Returns false with a message naming the sprite when one cannot fit.
bool pack_sprites(const std::vector<SpriteSource>& sprites, int max_side, Packing& out,
                  std::string& error);

// Draws the frames where `packing` put them.
std::vector<Image> render_sheets(const std::vector<SpriteSource>& sprites, const Packing& packing);

// The file name of sheet `index` next to the manifest.
std::string sheet_file_name(int index);

// The manifest the runtime reads: sheet file names and every sprite, ordered by id.
nlohmann::ordered_json make_manifest(const std::vector<SpriteSource>& sprites,
                                     const Packing& packing);
// The manifest as text, one sprite per line so that it reads and diffs well.
std::string manifest_text(const nlohmann::ordered_json& manifest);

}  // namespace spritec
