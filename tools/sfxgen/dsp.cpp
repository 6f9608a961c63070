/*
 * Supplies the sound arithmetic in two styles. Oscillators, the filter and the envelope give one
 * value per call: oscillators and envelope hold no state, so the caller passes phase or time,
 * while a filter object carries its memory from sample to sample. Echo, offset removal, trimming
 * and levelling instead rewrite a whole buffer in place, and the echo and the trim also change its
 * length. Trimming and both level tools measure the buffer with the same peak search, so an
 * earlier step that changes the peak shifts what a later one does.
 */
#include "dsp.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

namespace sfxgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kMaxCutoffShare = 0.45;  // highest cut-off as a share of the sample rate
constexpr double kMinCutoffHz = 10.0;
constexpr double kEchoTailDb = -60.0;  // echo repeats are kept down to this level
constexpr double kDcBlockHz = 8.0;     // corner of the offset-removing high-pass
constexpr double kSilenceDb = -70.0;   // below the peak by this much counts as silence
constexpr double kEndFadeSeconds = 0.004;
constexpr double kLimiterLookahead = 0.004;  // seconds the limiter looks ahead (and behind)
constexpr double kLimiterRelease = 0.06;     // seconds it takes to recover after a peak

double db_to_gain(double db) {
    return std::pow(10.0, db / 20.0);
}

