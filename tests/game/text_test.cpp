// Sprite-font text: where each look puts its cells, in which colour, what the string routines
// return, the key and button names, and the font art the build makes.
#include "game/framework/text.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/framework/key_names.hpp"
#include "game/framework/language.hpp"
#include "game/framework/startup.hpp"
#include "game/framework/state.hpp"
#include "runtime/headless.hpp"
#include "runtime/random.hpp"

namespace {

using game::TextLayout;
using game::TextSheet;

// The caller's colour is neither white nor black, and its alpha is neither 1 nor the band's 0.5,
// so a check can tell whether a look took the caller's style or used a fixed one.
constexpr rt::Rgb kCaller{10, 20, 30};
constexpr double kCallerAlpha = 0.4;
constexpr game::TextStyle kStyle{kCaller, kCallerAlpha};

// Gets the small font's width table by running the game's own start-up on a throwaway state. The
// table comes back by value, so it outlives that state. It is indexed by character code minus 39.
game::SmallFontWidths widths() {
    game::GameState gs;
    game::init_globals(gs);
    return gs.f7w;
}

// Cell number in the fonts whose first cell is the apostrophe, code 39: 'A' is 65 and so cell 26,
// and '}' is 125 and so the last cell, 86. The full font starts at 33 instead, so its expected
// cells are written out without this helper.
int cell(char c) {
    return c - 39;
}

// The part of a glyph that the placement table compares. Colour, alpha, scale and row are left out
// here and have tests of their own.
struct Placed {
    TextSheet sheet;
    int cell;
    double x;
};

// Keeps the order of the glyphs, which is part of what is checked: in the band look a band cell
// comes before the letter that sits on it.
std::vector<Placed> placed(const TextLayout& l) {
    std::vector<Placed> out;
    for (const game::TextGlyph& g : l.glyphs) out.push_back({g.sheet, g.cell, g.x});
    return out;
}

constexpr TextSheet F8 = TextSheet::kFont8x8, BAND = TextSheet::kMessageBand,
                    SMALL = TextSheet::kFontSmall, ACC = TextSheet::kAccented,
                    FULL = TextSheet::kFontFull, BLACK = TextSheet::kFont8x8Black,
                    LOGO = TextSheet::kLogoSmall;

// --- Placements ---------------------------------------------------------------------------

TEST(TextLayout, PlacementsPerLookAndAlignment) {
    // The small-font rows below capture this table by reference, so it has to live until the loop
    // has run them.
    const game::SmallFontWidths w = widths();
    struct Case {
        const char* name;
        // A callable rather than a finished layout, so that the layout is made inside the loop,
        // where a failure is already labelled with the case's name.
        std::function<TextLayout()> lay;
        std::vector<Placed> want;
        // Where the pen stands after the last character. It shows the advance of characters that
        // draw nothing: three spaces from 50 leave no glyph but end at 50 + 3 * 8 = 74.
        double pen_end;
    };
    // Alignment 0 starts at x, 1 centres and 2 ends at x, except in the black font. Plain "ABC" is
    // 24 wide, so at x = 100 it starts at 76 for 2 and at 88 for 1. The band puts one extra cell 8
    // px before the text and one at its end. A small-font cell sits at pen + advance - 7: "M"
    // advances 8 and lands on 1, "I" advances 5 from pen 8 and lands on 6. At scale 3 the "m" slot
    // starts at 48 and its logo is drawn 5 px in, at 53.
    const Case cases[] = {
        {"plain, right-aligned ends at x",
         [] { return game::layout_text(100, 0, "ABC", 2, kStyle); },
         {{F8, cell('A'), 76}, {F8, cell('B'), 84}, {F8, cell('C'), 92}},
         100},
        {"plain, centred",
         [] { return game::layout_text(100, 0, "ABC", 1, kStyle); },
         {{F8, cell('A'), 88}, {F8, cell('B'), 96}, {F8, cell('C'), 104}},
         112},
        {"plain, unknown alignment starts at x",
         [] { return game::layout_text(10, 0, "A", 7, kStyle); },
         {{F8, cell('A'), 10}},
         18},
        {"plain, empty", [] { return game::layout_text(50, 0, "", 1, kStyle); }, {}, 50},
        {"plain, spaces only advance",
         [] { return game::layout_text(50, 0, "   ", 0, kStyle); },
         {},
         74},
        {"band, two capitals centred",
         [] { return game::layout_text_message(180, 0, "AB", 1, kStyle); },
         {{BAND, 0, 164},
          {BAND, 1, 172},
          {F8, cell('A'), 172},
          {BAND, 1, 180},
          {F8, cell('B'), 180},
          {BAND, 2, 188}},
         188},
        {"band, empty text keeps both ends",
         [] { return game::layout_text_message(50, 0, "", 0, kStyle); },
         {{BAND, 0, 42}, {BAND, 2, 50}},
         50},
        {"band, a band cell per space",
         [] { return game::layout_text_message(50, 0, "  ", 0, kStyle); },
         {{BAND, 0, 42}, {BAND, 1, 50}, {BAND, 1, 58}, {BAND, 2, 66}},
         66},
        {"spaced, centred shifts 25",
         [] { return game::layout_text_spaced(100, 0, "AB CD", 1, 2, kStyle); },
         {{F8, cell('A'), 75}, {F8, cell('B'), 85}, {F8, cell('C'), 105}, {F8, cell('D'), 115}},
         125},
        {"spaced, right-aligned shifts 50",
         [] { return game::layout_text_spaced(100, 0, "AB CD", 2, 2, kStyle); },
         {{F8, cell('A'), 50}, {F8, cell('B'), 60}, {F8, cell('C'), 80}, {F8, cell('D'), 90}},
         100},
        {"small font, M then I",
         [&] { return game::layout_text_7(0, 0, "MI", 0, w, kStyle); },
         {{SMALL, cell('M'), 1}, {SMALL, cell('I'), 6}},
         13},
        {"small font, right-aligned",
         [&] { return game::layout_text_7(13, 0, "MI", 2, w, kStyle); },
         {{SMALL, cell('M'), 1}, {SMALL, cell('I'), 6}},
         13},
        {"small font, centred",
         [&] { return game::layout_text_7(10, 0, "M", 1, w, kStyle); },
         {{SMALL, cell('M'), 7}},
         14},
        {"small font, space 5 and accented 8 one px right",
         [&] { return game::layout_text_7(0, 0, " Ô", 0, w, kStyle); },
         {{ACC, cell('w'), 6}},
         13},
        {"small font, icon past the old width table",
         [&] { return game::layout_text_7(0, 0, "o}", 0, w, kStyle); },
         {{SMALL, cell('o'), 0}, {SMALL, cell('}'), 7}},
         14},
        {"small font scaled, left",
         [&] { return game::layout_text_7_sz(0, 0, "MI", 0, 2, w, kStyle); },
         {{SMALL, cell('M'), 2}, {SMALL, cell('I'), 12}},
         26},
        {"small font scaled, right-aligned",
         [&] { return game::layout_text_7_sz(26, 0, "MI", 2, 2, w, kStyle); },
         {{SMALL, cell('M'), 2}, {SMALL, cell('I'), 12}},
         26},
        {"small font scaled, centred",
         [&] { return game::layout_text_7_sz(13, 0, "MI", 1, 2, w, kStyle); },
         {{SMALL, cell('M'), 2}, {SMALL, cell('I'), 12}},
         26},
        {"scaled 3, five characters are 120 wide",
         [] { return game::layout_text_sz(120, 0, "ABmDE", 2, 3, kStyle); },
         {{F8, cell('A'), 0},
          {F8, cell('B'), 24},
          {LOGO, 0, 53},
          {F8, cell('D'), 72},
          {F8, cell('E'), 96}},
         120},
        {"scaled apart, advance by the horizontal scale",
         [] { return game::layout_text_sz2(0, 0, "AB", 1, 2, 3, kStyle); },
         {{F8, cell('A'), -16}, {F8, cell('B'), 0}},
         16},
        {"double, centred",
         [] { return game::layout_text_double(100, 0, "AB", 1, kStyle); },
         {{F8, cell('A'), 84}, {F8, cell('B'), 100}},
         116},
        {"black, centred 5 a character",
         [] { return game::layout_text_black(100, 0, "AB", 1, kStyle); },
         {{BLACK, cell('A'), 90}, {BLACK, cell('B'), 100}},
         110},
        {"black, right alignment draws as left",
         [] { return game::layout_text_black(100, 0, "AB", 2, kStyle); },
         {{BLACK, cell('A'), 100}, {BLACK, cell('B'), 110}},
         120},
        {"full font, from 33, accented from their sprite",
         [] { return game::layout_text_full(0, 0, "!Ô~", 0, kStyle); },
         {{FULL, 0, 0}, {ACC, cell('w'), 8}, {FULL, '~' - 33, 16}},
         24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextLayout l = c.lay();
        const std::vector<Placed> got = placed(l);
        // Fatal, because the loop below indexes both lists by the same counter and would read past
        // the shorter one.
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].sheet, c.want[i].sheet) << "glyph " << i;
            EXPECT_EQ(got[i].cell, c.want[i].cell) << "glyph " << i;
            EXPECT_DOUBLE_EQ(got[i].x, c.want[i].x) << "glyph " << i;
        }
        // The band's closing cell is not counted in the pen: "AB" centred on 180 ends at 188,
        // which is where that cell begins.
        EXPECT_DOUBLE_EQ(l.pen_end, c.pen_end);
    }
}

