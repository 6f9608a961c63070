// Sprite-font text: the layouts of every text look (which cell of which font lands where, at
// what scale and colour), the thin draws that issue them, and the string routines used with
// them.
//
// Texts are UTF-8 and keep the accented capitals Î Ê Ô Â Ï Ì Ò as letters until they are drawn;
// every layout first swaps them for the font codes that hold their glyphs (`sub_accented`) and
// then counts characters, never bytes. A character without a cell in its font draws nothing and
// takes the font's usual advance (7 pixels in the small proportional font). A lower-case letter
// in a text is an icon cell of the font; "_" is the exclamation mark.
//
// Alignment (every layout): 0 puts the first character's pen at x, 1 centres the text on x,
// 2 ends it at x; other values act as 0.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/random.hpp"
#include "runtime/types.hpp"

namespace rt {
class World;
}

namespace game {

// The font sprites. The 8 by 8 fonts are found by name; the full, accented and small fonts by
// their fixed numbers.
inline constexpr const char* kSprFont8x8 = "spr_font8x8";
inline constexpr const char* kSprFont8x8Message = "spr_font8x8_message";
inline constexpr const char* kSprFont8x8Black = "spr_font8x8b";
inline constexpr const char* kSprLogoSmall = "spr_logo_small";
inline constexpr rt::SpriteId kSprFontAccented = 398;
inline constexpr rt::SpriteId kSprFontFull = 400;
inline constexpr rt::SpriteId kSprFontSmall = 401;

// Character codes with cells: the 8 by 8 fonts and the small font hold 39 (the apostrophe) to
// 125 at cell code - 39; the full font holds 33 ("!") to 126 at cell code - 33.
inline constexpr int kFontFirstCode = 39, kFontLastCode = 125;
inline constexpr int kFullFontFirstCode = 33, kFullFontLastCode = 126;
inline constexpr int kSmallFontCells = kFontLastCode - kFontFirstCode + 1;

// Advance widths less one of the small proportional font, by code - 39 (filled at start-up).
using SmallFontWidths = std::array<int, kSmallFontCells>;
// The small font's widths as its art draws them (the start-up keeps a copy in the game state).
SmallFontWidths small_font_widths();

enum TextAlign : int { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

// Which sprite a glyph is drawn from.
enum class TextSheet {
    kFont8x8,
    kMessageBand,
    kFont8x8Black,
    kFontFull,
    kFontSmall,
    kAccented,
    kLogoSmall
};

// One cell drawn with its origin at (x, y).
struct TextGlyph {
    TextSheet sheet = TextSheet::kFont8x8;
    int cell = 0;
    double x = 0, y = 0;
    double xscale = 1, yscale = 1;
    rt::Rgb colour = rt::kWhite;
    double alpha = 1;
};

// What a text draws, in drawing order (a band cell before the glyph over it), and where the pen
// ends up after the last character.
struct TextLayout {
    std::vector<TextGlyph> glyphs;
    double pen_end = 0;
};

// The caller's drawing colour and alpha, which glyphs take unless their look says white.
struct TextStyle {
    rt::Rgb colour = rt::kWhite;
    double alpha = 1;
};

// --- Layouts ------------------------------------------------------------------------------
// Plain 8 by 8 text, 8 px a character; the stars "p", "q" and the pointer "r" in white.
TextLayout layout_text(double x, double y, std::string_view text, int align, TextStyle style);
// As layout_text over the message band: its left end 8 px before the text, one band cell behind
// every character (spaces too), its right end after the last; the band white at half opacity.
TextLayout layout_text_message(double x, double y, std::string_view text, int align,
                               TextStyle style);
// The full font (codes 33 to 126, the accented capitals from their own sprite), 8 px a
// character, every glyph in the caller's colour. The controls screens draw key names with it.
TextLayout layout_text_full(double x, double y, std::string_view text, int align, TextStyle style);
// 8 by 8 text scaled s by s, 8s px a character; every code from "e" up except "t" in white, and
// "m" as the small logo, 5 px right of its pen.
TextLayout layout_text_sz(double x, double y, std::string_view text, int align, double s,
                          TextStyle style);
// As layout_text_sz with its own vertical scale; advance and alignment follow the horizontal one.
TextLayout layout_text_sz2(double x, double y, std::string_view text, int align, double xs,
                           double ys, TextStyle style);
// 8 by 8 text with `space` extra pixels after every character; "p" and "q" in white.
TextLayout layout_text_spaced(double x, double y, std::string_view text, int align, double space,
                              TextStyle style);
// The small proportional font: a character advances its width + 1 (the space 5, an accented
// capital 8, a character without a cell 7); each cell lands at pen + advance - 7.
TextLayout layout_text_7(double x, double y, std::string_view text, int align,
                         const SmallFontWidths& widths, TextStyle style);
// As layout_text_7 scaled s by s: advances times s, each cell at pen + advance * s - 7s.
TextLayout layout_text_7_sz(double x, double y, std::string_view text, int align, double s,
                            const SmallFontWidths& widths, TextStyle style);
// 8 by 8 text at double size, 16 px a character, fully opaque.
TextLayout layout_text_double(double x, double y, std::string_view text, int align,
                              TextStyle style);
// The black font, 10 px a character, fully opaque; centres by 5 px a character and has no right
// alignment (2 lays out as 0).
TextLayout layout_text_black(double x, double y, std::string_view text, int align, TextStyle style);

// --- Draws --------------------------------------------------------------------------------
// Issues a layout on the world's graphics (nothing without graphics). A cell its sprite does not
// hold, or a sprite that is missing, draws nothing.
void draw_layout(rt::World& world, const TextLayout& layout);

void draw_text(rt::World& w, double x, double y, std::string_view text, int align, TextStyle style);
void draw_text_message(rt::World& w, double x, double y, std::string_view text, int align,
                       TextStyle style);
void draw_text_full(rt::World& w, double x, double y, std::string_view text, int align,
                    TextStyle style);
void draw_text_sz(rt::World& w, double x, double y, std::string_view text, int align, double s,
                  TextStyle style);
void draw_text_sz2(rt::World& w, double x, double y, std::string_view text, int align, double xs,
                   double ys, TextStyle style);
void draw_text_spaced(rt::World& w, double x, double y, std::string_view text, int align,
                      double space, TextStyle style);
void draw_text_7(rt::World& w, double x, double y, std::string_view text, int align,
                 const SmallFontWidths& widths, TextStyle style);
void draw_text_7_sz(rt::World& w, double x, double y, std::string_view text, int align, double s,
                    const SmallFontWidths& widths, TextStyle style);
void draw_text_double(rt::World& w, double x, double y, std::string_view text, int align,
                      TextStyle style);
void draw_text_black(rt::World& w, double x, double y, std::string_view text, int align,
                     TextStyle style);

// --- String routines ----------------------------------------------------------------------
// The text with every Î Ê Ô Â Ï Ì Ò swapped for the code whose cell holds its glyph
// (u v w y { z | in that order of letters: Î u, Ê v, Ô w, Â y, Ï z, Ì {, Ò |).
std::string sub_accented(std::string_view text);
// True for the seven codes that stand for accented capitals.
bool is_accented_code(char32_t c);
// The characters of a UTF-8 text; a byte that starts no valid character counts as one
// character (U+FFFD), so nothing is lost or merged.
std::u32string utf8_chars(std::string_view text);
std::string utf8_text(std::u32string_view chars);
// Number of characters (not bytes) of a UTF-8 text.
int text_length(std::string_view text);
// A mixed-case text in capitals: a to z, and the accented small letters â ê î ô ï ì ò to their
// capitals; every other character is left as it is.
std::string to_capitals(std::string_view text);
// The text with spaces in front up to `width` characters; a text already that long or longer
// comes back unchanged.
std::string pad_left_space(std::string_view value, int width);
// The same for a number: whole numbers without decimals, others with up to two.
std::string pad_left_space(double value, int width);
// A text of the same length in which every character but the space, ",", "." and "_" becomes a
// capital A to Z drawn from `random` (A and Z half as often as the other letters; mission select
// passes the effects generator).
std::string randomize_text(std::string_view text, rt::Random& random);
// True when the text begins with the prefix (always for an empty prefix).
bool string_starts_with(std::string_view text, std::string_view prefix);
// True when the full font draws the character as itself: codes 33 to 126 but the lower-case
// icon cells and the codes that stand for accented capitals.
bool full_font_draws_itself(char32_t c);

}  // namespace game
