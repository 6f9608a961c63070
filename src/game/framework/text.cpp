/*
 * Turns UTF-8 strings into lists of positioned sprite cells, then draws those lists. A layout
 * swaps accented capitals for font codes, measures the text to place the pen for the alignment,
 * and walks the pen rightwards, adding glyphs as it goes. Fixed-advance 8 by 8 looks differ just
 * in the CellLook they hand to layout_cells; the small and full fonts have loops of their own.
 * Layouts touch neither world nor graphics, and draw_layout is where sprites are looked up and
 * drawn. Routines that count or replace characters decode through utf8_chars first, so an accented
 * letter counts once.
 */
#include "game/framework/text.hpp"

#include <cmath>
#include <cstdio>

#include "runtime/world.hpp"

namespace game {

namespace {

// Glyph widths in pixels of the small font: every character up to code 125 (icons included) is
// 6 px wide except these (index = code - 39, width).
constexpr int kFontDefaultWidth = 6;
// The width is one less than the pen's movement: {38, 7} is code 77, "M", which advances 8 px,
// while an unlisted letter advances 7.
constexpr int kFontWidths[][2] = {{0, 4},  {7, 4},  {10, 4}, {34, 4}, {52, 4}, {35, 5},
                                  {37, 5}, {38, 7}, {47, 7}, {48, 7}, {49, 7}};

// Pixels the pen moves per character.
constexpr double kCellAdvance = 8;         // the 8 by 8 and full fonts
constexpr double kBlackAdvance = 10;       // the black font
constexpr double kDoubleScale = 2;         // double-size text
constexpr double kSmallSpaceAdvance = 5;   // a space in the small font
constexpr double kSmallAccentAdvance = 8;  // an accented capital in the small font
constexpr double kSmallNoCellAdvance = 7;  // a character the small font has no cell for
constexpr double kSmallCellWidth = 7;      // cells of the small font are 7 px wide
constexpr double kLogoOffset = 5;          // the small logo sits 5 px (unscaled) right of its pen
constexpr double kBandAlpha = 0.5;         // opacity of the message band

constexpr char32_t kSpace = U' ';
constexpr char32_t kIconsFrom = U'e';  // scaled text draws icons from "e" up untinted...
constexpr char32_t kSmallT = U't';     // ...except the small t, which takes the text colour
constexpr char32_t kLogoIcon = U'm';

// The accented capitals and the codes whose cells hold their glyphs.
struct Accent {
    // A lookup pair: map_chars compares with `letter` and writes `code`. In the second table
    // below, `code` holds another letter, not a font code.
    char32_t letter, code;
};
// The codes lie inside the ordinary cell range, so code that treats accents differently has to
// test is_accented_code before any range test. "x" is not among them and stays a plain cell.
constexpr Accent kAccents[] = {{U'Î', U'u'}, {U'Ê', U'v'}, {U'Ô', U'w'}, {U'Â', U'y'},
                               {U'Ï', U'z'}, {U'Ì', U'{'}, {U'Ò', U'|'}};
// Small accented letters and their capitals, for texts turned into capitals.
constexpr Accent kSmallAccents[] = {{U'î', U'Î'}, {U'ê', U'Ê'}, {U'ô', U'Ô'}, {U'â', U'Â'},
                                    {U'ï', U'Ï'}, {U'ì', U'Ì'}, {U'ò', U'Ò'}};

// The space (32) and "!" (33) fall below the range, as does U+FFFD above it, so they advance the
// pen without drawing.
bool has_font_cell(char32_t c) {
    return c >= kFontFirstCode && c <= kFontLastCode;
}
// Valid only after has_font_cell has passed; a lower code would give a negative cell. "A" is 65 -
// 39 = cell 26.
int font_cell(char32_t c) {
    return static_cast<int>(c) - kFontFirstCode;
}

// Starting pen for a text `width` px wide: the shift for centring is half of it.
double start_x(double x, int align, double width) {
    if (align == kAlignCentre) return x - width / 2;
    if (align == kAlignRight) return x - width;
    return x;
}

// The characters of a text as drawn: accented capitals swapped for their codes.
std::u32string drawn_chars(std::string_view text) {
    return utf8_chars(sub_accented(text));
}

// How a fixed-advance 8 by 8 look colours and places its cells.
struct CellLook {
    TextSheet sheet = TextSheet::kFont8x8;
    // Drives both the measured width and the pen movement, and is used as given: a scaled look has
    // to multiply it itself, since xscale affects just the drawn cell.
    double advance = kCellAdvance;
    double xscale = 1, yscale = 1;
    bool opaque = false;  // alpha 1 whatever the caller's
    // Which characters are drawn white instead of in the caller's colour.
    bool (*white)(char32_t) = nullptr;
    bool logo = false;  // "m" draws the small logo
};

bool stars_and_pointer_white(char32_t c) {
    return c == U'p' || c == U'q' || c == U'r';
}
// Unlike the test above, this leaves "r" in the caller's colour.
bool stars_white(char32_t c) {
    return c == U'p' || c == U'q';
}
// Accented capitals arrive here as their codes, "u" to "|", so they are above "e" too and come out
// white in scaled text.
bool icons_white(char32_t c) {
    return c >= kIconsFrom && c != kSmallT;
}

// Lays out a text whose characters all advance by the same amount (which is also what the
// alignment shifts per character); `band` adds the message band.
TextLayout layout_cells(double x, double y, std::string_view text, int align, const CellLook& look,
                        TextStyle style, bool band = false) {
    const std::u32string chars = drawn_chars(text);
    TextLayout out;
    // The count is taken after the swap, which replaces one character by one character, so it
    // equals the text's own length.
    double pen = start_x(x, align, look.advance * static_cast<double>(chars.size()));
    const double alpha = look.opaque ? 1.0 : style.alpha;
    // The left end lies outside the measured width, so the band never shifts the text. Four
    // characters centred on 100 start at 84, with band ends at 76 and 116. An empty text still
    // gets both ends, side by side.
    if (band)
        out.glyphs.push_back(
            {TextSheet::kMessageBand, 0, pen - kCellAdvance, y, 1, 1, rt::kWhite, kBandAlpha});
    for (char32_t c : chars) {
        // Pushed before the glyph because drawing follows list order; the other way round the band
        // would cover the text.
        if (band)
            out.glyphs.push_back(
                {TextSheet::kMessageBand, 1, pen, y, 1, 1, rt::kWhite, kBandAlpha});
        const bool white = look.white && look.white(c);
        // Tested before the font cell because "m" also has one. The 5 px offset stays the same at
        // every scale, and the logo ignores the caller's colour but keeps the alpha.
        if (look.logo && c == kLogoIcon) {
            out.glyphs.push_back({TextSheet::kLogoSmall, 0, pen + kLogoOffset, y, look.xscale,
                                  look.yscale, rt::kWhite, alpha});
        } else if (c != kSpace && has_font_cell(c)) {
            out.glyphs.push_back({look.sheet, font_cell(c), pen, y, look.xscale, look.yscale,
                                  white ? rt::kWhite : style.colour, alpha});
        }
        // Outside the branches, so spaces and characters without a cell leave a gap as wide as a
        // letter.
        pen += look.advance;
    }
    if (band)
        out.glyphs.push_back({TextSheet::kMessageBand, 2, pen, y, 1, 1, rt::kWhite, kBandAlpha});
    out.pen_end = pen;
    return out;
}

// Advance of one character in the small font, unscaled.
double small_advance(char32_t c, const SmallFontWidths& widths) {
    if (c == kSpace) return kSmallSpaceAdvance;
    if (is_accented_code(c)) return kSmallAccentAdvance;
    if (!has_font_cell(c)) return kSmallNoCellAdvance;
    return widths[static_cast<size_t>(font_cell(c))] + 1;
}

// Works in two passes, since proportional widths must be summed before the starting pen is known.
TextLayout layout_small(double x, double y, std::string_view text, int align, double s,
                        const SmallFontWidths& widths, TextStyle style) {
    const std::u32string chars = drawn_chars(text);
    double total = 0;
    for (char32_t c : chars) total += small_advance(c, widths) * s;
    TextLayout out;
    double pen = start_x(x, align, total);
    for (char32_t c : chars) {
        const double adv = small_advance(c, widths) * s;
        if (c != kSpace && has_font_cell(c)) {
            const TextSheet sheet =
                is_accented_code(c) ? TextSheet::kAccented : TextSheet::kFontSmall;
            // Lines up the cell's right edge with the next pen position. At scale 1, "I" advances
            // 5, so its 7 px cell starts 2 px left of the pen; "M" advances 8 and starts 1 px
            // right of it.
            out.glyphs.push_back({sheet, font_cell(c), pen + adv - kSmallCellWidth * s, y, s, s,
                                  style.colour, style.alpha});
        }
        pen += adv;
    }
    out.pen_end = pen;
    return out;
}

// Appends one code point to a UTF-8 string.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Maps each character through `table` (letter to replacement), leaving others alone.
template <size_t N>
std::string map_chars(std::string_view text, const Accent (&table)[N], bool ascii_capitals) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : utf8_chars(text)) {
        if (ascii_capitals && c >= U'a' && c <= U'z') c = c - U'a' + U'A';
        for (const Accent& a : table)
            if (c == a.letter) {
                c = a.code;
                // Stops at the first match, so the replacement is not itself looked up in the rest
                // of the table.
                break;
            }
        append_utf8(out, c);
    }
    return out;
}

}  // namespace

