// Text conversions between UTF-16 and UTF-8: characters above U+FFFF as
// surrogate pairs, lone surrogates as U+FFFD, both ways.
#include <gtest/gtest.h>

#include <string>

#include "Text.h"

using namespace shxfont;

namespace {

struct TUtf16Case {
    std::u16string Text;
    std::string Utf8;
};

TEST(Text, Utf16ToUtf8TakesPairsWholeAndLoneSurrogatesAsReplacement) {
    const std::u16string high(1, char16_t{0xD83D}), low(1, char16_t{0xDE00});
    const TUtf16Case cases[] = {
        {u"A\u00E9\u4E2D", "A\xC3\xA9\xE4\xB8\xAD"},
        {high + low, "\xF0\x9F\x98\x80"},                      // U+1F600
        {u"a" + high, "a\xEF\xBF\xBD"},                        // a high surrogate at the end
        {high + u"b", "\xEF\xBF\xBD" "b"},                     // a high surrogate before no low one
        {low + high + low, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},    // a low surrogate first
        {high + high + low, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    };
    for (const TUtf16Case& c : cases) EXPECT_EQ(Utf16ToUtf8(c.Text), c.Utf8);
}

TEST(Text, Utf8ToUtf16WritesCharactersAboveFFFFAsPairs) {
    EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80"), (std::u16string{char16_t{0xD83D}, char16_t{0xDE00}}));
    EXPECT_EQ(Utf8ToUtf16("\xF4\x8F\xBF\xBF"), (std::u16string{char16_t{0xDBFF}, char16_t{0xDFFF}}));  // U+10FFFF
    EXPECT_EQ(Utf8ToUtf16("\xEF\xBF\xBF"), std::u16string(1, char16_t{0xFFFF}));
    // An encoded surrogate is malformed: each of its bytes is replaced.
    EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), std::u16string(3, char16_t{0xFFFD}));
}

TEST(Text, NextCharAndAppendUtf16RoundTrip) {
    for (const char32_t c : {U'\0', U'A', U'\uD7FF', U'\uE000', U'\uFFFF', U'\U00010000', U'\U0010FFFF'}) {
        std::u16string text;
        AppendUtf16(text, c);
        size_t at = 0;
        EXPECT_EQ(NextChar(text, at), c);
        EXPECT_EQ(at, text.size());
    }
}

}  // namespace
