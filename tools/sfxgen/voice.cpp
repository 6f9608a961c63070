#include "voice.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "dsp.hpp"

namespace sfxgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr size_t kControlInterval = 16;   // samples between filter coefficient updates
constexpr double kFormantGains[3] = {1.0, 0.7, 0.4};  // level of each vowel resonance
constexpr double kCracklePopDecay = 0.55;  // per-sample fall of a crackle pop
constexpr int kMaxUnison = 8;

// Resonances (Hz) of the vowels a robot or creature voice can glide through.
const std::map<char, std::vector<double>>& vowel_table() {
    static const std::map<char, std::vector<double>> table = {
        {'a', {800, 1150, 2900}}, {'e', {450, 1900, 2600}}, {'i', {300, 2300, 3000}},
        {'o', {450, 800, 2830}},  {'u', {325, 700, 2530}},  {'r', {500, 1350, 1700}},
    };
    return table;
}

bool need_args(const std::vector<std::string>& words, size_t lo, size_t hi,
               std::string& error) {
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
    if (words.size() < 2 || words.back().rfind(name + "=", 0) != 0) return true;
    const std::string value = words.back().substr(name.size() + 1);
    words.pop_back();
    return number_arg(value, lo, hi, out, error);
}

bool parse_vowels(const std::vector<std::string>& words, double row_seconds, Layer& layer,
                  std::string& error) {
    layer.formants.assign(3, Curve());
    for (auto& f : layer.formants) f.exponential = true;
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        const auto it = vowel_table().find(w.empty() ? ' ' : w[0]);
        if (it == vowel_table().end() || (w.size() > 1 && w[1] != '@')) {
            error = "'" + w + "' is not a vowel (a e i o u r, then @time)";
            return false;
        }
        double t = 0.0;
        if (w.size() > 1 && !parse_time(std::string_view(w).substr(2), row_seconds, t, error)) {
            return false;
        }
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

double effective_gate(const Layer& layer, const NoteOn& note) {
    if (layer.gate >= 0.0) return layer.gate;
    if (note.gate >= 0.0) return note.gate;
    return layer.attack + layer.decay;
}

}  // namespace

bool parse_layer_line(const std::vector<std::string>& words_in, double row_seconds,
                      Layer& layer, std::string& error) {
    std::vector<std::string> words = words_in;
    const std::string& key = words.at(0);
    if (key == "wave") {
        static const std::map<std::string, Wave> kWaves = {
            {"sine", Wave::Sine},   {"triangle", Wave::Triangle}, {"saw", Wave::Saw},
            {"square", Wave::Square}, {"noise", Wave::Noise},     {"metal", Wave::Metal},
            {"crackle", Wave::Crackle},
        };
        if (!need_args(words, 1, 1, error)) return false;
        const auto it = kWaves.find(words[1]);
        if (it == kWaves.end()) {
            error = "'" + words[1] + "' is not a wave (sine triangle saw square noise metal crackle)";
            return false;
        }
        layer.wave = it->second;
        return true;
    }
    if (key == "duty") {
        if (!parse_curve(words, 1, false, row_seconds, layer.duty, error)) return false;
        for (const auto& p : layer.duty.points) {
            if (p.second <= 0.0 || p.second >= 1.0) {
                error = "a duty lies between 0 and 1";
                return false;
            }
        }
        return true;
    }
    if (key == "pitch") return parse_curve(notes_to_hz(words), 1, true, row_seconds, layer.pitch, error);
    if (key == "bend") return parse_curve(words, 1, false, row_seconds, layer.bend, error);
    if (key == "arp") {
        if (words.size() < 3) {
            error = "'arp' takes a step time and at least one offset";
            return false;
        }
        if (!parse_time(words[1], row_seconds, layer.arp_step, error)) return false;
        if (layer.arp_step <= 0.0) {
            error = "an arpeggio step must be above 0";
            return false;
        }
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
        return words.size() < 4 || parse_time(words[3], row_seconds, layer.vibrato_delay, error);
    }
    if (key == "at") {
        return need_args(words, 1, 1, error) &&
               parse_time(words[1], row_seconds, layer.start, error);
    }
    if (key == "env") {
        if (!need_args(words, 4, 4, error)) return false;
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
        if (!take_option(words, "q", 0.1, 40, stage.q, error)) return false;
        if (!parse_curve(words, 1, true, row_seconds, stage.cutoff, error)) return false;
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
        layer.crush_bits = static_cast<int>(bits);
        return words.size() < 3 || number_arg(words[2], 100, kSampleRate, layer.crush_rate, error);
    }
    if (key == "unison") {
        if (!need_args(words, 2, 2, error)) return false;
        double n = 0.0;
        if (!number_arg(words[1], 1, kMaxUnison, n, error)) return false;
        layer.unison = static_cast<int>(n);
        return number_arg(words[2], 0, 100, layer.unison_cents, error);
    }
    error = "unknown key '" + key + "'";
    return false;
}

