#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quelvar::platform {

// A file that cannot be played as a wave file; what() names the file (when
// read from one) and the reason.
class WaveFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class SampleEncoding { UnsignedInt8, SignedInt16, SignedInt32, Float32 };

struct WaveFormat {
    int sampleRate = 22050;
    int channels = 1;
    SampleEncoding encoding = SampleEncoding::SignedInt16;

    int bytesPerSample() const;
    int bytesPerFrame() const { return bytesPerSample() * channels; }
    bool operator==(const WaveFormat&) const = default;
};

// The uncompressed sound of a RIFF WAVE file: its format and its sample
// bytes, little-endian and interleaved, always whole frames.
struct WaveFile {
    WaveFormat format;
    std::string samples;

    std::int64_t frameCount() const;
    // How long the sound lasts, in microseconds.
    std::int64_t durationMicroseconds() const;
};

// Reads PCM (8, 16 or 32 bit) and 32-bit float files of one or two channels,
// also in the extensible layout. A data chunk that claims more bytes than the
// file holds is taken as far as the file goes, as players do with files cut
// short while being written. Throws WaveFileError.
WaveFile parseWaveFile(std::string_view bytes);
// Larger files are refused: a recording is held whole in memory while it
// plays (the longest phrase is well under a megabyte).
inline constexpr std::size_t kWaveFileMaxBytes = std::size_t{64} << 20;
WaveFile readWaveFile(const std::filesystem::path& path);

// A canonical 44-byte-header WAVE file.
std::string waveFileBytes(const WaveFile& wave);
// Writes beside the destination first and renames, so that a reader never
// sees half a file under the destination's name.
void writeWaveFile(const std::filesystem::path& path, const WaveFile& wave);

}  // namespace quelvar::platform
