#pragma once

#include "platform/files/path_mapping.h"

namespace quelvar::platform {

// What a program does on drive C:. A program that writes there needs the
// drive; one that only reads or removes goes on without it, since nothing it
// looks for can be on a drive that does not exist.
enum class DriveUse { Write, ReadOrRemove };

// The roots of this user's drives: C: is "quelvar/drive_c" in the user's
// data folder, made on first use; the working folder is the process's own,
// or empty when it has been deleted. Throws FileError when the system names
// no data folder, or when the drive cannot be made and the use is Write.
PathRoots hostPathRoots(DriveUse use);

}  // namespace quelvar::platform
