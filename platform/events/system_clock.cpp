/*
 * Implements Clock with the local time from QTime and the event wait from platform::waitForEvents.
 */
#include "platform/events/system_clock.h"

#include <QTime>

#include "platform/events/pending_events.h"

namespace quelvar::platform {

double SystemClock::secondsSinceMidnight() {
    // Millisecond resolution: 13:00:00.250 gives 46800.25.
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

void SystemClock::waitForEvents(double seconds) {
    platform::waitForEvents(std::chrono::duration<double>(seconds));
}

}  // namespace quelvar::platform
