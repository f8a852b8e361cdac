// Copies a 100 MB file and a folder like the setup media with the chunked
// copier and with cp, and prints the copier's throughput against cp's (and,
// for the file, against a bare read/write loop of the same block size):
// name<TAB>value<TAB>unit<TAB>baseline<TAB>ratio
//
// Usage: copier_bench [media folder]   (default: the build's staged media,
// or a generated stand-in of the same shape when it has not been staged)

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_tools.h"
#include "platform/files/path_mapping.h"
#include "platform/files/posix_file_system.h"
#include "setup/chunked_copier.h"

namespace {

namespace fs = std::filesystem;
using quelvar::bench::runTool;
using quelvar::bench::seconds;
using quelvar::platform::PathRoots;
using quelvar::platform::PosixFileSystem;
using quelvar::platform::windowsPathFor;
using quelvar::setup::ChunkedCopier;
using quelvar::setup::EventsVerdict;
using quelvar::setup::Random;

constexpr int kRounds = 5;

void writeRandomFile(const fs::path& path, std::uintmax_t size, std::uint32_t seed) {
    std::mt19937 generator(seed);
    std::vector<char> chunk(1 << 20);
    std::ofstream out(path, std::ios::binary);
    while (size > 0) {
        for (char& byte : chunk) {
            byte = static_cast<char>(generator());
        }
        const std::uintmax_t count = std::min<std::uintmax_t>(size, chunk.size());
        out.write(chunk.data(), static_cast<std::streamsize>(count));
        size -= count;
    }
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// The shape of the staged media: the program, 18 glyph files, 126
// recordings of a few seconds each, and the support files.
void generateMedia(const fs::path& media) {
    fs::create_directories(media / "Files");
    fs::create_directories(media / "Support");
    std::uint32_t seed = 1;
    writeRandomFile(media / "Files" / "Quelvar.exe", 2'500'000, seed++);
    for (int glyph = 1; glyph <= 18; ++glyph) {
        writeRandomFile(media / "Files" / (std::to_string(glyph) + ".rtf"), 1'400, seed++);
    }
    std::mt19937 lengths(7);
    for (int recording = 1; recording <= 126; ++recording) {
        writeRandomFile(media / "Files" / ("W" + std::to_string(recording) + ".wav"),
                        60'000 + lengths() % 120'000, seed++);
    }
    for (const auto& [name, size] :
         std::vector<std::pair<std::string, std::uintmax_t>>{{"RICHTX32.DEP", 900},
                                                             {"RICHTX32.OCX", 220'000},
                                                             {"MCI32.DEP", 800},
                                                             {"MCI32.OCX", 200'000},
                                                             {"MCI32.oca", 12'000},
                                                             {"runtime-support", 1'200'000}}) {
        writeRandomFile(media / "Support" / name, size, seed++);
    }
}

std::uintmax_t bytesUnder(const fs::path& path) {
    if (fs::is_regular_file(path)) {
        return fs::file_size(path);
    }
    std::uintmax_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(path)) {
        if (entry.is_regular_file()) {
            total += entry.file_size();
        }
    }
    return total;
}

void runCp(const fs::path& from, const fs::path& to) {
    runTool({"cp", "-r", from.string(), to.string()});
}

// The least any safe copy in blocks of 10240 bytes can cost: one read and
// one write per block, then the copy flushed to the disk, as the copier does
// before a copy takes its name.
void bareLoop(const fs::path& from, const fs::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (in < 0 || out < 0) {
        throw std::runtime_error("cannot open " + from.string() + " or " + to.string());
    }
    std::vector<char> block(ChunkedCopier::kBlockSize);
    ssize_t count = 0;
    while ((count = ::read(in, block.data(), block.size())) > 0) {
        if (::write(out, block.data(), static_cast<std::size_t>(count)) != count) {
            throw std::runtime_error("cannot write " + to.string());
        }
    }
    if (::fsync(out) != 0) {
        throw std::runtime_error("cannot flush " + to.string());
    }
    ::close(in);
    ::close(out);
}

class CopierRun {
  public:
    explicit CopierRun(const fs::path& work)
        : roots_{(work / "drive_c").string(), work.string()},
          files_([this] { return roots_; }),
          SrcFile_(files_),
          DestFile_(files_),
          copier_(files_, SrcFile_, DestFile_, [] { return EventsVerdict::Continue; }) {}

    // Copies a file, or every file of a folder tree, as the setup does.
    void copy(const fs::path& from, const fs::path& to) {
        if (!fs::is_directory(from)) {
            copier_.copy(windows(from), windows(to));
            return;
        }
        (void)files_.createFolder(windows(to));
        for (const auto& entry : fs::directory_iterator(from)) {
            copy(entry.path(), to / entry.path().filename());
        }
    }

  private:
    std::string windows(const fs::path& path) const {
        return windowsPathFor(path.string(), roots_);
    }

    PathRoots roots_;
    PosixFileSystem files_;
    Random SrcFile_;
    Random DestFile_;
    ChunkedCopier copier_;
};

void report(const std::string& name, double megabytes, double mine, double baseline,
            const char* baselineName) {
    std::printf("%s\t%.1f\tMB/s\t%.1f (%s)\t%.2f\n", name.c_str(), megabytes / mine,
                megabytes / baseline, baselineName, baseline / mine);
}

// Best of several rounds, the ways taking turns so that all meet the same
// state of the page cache. With bare set, the copier is also measured
// against the bare loop of its block size, which tells its own overhead.
void compare(const std::string& name, const fs::path& source, const fs::path& work, bool bare) {
    CopierRun copier(work);
    const fs::path mine = work / "copier-out";
    const fs::path theirs = work / "other-out";
    double best = 1e300;
    double bestCp = 1e300;
    double bestBare = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        best = std::min(best, seconds([&] { copier.copy(source, mine); }));
        if (bytesUnder(mine) != bytesUnder(source)) {
            throw std::runtime_error("the copier's copy of " + source.string() + " differs");
        }
        fs::remove_all(mine);
        bestCp = std::min(bestCp, seconds([&] { runCp(source, theirs); }));
        fs::remove_all(theirs);
        if (bare) {
            bestBare = std::min(bestBare, seconds([&] { bareLoop(source, theirs); }));
            fs::remove_all(theirs);
        }
    }
    const double megabytes = static_cast<double>(bytesUnder(source)) / 1e6;
    report(name, megabytes, best, bestCp, "cp");
    if (bare) {
        report(name, megabytes, best, bestBare, "a bare loop of 10240-byte blocks, flushed");
    }
}

}  // namespace

int main(int argc, char** argv) {
    try {
        std::string pattern = (fs::temp_directory_path() / "quelvar-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        const fs::path work = pattern;
        fs::path media = argc > 1 ? fs::path(argv[1]) : fs::path(QUELVAR_STAGED_MEDIA);
        if (!fs::is_directory(media / "Files")) {
            media = work / "media";
            generateMedia(media);
        }
        const fs::path big = work / "big.bin";
        writeRandomFile(big, 100'000'000, 42);

        compare("copier: a 100 MB file", big, work, true);
        compare("copier: the setup media", media, work, false);
        fs::remove_all(work);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "copier_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
