/*
 * Tests parseWaveFile, readWaveFile and writeWaveFile by building RIFF WAVE bytes by hand. Small
 * helpers write little-endian fields, padded chunks, plain and extensible format bodies and the
 * RIFF header. Cases check which formats are accepted with their samples, which are refused with a
 * reason in the error, and that files on disk round-trip and name their path when they cannot be
 * read.
 */
#include "platform/audio/wave_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace quelvar::platform {
namespace {

using namespace std::string_literals;

// Writes the low width bytes of value, least significant first; for example le(16, 2) is 0x10 then
// 0x00.
std::string le(std::uint32_t value, int width) {
    std::string out;
    for (int i = 0; i < width; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    return out;
}

// The size field counts only the payload. An odd payload gets one pad byte, so the next chunk
// starts on an even offset.
std::string chunk(const std::string& id, const std::string& payload) {
    std::string out = id + le(static_cast<std::uint32_t>(payload.size()), 4) + payload;
    if (payload.size() % 2 != 0) {
        out.push_back('\0');
    }
    return out;
}

// Builds the 16-byte format body. The byte rate is rate times block align, and block align
// defaults to channels times bits over 8, so 16-bit stereo gives 4.
std::string fmt(int tag, int channels, int rate, int bits, int blockAlign = -1) {
    if (blockAlign < 0) {
        blockAlign = channels * bits / 8;
    }
    return le(tag, 2) + le(channels, 2) + le(rate, 4) + le(rate * blockAlign, 4) +
           le(blockAlign, 2) + le(bits, 2);
}

// Extends a plain format body declaring tag 0xFFFE with a 22-byte extension: valid bits, a zero
// channel mask and a sub-format whose tag takes its first two bytes, followed by the fixed rest of
// the identifier.
std::string extensibleFmt(int subFormat, int channels, int rate, int bits) {
    const int blockAlign = channels * bits / 8;
    // The s suffix keeps the embedded zero bytes, which a plain C string literal would cut off.
    return fmt(0xFFFE, channels, rate, bits, blockAlign) + le(22, 2) + le(bits, 2) + le(0, 4) +
           le(subFormat, 2) + "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71"s;
}

std::string riff(const std::string& chunks) {
    // The RIFF size covers the "WAVE" id plus every chunk.
    return "RIFF" + le(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

TEST(WaveFileTest, ReadsTheFormatsItCanPlay) {
    struct Case {
        const char* what;
        std::string bytes;
        WaveFormat format;
        std::string samples;
    };
    const std::string four = "\x01\x02\x03\x04";
    // Tag 1 is integer PCM and tag 3 is floating point. The extensible case must be read through
    // its sub-format.
    const Case cases[] = {
        {"16-bit mono, as espeak-ng writes it",
         riff(chunk("fmt ", fmt(1, 1, 22050, 16)) + chunk("data", four)),
         {22050, 1, SampleEncoding::SignedInt16},
         four},
        {"8-bit stereo",
         riff(chunk("fmt ", fmt(1, 2, 8000, 8)) + chunk("data", four)),
         {8000, 2, SampleEncoding::UnsignedInt8},
         four},
        {"32-bit float",
         riff(chunk("fmt ", fmt(3, 1, 48000, 32)) + chunk("data", four)),
         {48000, 1, SampleEncoding::Float32},
         four},
        {"extensible layout holding PCM",
         riff(chunk("fmt ", extensibleFmt(1, 2, 44100, 16)) + chunk("data", four)),
         {44100, 2, SampleEncoding::SignedInt16},
         four},
        {"odd-sized chunk before the data is padded",
         riff(chunk("fmt ", fmt(1, 1, 22050, 16)) + chunk("LIST", "abc") + chunk("data", four)),
         {22050, 1, SampleEncoding::SignedInt16},
         four},
        {"data cut short keeps the whole frames there are",
         riff(chunk("fmt ", fmt(1, 2, 22050, 16)) + "data" + le(400, 4) + "0123456789"),
         {22050, 2, SampleEncoding::SignedInt16},
         "01234567"},
        {"empty sound",
         riff(chunk("fmt ", fmt(1, 1, 22050, 16)) + chunk("data", "")),
         {22050, 1, SampleEncoding::SignedInt16},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WaveFile wave = parseWaveFile(c.bytes);
        EXPECT_EQ(wave.format, c.format);
        EXPECT_EQ(wave.samples, c.samples);
    }
}

TEST(WaveFileTest, RefusesWhatItCannotPlayAndSaysWhy) {
    struct Case {
        std::string bytes;
        const char* reason;
    };
    const std::string data = chunk("data", "\x01\x02"s);
    // Each case breaks one rule. Tag 2 is not plain PCM. 24-bit and 64-bit float sizes are
    // refused, and so are 3 channels and rate 0. A block align of 2 is too small for 16-bit
    // stereo. A body is cut to 14 of its 16 bytes, chunks come out of order or are missing, and
    // one chunk claims 16 bytes but holds 3.
    const Case cases[] = {
        {"", "not a WAVE file"},
        {"RIFF\x04\x00\x00\x00WAVX"s, "not a WAVE file"},
        {"{\\rtf1\\ansi hello}", "not a WAVE file"},
        {riff(chunk("fmt ", fmt(2, 1, 22050, 4, 256)) + data), "compressed"},
        {riff(chunk("fmt ", fmt(1, 1, 22050, 24)) + data), "24-bit"},
        {riff(chunk("fmt ", fmt(3, 1, 22050, 64)) + data), "64-bit floating-point"},
        {riff(chunk("fmt ", fmt(1, 3, 22050, 16)) + data), "3 channels"},
        {riff(chunk("fmt ", fmt(1, 1, 0, 16)) + data), "sample rate 0"},
        {riff(chunk("fmt ", fmt(1, 2, 22050, 16, 2)) + data), "frame size 2"},
        {riff(chunk("fmt ", fmt(1, 1, 22050, 16).substr(0, 14)) + data),
         "format chunk is too short"},
        {riff(data + chunk("fmt ", fmt(1, 1, 22050, 16))), "data comes before its format"},
        {riff(chunk("fmt ", fmt(1, 1, 22050, 16))), "no sound data"},
        {riff(chunk("LIST", "abcd")), "no format chunk"},
        {riff("fmt " + le(16, 4) + "abc"), "cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        try {
            parseWaveFile(c.bytes);
            ADD_FAILURE() << "accepted";
        } catch (const WaveFileError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

class WaveFileOnDiskTest : public ::testing::Test {
  protected:
    // The random seed and the test name give each test its own folder, so tests run in parallel do
    // not share files.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("wave-file-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }
};

TEST_F(WaveFileOnDiskTest, WhatItWritesReadsBackAndNothingIsLeftBeside) {
    // Eight bytes at 4 bytes per frame make 2 frames.
    const WaveFile wave{{11025, 2, SampleEncoding::SignedInt16},
                        "\x10\x00\xF0\xFF\x7F\x00\x80\xFF"s};
    writeWaveFile(folder / "tone.wav", wave);

    const WaveFile back = readWaveFile(folder / "tone.wav");
    EXPECT_EQ(back.format, wave.format);
    EXPECT_EQ(back.samples, wave.samples);
    // 2 frames at 11025 Hz is 181.4 µs, and the integer expression gives 181.
    EXPECT_EQ(back.durationMicroseconds(), 2 * 1'000'000 / 11025);
    // Exactly one entry in the folder shows that writing leaves no temporary file next to the
    // result.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(WaveFileOnDiskTest, AFileThatCannotBeReadIsNamedInTheError) {
    std::ofstream(folder / "garbage.wav") << "not a sound";
    std::filesystem::create_directory(folder / "folder.wav");
    // A missing file, a file that is not a wave and a folder must each produce an error that names
    // the full path.
    for (const char* name : {"missing.wav", "garbage.wav", "folder.wav"}) {
        SCOPED_TRACE(name);
        try {
            readWaveFile(folder / name);
            ADD_FAILURE() << "read";
        } catch (const WaveFileError& error) {
            EXPECT_NE(std::string(error.what()).find((folder / name).string()), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
}  // namespace quelvar::platform
