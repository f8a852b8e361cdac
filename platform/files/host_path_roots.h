#pragma once

#include "platform/files/path_mapping.h"

namespace quelvar::platform {

// The roots of this user's drives: C: is "quelvar/drive_c" in the user's
// data folder, made on first use; the working folder is the process's own,
// or empty when it has been deleted.
// Throws FileError when the drive cannot be made.
PathRoots hostPathRoots();

}  // namespace quelvar::platform