TEST(TextLayout, ScalesAndRows) {
    // Unequal scales make a swap of the two visible, and the non-zero row shows that y is passed
    // on as given. "m" is included because it draws the logo rather than a font cell.
    const TextLayout sz2 = game::layout_text_sz2(0, 7, "Am", 0, 2, 3, kStyle);
    ASSERT_EQ(sz2.glyphs.size(), 2u);
    // The logo glyph has to carry both scales just as the letter does; only its 5 px offset stays
    // unscaled.
    for (const game::TextGlyph& g : sz2.glyphs) {
        EXPECT_DOUBLE_EQ(g.xscale, 2);
        EXPECT_DOUBLE_EQ(g.yscale, 3);
        EXPECT_DOUBLE_EQ(g.y, 7);
    }
    EXPECT_DOUBLE_EQ(sz2.glyphs[1].x, 16 + 5);  // the logo's 5 px are not scaled
    const TextLayout dbl = game::layout_text_double(0, 3, "A", 0, kStyle);
    EXPECT_DOUBLE_EQ(dbl.glyphs[0].xscale, 2);
    EXPECT_DOUBLE_EQ(dbl.glyphs[0].yscale, 2);
}

// --- Colours ------------------------------------------------------------------------------

TEST(TextLayout, ColoursAndAlphaPerLook) {
    const game::SmallFontWidths w = widths();
    // Each row splits its sample characters by the colour expected of them. An empty string means
    // that the look has no sample of that kind, and the loop over it then does nothing.
    struct Case {
        const char* name;
        std::function<TextLayout(const char*)> lay;
        const char* white;   // drawn white
        const char* tinted;  // drawn in the caller's colour
        double alpha;
    };
    // The same character can differ by look: "e" and "f" are tinted in plain text but white in
    // both scaled looks, where the accented capitals are white too. The double and black looks
    // draw at alpha 1 whatever alpha the caller's style holds.
    const Case cases[] = {
        {"plain", [](const char* t) { return game::layout_text(0, 0, t, 0, kStyle); }, "pqr",
         "Aeft", kCallerAlpha},
        {"spaced", [](const char* t) { return game::layout_text_spaced(0, 0, t, 0, 1, kStyle); },
         "pq", "Aert", kCallerAlpha},
        {"scaled", [](const char* t) { return game::layout_text_sz(0, 0, t, 0, 2, kStyle); },
         "efgnopqr}ÔÎ", "AZt_d", kCallerAlpha},
        {"scaled apart",
         [](const char* t) { return game::layout_text_sz2(0, 0, t, 0, 2, 1, kStyle); },
         "efgnopqr}ÔÎ", "AZt_d", kCallerAlpha},
        {"full", [](const char* t) { return game::layout_text_full(0, 0, t, 0, kStyle); }, "",
         "ApqrÔ!", kCallerAlpha},
        {"small", [&](const char* t) { return game::layout_text_7(0, 0, t, 0, w, kStyle); }, "",
         "ApqÔ", kCallerAlpha},
        {"double", [](const char* t) { return game::layout_text_double(0, 0, t, 0, kStyle); }, "",
         "Apq", 1},
        {"black", [](const char* t) { return game::layout_text_black(0, 0, t, 0, kStyle); }, "",
         "Apq", 1},
    };
    for (const Case& c : cases) {
        // Runs the same checks twice for each look, once with the white samples and once with the
        // tinted ones, pairing each string with the colour it must give.
        for (const auto& [text, want] :
             {std::pair{c.white, rt::kWhite}, std::pair{c.tinted, kCaller}}) {
            // Splitting by character rather than by byte keeps "Ô" whole. It is then turned back
            // into a one-character string, so each sample is laid out alone and a failure names
            // it.
            for (char32_t ch : game::utf8_chars(text)) {
                const std::string one = game::utf8_text(std::u32string(1, ch));
                const TextLayout l = c.lay(one.c_str());
                // One character must give exactly one glyph; the checks below read the first glyph
                // and need it to exist.
                ASSERT_EQ(l.glyphs.size(), 1u) << c.name << " " << one;
                EXPECT_EQ(l.glyphs[0].colour, want) << c.name << " " << one;
                EXPECT_DOUBLE_EQ(l.glyphs[0].alpha, c.alpha) << c.name << " " << one;
            }
        }
    }
    // The band is white at half opacity under glyphs of the caller's alpha; the logo is white.
    const TextLayout band = game::layout_text_message(0, 0, "A", 0, kStyle);
    for (const game::TextGlyph& g : band.glyphs) {
        // The letter on the band is skipped, since the white colour and the half opacity belong to
        // the band cells alone.
        if (g.sheet != BAND) continue;
        EXPECT_EQ(g.colour, rt::kWhite);
        EXPECT_DOUBLE_EQ(g.alpha, 0.5);
    }
    // At scale 1 "m" still becomes the logo, so the swap does not depend on enlargement. The logo
    // ignores the caller's colour but keeps the caller's alpha.
    const TextLayout logo = game::layout_text_sz(0, 0, "m", 0, 1, kStyle);
    ASSERT_EQ(logo.glyphs.size(), 1u);
    EXPECT_EQ(logo.glyphs[0].sheet, LOGO);
    EXPECT_EQ(logo.glyphs[0].colour, rt::kWhite);
    EXPECT_DOUBLE_EQ(logo.glyphs[0].alpha, kCallerAlpha);
}

