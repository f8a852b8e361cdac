// The platform's "open this shortcut": start SHORTCUT.lnk starts the program
// that the shortcut names, in its working folder, as the desktop does when
// the shortcut is opened. The program takes this process's place.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>

#include "platform/files/file_error.h"
#include "platform/files/host_path_roots.h"
#include "platform/shell/shortcut_launch.h"

using namespace quelvar::platform;

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: start SHORTCUT.lnk\n");
        return 2;
    }
    try {
        const PathRoots roots = hostPathRoots(DriveUse::ReadOrRemove);
        const ShortcutLaunch launch = resolveShortcut(windowsPathFor(argv[1], roots), roots);
        if (::chdir(launch.hostWorkingFolder.c_str()) != 0) {
            throw FileError("Could not enter the working folder", launch.workingFolder,
                            win32ErrorFromErrno(errno));
        }
        ::execl(launch.hostProgram.c_str(), launch.hostProgram.c_str(),
                static_cast<char*>(nullptr));
        throw FileError("Could not start", launch.target, win32ErrorFromErrno(errno));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
