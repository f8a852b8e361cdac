#pragma once

#include <string>
#include <vector>

namespace quelvar::media {

// One recording to speak: its file name, the espeak-ng voice and the words.
struct Recording {
    std::string name;
    std::string voice;
    std::string text;  // UTF-8

    bool operator==(const Recording&) const = default;
};

inline constexpr const char* kEnglishVoice = "en-us";
inline constexpr const char* kPolishVoice = "pl";

// The recordings the install layout lists, in its order, with the
// catalogue's own sentences: the English sentence, and the Polish line with
// all its diacritics. Throws std::logic_error for a listed recording that no
// phrase names.
std::vector<Recording> installedRecordings();

}  // namespace quelvar::media
