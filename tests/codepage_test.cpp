// Code pages of big fonts: characters to codes and back, the code page a
// font's name or ranges suggest, and text split into one- and two-byte
// codes.
#include <gtest/gtest.h>

#include "CodePage.h"
#include "Font.h"
#include "TestFont.h"

using namespace shxfont;

namespace {

const std::vector<TEscapeRange> kShiftJis = {{0x81, 0x9F}, {0xE0, 0xFC}};
const std::vector<TEscapeRange> kEucRanges = {{0xA1, 0xFE}};

TTextCode One(uint16_t ACode) { return {ACode, 1, 0}; }
TTextCode Two(uint16_t ACode) { return {ACode, 2, 0}; }
TTextCode None(char32_t AChar) { return {0, 0, AChar}; }

}  // namespace

namespace shxfont {
void PrintTo(const TTextCode& ACode, std::ostream* AOut) {
    *AOut << "{" << std::hex << ACode.Code << ", " << int(ACode.Bytes) << ", U+" << uint32_t(ACode.Char) << "}";
}
}  // namespace shxfont

namespace {

}  // namespace

TEST(CodePage, CharactersHaveTheirCodesAndBack) {
    struct TCase {
        char32_t Char;
        const char* CodePage;
        uint16_t Code;
    };
    const TCase cases[] = {
        {U'中', "CP936", 0xD6D0}, {U'中', "GBK", 0xD6D0},     {U'中', "CP950", 0xA4A4}, {U'中', "BIG5", 0xA4A4},
        {U'한', "CP949", 0xC7D1}, {U'한', "EUC-KR", 0xC7D1},  {U'亜', "CP932", 0x889F}, {U'亜', "SHIFT_JIS", 0x889F},
        {U'Ａ', "CP932", 0x8260}, {U'Ω', "CP932", 0x83B6},    {U'Ш', "CP932", 0x8459}, {U'A', "CP932", 0x41},
        {U'ｱ', "CP932", 0xB1},    {U'中', "", 0},              {U'é', "", 0xE9},         {U'A', "", 0x41},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.CodePage) + " " + std::to_string(static_cast<uint32_t>(c.Char)));
        uint16_t code = 0;
        if (c.Code == 0) {
            EXPECT_FALSE(CharToCode(c.Char, c.CodePage, code));
            continue;
        }
        ASSERT_TRUE(CharToCode(c.Char, c.CodePage, code));
        EXPECT_EQ(code, c.Code);
        EXPECT_EQ(CodeToChar(c.Code, c.CodePage), c.Char);
    }
}

TEST(CodePage, CharactersAndCodesOutsideTheCodePageHaveNone) {
    uint16_t code = 0x1234;
    EXPECT_FALSE(CharToCode(U'한', "CP932", code));   // no Hangul in Shift-JIS
    EXPECT_FALSE(CharToCode(U'한', "CP950", code));
    EXPECT_FALSE(CharToCode(0xD800, "CP936", code));   // a lone surrogate
    EXPECT_FALSE(CharToCode(0x110000, "CP936", code));
    EXPECT_FALSE(CharToCode(U'中', "NO-SUCH-CODE-PAGE", code));
    EXPECT_FALSE(CharToCode(U'한', "GB18030", code));  // four bytes: no shape number
    EXPECT_EQ(code, 0x1234);

    EXPECT_EQ(CodeToChar(0x81, "CP932"), 0U);     // a lead byte alone
    EXPECT_EQ(CodeToChar(0x8130, "CP932"), 0U);   // a trail below 40h
    EXPECT_EQ(CodeToChar(0xFFFF, "CP949"), 0U);
    EXPECT_EQ(CodeToChar(0x8140, ""), 0U);
    EXPECT_EQ(CodeToChar(0xD6D0, "NO-SUCH-CODE-PAGE"), 0U);
}

