#pragma once

// What the file benchmarks share: timing a piece of work and running a
// system tool as the baseline it is measured against.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quelvar::bench {

// Dirty pages of the round before are written out first, so that their
// write-back does not land in the time of the next piece of work.
inline double seconds(const std::function<void()>& work) {
    ::sync();
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs a program found on the PATH and waits for it; throws unless it
// exits with 0.
inline void runTool(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0 ||
        ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string command;
        for (const char* argument : argv) {
            if (argument != nullptr) {
                command += (command.empty() ? "" : " ") + std::string(argument);
            }
        }
        throw std::runtime_error("failed: " + command);
    }
}

}  // namespace quelvar::bench
