#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/clock.h"
#include "platform/files/path_mapping.h"
#include "platform/programs/programs.h"
#include "platform/shell/shell.h"
#include "setup/install_layout.h"
#include "tests/unit/files/temp_drive.h"

// Stand-ins for the platform that let a whole quick setup run in a test in
// a moment, on a scratch drive.
namespace quelvar::setup::testing {

// The content that a generated media gives a file: bytes of its own, over
// several blocks for the program and the recordings, none for "MCI32.oca".
std::string mediaContent(std::string_view fileName);

// Writes every source of the manifest under a setup folder (a Windows path
// on the drive), each with its mediaContent.
void writeMedia(const platform::TempDrive& drive, std::string_view setupFolder);

// Whether the destination holds exactly the entry's media content.
bool installed(const platform::TempDrive& drive, const ManifestEntry& entry);

// A time of day that moves only when waited on, by exactly the wait.
class FakeClock final : public platform::Clock {
  public:
    explicit FakeClock(double startsAt = 12 * 3600.0) : now_(startsAt) {}

    double secondsSinceMidnight() override { return now_; }
    void waitForEvents(double seconds) override;

    // Called inside every wait, after the clock has moved.
    std::function<void()> onWait;
    // The length of every wait so far.
    const std::vector<double>& waits() const { return waits_; }

  private:
    double now_;
    std::vector<double> waits_;
};

// Records what is started and registered; a hook may throw to make it fail.
class RecordingPrograms final : public platform::Programs {
  public:
    void startMinimized(const std::string& path) override;
    platform::RegistrationStatus registerControl(const std::string& fileName) override;

    std::function<void(const std::string&)> onStart;
    std::function<void(const std::string&)> onRegister;
    std::vector<std::string> started;
    std::vector<std::string> registered;
};

// A desktop on the scratch drive; shortcuts are saved there for real.
class TestShell final : public platform::Shell {
  public:
    TestShell(platform::PathRoots roots, std::string desktop)
        : roots_(std::move(roots)), desktop_(std::move(desktop)) {}

    std::string desktopFolder() override { return desktop_; }
    void saveShortcut(const std::string& path, const platform::ShellLink& link) override;
    bool minimizeAllWindows() override;

    std::function<void(const std::string&)> onSave;
    std::vector<std::string> saved;
    int minimizeAllCalls = 0;

  private:
    platform::PathRoots roots_;
    std::string desktop_;
};

}  // namespace quelvar::setup::testing
