#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tutor/phrase_catalogue.h"

namespace quelvar::tutor {

inline constexpr int kTopicCount = 12;

// The phrase shown last. All three are empty until the first accepted topic
// click; an empty EnglishAudio means no phrase has been shown yet.
struct ShownPhrase {
    std::string EnglishAudio;
    std::string PolishAudio;
    std::string EnglishText;
};

// The tutor window's own variables, shared by its navigation and playback.
// Flags hold 0 or 1 and are tested for equality with 1.
struct TutorState {
    std::string ProgramFolder;
    ShownPhrase CurrentPhrase;
    std::array<std::int16_t, kTopicCount> TopicCursor{};
    std::int16_t PlaybackBusy = 0;
};

}  // namespace quelvar::tutor
