#pragma once

// What another program's RTF reader, unrtf, finds in a file: the text of
// its HTML output.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "platform/rich_text/utf8.h"

namespace quelvar::platform::testing {

inline bool haveUnrtf() {
    return std::system("command -v unrtf >/dev/null 2>&1") == 0;
}

// The text of unrtf's HTML body: tags and line ends dropped, character
// references decoded. Malformed HTML is a test failure, never a hang.
inline std::string unrtfBodyText(const std::string& html) {
    const auto start = html.find("<body>");
    const auto end = html.find("</body>");
    if (start == std::string::npos || end == std::string::npos) {
        ADD_FAILURE() << "no body in " << html;
        return {};
    }
    static const std::map<std::string, char32_t> named = {
        {"amp", U'&'},  {"lt", U'<'},     {"gt", U'>'},     {"quot", U'"'},
        {"nbsp", 0xA0}, {"oacute", U'ó'}, {"Oacute", U'Ó'}, {"eacute", U'é'},
        {"euro", U'€'}, {"ndash", U'–'},  {"bdquo", U'„'},  {"rdquo", U'”'}};
    std::string text;
    for (std::size_t i = start + 6; i < end;) {
        const char c = html[i];
        if (c == '<' || c == '&') {
            const auto close = html.find(c == '<' ? '>' : ';', i);
            if (close == std::string::npos || close > end) {
                ADD_FAILURE() << "unclosed " << c << " in " << html;
                return text;
            }
            if (c == '&') {
                const std::string entity = html.substr(i + 1, close - i - 1);
                if (entity.starts_with('#')) {
                    appendUtf8(text, static_cast<char32_t>(std::stoul(entity.substr(1))));
                } else if (const auto found = named.find(entity); found != named.end()) {
                    appendUtf8(text, found->second);
                } else {
                    ADD_FAILURE() << "unknown entity &" << entity << ";";
                }
            }
            i = close + 1;
        } else {
            if (c != '\n' && c != '\r') {
                text += c;
            }
            ++i;
        }
    }
    return text;
}

// unrtf's text for the RTF file at path.
inline std::string unrtfText(const std::string& path) {
    const std::string command = "unrtf --html '" + path + "' 2>/dev/null";
    std::string html;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
    std::array<char, 4096> buffer;
    std::size_t count;
    while (pipe && (count = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) {
        html.append(buffer.data(), count);
    }
    return unrtfBodyText(html);
}

}  // namespace quelvar::platform::testing
