/*
 * Keeps an output folder of espeak-ng recordings in step with a list of recordings. A
 * tab-separated record in the work folder holds each spoken file's voice, text and size. Comparing
 * against that record decides which recordings are spoken again. espeak-ng processes write into
 * the work folder, up to the jobs count at a time. Each finished file is checked, trimmed of
 * trailing silence and written to the output folder. The record is written last, through a partial
 * file and a rename.
 */
#include "media/recordings/recording_speaker.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

// The environment of this process is handed to each espeak-ng child.
extern char** environ;

namespace quelvar::media {
namespace {

// Only samples beyond ±64 count as audible; 64 and -64 themselves are silence.
constexpr int kSilenceThreshold = 64;  // of 32767: about -54 dB
// At 22050 frames a second this keeps 22050 * 50 / 1000 = 1102 frames after the last audible one.
constexpr std::chrono::milliseconds kKeptSilence{50};
constexpr const char* kRecordName = "spoken.tsv";

// What a recording was spoken from, and the size of the file it gave.
struct Spoken {
    std::string voice;
    std::string text;
    // upToDate compares this size with the output file, so a file that was replaced or cut short
    // is spoken again.
    std::uintmax_t size = 0;
};

using SpokenRecord = std::map<std::string, Spoken>;

// One line per recording: name, voice, size and text, separated by tabs.
// Texts hold no tab or newline.
SpokenRecord readRecord(const std::filesystem::path& path) {
    // A missing record file gives an empty record. Lines with fewer than four fields are dropped,
    // and a repeated name keeps its last line. A size that is not a number reads as 0.
    SpokenRecord record;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name, voice, size, text;
        if (std::getline(fields, name, '\t') && std::getline(fields, voice, '\t') &&
            std::getline(fields, size, '\t') && std::getline(fields, text)) {
            record[name] = {voice, text, std::strtoumax(size.c_str(), nullptr, 10)};
        }
    }
    return record;
}

void writeRecord(const std::filesystem::path& path, const SpokenRecord& record) {
    // The record is written beside the real one and renamed over it, so an interrupted write
    // leaves the previous record whole.
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::trunc);
        for (const auto& [name, spoken] : record) {
            out << name << '\t' << spoken.voice << '\t' << spoken.size << '\t' << spoken.text
                << '\n';
        }
        // A failed write throws before the rename, which keeps the old record.
        if (!out.flush()) {
            throw SpeakingError("Cannot write " + partial.string());
        }
    }
    std::filesystem::rename(partial, path);
}

bool upToDate(const Recording& recording, const SpokenRecord& record,
              const std::filesystem::path& file) {
    // The recording is up to date only when it has a record entry with the same voice and text,
    // and its output file has the recorded size. A missing or unreadable file counts as out of
    // date.
    const auto found = record.find(recording.name);
    if (found == record.end() || found->second.voice != recording.voice ||
        found->second.text != recording.text) {
        return false;
    }
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    return !error && size == found->second.size;
}

pid_t startSpeaking(const std::filesystem::path& espeak, const Recording& recording,
                    const std::filesystem::path& target) {
    // "--" keeps a text that starts with a dash from being read as an option.
    std::vector<std::string> arguments = {espeak.string(), "-v", recording.voice, "-w",
                                          target.string(), "--", recording.text};
    // argv points into the strings of arguments, which must outlive the posix_spawn call. argv[0]
    // is the program path itself, because posix_spawn does not search PATH.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (failed != 0) {
        // posix_spawn returns the error number instead of setting errno.
        throw SpeakingError("Cannot start " + espeak.string() + " to speak " + recording.name +
                            ": " + std::strerror(failed));
    }
    return pid;
}

// Checks what espeak-ng wrote and stages it, trimmed, under its own name.
std::uintmax_t finishRecording(const Recording& recording, const std::filesystem::path& spoken,
                               const std::filesystem::path& target) {
    // A file that cannot be read as a wave file becomes a SpeakingError naming the recording.
    platform::WaveFile wave;
    try {
        wave = platform::readWaveFile(spoken);
    } catch (const platform::WaveFileError& error) {
        throw SpeakingError("espeak-ng gave no usable sound for " + recording.name + ": " +
                            error.what());
    }
    // Only 16-bit mono is accepted, which is the sample layout trimTrailingSilence reads.
    if (wave.format.encoding != platform::SampleEncoding::SignedInt16 ||
        wave.format.channels != 1) {
        throw SpeakingError("espeak-ng did not speak " + recording.name + " as 16-bit mono sound");
    }
    trimTrailingSilence(wave, kKeptSilence);
    platform::writeWaveFile(target, wave);
    // The work file is removed only after the output file is written, so a write failure leaves it
    // in place.
    std::filesystem::remove(spoken);
    return std::filesystem::file_size(target);
}

}  // namespace

