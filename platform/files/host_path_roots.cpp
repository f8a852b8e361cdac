/*
 * Places drive C: under the user's generic data folder and tries to create it, then records the
 * process's working folder. Whether a failure to create the drive is fatal depends on the DriveUse
 * given.
 */
#include "platform/files/host_path_roots.h"

#include <QStandardPaths>
#include <filesystem>

#include "platform/files/file_error.h"
#include "platform/files/host_drive.h"

namespace quelvar::platform {

PathRoots hostPathRoots(DriveUse use) {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) {
        throw FileError("Could not place drive",
                        "C:", "the system names no data folder for this user.");
    }
    PathRoots roots;
    // The drive root is the data folder plus "/quelvar/drive_c", converted to std::string for the
    // path functions.
    roots.driveC = (data + QStringLiteral("/quelvar/drive_c")).toStdString();
    try {
        createDriveOnFirstUse(roots.driveC);
    } catch (const FileError&) {
        if (use == DriveUse::Write) {
            throw;
        }
    }
    // A working folder that has been deleted leaves only relative paths
    // without a place; everything else still resolves.
    std::error_code noWorkingFolder;
    // The error_code form leaves the working folder empty instead of throwing when it cannot be
    // read.
    const std::filesystem::path working = std::filesystem::current_path(noWorkingFolder);
    if (!noWorkingFolder) {
        roots.workingFolder = working.string();
    }
    return roots;
}

}  // namespace quelvar::platform
