/*
 * Finds the host user's desktop folder through Qt, creates it and its parents if needed, and
 * returns it as a Windows path mapped with the given roots.
 */
#include "platform/shell/desktop_folder.h"

#include <QStandardPaths>
#include <filesystem>
#include <system_error>

#include "platform/files/file_error.h"
#include "platform/files/win32_error.h"

namespace quelvar::platform {

std::string desktopFolder(const PathRoots& roots) {
    const std::string host =
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
    std::error_code error;
    // Also succeeds when the folder already exists; only a real failure sets error.
    std::filesystem::create_directories(host, error);
    if (error) {
        throw FileError("Could not create the desktop folder", host,
                        win32ErrorFromErrno(error.value()));
    }
    return windowsPathFor(host, roots);
}

}  // namespace quelvar::platform
