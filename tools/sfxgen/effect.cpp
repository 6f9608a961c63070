// Sound effects (.sfx): a few sound-wide settings, then layers mixed together.
#include <cmath>

#include "dsp.hpp"
#include "notation.hpp"
#include "source.hpp"
#include "voice.hpp"

namespace sfxgen {

namespace {

constexpr double kEffectPeakDb = -1.0;  // default loudest sample of an effect, dBFS
constexpr int kMaxSoundId = 999;
constexpr double kLongestEcho = 2.0;  // seconds between repeats

struct EffectEcho {
    double delay = 0.0, feedback = 0.0, mix = 0.0;
};

bool parse_setting(const std::vector<std::string>& w, double lo, double hi, double& out,
                   std::string& error) {
    // Both bounds are allowed. A rejected number may already be in `out`, so callers have to give
    // up when this returns false.
    if (w.size() != 2 || !parse_number(w[1], out) || out < lo || out > hi) {
        error = "'" + w[0] + "' takes one number from " + std::to_string(lo) + " to " +
                std::to_string(hi);
        return false;
    }
    return true;
}

}  // namespace

bool build_effect(const std::vector<SourceLine>& lines, const std::string& name, Sound& sound,
                  std::string& error) {
    // -1 lies outside what 'id' and 'seed' accept, so it marks them as not given, while 0 remains
    // a usable value for both.
    double id = -1.0, seed = -1.0, peak = kEffectPeakDb;
    EffectEcho echo;
    Voice voice;
    for (const SourceLine& line : lines) {
        const auto& w = line.words;
        std::string message;
        bool ok = true;
        if (w[0] == "id") {
            ok = parse_setting(w, 0, kMaxSoundId, id, message);
        } else if (w[0] == "seed") {
            ok = parse_setting(w, 0, 1e9, seed, message);
        } else if (w[0] == "peak") {
            ok = parse_setting(w, -40, 0, peak, message);
        } else if (w[0] == "echo") {
            ok = w.size() == 4 && parse_time(w[1], 0.0, echo.delay, message) &&
                 parse_number(w[2], echo.feedback) && parse_number(w[3], echo.mix) &&
                 echo.delay <= kLongestEcho && echo.feedback >= 0.0 && echo.feedback <= 0.95 &&
                 echo.mix >= 0.0 && echo.mix <= 1.0;
            // Keeps a message from parse_time, if it left one, and uses the general text for the
            // other failures.
            if (!ok && message.empty()) {
                message =
                    "'echo' takes a delay (up to 2 s), a feedback (0 to 0.95) and a mix (0 to 1)";
            }
        } else if (w[0] == "layer") {
            voice.emplace_back();
        } else {
            // Layer keys ahead of the first 'layer' line open a layer by themselves, so a
            // single-layer effect can leave that word out. The sound-wide settings may stand
            // anywhere, even between the keys of a layer.
            if (voice.empty()) voice.emplace_back();
            ok = parse_layer_line(w, 0.0, voice.back(), message);
        }
        if (!ok) {
            error = line.where(message);
            return false;
        }
    }
    const std::string file = lines.empty() ? name : lines.front().file;
    if (id < 0.0) {
        error = file + ": needs an 'id'";
        return false;
    }
    if (voice.empty()) {
        error = file + ": needs at least one layer";
        return false;
    }
    for (size_t i = 0; i < voice.size(); ++i) {
        std::string message;
        // An effect has no notes to supply a pitch, hence false: a layer whose wave needs one must
        // name it itself.
        if (!check_layer(voice[i], false, message)) {
            error = file + ": layer " + std::to_string(i + 1) + ": " + message;
            return false;
        }
    }

    sound.id = static_cast<int>(id);
    sound.name = name;
    sound.streamed = false;
    sound.samples.clear();
    NoteOn note;
    // Without a 'seed' the noise follows from the id, so it repeats from run to run and differs
    // between effects.
    note.seed = seed >= 0.0 ? static_cast<uint64_t>(seed) : mix_seed(0x5FD, sound.id);
    render_voice(voice, note, sound.samples, 0);
    // The order matters. The echo lengthens the buffer, so trimming comes after it; an offset
    // would keep the tail above the silence floor, so it goes before trimming; and the level comes
    // last, because the earlier steps can change the peak. Without an 'echo' line the delay is 0
    // and apply_echo returns at once.
    apply_echo(sound.samples, echo.delay, echo.feedback, echo.mix);
    remove_dc(sound.samples);
    trim_tail(sound.samples);
    normalise_peak(sound.samples, peak);
    return true;
}

}  // namespace sfxgen
