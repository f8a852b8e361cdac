#pragma once

#include <string>

#include "platform/files/path_mapping.h"

namespace quelvar::platform {

// The current user's desktop folder as a Windows path mapped with the given
// roots ("Z:\home\ann\Desktop"), created when it is missing, as the shell's
// special folder "Desktop" gives it. Throws FileError when it cannot be made.
std::string desktopFolder(const PathRoots& roots);

}  // namespace quelvar::platform
