// Reading the layer lines shared by effects and instruments.
#include <map>

#include "dsp.hpp"
#include "voice.hpp"

namespace sfxgen {

namespace {

// Resonances (Hz) of the vowels a robot or creature voice can glide through.
const std::map<char, std::vector<double>>& vowel_table() {
    // Every entry needs three values, because parse_vowels reads indices 0 to 2 without checking.
    static const std::map<char, std::vector<double>> table = {
        {'a', {800, 1150, 2900}}, {'e', {450, 1900, 2600}}, {'i', {300, 2300, 3000}},
        {'o', {450, 800, 2830}},  {'u', {325, 700, 2530}},  {'r', {500, 1350, 1700}},
    };
    return table;
}

bool need_args(const std::vector<std::string>& words, size_t lo, size_t hi, std::string& error) {
    // The key in words[0] is not counted. The list must not be empty, or the subtraction would
    // wrap to a huge number.
    const size_t n = words.size() - 1;
    if (n < lo || n > hi) {
        error = "'" + words[0] + "' takes " +
                (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) +
                " values";
        return false;
    }
    return true;
}

bool number_arg(const std::string& word, double lo, double hi, double& out, std::string& error) {
    if (!parse_number(word, out)) {
        error = "'" + word + "' is not a number";
        return false;
    }
    if (out < lo || out > hi) {
        error = "'" + word + "' is outside " + std::to_string(lo) + " to " + std::to_string(hi);
        return false;
    }
    return true;
}

// A pitch curve may name its values as notes ("C5@0.1"); those become Hz here.
std::vector<std::string> notes_to_hz(const std::vector<std::string>& words) {
    std::vector<std::string> out = words;
    // Starts at 1 to leave the key alone. A word that is not a note stays as it is for parse_curve
    // to judge.
    for (size_t i = 1; i < out.size(); ++i) {
        const size_t at = out[i].find('@');
        int midi = 0;
        if (parse_note(std::string_view(out[i]).substr(0, at), midi)) {
            out[i] = std::to_string(midi_to_hz(midi)) +
                     (at == std::string::npos ? std::string() : out[i].substr(at));
        }
    }
    return out;
}

// Takes a trailing "NAME=VALUE" option off `words`, if present.
bool take_option(std::vector<std::string>& words, const std::string& name, double lo, double hi,
                 double& out, std::string& error) {
    // Looks at the last word only, so the option has to end the line. A missing option counts as
    // success and leaves `out` at its earlier value.
    if (words.size() < 2 || words.back().rfind(name + "=", 0) != 0) return true;
    const std::string value = words.back().substr(name.size() + 1);
    words.pop_back();
    return number_arg(value, lo, hi, out, error);
}

bool parse_vowels(const std::vector<std::string>& words, double row_seconds, Layer& layer,
                  std::string& error) {
    // A later 'vowel' line replaces an earlier one. The three curves get their points together and
    // so share the same times.
    layer.formants.assign(3, Curve());
    for (auto& f : layer.formants) f.exponential = true;
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        // The blank stands in for an empty word; it is not in the table, so such a word is
        // reported as a bad vowel.
        const auto it = vowel_table().find(w.empty() ? ' ' : w[0]);
        if (it == vowel_table().end() || (w.size() > 1 && w[1] != '@')) {
            error = "'" + w + "' is not a vowel (a e i o u r, then @time)";
            return false;
        }
        double t = 0.0;
        if (w.size() > 1 && !parse_time(std::string_view(w).substr(2), row_seconds, t, error)) {
            return false;
        }
        // Only the first vowel may leave out its time, and it then starts at 0.
        if (i > 1 && w.size() == 1) {
            error = "'" + w + "' needs a time (vowel@time)";
            return false;
        }
        if (i > 1 && t <= layer.formants[0].points.back().first) {
            error = "times must rise ('" + w + "')";
            return false;
        }
        for (int k = 0; k < 3; ++k) layer.formants[k].points.push_back({t, it->second[k]});
    }
    if (words.size() < 2) {
        error = "'vowel' needs at least one vowel";
        return false;
    }
    return true;
}

}  // namespace

