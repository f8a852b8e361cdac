#include "platform/events/pause_seconds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

namespace quelvar::platform {
namespace {

// A time of day that moves by each wait, but no further than the next event,
// which comes at a fixed interval; it can be set to another time during the
// first wait.
class ScriptedClock final : public Clock {
  public:
    ScriptedClock(double startsAt, double eventEvery) : now_(startsAt), eventEvery_(eventEvery) {}

    double secondsSinceMidnight() override { return now_; }
    void waitForEvents(double seconds) override {
        if (asked.size() == 100) {
            throw std::runtime_error("the pause does not end");
        }
        asked.push_back(seconds);
        now_ = std::fmod(now_ + std::min(seconds, eventEvery_), kSecondsPerDay);
        if (asked.size() == 1 && setDuringFirstWait) {
            now_ = *setDuringFirstWait;
        }
    }

    std::vector<double> asked;
    std::optional<double> setDuringFirstWait;

  private:
    double now_;
    double eventEvery_;
};

const auto kNeverStop = [] { return false; };

TEST(PauseSecondsTest, WaitsForEventsUntilTheClockHasMovedByTheLength) {
    const struct {
        const char* what;
        double startsAt;
        float seconds;
        double eventEvery;
        std::vector<double> asked;
    } cases[] = {
        {"one wait when no event comes", 43200, 1.0F, 60, {1.0}},
        {"the rest of the pause after each event", 43200, 1.0F, 0.25, {1.0, 0.75, 0.5, 0.25}},
        {"across midnight", 86399.75, 1.0F, 0.5, {1.0, 0.5}},
        {"a short pause", 100, 0.1F, 60, {static_cast<double>(0.1F)}},
        {"no pause", 100, 0.0F, 60, {}},
        {"a negative pause", 100, -1.0F, 60, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedClock clock(c.startsAt, c.eventEvery);

        EXPECT_EQ(pauseSeconds(c.seconds, clock, kNeverStop), PauseEnd::Elapsed);

        ASSERT_EQ(clock.asked.size(), c.asked.size());
        for (std::size_t i = 0; i < c.asked.size(); ++i) {
            EXPECT_NEAR(clock.asked[i], c.asked[i], 1e-9);
        }
    }
}

TEST(PauseSecondsTest, AClockSetBackDuringAPauseDoesNotStretchIt) {
    ScriptedClock clock(43200, 60);
    clock.setDuringFirstWait = 43200 - 3600;

    EXPECT_EQ(pauseSeconds(5, clock, kNeverStop), PauseEnd::Elapsed);

    // The wait in which the clock went back counts for nothing; the next
    // one makes up the length.
    EXPECT_EQ(clock.asked, (std::vector<double>{5, 5}));
}

TEST(PauseSecondsTest, EndsAtOnceWhenAStopIsRequestedAfterAWait) {
    ScriptedClock clock(43200, 0.25);
    int asked = 0;

    EXPECT_EQ(pauseSeconds(10, clock, [&] { return ++asked == 2; }), PauseEnd::Stopped);

    EXPECT_EQ(clock.asked.size(), 2u);
}

}  // namespace
}  // namespace quelvar::platform