SmallFontWidths small_font_widths() {
    SmallFontWidths w{};
    // Fills all cells first, so the exceptions below overwrite the default.
    w.fill(kFontDefaultWidth);
    for (const auto& fw : kFontWidths) w[static_cast<size_t>(fw[0])] = fw[1];
    return w;
}

// --- Layouts ------------------------------------------------------------------------------

TextLayout layout_text(double x, double y, std::string_view text, int align, TextStyle style) {
    CellLook look;
    look.white = stars_and_pointer_white;
    return layout_cells(x, y, text, align, look, style);
}

TextLayout layout_text_message(double x, double y, std::string_view text, int align,
                               TextStyle style) {
    CellLook look;
    look.white = stars_and_pointer_white;
    return layout_cells(x, y, text, align, look, style, true);
}

TextLayout layout_text_full(double x, double y, std::string_view text, int align, TextStyle style) {
    const std::u32string chars = drawn_chars(text);
    TextLayout out;
    double pen = start_x(x, align, kCellAdvance * static_cast<double>(chars.size()));
    for (char32_t c : chars) {
        // Has to come before the range test, as the codes also lie within 33 to 126. The accented
        // sheet counts cells from 39, not 33: Î becomes "u", 117 - 39 = cell 78.
        if (is_accented_code(c)) {
            out.glyphs.push_back(
                {TextSheet::kAccented, font_cell(c), pen, y, 1, 1, style.colour, style.alpha});
        } else if (c >= kFullFontFirstCode && c <= kFullFontLastCode) {
            out.glyphs.push_back({TextSheet::kFontFull, static_cast<int>(c) - kFullFontFirstCode,
                                  pen, y, 1, 1, style.colour, style.alpha});
        }
        pen += kCellAdvance;
    }
    out.pen_end = pen;
    return out;
}