// --- Accented capitals, characters and cells ----------------------------------------------

TEST(TextAccents, EveryAccentedCapitalSwapsEverywhere) {
    // The seven accented capitals take the codes from "u" to "|" with "x" left out. Those codes
    // are ordinary cells of the 8 by 8 font, so after the swap a letter is placed like any other.
    EXPECT_EQ(game::sub_accented("ÎÊÔÂÏÌÒ"), "uvwyz{|");
    // A second "Ô" in the same string must change as well, not just the first one found.
    EXPECT_EQ(game::sub_accented("'NÔL ÔL"), "'NwL wL");
    EXPECT_EQ(game::sub_accented("ÉŴ A"), "ÉŴ A");  // other letters stay as they are
    // Five characters give four glyphs because the space draws nothing. The second "Ô" is the
    // character at index 4, so it stands at 4 * 8 = 32; counting bytes would push it further
    // right.
    const TextLayout l = game::layout_text(0, 0, "DÔ DÔ", 0, kStyle);
    ASSERT_EQ(l.glyphs.size(), 4u);
    EXPECT_EQ(l.glyphs[1].cell, cell('w'));
    EXPECT_EQ(l.glyphs[3].cell, cell('w'));
    EXPECT_DOUBLE_EQ(l.glyphs[3].x, 32);
}

