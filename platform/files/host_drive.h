#pragma once

#include <string>

namespace quelvar::platform {

// Makes the folder that stands for drive C: the first time it is used, with
// "Program Files" and "WINDOWS/SYSTEM32" in it as a fresh system has them.
// An existing drive is left as it is, so what was removed from it stays
// removed. Throws FileError naming the folder that could not be made.
void createDriveOnFirstUse(const std::string& driveC);

}  // namespace quelvar::platform
