/*
 * Builds fixed media for setup tests and implements the recording doubles. Each manifest file's
 * bytes depend only on its file name, so writeMedia and installed agree without storing anything.
 * FakeClock, RecordingPrograms and TestShell call an optional hook before recording, so a hook
 * that throws stops both the record and the action.
 */
#include "tests/unit/setup/setup_test_support.h"

#include <cmath>
#include <functional>

#include "platform/shell/shell_link_file.h"

namespace quelvar::setup::testing {

namespace {

std::string_view fileNameOf(std::string_view path) {
    // With no backslash rfind gives npos, and npos + 1 wraps to 0, so the whole path is returned.
    return path.substr(path.rfind('\\') + 1);
}

std::size_t sizeFor(std::string_view name) {
    if (name == "MCI32.oca") {
        return 0;
    }
    if (name == "Quelvar.exe") {
        // 51217 bytes: five full 10240-byte blocks and 17 more, so the copy runs over several
        // blocks.
        return 5 * 10240 + 17;
    }
    if (name.ends_with(".wav")) {
        // Recordings range from 10240 to 40239 bytes depending on the name's hash.
        return 10240 + std::hash<std::string_view>{}(name) % 30000;
    }
    return 1000 + name.size() * 37;
}

}  // namespace

std::string mediaContent(std::string_view fileName) {
    const std::size_t size = sizeFor(fileName);
    const std::size_t seed = std::hash<std::string_view>{}(fileName);
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // Mixing in i / 10240 makes each block's bytes differ from the block before it.
        bytes[i] = static_cast<char>((seed >> (i % 7)) + i * 31 + i / 10240);
    }
    return bytes;
}

void writeMedia(const platform::TempDrive& drive, std::string_view setupFolder) {
    for (const ManifestEntry& entry : InstallManifest()) {
        drive.write(sourcePath(setupFolder, entry), mediaContent(fileNameOf(entry.source)));
    }
}

bool installed(const platform::TempDrive& drive, const ManifestEntry& entry) {
    return drive.exists(entry.destination) &&
           drive.read(entry.destination) == mediaContent(fileNameOf(entry.source));
}

void FakeClock::waitForEvents(double seconds) {
    waits_.push_back(seconds);
    // Time wraps back to zero after a day.
    now_ = std::fmod(now_ + seconds, platform::kSecondsPerDay);
    if (onWait) {
        onWait();
    }
}

void RecordingPrograms::startMinimized(const std::string& path) {
    if (onStart) {
        onStart(path);
    }
    started.push_back(path);
}

platform::RegistrationStatus RecordingPrograms::registerControl(const std::string& fileName) {
    if (onRegister) {
        onRegister(fileName);
    }
    registered.push_back(fileName);
    // Registration always reports 0 unless the hook throws.
    return 0;
}

void TestShell::saveShortcut(const std::string& path, const platform::ShellLink& link) {
    if (onSave) {
        onSave(path);
    }
    // The link is written to the drive, so tests can load it back and compare.
    platform::saveShellLink(path, link, roots_);
    saved.push_back(path);
}

bool TestShell::minimizeAllWindows() {
    ++minimizeAllCalls;
    return false;
}

}  // namespace quelvar::setup::testing
