#include "uninstall/host_uninstall.h"

#include <exception>
#include <optional>

#include "platform/files/host_path_roots.h"
#include "platform/files/posix_file_system.h"
#include "platform/shell/desktop_folder.h"

namespace quelvar::uninstall {

namespace {

std::optional<std::string> desktopOrNothing(const platform::PathRoots& roots) {
    try {
        return platform::desktopFolder(roots);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

void uninstallFromThisMachine(const std::string& folder, const StatusDisplay& status) {
    platform::PathRoots roots;
    try {
        roots = platform::hostPathRoots(platform::DriveUse::ReadOrRemove);
    } catch (const std::exception&) {
        // Without the drives there is no folder and no desktop path to act on.
        return;
    }
    // The roots are fixed for the run: nothing in it changes the working
    // folder, and resolving them once keeps each file operation cheap.
    platform::PosixFileSystem files([&roots] { return roots; });
    Uninstaller(files, status).run(folder, [&roots] { return desktopOrNothing(roots); });
}

}  // namespace quelvar::uninstall
