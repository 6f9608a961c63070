// The small text notations shared by the sound sources: words and numbers, breakpoint curves,
// note and chord names, and the play order of a music channel.
//
// Header-only so that the tests can check the parsing rules without the synthesiser.
#pragma once

#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sfxgen {

// A value that changes over time, given as breakpoints (time in seconds, value). Before the
// first point it holds the first value, after the last the last. Between points it moves in
// straight lines, or in equal ratios when `exponential` (pitches and cut-offs, all above 0).
struct Curve {
    std::vector<std::pair<double, double>> points;
    bool exponential = false;

    bool empty() const { return points.empty(); }

    // The value at `t` seconds; 0 for an empty curve.
    double at(double t) const {
        if (points.empty()) return 0.0;
        if (t <= points.front().first) return points.front().second;
        for (size_t i = 1; i < points.size(); ++i) {
            if (t < points[i].first) {
                const auto& [t0, v0] = points[i - 1];
                const auto& [t1, v1] = points[i];
                const double x = (t - t0) / (t1 - t0);
                if (exponential) return v0 * std::pow(v1 / v0, x);
                return v0 + (v1 - v0) * x;
            }
        }
        return points.back().second;
    }

    static Curve constant(double v, bool exponential = false) {
        Curve c;
        c.points.push_back({0.0, v});
        c.exponential = exponential;
        return c;
    }
};

