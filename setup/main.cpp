/*
 * Starts the quick setup: creates the Qt application, installs the font substitutes, then runs the
 * setup program under runReportingErrors.
 */
#include <QApplication>

#include "platform/errors/fatal_error.h"
#include "platform/events/system_clock.h"
#include "platform/ui/screen_units.h"
#include "setup/setup_program.h"

int main(int argc, char* argv[]) {
    using namespace quelvar;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quelvar Quick Setup"));
    platform::installFontSubstitutes();
    platform::SystemClock clock;
    // Stays 1 unless exec returns a code.
    int exitCode = 1;
    platform::runReportingErrors([&] {
        setup::SetupProgram program(QCoreApplication::applicationDirPath(), clock);
        exitCode = program.exec();
    });
    return exitCode;
}
