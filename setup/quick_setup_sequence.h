#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/events/clock.h"
#include "platform/files/file_system.h"
#include "platform/programs/programs.h"
#include "platform/shell/shell.h"
#include "setup/chunked_copier.h"
#include "setup/quick_setup_view.h"
#include "setup/random.h"

namespace quelvar::setup {

// The platform services that a run uses.
struct SetupServices {
    platform::FileSystem& files;
    platform::Programs& programs;
    platform::Shell& shell;
    platform::Clock& clock;
};

enum class RunEnd { Finished, Stopped };

// The installation as one fixed script of 149 steps: start the runtime
// support installer, copy and register the two controls, create the install
// folder, copy the program, glyph files and recordings, put the shortcut on
// the desktop, pause, and have the shell minimize all windows.
class QuickSetupSequence {
  public:
    // setupFolder is the Windows path of the folder holding the setup program.
    QuickSetupSequence(QuickSetupView& view, SetupServices services, std::string setupFolder);

    // Runs every step once. Failures are not caught: the first one ends the
    // run where it happens, and what was done before stays done. When the
    // window asks to stop, the run ends at the next point where events run,
    // never inside the copy of a block, and says Stopped.
    RunEnd run();

    // Saves the shortcut ShortCutname + ".lnk" in the folder that Text1
    // holds. ShortCutPath, which holds that folder too, is not used for it.
    void Create_ShortCut(const std::string& TargetPath, const std::string& ShortCutPath,
                         const std::string& ShortCutname, const std::string& WorkPath,
                         std::int16_t Window_Style, std::int16_t IconNum);

  private:
    void runSteps();
    void showStep(int step);
    void copyEntriesOf(int step);
    void createInstallFolderIfMissing();
    void PauseSeconds(float Seconds);
    void letPendingEventsRun();

    QuickSetupView& view_;
    SetupServices services_;
    std::string setupFolder_;
    Random SrcFile_;
    Random DestFile_;
    ChunkedCopier copier_;
    std::size_t nextEntry_ = 0;
};

}  // namespace quelvar::setup
