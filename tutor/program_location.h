#pragma once

#include <filesystem>
#include <string>

#include "platform/files/path_mapping.h"

namespace quelvar::tutor {

// Where the running program lies: this system's drive roots and the host
// folder that holds the program file.
struct ProgramLocation {
    platform::PathRoots roots;
    std::string hostFolder;

    // The running program's own place. Throws FileError when drive C: cannot
    // be made.
    static ProgramLocation ofRunningProgram();

    // The program's folder as the program sees it: a Windows path with no
    // trailing backslash ("C:\Program Files\Quelvar").
    std::string ProgramFolder() const;

    // The host file a Windows path names, each name matched to the spelling
    // on disk. Throws FileError for a path on no drive of this system.
    std::filesystem::path hostPathOf(const std::string& windowsPath) const;
};

}  // namespace quelvar::tutor
