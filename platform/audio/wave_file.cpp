/*
 * Reads and writes RIFF WAVE sound. parseWaveFile walks the chunks after the 12-byte header and
 * parses each "fmt " chunk through parseFormatChunk and encodingFor; a later format chunk replaces
 * an earlier one. It returns at the first "data" chunk, with that chunk's bytes cut to whole
 * frames. readWaveFile loads the file whole and puts the path in front of any parse error.
 * waveFileBytes builds a fixed 44-byte header around the samples, and writeWaveFile writes those
 * bytes to a ".partial" sibling before renaming it over the destination.
 */
#include "platform/audio/wave_file.h"

#include <fstream>
#include <optional>
#include <system_error>

#include "platform/files/whole_file.h"

namespace quelvar::platform {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxSampleRate = 384000;

// Builds the value from width bytes starting at at, with the last byte the most significant: bytes
// 0x10 0x27 with width 2 give 0x2710, which is 10000. Nothing here checks bounds, so each caller
// checks the sizes first.
std::uint32_t littleEndian(std::string_view bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// Emits the lowest byte first, width bytes in all. Bits above width are dropped.
void appendLittleEndian(std::string& out, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

// The thrown reason reads after "it" in the caller's message. Only 8-, 16- and 32-bit PCM and
// 32-bit float pass, so 24-bit PCM is refused here.
SampleEncoding encodingFor(std::uint16_t tag, std::uint16_t bits) {
    if (tag == kFormatPcm) {
        switch (bits) {
            case 8:
                return SampleEncoding::UnsignedInt8;
            case 16:
                return SampleEncoding::SignedInt16;
            case 32:
                return SampleEncoding::SignedInt32;
            default:
                break;
        }
        throw WaveFileError("it holds " + std::to_string(bits) +
                            "-bit samples; only 8, 16 and 32 bits can be played");
    }
    if (tag == kFormatFloat) {
        if (bits == 32) {
            return SampleEncoding::Float32;
        }
        throw WaveFileError("it holds " + std::to_string(bits) +
                            "-bit floating-point samples; only 32 bits can be played");
    }
    throw WaveFileError("its sound is compressed (format " + std::to_string(tag) +
                        "); only uncompressed sound can be played");
}

// Fields sit at the fixed offsets of the format chunk: tag at 0, channels at 2, rate at 4, frame
// size at 12, bits at 14. The byte rate at 8 is never checked.
WaveFormat parseFormatChunk(std::string_view chunk) {
    if (chunk.size() < 16) {
        throw WaveFileError("its format chunk is too short");
    }
    std::uint16_t tag = static_cast<std::uint16_t>(littleEndian(chunk, 0, 2));
    const auto channels = static_cast<int>(littleEndian(chunk, 2, 2));
    const auto sampleRate = littleEndian(chunk, 4, 4);
    const auto blockAlign = static_cast<int>(littleEndian(chunk, 12, 2));
    const auto bits = static_cast<std::uint16_t>(littleEndian(chunk, 14, 2));
    if (tag == kFormatExtensible) {
        // The real format is the first two bytes of the sub-format GUID.
        if (chunk.size() < 40) {
            throw WaveFileError("its extensible format chunk is too short");
        }
        tag = static_cast<std::uint16_t>(littleEndian(chunk, 24, 2));
    }
    WaveFormat format;
    // The encoding is judged before channels and rate, so a compressed file reports compression
    // first.
    format.encoding = encodingFor(tag, bits);
    if (channels != 1 && channels != 2) {
        throw WaveFileError("it has " + std::to_string(channels) +
                            " channels; only mono and stereo can be played");
    }
    if (sampleRate == 0 || sampleRate > kMaxSampleRate) {
        throw WaveFileError("its sample rate " + std::to_string(sampleRate) + " Hz is invalid");
    }
    format.channels = channels;
    format.sampleRate = static_cast<int>(sampleRate);
    // bytesPerFrame needs both the encoding and the channels, so this check comes after both are
    // set. For example, 16-bit stereo must declare a frame size of 4.
    if (blockAlign != format.bytesPerFrame()) {
        throw WaveFileError("its frame size " + std::to_string(blockAlign) +
                            " does not match its format");
    }
    return format;
}

}  // namespace

int WaveFormat::bytesPerSample() const {
    switch (encoding) {
        case SampleEncoding::UnsignedInt8:
            return 1;
        case SampleEncoding::SignedInt16:
            return 2;
        case SampleEncoding::SignedInt32:
        case SampleEncoding::Float32:
            return 4;
    }
    return 2;
}

std::int64_t WaveFile::frameCount() const {
    // Integer division. Samples from parseWaveFile always hold whole frames, so nothing is lost
    // here.
    return static_cast<std::int64_t>(samples.size()) / format.bytesPerFrame();
}

std::int64_t WaveFile::durationMicroseconds() const {
    // Multiplying before dividing keeps the fractions of a second: 44100 frames at 22050 Hz give
    // 2'000'000.
    return frameCount() * 1'000'000 / format.sampleRate;
}

WaveFile parseWaveFile(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        throw WaveFileError("it is not a WAVE file");
    }
    std::optional<WaveFormat> format;
    std::size_t at = 12;
    // Each chunk header is a four-byte id and a four-byte size. A partial header at the very end
    // ends the loop.
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::size_t size = littleEndian(bytes, at + 4, 4);
        const std::size_t start = at + 8;
        const std::size_t available = bytes.size() - start;
        if (id == "data") {
            if (!format) {
                throw WaveFileError("its sound data comes before its format");
            }
            // A data chunk that is cut short is clipped to what the file holds, then rounded down
            // to whole frames. With 16-bit stereo, 1001 available bytes keep 1000.
            const std::size_t length = std::min(size, available);
            const std::size_t frameBytes = static_cast<std::size_t>(format->bytesPerFrame());
            return WaveFile{*format,
                            std::string(bytes.substr(start, length - length % frameBytes))};
        }
        // Chunks other than data must lie wholly inside the file.
        if (size > available) {
            throw WaveFileError("it is cut short");
        }
        if (id == "fmt ") {
            format = parseFormatChunk(bytes.substr(start, size));
        }
        // Chunks are padded to an even length.
        at = start + size + (size % 2);
    }
    throw WaveFileError(format ? "it holds no sound data" : "it has no format chunk");
}

