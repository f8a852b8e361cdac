#pragma once

#include <chrono>

namespace quelvar::platform {

// Processes every event waiting for this program (paint, move, resize,
// input), then comes back.
void letPendingEventsRun();

// Lets pending events run; when none is waiting, sleeps until one arrives
// or the time is up, whichever comes first.
void waitForEvents(std::chrono::duration<double> atMost);

}  // namespace quelvar::platform
