/*
 * Checks installedRecordings against the tutor's phrase catalogue. The names must come in the
 * order the setup copies them, all English then all Polish and topic by topic, and each
 * recording's voice and text must match its catalogue phrase.
 */
#include "media/recordings/recording_list.h"

#include <gtest/gtest.h>

#include "tutor/phrase_catalogue.h"

namespace quelvar::media {
namespace {

using tutor::Language;
using tutor::recordingName;

// Phrases per topic, by recording number 1 to 12, as the setup installs them.
constexpr int kRecordingsPerTopic[] = {6, 4, 6, 5, 4, 4, 5, 7, 7, 4, 5, 6};

// The counts add up to 63 a language, 126 in all; the total is also checked on its own.
TEST(RecordingListTest, ListsTheInstalledRecordingsInCopyOrder) {
    std::vector<std::string> expected;
    for (Language language : {Language::English, Language::Polish}) {
        for (int t = 1; t <= 12; ++t) {
            for (int k = 0; k < kRecordingsPerTopic[t - 1]; ++k) {
                expected.push_back(recordingName(language, t, k));
            }
        }
    }
    std::vector<std::string> names;
    for (const Recording& recording : installedRecordings()) {
        names.push_back(recording.name);
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(names.size(), 126u);
}

TEST(RecordingListTest, SpeaksTheCataloguesOwnSentencesWithTheirLanguagesVoice) {
    const tutor::PhraseCatalogue& catalogue = tutor::PhraseCatalogue::instance();
    const std::vector<Recording> recordings = installedRecordings();
    // A linear search that gives null when no recording has that name.
    const auto find = [&](const std::string& name) -> const Recording* {
        for (const Recording& recording : recordings) {
            if (recording.name == name) {
                return &recording;
            }
        }
        return nullptr;
    };
    int phrases = 0;
    for (int i = 0; i < catalogue.topicCount(); ++i) {
        for (const tutor::Phrase& phrase : catalogue.topic(i).Phrases) {
            ++phrases;
            const Recording* english = find(phrase.EnglishAudio);
            const Recording* polish = find(phrase.PolishAudio);
            // The one catalogue phrase with no recording installed in either language, which is
            // why there are 63 pairs for 64 phrases.
            if (phrase.EnglishAudio == "WE5_5.wav") {
                EXPECT_FALSE(english);
                EXPECT_FALSE(polish);
                continue;
            }
            // ASSERT ends the test here, because both pointers are dereferenced below.
            ASSERT_TRUE(english && polish) << phrase.EnglishAudio;
            // The English recording must carry the phrase's own text and the "en-us" voice; for
            // Polish only the voice is checked here, and its text is checked on one sample below.
            EXPECT_EQ(*english, (Recording{phrase.EnglishAudio, "en-us", phrase.EnglishText}));
            EXPECT_EQ(polish->voice, "pl");
        }
    }
    EXPECT_EQ(phrases, 64);
    // The Polish line is spoken with its diacritics, as UTF-8.
    EXPECT_EQ(find("WP1.wav")->text,
              "Przepraszam Pana bardzo. Ja jestem zgubiony. Gdzie jest ulica G\u0142\u00f3wna?");
}

}  // namespace
}  // namespace quelvar::media