TEST(TextAccents, CountsCharactersNotBytes) {
    const game::SmallFontWidths w = widths();
    struct Case {
        const char* name;
        TextLayout l;
        // Left edge of the first glyph drawn. Four plain characters are 32 wide and start at 68;
        // the band's first cell is 8 further left, at 60; at scale 2 the text is 64 wide and
        // starts at 36.
        double first_x;
    };
    // "'NÔL" is five bytes and four characters; right-aligned it ends at x = 100.
    const Case cases[] = {
        {"plain", game::layout_text(100, 0, "'NÔL", 2, kStyle), 68},
        {"band", game::layout_text_message(100, 0, "'NÔL", 2, kStyle), 60},
        {"full", game::layout_text_full(100, 0, "'NÔL", 2, kStyle), 68},
        {"scaled", game::layout_text_sz(100, 0, "'NÔL", 2, 2, kStyle), 36},
        {"double", game::layout_text_double(100, 0, "'NÔL", 2, kStyle), 36},
        // Advances 5, 7, 8 and 6 make 26; the apostrophe's cell sits at pen + 5 - 7.
        {"small", game::layout_text_7(100, 0, "'NÔL", 2, w, kStyle), 72},
    };
    // Both ends are checked: a width counted in bytes would move the start to the left, and an
    // advance counted in bytes would move the end away from 100.
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.l.glyphs.front().x, c.first_x) << c.name;
        EXPECT_DOUBLE_EQ(c.l.pen_end, 100) << c.name;
    }
    // The "Ô" takes two bytes in UTF-8, so this string is 12 bytes long but 11 characters.
    EXPECT_EQ(game::text_length("BWLCH-YN-ÔL"), 11);
    // A stray byte is one character of its own and takes an advance, never merging.
    const TextLayout bad = game::layout_text(0, 0, "A\xC3Z\xFF", 0, kStyle);
    // The four characters are "A", a lead byte with no continuation after it, "Z" and a byte that
    // UTF-8 never uses. Only the two letters draw, "Z" is third and so stands at 16, and the pen
    // ends at 4 * 8 = 32.
    ASSERT_EQ(bad.glyphs.size(), 2u);
    EXPECT_DOUBLE_EQ(bad.glyphs[1].x, 16);
    EXPECT_DOUBLE_EQ(bad.pen_end, 32);
}

TEST(TextAccents, CharactersWithoutCellsDrawNothingAndAdvance) {
    const game::SmallFontWidths w = widths();
    // Below the first cell, past the last, control codes and letters no font holds.
    const char* const texts[] = {"!", "~", "\x7F", "\x01", "é", "Ŵ", "&"};
    // Pairs a look with the advance it gives a character it cannot draw, so that missing
    // characters leave a gap of known width rather than closing up.
    struct Look {
        const char* name;
        std::function<TextLayout(const char*)> lay;
        double advance;
    };
    // The advances follow from each look's cell: 8 plain, 8 + 3 spaced, 8 * 2 scaled or doubled,
    // 10 in the black font. The small font has no width for these characters and uses 7, which
    // becomes 21 at scale 3.
    const Look looks[] = {
        {"plain", [](const char* t) { return game::layout_text(0, 0, t, 0, kStyle); }, 8},
        {"spaced", [](const char* t) { return game::layout_text_spaced(0, 0, t, 0, 3, kStyle); },
         11},
        {"scaled", [](const char* t) { return game::layout_text_sz(0, 0, t, 0, 2, kStyle); }, 16},
        {"double", [](const char* t) { return game::layout_text_double(0, 0, t, 0, kStyle); }, 16},
        {"black", [](const char* t) { return game::layout_text_black(0, 0, t, 0, kStyle); }, 10},
        {"small", [&](const char* t) { return game::layout_text_7(0, 0, t, 0, w, kStyle); }, 7},
        {"small scaled",
         [&](const char* t) { return game::layout_text_7_sz(0, 0, t, 0, 3, w, kStyle); }, 21},
    };
    for (const Look& look : looks) {
        for (const char* t : texts) {
            const TextLayout l = look.lay(t);
            // The codes 38 and 126 lie just outside the cells 39 to 125, so an off-by-one in
            // either bound would draw a glyph here.
            EXPECT_TRUE(l.glyphs.empty()) << look.name << " " << t;
            EXPECT_DOUBLE_EQ(l.pen_end, look.advance) << look.name << " " << t;
        }
    }
    // The full font holds 33 to 126 only.
    for (const char* t : {"\x7F", "\x1F", "é"}) {
        // "!" and "~" are not in this list because they are the full font's first and last
        // characters. The codes 31 and 127 lie outside its range, and "é" is a letter it has no
        // cell for.
        const TextLayout l = game::layout_text_full(0, 0, t, 0, kStyle);
        EXPECT_TRUE(l.glyphs.empty()) << t;
        EXPECT_DOUBLE_EQ(l.pen_end, 8);
    }
}

TEST(TextStrings, CapitalsMapTheAccentedSmallLetters) {
    // All seven accented small letters that have a capital in the fonts occur here, among plain
    // letters, spaces and punctuation that must come through in their places.
    EXPECT_EQ(game::to_capitals("Tân a'r môr, ïe ì ò ê î"), "TÂN A'R MÔR, ÏE Ì Ò Ê Î");
    EXPECT_EQ(game::to_capitals("é ŵ ß"), "é ŵ ß");  // other letters left alone
}

// --- String routines ----------------------------------------------------------------------

