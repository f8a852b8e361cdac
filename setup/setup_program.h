#pragma once

#include <QString>

#include "platform/events/clock.h"
#include "platform/files/path_mapping.h"
#include "platform/files/posix_file_system.h"
#include "platform/programs/posix_programs.h"
#include "platform/shell/host_shell.h"
#include "setup/quick_setup_window.h"

namespace quelvar::setup {

// The quick setup on this platform's services: its window, shown centred,
// with the media in the given host folder (the setup program's own).
class SetupProgram {
  public:
    // Throws FileError when drive C: cannot be made.
    SetupProgram(const QString& hostSetupFolder, platform::Clock& clock);

    QuickSetupWindow& window() { return window_; }

    // Shows the window and runs until the run ends the program, or until the
    // window is closed before a run. Returns the exit code.
    int exec();

  private:
    platform::PathRoots roots_;
    std::string setupFolder_;
    platform::PosixFileSystem files_;
    platform::PosixPrograms programs_;
    platform::HostShell shell_;
    QuickSetupWindow window_;
};

}  // namespace quelvar::setup
