#pragma once

#include <string>

namespace quelvar::platform {

// The current user's desktop folder as a Windows path ("Z:\home\ann\Desktop"),
// created when it is missing, as the shell's special folder "Desktop" gives it.
// Throws FileError when it cannot be made.
std::string desktopFolder();

}  // namespace quelvar::platform
