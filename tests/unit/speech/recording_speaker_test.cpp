/*
 * Tests the trimming of trailing silence, and the RecordingSpeaker that turns a list of recordings
 * into trimmed WAVE files by running an external speaking program. The fixture writes a shell
 * script into a temp folder named after the process. The script logs each voice and text, records
 * how many copies overlap, fails on FAIL and copies a fixed tone-plus-pause file to the requested
 * target. Each test calls speak, which builds a fresh speaker over that script, then inspects the
 * logs and the output folder. Later calls in a test see the files earlier calls left, which is how
 * reuse, removal and resuming after a failure are checked.
 */
#include "media/recordings/recording_speaker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace quelvar::media {
namespace {

namespace fs = std::filesystem;
using platform::SampleEncoding;
using platform::WaveFile;

// Builds a 22050 Hz signed 16-bit wave of a 440 Hz tone at amplitude 8000 followed by zeros. For
// example (0.5, 0.3) gives 11025 tone frames plus 6615 silent frames, 17640 in all.
WaveFile toneThenSilence(double toneSeconds, double silenceSeconds, int channels = 1) {
    WaveFile wave{{22050, channels, SampleEncoding::SignedInt16}, {}};
    const int toneFrames = static_cast<int>(22050 * toneSeconds);
    const int frames = toneFrames + static_cast<int>(22050 * silenceSeconds);
    for (int i = 0; i < frames; ++i) {
        const auto sample = static_cast<std::int16_t>(
            i < toneFrames ? 8000 * std::sin(2 * M_PI * 440 * i / 22050.0) : 0);
        // Every channel of a frame gets the same sample, low byte first (little-endian).
        for (int c = 0; c < channels; ++c) {
            wave.samples.push_back(static_cast<char>(sample & 0xFF));
            wave.samples.push_back(static_cast<char>((sample >> 8) & 0xFF));
        }
    }
    return wave;
}

double seconds(const WaveFile& wave) {
    return static_cast<double>(wave.frameCount()) / wave.format.sampleRate;
}

TEST(TrimTrailingSilenceTest, CutsTheSilenceAfterTheSoundDownToWhatIsKept) {
    struct Case {
        const char* what;
        WaveFile wave;
        double expectedSeconds;
    };
    // Each expectation is the tone length plus the 50 ms kept. A pause shorter than that is kept
    // whole (0.52). Pure silence still keeps 50 ms, and an empty wave stays empty.
    const Case cases[] = {
        {"long pause after the sound", toneThenSilence(0.5, 0.3), 0.55},
        {"pause shorter than what is kept", toneThenSilence(0.5, 0.02), 0.52},
        {"sound to the very end", toneThenSilence(0.5, 0), 0.5},
        {"nothing but silence", toneThenSilence(0, 1.0), 0.05},
        {"empty", toneThenSilence(0, 0), 0},
        {"stereo", toneThenSilence(0.25, 0.5, 2), 0.30},
    };
    // Each case is taken by value because the array is const and trimTrailingSilence changes the
    // wave in place.
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        trimTrailingSilence(c.wave, std::chrono::milliseconds(50));
        EXPECT_NEAR(seconds(c.wave), c.expectedSeconds, 0.002);
        // Trimming must cut on whole frames; for the stereo case a frame is 4 bytes.
        EXPECT_EQ(c.wave.samples.size() % static_cast<std::size_t>(c.wave.format.bytesPerFrame()),
                  0u);
    }
}

// A stand-in for espeak-ng: logs what it was asked to say, notes how many
// copies of it run at once, and writes a tone with a long pause after it.
// A text containing FAIL makes it fail.
class RecordingSpeakerTest : public ::testing::Test {
  protected:
    // The process id in the folder name keeps concurrently running test processes from sharing
    // files.
    fs::path root = fs::temp_directory_path() / ("recording-speaker-" + std::to_string(::getpid()));
    fs::path out = root / "media" / "Files";
    fs::path work = root / "spoken";
    fs::path fake = root / "espeak-ng";

