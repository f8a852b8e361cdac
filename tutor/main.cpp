// The tutor: one window, open from start-up until it is closed.
#include <QApplication>
#include <optional>

#include "platform/errors/fatal_error.h"
#include "platform/programs/running_program.h"
#include "platform/ui/screen_units.h"
#include "tutor/main_window.h"
#include "tutor/speech_playback_wiring.h"

int main(int argc, char** argv) {
    quelvar::platform::keepProgramFileInUse();
    QApplication application(argc, argv);
    // The title of the platform's error box.
    QApplication::setApplicationName(QStringLiteral("Quelvar"));
    quelvar::platform::installFontSubstitutes();

    quelvar::tutor::Form1 form;
    quelvar::tutor::SpeechPlaybackWiring speech(form);
    std::optional<quelvar::tutor::ProgramLocation> location;
    quelvar::platform::runReportingErrors(
        [&] { location = quelvar::tutor::ProgramLocation::ofRunningProgram(); });
    if (!location || !form.open(*location)) {
        return 1;
    }
    return QApplication::exec();
}