TextLayout layout_text_sz(double x, double y, std::string_view text, int align, double s,
                          TextStyle style) {
    return layout_text_sz2(x, y, text, align, s, s, style);
}

TextLayout layout_text_sz2(double x, double y, std::string_view text, int align, double xs,
                           double ys, TextStyle style) {
    CellLook look;
    // With xs = 2 each character takes 16 px whatever ys is, so stretching the height alone leaves
    // alignment and pen_end unchanged.
    look.advance = kCellAdvance * xs;
    look.xscale = xs;
    look.yscale = ys;
    look.white = icons_white;
    look.logo = true;
    return layout_cells(x, y, text, align, look, style);
}

TextLayout layout_text_spaced(double x, double y, std::string_view text, int align, double space,
                              TextStyle style) {
    CellLook look;
    // The extra pixels follow the last character too and count in the alignment: "AB" with space 2
    // measures 20 px, so centred on 100 it starts at 90.
    look.advance = kCellAdvance + space;
    look.white = stars_white;
    return layout_cells(x, y, text, align, look, style);
}

TextLayout layout_text_7(double x, double y, std::string_view text, int align,
                         const SmallFontWidths& widths, TextStyle style) {
    return layout_small(x, y, text, align, 1, widths, style);
}

TextLayout layout_text_7_sz(double x, double y, std::string_view text, int align, double s,
                            const SmallFontWidths& widths, TextStyle style) {
    return layout_small(x, y, text, align, s, widths, style);
}