    void SetUp() override {
        fs::create_directories(root / "running");
        // The script copies this file for every recording: 0.3 s of tone and 0.4 s of pause, so a
        // trimmed copy lasts about 0.35 s.
        platform::writeWaveFile(root / "tone.wav", toneThenSilence(0.3, 0.4));
        std::ofstream script(fake);
        // The script reads voice, target path and text from its 2nd, 4th and 6th arguments, so the
        // speaker must pass them in those places. Each copy drops a file named by its own process
        // id into running, appends the count of files there to together, then sleeps 50 ms so that
        // overlapping copies see each other. A FAIL text exits before copying, so no output is
        // written.
        script << "#!/bin/sh\n"
               << "root='" << root.string() << "'\n"
               << "voice=$2 target=$4 text=$6\n"
               << "touch \"$root/running/$$\"\n"
               << "ls \"$root/running\" | wc -l >> \"$root/together\"\n"
               << "echo \"$voice|$text\" >> \"$root/said\"\n"
               << "sleep 0.05\n"
               << "rm \"$root/running/$$\"\n"
               << "case \"$text\" in *FAIL*) exit 3;; esac\n"
               << "cp \"$root/tone.wav\" \"$target\"\n";
        // Closing flushes the script before it is made executable and run.
        script.close();
        // Replacing the permissions with owner_all makes the script executable for its owner.
        fs::permissions(fake, fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(root); }

    std::vector<std::string> speak(const std::vector<Recording>& recordings) {
        // A new speaker is built on every call, so anything that carries over between calls must
        // come from the files on disk. The final 2 matches the peak overlap asserted in
        // RunsTwoCopiesOfEspeakAtATime.
        return RecordingSpeaker({fake, out, work, 2}).speak(recordings);
    }

    std::vector<std::string> linesOf(const fs::path& path) {
        std::vector<std::string> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    std::vector<std::string> filesIn(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration order is unspecified, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The Polish texts contain non-ASCII letters, checking that the text reaches the script unchanged.
const std::vector<Recording> kRecordings = {
    {"WE1.wav", "en-us", "Excuse me, sir."},
    {"WE1_2.wav", "en-us", "-5 degrees? I will do my best."},
    {"WP1.wav", "pl", "Gdzie jest ulica G\u0142\u00f3wna?"},
    {"WP1_2.wav", "pl", "Zrobi\u0119 co w mojej mocy."},
    {"WE2.wav", "en-us", "Is that right?"},
};

using Names = std::vector<std::string>;

TEST_F(RecordingSpeakerTest, SpeaksEachRecordingWithItsVoiceAndStagesItTrimmed) {
    // The returned names follow the order of the list, not the order in which the copies finished.
    EXPECT_EQ(speak(kRecordings),
              (Names{"WE1.wav", "WE1_2.wav", "WP1.wav", "WP1_2.wav", "WE2.wav"}));

    std::vector<std::string> said = linesOf(root / "said");
    // Copies run in parallel and append in any order, so the log is sorted before it is compared.
    std::sort(said.begin(), said.end());
    EXPECT_EQ(said, (Names{"en-us|-5 degrees? I will do my best.", "en-us|Excuse me, sir.",
                           "en-us|Is that right?", "pl|Gdzie jest ulica G\u0142\u00f3wna?",
                           "pl|Zrobi\u0119 co w mojej mocy."}));
    EXPECT_EQ(filesIn(out), (Names{"WE1.wav", "WE1_2.wav", "WE2.wav", "WP1.wav", "WP1_2.wav"}));
    const WaveFile staged = platform::readWaveFile(out / "WP1.wav");
    // 0.35 s is the 0.3 s tone plus the 50 ms of pause that trimming keeps.
    EXPECT_NEAR(seconds(staged), 0.35, 0.002);
}

TEST_F(RecordingSpeakerTest, RunsTwoCopiesOfEspeakAtATime) {
    speak(kRecordings);
    const std::vector<std::string> together = linesOf(root / "together");
    ASSERT_EQ(together.size(), kRecordings.size());
    // The count is compared as a string, so the maximum is only meaningful while every count is a
    // single digit.
    EXPECT_EQ(*std::max_element(together.begin(), together.end()), "2");
}

TEST_F(RecordingSpeakerTest, ASecondRunSpeaksOnlyWhatIsMissingOrChanged) {
    speak(kRecordings);
    // With nothing changed on disk or in the list, a second run speaks nothing.
    EXPECT_EQ(speak(kRecordings), Names{});

    std::vector<Recording> changed = kRecordings;
    changed[2].text = "Gdzie jest dworzec?";
    changed[4].voice = "en-gb";
    fs::remove(out / "WE1.wav");
    // Appending bytes damages the staged file, and the speaker must notice this and speak it
    // again. WP1_2.wav is left untouched and is expected to stay unspoken.
    std::ofstream(out / "WE1_2.wav", std::ios::app) << "damaged";

    // A changed text, a changed voice, a removed file and a damaged file each cause a recording to
    // be spoken again.
    EXPECT_EQ(speak(changed), (Names{"WE1.wav", "WE1_2.wav", "WP1.wav", "WE2.wav"}));
    EXPECT_EQ(speak(changed), Names{});
}

TEST_F(RecordingSpeakerTest, ARecordingNoLongerListedLosesItsFile) {
    speak(kRecordings);
    std::vector<Recording> fewer(kRecordings.begin(), kRecordings.end() - 1);
    // Dropping the last entry speaks nothing but deletes its staged file, WE2.wav.
    EXPECT_EQ(speak(fewer), Names{});
    EXPECT_EQ(filesIn(out), (Names{"WE1.wav", "WE1_2.wav", "WP1.wav", "WP1_2.wav"}));
}

TEST_F(RecordingSpeakerTest, AFailureNamesTheRecordingAndKeepsWhatWasSpoken) {
    std::vector<Recording> failing = kRecordings;
    failing[3].text = "FAIL";
    try {
        speak(failing);
        ADD_FAILURE() << "no error";
    } catch (const SpeakingError& error) {
        EXPECT_NE(std::string(error.what()).find("WP1_2.wav"), std::string::npos) << error.what();
    }
    // The failing recording leaves no staged file behind.
    EXPECT_FALSE(fs::exists(out / "WP1_2.wav"));
    // What was spoken before the failure is not spoken again.
    const Names again = speak(kRecordings);
    EXPECT_NE(std::find(again.begin(), again.end(), "WP1_2.wav"), again.end());
    EXPECT_EQ(std::find(again.begin(), again.end(), "WE1.wav"), again.end());
}

TEST_F(RecordingSpeakerTest, AMissingEspeakIsNamed) {
    try {
        RecordingSpeaker({root / "no-such-espeak", out, work, 2}).speak(kRecordings);
        ADD_FAILURE() << "no error";
    } catch (const SpeakingError& error) {
        EXPECT_NE(std::string(error.what()).find("no-such-espeak"), std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace quelvar::media