WaveFile readWaveFile(const std::filesystem::path& path) {
    // readWholeFile refuses files above kWaveFileMaxBytes, and its failure text ends the message.
    const WholeFile file = readWholeFile(path.string(), kWaveFileMaxBytes);
    if (!file.ok()) {
        throw WaveFileError("Cannot open the wave file " + path.string() + ": " + file.failure);
    }
    const std::string& bytes = file.bytes;
    try {
        return parseWaveFile(bytes);
    } catch (const WaveFileError& error) {
        throw WaveFileError("Cannot play the wave file " + path.string() + ": " + error.what());
    }
}

std::string waveFileBytes(const WaveFile& wave) {
    const WaveFormat& format = wave.format;
    const auto dataSize = static_cast<std::uint32_t>(wave.samples.size());
    std::string out = "RIFF";
    // The RIFF size counts everything after its own 8 bytes: 4 for "WAVE", 24 for the fmt chunk, 8
    // for the data header, then the data and its pad byte.
    appendLittleEndian(out, 36 + dataSize + (dataSize % 2), 4);
    out += "WAVEfmt ";
    appendLittleEndian(out, 16, 4);
    // Only Float32 gets tag 3. The three integer encodings are written as plain PCM in a 16-byte
    // fmt chunk, never in the extensible layout.
    appendLittleEndian(out, format.encoding == SampleEncoding::Float32 ? kFormatFloat : kFormatPcm,
                       2);
    appendLittleEndian(out, static_cast<std::uint32_t>(format.channels), 2);
    appendLittleEndian(out, static_cast<std::uint32_t>(format.sampleRate), 4);
    // The byte rate is the rate times the frame size: 22050 Hz mono 16-bit gives 44100.
    appendLittleEndian(out, static_cast<std::uint32_t>(format.sampleRate * format.bytesPerFrame()),
                       4);
    appendLittleEndian(out, static_cast<std::uint32_t>(format.bytesPerFrame()), 2);
    appendLittleEndian(out, static_cast<std::uint32_t>(format.bytesPerSample() * 8), 2);
    out += "data";
    appendLittleEndian(out, dataSize, 4);
    out += wave.samples;
    // The pad byte keeps the chunk even but is not counted in the data size.
    if (dataSize % 2 != 0) {
        out.push_back('\0');
    }
    return out;
}

void writeWaveFile(const std::filesystem::path& path, const WaveFile& wave) {
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        const std::string bytes = waveFileBytes(wave);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        // Checking after close also catches failures that show up when buffered bytes are flushed.
        // The partial file is then removed.
        if (!out) {
            std::filesystem::remove(partial);
            throw WaveFileError("Cannot write the wave file " + path.string());
        }
    }
    std::error_code error;
    // The error_code form of rename reports failure without throwing, so the partial file can be
    // removed before the error is raised.
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::filesystem::remove(partial);
        throw WaveFileError("Cannot write the wave file " + path.string() + ": " + error.message());
    }
}

}  // namespace quelvar::platform
