// The gameplay random generator: one seedable stream, fixed in tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <random>

namespace rt {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    // Restarts the stream: the same seed always gives the same sequence.
    void reseed(uint64_t seed);
    // Reseeds from the system clock, so that every run differs; seed() then tells the seed.
    void seed_from_clock();
    // The seed of the current stream.
    uint64_t seed() const { return seed_; }

    // A real drawn uniformly from [0, n) for n > 0, from (n, 0] for n < 0 (the mirror of
    // random(-n)); 0 for n == 0 or a bound that is not finite.
    double random(double n);
    // A whole number from 0 to n inclusive (n < 0: from n to 0).
    int irandom(int n);
    // A real drawn uniformly from [lo, hi) (hi < lo: from (hi, lo]).
    double range(double lo, double hi);

    // One of the listed values, each with the same chance; T{} for an empty list.
    template <typename T>
    T choose(std::initializer_list<T> values) {
        const int n = static_cast<int>(values.size());
        if (n == 0) return T{};
        int i = static_cast<int>(random(n));
        if (i >= n) i = n - 1;
        return *(values.begin() + i);
    }

  private:
    // A real drawn uniformly from [0, 1), from the top 53 bits of one draw.
    double unit();

    std::mt19937_64 gen_;
    uint64_t seed_ = 1;
};

}  // namespace rt
