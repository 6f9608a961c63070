// A layer: one oscillator with its pitch, envelope and processing, the unit both sound
// effects and music instruments are built from; and a voice, the layers sounded together.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "notation.hpp"

namespace sfxgen {

constexpr int kMaxUnison = 8;  // most detuned copies a layer may have

enum class Wave { Sine, Triangle, Saw, Square, Noise, Metal, Crackle };

struct FilterStage {
    enum class Kind { Low, High, Band };
    Kind kind = Kind::Low;
    Curve cutoff;  // Hz
    double q = 0.707;
};

struct Layer {
    Wave wave = Wave::Square;
    Curve duty = Curve::constant(0.5);
    Curve pitch;                 // Hz; when empty the layer plays the note it is given
    Curve bend;                  // semitones added to the pitch
    double arp_step = 0.0;       // seconds per arpeggio step, 0 for none
    std::vector<double> arp;     // semitone offsets stepped through in turn
    double vibrato_rate = 0.0;   // Hz
    double vibrato_depth = 0.0;  // semitones
    double vibrato_delay = 0.0;  // seconds over which the vibrato fades in
    double start = 0.0;          // seconds after the voice starts
    double attack = 0.002, decay = 0.0, sustain = 1.0, release = 0.03;  // seconds, level
    double gate = -1.0;  // seconds held; below 0: attack + decay, or the note
    double gain = 1.0;
    std::vector<FilterStage> filters;  // applied in the order written
    std::vector<Curve> formants;       // vowel resonances (Hz), empty for none
    double formant_q = 8.0;
    Curve ring;  // ring-modulator frequency (Hz), empty for none
    double ring_mix = 1.0;
    double tremolo_rate = 0.0;   // Hz
    double tremolo_depth = 0.0;  // share of the level taken away at the dips
    bool tremolo_square = false;
    double drive = 0.0;         // saturation, 0 for none
    int crush_bits = 0;         // 0 for no bit reduction
    double crush_rate = 0.0;    // Hz of the sample-and-hold, 0 for none
    int unison = 1;             // detuned copies
    double unison_cents = 0.0;  // spread of the copies, each side
};

using Voice = std::vector<Layer>;

// Applies one source line ("KEY ARGS...") to `layer`. `row_seconds` lets times be written
// in rows (music); pass 0 elsewhere. Returns false, with a message, for an unknown key or bad
// arguments.
bool parse_layer_line(const std::vector<std::string>& words, double row_seconds, Layer& layer,
                      std::string& error);

// Checks what a single line cannot: a tonal layer needs a pitch unless it will get notes.
bool check_layer(const Layer& layer, bool gets_notes, std::string& error);

// What to sound: the note's pitch (0 when none), how long it is held (below 0: each layer's
// own attack + decay), its level, and the seed of its noise.
struct NoteOn {
    double hz = 0.0;
    double gate = -1.0;
    double velocity = 1.0;
    uint64_t seed = 1;
};

// Renders the voice and adds it into `out` from sample `offset` on, growing `out` as needed.
void render_voice(const Voice& voice, const NoteOn& note, std::vector<float>& out, size_t offset);

}  // namespace sfxgen
