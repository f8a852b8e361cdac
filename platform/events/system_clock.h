#pragma once

#include "platform/events/clock.h"

namespace quelvar::platform {

// The computer's local time of day; waits sleep until an event or the end.
class SystemClock final : public Clock {
  public:
    double secondsSinceMidnight() override;
    void waitForEvents(double seconds) override;
};

}  // namespace quelvar::platform
