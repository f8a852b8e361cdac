#include "platform/programs/running_program.h"

#include <fcntl.h>
#include <sys/file.h>

namespace quelvar::platform {

void keepProgramFileInUse() {
    // A shared lock on the program's file, held by a descriptor that stays
    // open for the program's life; the file layer refuses to delete or
    // write a file that anyone holds locked.
    static const int heldOpen = [] {
        const int fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            (void)::flock(fd, LOCK_SH | LOCK_NB);
        }
        return fd;
    }();
    (void)heldOpen;
}

}  // namespace quelvar::platform