// PolyBLEP residual that rounds off a unit step at phase 0.
double poly_blep(double t, double dt) {
    if (dt <= 0.0) return 0.0;
    // Both branches scale t to one sample either side of the edge. The residual runs from -1 to 0
    // just after the step and from 0 to +1 just before it, which suits a step of height 2.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

uint64_t Rng::next() {
    // The state only steps by an odd constant, so it passes through all 2^64 values before
    // repeating; the lines below scramble a copy and leave the state alone.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::uniform() {
    // Keeps the top 53 bits, as many as a double holds exactly, so the largest result is 1 - 2^-53
    // and rounding cannot reach 1.
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

uint64_t mix_seed(uint64_t a, uint64_t b) {
    Rng r(a * 0x2545F4914F6CDD1Dull + b);
    return r.next();
}

double sine_wave(double phase) {
    return std::sin(kTwoPi * phase);
}

double triangle_wave(double phase) {
    return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
}

double saw_wave(double phase, double dphase) {
    // The saw drops from +1 to -1 at phase 0, so the residual is subtracted: at phase 0 this gives
    // -1 + 1 = 0, the middle of the step.
    return 2.0 * phase - 1.0 - poly_blep(phase, dphase);
}

double square_wave(double phase, double dphase, double duty) {
    double v = phase < duty ? 1.0 : -1.0;
    v += poly_blep(phase, dphase);
    // Shifts the phase so that the falling edge sits at 0, where poly_blep expects a step. With
    // duty 0.25, phase 0.1 becomes 0.85.
    double fall = phase - duty;
    if (fall < 0.0) fall += 1.0;
    v -= poly_blep(fall, dphase);
    return v;
}

void Svf::set(double cutoff_hz, double q) {
    // The tangent below grows without bound towards half the sample rate, so the cut-off stops at
    // 0.45 * 22050 = 9922.5 Hz. Only coefficients change here; the filter memory stays, so a sweep
    // can call this in mid-sound.
    const double fc = std::clamp(cutoff_hz, kMinCutoffHz, kMaxCutoffShare * kSampleRate);
    const double g = std::tan(std::numbers::pi * fc / kSampleRate);
    k_ = 1.0 / std::max(q, 0.1);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

double Svf::process(double x, Mode mode) {
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    // Both memories move on with each call, so a filter must serve a single signal and see its
    // samples in order. Until set() has run, Low and Band give 0 and High passes the input
    // through.
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (mode) {
        case Mode::Low:
            return v2;
        case Mode::High:
            return x - k_ * v1 - v2;
        case Mode::Band:
            return k_ * v1;  // unit gain at the centre
    }
    return v2;
}

double adsr(double t, double attack, double decay, double sustain, double release, double gate) {
    // Level while the note is held. A zero attack or decay skips its branch, so nothing divides by
    // zero. The decay is cubic: halfway down to a sustain of 0.2 the level is 0.2 + 0.8 * 0.125 =
    // 0.3.
    auto held = [&](double u) {
        if (u < attack) return u / attack;
        if (u < attack + decay) {
            const double x = 1.0 - (u - attack) / decay;
            return sustain + (1.0 - sustain) * x * x * x;
        }
        return sustain;
    };
    if (t < 0.0) return 0.0;
    if (t < gate) return held(t);
    if (release <= 0.0) return 0.0;
    const double x = (t - gate) / release;
    if (x >= 1.0) return 0.0;
    // Starts from the level at the gate, so a short note does not jump: with attack 0.1 and gate
    // 0.05 the release begins at 0.5.
    return held(gate) * (1.0 - x) * (1.0 - x);
}

void apply_echo(std::vector<float>& buf, double delay_s, double feedback, double mix) {
    const size_t delay = static_cast<size_t>(std::lround(delay_s * kSampleRate));
    if (delay == 0 || mix <= 0.0) return;
    feedback = std::clamp(feedback, 0.0, 0.95);
    size_t repeats = 1;
    if (feedback > 0.0) {
        // Repeat n has level mix * feedback^(n-1), so the count comes from logarithms. With mix
        // and feedback both 0.5, floor is 0.002, the quotient about 8.97 and the count 10. The
        // lower bound on mix keeps floor at 1 or less, so the quotient cannot turn negative before
        // the cast.
        const double floor = db_to_gain(kEchoTailDb) / std::max(mix, 1e-3);
        repeats = static_cast<size_t>(std::ceil(std::log(floor) / std::log(feedback))) + 1;
    }
    buf.resize(buf.size() + delay * repeats, 0.0f);
    std::vector<float> line(delay, 0.0f);  // the wet signal, `delay` samples behind
    size_t pos = 0;
    for (float& s : buf) {
        const double wet = line[pos];
        line[pos] = static_cast<float>(s + feedback * wet);
        s = static_cast<float>(s + mix * wet);
        pos = pos + 1 == delay ? 0 : pos + 1;
    }
}

void remove_dc(std::vector<float>& buf) {
    const double r = 1.0 - kTwoPi * kDcBlockHz / kSampleRate;
    double prev_in = 0.0, prev_out = 0.0;
    for (float& s : buf) {
        // A constant input cancels in s - prev_in, and what is left of it fades by r, about
        // 0.9977, per sample.
        const double y = s - prev_in + r * prev_out;
        prev_in = s;
        prev_out = y;
        s = static_cast<float>(y);
    }
}

void trim_tail(std::vector<float>& buf) {
    // The floor is relative, about 0.0003 of the peak. For pure silence it is 0, every sample
    // meets it and the buffer ends up empty.
    const double floor = peak_of(buf) * db_to_gain(kSilenceDb);
    size_t end = buf.size();
    while (end > 0 && std::fabs(buf[end - 1]) <= floor) --end;
    buf.resize(end);
    const size_t fade = std::min(buf.size(), static_cast<size_t>(kEndFadeSeconds * kSampleRate));
    for (size_t i = 0; i < fade; ++i) {
        // Counts back from the end: the last sample is multiplied by 0, the one before by 1/88,
        // and so on.
        buf[buf.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / fade);
    }
}

double peak_of(const std::vector<float>& buf) {
    double p = 0.0;
    for (float s : buf) p = std::max(p, static_cast<double>(std::fabs(s)));
    return p;
}

void normalise_peak(std::vector<float>& buf, double peak_db) {
    const double p = peak_of(buf);
    if (p <= 0.0) return;
    const double g = db_to_gain(peak_db) / p;
    for (float& s : buf) s = static_cast<float>(s * g);
}

void level_and_limit(std::vector<float>& buf, double loudness_db, double ceiling_db) {
    if (buf.empty()) return;
    double sum = 0.0;
    for (float v : buf) sum += static_cast<double>(v) * v;
    const double rms = std::sqrt(sum / buf.size());
    if (rms <= 0.0) return;
    // Sets the average level before limiting; the limiter can only lower it from there.
    const double pre = db_to_gain(loudness_db) / rms;
    const double ceiling = db_to_gain(ceiling_db);
    const size_t n = buf.size();
    const size_t look = static_cast<size_t>(kLimiterLookahead * kSampleRate);

    // Loudest level within `look` samples either side (a sliding maximum).
    std::vector<float> around(n);
    std::deque<size_t> window;  // indices of falling magnitudes
    auto mag = [&](size_t i) { return std::fabs(buf[i]) * pre; };
    size_t next = 0;
    for (size_t i = 0; i < n; ++i) {
        for (; next < n && next <= i + look; ++next) {
            while (!window.empty() && mag(window.back()) <= mag(next)) window.pop_back();
            // Smaller levels behind a newer, larger one can no longer be the maximum, so they were
            // dropped first. The front is therefore the loudest index still in range, and each
            // index enters and leaves once.
            window.push_back(next);
        }
        while (window.front() + look < i) window.pop_front();
        around[i] = static_cast<float>(mag(window.front()));
    }
    // Gain: what keeps that level under the ceiling, recovering slowly after a peak and
    // ramping down ahead of one.
    std::vector<float> gain(n);
    const double recover = 1.0 - std::exp(-1.0 / (kLimiterRelease * kSampleRate));
    double g = 1.0;
    for (size_t i = 0; i < n; ++i) {
        const double target = around[i] > ceiling ? ceiling / around[i] : 1.0;
        // Falls at once but recovers exponentially, closing about 63% of the gap in 0.06 s, or
        // 1323 samples.
        g = target < g ? target : g + (target - g) * recover;
        gain[i] = static_cast<float>(g);
    }
    const float ramp = 1.0f / static_cast<float>(std::max<size_t>(look, 1));
    // Walks backwards so that the gain drops by at most 1/88 per sample on the way into a peak. It
    // only lowers values, so the ceiling still holds.
    for (size_t i = n - 1; i-- > 0;) gain[i] = std::min(gain[i], gain[i + 1] + ramp);
    for (size_t i = 0; i < n; ++i) buf[i] = static_cast<float>(buf[i] * pre * gain[i]);
    // Catches samples that rounding to float left slightly above the ceiling.
    if (peak_of(buf) > ceiling) normalise_peak(buf, ceiling_db);
}

}  // namespace sfxgen
