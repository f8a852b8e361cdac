#pragma once

#include <functional>

#include "platform/events/clock.h"

namespace quelvar::platform {

enum class PauseEnd { Elapsed, Stopped };

// Waits the given number of seconds by the clock while events run, sleeping
// between them rather than polling. Only the clock's forward movement
// counts, so a pause that spans midnight, or during which the clock is set
// back, still lasts its length. stopRequested is asked after every wait;
// when it says yes, the pause ends at once.
PauseEnd pauseSeconds(float seconds, Clock& clock, const std::function<bool()>& stopRequested);

}  // namespace quelvar::platform
