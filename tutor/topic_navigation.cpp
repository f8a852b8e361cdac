/*
 * Shows a topic's next phrase and advances that topic's cursor, so repeated clicks cycle through
 * its phrases in order.
 */
#include "tutor/topic_navigation.h"

namespace quelvar::tutor {

void TopicNavigation::showNextPhrase(int topicIndex) {
    // The phrase on screen must stay the one being spoken.
    if (state_.PlaybackBusy == 1) {
        return;
    }
    // topic() uses at(), so an index past the catalogue's topics throws before anything changes.
    const Topic& topic = PhraseCatalogue::instance().topic(topicIndex);
    std::int16_t& cursor = state_.TopicCursor[static_cast<std::size_t>(topicIndex)];
    const Phrase& phrase = topic.Phrases[static_cast<std::size_t>(cursor)];

    state_.CurrentPhrase = {phrase.EnglishAudio, phrase.PolishAudio, phrase.EnglishText};
    composer_.ComposeLine(phrase.Line);
    setText1_(state_.CurrentPhrase.EnglishText);
    // Needs Text4 already composed, since showComposedLine copies its rich text into Text2.
    showComposedLine(text4_, text2_);

    const int lastPosition = static_cast<int>(topic.Phrases.size()) - 1;
    // The cursor wraps: in a topic of 5 phrases, cursor 4 shows the fifth phrase and becomes 0.
    cursor = static_cast<std::int16_t>(cursor + 1 > lastPosition ? 0 : cursor + 1);
}

}  // namespace quelvar::tutor
