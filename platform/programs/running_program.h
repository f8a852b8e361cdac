#pragma once

namespace quelvar::platform {

// Keeps the running program's own file in use until the program ends, as
// the system the programs were written for does: it can then be neither
// deleted nor opened for writing, so an uninstall leaves a running
// program's file, and its folder, in place. Other copies of the program may
// still start. Without the lock the program runs all the same.
void keepProgramFileInUse();

}  // namespace quelvar::platform
