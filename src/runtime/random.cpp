/*
 * Turns the draws of one 64-bit Mersenne Twister into reals and whole numbers. unit() takes the
 * draw, random() and irandom() scale it, and range() shifts what random() gives. A zero bound
 * returns before drawing, so it does not advance the stream.
 */
#include "runtime/random.hpp"

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace rt {

namespace {

// A double holds 53 significant bits; one 64-bit draw gives that many evenly spaced steps.
constexpr int kUnitBits = 53;
constexpr double kUnitStep = 1.0 / static_cast<double>(uint64_t{1} << kUnitBits);

}  // namespace

void Random::reseed(uint64_t seed) {
    seed_ = seed;
    gen_.seed(seed);
}

void Random::seed_from_clock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    reseed(
        static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

double Random::unit() {
    return static_cast<double>(gen_() >> (64 - kUnitBits)) * kUnitStep;
}

double Random::random(double n) {
    if (n == 0.0 || !std::isfinite(n)) return 0.0;
    if (n < 0.0) {
        const double r = random(-n);
        return r == 0.0 ? 0.0 : -r;  // no negative zero
    }
    const double r = unit() * n;
    // The product can round up to n: 0.75 times the smallest positive double gives that double
    // again.
    return r < n ? r : std::nextafter(n, 0.0);  // never the bound itself
}

int Random::irandom(int n) {
    if (n == 0) return 0;
    const int64_t top = std::llabs(static_cast<int64_t>(n));
    // With n = -3, top + 1 is 4, so a unit of 0.8 gives 3.2, k = 3 and the result -3.
    int64_t k = static_cast<int64_t>(unit() * static_cast<double>(top + 1));
    if (k > top) k = top;
    return static_cast<int>(n > 0 ? k : -k);
}

double Random::range(double lo, double hi) {
    const double r = lo + random(hi - lo);
    if (hi > lo && r >= hi) return std::nextafter(hi, lo);
    if (hi < lo && r <= hi) return std::nextafter(hi, lo);
    return r;
}

}  // namespace rt
