// Composes every line of the catalogue many times and prints the time per
// line and the peak memory, one tab-separated row per figure:
// figure, value, unit, baseline, ratio.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tutor/glyph_set.h"
#include "tutor/polish_line_composer.h"

using namespace quelvar;

int main(int argc, char** argv) {
    const std::filesystem::path glyphFolder = argc > 1 ? argv[1] : QUELVAR_GLYPH_DIR;
    std::array<platform::RichTextBox, tutor::kGlyphCount> glyphBoxes;
    tutor::GlyphSet::Boxes pointers{};
    for (std::size_t i = 0; i < glyphBoxes.size(); ++i) {
        pointers[i] = &glyphBoxes[i];
    }
    tutor::GlyphSet glyphs(pointers);
    glyphs.load("", [&](const std::string& path) { return glyphFolder / path.substr(1); });

    platform::RichTextBox text4, text5, tt, text2;
    tutor::PolishLineComposer composer(text4, text5, tt, glyphs);
    const tutor::PhraseCatalogue& catalogue = tutor::PhraseCatalogue::instance();

    constexpr int kRounds = 200;
    int lines = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < catalogue.topicCount(); ++i) {
            for (const tutor::Phrase& phrase : catalogue.topic(i).Phrases) {
                composer.ComposeLine(phrase.Line);
                tutor::showComposedLine(text4, text2);
                ++lines;
            }
        }
    }
    const std::chrono::duration<double, std::micro> elapsed =
        std::chrono::steady_clock::now() - start;

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double perLine = elapsed.count() / lines;
    const double budget = 1000.0;  // a line must compose in well under a millisecond
    std::printf("composer: compose and show one line\t%.1f\tus\t%.0f (budget)\t%.3f\n", perLine,
                budget, perLine / budget);
    std::printf("composer: peak memory\t%.1f\tMiB\t-\t-\n", usage.ru_maxrss / 1024.0);
    return 0;
}
