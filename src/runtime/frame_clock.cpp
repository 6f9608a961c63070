#include "runtime/frame_clock.hpp"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {
// How far the display's refresh may lie from the frame rate for vertical sync to pace it, as a
// share of the rate: 59.94 Hz for 60 is 0.1% off.
constexpr double kVsyncTolerance = 0.0015;
// A frame paced by vertical sync that comes round sooner than a tick less this share of it did
// not wait for the display (the driver ignored vertical sync): the clock paces it instead. A
// little above the tolerance, so a display refreshing within it is never fought.
constexpr double kVsyncEarlyShare = 0.002;
// Falling further behind than this many ticks drops the backlog instead of rushing.
constexpr double kMaxLagTicks = 2;
// The end of a wait spun rather than slept, seconds.
constexpr double kSpinSeconds = 0.002;
}  // namespace

double frame_rate(double room_speed) {
    if (std::isnan(room_speed)) return kMaxFrameRate;
    return std::clamp(room_speed, kMinFrameRate, kMaxFrameRate);
}

bool vsync_paces(double refresh_hz, double rate) {
    if (!(refresh_hz > 0) || !(rate > 0)) return false;
    return std::abs(refresh_hz - rate) <= rate * kVsyncTolerance;
}

int sleep_ms(double seconds) {
    if (!(seconds > kSpinSeconds)) return 0;
    return static_cast<int>(std::floor((seconds - kSpinSeconds) * 1000.0));
}

double FrameClock::wait(double now, double room_speed, bool vsync) {
    const double tick = 1.0 / frame_rate(room_speed);
    double next;
    if (vsync) {
        // The display paced this frame unless it came round early.
        next = now - start_ < tick * (1 - kVsyncEarlyShare) ? start_ + tick : now;
    } else {
        next = start_ + tick;
        if (now > next + tick * kMaxLagTicks) next = now;  // too slow: slow down, never skip
    }
    start_ = next;
    return std::max(0.0, next - now);
}

}  // namespace rt