TextLayout layout_text_double(double x, double y, std::string_view text, int align,
                              TextStyle style) {
    CellLook look;
    look.advance = kCellAdvance * kDoubleScale;
    look.xscale = look.yscale = kDoubleScale;
    // The caller's alpha is ignored. With no `white` test set, icons take the caller's colour as
    // well.
    look.opaque = true;
    return layout_cells(x, y, text, align, look, style);
}

TextLayout layout_text_black(double x, double y, std::string_view text, int align,
                             TextStyle style) {
    CellLook look;
    look.sheet = TextSheet::kFont8x8Black;
    look.advance = kBlackAdvance;
    look.opaque = true;
    return layout_cells(x, y, text, align == kAlignRight ? kAlignLeft : align, look, style);
}

// --- Draws --------------------------------------------------------------------------------

void draw_layout(rt::World& world, const TextLayout& layout) {
    rt::Graphics* g = world.graphics();
    if (!g || layout.glyphs.empty()) return;
    const rt::SpriteRegistry& sprites = world.sprites();
    // The sprite of every sheet, looked up once per text.
    const rt::SpriteInfo* sheets[] = {sprites.get(sprites.find(kSprFont8x8)),
                                      sprites.get(sprites.find(kSprFont8x8Message)),
                                      sprites.get(sprites.find(kSprFont8x8Black)),
                                      sprites.get(kSprFontFull),
                                      sprites.get(kSprFontSmall),
                                      sprites.get(kSprFontAccented),
                                      sprites.get(sprites.find(kSprLogoSmall))};
    for (const TextGlyph& gl : layout.glyphs) {
        const rt::SpriteInfo* spr = sheets[static_cast<int>(gl.sheet)];
        // Skips just this glyph, so one missing sprite or cell leaves the rest of the text drawn.
        if (!spr || gl.cell < 0 || gl.cell >= spr->frame_count()) continue;
        g->draw_sprite_ext(spr->id, gl.cell, gl.x, gl.y, gl.xscale, gl.yscale, 0, gl.colour,
                           gl.alpha);
    }
}

// This and the draws below discard pen_end; a caller that wants to continue after the text calls
// the layout itself and passes it to draw_layout.
void draw_text(rt::World& w, double x, double y, std::string_view text, int align,
               TextStyle style) {
    draw_layout(w, layout_text(x, y, text, align, style));
}
void draw_text_message(rt::World& w, double x, double y, std::string_view text, int align,
                       TextStyle style) {
    draw_layout(w, layout_text_message(x, y, text, align, style));
}
void draw_text_full(rt::World& w, double x, double y, std::string_view text, int align,
                    TextStyle style) {
    draw_layout(w, layout_text_full(x, y, text, align, style));
}
void draw_text_sz(rt::World& w, double x, double y, std::string_view text, int align, double s,
                  TextStyle style) {
    draw_layout(w, layout_text_sz(x, y, text, align, s, style));
}
void draw_text_sz2(rt::World& w, double x, double y, std::string_view text, int align, double xs,
                   double ys, TextStyle style) {
    draw_layout(w, layout_text_sz2(x, y, text, align, xs, ys, style));
}
void draw_text_spaced(rt::World& w, double x, double y, std::string_view text, int align,
                      double space, TextStyle style) {
    draw_layout(w, layout_text_spaced(x, y, text, align, space, style));
}
void draw_text_7(rt::World& w, double x, double y, std::string_view text, int align,
                 const SmallFontWidths& widths, TextStyle style) {
    draw_layout(w, layout_text_7(x, y, text, align, widths, style));
}
void draw_text_7_sz(rt::World& w, double x, double y, std::string_view text, int align, double s,
                    const SmallFontWidths& widths, TextStyle style) {
    draw_layout(w, layout_text_7_sz(x, y, text, align, s, widths, style));
}
void draw_text_double(rt::World& w, double x, double y, std::string_view text, int align,
                      TextStyle style) {
    draw_layout(w, layout_text_double(x, y, text, align, style));
}
void draw_text_black(rt::World& w, double x, double y, std::string_view text, int align,
                     TextStyle style) {
    draw_layout(w, layout_text_black(x, y, text, align, style));
}

// --- String routines ----------------------------------------------------------------------

std::string sub_accented(std::string_view text) {
    return map_chars(text, kAccents, false);
}

