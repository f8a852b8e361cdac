#pragma once

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "media/recordings/recording_list.h"
#include "platform/audio/wave_file.h"

namespace quelvar::media {

class SpeakingError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Speaks recordings into wave files with espeak-ng, a few at a time, and
// remembers what it spoke so that a later run speaks only what is missing or
// has changed.
class RecordingSpeaker {
  public:
    struct Options {
        std::filesystem::path espeak;        // the espeak-ng program
        std::filesystem::path outputFolder;  // where the recordings go
        std::filesystem::path workFolder;    // what was spoken, and files being spoken
        int jobs = 2;                        // espeak-ng processes at a time
    };

    explicit RecordingSpeaker(Options options) : options_(std::move(options)) {}

    // Brings the output folder up to date with recordings and returns the
    // names it spoke. A recording whose file is missing, has another size or
    // was spoken with another voice or text is spoken again; a file spoken
    // earlier for a recording no longer listed is removed. Throws
    // SpeakingError naming the recording and the reason; what was spoken
    // before the failure is kept.
    std::vector<std::string> speak(const std::vector<Recording>& recordings);

  private:
    Options options_;
};

// espeak-ng ends each sentence with a long pause. Cuts the silence after the
// last audible sample of a 16-bit recording down to keep, so that the end of
// the file is the end of the sound.
void trimTrailingSilence(platform::WaveFile& wave, std::chrono::milliseconds keep);

}  // namespace quelvar::media