TEST(TextStrings, PadLeftSpaceAndStartsWith) {
    // Numbers are turned into text before padding, and every character counts towards the width:
    // "7.5" has three and gets two spaces to reach 5, and the minus sign of -2 takes a place of
    // its own.
    EXPECT_EQ(game::pad_left_space(7, 3), "  7");
    EXPECT_EQ(game::pad_left_space(7.5, 5), "  7.5");
    EXPECT_EQ(game::pad_left_space(-2, 3), " -2");
    struct Pad {
        const char* text;
        int width;
        const char* want;
    };
    // The width is a minimum, so "ESCAPE" at width 3 comes back uncut. It counts characters: "DÔ"
    // is three bytes but two characters, and so still gets one space at width 3.
    const Pad pads[] = {
        {"UP", 5, "   UP"}, {"ESCAPE", 3, "ESCAPE"}, {"ABC", 3, "ABC"},
        {"", 2, "  "},      {"DÔ", 3, " DÔ"},        {"BWLCH-YN-ÔL", 12, " BWLCH-YN-ÔL"},
    };
    for (const Pad& p : pads) EXPECT_EQ(game::pad_left_space(p.text, p.width), p.want) << p.text;

    struct Starts {
        const char* text;
        const char* prefix;
        bool want;
    };
    // The prefix "LONG" is longer than its text, which must give false without reading beyond the
    // end. An empty prefix matches any text, the empty one included.
    const Starts starts[] = {
        {"LEFEL Y BOS", "LEFEL Y B", true},
        {"LON", "LONG", false},
        {"ABC", "", true},
        {"", "", true},
        {"ABC", "ABD", false},
        {"ÔL", "Ô", true},
    };
    for (const Starts& s : starts) {
        EXPECT_EQ(game::string_starts_with(s.text, s.prefix), s.want) << s.text << "/" << s.prefix;
    }
}

TEST(TextStrings, ScrambleKeepsPunctuationAndLength) {
    // A fixed seed makes the 200 rounds below the same on every run, so the random checks cannot
    // fail now and then.
    rt::Random random(11);
    const std::string text = "GO, NOW_ THE END. ab9";
    std::set<char> letters;
    // The text has 14 characters that get replaced, so 200 rounds make 2800 letters. Even "A" and
    // "Z", which come up half as often as the others, are then expected about 56 times each.
    for (int round = 0; round < 200; ++round) {
        const std::string out = game::randomize_text(text, random);
        // The text is plain ASCII, so bytes and characters are the same here and the two strings
        // can be compared index by index.
        ASSERT_EQ(out.size(), text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == ' ' || c == ',' || c == '.' || c == '_') {
                EXPECT_EQ(out[i], c) << out;
            } else {
                // The small letters and the digit at the end of the text are replaced by capitals
                // too; only space, comma, full stop and underscore are kept.
                EXPECT_TRUE(out[i] >= 'A' && out[i] <= 'Z') << out;
                letters.insert(out[i]);
            }
        }
    }
    EXPECT_EQ(letters.size(), 26u);  // "A" to "Z", the ends included
    // An accented capital is one character and becomes one letter.
    const std::string welsh = game::randomize_text("DÔ DÎ", random);
    // The input is seven bytes long and the result five, because each two-byte capital is replaced
    // by a single ASCII letter. The space therefore moves from byte 3 to byte 2.
    ASSERT_EQ(welsh.size(), 5u);
    EXPECT_EQ(welsh[2], ' ');
}

TEST(TextStrings, ScrambleFollowsItsGeneratorAndHalvesTheEnds) {
    // Two generators with one seed: equal results show that the scramble depends on nothing but
    // the text and the generator it is given.
    rt::Random a(5), b(5);
    const std::string first = game::randomize_text("MISSION BRIEFING", a);
    EXPECT_EQ(first, game::randomize_text("MISSION BRIEFING", b));  // same seed, same scramble
    EXPECT_NE(first, game::randomize_text("MISSION BRIEFING", a));  // every call a new one
    std::map<char, int> counts;
    // With 20000 letters the expected counts are 20000 / 25 = 800 and 20000 / 50 = 400. The shares
    // add up to one: 24 * 1/25 + 2 * 1/50. The allowed errors are about four standard deviations.
    const std::string many(20000, 'X');
    for (char c : game::randomize_text(many, a)) ++counts[c];
    // 24 letters take 1/25 of the draws each, "A" and "Z" 1/50.
    for (char c : {'A', 'Z'}) EXPECT_NEAR(counts[c], 400, 80) << c;
    for (char c : {'B', 'M', 'Y'}) EXPECT_NEAR(counts[c], 800, 120) << c;
}

// --- Key and button names -----------------------------------------------------------------

// The names as the shipped language files give them.
const game::Texts& shipped_texts() {
    // Loaded on first use and then shared by the tests below, so the files are read once per run.
    // The tests only read it through a const reference and cannot disturb one another.
    static const game::Texts texts = [] {
        game::Texts t;
        // The folder has to be set before the load, which is given no path of its own. It points
        // into the source tree, so the real texts are checked.
        t.dir = GAME_SOURCE_DIR "/texts";
        game::load_texts(t, 1);
        return t;
    }();
    return texts;
}