bool check_layer(const Layer& layer, bool gets_notes, std::string& error) {
    const bool tonal = layer.wave == Wave::Sine || layer.wave == Wave::Triangle ||
                       layer.wave == Wave::Saw || layer.wave == Wave::Square ||
                       layer.wave == Wave::Metal || layer.wave == Wave::Crackle;
    if (tonal && layer.pitch.empty() && !gets_notes) {
        error = "a layer of this wave needs a 'pitch'";
        return false;
    }
    return true;
}

double voice_length(const Voice& voice, const NoteOn& note) {
    double len = 0.0;
    for (const Layer& layer : voice) {
        len = std::max(len, layer.start + effective_gate(layer, note) + layer.release);
    }
    return len;
}

namespace {

void render_layer(const Layer& layer, const NoteOn& note, uint64_t seed, std::vector<float>& out,
                  size_t offset) {
    const double gate = effective_gate(layer, note);
    const size_t n = static_cast<size_t>(std::ceil((gate + layer.release) * kSampleRate));
    const size_t first = offset + static_cast<size_t>(std::lround(layer.start * kSampleRate));
    if (out.size() < first + n) out.resize(first + n, 0.0f);

    Rng rng(seed);
    const bool noisy = layer.wave == Wave::Noise || layer.wave == Wave::Metal ||
                       layer.wave == Wave::Crackle;
    const int copies = noisy ? 1 : std::clamp(layer.unison, 1, kMaxUnison);
    std::vector<double> phase(copies, 0.0), ratio(copies, 1.0);
    for (int c = 0; c < copies && copies > 1; ++c) {
        phase[c] = rng.uniform();
        const double cents = layer.unison_cents * (2.0 * c / (copies - 1) - 1.0);
        ratio[c] = std::exp2(cents / 1200.0);
    }
    const double copy_gain = 1.0 / std::sqrt(static_cast<double>(copies));

    double noise_value = rng.bipolar();
    uint32_t lfsr = 1;
    double crackle = 0.0;
    double ring_phase = 0.0;
    double crush_phase = 1.0, crush_held = 0.0;
    std::vector<Svf> filters(layer.filters.size());
    std::vector<Svf> formants(layer.formants.size());
    const double level = layer.gain * note.velocity;

    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        if (i % kControlInterval == 0) {
            for (size_t k = 0; k < filters.size(); ++k) {
                filters[k].set(layer.filters[k].cutoff.at(t), layer.filters[k].q);
            }
            for (size_t k = 0; k < formants.size(); ++k) {
                formants[k].set(layer.formants[k].at(t), layer.formant_q);
            }
        }
        double semis = layer.bend.at(t);
        if (!layer.arp.empty()) {
            semis += layer.arp[static_cast<size_t>(t / layer.arp_step) % layer.arp.size()];
        }
        if (layer.vibrato_depth > 0.0) {
            double fade = 1.0;
            if (layer.vibrato_delay > 0.0) {
                fade = std::clamp((t - layer.vibrato_delay) / layer.vibrato_delay, 0.0, 1.0);
            }
            semis += layer.vibrato_depth * fade * std::sin(kTwoPi * layer.vibrato_rate * t);
        }
        const double base = layer.pitch.empty() ? note.hz : layer.pitch.at(t);
        const double hz = base * std::exp2(semis / 12.0);
        const double step = hz / kSampleRate;

        double x = 0.0;
        switch (layer.wave) {
            case Wave::Noise:
                phase[0] += step;
                if (hz <= 0.0 || phase[0] >= 1.0) {
                    phase[0] -= std::floor(phase[0]);
                    noise_value = rng.bipolar();
                }
                x = noise_value;
                break;
            case Wave::Metal:
                phase[0] += step;
                while (phase[0] >= 1.0) {
                    phase[0] -= 1.0;
                    // 15-bit shift register in its short (93-step) mode: a metallic buzz.
                    const uint32_t bit = (lfsr ^ (lfsr >> 6)) & 1u;
                    lfsr = (lfsr >> 1) | (bit << 14);
                }
                x = (lfsr & 1u) ? 1.0 : -1.0;
                break;
            case Wave::Crackle:
                crackle *= kCracklePopDecay;
                if (rng.uniform() < step) crackle = (0.3 + 0.7 * rng.uniform()) * (rng.uniform() < 0.5 ? -1.0 : 1.0);
                x = crackle;
                break;
            default: {
                const double duty = layer.duty.at(t);
                for (int c = 0; c < copies; ++c) {
                    const double dp = step * ratio[c];
                    const double p = phase[c];
                    switch (layer.wave) {
                        case Wave::Sine: x += sine_wave(p); break;
                        case Wave::Triangle: x += triangle_wave(p); break;
                        case Wave::Saw: x += saw_wave(p, dp); break;
                        default: x += square_wave(p, dp, duty); break;
                    }
                    phase[c] = p + dp - std::floor(p + dp);
                }
                x *= copy_gain;
            }
        }

        if (!formants.empty()) {
            double y = 0.0;
            for (size_t k = 0; k < formants.size(); ++k) {
                y += kFormantGains[k] * formants[k].process(x, Svf::Mode::Band);
            }
            x = y;
        }
        if (!layer.ring.empty()) {
            x *= 1.0 - layer.ring_mix + layer.ring_mix * sine_wave(ring_phase);
            ring_phase += layer.ring.at(t) / kSampleRate;
            ring_phase -= std::floor(ring_phase);
        }
        x *= adsr(t, layer.attack, layer.decay, layer.sustain, layer.release, gate);
        for (size_t k = 0; k < filters.size(); ++k) {
            const auto kind = layer.filters[k].kind;
            x = filters[k].process(x, kind == FilterStage::Kind::Low    ? Svf::Mode::Low
                                      : kind == FilterStage::Kind::High ? Svf::Mode::High
                                                                        : Svf::Mode::Band);
        }
        if (layer.drive > 0.0) x = std::tanh(layer.drive * x) / std::tanh(layer.drive);
        if (layer.crush_rate > 0.0) {
            crush_phase += layer.crush_rate / kSampleRate;
            if (crush_phase >= 1.0) {
                crush_phase -= std::floor(crush_phase);
                crush_held = x;
            }
            x = crush_held;
        }
        if (layer.crush_bits > 0) {
            const double steps = std::exp2(layer.crush_bits - 1);
            x = std::round(x * steps) / steps;
        }
        if (layer.tremolo_depth > 0.0) {
            const double lfo = sine_wave(layer.tremolo_rate * t);
            const double dip = layer.tremolo_square ? (lfo < 0.0 ? 1.0 : 0.0) : 0.5 - 0.5 * lfo;
            x *= 1.0 - layer.tremolo_depth * dip;
        }
        out[first + i] += static_cast<float>(x * level);
    }
}

}  // namespace

void render_voice(const Voice& voice, const NoteOn& note, std::vector<float>& out,
                  size_t offset) {
    for (size_t i = 0; i < voice.size(); ++i) {
        render_layer(voice[i], note, mix_seed(note.seed, i), out, offset);
    }
}

}  // namespace sfxgen
