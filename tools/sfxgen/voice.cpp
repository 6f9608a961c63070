// Rendering a voice, layer by layer, sample by sample.
#include "voice.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp.hpp"

namespace sfxgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr size_t kControlInterval = 16;               // samples between filter coefficient updates
// Indexed by formant number, so a layer may have at most three formants.
constexpr double kFormantGains[3] = {1.0, 0.7, 0.4};  // level of each vowel resonance
constexpr double kCracklePopDecay = 0.55;             // per-sample fall of a crackle pop
constexpr double kHighestStep = 0.5;  // phase step of a tone at half the sample rate

// The layer's own gate wins, then the note's, then attack plus decay. Zero counts as a set gate;
// only negative values fall through. A default layer and a note without a gate give 0.002 s, or
// 0.032 s with the release.
double effective_gate(const Layer& layer, const NoteOn& note) {
    if (layer.gate >= 0.0) return layer.gate;
    if (note.gate >= 0.0) return note.gate;
    return layer.attack + layer.decay;
}

void render_layer(const Layer& layer, const NoteOn& note, uint64_t seed, std::vector<float>& out,
                  size_t offset) {
    const double gate = effective_gate(layer, note);
    const size_t n = static_cast<size_t>(std::ceil((gate + layer.release) * kSampleRate));
    const size_t first = offset + static_cast<size_t>(std::lround(layer.start * kSampleRate));
    // Only grows the buffer: layers and notes overlap in it, and a shorter one must not cut off a
    // longer one.
    if (out.size() < first + n) out.resize(first + n, 0.0f);

    // Every random draw comes from this one generator, so the same seed repeats the sound, and
    // adding or reordering draws changes it.
    Rng rng(seed);
    const bool noisy =
        layer.wave == Wave::Noise || layer.wave == Wave::Metal || layer.wave == Wave::Crackle;
    const int copies = noisy ? 1 : std::clamp(layer.unison, 1, kMaxUnison);
    std::vector<double> phase(copies, 0.0), ratio(copies, 1.0);
    // A single copy keeps phase 0 and ratio 1, and skipping the loop avoids dividing by copies - 1
    // = 0. Three copies at 10 cents get -10, 0 and +10; random start phases keep them from
    // starting in step.
    for (int c = 0; c < copies && copies > 1; ++c) {
        phase[c] = rng.uniform();
        const double cents = layer.unison_cents * (2.0 * c / (copies - 1) - 1.0);
        ratio[c] = std::exp2(cents / 1200.0);
    }
    // Copies out of step add in power rather than amplitude, so four of them are scaled by 0.5.
    const double copy_gain = 1.0 / std::sqrt(static_cast<double>(copies));

    double noise_value = rng.bipolar();
    // Must not be zero: an all-zero register would feed back only zeros.
    uint32_t lfsr = 1;
    double crackle = 0.0;
    double ring_phase = 0.0;
    // Starting at a full phase makes the first sample be captured at once instead of holding
    // silence.
    double crush_phase = 1.0, crush_held = 0.0;
    std::vector<Svf> filters(layer.filters.size());
    std::vector<Svf> formants(layer.formants.size());
    const double level = layer.gain * note.velocity;

    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // True at i = 0, so the filters have coefficients before their first sample.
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
            // The vibrato stays off for the delay, then grows over an equal time: with 0.2 s it is
            // zero until 0.2 s, half at 0.3 s and full from 0.4 s.
            if (layer.vibrato_delay > 0.0) {
                fade = std::clamp((t - layer.vibrato_delay) / layer.vibrato_delay, 0.0, 1.0);
            }
            semis += layer.vibrato_depth * fade * std::sin(kTwoPi * layer.vibrato_rate * t);
        }
        const double base = layer.pitch.empty() ? note.hz : layer.pitch.at(t);
        const double hz = semis == 0.0 ? base : base * std::exp2(semis / 12.0);
        const double step = hz / kSampleRate;

        double x = 0.0;
        switch (layer.wave) {
            case Wave::Noise:
                phase[0] += step;
                // Without a positive pitch each sample draws a new value; otherwise a value is
                // held for one cycle, so a lower pitch gives coarser noise.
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
                // The step serves as the chance of a pop in each sample, which averages hz pops a
                // second.
                if (rng.uniform() < step)
                    crackle = (0.3 + 0.7 * rng.uniform()) * (rng.uniform() < 0.5 ? -1.0 : 1.0);
                x = crackle;
                break;
            default: {
                if (step >= kHighestStep) break;  // above the highest frequency we can hold
                const double duty = layer.duty.at(t);
                for (int c = 0; c < copies; ++c) {
                    const double dp = step * ratio[c];
                    const double p = phase[c];
                    switch (layer.wave) {
                        case Wave::Sine:
                            x += sine_wave(p);
                            break;
                        case Wave::Triangle:
                            x += triangle_wave(p);
                            break;
                        case Wave::Saw:
                            x += saw_wave(p, dp);
                            break;
                        default:
                            x += square_wave(p, dp, duty);
                            break;
                    }
                    phase[c] = p + dp - std::floor(p + dp);
                }
                x *= copy_gain;
            }
        }

        // The bands run side by side on the same input, and their sum replaces the dry signal.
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
        if (layer.crush_rate > 0.0) {
            crush_phase += layer.crush_rate / kSampleRate;
            if (crush_phase >= 1.0) {
                crush_phase -= std::floor(crush_phase);
                crush_held = x;
            }
            x = crush_held;
        }
        if (layer.crush_bits > 0) {
            // Four bits give 8 steps per unit, so 0.3 becomes 2 / 8 = 0.25.
            const double steps = std::exp2(layer.crush_bits - 1);
            x = std::round(x * steps) / steps;
        }
        // Applied after the crusher, so the fade itself is not quantised, and before the drive, so
        // quieter parts are distorted less.
        x *= adsr(t, layer.attack, layer.decay, layer.sustain, layer.release, gate);
        for (size_t k = 0; k < filters.size(); ++k) {
            const auto kind = layer.filters[k].kind;
            x = filters[k].process(x, kind == FilterStage::Kind::Low    ? Svf::Mode::Low
                                      : kind == FilterStage::Kind::High ? Svf::Mode::High
                                                                        : Svf::Mode::Band);
        }
        // Dividing by tanh(drive) keeps an input of 1 at 1; at drive 0 that would be 0 / 0.
        if (layer.drive > 0.0) x = std::tanh(layer.drive * x) / std::tanh(layer.drive);
        if (layer.tremolo_depth > 0.0) {
            const double lfo = sine_wave(layer.tremolo_rate * t);
            const double dip = layer.tremolo_square ? (lfo < 0.0 ? 1.0 : 0.0) : 0.5 - 0.5 * lfo;
            x *= 1.0 - layer.tremolo_depth * dip;
        }
        out[first + i] += static_cast<float>(x * level);
    }
}

}  // namespace

void render_voice(const Voice& voice, const NoteOn& note, std::vector<float>& out, size_t offset) {
    for (size_t i = 0; i < voice.size(); ++i) {
        // The layer's index goes into its seed, so moving a layer within the voice can change its
        // noise.
        render_layer(voice[i], note, mix_seed(note.seed, i), out, offset);
    }
}

}  // namespace sfxgen
