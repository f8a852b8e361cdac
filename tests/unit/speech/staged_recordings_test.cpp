// The recordings the build staged in the setup media.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "media/recordings/recording_list.h"
#include "platform/audio/wave_file.h"

namespace quelvar::media {
namespace {

namespace fs = std::filesystem;

// The media folder comes from a build-defined macro; the test reads the files the build staged
// there.
const fs::path kFiles = fs::path(QUELVAR_MEDIA_DIR) / "Files";

TEST(StagedRecordingsTest, TheMediaHoldsExactlyTheInstalledRecordings) {
    std::set<std::string> expected;
    for (const Recording& recording : installedRecordings()) {
        expected.insert(recording.name);
    }
    std::set<std::string> staged;
    for (const auto& entry : fs::directory_iterator(kFiles)) {
        if (entry.path().extension() == ".wav") {
            staged.insert(entry.path().filename().string());
        }
    }
    EXPECT_EQ(staged, expected);
    // The phrase catalogue names 128 recordings; 126 are staged, because WE5_5.wav and WP5_5.wav
    // are not among the installed ones.
    EXPECT_EQ(staged.size(), 126u);
    EXPECT_FALSE(staged.contains("WE5_5.wav"));
    EXPECT_FALSE(staged.contains("WP5_5.wav"));
}

TEST(StagedRecordingsTest, EachIsAudibleSixteenBitMonoSpeechEndingWithItsSound) {
    for (const Recording& recording : installedRecordings()) {
        SCOPED_TRACE(recording.name);
        const platform::WaveFile wave = platform::readWaveFile(kFiles / recording.name);
        EXPECT_EQ(wave.format.encoding, platform::SampleEncoding::SignedInt16);
        EXPECT_EQ(wave.format.channels, 1);
        // Every recording must last longer than half a second.
        EXPECT_GT(wave.durationMicroseconds(), 500'000);

        // lastLoud counts frames up to and including the last sample louder than 64, so frames
        // after it form the quiet tail.
        std::size_t lastLoud = 0;
        int loudest = 0;
        // Samples are read as little-endian 16-bit pairs; a trailing odd byte is ignored.
        for (std::size_t i = 0; i + 1 < wave.samples.size(); i += 2) {
            const auto sample =
                static_cast<std::int16_t>(static_cast<unsigned char>(wave.samples[i]) |
                                          (static_cast<unsigned char>(wave.samples[i + 1]) << 8));
            loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
            if (std::abs(static_cast<int>(sample)) > 64) {
                lastLoud = i / 2 + 1;
            }
        }
        // At least one sample must exceed 4000 in magnitude for the recording to count as audible.
        EXPECT_GT(loudest, 4000);
        const double tail =
            static_cast<double>(wave.frameCount() - static_cast<std::int64_t>(lastLoud)) /
            wave.format.sampleRate;
        // The tail may be at most about 51 ms, matching the 50 ms that trimming keeps after the
        // sound.
        EXPECT_LE(tail, 0.051);
    }
}

}  // namespace
}  // namespace quelvar::media
