#pragma once

#include <string>

#include "uninstall/uninstaller.h"

namespace quelvar::uninstall {

// The uninstall on this machine's drives and the current user's desktop.
// When drive C: or the desktop cannot be found, that part is skipped.
void uninstallFromThisMachine(const std::string& folder, const StatusDisplay& status);

}  // namespace quelvar::uninstall
