#pragma once

#include <functional>
#include <string>

#include "platform/rich_text/rich_text_box.h"
#include "tutor/polish_line_composer.h"
#include "tutor/tutor_state.h"

namespace quelvar::tutor {

// What a click on topic button i of either row does: show the topic's next
// phrase, unless a recording is playing.
class TopicNavigation {
  public:
    using SetEnglishLine = std::function<void(const std::string&)>;

    TopicNavigation(TutorState& state, PolishLineComposer& composer,
                    const platform::RichTextBox& text4, platform::RichTextBox& text2,
                    SetEnglishLine setText1)
        : state_(state),
          composer_(composer),
          text4_(text4),
          text2_(text2),
          setText1_(std::move(setText1)) {}

    void showNextPhrase(int topicIndex);

  private:
    TutorState& state_;
    PolishLineComposer& composer_;
    const platform::RichTextBox& text4_;
    platform::RichTextBox& text2_;
    SetEnglishLine setText1_;
};

}  // namespace quelvar::tutor
