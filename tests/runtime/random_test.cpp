/*
 * Draws many numbers from seeded generators and checks their bounds, their spread and that
 * sequences repeat. Fixed seeds make the statistical checks give the same result on each run; the
 * one clock-seeded generator is compared with a second one built from its reported seed. Real
 * draws leave out the bound itself, while whole-number draws include it.
 */
#include "runtime/random.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace {

// Enough draws that every part of a small range comes up many times.
constexpr int kDraws = 20000;

TEST(RandomTest, RealsStayInsideTheirBoundAndFillIt) {
    const double bounds[] = {1, 0.5, 360, 1e-6, 1e9, -1, -0.5, -360, -1e-6};
    for (const double n : bounds) {
        SCOPED_TRACE(n);
        rt::Random rng(42);
        // lo starts at the bound and hi at zero, so draws pull them outwards to the extremes. With
        // 20000 draws, the chance of missing the lowest or highest hundredth of the range is
        // negligible.
        double lo = n, hi = 0;  // the smallest and largest magnitudes seen
        for (int i = 0; i < kDraws; ++i) {
            const double r = rng.random(n);
            if (n > 0) {
                // ASSERT stops at the first draw out of bounds instead of reporting thousands of
                // them.
                ASSERT_GE(r, 0);
                ASSERT_LT(r, n);
            } else {
                ASSERT_GT(r, n);
                ASSERT_LE(r, 0);
            }
            if (std::abs(r) < std::abs(lo)) lo = r;
            if (std::abs(r) > std::abs(hi)) hi = r;
        }
        EXPECT_LT(std::abs(lo), std::abs(n) * 0.01);
        EXPECT_GT(std::abs(hi), std::abs(n) * 0.99);
    }
}

TEST(RandomTest, NegativeBoundMirrorsThePositiveOne) {
    rt::Random a(7), b(7);
    // Both generators share a seed and advance one draw per step, so equal magnitudes show that
    // the sign of the bound changes nothing else.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.random(-5), -b.random(5));
}

TEST(RandomTest, NoBoundGivesZero) {
    rt::Random rng(3);
    EXPECT_EQ(rng.random(0), 0);
    EXPECT_EQ(rng.random(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(rng.random(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(rng.irandom(0), 0);
}

TEST(RandomTest, WholeNumbersIncludeBothEnds) {
    struct Case {
        int n, lo, hi;
    };
    const Case cases[] = {{1, 0, 1}, {3, 0, 3}, {6, 0, 6}, {-3, -3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        rt::Random rng(11);
        std::map<int, int> seen;
        for (int i = 0; i < kDraws; ++i) ++seen[rng.irandom(c.n)];
        // The map is sorted by value, so its first and last keys are the extremes. The size check
        // rules out gaps: for -3 the values -3 to 0 must give 4 keys.
        EXPECT_EQ(seen.begin()->first, c.lo);
        EXPECT_EQ(seen.rbegin()->first, c.hi);
        EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo + 1);
    }
}

TEST(RandomTest, RangeStaysBetweenItsEnds) {
    rt::Random rng(5);
    for (int i = 0; i < kDraws; ++i) {
        const double r = rng.range(30, 150);
        ASSERT_GE(r, 30);
        ASSERT_LT(r, 150);
    }
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    rt::Random a(123), b(123), other(124);
    std::vector<double> first;
    bool differs = false;
    for (int i = 0; i < 50; ++i) {
        first.push_back(a.random(1000));
        EXPECT_EQ(first.back(), b.random(1000));
        // Once a difference is found, || stops drawing from other; one difference is enough.
        differs = differs || first.back() != other.random(1000);
    }
    EXPECT_TRUE(differs);

    a.reseed(123);
    for (double v : first) EXPECT_EQ(a.random(1000), v);
}

TEST(RandomTest, ClockSeedCanBeReplayed) {
    rt::Random a;
    a.seed_from_clock();
    // The seed is read before a has drawn, and b must then follow a from the first number.
    rt::Random b(a.seed());
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.irandom(1 << 30), b.irandom(1 << 30));
}

TEST(RandomTest, ChooseGivesEveryValueTheSameChance) {
    rt::Random rng(99);
    const int values = 5;
    std::map<int, int> seen;
    for (int i = 0; i < kDraws; ++i) ++seen[rng.choose({10, 20, 30, 40, 50})];
    ASSERT_EQ(static_cast<int>(seen.size()), values);
    for (const auto& [value, count] : seen) {
        // 20000 draws over 5 values give 4000 each, with 400 either way allowed. That is about
        // seven standard deviations, so an even generator passes easily.
        EXPECT_NEAR(count, kDraws / values, kDraws / values / 10) << value;
    }
    EXPECT_EQ(rng.choose({8}), 8);
}

}  // namespace
