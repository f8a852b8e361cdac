// Keeps its own file in use, says so on standard output, and ends when its
// standard input closes.
#include <unistd.h>

#include <cstdio>

#include "platform/programs/running_program.h"

int main() {
    quelvar::platform::keepProgramFileInUse();
    std::puts("running");
    std::fflush(stdout);
    char byte;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return 0;
}