TEST(CodePage, KnownCodePagesAreThoseIconvOpens) {
    for (const char* name : {"", "CP936", "GBK", "CP950", "BIG5", "CP932", "SHIFT_JIS", "CP949", "EUC-KR", "JOHAB"})
        EXPECT_TRUE(IsKnownCodePage(name)) << name;
    EXPECT_FALSE(IsKnownCodePage("NO-SUCH-CODE-PAGE"));
    EXPECT_EQ(CodePageOfDigit(u'1'), "CP932");
    EXPECT_EQ(CodePageOfDigit(u'2'), "CP950");
    EXPECT_EQ(CodePageOfDigit(u'3'), "CP949");
    EXPECT_EQ(CodePageOfDigit(u'4'), "JOHAB");
    EXPECT_EQ(CodePageOfDigit(u'5'), "CP936");
    EXPECT_EQ(CodePageOfDigit(u'6'), "");
}

TEST(CodePage, WellKnownFileNamesHaveTheirCodePages) {
    const TCodePageNames names = TCodePageNames::WellKnown();
    struct TCase {
        const char* File;
        const char* CodePage;
    };
    const TCase cases[] = {
        {"gbcbig.shx", "CP936"},           {"C:\\Fonts\\HZTXT.SHX", "CP936"}, {"/f/tssdchn.shx", "CP936"},
        {"hzfs", "CP936"},                 {"gbhzfs.shx", "CP936"},           {"hzxyz.shx", "CP936"},
        {"chineset.shx", "CP950"},         {"big5.shx", "CP950"},             {"bigfont.shx", "CP932"},
        {"extfont2.shx", "CP932"},         {"@extfont2.shx", "CP932"},        {"fonts/@EXTFONT.SHX", "CP932"},
        {"whgtxt.shx", "CP949"},           {"whtmtxt.shx", "CP949"},          {"whgother.shx", "CP949"},
        {"romans.shx", ""},                {"", ""},                          {"big5x.shx", ""},
    };
    for (const TCase& c : cases) EXPECT_EQ(names.Find(c.File), c.CodePage) << c.File;
}

TEST(CodePage, CallersAddAndReplaceNames) {
    TCodePageNames names = TCodePageNames::WellKnown();
    names.Set("mykorean.shx", "CP949");
    names.Set("BIGFONT", "EUC-JP");
    names.Set("hztxt", "CP950");   // an exact name before its family
    names.Set("gbcbig", "");       // out of the table; its family still names it
    names.Set("chineset", "");
    EXPECT_EQ(names.Find("/x/MyKorean.SHX"), "CP949");
    EXPECT_EQ(names.Find("bigfont.shx"), "EUC-JP");
    EXPECT_EQ(names.Find("hztxt.shx"), "CP950");
    EXPECT_EQ(names.Find("gbcbig.shx"), "CP936");
    EXPECT_EQ(names.Find("chineset.shx"), "");
    EXPECT_EQ(TCodePageNames::WellKnown().Find("bigfont.shx"), "CP932");
}

TEST(CodePage, RangesSuggestACodePageWhenTheNameDoesNot) {
    struct TCase {
        std::vector<TEscapeRange> Ranges;
        const char* CodePage;
    };
    const TCase cases[] = {
        {{}, ""},
        {{{0x7E, 0x7E}}, ""},                                  // an escape-character font
        {{{0x5C, 0x5C}, {0x60, 0x60}, {0x7C, 0x7C}}, ""},
        {{{0xCA, 0xCA}, {0xDC, 0xDC}, {0xE6, 0xE6}}, ""},
        {{{0x81, 0x9F}, {0xE0, 0xEA}, {0xFD, 0xFE}}, "CP932"},
        {{{0x81, 0xA0}, {0xE0, 0xFF}}, "CP932"},
        {{{0xA1, 0xC8}}, "CP949"},
        {{{0xA1, 0xFE}}, "CP936"},
        {{{0x80, 0xFF}}, "CP936"},
        {{{0x81, 0xFE}}, "CP936"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.CodePage);
        EXPECT_EQ(CodePageOfRanges(c.Ranges), c.CodePage);
    }
}

