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

}  // namespace quelvar::platform
