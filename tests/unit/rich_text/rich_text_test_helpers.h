/*
 * Shared helpers for the rich-text tests. textOf and charsOf convert between UTF-8 strings and
 * RichChar vectors, so expectations can be written as text. charsOf gives every character the same
 * format. fontFormat builds a CharFormat from a font name, size, weight and charset. TempFolder
 * names its folder after the running test's suite, test name and process id, so it has to be built
 * while a gtest test is running.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/rich_text/rich_text_box.h"
#include "platform/rich_text/utf8.h"

namespace quelvar::platform::testing {

// The characters' text in UTF-8, so that failures print readably.
inline std::string textOf(const std::vector<RichChar>& chars) {
    std::string text;
    for (const RichChar& c : chars) {
        appendUtf8(text, c.ch);
    }
    return text;
}

inline std::string textOf(const RichTextBox& box) {
    return textOf(box.characters());
}

inline std::vector<RichChar> charsOf(std::string_view utf8, const CharFormat& format) {
    std::vector<RichChar> chars;
    for (const char32_t c : decodeUtf8(utf8)) {
        chars.push_back(RichChar{c, format});
    }
    return chars;
}

inline CharFormat fontFormat(std::string name, double points, int weight, int charset) {
    CharFormat format;
    format.fontName = std::move(name);
    format.pointSize = points;
    format.weight = weight;
    format.charset = charset;
    return format;
}

// The format the tutor's boxes give plain text.
inline const CharFormat kRunFormat = fontFormat("Arial", 8.25, 700, 0);

// A folder of its own for each test, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        // current_test_info is null outside a running test, so a TempFolder can only be made
        // inside one.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("quelvar-rich-text-" + std::string(test->test_suite_name()) + "-" + test->name() +
                 "-" + std::to_string(::getpid()));
        // Removes anything already at the path, so each test starts with an empty folder.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    // Copies are forbidden because two objects would each remove the same folder when destroyed.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    std::filesystem::path write(const std::string& name, std::string_view bytes) const {
        const auto file = path_ / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is returned.
        std::ofstream(file, std::ios::binary).write(bytes.data(), bytes.size());
        return file;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace quelvar::platform::testing
