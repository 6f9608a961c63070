// The sound synthesiser: the notations of its sources (words, times, curves, notes and
// chords, play orders), rendering effects and looping tracks, and the manifest.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "sfxgen/dsp.hpp"
#include "sfxgen/notation.hpp"
#include "sfxgen/source.hpp"
#include "sfxgen/wav.hpp"

namespace {

using sfxgen::Curve;
using sfxgen::OrderItem;
using sfxgen::Sound;
using sfxgen::SourceLine;

// Source lines of `text`, as if read from `file`.
std::vector<SourceLine> lines_of(const std::string& text, const std::string& file) {
    // Blank and comment-only lines give no words and are dropped here, but n still counts them.
    // The numbers stored are therefore those of the raw text, which the "file:line:" prefixes in
    // the error tests depend on.
    std::vector<SourceLine> lines;
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        auto words = sfxgen::split_words(line);
        if (!words.empty()) lines.push_back({file, n, std::move(words)});
    }
    return lines;
}

double peak(const std::vector<float>& s) {
    return sfxgen::peak_of(s);
}

// A '#' inside a word has to survive, since sharps are written with it: "C#4" stays whole while "#
// a held note" is cut off. Tabs separate words just as spaces do, and a line with nothing left
// gives an empty list, which lines_of uses to skip it.
TEST(SfxgenWords, CommentsStartOnlyAtTheStartOfAWord) {
    EXPECT_EQ(sfxgen::split_words("  C#4 . D4   # a held note"),
              (std::vector<std::string>{"C#4", ".", "D4"}));
    EXPECT_EQ(sfxgen::split_words("#only a comment"), std::vector<std::string>{});
    EXPECT_EQ(sfxgen::split_words("pitch 440\t880@0.1"),
              (std::vector<std::string>{"pitch", "440", "880@0.1"}));
}

// A time with the suffix r counts rows and is multiplied by the row length: 3r at 0.1 s a row is
// 0.3 s. A row length of 0 means that there are no rows, so the same word then fails. Zero is a
// valid time, a negative one is not, and 601 is well formed but over the upper limit.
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
        // No case expects -1, so a parser that reported success without setting the time would
        // fail the comparison below.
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

// The first value has no time and stands at 0. Linear curves add equal steps: 0.2 + (0.6 - 0.2) *
// 0.5 = 0.4. Exponential ones multiply by equal ratios within a segment: from 400 at 1 s to 100 at
// 3 s, the value at 2 s is 400 * (100/400)^0.5 = 200. Outside the breakpoints the nearest end
// value holds.
TEST(SfxgenCurves, InterpolateBetweenBreakpoints) {
    struct Case {
        std::vector<std::string> words;  // as on a source line, key first
        bool exponential;
        double t;
        double expected;
    };
    const Case cases[] = {
        {{"duty", "0.2", "0.6@1"}, false, 0.5, 0.4},
        {{"duty", "0.2", "0.6@1"}, false, -1.0, 0.2},   // before the first point
        {{"duty", "0.2", "0.6@1"}, false, 5.0, 0.6},    // after the last
        {{"pitch", "100", "400@2"}, true, 1.0, 200.0},  // equal ratios: the geometric mean
        {{"pitch", "800", "400@1", "100@3"}, true, 2.0, 200.0},
        {{"pitch", "440"}, true, 9.0, 440.0},
    };
    for (const Case& c : cases) {
        Curve curve;
        std::string error;
        // The 1 is the index of the first value, past the key, and the 0.0 is the row length, so
        // times here can only be in seconds. A failed parse stops the test before the curve is
        // evaluated.
        ASSERT_TRUE(sfxgen::parse_curve(c.words, 1, c.exponential, 0.0, curve, error)) << error;
        EXPECT_NEAR(curve.at(c.t), c.expected, 1e-9) << c.words[1] << " at " << c.t;
    }
}

// Every case is parsed as exponential with a row length of 0. That is why "0" is refused, as no
// ratio leads to or from zero, and why "880@2r" has no meaning. Times must rise strictly, so a
// second point at 0 collides with the first value.
TEST(SfxgenCurves, RejectBadBreakpoints) {
    const std::vector<std::vector<std::string>> cases = {
        {"pitch"},                               // no value
        {"pitch", "440", "880"},                 // second value without a time
        {"pitch", "440", "880@0.2", "660@0.1"},  // times fall
        {"pitch", "440", "880@0"},               // time does not rise
        {"pitch", "0"},                          // exponential through zero
        {"pitch", "loud"},
        {"pitch", "440", "880@2r"},  // rows outside music
    };
    for (const auto& words : cases) {
        Curve curve;
        std::string error;
        EXPECT_FALSE(sfxgen::parse_curve(words, 1, true, 0.0, curve, error))
            << words.size() << " words";
        EXPECT_FALSE(error.empty());
    }
}

