/*
 * Serves the desktop shell's operations using the stored path roots, forwarding two of them to
 * free functions and reporting minimize-all as unavailable.
 */
#include "platform/shell/host_shell.h"

#include "platform/shell/desktop_folder.h"
#include "platform/shell/shell_link_file.h"

namespace quelvar::platform {

HostShell::HostShell(PathRoots roots) : roots_(std::move(roots)) {}

std::string HostShell::desktopFolder() {
    return platform::desktopFolder(roots_);
}

void HostShell::saveShortcut(const std::string& path, const ShellLink& link) {
    saveShellLink(path, link, roots_);
}

bool HostShell::minimizeAllWindows() {
    return false;
}

}  // namespace quelvar::platform
