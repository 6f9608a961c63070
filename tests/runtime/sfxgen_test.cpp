// The notations of the sound sources: words, times, curves, notes and chords, play orders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../tools/sfxgen/notation.hpp"

namespace {

using sfxgen::Curve;
using sfxgen::OrderItem;

TEST(SfxgenWords, CommentsStartOnlyAtTheStartOfAWord) {
    EXPECT_EQ(sfxgen::split_words("  C#4 . D4   # a held note"),
              (std::vector<std::string>{"C#4", ".", "D4"}));
    EXPECT_EQ(sfxgen::split_words("#only a comment"), std::vector<std::string>{});
    EXPECT_EQ(sfxgen::split_words("pitch 440\t880@0.1"),
              (std::vector<std::string>{"pitch", "440", "880@0.1"}));
}

TEST(SfxgenTimes, SecondsOrRowsWithinLimits) {
    struct Case {
        const char* word;
        double row_seconds;
        bool ok;
        double seconds;
    };
    const Case cases[] = {
        {"0.25", 0.0, true, 0.25}, {"3r", 0.1, true, 0.3}, {"0", 0.0, true, 0.0},
        {"3r", 0.0, false, 0},     {"-1", 0.0, false, 0},  {"abc", 0.0, false, 0},
        {"601", 0.0, false, 0},    {"r", 0.1, false, 0},
    };
    for (const Case& c : cases) {
        double t = -1.0;
        std::string error;
        EXPECT_EQ(sfxgen::parse_time(c.word, c.row_seconds, t, error), c.ok) << c.word;
        if (c.ok) {
            EXPECT_NEAR(t, c.seconds, 1e-12) << c.word;
        } else {
            EXPECT_FALSE(error.empty()) << c.word;
        }
    }
}

TEST(SfxgenCurves, InterpolateBetweenBreakpoints) {
    struct Case {
        std::vector<std::string> words;  // as on a source line, key first
        bool exponential;
        double t;
        double expected;
    };
    const Case cases[] = {
        {{"duty", "0.2", "0.6@1"}, false, 0.5, 0.4},
        {{"duty", "0.2", "0.6@1"}, false, -1.0, 0.2},       // before the first point
        {{"duty", "0.2", "0.6@1"}, false, 5.0, 0.6},        // after the last
        {{"pitch", "100", "400@2"}, true, 1.0, 200.0},       // equal ratios: the geometric mean
        {{"pitch", "800", "400@1", "100@3"}, true, 2.0, 200.0},
        {{"pitch", "440"}, true, 9.0, 440.0},
    };
    for (const Case& c : cases) {
        Curve curve;
        std::string error;
        ASSERT_TRUE(sfxgen::parse_curve(c.words, 1, c.exponential, 0.0, curve, error)) << error;
        EXPECT_NEAR(curve.at(c.t), c.expected, 1e-9) << c.words[1] << " at " << c.t;
    }
}

TEST(SfxgenCurves, RejectBadBreakpoints) {
    const std::vector<std::vector<std::string>> cases = {
        {"pitch"},                       // no value
        {"pitch", "440", "880"},         // second value without a time
        {"pitch", "440", "880@0.2", "660@0.1"},  // times fall
        {"pitch", "440", "880@0"},       // time does not rise
        {"pitch", "0"},                  // exponential through zero
        {"pitch", "loud"},
        {"pitch", "440", "880@2r"},      // rows outside music
    };
    for (const auto& words : cases) {
        Curve curve;
        std::string error;
        EXPECT_FALSE(sfxgen::parse_curve(words, 1, true, 0.0, curve, error))
            << words.size() << " words";
        EXPECT_FALSE(error.empty());
    }
}

TEST(SfxgenNotes, NamesAndChords) {
    struct Case {
        const char* word;
        bool ok;
        std::vector<int> notes;
    };
    const Case cases[] = {
        {"C4", true, {60}},
        {"A4", true, {69}},
        {"C#4", true, {61}},
        {"Bb3", true, {58}},
        {"E#2", true, {41}},
        {"A3:m", true, {57, 60, 64}},
        {"G2:7", true, {43, 47, 50, 53}},
        {"D4:m7", true, {62, 65, 69, 72}},
        {"C", false, {}},
        {"H4", false, {}},
        {"C9", false, {}},
        {"c4", false, {}},
        {"C4:xyz", false, {}},
        {".", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> notes;
        std::string error;
        EXPECT_EQ(sfxgen::parse_chord(c.word, notes, error), c.ok) << c.word;
        if (c.ok) EXPECT_EQ(notes, c.notes) << c.word;
    }
    EXPECT_NEAR(sfxgen::midi_to_hz(69), 440.0, 1e-9);
    EXPECT_NEAR(sfxgen::midi_to_hz(57), 220.0, 1e-9);
}

TEST(SfxgenOrders, ExpandRepeatsGroupsAndTransposition) {
    struct Case {
        const char* text;
        std::vector<OrderItem> expected;
    };
    const Case cases[] = {
        {"a b", {{"a", 0}, {"b", 0}}},
        {"a*3", {{"a", 0}, {"a", 0}, {"a", 0}}},
        {"a+5 b-12", {{"a", 5}, {"b", -12}}},
        {"(a b)*2", {{"a", 0}, {"b", 0}, {"a", 0}, {"b", 0}}},
        {"(a b+2)+3*2", {{"a", 3}, {"b", 5}, {"a", 3}, {"b", 5}}},
        {"((a)*2 b)*2 c", {{"a", 0}, {"a", 0}, {"b", 0}, {"a", 0}, {"a", 0}, {"b", 0}, {"c", 0}}},
        {"riff+5*2", {{"riff", 5}, {"riff", 5}}},
    };
    for (const Case& c : cases) {
        std::vector<OrderItem> out;
        std::string error;
        ASSERT_TRUE(sfxgen::expand_order(c.text, out, error)) << c.text << ": " << error;
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

TEST(SfxgenOrders, RejectBadSyntax) {
    const char* cases[] = {"(a b", "a b)", "a*0", "a+", "a*x", "a $", "a*100000*100000"};
    for (const char* text : cases) {
        std::vector<OrderItem> out;
        std::string error;
        EXPECT_FALSE(sfxgen::expand_order(text, out, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