TEST(CodePage, FontsOtherThanBigFontsHaveNone) {
    TShxFont font;
    font.SetFontFileName("/fonts/gbcbig.shx");
    font.SetFontKind(fkShpFont);
    EXPECT_EQ(CodePageOfFont(font), "");
    font.SetFontKind(fkBigFont);
    EXPECT_EQ(CodePageOfFont(font), "CP936");
    TCodePageNames names;
    names.Set("gbcbig", "CP950");
    EXPECT_EQ(CodePageOfFont(font, names), "CP950");
    font.SetFontFileName("/fonts/unknown.shx");
    EXPECT_EQ(CodePageOfFont(font), "");  // and no ranges to go by
}

// A lead byte takes the byte after it whatever that is; a lead byte at
// the end is a code of its own.
TEST(CodePage, ByteStringsSplitIntoOneAndTwoByteCodes) {
    EXPECT_EQ(SplitCodes("A\x82\x60" "B", kShiftJis), (std::vector{One('A'), Two(0x8260), One('B')}));
    EXPECT_EQ(SplitCodes("\x81\x40\x81" "A", kShiftJis), (std::vector{Two(0x8140), Two(0x8141)}));
    EXPECT_EQ(SplitCodes("A\x81", kShiftJis), (std::vector{One('A'), One(0x81)}));
    EXPECT_EQ(SplitCodes("\xA1\xA1\xA1", kShiftJis), (std::vector{One(0xA1), One(0xA1), One(0xA1)}));
    EXPECT_EQ(SplitCodes(std::string_view("\xE0\x00", 2), kShiftJis), (std::vector{Two(0xE000)}));
    EXPECT_EQ(SplitCodes("", kShiftJis), std::vector<TTextCode>{});
    EXPECT_EQ(SplitCodes("\x82\x60", {}), (std::vector{One(0x82), One(0x60)}));
}

TEST(CodePage, TextBecomesTheCodesOfTheCodePage) {
    EXPECT_EQ(TextToCodes(u"中A", "CP936", kEucRanges), (std::vector{Two(0xD6D0), One('A')}));
    EXPECT_EQ(TextToCodes(u"中", "CP950", {{0x81, 0xFE}}), (std::vector{Two(0xA4A4)}));
    EXPECT_EQ(TextToCodes(u"한", "CP949", {{0xA1, 0xC8}}), (std::vector{Two(0xC7D1)}));
    EXPECT_EQ(TextToCodes(u"亜ｱ", "CP932", kShiftJis), (std::vector{Two(0x889F), One(0xB1)}));
    // Not in the code page: no code, so never looked up in the big font.
    EXPECT_EQ(TextToCodes(u"A한B", "CP932", kShiftJis), (std::vector{One('A'), None(U'한'), One('B')}));
    EXPECT_EQ(TextToCodes(u"😀", "CP932", kShiftJis), (std::vector{None(U'😀')}));
    const std::u16string lone(1, char16_t(0xDC00));
    EXPECT_EQ(TextToCodes(lone, "CP932", kShiftJis), (std::vector{None(0xFFFD)}));
    // A two-byte code whose lead is not one of the font's splits in two.
    EXPECT_EQ(TextToCodes(u"中", "CP936", kShiftJis), (std::vector{One(0xD6), One(0xD0)}));
}