// Splits a source line into words. A word starting with `#` starts a comment that runs to the
// end of the line (a `#` inside a word, as in "C#4", is part of it).
inline std::vector<std::string> split_words(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        if (c == '#' && word.empty()) break;
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// Reads a whole word as a decimal number. Returns false when it is not one.
inline bool parse_number(std::string_view word, double& out) {
    if (word.empty()) return false;
    if (word.front() == '+') word.remove_prefix(1);
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Reads a duration: seconds, or rows with an `r` suffix ("3r") when `row_seconds` is above 0
// (music). Returns false, with a message in `error`, for anything else, a negative time or
// one above 600 seconds.
inline bool parse_time(std::string_view word, double row_seconds, double& out, std::string& error) {
    double scale = 1.0;
    if (!word.empty() && word.back() == 'r') {
        if (row_seconds <= 0.0) {
            error = "times in rows ('" + std::string(word) + "') only exist in music";
            return false;
        }
        scale = row_seconds;
        word.remove_suffix(1);
    }
    constexpr double kLongestTime = 600.0;  // seconds; nothing we make lasts longer
    double v = 0.0;
    if (!parse_number(word, v) || v < 0.0) {
        error = "'" + std::string(word) + "' is not a time";
        return false;
    }
    if (v * scale > kLongestTime) {
        error = "'" + std::string(word) + "' is longer than 600 seconds";
        return false;
    }
    out = v * scale;
    return true;
}

// Reads a curve from words[first..]: "V0 V1@T1 V2@T2 ...", times strictly rising. An
// exponential curve needs values above 0. Returns false, with a message, on a bad word.
inline bool parse_curve(const std::vector<std::string>& words, size_t first, bool exponential,
                        double row_seconds, Curve& out, std::string& error) {
    out = Curve();
    out.exponential = exponential;
    if (first >= words.size()) {
        error = "'" + (words.empty() ? std::string() : words[0]) + "' needs a value";
        return false;
    }
    for (size_t i = first; i < words.size(); ++i) {
        std::string_view w = words[i];
        double t = 0.0;
        const size_t at = w.find('@');
        if (at != std::string_view::npos) {
            if (!parse_time(w.substr(at + 1), row_seconds, t, error)) return false;
            w = w.substr(0, at);
        } else if (i != first) {
            error = "'" + words[i] + "' needs a time (value@time)";
            return false;
        }
        double v = 0.0;
        if (!parse_number(w, v)) {
            error = "'" + std::string(w) + "' is not a number";
            return false;
        }
        if (exponential && v <= 0.0) {
            error = "'" + std::string(w) + "' must be above 0";
            return false;
        }
        if (!out.points.empty() && t <= out.points.back().first) {
            error = "times must rise ('" + words[i] + "')";
            return false;
        }
        out.points.push_back({t, v});
    }
    return true;
}

// Reads a note name such as "C4", "F#2" or "Bb3" (A4 is 440 Hz) as a MIDI number (C4 = 60).
// Returns false when the word is not a note.
inline bool parse_note(std::string_view word, int& midi) {
    static constexpr int kLetterSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (word.size() < 2 || word[0] < 'A' || word[0] > 'G') return false;
    int semitone = kLetterSemitone[word[0] - 'A'];
    size_t i = 1;
    if (word[i] == '#') {
        ++semitone;
        ++i;
    } else if (word[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i + 1 != word.size() || word[i] < '0' || word[i] > '8') return false;
    midi = (word[i] - '0' + 1) * 12 + semitone;
    return true;
}

// Frequency in Hz of a (possibly fractional) MIDI note number.
inline double midi_to_hz(double midi) {
    return 440.0 * std::exp2((midi - 69.0) / 12.0);
}

// Reads a note or a chord ("A3:m" root A3, minor triad) as MIDI numbers, lowest first.
// Qualities: maj m 5 7 m7 maj7 sus2 sus4 dim aug add9 m9 oct. Returns false, with a message,
// when the word is neither.
inline bool parse_chord(std::string_view word, std::vector<int>& notes, std::string& error) {
    static const std::map<std::string, std::vector<int>, std::less<>> kQualities = {
        {"maj", {0, 4, 7}},   {"m", {0, 3, 7}},        {"5", {0, 7, 12}},
        {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}},   {"maj7", {0, 4, 7, 11}},
        {"sus2", {0, 2, 7}},  {"sus4", {0, 5, 7}},     {"dim", {0, 3, 6}},
        {"aug", {0, 4, 8}},   {"add9", {0, 4, 7, 14}}, {"m9", {0, 3, 7, 10, 14}},
        {"oct", {0, 12}},
    };
    const size_t colon = word.find(':');
    int root = 0;
    if (!parse_note(word.substr(0, colon), root)) {
        error = "'" + std::string(word) + "' is not a note";
        return false;
    }
    notes.clear();
    if (colon == std::string_view::npos) {
        notes.push_back(root);
        return true;
    }
    const auto it = kQualities.find(word.substr(colon + 1));
    if (it == kQualities.end()) {
        error = "'" + std::string(word.substr(colon + 1)) + "' is not a chord quality";
        return false;
    }
    for (int step : it->second) notes.push_back(root + step);
    return true;
}

// One entry of a channel's play order: a phrase, shifted by `transpose` semitones.
struct OrderItem {
    std::string phrase;
    int transpose = 0;
    bool operator==(const OrderItem&) const = default;
};

namespace detail {

inline bool is_name_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

constexpr size_t kMaxOrderItems = 100000;
constexpr int kMaxTranspose = 96;  // semitones either way

// Reads the "+N" / "-N" / "*N" suffixes after a name or a group.
inline bool read_modifiers(std::string_view text, size_t& pos, int& transpose, size_t& repeat,
                           std::string& error) {
    while (pos < text.size() && (text[pos] == '+' || text[pos] == '-' || text[pos] == '*')) {
        const char op = text[pos++];
        size_t end = pos;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        size_t n = 0;
        if (end == pos ||
            std::from_chars(text.data() + pos, text.data() + end, n).ec != std::errc()) {
            error = std::string("'") + op + "' needs a whole number";
            return false;
        }
        pos = end;
        if (op == '*') {
            if (n < 1 || n > kMaxOrderItems / repeat) {
                error = "a repeat count must be from 1 to " + std::to_string(kMaxOrderItems);
                return false;
            }
            repeat *= n;
        } else {
            if (n > static_cast<size_t>(kMaxTranspose)) n = kMaxTranspose + 1;
            transpose += op == '+' ? static_cast<int>(n) : -static_cast<int>(n);
            if (transpose < -kMaxTranspose || transpose > kMaxTranspose) {
                error =
                    "a phrase is moved more than " + std::to_string(kMaxTranspose) + " semitones";
                return false;
            }
        }
    }
    return true;
}

inline bool parse_sequence(std::string_view text, size_t& pos, int depth,
                           std::vector<OrderItem>& out, std::string& error) {
    constexpr int kMaxDepth = 8;
    while (pos < text.size()) {
        const char c = text[pos];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++pos;
        } else if (c == ')') {
            if (depth == 0) {
                error = "')' without '('";
                return false;
            }
            return true;
        } else if (c == '(' || is_name_char(c)) {
            std::vector<OrderItem> items;
            if (c == '(') {
                if (depth + 1 > kMaxDepth) {
                    error = "groups nest too deeply";
                    return false;
                }
                ++pos;
                if (!parse_sequence(text, pos, depth + 1, items, error)) return false;
                if (pos >= text.size()) {
                    error = "'(' without ')'";
                    return false;
                }
                ++pos;  // the ')'
            } else {
                const size_t start = pos;
                while (pos < text.size() && is_name_char(text[pos])) ++pos;
                items.push_back({std::string(text.substr(start, pos - start)), 0});
            }
            int transpose = 0;
            size_t repeat = 1;
            if (!read_modifiers(text, pos, transpose, repeat, error)) return false;
            if (items.size() > kMaxOrderItems / repeat ||
                out.size() + items.size() * repeat > kMaxOrderItems) {
                error = "the play order is too long";
                return false;
            }
            for (size_t r = 0; r < repeat; ++r) {
                for (const OrderItem& item : items) {
                    out.push_back({item.phrase, item.transpose + transpose});
                }
            }
        } else {
            error = std::string("unexpected '") + c + "' in a play order";
            return false;
        }
    }
    return true;
}

}  // namespace detail

// Expands a play order such as "intro (verse riff+5)*2 outro-12" into single phrases: a name
// or a parenthesised group, then any of "+N"/"-N" (transpose by N semitones) and "*N"
// (repeat N times). Appends to `out`. Returns false, with a message, on bad syntax.
inline bool expand_order(std::string_view text, std::vector<OrderItem>& out, std::string& error) {
    size_t pos = 0;
    return detail::parse_sequence(text, pos, 0, out, error);
}

}  // namespace sfxgen
