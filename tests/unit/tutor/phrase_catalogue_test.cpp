/*
 * Tests the built-in phrase catalogue: its topic captions and recording numbers, the recording
 * names derived from each phrase's place, and each Polish line held as plain ASCII runs
 * alternating with single Polish letter glyphs. The checks go from structure rules that must hold
 * for every line, through sample sentences read back whole, to a field-by-field comparison with an
 * external table. All go through the single shared catalogue instance.
 */
#include "tutor/phrase_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "platform/rich_text/utf8.h"

namespace quelvar::tutor {
namespace {

const PhraseCatalogue& catalogue() {
    return PhraseCatalogue::instance();
}

// Accepts only printable ASCII from space to tilde, so tabs, newlines and any UTF-8 bytes fail.
bool isPlainAscii(std::string_view text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c > 0x7E) {
            return false;
        }
    }
    return true;
}

TEST(PhraseCatalogue, TopicsAreTabled) {
    struct Row {
        const char* english;
        const char* polish;
        int audioNumber;
        int phrases;
    };
    // Topics are listed in index order. The audio number does not follow the index; for example
    // TIME is topic 5 but has recordings numbered 12.
    const Row rows[] = {
        {"DIRECTIONS", "DYREKCJE", 1, 6},
        {"LIFE", "ZYCIE", 8, 7},
        {"SHOPPING", "KUPOWANIE", 5, 5},
        {"EMOTIONS", "EMOCJE", 9, 7},
        {"MEMORY", "PAMIEC", 10, 4},
        {"TIME", "CZAS", 12, 6},
        {"HEALTH", "ZDROWIE", 7, 5},
        {"ON THE PHONE", "TELEFONOWANIE", 4, 5},
        {"TRAFFIC", "RUCH ULICZNY", 11, 5},
        {"HOUSING", "MIESZKANIE", 6, 4},
        {"PERSONAL INFO", "DANE PERSONALNE", 2, 4},
        {"TRAVEL", "PODROZ", 3, 6},
    };
    ASSERT_EQ(catalogue().topicCount(), 12);
    int total = 0;
    for (int i = 0; i < 12; ++i) {
        const Topic& topic = catalogue().topic(i);
        SCOPED_TRACE(rows[i].english);
        EXPECT_EQ(topic.index, i);
        EXPECT_EQ(topic.EnglishCaption, rows[i].english);
        EXPECT_EQ(topic.PolishCaption, rows[i].polish);
        EXPECT_EQ(topic.AudioNumber, rows[i].audioNumber);
        EXPECT_EQ(static_cast<int>(topic.Phrases.size()), rows[i].phrases);
        total += static_cast<int>(topic.Phrases.size());
    }
    EXPECT_EQ(total, 64);
}

TEST(PhraseCatalogue, RecordingNamesFollowThePlaceInTheTopic) {
    struct Case {
        int topic;
        int position;
        const char* english;
        const char* polish;
    };
    // Position 0 is named after the topic's audio number alone, and position p after it gets the
    // suffix _(p+1). For example topic 5, with audio number 12, at position 3 gives WE12_4.wav.
    const Case cases[] = {
        {0, 0, "WE1.wav", "WP1.wav"},       {0, 1, "WE1_2.wav", "WP1_2.wav"},
        {1, 0, "WE8.wav", "WP8.wav"},       {5, 0, "WE12.wav", "WP12.wav"},
        {5, 3, "WE12_4.wav", "WP12_4.wav"}, {5, 5, "WE12_6.wav", "WP12_6.wav"},
        {2, 4, "WE5_5.wav", "WP5_5.wav"},   {4, 3, "WE10_4.wav", "WP10_4.wav"},
    };
    for (const Case& c : cases) {
        const Phrase& phrase = catalogue().phrase(c.topic, c.position);
        EXPECT_EQ(phrase.Position, c.position);
        EXPECT_EQ(phrase.EnglishAudio, c.english);
        EXPECT_EQ(phrase.PolishAudio, c.polish);
    }

    std::set<std::string> names;
    for (int i = 0; i < catalogue().topicCount(); ++i) {
        for (const Phrase& phrase : catalogue().topic(i).Phrases) {
            names.insert(phrase.EnglishAudio);
            names.insert(phrase.PolishAudio);
            // Since the first phrase has no suffix, no name may carry _1.
            EXPECT_EQ(phrase.EnglishAudio.find("_1."), std::string::npos) << phrase.EnglishAudio;
        }
    }
    // 64 phrases with two recordings each give 128 names, so every name is distinct.
    EXPECT_EQ(names.size(), 128u);
}

