#pragma once

#include <string>
#include <string_view>

#include "platform/files/path_mapping.h"

namespace quelvar::platform {

// What opening a shortcut starts: the program and the folder that it runs
// in, as Windows paths and as the host paths where they were found.
struct ShortcutLaunch {
    std::string target;
    std::string workingFolder;
    std::string hostProgram;
    std::string hostWorkingFolder;
};

// Reads the shortcut at a Windows path and finds its target and working
// folder through the drive mapping, each name matched whatever its letter
// case. A shortcut without a working folder runs its target in the target's
// own folder. Throws FileError naming the shortcut and what is missing.
ShortcutLaunch resolveShortcut(std::string_view linkPath, const PathRoots& roots);

// Makes sure the host will run the target. The platform's files carry no
// permission to run: the desktop runs a file as a program by its name
// (".exe", ".com"), so such a file that the host would refuse to run is
// given the host's execute permission wherever it may be read. Throws
// FileError naming the target when it is no program or cannot be made one.
void makeTargetRunnable(const ShortcutLaunch& launch);

}  // namespace quelvar::platform
