#include "media/recordings/recording_list.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "tutor/phrase_catalogue.h"

namespace quelvar::media {
namespace {

using tutor::PhraseCatalogue;
using tutor::Topic;

// The catalogue names these, but the install layout leaves them out: that
// phrase plays no sound.
constexpr std::array<std::string_view, 2> kNotInstalled = {"WE5_5.wav", "WP5_5.wav"};

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string utf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        appendUtf8(out, c);
    }
    return out;
}

bool installed(const std::string& name) {
    return std::find(kNotInstalled.begin(), kNotInstalled.end(), name) == kNotInstalled.end();
}

// The setup copies topic by topic in the order of their recording numbers.
std::vector<const Topic*> topicsByAudioNumber() {
    const PhraseCatalogue& catalogue = PhraseCatalogue::instance();
    std::vector<const Topic*> topics;
    for (int i = 0; i < catalogue.topicCount(); ++i) {
        topics.push_back(&catalogue.topic(i));
    }
    std::sort(topics.begin(), topics.end(),
              [](const Topic* a, const Topic* b) { return a->AudioNumber < b->AudioNumber; });
    return topics;
}

}  // namespace

std::vector<Recording> installedRecordings() {
    const std::vector<const Topic*> topics = topicsByAudioNumber();
    std::vector<Recording> recordings;
    for (const Topic* topic : topics) {
        for (const tutor::Phrase& phrase : topic->Phrases) {
            if (installed(phrase.EnglishAudio)) {
                recordings.push_back({phrase.EnglishAudio, kEnglishVoice, phrase.EnglishText});
            }
        }
    }
    for (const Topic* topic : topics) {
        for (const tutor::Phrase& phrase : topic->Phrases) {
            if (installed(phrase.PolishAudio)) {
                recordings.push_back(
                    {phrase.PolishAudio, kPolishVoice, utf8(tutor::sentenceOf(phrase.Line))});
            }
        }
    }
    return recordings;
}

}  // namespace quelvar::media
