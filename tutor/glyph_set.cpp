/*
 * Maps each of the 18 glyphs to its box name and its file name. load fills each glyph's box from
 * the program folder joined with that file name, turned into a host path by the caller's function.
 */
#include "tutor/glyph_set.h"

namespace quelvar::tutor {

const std::array<GlyphFile, kGlyphCount>& glyphFiles() {
    using enum Glyph;
    // load indexes boxes_ by each entry's glyph value, not by its place in this table.
    static constexpr std::array<GlyphFile, kGlyphCount> files{{
        {AOgonek, "T1", "\\1.rtf"},
        {CAcute, "T2", "\\2.rtf"},
        {EOgonek, "T3", "\\3.rtf"},
        {LStroke, "T4", "\\4.rtf"},
        {NAcute, "T5", "\\5.rtf"},
        {OAcute, "T6", "\\6.rtf"},
        {SAcute, "T7", "\\7.rtf"},
        {ZAcute, "T8", "\\8.rtf"},
        {ZDot, "T9", "\\9.rtf"},
        {aOgonek, "T11", "\\11.rtf"},
        {cAcute, "T22", "\\22.rtf"},
        {eOgonek, "T33", "\\33.rtf"},
        {lStroke, "T44", "\\44.rtf"},
        {nAcute, "T55", "\\55.rtf"},
        {oAcute, "T66", "\\66.rtf"},
        {sAcute, "T77", "\\77.rtf"},
        {zAcute, "T88", "\\88.rtf"},
        {zDot, "T99", "\\99.rtf"},
    }};
    return files;
}

void GlyphSet::load(std::string_view programFolder, const HostPathOf& hostPathOf) {
    for (const GlyphFile& file : glyphFiles()) {
        // fileName starts with a backslash, so programFolder is joined without one: "C:\\Quelvar"
        // gives "C:\\Quelvar\\1.rtf", which hostPathOf turns into the path to open.
        const std::string path = std::string(programFolder) + file.fileName;
        boxes_[static_cast<std::size_t>(file.glyph)]->LoadFile(hostPathOf(path));
    }
}

}  // namespace quelvar::tutor
