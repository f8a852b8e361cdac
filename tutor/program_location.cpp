/*
 * Finds where the running program lies and converts between its Windows-style paths and host
 * paths. ofRunningProgram fills one set of drive roots, taken for ReadOrRemove use, and the host
 * folder, which the other two methods then read.
 */
#include "tutor/program_location.h"

#include <QCoreApplication>

#include "platform/files/file_error.h"
#include "platform/files/host_path_roots.h"

namespace quelvar::tutor {

ProgramLocation ProgramLocation::ofRunningProgram() {
    return ProgramLocation{platform::hostPathRoots(platform::DriveUse::ReadOrRemove),
                           QCoreApplication::applicationDirPath().toStdString()};
}

std::string ProgramLocation::ProgramFolder() const {
    return platform::windowsPathFor(hostFolder, roots);
}

std::filesystem::path ProgramLocation::hostPathOf(const std::string& windowsPath) const {
    const std::optional<platform::HostLocation> location =
        platform::hostLocationFor(windowsPath, roots);
    // An empty result means no root of this system covers the path's drive.
    if (!location) {
        throw platform::FileError("Could not open", windowsPath,
                                  "The path names no drive of this system.");
    }
    return platform::matchCase(*location);
}

}  // namespace quelvar::tutor
