/*
 * Checks the two event helpers: a wait returns once an event has run instead of using its whole
 * limit, a wait with nothing queued lasts its limit, and letPendingEventsRun dispatches both a
 * zero-time timer and a queued call before it returns.
 */
#include "platform/events/pending_events.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

namespace quelvar::platform {

class PendingEventsTest : public QObject {
    Q_OBJECT

  private slots:
    void aWaitEndsOnceAnEventHasRun() {
        bool ran = false;
        QTimer::singleShot(0, this, [&] { ran = true; });
        QElapsedTimer clock;
        clock.start();

        waitForEvents(std::chrono::seconds(60));

        QVERIFY(ran);
        // Far below the 60-second limit, so the wait ended because the timer's event ran, not
        // because time ran out.
        QVERIFY(clock.elapsed() < 30'000);
    }

    void aWaitWithoutEventsEndsWhenItsTimeIsUp() {
        QElapsedTimer clock;
        clock.start();

        waitForEvents(std::chrono::milliseconds(30));

        QVERIFY(clock.elapsed() >= 29);
    }

    void pendingEventsRunAndComeBack() {
        int ran = 0;
        QTimer::singleShot(0, this, [&] { ++ran; });
        QMetaObject::invokeMethod(
            this, [&] { ++ran; }, Qt::QueuedConnection);

        letPendingEventsRun();

        QCOMPARE(ran, 2);
    }
};

}  // namespace quelvar::platform

QTEST_MAIN(quelvar::platform::PendingEventsTest)
#include "pending_events_test.moc"