void trimTrailingSilence(platform::WaveFile& wave, std::chrono::milliseconds keep) {
    const auto sampleAt = [&](std::size_t i) {
        // Each sample is two little-endian bytes.
        const auto low = static_cast<unsigned char>(wave.samples[2 * i]);
        const auto high = static_cast<unsigned char>(wave.samples[2 * i + 1]);
        return static_cast<std::int16_t>(low | (high << 8));
    };
    const std::size_t channels = static_cast<std::size_t>(wave.format.channels);
    std::size_t frames = static_cast<std::size_t>(wave.frameCount());
    std::size_t lastLoud = 0;  // frames up to the last audible one
    // The scan runs back from the last frame and stops after the first frame with any loud
    // channel. lastLoud is then the count of frames up to and including that frame. With no loud
    // frame it stays 0, and only the first kept frames survive.
    for (std::size_t frame = frames; frame > 0 && lastLoud == 0; --frame) {
        for (std::size_t c = 0; c < channels; ++c) {
            const int sample = sampleAt((frame - 1) * channels + c);
            if (sample > kSilenceThreshold || sample < -kSilenceThreshold) {
                lastLoud = frame;
            }
        }
    }
    const auto kept = static_cast<std::size_t>(wave.format.sampleRate * keep.count() / 1000);
    // Example: at 44100 frames a second with 50 ms kept, kept is 2205. If the last loud frame is
    // frame 1000 of 10000, 3205 frames remain. A file shorter than that is left as it is.
    frames = std::min(frames, lastLoud + kept);
    wave.samples.resize(frames * static_cast<std::size_t>(wave.format.bytesPerFrame()));
}

std::vector<std::string> RecordingSpeaker::speak(const std::vector<Recording>& recordings) {
    std::filesystem::create_directories(options_.outputFolder);
    std::filesystem::create_directories(options_.workFolder);
    const std::filesystem::path recordPath = options_.workFolder / kRecordName;
    // A recording is either kept with its old record entry or queued to be spoken; after gains an
    // entry for new work only once its file is in the output folder.
    const SpokenRecord before = readRecord(recordPath);

    SpokenRecord after;
    std::vector<const Recording*> toSpeak;
    for (const Recording& recording : recordings) {
        const auto found = before.find(recording.name);
        if (upToDate(recording, before, options_.outputFolder / recording.name)) {
            // found is valid here because upToDate is true only when the name is in the record.
            after[recording.name] = found->second;
        } else {
            toSpeak.push_back(&recording);
        }
    }
    // A file spoken for a recording that is no longer listed goes.
    for (const auto& entry : before) {
        const std::string& name = entry.first;
        // A name is stale only when it is neither kept nor queued again. Removing a file that is
        // already gone is not an error.
        if (!after.contains(name) &&
            std::none_of(toSpeak.begin(), toSpeak.end(),
                         [&](const Recording* r) { return r->name == name; })) {
            std::filesystem::remove(options_.outputFolder / name);
        }
    }

    // running maps each child's pid to its recording. failure holds the first error. Once failure
    // is set, no new process starts, but running ones are still waited for before the record is
    // written.
    std::map<pid_t, const Recording*> running;
    std::string failure;
    std::size_t next = 0;
    while (next < toSpeak.size() || !running.empty()) {
        while (failure.empty() && next < toSpeak.size() &&
               static_cast<int>(running.size()) < std::max(1, options_.jobs)) {
            const Recording* recording = toSpeak[next++];
            try {
                running[startSpeaking(options_.espeak, *recording,
                                      options_.workFolder / recording->name)] = recording;
            } catch (const SpeakingError& error) {
                failure = error.what();
            }
        }
        if (running.empty()) {
            break;
        }
        int status = 0;
        // Waits for any child; a pid not started here is passed over below.
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) {
            if (errno == EINTR) {
                // A wait interrupted by a signal is simply retried.
                continue;
            }
            throw SpeakingError(std::string("Lost track of espeak-ng: ") + std::strerror(errno));
        }
        const auto done = running.find(pid);
        if (done == running.end()) {
            continue;
        }
        const Recording& recording = *done->second;
        running.erase(done);
        if (!failure.empty()) {
            // After a failure, children are only reaped. Their files are not finished or recorded,
            // so the next run speaks them again.
            continue;
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            failure =
                "espeak-ng failed to speak " + recording.name + " (voice " + recording.voice + ")";
            continue;
        }
        try {
            const std::uintmax_t size =
                finishRecording(recording, options_.workFolder / recording.name,
                                options_.outputFolder / recording.name);
            after[recording.name] = {recording.voice, recording.text, size};
        } catch (const std::exception& error) {
            failure = error.what();
        }
    }
    // The record is written even after a failure, so the recordings finished before it are not
    // spoken again.
    writeRecord(recordPath, after);
    if (!failure.empty()) {
        throw SpeakingError(failure);
    }
    std::vector<std::string> spokenNames;
    // The names returned are all those that were queued; this point is reached only when every one
    // succeeded.
    for (const Recording* recording : toSpeak) {
        spokenNames.push_back(recording->name);
    }
    return spokenNames;
}

}  // namespace quelvar::media
