/*
 * Builds, once, the ordered list of files the quick setup copies, each tagged with the step that
 * copies it. buildManifest fills a ManifestBuilder in step order and InstallManifest keeps the
 * result in a static built on the first call. Consumers that copy step by step depend on entries
 * of one step lying together in rising step order.
 */
#include "setup/install_layout.h"

#include <array>

#include "platform/files/path_mapping.h"

namespace quelvar::setup {

namespace {

constexpr std::array<std::string_view, 2> kRichTextControl = {"RICHTX32.DEP", "RICHTX32.OCX"};
constexpr std::array<std::string_view, 3> kMultimediaControl = {"MCI32.DEP", "MCI32.OCX",
                                                                "MCI32.oca"};
constexpr std::array<std::string_view, 18> kGlyphFiles = {
    "1.rtf",  "2.rtf",  "3.rtf",  "4.rtf",  "5.rtf",  "6.rtf",  "7.rtf",  "8.rtf",  "9.rtf",
    "11.rtf", "22.rtf", "33.rtf", "44.rtf", "55.rtf", "66.rtf", "77.rtf", "88.rtf", "99.rtf"};
constexpr std::string_view kProgramFile = "Quelvar.exe";

// Recordings per language of topics 1 to 12, by the topic's audio number.
constexpr std::array<int, 12> kRecordingsPerTopic = {6, 4, 6, 5, 4, 4, 5, 7, 7, 4, 5, 6};

class ManifestBuilder {
  public:
    void add(int step, std::string_view mediaFolder, std::string_view destinationFolder,
             std::string_view name) {
        // The source is relative to the setup folder and starts with a backslash; sourcePath joins
        // it to that folder later.
        std::string source = "\\";
        source += mediaFolder;
        source += '\\';
        source += name;
        std::string destination(destinationFolder);
        destination += '\\';
        destination += name;
        entries_.push_back({step, std::move(source), std::move(destination)});
    }

    // "WE1.wav", "WE1_2.wav", … "WE12_6.wav" (or "WP…"), one step each.
    void addRecordings(int& step, std::string_view language) {
        // The step is taken by reference, so the next call goes on numbering where this one
        // stopped.
        for (int topic = 1; topic <= static_cast<int>(kRecordingsPerTopic.size()); ++topic) {
            for (int phrase = 1; phrase <= kRecordingsPerTopic[topic - 1]; ++phrase) {
                std::string name(language);
                name += std::to_string(topic);
                if (phrase > 1) {
                    name += '_' + std::to_string(phrase);
                }
                name += ".wav";
                add(step++, kFilesFolder, kInstallFolder, name);
            }
        }
    }

    // Moves the entries out, leaving the builder empty; call it once, at the end.
    std::vector<ManifestEntry> take() { return std::move(entries_); }

  private:
    std::vector<ManifestEntry> entries_;
};

std::vector<ManifestEntry> buildManifest() {
    ManifestBuilder manifest;
    // Steps 1 and 2 each cover several files under one step number, so all of them are copied
    // within that step.
    for (const std::string_view name : kRichTextControl) {
        manifest.add(1, kSupportFolder, kSystemFolder, name);
    }
    for (const std::string_view name : kMultimediaControl) {
        manifest.add(2, kSupportFolder, kSystemFolder, name);
    }
    int step = 4;  // step 3 creates the install folder
    for (const std::string_view name : kGlyphFiles) {
        manifest.add(step++, kFilesFolder, kInstallFolder, name);
    }
    manifest.add(step++, kFilesFolder, kInstallFolder, kProgramFile);
    // Each language adds 63 recordings, the sum of kRecordingsPerTopic, so WE takes steps 23 to 85
    // and WP steps 86 to 148, leaving step 149 with nothing to copy and 150 files in all.
    manifest.addRecordings(step, "WE");
    manifest.addRecordings(step, "WP");
    return manifest.take();
}

}  // namespace

const std::vector<ManifestEntry>& InstallManifest() {
    // Built on the first call only; later calls return the same vector.
    static const std::vector<ManifestEntry> manifest = buildManifest();
    return manifest;
}

std::string sourcePath(std::string_view setupFolder, const ManifestEntry& entry) {
    return platform::joinWindowsPath(setupFolder, entry.source);
}

}  // namespace quelvar::setup
