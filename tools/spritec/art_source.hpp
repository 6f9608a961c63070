// Sprite art sources: the palette letters and the parser of one `.spr` file.
// The format is described in art/README.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace spritec {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};
constexpr Rgba kTransparent{0, 0, 0, 0};

// An RGBA picture, row by row from the top-left.
struct Image {
    int width = 0, height = 0;
    std::vector<Rgba> pixels;

    Image() = default;
    Image(int w, int h, Rgba fill = kTransparent)
        : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    Rgba at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    void set(int x, int y, Rgba c) { pixels[static_cast<size_t>(y) * width + x] = c; }
    // Copies `src` with its top-left at (x, y), clipped to this picture.
    void blit(const Image& src, int x, int y);
};

// One character of a pixel grid and the colour it stands for.
struct PaletteEntry {
    char key;
    Rgba colour;
    const char* name;
};

// The game palette followed by the UI colours; '.' (transparent) is not in the list.
const std::vector<PaletteEntry>& palette();
// Looks up a grid character. Returns false for characters that are not in the palette.
bool palette_colour(char key, Rgba& out);

// Inclusive pixel bounds of the collision box.
struct MaskBounds {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct SpriteSource {
    std::string file;  // path as given to the compiler, used in messages
    int id = -1;
    std::string name;
    int width = 0, height = 0;
    int xorig = 0, yorig = 0;
    MaskBounds mask;
    std::vector<Image> frames;
};

// A problem in an art source; line 0 when it concerns the whole file.
struct SourceError {
    std::string file;
    int line = 0;
    std::string message;
    // "file:line: message", the form editors and build logs link to.
    std::string text() const;
};

// Largest frame side the compiler accepts (a frame must fit on one sheet).
constexpr int kMaxFrameSide = 2048;

// Parses the text of one sprite source. On failure returns false and fills `error` with the
// file name, the line and the reason; `out` is then unspecified.
bool parse_sprite_source(const std::string& text, const std::string& file, SpriteSource& out,
                         SourceError& error);

// Checks that no two sources share an id or a name. Returns false and names both files when
// they do.
bool check_unique(const std::vector<SpriteSource>& sprites, SourceError& error);

}  // namespace spritec