// What holds for every line: the segments follow from the sentence alone.
TEST(PhraseCatalogue, EveryLineIsRunsAndGlyphsAsTheSentenceDictates) {
    std::set<char32_t> lettersUsed;
    std::set<std::pair<int, int>> singleRunLines;
    std::set<std::pair<int, int>> linesWithCapitalS;
    std::size_t longest = 0;
    std::pair<int, int> longestAt;
    for (int i = 0; i < catalogue().topicCount(); ++i) {
        const Topic& topic = catalogue().topic(i);
        EXPECT_TRUE(isPlainAscii(topic.EnglishCaption));
        EXPECT_TRUE(isPlainAscii(topic.PolishCaption));
        for (const Phrase& phrase : topic.Phrases) {
            SCOPED_TRACE(phrase.EnglishText);
            const PolishLine& line = phrase.Line;
            EXPECT_TRUE(isPlainAscii(phrase.EnglishText));
            ASSERT_FALSE(line.empty());
            // A line starts and ends with an ASCII run, runs are never empty, and two runs never
            // sit side by side, while glyphs may.
            EXPECT_FALSE(line.front().isGlyph());
            EXPECT_FALSE(line.back().isGlyph());
            for (std::size_t s = 0; s < line.size(); ++s) {
                if (line[s].isGlyph()) {
                    lettersUsed.insert(letterOf(line[s].glyph()));
                    if (line[s].glyph() == Glyph::SAcute) {
                        linesWithCapitalS.insert({i, phrase.Position});
                    }
                    continue;
                }
                EXPECT_FALSE(line[s].run().empty());
                EXPECT_TRUE(isPlainAscii(line[s].run())) << line[s].run();
                if (s > 0) {
                    EXPECT_TRUE(line[s - 1].isGlyph()) << "two runs in a row";
                }
            }
            // A line of one segment is a run with no Polish letters at all.
            if (line.size() == 1) {
                singleRunLines.insert({i, phrase.Position});
            }
            if (line.size() > longest) {
                longest = line.size();
                longestAt = {i, phrase.Position};
            }
        }
    }
    EXPECT_EQ(lettersUsed,
              (std::set<char32_t>{U'ą', U'ć', U'ę', U'ł', U'ń', U'ó', U'ś', U'ż', U'Ś'}));
    EXPECT_EQ(singleRunLines, (std::set<std::pair<int, int>>{{1, 0}, {2, 0}, {9, 2}}));
    EXPECT_EQ(linesWithCapitalS, (std::set<std::pair<int, int>>{{7, 0}, {7, 1}}));
    EXPECT_EQ(longest, 21u);
    EXPECT_EQ(longestAt, (std::pair<int, int>{7, 3}));
}

