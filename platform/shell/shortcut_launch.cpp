/*
 * Loads a shortcut, takes its target and its working folder, and uses the target's own folder when
 * none is stored. It then confirms on the host that the target is a regular file and the folder a
 * directory. The target is checked first, so a shortcut missing both reports the target.
 */
#include "platform/shell/shortcut_launch.h"

#include <sys/stat.h>

#include "platform/files/file_error.h"
#include "platform/shell/shell_link_file.h"

namespace quelvar::platform {

namespace {

constexpr std::string_view kAction = "Could not open the shortcut";

// The host path of a Windows path that must exist as a file or as a folder.
std::string findOnHost(std::string_view linkPath, const std::string& path, bool folder,
                       const PathRoots& roots) {
    const std::string what = folder ? "working folder" : "target";
    const std::optional<HostLocation> location = hostLocationFor(path, roots);
    const std::string host = location ? matchCase(*location) : std::string();
    struct stat status {};
    const bool found = location && ::stat(host.c_str(), &status) == 0 &&
                       (folder ? S_ISDIR(status.st_mode) : S_ISREG(status.st_mode));
    if (!found) {
        throw FileError(kAction, linkPath, "its " + what + " '" + path + "' does not exist.");
    }
    return host;
}

// Keeps everything up to and including the last backslash or slash: 'C:\Apps\tool.exe' gives
// 'C:\Apps\', and a path with neither gives an empty string.
std::string folderOf(const std::string& path) {
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

}  // namespace

ShortcutLaunch resolveShortcut(std::string_view linkPath, const PathRoots& roots) {
    const ShellLink link = loadShellLink(linkPath, roots);
    // Checked before any host lookup, so a link without a target fails without touching the host.
    if (link.targetPath.empty()) {
        throw FileError(kAction, linkPath, "it names no target on a local drive.");
    }
    ShortcutLaunch launch;
    launch.target = link.targetPath;
    launch.workingFolder =
        link.workingDirectory.empty() ? folderOf(link.targetPath) : link.workingDirectory;
    launch.hostProgram = findOnHost(linkPath, launch.target, false, roots);
    launch.hostWorkingFolder = findOnHost(linkPath, launch.workingFolder, true, roots);
    return launch;
}

}  // namespace quelvar::platform