TEST(KeyNames, NamesPerLanguage) {
    struct Case {
        int key;
        const char* english;  // languages 0, 1 and 3 show English
        const char* welsh;
    };
    // The names are compared exactly, including the trailing space of "SHIFFT " and the double
    // space in "PAD RHIF  1", so tidying a language file makes a row fail. Codes without a name
    // run from negative to far above 255, and each must give "?" instead of reading outside a
    // table.
    const Case cases[] = {
        {90, "Z", "Z"},
        {48, "0", "0"},
        {37, "LEFT ARROW", "SAETH CHWITH"},
        {18, "ALT", "ALT"},
        {16, "SHIFT", "SHIFFT "},
        {160, "LEFT SHIFT", "SIFFT CHWITH"},
        {161, "RIGHT SHIFT", "SIFFT DE"},
        {97, "NUMPAD 1", "PAD RHIF  1"},
        {105, "NUMPAD 9", "PAD RHIF  9"},
        {8, "BACKSPACE", "BWLCH-YN-ÔL"},
        {34, "PAGE DOWN", "TUDALEN LAWR "},
        {44, "PRINT SCREEN", "ARGRAFFWCH Y SGRIN"},
        {123, "F12", "F12"},
        {165, "RIGHT ALT", "ALT DE"},
        // Keys without a name show their own character only where the full font draws it.
        {59, ";", ";"},
        {126, "~", "~"},
        {108, "L", "L"},
        {124, "?", "?"},  // its code draws an accented capital
        {0, "?", "?"},
        {7, "?", "?"},
        {31, "?", "?"},
        {127, "?", "?"},
        {200, "?", "?"},
        {255, "?", "?"},
        {-1, "?", "?"},
        {100000, "?", "?"},
    };
    for (const Case& c : cases) {
        // Only language 2 selects Welsh. The unset language 0, an unused 3 and a negative number
        // all fall back to English.
        for (int language : {0, 1, 3, -4}) {
            EXPECT_EQ(game::get_key_display(shipped_texts(), language, c.key), c.english)
                << "key " << c.key << " language " << language;
        }
        EXPECT_EQ(game::get_key_display(shipped_texts(), 2, c.key), c.welsh) << "key " << c.key;
    }
}

TEST(KeyNames, ButtonNamesPerLanguage) {
    struct Case {
        int button;
        const char* english;
        const char* welsh;
    };
    // The ten named buttons have consecutive codes, 32769 to 32778. The codes directly before and
    // after them are included so that a range one too wide would show.
    const Case cases[] = {
        {32769, "A", "A"},           {32770, "B", "B"},   {32771, "X", "X"},
        {32772, "Y", "Y"},           {32773, "L1", "L1"}, {32774, "R1", "R1"},
        {32775, "L2", "L2"},         {32776, "R2", "R2"}, {32777, "SELECT", "DEWIS"},
        {32778, "START", "CYCHWYN"}, {0, "?", "?"},       {-1, "?", "?"},
        {32768, "?", "?"},           {32779, "?", "?"},
    };
    for (const Case& c : cases) {
        for (int language : {0, 1, 3}) {
            EXPECT_EQ(game::get_joypad_display(shipped_texts(), language, c.button), c.english)
                << c.button;
        }
        EXPECT_EQ(game::get_joypad_display(shipped_texts(), 2, c.button), c.welsh) << c.button;
    }
}

// A named key or button that no language file names shows "?", never its code as a character
// (F1's code is that of "p"); an unnamed key still shows its own character.
TEST(KeyNames, ANameNoFileGivesShowsAQuestionMark) {
    // No file is loaded, so every lookup of a name comes back without one.
    const game::Texts none;
    for (double language : {1.0, 2.0}) {
        EXPECT_EQ(game::get_key_display(none, language, 112), "?");
        EXPECT_EQ(game::get_key_display(none, language, 8), "?");
        // Code 65 needs no entry in a language file, because the key shows its own character.
        EXPECT_EQ(game::get_key_display(none, language, 65), "A");
        EXPECT_EQ(game::get_joypad_display(none, language, 32769), "?");
    }
}

// Every name the controls screens can be given draws in the full font, letter for letter.
TEST(KeyNames, EveryNameDrawsInTheFullFont) {
    for (int language : {1, 2}) {
        // The range starts below zero and runs past 255, so it takes in unnamed and impossible
        // codes as well as the named keys. Their "?" has to be drawable too.
        for (int key = -2; key < 300; ++key) {
            const std::string name = game::get_key_display(shipped_texts(), language, key);
            const TextLayout l = game::layout_text_full(0, 0, name, 0, kStyle);
            int spaces = 0;
            for (char32_t c : game::utf8_chars(name)) spaces += c == U' ';
            // Each character other than a space must give one glyph. A character that the font
            // lacks would still advance the pen but leave this sum one short, which names the key
            // at fault.
            EXPECT_EQ(static_cast<int>(l.glyphs.size()) + spaces, game::text_length(name))
                << "key " << key << " " << name;
            for (const game::TextGlyph& g : l.glyphs) {
                // Accented capitals come from another sheet whose cells count from 39, so adding
                // 33 to their cell would give the wrong character.
                if (g.sheet == ACC) continue;
                EXPECT_TRUE(game::full_font_draws_itself(static_cast<char32_t>(g.cell + 33)))
                    << "key " << key << " " << name;
            }
        }
    }
}

// --- The font art the build made ----------------------------------------------------------