// Expects a code from after the swap: true for "u", false for Î itself.
bool is_accented_code(char32_t c) {
    for (const Accent& a : kAccents)
        if (c == a.code) return true;
    return false;
}

// The lead byte gives the length and the top bits, and each following byte adds six more: 0xC3
// 0x8E gives 3, then 3 * 64 + 14 = 0xCE, Î.
std::u32string utf8_chars(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const auto b = static_cast<unsigned char>(text[i]);
        int len = 0;
        char32_t c = 0;
        if (b < 0x80) {
            len = 1;
            c = b;
        } else if (b >= 0xC2 && b < 0xE0) {
            len = 2;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b < 0xF0) {
            len = 3;
            c = b & 0x0F;
        } else if (b >= 0xF0 && b < 0xF5) {
            len = 4;
            c = b & 0x07;
        }
        // A sequence cut off by the end of the text fails here, which keeps the loop below from
        // reading past it.
        bool ok = len > 0 && i + static_cast<size_t>(len) <= n;
        for (int k = 1; ok && k < len; ++k) {
            const auto cb = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cb & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (cb & 0x3F);
        }
        // Overlong forms and surrogates are not characters either.
        if (ok && ((len == 3 && c < 0x800) || (len == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
                   (c >= 0xD800 && c <= 0xDFFF)))
            ok = false;
        if (ok) {
            out += c;
            i += static_cast<size_t>(len);
        } else {
            out += U'\uFFFD';
            // Moves on by one byte, not by the expected length, so a valid character right after a
            // broken one survives: 0xE2 0x82 0x41 gives U+FFFD twice, then "A".
            ++i;
        }
    }
    return out;
}

std::string utf8_text(std::u32string_view chars) {
    std::string out;
    out.reserve(chars.size());
    for (char32_t c : chars) append_utf8(out, c);
    return out;
}

int text_length(std::string_view text) {
    return static_cast<int>(utf8_chars(text).size());
}

// Has to run before sub_accented: on swapped text it would turn the code "u" into a plain "U" and
// lose the Î. Icon letters in the text become ordinary capitals too.
std::string to_capitals(std::string_view text) {
    return map_chars(text, kSmallAccents, true);
}

std::string pad_left_space(std::string_view value, int width) {
    const int n = text_length(value);
    // Also catches zero and negative widths, so the subtraction below stays positive before its
    // cast to size_t.
    if (n >= width) return std::string(value);
    return std::string(static_cast<size_t>(width - n), ' ') + std::string(value);
}

std::string pad_left_space(double value, int width) {
    char buf[64];
    if (value == 0) value = 0;  // no "-0"
    // Larger whole numbers take the other branch, where trimming removes the ".00" again.
    if (std::floor(value) == value && std::fabs(value) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", value);
    } else {
        std::snprintf(buf, sizeof buf, "%.2f", value);
    }
    std::string text(buf);
    // Trims only after a decimal point, so 100 keeps its zeros. 2.5 goes from "2.50" to "2.5", and
    // 2.999 from "3.00" to "3".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return pad_left_space(text, width);
}

std::string randomize_text(std::string_view text, rt::Random& random) {
    constexpr double kLetterSpan = 25;  // A (65) to Z (90), rounded to the nearest letter
    std::u32string chars = utf8_chars(text);
    for (char32_t& c : chars) {
        // Kept characters draw no random number, so the generator advances once per replaced
        // character, from left to right.
        if (c == U' ' || c == U',' || c == U'.' || c == U'_') continue;
        // A draw of 24.6 rounds to 25 and gives "Z". Accented letters and icon codes are replaced
        // as well.
        c = U'A' + static_cast<char32_t>(std::lround(random.random(kLetterSpan)));
    }
    return utf8_text(chars);
}

bool string_starts_with(std::string_view text, std::string_view prefix) {
    // substr stops at the end of the text, so a text shorter than the prefix compares unequal
    // instead of reading beyond it.
    return text.substr(0, prefix.size()) == prefix;
}

bool full_font_draws_itself(char32_t c) {
    if (c < kFullFontFirstCode || c > kFullFontLastCode) return false;
    if (c >= U'a' && c <= U'z') return false;  // icon cells
    // Removes "{" and "|", which the letter test above lets through; "}" and "~" remain true.
    return !is_accented_code(c);
}

}  // namespace game
