#include "runtime/frame_clock.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace rt {
namespace {

constexpr double kTick60 = 1.0 / 60;

TEST(FrameClock, RateIsTheRoomSpeedHeldBetweenTheTestSpeedAndTheFastest) {
    const struct {
        double room_speed, want;
    } cases[] = {{60, 60}, {30, 30}, {45, 45}, {10, 10}, {5, 10}, {0, 10}, {120, 60}, {NAN, 60}};
    for (const auto& c : cases) EXPECT_EQ(frame_rate(c.room_speed), c.want) << c.room_speed;
}

TEST(FrameClock, VsyncPacesOnlyADisplayRefreshingAtTheRate) {
    const struct {
        double refresh, rate;
        bool want;
    } cases[] = {
        {60, 60, true},  {59.94, 60, true}, {60.05, 60, true}, {30, 30, true},   {59, 60, false},
        {61, 60, false}, {120, 60, false},  {144, 60, false},  {75, 60, false},  {60, 30, false},
        {60, 45, false}, {60, 10, false},   {0, 60, false},    {-60, 60, false}, {NAN, 60, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vsync_paces(c.refresh, c.rate), c.want) << c.refresh << " Hz at " << c.rate;
}

TEST(FrameClock, SleepsWholeMillisecondsAndLeavesTheEndToSpin) {
    const struct {
        double seconds;
        int want;
    } cases[] = {{kTick60, 14}, {0.1, 98}, {0.0031, 1}, {0.0029, 0}, {0.002, 0},
                 {0.0005, 0},   {0, 0},    {-0.01, 0},  {NAN, 0}};
    for (const auto& c : cases) EXPECT_EQ(sleep_ms(c.seconds), c.want) << c.seconds;
}

// One frame of a run: shown at `now`, with the rate and vsync of that moment, and the wait
// the clock must ask for.
struct Step {
    double now, rate;
    bool vsync;
    double want_wait;
};

struct ClockCase {
    const char* name;
    std::vector<Step> steps;  // the clock starts at 0
};

TEST(FrameClock, WaitsUntilTheNextTick) {
    const double t = kTick60;
    const ClockCase cases[] = {
        {"on time: waits out the tick",
         {{0.005, 60, false, t - 0.005}, {t + 0.002, 60, false, t - 0.002}}},
        {"a slow frame is made up by the next ones",
         {{1.5 * t, 60, false, 0}, {1.7 * t, 60, false, 0.3 * t}, {2.5 * t, 60, false, 0.5 * t}}},
        {"far behind: the backlog is dropped, not rushed",
         {{0.1, 60, false, 0}, {0.1 + 0.001, 60, false, t - 0.001}}},
        {"the test builds' 10 a second", {{0.01, 10, false, 0.09}, {0.11, 10, false, 0.09}}},
        {"a new rate counts from the last tick",
         {{0.001, 60, false, t - 0.001}, {t + 0.001, 30, false, 1.0 / 30 - 0.001}}},
        {"a display that paces is not waited on",
         {{t, 60, true, 0}, {2 * t, 60, true, 0}, {3 * t + 0.004, 60, true, 0}}},
        {"a display at 59.94 Hz is followed",
         {{1 / 59.94, 60, true, 0}, {2 / 59.94, 60, true, 0}, {3 / 59.94, 60, true, 0}}},
        {"a show that did not wait for the display: the clock paces",
         {{0.004, 60, true, t - 0.004}, {t + 0.004, 60, true, t - 0.004}}},
        {"from the display to the clock: the tick counts from the last start",
         {{0.3 * t, 60, true, 0.7 * t}, {t + 0.3 * t, 60, false, 0.7 * t}}},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.name);
        FrameClock clock(0);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            EXPECT_NEAR(clock.wait(s.now, s.rate, s.vsync), s.want_wait, 1e-9) << "frame " << i;
        }
    }
}

// A long run on a display of each refresh rate: the show waits for the display's next refresh
// while vsync paces (or returns at once where the driver ignores it), every frame takes the
// same work, and waits are slept exactly.
struct RunCase {
    double refresh_hz, rate;
    bool vsync_ignored;
    double work;  // seconds of each frame's work
};

TEST(FrameClock, NoRefreshRateMakesTheGameStepFasterOrSlower) {
    const RunCase cases[] = {
        {60, 60, false, 0.003},   {59.94, 60, false, 0.003}, {60, 60, true, 0.003},
        {60, 60, true, 0.0165},   {120, 60, false, 0.003},   {144, 60, false, 0.012},
        {75, 60, false, 0.003},   {50, 60, false, 0.003},    {30, 30, false, 0.01},
        {60, 30, false, 0.003},   {144, 45, false, 0.003},   {60, 10, false, 0.003},
        {240, 60, false, 0.0001},
    };
    constexpr int kFrames = 1200;
    for (const RunCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.refresh_hz) + " Hz, " + std::to_string(c.rate) + " a second" +
                     (c.vsync_ignored ? ", vsync ignored" : ""));
        const bool vsync = vsync_paces(c.refresh_hz, c.rate);
        FrameClock clock(0);
        double now = 0;
        for (int f = 0; f < kFrames; ++f) {
            now += c.work;
            if (vsync && !c.vsync_ignored)
                now = std::ceil(now * c.refresh_hz - 1e-9) / c.refresh_hz;  // next refresh
            now += clock.wait(now, c.rate, vsync);
        }
        const double measured = kFrames / now;
        // Vsync follows the display, which may be 59.94 Hz for 60: 0.1% off at most.
        EXPECT_NEAR(measured, c.rate, c.rate * 0.0011) << "ran at " << measured;
    }
}

}  // namespace
}  // namespace rt
