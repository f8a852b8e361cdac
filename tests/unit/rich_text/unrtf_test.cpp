// Another program's reader, unrtf, must find the same text in what we write.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/rich_text/rtf_writer.h"
#include "tests/unit/rich_text/rich_text_test_helpers.h"

namespace quelvar::platform {
namespace {

using testing::charsOf;
using testing::fontFormat;
using testing::TempFolder;

bool haveUnrtf() {
    return std::system("command -v unrtf >/dev/null 2>&1") == 0;
}

std::string run(const std::string& command) {
    std::string output;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
    std::array<char, 4096> buffer;
    std::size_t count;
    while (pipe && (count = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) {
        output.append(buffer.data(), count);
    }
    return output;
}

// The text of unrtf's HTML body: tags and line ends dropped, entities decoded.
std::string bodyText(const std::string& html) {
    const auto start = html.find("<body>");
    const auto end = html.find("</body>");
    if (start == std::string::npos || end == std::string::npos) {
        ADD_FAILURE() << "no body in " << html;
        return {};
    }
    const std::map<std::string, char32_t> named = {
        {"amp", U'&'},  {"lt", U'<'},     {"gt", U'>'},     {"quot", U'"'},
        {"nbsp", 0xA0}, {"oacute", U'ó'}, {"Oacute", U'Ó'}, {"eacute", U'é'},
        {"euro", U'€'}, {"ndash", U'–'},  {"bdquo", U'„'},  {"rdquo", U'”'}};
    std::string text;
    for (std::size_t i = start + 6; i < end;) {
        const char c = html[i];
        if (c == '<') {
            i = html.find('>', i) + 1;
        } else if (c == '&') {
            const auto semicolon = html.find(';', i);
            const std::string entity = html.substr(i + 1, semicolon - i - 1);
            if (entity.starts_with('#')) {
                appendUtf8(text, static_cast<char32_t>(std::stoul(entity.substr(1))));
            } else if (const auto found = named.find(entity); found != named.end()) {
                appendUtf8(text, found->second);
            } else {
                ADD_FAILURE() << "unknown entity &" << entity << ";";
            }
            i = semicolon + 1;
        } else {
            if (c != '\n') {
                text += c;
            }
            ++i;
        }
    }
    return text;
}

std::string unrtfText(const std::vector<RichChar>& chars) {
    TempFolder folder;
    const auto file = folder.write("line.rtf", writeRtf(chars));
    return bodyText(run("unrtf --html '" + file.string() + "' 2>/dev/null"));
}

std::vector<RichChar> operator+(std::vector<RichChar> a, const std::vector<RichChar>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(UnrtfTest, ReadsAComposedLineToTheSameText) {
    if (!haveUnrtf()) {
        GTEST_SKIP() << "unrtf is not installed (Debian package unrtf)";
    }
    const CharFormat run = fontFormat("Arial", 8.25, 700, 0);
    const CharFormat letter = fontFormat("Arial", 8.5, 700, 238);
    const auto line = charsOf("M", run) + charsOf("ó", letter) + charsOf("j zegarek ", run) +
                      charsOf("ś", letter) + charsOf("piesz", run) + charsOf("y si", run) +
                      charsOf("ę", letter);
    EXPECT_EQ(unrtfText(line), "Mój zegarek śpieszy się");
}

TEST(UnrtfTest, ReadsEveryGlyphLetterAndUnicodeFallbacks) {
    if (!haveUnrtf()) {
        GTEST_SKIP() << "unrtf is not installed (Debian package unrtf)";
    }
    const auto chars = charsOf("ĄĆĘŁŃÓŚŹŻąćęłńóśźż", fontFormat("Arial", 8.5, 700, 238)) +
                       charsOf(" żółw € „cytat” – ", fontFormat("Arial", 8.25, 700, 0));
    EXPECT_EQ(unrtfText(chars), "ĄĆĘŁŃÓŚŹŻąćęłńóśźż żółw € „cytat” – ");
}

}  // namespace
}  // namespace quelvar::platform
