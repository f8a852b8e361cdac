#include "platform/events/pause_seconds.h"

namespace quelvar::platform {

namespace {

// How far the clock moved between two readings. A reading more than half a
// day below the previous one is the clock passing midnight; a smaller step
// back is the clock being set back, which is no time passing.
double forwardMovement(double previous, double reading) {
    double movement = reading - previous;
    if (movement < -kSecondsPerDay / 2) {
        movement += kSecondsPerDay;
    }
    return movement > 0 ? movement : 0;
}

}  // namespace

PauseEnd pauseSeconds(float seconds, Clock& clock, const std::function<bool()>& stopRequested) {
    double previous = clock.secondsSinceMidnight();
    double elapsed = 0;
    while (elapsed < seconds) {
        clock.waitForEvents(seconds - elapsed);
        if (stopRequested()) {
            return PauseEnd::Stopped;
        }
        const double reading = clock.secondsSinceMidnight();
        elapsed += forwardMovement(previous, reading);
        previous = reading;
    }
    return PauseEnd::Elapsed;
}

}  // namespace quelvar::platform