class FontArt : public ::testing::Test {
  protected:
    // A failed assertion in here makes the test framework skip the test body, so the tests can
    // rely on a loaded manifest and on every sheet being present.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(
            rt::load_sprite_manifest(GAME_ASSET_DIR "/sprites/sprites.json", sprites_, error))
            << error;
        // The sheets are stored in the manifest's order, because a sprite refers to its sheet by
        // index and the pixel reader uses that index directly.
        for (const std::string& s : sprites_.sheets) {
            SDL_Surface* raw = IMG_Load((std::string(GAME_ASSET_DIR "/sprites/") + s).c_str());
            ASSERT_NE(raw, nullptr) << s;
            // After conversion the bytes of a pixel lie in memory as red, green, blue, alpha on
            // every platform, whatever format the image had. The pixel reader depends on that
            // order.
            sheets_.emplace_back(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0),
                                 SDL_FreeSurface);
            // The conversion makes a new surface, so the one that was loaded is freed here; the
            // converted one belongs to its smart pointer.
            SDL_FreeSurface(raw);
        }
    }
    const rt::SpriteInfo& sprite(rt::SpriteId id) {
        const rt::SpriteInfo* s = sprites_.get(id);
        EXPECT_NE(s, nullptr) << id;
        return *s;
    }
    const rt::SpriteInfo& sprite(const char* name) { return sprite(sprites_.find(name)); }
    // RGBA of one pixel of a cell.
    SDL_Color px(const rt::SpriteInfo& s, int cell, int x, int y) {
        SDL_Surface* sheet = sheets_[static_cast<size_t>(s.sheet)].get();
        const rt::FrameRect& f = s.frames[static_cast<size_t>(cell)];
        // The coordinates are relative to the cell, so the frame's position in the sheet is added
        // first. Rows are stepped by the surface's pitch, which may be larger than the width times
        // 4 bytes.
        const auto* p =
            static_cast<const uint8_t*>(sheet->pixels) + (f.y + y) * sheet->pitch + (f.x + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // The cell's ink as rows of '#' and '.'.
    std::string ink(const rt::SpriteInfo& s, int cell) {
        std::string out;
        for (int y = 0; y < s.height; ++y) {
            // A pixel with any alpha above zero counts as ink, so two glyphs that differ only in
            // colour give the same picture.
            for (int x = 0; x < s.width; ++x) out += px(s, cell, x, y).a ? '#' : '.';
            out += '\n';
        }
        return out;
    }
    // Leftmost and rightmost inked columns (-1, -1 for an empty cell).
    std::pair<int, int> columns(const rt::SpriteInfo& s, int cell) {
        int lo = -1, hi = -1;
        // Columns are the outer loop, so the first inked pixel found gives the left edge and the
        // last one found gives the right edge.
        for (int x = 0; x < s.width; ++x)
            for (int y = 0; y < s.height; ++y)
                if (px(s, cell, x, y).a) {
                    if (lo < 0) lo = x;
                    hi = x;
                }
        return {lo, hi};
    }

    rt::SpriteRegistry sprites_;
    // Each surface is released by SDL's own function when the fixture goes, hence the function
    // pointer as the deleter type.
    std::vector<std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>> sheets_;
};

TEST_F(FontArt, SpritesAndCells) {
    struct Expect {
        rt::SpriteId id;
        const char* name;
        int w, h, cells;
    };
    // The cell counts follow from the code ranges: 39 to 125 is 87 cells and 33 to 126 is 94. Rows
    // without a name are looked up by their number only.
    const Expect expected[] = {
        {sprites_.find(game::kSprFont8x8), game::kSprFont8x8, 8, 8, 87},
        {sprites_.find(game::kSprFont8x8Black), game::kSprFont8x8Black, 8, 8, 87},
        {sprites_.find(game::kSprFont8x8Message), game::kSprFont8x8Message, 8, 8, 3},
        {game::kSprFontAccented, nullptr, 8, 8, 87},
        {game::kSprFontFull, nullptr, 8, 8, 94},
        {game::kSprFontSmall, nullptr, 7, 8, 87},
    };
    for (const Expect& e : expected) {
        const rt::SpriteInfo& s = sprite(e.id);
        if (e.name) {
            EXPECT_EQ(s.name, e.name);
        }
        EXPECT_EQ(s.width, e.w) << s.name;
        EXPECT_EQ(s.height, e.h) << s.name;
        EXPECT_EQ(s.frame_count(), e.cells) << s.name;
        // With the origin at the top left corner, a glyph's x and y in a layout are the corner of
        // its cell; another origin would shift all the text.
        EXPECT_EQ(s.xorig, 0) << s.name;
        EXPECT_EQ(s.yorig, 0) << s.name;
    }
}

TEST_F(FontArt, EightPixelGlyphsAreWhiteAndAtMostSevenWide) {
    const rt::SpriteInfo& font = sprite(game::kSprFont8x8);
    const rt::SpriteInfo& black = sprite(game::kSprFont8x8Black);
    for (int code = 39; code <= 125; ++code) {
        const int c = code - 39;
        // Column 7 stays blank, which is what separates letters placed 8 px apart. An empty cell
        // reports -1 and passes.
        EXPECT_LT(columns(font, c).second, 7) << "code " << code;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // The two fonts are compared by coverage only: the same pixels must be inked,
                // while their colours have to differ.
                const SDL_Color p = px(font, c, x, y), b = px(black, c, x, y);
                EXPECT_EQ(p.a != 0, b.a != 0) << "black font differs at code " << code;
                if (b.a) {
                    EXPECT_EQ(b.r + b.g + b.b, 0) << "code " << code;
                }
                // Letters, digits and the accented capitals are pure white for the tint.
                const bool letter = (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
                                    game::is_accented_code(static_cast<char32_t>(code));
                if (letter && p.a) {
                    // The sum reaches 3 * 255 only if all three channels are full. Tinting
                    // multiplies the colours, so a greyer pixel would come out darker than the
                    // colour asked for.
                    EXPECT_EQ(p.r + p.g + p.b, 3 * 255) << "code " << code;
                }
            }
    }
    // Every character the texts use has art.
    for (char c :
         std::string("'(),-./0123456789:?ABCDEFGHIJKLMNOPQRSTUVWXYZ[]_abcdefghijklmnopqrt}uvwyz{|"))
        EXPECT_NE(columns(font, c - 39).first, -1) << c;
}

TEST_F(FontArt, LookalikesDiffer) {
    const rt::SpriteInfo& font = sprite(game::kSprFont8x8);
    const rt::SpriteInfo& full = sprite(game::kSprFontFull);
    const rt::SpriteInfo& small = sprite(game::kSprFontSmall);
    const rt::SpriteInfo& acc = sprite(game::kSprFontAccented);
    // The same pairs are checked in three fonts. The offset changes from 39 to 33 for the full
    // font, whose first cell is "!".
    for (auto [a, b] : {std::pair{'0', 'O'}, {'1', 'I'}, {'5', 'S'}}) {
        EXPECT_NE(ink(font, a - 39), ink(font, b - 39)) << a << " " << b;
        EXPECT_NE(ink(full, a - 33), ink(full, b - 33)) << a << " " << b;
        EXPECT_NE(ink(small, a - 39), ink(small, b - 39)) << a << " " << b;
    }
    // Each accented capital differs from its plain letter and from the others.
    for (auto [a, b] : {std::pair{'y', 'A'},
                        {'w', 'O'},
                        {'v', 'E'},
                        {'u', 'I'},
                        {'z', 'u'},
                        {'{', 'z'},
                        {'{', 'u'},
                        {'|', 'w'},
                        {'|', 'O'}})
        EXPECT_NE(ink(font, a - 39), ink(font, b - 39)) << a << " " << b;
    // The accented sprite holds the same seven glyphs as the 8 by 8 font's cells.
    for (char c : std::string("uvwyz{|")) EXPECT_EQ(ink(acc, c - 39), ink(font, c - 39)) << c;
}

TEST_F(FontArt, SmallGlyphsSitFlushRightAtTheirWidth) {
    const game::SmallFontWidths w = widths();
    const rt::SpriteInfo& small = sprite(game::kSprFontSmall);
    for (int code = 39; code <= 125; ++code) {
        const auto ch = static_cast<char32_t>(code);
        if (game::is_accented_code(ch)) continue;  // drawn from the accented sprite
        const auto [lo, hi] = columns(small, code - 39);
        // A cell without ink has no edges to compare with its width.
        if (lo < 0) continue;
        const int width = w[static_cast<size_t>(code - 39)];
        EXPECT_LE(hi, 6) << "code " << code;
        // The ink must lie within the last columns that the width allows: a width of 6 leaves
        // columns 1 to 6 of the 7. The layout places the cell by its right side, so ink further
        // left would run into the character before.
        EXPECT_GE(lo, 7 - width) << "code " << code << " wider than " << width;
        const bool alnum = (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z');
        // Letters and digits must fill their width exactly, or the gaps between them would be
        // uneven. Punctuation may be narrower than its width.
        if (alnum) {
            EXPECT_EQ(lo, 7 - width) << "code " << code << " narrower than " << width;
            EXPECT_EQ(hi, 6) << "code " << code << " not flush right";
        }
    }
    // A width of 6 is one less than the advance of 7 that the placement table expects for these
    // two characters; the extra pixel is the gap before the ink.
    EXPECT_EQ(w[static_cast<size_t>('o' - 39)], 6);
    EXPECT_EQ(w[static_cast<size_t>('}' - 39)], 6);
}

// --- Drawing ------------------------------------------------------------------------------

class Writer : public rt::Instance {
  public:
    // Set by the test after the instance exists, so the test body decides what is drawn. While it
    // is empty, the draw event does nothing.
    std::function<void(rt::World&)> draw;
    void on_draw_gui() override {
        if (draw) draw(world());
    }
};

TEST_F(FontArt, DrawsCellsAndSkipsCellsTheSpriteLacks) {
    rt::KindRegistry kinds;
    kinds.add<Writer>(1, "writer", rt::kNone);
    std::string err;
    ASSERT_TRUE(kinds.finalise(err)) << err;
    // Built only after the kinds are finalised, and with the fixture's sprites, so that cell
    // numbers refer to the same manifest as in the tests above.
    rt::Headless h(kinds, sprites_, 360, 202);
    ASSERT_TRUE(h.graphics()->load_sheets(GAME_ASSET_DIR "/sprites", err)) << err;
    auto* w = static_cast<Writer*>(h.world().create(1, 0, 0));
    // The font has cells 0 to 86, so these are the nearest invalid numbers on either side. Both
    // must be skipped when drawn.
    game::TextLayout past;
    past.glyphs.push_back({TextSheet::kFont8x8, 87, 40, 20});  // one past the last cell
    past.glyphs.push_back({TextSheet::kFont8x8, -1, 60, 20});
    // Captures the layout by reference. It is called during the step below, while the layout is
    // still alive.
    w->draw = [&](rt::World& world) {
        game::draw_text(world, 10, 20, "H", 0, {rt::Rgb{0, 255, 0}, 1});
        game::draw_layout(world, past);
    };
    h.step();
    rt::Rgb c;
    uint8_t a = 0;
    ASSERT_TRUE(h.pixel(10, 23, c, a));  // the H's left stem on its crossbar row
    EXPECT_EQ(c, (rt::Rgb{0, 255, 0}));
    // The area covers both places where the invalid cells would appear, x 40 to 47 and 60 to 67 on
    // rows 20 to 27, with a margin around them. It starts well to the right of the "H", so
    // anything but black would come from those cells.
    for (int x = 38; x < 70; ++x)
        for (int y = 18; y < 30; ++y) {
            ASSERT_TRUE(h.pixel(x, y, c, a));
            EXPECT_EQ(c, rt::kBlack) << x << ", " << y;
        }
}

}  // namespace
