// Contact sheet layout and its tiny built-in 3x5 font.
#include "contact_sheet.hpp"

#include <algorithm>
#include <string>

namespace spritec {

namespace {

constexpr int kGlyphW = 3, kGlyphH = 5;
constexpr int kGlyphAdvance = kGlyphW + 1;  // pixels from one character to the next
constexpr int kMargin = 4;                  // around the sheet and between rows (pixels)
constexpr int kCellGap = 10;                // between neighbouring cells of a row (pixels)
constexpr int kFrameGap = 2;                // between the frames of one sprite (pixels)
constexpr int kLabelGap = 2;                // between the frames and the label (pixels)
constexpr int kRowWidth = 480;              // cells wrap to a new row past this width (pixels)
constexpr int kCheckerCell = 4;             // checkerboard square behind frames (pixels)

constexpr Rgba kBackground{24, 24, 30, 255};
constexpr Rgba kCheckerA{52, 52, 60, 255};
constexpr Rgba kCheckerB{66, 66, 76, 255};
constexpr Rgba kLabelColour{230, 230, 230, 255};

// Each glyph is 5 rows of 3 pixels, '#' set.
struct Glyph {
    char c;
    const char* rows;
};
constexpr Glyph kFont[] = {
    {'0', "####.##.##.####"}, {'1', ".#.##..#..#.###"}, {'2', "###..#####..###"},
    {'3', "###..#.##..####"}, {'4', "#.##.####..#..#"}, {'5', "####..###..####"},
    {'6', "####..####.####"}, {'7', "###..#..#.#..#."}, {'8', "####.#####.####"},
    {'9', "####.####..####"}, {'A', ".#.#.#####.##.#"}, {'B', "##.#.###.#.###."},
    {'C', ".###..#..#...##"}, {'D', "##.#.##.##.###."}, {'E', "####..##.#..###"},
    {'F', "####..##.#..#.."}, {'G', ".###..#.##.#.##"}, {'H', "#.##.#####.##.#"},
    {'I', "###.#..#..#.###"}, {'J', "..#..#..##.#.#."}, {'K', "#.##.###.#.##.#"},
    {'L', "#..#..#..#..###"}, {'M', "#.########.##.#"}, {'N', "##.#.##.##.##.#"},
    {'O', ".#.#.##.##.#.#."}, {'P', "##.#.###.#..#.."}, {'Q', ".#.#.##.###..##"},
    {'R', "##.#.###.#.##.#"}, {'S', ".###...#...###."}, {'T', "###.#..#..#..#."},
    {'U', "#.##.##.##.####"}, {'V', "#.##.##.##.#.#."}, {'W', "#.##.##.#####.#"},
    {'X', "#.##.#.#.#.##.#"}, {'Y', "#.##.#.#..#..#."}, {'Z', "###..#.#.#..###"},
    {'_', "............###"}, {'-', "......###......"}, {' ', "..............."},
    {'?', "##...#.#.....#."},
};

const Glyph& glyph(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const Glyph& g : kFont)
        if (g.c == c) return g;
    return kFont[std::size(kFont) - 1];
}

int text_width(const std::string& s) {
    return s.empty() ? 0 : static_cast<int>(s.size()) * kGlyphAdvance - 1;
}

void draw_text(Image& img, const std::string& s, int x, int y, Rgba colour) {
    for (char c : s) {
        const Glyph& g = glyph(c);
        for (int gy = 0; gy < kGlyphH; ++gy)
            for (int gx = 0; gx < kGlyphW; ++gx)
                if (g.rows[gy * kGlyphW + gx] == '#') img.set(x + gx, y + gy, colour);
        x += kGlyphAdvance;
    }
}

// A frame over the checkerboard, so that transparent pixels show as the board.
void draw_frame(Image& img, const Image& frame, int x, int y) {
    for (int fy = 0; fy < frame.height; ++fy)
        for (int fx = 0; fx < frame.width; ++fx) {
            const bool dark = ((fx / kCheckerCell) + (fy / kCheckerCell)) % 2 == 0;
            const Rgba p = frame.at(fx, fy);
            img.set(x + fx, y + fy, p.a ? p : (dark ? kCheckerA : kCheckerB));
        }
}

struct Cell {
    const SpriteSource* sprite;
    std::string label;
    int x = 0, y = 0, w = 0;
    size_t row = 0;
};

}  // namespace

Image make_contact_sheet(const std::vector<SpriteSource>& sprites, int scale) {
    std::vector<Cell> cells;
    for (const SpriteSource& s : sprites) {
        Cell c{&s, std::to_string(s.id) + " " + s.name};
        const int n = static_cast<int>(s.frames.size());
        c.w = std::max(n * s.width + (n - 1) * kFrameGap, text_width(c.label));
        cells.push_back(c);
    }
    std::sort(cells.begin(), cells.end(),
              [](const Cell& a, const Cell& b) { return a.sprite->id < b.sprite->id; });

    // Flow the cells into rows; the labels of a row line up under its tallest frame.
    std::vector<int> row_frame_h(1, 0);
    int x = kMargin, sheet_w = 0;
    for (Cell& c : cells) {
        if (x > kMargin && x + c.w > kRowWidth) {
            x = kMargin;
            row_frame_h.push_back(0);
        }
        c.x = x;
        c.row = row_frame_h.size() - 1;
        x += c.w + kCellGap;
        row_frame_h.back() = std::max(row_frame_h.back(), c.sprite->height);
        sheet_w = std::max(sheet_w, x - kCellGap + kMargin);
    }
    std::vector<int> row_y;
    int y = kMargin;
    for (int h : row_frame_h) {
        row_y.push_back(y);
        y += h + kLabelGap + kGlyphH + kMargin;
    }
    Image img(std::max(sheet_w, 2 * kMargin), std::max(y, 2 * kMargin), kBackground);
    for (const Cell& c : cells) {
        const SpriteSource& s = *c.sprite;
        const int top = row_y[c.row];
        for (size_t k = 0; k < s.frames.size(); ++k)
            draw_frame(img, s.frames[k], c.x + static_cast<int>(k) * (s.width + kFrameGap), top);
        draw_text(img, c.label, c.x, top + row_frame_h[c.row] + kLabelGap, kLabelColour);
    }

    scale = std::max(scale, 1);
    if (scale == 1) return img;
    Image big(img.width * scale, img.height * scale);
    for (int py = 0; py < big.height; ++py)
        for (int px = 0; px < big.width; ++px) big.set(px, py, img.at(px / scale, py / scale));
    return big;
}

}  // namespace spritec
