// The setup program for tests only: the same program on a clock that runs a
// thousand times faster, so that its 20 seconds of pauses take a fiftieth of
// a second, with the media in the folder given as its argument, and its button
// clicked as soon as the window is up.

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <cstdio>

#include "platform/errors/fatal_error.h"
#include "platform/events/pending_events.h"
#include "platform/events/system_clock.h"
#include "platform/ui/screen_units.h"
#include "setup/setup_program.h"

namespace {

using namespace quelvar;

class FastClock final : public platform::Clock {
  public:
    static constexpr double kSpeed = 1000;

    FastClock() : startsAt_(platform::SystemClock().secondsSinceMidnight()) { elapsed_.start(); }

    double secondsSinceMidnight() override {
        return std::fmod(startsAt_ + kSpeed * static_cast<double>(elapsed_.nsecsElapsed()) / 1e9,
                         platform::kSecondsPerDay);
    }
    void waitForEvents(double seconds) override {
        platform::waitForEvents(std::chrono::duration<double>(seconds / kSpeed));
    }

  private:
    double startsAt_;
    QElapsedTimer elapsed_;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: setup_fast_clock MEDIA_FOLDER\n");
        return 2;
    }
    platform::installFontSubstitutes();
    FastClock clock;
    int exitCode = 1;
    platform::runReportingErrors([&] {
        setup::SetupProgram program(QString::fromLocal8Bit(argv[1]), clock);
        QTimer::singleShot(0, [&program] {
            program.window().findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        });
        exitCode = program.exec();
    });
    return exitCode;
}
