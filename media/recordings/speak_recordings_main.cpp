// Build-time program: prints what the recordings say (--list), or speaks
// those that are missing or out of date into the setup media.
//
//   speak_recordings --list
//   speak_recordings --espeak PROGRAM --out FOLDER --work FOLDER [--jobs N]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <string>

#include "media/recordings/recording_list.h"
#include "media/recordings/recording_speaker.h"

using namespace quelvar::media;

namespace {

// Returns 2 for bad arguments, apart from the 1 that main returns for a thrown error.
int usage() {
    std::fprintf(stderr,
                 "usage: speak_recordings --list\n"
                 "       speak_recordings --espeak PROGRAM --out FOLDER --work FOLDER "
                 "[--jobs N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) try {
    // The list is built before the arguments are read, so a manifest entry without a phrase fails
    // even --list.
    const std::vector<Recording> recordings = installedRecordings();
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const Recording& recording : recordings) {
            // One line per recording: name, voice and UTF-8 text, separated by tabs.
            std::printf("%s\t%s\t%s\n", recording.name.c_str(), recording.voice.c_str(),
                        recording.text.c_str());
        }
        return 0;
    }
    std::map<std::string, std::string> options;
    // Arguments are taken as name and value pairs. A repeated name keeps its last value, and
    // unknown names are stored but never used.
    for (int i = 1; i + 1 < argc; i += 2) {
        options[argv[i]] = argv[i + 1];
    }
    // An even argc means an odd number of arguments, so some option has no value.
    if (argc % 2 == 0 || !options.contains("--espeak") || !options.contains("--out") ||
        !options.contains("--work")) {
        return usage();
    }
    RecordingSpeaker::Options speakerOptions{options["--espeak"], options["--out"],
                                             options["--work"]};
    if (options.contains("--jobs")) {
        // A value that is not a number gives 0, which speak treats as one process.
        speakerOptions.jobs = std::atoi(options["--jobs"].c_str());
    }
    const std::vector<std::string> spoken = RecordingSpeaker(speakerOptions).speak(recordings);
    // Nothing is printed when every recording was already up to date.
    if (!spoken.empty()) {
        std::printf("Spoke %zu of %zu recordings\n", spoken.size(), recordings.size());
    }
    return 0;
} catch (const std::exception& error) {
    // Every exception ends here with exit status 1, including a manifest entry without a phrase
    // and a failed speaking.
    std::fprintf(stderr, "speak_recordings: %s\n", error.what());
    return 1;
}
