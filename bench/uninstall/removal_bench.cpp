// Removes a tree of 10,000 files in nested folders with the uninstaller's
// removal and with rm -rf, and prints the removal's speed against rm's:
// name<TAB>value<TAB>unit<TAB>baseline<TAB>ratio

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_tools.h"
#include "platform/files/path_mapping.h"
#include "platform/files/posix_file_system.h"
#include "uninstall/uninstaller.h"

namespace {

namespace fs = std::filesystem;
using quelvar::bench::runTool;
using quelvar::bench::seconds;
using quelvar::platform::PathRoots;
using quelvar::platform::PosixFileSystem;
using quelvar::uninstall::kInstallFolder;
using quelvar::uninstall::Uninstaller;

constexpr int kRounds = 5;
constexpr int kFolders = 10;  // per level, two levels deep
constexpr int kFilesPerFolder = 100;
// 10 × 10 × 100 = 10,000 files, the count that both removal rates are divided by.
constexpr int kFiles = kFolders * kFolders * kFilesPerFolder;

// Ten folders of ten folders of 100 small files each.
void buildTree(const fs::path& top) {
    // Each file holds 200 bytes, so a tree carries 10,000 × 200 = 2,000,000 bytes in all.
    const std::string content(200, 'q');
    for (int outer = 0; outer < kFolders; ++outer) {
        for (int inner = 0; inner < kFolders; ++inner) {
            const fs::path folder =
                top / ("Topic" + std::to_string(outer)) / ("Phrase" + std::to_string(inner));
            // create_directories also makes the Topic folder and the top folder, so buildTree
            // needs no prepared parent.
            fs::create_directories(folder);
            for (int file = 0; file < kFilesPerFolder; ++file) {
                std::ofstream(folder / ("W" + std::to_string(file) + ".wav"), std::ios::binary)
                    << content;
            }
        }
    }
}

void runRm(const fs::path& folder) {
    // runTool throws unless rm exits with 0, so a failed removal stops the benchmark rather than
    // being timed.
    runTool({"rm", "-rf", folder.string()});
}

}  // namespace

int main() {
    try {
        std::string pattern = (fs::temp_directory_path() / "quelvar-bench-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in pattern in place, so pattern then names the new folder.
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        const fs::path work = pattern;
        const PathRoots roots{(work / "drive_c").string(), work.string()};
        // The uninstaller's install folder is expected to land here under the drive_c root; the
        // check after each removal throws if this folder remains.
        const fs::path installed = work / "drive_c" / "Program Files" / "Quelvar";
        // rm gets a tree of the same shape apart from the installed one, so neither removal
        // touches the other's files.
        const fs::path other = work / "other" / "Quelvar";

        PosixFileSystem files([&roots] { return roots; });
        std::size_t shown = 0;
        // shown counts the paths the uninstaller reports; it must end above zero, so a removal
        // that did nothing cannot pass as fast.
        Uninstaller uninstaller(files, [&shown](const std::string&) { ++shown; });

        // Set high enough that the first round's time always replaces them; each round rebuilds
        // both trees because each removal deletes its own.
        double best = 1e300;
        double bestRm = 1e300;
        for (int round = 0; round < kRounds; ++round) {
            buildTree(installed);
            best = std::min(
                best, seconds([&] { uninstaller.RemoveFolderTree(std::string(kInstallFolder)); }));
            if (fs::exists(installed)) {
                throw std::runtime_error("the removal left " + installed.string());
            }
            buildTree(other);
            bestRm = std::min(bestRm, seconds([&] { runRm(other); }));
        }
        if (shown == 0) {
            throw std::runtime_error("the removal showed no path");
        }
        // With a best time of 0.5 s the removal reports 20,000 files/s; if rm took 0.25 s, the
        // ratio is 0.25 / 0.5 = 0.5, below 1 when the removal is slower.
        std::printf("uninstall: removal of %d files\t%.0f\tfiles/s\t%.0f (rm -rf)\t%.2f\n", kFiles,
                    kFiles / best, kFiles / bestRm, bestRm / best);
        fs::remove_all(work);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "removal_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
