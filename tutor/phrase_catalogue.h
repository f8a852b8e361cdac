#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quelvar::tutor {

// The 18 Polish diacritic letters, in the order of their glyph boxes
// (T1 .. T9 for the capitals, T11 .. T99 for the small letters).
enum class Glyph : std::uint8_t {
    AOgonek,
    CAcute,
    EOgonek,
    LStroke,
    NAcute,
    OAcute,
    SAcute,
    ZAcute,
    ZDot,
    aOgonek,
    cAcute,
    eOgonek,
    lStroke,
    nAcute,
    oAcute,
    sAcute,
    zAcute,
    zDot,
};

inline constexpr int kGlyphCount = 18;

// The letter a glyph stands for.
char32_t letterOf(Glyph glyph);

// One piece of a Polish line: a plain ASCII run or one glyph.
class LineSegment {
  public:
    constexpr LineSegment(const char* run) : run_(run), glyph_(), isGlyph_(false) {}
    constexpr LineSegment(Glyph glyph) : run_(), glyph_(glyph), isGlyph_(true) {}

    constexpr bool isGlyph() const { return isGlyph_; }
    constexpr std::string_view run() const { return run_; }
    constexpr Glyph glyph() const { return glyph_; }

  private:
    std::string_view run_;
    Glyph glyph_;
    bool isGlyph_;
};

using PolishLine = std::vector<LineSegment>;

// The sentence a line reads as, diacritics included.
std::u32string sentenceOf(const PolishLine& line);

struct Phrase {
    int Position;
    std::string EnglishAudio;
    std::string PolishAudio;
    std::string EnglishText;
    PolishLine Line;
};

struct Topic {
    int index;
    std::string EnglishCaption;
    std::string PolishCaption;
    int AudioNumber;
    std::vector<Phrase> Phrases;
};

enum class Language { English, Polish };

// "WE8.wav" for the first phrase of topic number 8, "WP8_2.wav" for the
// Polish recording of its second: the suffix is the 1-based place, and the
// first phrase has none.
std::string recordingName(Language language, int audioNumber, int position);

// The tutor's whole teaching content: 12 topics, 64 phrases, constant.
class PhraseCatalogue {
  public:
    static const PhraseCatalogue& instance();

    int topicCount() const { return static_cast<int>(topics_.size()); }
    const Topic& topic(int index) const { return topics_.at(index); }
    const Phrase& phrase(int index, int position) const {
        return topics_.at(index).Phrases.at(position);
    }

  private:
    PhraseCatalogue();

    std::vector<Topic> topics_;
};

}  // namespace quelvar::tutor
