// The setup program killed at random points of real runs and then run to its
// end: every file it leaves under a destination name is whole at every
// point, and the last run leaves a complete install.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "platform/shell/shell_link.h"
#include "setup/install_layout.h"
#include "tests/unit/setup/setup_test_support.h"

extern char** environ;

namespace quelvar::setup {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKills = 30;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The host path below a folder of a Windows path's names after its drive.
fs::path below(const fs::path& root, std::string_view windowsPath) {
    fs::path path = root;
    std::string_view rest = windowsPath.substr(3);
    while (!rest.empty()) {
        const std::size_t separator = rest.find('\\');
        path /= std::string(rest.substr(0, separator));
        rest =
            separator == std::string_view::npos ? std::string_view() : rest.substr(separator + 1);
    }
    return path;
}

// Files large enough that most of a run is spent copying them, where a kill
// matters most: the program of 2 MB, recordings of 50 to 400 KB.
std::string largeContent(const std::string& name) {
    const std::string pattern = testing::mediaContent(name) + name;
    std::size_t size = pattern.size();
    if (name == "Quelvar.exe") {
        size = 2'000'000;
    } else if (name.ends_with(".wav")) {
        size = 50'000 + std::hash<std::string>{}(name) % 350'000;
    }
    std::string content;
    while (content.size() < size) {
        content += pattern;
    }
    content.resize(size);
    return content;
}

class SetupKillTest : public ::testing::Test {
  protected:
    SetupKillTest() {
        std::string pattern = (fs::temp_directory_path() / "quelvar-kill-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        top_ = pattern;
        media_ = top_ / "media";
        for (const ManifestEntry& entry : InstallManifest()) {
            const fs::path source = below(media_, "C:" + entry.source);
            fs::create_directories(source.parent_path());
            std::ofstream(source, std::ios::binary) << largeContent(source.filename().string());
        }
        fs::copy_file(QUELVAR_RICH_TEXT_BOX_CONTROL, media_ / "Support/RICHTX32.OCX",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(QUELVAR_MULTIMEDIA_CONTROL, media_ / "Support/MCI32.OCX",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(QUELVAR_RUNTIME_SUPPORT_INSTALLER, media_ / "Support/QvRuntime.exe");
    }
    ~SetupKillTest() override { fs::remove_all(top_); }

    fs::path driveC(const fs::path& home) const { return home / ".local/share/quelvar/drive_c"; }

    pid_t start(const fs::path& home) {
        fs::create_directories(home);
        const fs::path log = home / "setup.log";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<std::string> variables = {"HOME=" + home.string(), "QT_QPA_PLATFORM=offscreen"};
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string_view text = *variable;
            if (!text.starts_with("XDG_") && !text.starts_with("HOME=") &&
                !text.starts_with("QT_") && !text.starts_with("DISPLAY=")) {
                variables.emplace_back(text);
            }
        }
        std::vector<char*> environment;
        for (std::string& variable : variables) {
            environment.push_back(variable.data());
        }
        environment.push_back(nullptr);
        std::string program = QUELVAR_SETUP_FAST_CLOCK;
        std::string media = media_.string();
        char* const arguments[] = {program.data(), media.data(), nullptr};
        pid_t pid = 0;
        const int started =
            posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments, environment.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(started, 0);
        return pid;
    }

    // The exit code of a run left to end by itself, or -1 if it does not.
    int runToTheEnd(const fs::path& home) {
        const pid_t pid = start(home);
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // What is under a destination's name is the whole source, whenever it
    // is there; a complete install has them all and nothing else.
    void expectWholeFiles(const fs::path& home, bool complete) {
        const fs::path drive = driveC(home);
        for (const ManifestEntry& entry : InstallManifest()) {
            const fs::path destination = below(drive, entry.destination);
            if (!complete && !fs::exists(destination)) {
                continue;
            }
            ASSERT_EQ(readFile(destination), readFile(below(media_, "C:" + entry.source)))
                << entry.destination;
        }
        const fs::path link = home / "Desktop/Quelvar.lnk";
        if (complete || fs::exists(link)) {
            const std::string bytes = readFile(link);
            const platform::ShellLink read =
                platform::decodeShellLink(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
            EXPECT_EQ(read.targetPath, "C:\\Program Files\\Quelvar\\Quelvar.EXE");
        }
        if (complete) {
            const auto count = [](const fs::path& folder) {
                return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
            };
            EXPECT_EQ(count(drive / "Program Files/Quelvar"), 145);
            EXPECT_EQ(count(drive / "WINDOWS/SYSTEM32"), 5);
            EXPECT_EQ(count(home / "Desktop"), 1);
        }
    }

    // The bytes in the install and system folders, partial copies included.
    std::uintmax_t bytesInstalled(const fs::path& home) const {
        std::uintmax_t bytes = 0;
        for (const char* folder : {"Program Files/Quelvar", "WINDOWS/SYSTEM32"}) {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(driveC(home) / folder, error)) {
                bytes += entry.is_regular_file(error) ? entry.file_size(error) : 0;
            }
        }
        return bytes;
    }

    fs::path top_;
    fs::path media_;
};

TEST_F(SetupKillTest, KilledAnywhereAndRunAgainItLeavesACompleteInstall) {
    const auto started = Clock::now();
    ASSERT_EQ(runToTheEnd(top_ / "measuring"), 0) << readFile(top_ / "measuring/setup.log");
    const auto runTime = Clock::now() - started;
    expectWholeFiles(top_ / "measuring", true);
    const std::uintmax_t everything = bytesInstalled(top_ / "measuring");

    // Every other kill comes once a random share of what is left has been
    // copied, so that it lands inside a copy however far the runs before
    // have come; the others come at a random time of a whole run, which may
    // be anywhere from the start to the end.
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    const fs::path home = top_ / "home";
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", kill " + std::to_string(kill));
        const pid_t pid = start(home);
        if (kill % 2 == 1) {
            std::uniform_int_distribution<long long> when(
                0, std::chrono::duration_cast<std::chrono::microseconds>(runTime).count());
            std::this_thread::sleep_for(std::chrono::microseconds(when(random)));
        } else {
            std::uniform_int_distribution<std::uintmax_t> share(bytesInstalled(home), everything);
            const std::uintmax_t until = share(random);
            while (bytesInstalled(home) < until && ::waitpid(pid, nullptr, WNOHANG) == 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        expectWholeFiles(home, false);
    }

    ASSERT_EQ(runToTheEnd(home), 0) << readFile(home / "setup.log");
    expectWholeFiles(home, true);
}

}  // namespace
}  // namespace quelvar::setup
