#include "platform/events/pending_events.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace quelvar::platform {

void letPendingEventsRun() {
    QCoreApplication::processEvents();
}

void waitForEvents(std::chrono::duration<double> atMost) {
    // The timer is the event that ends the wait when nothing else comes.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    const double milliseconds = std::ceil(atMost.count() * 1000.0);
    deadline.start(static_cast<int>(std::clamp(milliseconds, 0.0, 3'600'000.0)));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace quelvar::platform