TEST(PhraseCatalogue, SentencesReadAsTabled) {
    struct Case {
        int topic;
        int position;
        std::u32string polish;
    };
    const Case cases[] = {
        {1, 0, U"Moj dzisiejszy plan dnia jest bardzo zajety! Jestem po szyje zawalony robota."},
        {6, 2, U"Nie zmrużyłem oka ostatniej nocy. Kręciłem się po całym łóżku."},
        {4, 2, U"Powróćmy z powrotem. Gdzie ja byłem wczoraj?"},
        {7, 0, U"Czy mogę rozmawiać z Panem Śniegiem? Czy mogę zapytać kto dzwoni? To jest John."},
        {2, 0, U"Przepraszam bardzo, ile to kosztuje?  To kosztuje $50. To jest za drogo!"},
        {10, 1, U"Gdzie ty mieszkasz?  Ja mieszkam w Warszawie. Jak długo? 1 rok."},
        {11, 0, U"Co byś zrobił gdybyś był milionerem?  Ja bym podróżował dookoła świata."},
    };
    for (const Case& c : cases) {
        // sentenceOf joins the runs and the letters of the glyphs in order. The double spaces in
        // some sentences must survive.
        EXPECT_EQ(sentenceOf(catalogue().phrase(c.topic, c.position).Line), c.polish);
    }

    // Adjacent glyphs, and the run after them.
    const PolishLine& health = catalogue().phrase(6, 2).Line;
    ASSERT_GE(health.size(), 4u);
    // In "łóżku." three glyphs sit side by side and the closing run is "ku.".
    EXPECT_EQ(health[health.size() - 4].glyph(), Glyph::lStroke);
    EXPECT_EQ(health[health.size() - 3].glyph(), Glyph::oAcute);
    EXPECT_EQ(health[health.size() - 2].glyph(), Glyph::zDot);
    EXPECT_EQ(health.back().run(), "ku.");
    const PolishLine& memory = catalogue().phrase(4, 2).Line;
    EXPECT_EQ(memory[0].run(), "Powr");
    EXPECT_EQ(memory[1].glyph(), Glyph::oAcute);
    EXPECT_EQ(memory[2].glyph(), Glyph::cAcute);

    // Two blanks in a row survive in the English sentences too.
    for (auto [topic, position] : {std::pair{2, 0}, {10, 1}, {11, 0}, {4, 2}}) {
        EXPECT_NE(catalogue().phrase(topic, position).EnglishText.find("  "), std::string::npos);
    }
    EXPECT_EQ(catalogue().phrase(4, 2).EnglishText, "Let's back up.  Where was I yesterday?");
}

// A trailing separator yields no empty last field and an empty text yields no fields, so a row
// with an empty last column fails the count check below.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> fields;
    std::stringstream stream(text);
    for (std::string field; std::getline(stream, field, separator);) {
        fields.push_back(field);
    }
    return fields;
}

// Every topic and phrase, field by field and segment by segment, against a
// table of them kept apart from the code (tests/unit/tutor/phrase_table.tsv).
TEST(PhraseCatalogue, EveryPhraseIsAsTabled) {
    std::ifstream table(QUELVAR_PHRASE_TABLE);
    ASSERT_TRUE(table) << QUELVAR_PHRASE_TABLE;
    int rows = 0;
    for (std::string row; std::getline(table, row);) {
        // Blank lines and lines starting with # are skipped and not counted as rows.
        if (row.empty() || row.front() == '#') {
            continue;
        }
        const std::vector<std::string> field = split(row, '\t');
        // The nine columns are topic index, English and Polish captions, audio number, position,
        // the English and Polish recording names, the English text, and the segments joined by |.
        ASSERT_EQ(field.size(), 9u) << row;
        const int index = std::stoi(field[0]);
        const int position = std::stoi(field[4]);
        SCOPED_TRACE(field[1] + " " + field[4]);
        ++rows;
        const Topic& topic = catalogue().topic(index);
        EXPECT_EQ(topic.EnglishCaption, field[1]);
        EXPECT_EQ(topic.PolishCaption, field[2]);
        EXPECT_EQ(topic.AudioNumber, std::stoi(field[3]));
        const Phrase& phrase = catalogue().phrase(index, position);
        EXPECT_EQ(phrase.Position, position);
        EXPECT_EQ(phrase.EnglishAudio, field[5]);
        EXPECT_EQ(phrase.PolishAudio, field[6]);
        EXPECT_EQ(phrase.EnglishText, field[7]);

        const std::vector<std::string> segments = split(field[8], '|');
        ASSERT_EQ(phrase.Line.size(), segments.size());
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const LineSegment& segment = phrase.Line[i];
            const std::u32string tabled = platform::decodeUtf8(segments[i]);
            if (segment.isGlyph()) {
                // A glyph segment must match the table's segment decoded from UTF-8 into exactly
                // one letter; a run is compared byte for byte.
                EXPECT_EQ(std::u32string(1, letterOf(segment.glyph())), tabled) << "segment " << i;
            } else {
                EXPECT_EQ(segment.run(), segments[i]) << "segment " << i;
            }
        }
    }
    // The table must hold exactly one row per phrase, 64 in all.
    EXPECT_EQ(rows, 64);
}

}  // namespace
}  // namespace quelvar::tutor
