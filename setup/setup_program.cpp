/*
 * Builds the platform services on one set of drive roots, hands them to the window, and runs the
 * Qt event loop until the window's ended signal exits it.
 */
#include "setup/setup_program.h"

#include <QApplication>

#include "platform/files/host_path_roots.h"

namespace quelvar::setup {

// Members initialize in declaration order, so roots_ is ready before setupFolder_ and the lambdas
// that return it.
SetupProgram::SetupProgram(const QString& hostSetupFolder, platform::Clock& clock)
    : roots_(platform::hostPathRoots(platform::DriveUse::Write)),
      setupFolder_(platform::windowsPathFor(hostSetupFolder.toStdString(), roots_)),
      files_([this] { return roots_; }),
      programs_(files_, setupFolder_, [this] { return roots_; }),
      shell_(roots_),
      window_(SetupServices{files_, programs_, shell_, clock}, setupFolder_) {}

int SetupProgram::exec() {
    // Exits with 0 whether the run finished or stopped.
    QObject::connect(&window_, &QuickSetupWindow::ended, [] { QCoreApplication::exit(0); });
    window_.show();
    return QApplication::exec();
}

}  // namespace quelvar::setup
