// The frame clock's decisions, apart from SDL's clock so they can be checked by table: which
// frame rate the game runs at, when the display's vertical sync may pace it, and how long to
// wait after each frame.
#pragma once

namespace rt {

// Frame rates the clock keeps, frames a second: from the test builds' slow motion to the
// fastest game speed. A room speed outside is held at the nearer end.
inline constexpr double kMinFrameRate = 10;
inline constexpr double kMaxFrameRate = 60;

// The room speed as the clock keeps it; a speed that is not a number runs at the fastest rate.
double frame_rate(double room_speed);

// Whether the display's vertical sync may pace frames at `rate`: only while the display
// refreshes at that rate (`refresh_hz`, 0 when unknown), 59.94 Hz counting as 60.
bool vsync_paces(double refresh_hz, double rate);

// Whole milliseconds to sleep of a wait of `seconds`; the last stretch of the wait is left to
// be spun on the performance counter, as a sleep can overshoot by a millisecond or more.
int sleep_ms(double seconds);

// Paces frames at the room speed: one frame per tick, never faster, and a machine too slow for
// the rate slows the game rather than skipping frames.
class FrameClock {
  public:
    // `now` is the time of the first frame's start, in seconds.
    explicit FrameClock(double now) : start_(now) {}

    // Called once per frame after it is shown, at `now` (seconds). `vsync` is true when the
    // show waited for the display's vertical sync. Returns the seconds still to wait before the
    // next frame starts.
    double wait(double now, double room_speed, bool vsync);

  private:
    // Start of the latest frame: when it was due by the clock, or, paced by the display, when
    // it began.
    double start_;
};

}  // namespace rt
