#pragma once

namespace quelvar::platform {

inline constexpr double kSecondsPerDay = 86400.0;

// The time of day that pauses are measured by, and the wait for events
// between two readings of it. Tests replace it so that pauses cost no time.
class Clock {
  public:
    virtual ~Clock() = default;

    // The local time of day in seconds since midnight, fractions included.
    // It starts again at 0 at midnight.
    virtual double secondsSinceMidnight() = 0;

    // Lets pending events run, waiting for new ones no longer than the given
    // number of this clock's seconds.
    virtual void waitForEvents(double seconds) = 0;
};

}  // namespace quelvar::platform
