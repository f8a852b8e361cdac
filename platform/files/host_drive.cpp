/*
 * Creates the host folder for drive C: and its two standard subfolders, but only when that folder
 * does not yet exist.
 */
#include "platform/files/host_drive.h"

#include <filesystem>
#include <system_error>

#include "platform/files/file_error.h"

namespace quelvar::platform {

void createDriveOnFirstUse(const std::string& driveC) {
    const std::filesystem::path drive(driveC);
    std::error_code error;
    // An error from exists counts as absence, so the folders are then attempted and any failure to
    // make them is reported.
    if (std::filesystem::exists(drive, error)) {
        return;
    }
    for (const char* folder : {"Program Files", "WINDOWS/SYSTEM32"}) {
        const std::filesystem::path path = drive / folder;
        // create_directories returns false both when the folder is already there and on failure,
        // so only a set error code counts as failure. Its errno value is turned into a Win32 code.
        if (!std::filesystem::create_directories(path, error) && error) {
            throw FileError("Could not create the folder", path.string(),
                            win32ErrorFromErrno(error.value()));
        }
    }
}

}  // namespace quelvar::platform
