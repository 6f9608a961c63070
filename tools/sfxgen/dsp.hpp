// Signal building blocks of the synthesiser: seeded noise, band-limited oscillators, a
// state-variable filter, envelopes, and the effects and level tools applied to whole sounds.
#pragma once

#include <cstdint>
#include <vector>

namespace sfxgen {

constexpr int kSampleRate = 22050;  // samples per second of every sound we write

// Deterministic pseudo-random numbers (SplitMix64), so a source always renders alike.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next();
    // Uniform in [0, 1).
    double uniform();
    // Uniform in [-1, 1).
    double bipolar() { return uniform() * 2.0 - 1.0; }

  private:
    uint64_t state_;
};

// Mixes two numbers into a seed for a new Rng.
uint64_t mix_seed(uint64_t a, uint64_t b);

// One value of a naive oscillator shape at `phase` in [0, 1), with the PolyBLEP correction
// for the steps of saw and square (`dphase` is the phase step per sample). Sine, triangle,
// saw and square (`duty` is the share of the period spent high) all run from -1 to 1.
double sine_wave(double phase);
double triangle_wave(double phase);
double saw_wave(double phase, double dphase);
double square_wave(double phase, double dphase, double duty);

// A two-pole state-variable filter (trapezoidal form, stable under fast cut-off changes).
class Svf {
  public:
    enum class Mode { Low, High, Band };
    // `q` 0.707 is flat; higher values ring at the cut-off.
    void set(double cutoff_hz, double q);
    double process(double x, Mode mode);

  private:
    double a1_ = 1.0, a2_ = 0.0, a3_ = 0.0, k_ = 1.414;
    double ic1_ = 0.0, ic2_ = 0.0;
};

// ADSR level at `t` seconds for a note held `gate` seconds: linear attack, curved decay to
// `sustain`, then from the level reached at `gate` a curved release to exactly 0.
double adsr(double t, double attack, double decay, double sustain, double release, double gate);

// Feedback echo: each repeat `delay_s` later and `feedback` times quieter, mixed in at `mix`.
// Grows `buf` by the tail the repeats need to fall below -60 dB.
void apply_echo(std::vector<float>& buf, double delay_s, double feedback, double mix);

// Removes any constant offset (one-pole high-pass at a few hertz).
void remove_dc(std::vector<float>& buf);

// Drops the silent end (below -70 dBFS relative to the peak) and fades the last few
// milliseconds so the sound never ends on a click.
void trim_tail(std::vector<float>& buf);

// Largest absolute sample.
double peak_of(const std::vector<float>& buf);

// Scales so the largest sample sits at `peak_db` dBFS (no change for silence).
void normalise_peak(std::vector<float>& buf, double peak_db);

// Brings a whole mix to an average (RMS) level of `loudness_db` dBFS, then holds every peak
// under `ceiling_db` with a look-ahead limiter that turns the gain down smoothly around it,
// so a dense mix never clips.
void level_and_limit(std::vector<float>& buf, double loudness_db, double ceiling_db);

}  // namespace sfxgen