TEST(CodePage, EscapesNameCharactersAndCodes) {
    EXPECT_EQ(TextToCodes(u"\\U+4E2D", "CP936", kEucRanges), (std::vector{Two(0xD6D0)}));
    EXPECT_EQ(TextToCodes(u"a\\U+0041b", "CP932", kShiftJis), (std::vector{One('a'), One('A'), One('b')}));
    EXPECT_EQ(TextToCodes(u"\\U+d55c", "CP932", kShiftJis), (std::vector{None(U'한')}));
    EXPECT_EQ(TextToCodes(u"\\U+D800", "CP932", kShiftJis), (std::vector{None(0xFFFD)}));
    // The code of the escape's own code page, as it stands.
    EXPECT_EQ(TextToCodes(u"\\M+5D6D0", "CP936", kEucRanges), (std::vector{Two(0xD6D0)}));
    EXPECT_EQ(TextToCodes(u"\\M+1889F", "CP932", kShiftJis), (std::vector{Two(0x889F)}));
    EXPECT_EQ(TextToCodes(u"\\M+1889f", "", kShiftJis), (std::vector{Two(0x889F)}));
    // Another code page's code is converted: GB 中 in a Big5 font, JIS 亜 in a GB font.
    EXPECT_EQ(TextToCodes(u"\\M+5D6D0", "CP950", {{0x81, 0xFE}}), (std::vector{Two(0xA4A4)}));
    EXPECT_EQ(TextToCodes(u"\\M+1889F", "CP936", {{0x81, 0xFE}}), (std::vector{Two(0x8184)}));
    EXPECT_EQ(TextToCodes(u"\\M+3C7D1", "CP932", kShiftJis), (std::vector{None(U'한')}));
    EXPECT_EQ(TextToCodes(u"\\M+18130", "CP936", kEucRanges), (std::vector{None(0)}));
    // Anything else is text, backslash and all.
    EXPECT_EQ(TextToCodes(u"\\M+9D6D0", "", {}).size(), 8U);
    EXPECT_EQ(TextToCodes(u"\\U+12", "", {}), (std::vector{One('\\'), One('U'), One('+'), One('1'), One('2')}));
    EXPECT_EQ(TextToCodes(u"\\M+5D6", "", {}).size(), 6U);
    EXPECT_EQ(TextToCodes(u"\\\\", "", {}), (std::vector{One('\\'), One('\\')}));
}

namespace {

// A big font of the first ACount codes of a Chinese code page, in its
// order: Big5 from A440 (trail bytes 40-7E, A1-FE), GB2312 from B0A1
// (trail bytes A1-FE); lead bytes 81-FE, as both kinds of font give.
void AddChineseCodes(TShxFont& AFont, bool ABig5, int ACount) {
    AFont.SetBigFontHeader({{0x81, 0xFE}}, 7, nullptr, 0);
    for (int i = 0; i < ACount; ++i) {
        const int cells = ABig5 ? 157 : 94;
        const int lead = (ABig5 ? 0xA4 : 0xB0) + i / cells, cell = i % cells;
        const int trail = ABig5 ? (cell < 63 ? 0x40 + cell : 0xA1 + cell - 63) : 0xA1 + cell;
        testsupport::AddShape(AFont, static_cast<uint16_t>(lead << 8 | trail), {0x14, 0});
    }
}

}  // namespace

// A font whose name is not in the table: its glyphs tell Big5 from GBK,
// which its lead bytes cannot.
TEST(CodePage, WhereTheNameDoesNotTellTheGlyphsDo) {
    TShxFont big5;
    AddChineseCodes(big5, true, 5401);  // Big5's common characters
    big5.SetFontFileName("/fonts/font_chineset.shx");
    EXPECT_EQ(CodePageOfRanges(big5.EscapeRanges()), "CP936");
    EXPECT_EQ(CodePageOfGlyphs(big5), "CP950");
    EXPECT_EQ(CodePageOfFont(big5), "CP950");
    // Its common characters now land on glyphs.
    for (const char32_t c : std::u32string(U"這個們來國說")) {
        uint16_t code = 0;
        ASSERT_TRUE(CharToCode(c, CodePageOfFont(big5), code));
        EXPECT_GE(big5.GetShapeIndex(code), 0);
    }
    TShxFont gb;
    AddChineseCodes(gb, false, 6763);  // GB2312's characters
    gb.SetFontFileName("/fonts/renamed.shx");
    EXPECT_EQ(CodePageOfFont(gb), "CP936");
    // A name in the table still decides, and a font of a few codes says nothing.
    big5.SetFontFileName("/fonts/gbcbig.shx");
    EXPECT_EQ(CodePageOfFont(big5), "CP936");
    TShxFont few;
    AddChineseCodes(few, true, 20);
    EXPECT_EQ(CodePageOfGlyphs(few), "");
}
