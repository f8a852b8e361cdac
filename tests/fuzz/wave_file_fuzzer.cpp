// A recording as the player reads it: it is either parsed or refused with
// WaveFileError. What is parsed is whole frames of a playable format, its
// samples are bytes of the input after the smallest possible header, and it
// writes out to a file that parses to the same.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "platform/audio/wave_file.h"

using quelvar::platform::parseWaveFile;
using quelvar::platform::WaveFile;
using quelvar::platform::waveFileBytes;
using quelvar::platform::WaveFileError;

namespace {

// "RIFF", its size, "WAVE", a 16-byte format chunk and the data chunk's header.
constexpr std::size_t kSmallestHeader = 44;

bool playable(const WaveFile& wave) {
    const auto& format = wave.format;
    return (format.channels == 1 || format.channels == 2) && format.sampleRate > 0 &&
           format.sampleRate <= 384000 && wave.samples.size() % format.bytesPerFrame() == 0;
}

bool liesWithin(std::string_view samples, std::string_view input) {
    if (samples.size() + kSmallestHeader > input.size()) {
        return false;
    }
    if (samples.empty()) {
        return true;
    }
    const std::string_view after = input.substr(kSmallestHeader);
    return std::search(after.begin(), after.end(),
                       std::boyer_moore_horspool_searcher(samples.begin(), samples.end())) !=
           after.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    WaveFile wave;
    try {
        wave = parseWaveFile(input);
    } catch (const WaveFileError&) {
        return 0;
    }
    if (!playable(wave) || !liesWithin(wave.samples, input)) {
        std::abort();
    }
    const WaveFile again = parseWaveFile(waveFileBytes(wave));
    if (again.format != wave.format || again.samples != wave.samples) {
        std::abort();
    }
    return 0;
}
