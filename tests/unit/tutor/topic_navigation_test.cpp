/*
 * Tests TopicNavigation with the fixture's boxes, a fresh TutorState and a callback that records
 * the English text in text1. Each showNextPhrase(topic) shows the phrase at that topic's cursor
 * and moves the cursor on, wrapping at the topic's end. While state.PlaybackBusy is nonzero it
 * changes nothing at all. expectShown checks the English text, the Polish sentence in text2 and
 * the current phrase's audio and text together.
 */
#include "tutor/topic_navigation.h"

#include <gtest/gtest.h>

#include "tests/unit/tutor/tutor_fixture.h"

namespace quelvar::tutor {
namespace {

constexpr int kMemory = 4;
constexpr int kDirections = 0;

class TopicNavigationTest : public ::testing::Test {
  protected:
    testing::ComposerBoxes boxes;
    TutorState state;
    std::string text1;
    // Members are built in declaration order, so boxes, state and text1 exist before navigation
    // takes references to them.
    TopicNavigation navigation{state, boxes.composer, boxes.text4, boxes.text2,
                               [this](const std::string& text) { text1 = text; }};

    void expectShown(int topic, int position) {
        const Phrase& phrase = PhraseCatalogue::instance().phrase(topic, position);
        EXPECT_EQ(text1, phrase.EnglishText);
        EXPECT_EQ(boxes.text2.Text(), sentenceOf(phrase.Line));
        EXPECT_EQ(state.CurrentPhrase.EnglishAudio, phrase.EnglishAudio);
        EXPECT_EQ(state.CurrentPhrase.PolishAudio, phrase.PolishAudio);
        EXPECT_EQ(state.CurrentPhrase.EnglishText, phrase.EnglishText);
    }
};

TEST_F(TopicNavigationTest, ClicksStepThroughATopicAndWrap) {
    // Topic 4 has four phrases here, so the fifth click shows position 0 again.
    for (int position : {0, 1, 2, 3, 0, 1}) {
        navigation.showNextPhrase(kMemory);
        expectShown(kMemory, position);
    }
}

TEST_F(TopicNavigationTest, EachTopicKeepsItsOwnCursor) {
    navigation.showNextPhrase(kDirections);
    navigation.showNextPhrase(kMemory);
    // Clicks on other topics between two clicks on topic 0 must leave its cursor alone, so the
    // second click on topic 0 shows position 1.
    navigation.showNextPhrase(11);
    navigation.showNextPhrase(kDirections);
    expectShown(kDirections, 1);
    EXPECT_EQ(state.TopicCursor[kMemory], 1);
    EXPECT_EQ(state.TopicCursor[11], 1);
}

TEST_F(TopicNavigationTest, AClickWhileARecordingPlaysChangesNothing) {
    navigation.showNextPhrase(kDirections);
    const std::string rtfBefore = boxes.text2.TextRTF();
    state.PlaybackBusy = 1;

    navigation.showNextPhrase(kDirections);
    navigation.showNextPhrase(kMemory);

    // Neither refused click showed anything, and neither cursor moved: topic 0 stays at 1 and
    // topic 4 at 0.
    expectShown(kDirections, 0);
    EXPECT_EQ(boxes.text2.TextRTF(), rtfBefore);
    EXPECT_EQ(state.TopicCursor[kDirections], 1);
    EXPECT_EQ(state.TopicCursor[kMemory], 0);

    // The refused click is not lost: the next accepted one shows that phrase.
    state.PlaybackBusy = 0;
    navigation.showNextPhrase(kDirections);
    expectShown(kDirections, 1);
}

TEST_F(TopicNavigationTest, ThePolishLineIsWhollyRedWithNothingSelected) {
    navigation.showNextPhrase(6);
    navigation.showNextPhrase(6);
    navigation.showNextPhrase(6);  // HEALTH 2, three glyphs in a row
    expectShown(6, 2);
    // Three glyphs in a row must not break the single colour over the whole line.
    for (const platform::RichChar& ch : boxes.text2.characters()) {
        ASSERT_EQ(ch.format.colour, 0x000000FFu);
    }
    EXPECT_EQ(boxes.text2.SelLength(), 0);
    EXPECT_EQ(boxes.text2.SelStart(), 0);
}

}  // namespace
}  // namespace quelvar::tutor
