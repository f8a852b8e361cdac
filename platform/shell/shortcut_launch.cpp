#include "platform/shell/shortcut_launch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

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

bool namedAsProgram(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || path.find_first_of("\\/", dot) != std::string_view::npos) {
        return false;
    }
    std::string extension(path.substr(dot));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".exe" || extension == ".com";
}

std::string folderOf(const std::string& path) {
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

}  // namespace

ShortcutLaunch resolveShortcut(std::string_view linkPath, const PathRoots& roots) {
    const ShellLink link = loadShellLink(linkPath, roots);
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

void makeTargetRunnable(const ShortcutLaunch& launch) {
    if (::access(launch.hostProgram.c_str(), X_OK) == 0) {
        return;
    }
    if (!namedAsProgram(launch.target)) {
        throw FileError("Could not start", launch.target,
                        "it is not a program that this system can run.");
    }
    struct stat status {};
    if (::stat(launch.hostProgram.c_str(), &status) != 0) {
        throw FileError("Could not start", launch.target, win32ErrorFromErrno(errno));
    }
    // Execute permission wherever there is read permission.
    const mode_t runnable =
        status.st_mode | ((status.st_mode & (S_IRUSR | S_IRGRP | S_IROTH)) >> 2);
    if (::chmod(launch.hostProgram.c_str(), runnable) != 0) {
        throw FileError("Could not start", launch.target, win32ErrorFromErrno(errno));
    }
}

}  // namespace quelvar::platform