// Applies one line to `layer`, writing fields as it goes, so a line that fails partway can leave
// some of them changed. The caller has to drop the layer then, as build_effect does by stopping at
// the first error.
bool parse_layer_line(const std::vector<std::string>& words_in, double row_seconds, Layer& layer,
                      std::string& error) {
    // A copy, because take_option removes words from the end. It never removes the first one, so
    // `key` stays a valid reference.
    std::vector<std::string> words = words_in;
    const std::string& key = words.at(0);
    if (key == "wave") {
        static const std::map<std::string, Wave> kWaves = {
            {"sine", Wave::Sine},       {"triangle", Wave::Triangle}, {"saw", Wave::Saw},
            {"square", Wave::Square},   {"noise", Wave::Noise},       {"metal", Wave::Metal},
            {"crackle", Wave::Crackle},
        };
        if (!need_args(words, 1, 1, error)) return false;
        const auto it = kWaves.find(words[1]);
        if (it == kWaves.end()) {
            error =
                "'" + words[1] + "' is not a wave (sine triangle saw square noise metal crackle)";
            return false;
        }
        layer.wave = it->second;
        return true;
    }
    if (key == "duty") {
        if (!parse_curve(words, 1, false, row_seconds, layer.duty, error)) return false;
        // At a duty of 0 or 1 the square would stay at one level and make no tone, so both ends
        // are refused.
        for (const auto& p : layer.duty.points) {
            if (p.second <= 0.0 || p.second >= 1.0) {
                error = "a duty lies between 0 and 1";
                return false;
            }
        }
        return true;
    }
    if (key == "pitch")
        return parse_curve(notes_to_hz(words), 1, true, row_seconds, layer.pitch, error);
    if (key == "bend") return parse_curve(words, 1, false, row_seconds, layer.bend, error);
    if (key == "arp") {
        // Three words are the least: the key, the step time and one offset.
        if (words.size() < 3) {
            error = "'arp' takes a step time and at least one offset";
            return false;
        }
        if (!parse_time(words[1], row_seconds, layer.arp_step, error)) return false;
        if (layer.arp_step <= 0.0) {
            error = "an arpeggio step must be above 0";
            return false;
        }
        // A second 'arp' line replaces the offsets instead of adding to them.
        layer.arp.clear();
        for (size_t i = 2; i < words.size(); ++i) {
            double v = 0.0;
            if (!number_arg(words[i], -48, 48, v, error)) return false;
            layer.arp.push_back(v);
        }
        return true;
    }
    if (key == "vibrato") {
        if (!need_args(words, 2, 3, error)) return false;
        if (!number_arg(words[1], 0, 100, layer.vibrato_rate, error)) return false;
        if (!number_arg(words[2], 0, 24, layer.vibrato_depth, error)) return false;
        // Fewer than four words means no delay was given, and the layer keeps the one it has.
        return words.size() < 4 || parse_time(words[3], row_seconds, layer.vibrato_delay, error);
    }
    if (key == "at") {
        return need_args(words, 1, 1, error) &&
               parse_time(words[1], row_seconds, layer.start, error);
    }
    if (key == "env") {
        if (!need_args(words, 4, 4, error)) return false;
        // Attack, decay and release are times, but the third value is a level from 0 to 1. The
        // chain stops at the first bad word, so the error is about that word.
        return parse_time(words[1], row_seconds, layer.attack, error) &&
               parse_time(words[2], row_seconds, layer.decay, error) &&
               number_arg(words[3], 0, 1, layer.sustain, error) &&
               parse_time(words[4], row_seconds, layer.release, error);
    }
    if (key == "gate") {
        return need_args(words, 1, 1, error) &&
               parse_time(words[1], row_seconds, layer.gate, error);
    }
    if (key == "gain") {
        return need_args(words, 1, 1, error) && number_arg(words[1], 0, 16, layer.gain, error);
    }
    if (key == "lowpass" || key == "highpass" || key == "bandpass") {
        FilterStage stage;
        stage.kind = key == "lowpass"    ? FilterStage::Kind::Low
                     : key == "highpass" ? FilterStage::Kind::High
                                         : FilterStage::Kind::Band;
        // The option must come off before parse_curve runs, which would otherwise be handed "q=2"
        // as a point of the curve.
        if (!take_option(words, "q", 0.1, 40, stage.q, error)) return false;
        if (!parse_curve(words, 1, true, row_seconds, stage.cutoff, error)) return false;
        // Filters add up: each such line appends a stage in source order, while most other keys
        // overwrite their setting.
        layer.filters.push_back(stage);
        return true;
    }
    if (key == "vowel") return parse_vowels(words, row_seconds, layer, error);
    if (key == "vowel_q") {
        return need_args(words, 1, 1, error) &&
               number_arg(words[1], 0.5, 40, layer.formant_q, error);
    }
    if (key == "ring") {
        if (!take_option(words, "mix", 0, 1, layer.ring_mix, error)) return false;
        return parse_curve(words, 1, true, row_seconds, layer.ring, error);
    }
    if (key == "tremolo") {
        if (!need_args(words, 2, 3, error)) return false;
        // need_args has already capped the line at four words, so a fourth word can only be the
        // shape.
        if (words.size() == 4 && words[3] != "square") {
            error = "'tremolo' ends with 'square' or nothing";
            return false;
        }
        layer.tremolo_square = words.size() == 4;
        return number_arg(words[1], 0, 200, layer.tremolo_rate, error) &&
               number_arg(words[2], 0, 1, layer.tremolo_depth, error);
    }
    if (key == "drive") {
        return need_args(words, 1, 1, error) && number_arg(words[1], 0, 50, layer.drive, error);
    }
    if (key == "crush") {
        if (!need_args(words, 1, 2, error)) return false;
        double bits = 0.0;
        if (!number_arg(words[1], 1, 16, bits, error)) return false;
        // Drops any fraction, so 8.9 bits become 8. The range check came first, so the result lies
        // from 1 to 16.
        layer.crush_bits = static_cast<int>(bits);
        // The rate is optional; its upper limit is the output rate, since holding samples cannot
        // go faster than that.
        return words.size() < 3 || number_arg(words[2], 100, kSampleRate, layer.crush_rate, error);
    }
    if (key == "unison") {
        if (!need_args(words, 2, 2, error)) return false;
        double n = 0.0;
        if (!number_arg(words[1], 1, kMaxUnison, n, error)) return false;
        // Cut to a whole number like the bits above, which leaves at least one voice.
        layer.unison = static_cast<int>(n);
        return number_arg(words[2], 0, 100, layer.unison_cents, error);
    }
    error = "unknown key '" + key + "'";
    return false;
}

bool check_layer(const Layer& layer, bool gets_notes, std::string& error) {
    // Of the waves a layer line can name, only noise is left out and may go without a pitch.
    // `gets_notes` lifts the demand for the others when notes will bring the pitch.
    const bool tonal = layer.wave == Wave::Sine || layer.wave == Wave::Triangle ||
                       layer.wave == Wave::Saw || layer.wave == Wave::Square ||
                       layer.wave == Wave::Metal || layer.wave == Wave::Crackle;
    if (tonal && layer.pitch.empty() && !gets_notes) {
        error = "a layer of this wave needs a 'pitch'";
        return false;
    }
    return true;
}

}  // namespace sfxgen
