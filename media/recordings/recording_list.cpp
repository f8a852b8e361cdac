/*
 * Turns the install manifest's wave files into recordings to speak. Each entry under the files
 * folder that ends in .wav is named by the part after the folder. That name is looked up in the
 * phrase catalogue, which gives the voice and the words.
 */
#include "media/recordings/recording_list.h"

#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/rich_text/utf8.h"
#include "setup/install_layout.h"
#include "tutor/phrase_catalogue.h"

namespace quelvar::media {
namespace {

using tutor::PhraseCatalogue;

// Each code point is appended as UTF-8 in turn, so an empty text gives an empty string.
std::string utf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        platform::appendUtf8(out, c);
    }
    return out;
}

// The catalogue's words for a recording name, in the language of the name.
std::optional<Recording> recordingNamed(const std::string& name) {
    const PhraseCatalogue& catalogue = PhraseCatalogue::instance();
    // Topics and phrases are searched in catalogue order, and the first match wins. Within a
    // phrase the English audio name is checked first, so a name that is both a phrase's English
    // and Polish audio is taken as English.
    for (int i = 0; i < catalogue.topicCount(); ++i) {
        for (const tutor::Phrase& phrase : catalogue.topic(i).Phrases) {
            if (phrase.EnglishAudio == name) {
                return Recording{name, kEnglishVoice, phrase.EnglishText};
            }
            if (phrase.PolishAudio == name) {
                // The Polish words come from the UTF-32 sentence of the phrase's line, re-encoded
                // so that Recording::text stays UTF-8.
                return Recording{name, kPolishVoice, utf8(tutor::sentenceOf(phrase.Line))};
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<Recording> installedRecordings() {
    // For a files folder F, a source of \F\hello.wav passes the checks below and gives the name
    // hello.wav.
    const std::string fromMedia = "\\" + std::string(setup::kFilesFolder) + "\\";
    std::vector<Recording> recordings;
    for (const setup::ManifestEntry& entry : setup::InstallManifest()) {
        const std::string_view source = entry.source;
        // Both checks are case-sensitive; entries outside the folder or of another kind are
        // skipped, not reported.
        if (!source.starts_with(fromMedia) || !source.ends_with(".wav")) {
            continue;
        }
        const std::string name(source.substr(fromMedia.size()));
        std::optional<Recording> recording = recordingNamed(name);
        if (!recording) {
            // A listed recording with no phrase stops the whole list, so no caller gets a partial
            // one.
            throw std::logic_error("The install layout lists the recording " + name +
                                   ", which no phrase of the catalogue names");
        }
        recordings.push_back(std::move(*recording));
    }
    return recordings;
}

}  // namespace quelvar::media
