/*
 * Checks the CodePage table. It covers the two-way mapping between charset numbers and code page
 * numbers, and single-byte decoding into Unicode with U+FFFD for bytes a page leaves undefined. It
 * also covers encoding, which must give back every defined byte and reject characters a page
 * lacks.
 */
#include "platform/rich_text/code_page.h"

#include <gtest/gtest.h>

namespace quelvar::platform {
namespace {

TEST(CodePageTest, MapsCharsetsToTheirPages) {
    struct Case {
        int charset;
        int codePage;  // 0: none of ours
    };
    const Case cases[] = {{0, 1252},   {238, 1250}, {204, 1251}, {161, 1253}, {162, 1254},
                          {177, 1255}, {178, 1256}, {186, 1257}, {163, 1258}, {222, 874},
                          {1, 0},      {2, 0},      {128, 0},    {77, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charset);
        const CodePage* page = CodePage::forCharset(c.charset);
        // A charset without a page gives nullptr, which is compared as 0, so rows 1, 2, 128 and 77
        // expect no page.
        EXPECT_EQ(page != nullptr ? page->number() : 0, c.codePage);
        if (c.codePage != 0) {
            // The reverse lookup is checked only for rows that have a page, since a 0 row has
            // nothing to map back.
            EXPECT_EQ(CodePage::charsetFor(c.codePage), c.charset);
        }
    }
    // 932 is neither mapped to a charset nor found as a page, so both lookups give their empty
    // answers.
    EXPECT_EQ(CodePage::charsetFor(932), 0);
    EXPECT_EQ(CodePage::find(932), nullptr);
}

TEST(CodePageTest, DecodesBytesAsWindowsDoes) {
    struct Case {
        int codePage;
        unsigned char byte;
        char32_t ch;
    };
    // The same byte can mean different letters: 0xB3 is ł under 1250 but ³ under 1252. 0x81 under
    // 1252 and 0xAA under 1253 are undefined and decode to U+FFFD, while 0x41 is the same letter
    // everywhere.
    const Case cases[] = {{1250, 0xB3, U'ł'},     {1250, 0x9C, U'ś'},     {1250, 0xA5, U'Ą'},
                          {1250, 0x8C, U'Ś'},     {1250, 0x84, U'„'},     {1252, 0xB3, U'³'},
                          {1252, 0x80, U'€'},     {1252, 0xE9, U'é'},     {1251, 0xE0, U'а'},
                          {1253, 0xE1, U'α'},     {1254, 0xFD, U'ı'},     {1257, 0xE0, U'ą'},
                          {874, 0xA1, U'\u0E01'}, {1252, 0x41, U'A'},     {1252, 0x81, 0xFFFD},
                          {1253, 0xAA, 0xFFFD},   {1255, 0xE0, U'\u05D0'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.codePage << " " << int{c.byte});
        EXPECT_EQ(CodePage::find(c.codePage)->decode(c.byte), c.ch);
    }
}

TEST(CodePageTest, EncodesEveryDefinedByteBackAndNothingElse) {
    for (const int number : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
        SCOPED_TRACE(number);
        const CodePage& page = *CodePage::find(number);
        // Every byte of every page is tried; the bytes that decode to U+FFFD are skipped, because
        // they have no character to encode back.
        for (int byte = 0; byte < 256; ++byte) {
            const char32_t ch = page.decode(static_cast<unsigned char>(byte));
            if (ch != 0xFFFD) {
                EXPECT_EQ(page.encode(ch), static_cast<unsigned char>(byte)) << byte;
            }
        }
        // U+FFFD itself never encodes, even though undefined bytes decode to it, so decode
        // followed by encode only round-trips defined bytes.
        EXPECT_EQ(page.encode(0xFFFD), std::nullopt);
        EXPECT_EQ(page.encode(U'\U0001F60A'), std::nullopt);
    }
    EXPECT_EQ(CodePage::find(1252)->encode(U'ł'), std::nullopt);
    // é sits at 0xE9 in both 1250 and 1252, while ł exists only in 1250, so 1252 must refuse it.
    EXPECT_EQ(CodePage::find(1250)->encode(U'é'), 0xE9);
}

}  // namespace
}  // namespace quelvar::platform