// Notes are MIDI numbers with C4 = 60. An accidental moves the letter by one even where no black
// key lies between: E2 is 40, so E#2 is 41. A chord adds its intervals to the root: A3:m is 57
// plus 0, 3 and 7. C9 would be 120 by this count, still a MIDI number, yet the notation refuses
// it. The "." of phrases is not a note either.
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
        if (c.ok) {
            EXPECT_EQ(notes, c.notes) << c.word;
        }
    }
    // Equal temperament: each semitone is a factor of 2^(1/12), so note 57, twelve below 69, is
    // half of 440 Hz.
    EXPECT_NEAR(sfxgen::midi_to_hz(69), 440.0, 1e-9);
    EXPECT_NEAR(sfxgen::midi_to_hz(57), 220.0, 1e-9);
}

// Transpositions add up through nested groups, and a repeat copies the finished result. In "(a
// b+2)+3*2" the group gives a at 0 + 3 and b at 2 + 3, and that pair is then played twice. The
// suffixes are read in turn, not as arithmetic: "riff+5*2" is two plays at +5, not one at +10.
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
    // The order "a*100000*100000" multiplies out to ten thousand million items, more than a 32-bit
    // count can hold, so it has to be refused before anything is expanded. "a+97" is well formed
    // and fails only for the size of its transposition.
    const char* cases[] = {"(a b", "a b)", "a*0", "a+", "a*x", "a $", "a*100000*100000", "a+97"};
    for (const char* text : cases) {
        std::vector<OrderItem> out;
        std::string error;
        EXPECT_FALSE(sfxgen::expand_order(text, out, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

constexpr const char* kZap = R"(id 7
layer
wave square
pitch 1200 300@0.1
env 0.001 0.05 0.5 0.05
gate 0.08
layer
wave noise
env 0.001 0.02 0 0.01
)";

// The first layer of kZap decides the length: its gate of 0.08 s plus its release of 0.05 s gives
// the 0.13 s expected below. The noise layer is over well before that.
TEST(SfxgenEffects, RenderAlikeAtTheirPeakAndEndSilent) {
    Sound a, b;
    std::string error;
    ASSERT_TRUE(sfxgen::build_effect(lines_of(kZap, "zap.sfx"), "snd_zap", a, error)) << error;
    ASSERT_TRUE(sfxgen::build_effect(lines_of(kZap, "zap.sfx"), "snd_zap", b, error)) << error;
    EXPECT_EQ(a.id, 7);
    EXPECT_EQ(a.name, "snd_zap");
    EXPECT_FALSE(a.streamed);
    EXPECT_EQ(a.samples, b.samples);  // seeded noise: the same source renders the same
    // The level is set to 1 dB below full scale, 10^(-1/20) or about 0.891, whatever the layers
    // add up to.
    EXPECT_NEAR(peak(a.samples), std::pow(10.0, -1.0 / 20.0), 1e-4);
    EXPECT_NEAR(a.samples.size() / double(sfxgen::kSampleRate), 0.13, 0.02);
    // An effect that stopped at an audible level would click when playback ends.
    EXPECT_LT(std::fabs(a.samples.back()), 1e-3);

    // The seed line lands after the last layer's lines and is still accepted there. The samples
    // must differ, which shows that the seed reaches the noise.
    Sound reseeded;
    ASSERT_TRUE(sfxgen::build_effect(lines_of(std::string(kZap) + "seed 99\n", "zap.sfx"),
                                     "snd_zap", reseeded, error));
    EXPECT_NE(reseeded.samples, a.samples);
}

TEST(SfxgenEffects, BadSourcesNameTheirLine) {
    struct Case {
        std::string text;
        std::string message;  // expected within the error
    };
    const Case cases[] = {
        {"id 1\nlayer\nwvae sine\n", "e.sfx:3: unknown key 'wvae'"},
        {"id 1\nwave sine\npitch 440\nenv 0.1 0.1 2 0.1\n", "e.sfx:4:"},
        {"id 1\nwave organ\n", "e.sfx:2: 'organ' is not a wave"},
        {"id 1\necho 0.1 1.5 0.3\nwave noise\n", "e.sfx:2:"},
        {"wave noise\n", "needs an 'id'"},
        {"id 1\n", "needs at least one layer"},
        {"id 1\nwave saw\n", "needs a 'pitch'"},
        {"id 1\nwave sine\npitch 440 220@3r\n", "e.sfx:3: times in rows"},
    };
    for (const Case& c : cases) {
        Sound sound;
        std::string error;
        EXPECT_FALSE(sfxgen::build_effect(lines_of(c.text, "e.sfx"), "snd_e", sound, error))
            << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// 120 beats a minute at 4 rows a beat: a row is 0.125 s, each channel 32 rows (4 s).
constexpr const char* kLoop = R"(id 60
tempo 120 4
instrument tone
  wave triangle
  env 0.01 0 1 0.5
instrument tick
  wave noise
  env 0.001 0.02 0 0.01
kit drums t=tick
phrase held /8
  - - - A3
phrase beat
  T . t . T . t . T . t . T . t .
channel lead tone 1
channel drums drums 0.5
song
  lead held
  drums beat*2
)";

TEST(SfxgenTracks, LastTheirSongAndLoopIntoTheStart) {
    Sound track;
    std::string error;
    ASSERT_TRUE(sfxgen::build_track(lines_of(kLoop, "t.mus"), "snd_loop", track, error)) << error;
    EXPECT_EQ(track.id, 60);
    EXPECT_TRUE(track.streamed);
    // The length must be exact to the sample. If the release were appended instead of mixed into
    // the start, the track would be longer and each time round would begin late.
    ASSERT_EQ(track.samples.size(), 4u * sfxgen::kSampleRate);
    EXPECT_LE(peak(track.samples), std::pow(10.0, -3.0 / 20.0) + 1e-4);
    // The note held to the end releases over the start of the next time round...
    double start_level = 0.0;
    // A run of samples is scanned for its highest level because a single sample of a wave may lie
    // near zero even while the note is loud.
    for (size_t i = 0; i < 2000; ++i)
        start_level = std::max(start_level, double(std::fabs(track.samples[i])));
    EXPECT_GT(start_level, 0.05);
    // ...so the end flows into the start without a jump.
    EXPECT_LT(std::fabs(track.samples.front() - track.samples.back()), 0.1);
}

TEST(SfxgenTracks, BadTracksNameTheirLine) {
    struct Case {
        std::string from, to;  // a change to kLoop
        std::string message;   // expected within the error
    };
    const Case cases[] = {
        {"drums beat*2", "drums beat", "t.mus:15: channel 'drums' lasts 16 rows"},
        {"lead held", "lead helt", "no phrase 'helt'"},
        {"T . t . T", "T . x . T", "t.mus:13: 'x' is not in kit"},
        {"- - - A3", "- - - A3:xyz", "t.mus:11: 'xyz' is not a chord quality"},
        {"kit drums t=tick", "kit drums t=tock", "names no instrument 'tock'"},
        {"id 60\ntempo 120 4\n", "id 60\n", "t.mus:2: 'tempo' must come before"},
        {"song\n", "song\n  bass held\n", "'bass' is not a declared channel"},
    };
    for (const Case& c : cases) {
        std::string text = kLoop;
        const size_t at = text.find(c.from);
        // If kLoop is edited so that a pattern no longer occurs, the test stops here instead of
        // calling replace with an invalid position.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        Sound track;
        std::string error;
        EXPECT_FALSE(sfxgen::build_track(lines_of(text, "t.mus"), "snd_loop", track, error))
            << c.to;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// The sounds are passed with id 52 first, and the output must still start with id 0. The file name
// is the sound's name plus ".wav". The text is compared exactly, line breaks and indentation
// included, and the empty sample lists show that no audio is needed to write it.
TEST(SfxgenManifest, ListsSoundsByIdWithMusicStreamed) {
    Sound music{52, "snd_music_title", true, {}};
    Sound shot{0, "snd_player_fire_a", false, {}};
    EXPECT_EQ(sfxgen::manifest_json({&music, &shot}),
              "{\"sounds\":[\n"
              "  {\"id\":0,\"name\":\"snd_player_fire_a\",\"file\":\"snd_player_fire_a.wav\","
              "\"streamed\":false},\n"
              "  {\"id\":52,\"name\":\"snd_music_title\",\"file\":\"snd_music_title.wav\","
              "\"streamed\":true}\n"
              "]}\n");
}

}  // namespace
