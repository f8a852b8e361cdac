// Runs the quick setup twice on the system clock, once installing everything
// and once over the complete install, each from the click to its end, and
// prints the wall time of each run against the 20.1 seconds of pauses that
// it must take, the time beyond them, and the processor time it used against
// its wall time (a pause that sleeps uses almost none):
// name<TAB>value<TAB>unit<TAB>baseline<TAB>ratio
//
// Usage: setup_bench [media folder]   (default: the build's staged media, or
// a generated stand-in of the same shape when its recordings are not staged)
//
// It runs in a home folder of its own on the offscreen platform.

#include <stdlib.h>
#include <sys/resource.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "platform/events/system_clock.h"
#include "platform/ui/screen_units.h"
#include "setup/install_layout.h"
#include "setup/setup_program.h"

namespace {

namespace fs = std::filesystem;
using quelvar::setup::InstallManifest;
using quelvar::setup::ManifestEntry;

constexpr double kPauses = 20.1;

fs::path makeTemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "quelvar-setup-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    return pattern;
}

fs::path mediaPath(const fs::path& media, const ManifestEntry& entry) {
    std::string relative = entry.source.substr(1);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return media / relative;
}

bool complete(const fs::path& media) {
    return std::all_of(
        InstallManifest().begin(), InstallManifest().end(),
        [&](const ManifestEntry& entry) { return fs::exists(mediaPath(media, entry)); });
}

// The staged media with what is not staged yet made up: a program of 2.5 MB
// and recordings of a few seconds, as espeak-ng speaks them.
fs::path standIn(const fs::path& staged, const fs::path& folder) {
    fs::copy(staged, folder, fs::copy_options::recursive);
    std::mt19937 random(7);
    for (const ManifestEntry& entry : InstallManifest()) {
        const fs::path path = mediaPath(folder, entry);
        if (fs::exists(path)) {
            continue;
        }
        const std::size_t size =
            path.filename() == "Quelvar.exe" ? 2'500'000 : 60'000 + random() % 120'000;
        std::string bytes(size, '\0');
        for (char& byte : bytes) {
            byte = static_cast<char>(random());
        }
        std::ofstream(path, std::ios::binary) << bytes;
    }
    return folder;
}

double processorSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void printRun(const char* name, double wall, double processor) {
    std::printf("%s: click to end\t%.2f\ts\t%.1f (its pauses)\t%.3f\n", name, wall, kPauses,
                wall / kPauses);
    std::printf("%s: time beyond its pauses\t%.2f\ts\t1.0 (budget)\t%.2f\n", name, wall - kPauses,
                (wall - kPauses) / 1.0);
    std::printf("%s: processor time\t%.2f\ts\t%.2f (click to end)\t%.3f\n", name, processor, wall,
                processor / wall);
}

}  // namespace

int main(int argc, char* argv[]) {
    const fs::path scratch = makeTemporaryFolder();
    ::setenv("HOME", (scratch / "home").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DESKTOP_DIR"}) {
        ::unsetenv(variable);
    }
    fs::create_directories(scratch / "home");
    QApplication application(argc, argv);
    quelvar::platform::installFontSubstitutes();

    const fs::path staged = argc > 1 ? fs::path(argv[1]) : fs::path(QUELVAR_STAGED_MEDIA);
    const fs::path media = complete(staged) ? staged : standIn(staged, scratch / "media");
    std::fprintf(stderr, "media: %s\n", media.c_str());

    int status = 0;
    for (const char* run : {"setup, first run", "setup, run over a complete install"}) {
        quelvar::platform::SystemClock clock;
        quelvar::setup::SetupProgram program(QString::fromStdString(media.string()), clock);
        std::chrono::steady_clock::time_point clicked;
        double processorAtClick = 0;
        QTimer::singleShot(0, [&] {
            clicked = std::chrono::steady_clock::now();
            processorAtClick = processorSeconds();
            program.window().findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        });
        status |= program.exec();
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - clicked).count();
        printRun(run, wall, processorSeconds() - processorAtClick);
        std::fflush(stdout);
    }
    fs::remove_all(scratch);
    return status;
}
