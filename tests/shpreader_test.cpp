// Reading .shp source text: the syntax people write, our own export read
// back, and the authors' sources of the real fonts.
#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <iostream>

#include "Errors.h"
#include "Font.h"
#include "ShpReader.h"
#include "ShxBuilder.h"
#include "Text.h"

using namespace shxfont;
using testsupport::TLayout;
using testsupport::TShapeSpec;

namespace {

using TBytes = std::vector<uint8_t>;

// Copies the glyph range into a vector, so that == compares length and content together. The
// shape's name and its NUL are not part of the range.
TBytes CodeBytes(const TShxShape& AShape) {
    return TBytes(AShape.GlyphData(), AShape.GlyphData() + AShape.GlyphLength());
}

// The code bytes of the one shape a text defines.
TBytes ReadOneShape(const std::string& AText) {
    // Warnings are dropped here, so callers may declare a wrong byte count in the head line.
    const TShpReadResult result = ReadShpText(AText);
    // ASSERT_EQ cannot stand here: its bare return does not compile in a function that returns a
    // value.
    EXPECT_EQ(result.Font->Count(), 1) << AText;
    // The fallback keeps GetShape(0) from being asked of a font without shapes. An empty result is
    // also right for a shape without code bytes, so the count above is what tells the two apart.
    return result.Font->Count() == 1 ? CodeBytes(*result.Font->GetShape(0)) : TBytes();
}

// Turns the outcome into a text that one EXPECT_EQ can compare. A source that reads well gives "no
// error", which equals no expected message and so fails the test. Exceptions other than EShxError
// pass through to the test framework.
std::string ReadError(const std::string& AText) {
    try {
        ReadShpText(AText);
    } catch (const EShxError& e) {
        return e.what();
    }
    return "no error";
}

// Times(0x14, 300, {0}) gives 301 bytes: 300 times 14h, then the end code.
TBytes Times(uint8_t AByte, int ACount, TBytes ATail) {
    // The round parentheses matter: they choose the constructor with a count and a value, where
    // braces would mean a list of two elements.
    TBytes bytes(static_cast<size_t>(ACount), AByte);
    for (uint8_t byte : ATail) bytes.push_back(byte);
    return bytes;
}

// The bytes go through a temporary file, so the fixtures take the same LoadFromFile path as the
// corpus fonts.
std::unique_ptr<TShxFont> LoadShx(const std::string& AName, const std::string& ABytes) {
    auto font = std::make_unique<TShxFont>();
    font->LoadFromFile(testsupport::WriteTempFile(AName, ABytes));
    return font;
}

// Everything a .shp text can carry: the kind, the header, and every
// shape's number, name and code bytes, in list order.
void ExpectSameFont(const TShxFont& AExpected, const TShxFont& AActual, const std::string& AWhat) {
    // The header checks are EXPECTs, so one run reports all the fields that differ.
    EXPECT_EQ(AActual.FontKind(), AExpected.FontKind()) << AWhat;
    EXPECT_EQ(AActual.FontName(), AExpected.FontName()) << AWhat;
    EXPECT_EQ(AActual.Above(), AExpected.Above()) << AWhat;
    EXPECT_EQ(AActual.Below(), AExpected.Below()) << AWhat;
    EXPECT_EQ(AActual.Modes(), AExpected.Modes()) << AWhat;
    EXPECT_EQ(AActual.UniEncoding(), AExpected.UniEncoding()) << AWhat;
    EXPECT_EQ(AActual.UniType(), AExpected.UniType()) << AWhat;
    // Must be an ASSERT: the loop below uses the indexes of the expected font on the actual one
    // too. It leaves only this function; the calling test goes on.
    ASSERT_EQ(AActual.Count(), AExpected.Count()) << AWhat;
    int differing = 0;
    for (int i = 0; i < AExpected.Count(); ++i) {
        const TShxShape& expected = *AExpected.GetShape(i);
        const TShxShape& actual = *AActual.GetShape(i);
        const bool same = actual.Number() == expected.Number() && actual.Name() == expected.Name() &&
                          CodeBytes(actual) == CodeBytes(expected);
        // The counter grows for each differing shape, since && evaluates it whenever same is
        // false, but only the first three are reported one by one. The check after the loop gives
        // the total.
        if (!same && ++differing <= 3) ADD_FAILURE() << AWhat << ": shape at " << i << " differs";
    }
    EXPECT_EQ(differing, 0) << AWhat;
}

// Exports the font as text, reads that text back and compares, once for each setting of the
// maximum string length. The setting may change how the text is laid out, never what is read from
// it. The font is not const because the setting is stored in it; it leaves here with 128.
void ExpectRoundTrip(TShxFont& AFont, const std::string& AWhat) {
    for (uint8_t budget : {8, 10, 128}) {
        AFont.SetMaxStrLen(budget);
        const TShpReadResult back = ReadShpText(AFont.GetShpFileText());
        const std::string what = AWhat + " at budget " + std::to_string(budget);
        ExpectSameFont(AFont, *back.Font, what);
        // A shape library comes back a library, a font with a header a font.
        EXPECT_EQ(back.Font->IsFont(), AFont.IsFont() || AFont.FontKind() != fkShpFont) << what;
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(back.Warnings.empty()) << what << ": " << back.Warnings.front().Message;
    }
}

const TBytes kUca = {2, 0x14, 1, 0x24, 0x43, 0x4D, 0x2C, 2, 0x47, 1, 0x40, 2, 0x2E, 0};

// Every code with its arguments, signed values at their limits:
// 1,2,3,2,4,2,5,6,7,65,8,(-2,-3),9,(1,1),(-1,-128),(0,0),10,(1,-043),
// 11,(10,20,0,3,012),12,(-1,2,-128),13,(1,1,1),(-16,16,127),(0,0),
// 14,8,(1,1),00F,0FF,0
const TBytes kEveryCode = {1,    2,    3,    2,    4, 2, 5,  6,    7,    65, 8, 0xFE, 0xFD, 9,    1,    1, 0xFF,
                           0x80, 0,    0,    10,   1, 0xC3, 11, 10,   20,   0,  3, 0x12, 12,   0xFF, 2,    0x80, 13,
                           1,    1,    1,    0xF0, 0x10, 0x7F, 0, 0, 14,   8,    1,  1, 0x0F, 0xFF, 0};

// The same in a Unicode font, where code 7 takes two bytes: 7,00041.
TBytes EveryCodeUnicode() {
    TBytes bytes = kEveryCode;
    // The search relies on the first byte of value 7 being the code and not an argument; keep that
    // so when changing kEveryCode. The inserted 0 is the high byte of the subshape number: 7,65
    // becomes 7,0,65.
    bytes.insert(std::find(bytes.begin(), bytes.end(), 7) + 1, 0);
    return bytes;
}

// The builder fixtures, one per layout and form of font.
std::vector<std::pair<std::string, std::string>> Fixtures() {
    using testsupport::BuildShx;
    using testsupport::HeaderShape;
    // The first entry is also the font of the ThroughTheFile test. Number 65 stands twice in
    // unordered.shx, after 66, so a reader that sorts or merges shapes fails the comparison. The
    // entry library.shx has no header shape and must come back as a library. Names with a
    // semicolon, a comma, a trailing blank or bytes above 7Fh have to survive the text as well.
    return {
        {"every-code.shx", BuildShx(TLayout::Shapes10,
                                    {HeaderShape("Every", {21, 7, 2, 0}), TShapeSpec(65, "uca", kUca),
                                     TShapeSpec(66, "codes", kEveryCode), TShapeSpec(67, "inner zeros", {1, 0x14, 0, 2, 0x14, 0}),
                                     TShapeSpec(68, "", {0x14, 0}), TShapeSpec(69, "caf\xE9 \x80\x81\x8D\xFF", {0}),
                                     TShapeSpec(70, "name only", {}, true), TShapeSpec(71, "nul only", {}),
                                     TShapeSpec(72, "long", Times(0x14, 300, {0})), TShapeSpec(73, "no end", {1, 2}),
                                     TShapeSpec(74, "semi;colon, comma ", {0}), TShapeSpec(255, "last", {0, 0, 0})})},
        {"unordered.shx", BuildShx(TLayout::Shapes11, {HeaderShape("Unordered", {10, 2, 0, 0}), TShapeSpec(66, "b", {0}),
                                                       TShapeSpec(65, "a", {1, 0x14, 0}), TShapeSpec(65, "again", {2, 0})})},
        // 7,04E2D,7,00041,2,8,(1,2),0: subshape numbers of two bytes.
        {"unicode.shx",
         BuildShx(TLayout::Unifont, {HeaderShape("Uni", {24, 8, 0, 2, 0, 0}), TShapeSpec(10, "lf", {2, 8, 0, 0xE0, 0}),
                                     TShapeSpec(0x4E2D, "zhong", {7, 0x4E, 0x2D, 7, 0, 0x41, 2, 8, 1, 2, 0}),
                                     TShapeSpec(0xFFFF, "", EveryCodeUnicode())})},
        {"library.shx", BuildShx(TLayout::Shapes10, {TShapeSpec(1, "a", {1, 0x14, 0}), TShapeSpec(2, "b", {10, 2, 0x20, 0})})},
    };
}

}  // namespace

// ---- the syntax of shape sources ----

TEST(ShpReader, CodeSyntaxTable) {
    // The octant cases show that a number's meaning depends on its place. As a plain byte -043 is
    // the two's complement BDh, but as the octant of an arc the minus only sets bit 7: 80h + 43h =
    // C3h, and -0 gives 80h instead of 0. The reader must therefore know where the arguments of
    // each code end. After 9 or 13 only the pair (0,0) ends the list; (0,5) does not, and the 10
    // that follows the end pair is a code again.
    const struct {
        const char* What;
        std::string Codes;  // after the head line *65,0,a (a shapes font)
        TBytes Bytes;
    } cases[] = {
        {"decimal codes, hexadecimal vectors", "2,14,1,014,0FF,0", {2, 14, 1, 0x14, 0xFF, 0}},
        {"a leading 0 makes hexadecimal", "0A,010,00,0", {10, 0x10, 0, 0}},
        {"negative bytes", "8,(-2,-3),8,(-128,-0),0", {8, 0xFE, 0xFD, 8, 0x80, 0, 0}},
        {"a minus on a hexadecimal number", "8,(-043,0),0", {8, 0xBD, 0, 0}},
        {"the clockwise octant", "10,(1,-043),10,(2,012),0", {10, 1, 0xC3, 10, 2, 0x12, 0}},
        {"the octant place of code 11", "11,(0,0,0,1,-043),0", {11, 0, 0, 0, 1, 0xC3, 0}},
        {"a counter-clockwise full circle", "10,(1,-0),0", {10, 1, 0x80, 0}},
        {"code 7 in a shapes font", "7,65,0", {7, 65, 0}},
        {"groups are optional", "9,1,1,0,0,8,1,2,0", {9, 1, 1, 0, 0, 8, 1, 2, 0}},
        {"a code after the pairs of 9", "9,(1,-1),(0,0),10,(1,-043),0", {9, 1, 0xFF, 0, 0, 10, 1, 0xC3, 0}},
        {"a pair of 9 with one zero", "9,(0,5),(0,0),0", {9, 0, 5, 0, 0, 0}},
        {"a code after the end pair of 13", "13,(1,1,-1),(0,5,1),(0,0),10,(1,-043),0",
         {13, 1, 1, 0xFF, 0, 5, 1, 0, 0, 10, 1, 0xC3, 0}},
        {"the vertical prefix", "14,10,(1,-043),0", {14, 10, 1, 0xC3, 0}},
        {"blanks anywhere", " 2 , 14\t,8, ( 1 , 2 ) ,0 ", {2, 14, 8, 1, 2, 0}},
        {"comments", "; a whole line\n2,14 ; after codes\n0", {2, 14, 0}},
        {"one code per line", "2\n14\n8,(-24,0)\n0", {2, 14, 8, 0xE8, 0, 0}},
        {"lines ending in commas", "2,14,\n8,(1,2),\n\n0", {2, 14, 8, 1, 2, 0}},
        {"a group across lines", "8,(1,\n2),0", {8, 1, 2, 0}},
        {"an inner zero", "1,014,0,2,014,0", {1, 0x14, 0, 2, 0x14, 0}},
        {"no end code", "1,2,", {1, 2}},
        {"nothing after the head line", "", {}},
    };
    // The head line declares 0 bytes for all the cases: the count does not limit what is read.
    for (const auto& c : cases) EXPECT_EQ(ReadOneShape("*65,0,a\n" + c.Codes), c.Bytes) << c.What;
}

TEST(ShpReader, LineEndings) {
    const TBytes expected = {2, 14, 8, 1, 2, 0};
    for (const char* end : {"\n", "\r\n", "\r"}) {
        // Has a trailing comma, an empty line and a line end after the last code, each with the
        // line end under test. The six declared bytes are the six that follow, so no warning may
        // appear.
        const std::string text = std::string("*65,6,a") + end + "2,14," + end + end + "8,(1,2)," + end + "0" + end;
        const TShpReadResult result = ReadShpText(text);
        ASSERT_EQ(result.Font->Count(), 1);
        EXPECT_EQ(CodeBytes(*result.Font->GetShape(0)), expected);
        EXPECT_EQ(result.Font->GetShape(0)->Name(), u"a");
        EXPECT_TRUE(result.Warnings.empty());
    }
    // Line numbers count every kind of line end.
    EXPECT_EQ(ReadError("*65,1,a\r\n1\r2\n3\r\nx"), "Line 5, column 1: unexpected character 'x'");
}

TEST(ShpReader, UnicodeSubshapeIsOne16BitNumber) {
    // *UNIFONT,6,Uni / 24,8,0,2,0,0 / *04E2D,8,zhong / 7,04E2D,7,65,7,-1,0
    const TShpReadResult result =
        ReadShpText("*UNIFONT,6,Uni\n24,8,0,2,0,0\n*04E2D,10,zhong\n7,04E2D,7,65,7,-1,0\n");
    EXPECT_EQ(result.Font->FontKind(), fkUniFont);
    ASSERT_EQ(result.Font->Count(), 1);
    EXPECT_EQ(result.Font->GetShape(0)->Number(), 0x4E2D);
    // The number after 7 becomes two bytes, high byte first, also when it would fit in one: 65
    // gives 0,65 and -1 gives FFh,FFh. With these the ten bytes declared in the head line are met.
    EXPECT_EQ(CodeBytes(*result.Font->GetShape(0)), (TBytes{7, 0x4E, 0x2D, 7, 0, 65, 7, 0xFF, 0xFF, 0}));
    EXPECT_TRUE(result.Warnings.empty());
    // 010000 is hexadecimal, 65536 in decimal, the first value above the 16-bit range.
    EXPECT_EQ(ReadError("*UNIFONT,6,Uni\n24,8,0,2,0,0\n*1,3,a\n7,010000,0"),
              "Line 4, column 3: 010000 is outside -32768..65535");
}

TEST(ShpReader, HeadLines) {
    // The name runs from the second comma to the end of the line, so commas, semicolons and
    // trailing blanks belong to it. Without a second comma the name is empty and a semicolon
    // starts a comment, as in *69. Without a UTF-8 mark each byte is one character: E9h is read as
    // U+00E9 and 80h as U+20AC.
    const TShpReadResult result = ReadShpText(
        "*65,1,uca\n0\n*66,1\n0\n*0000A,1,\n0\n* 67 , 1 ,a, b;c \n0\n*68,1,caf\xE9\x80\n0\n*69,1;comment\n0\n");
    const struct {
        uint16_t Number;
        std::u16string Name;
    } expected[] = {{65, u"uca"}, {66, u""}, {10, u""}, {67, u"a, b;c "}, {68, u"caf\u00E9\u20AC"}, {69, u""}};
    ASSERT_EQ(result.Font->Count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(result.Font->GetShape(i)->Number(), expected[i].Number) << i;
        EXPECT_EQ(result.Font->GetShape(i)->Name(), expected[i].Name) << i;
    }
    // The record: name, NUL and code bytes.
    EXPECT_EQ(result.Font->GetShape(0)->BytesCount(), 5);
    // An empty name still has its NUL: 0 + 1 + 1 code byte, against 3 + 1 + 1 for "uca".
    EXPECT_EQ(result.Font->GetShape(1)->BytesCount(), 2);
    EXPECT_TRUE(result.Warnings.empty());
}

TEST(ShpReader, Utf8MarkMeansUtf8Names) {
    // The three bytes at the start are the UTF-8 mark. They switch the decoding for the header's
    // name and the shape names alike: E2h 82h ACh becomes the single character U+20AC, not three.
    const TShpReadResult result = ReadShpText("\xEF\xBB\xBF*0,4,Gr\xC3\xBC\xC3\x9F\n10,3,0,0\n*65,1,\xE2\x82\xAC\n0\n");
    EXPECT_EQ(result.Font->FontName(), u"Gr\u00FC\u00DF");
    ASSERT_EQ(result.Font->Count(), 1);
    EXPECT_EQ(result.Font->GetShape(0)->Name(), u"\u20AC");
}

TEST(ShpReader, HeaderForms) {
    // A comment may stand before the header, and the header itself is not counted as a shape.
    const TShpReadResult shapes = ReadShpText("; source\n*0,4,ISO3098/1, Lettering B\n21,7,2,0\n*65,1,a\n0\n");
    EXPECT_EQ(shapes.Font->FontKind(), fkShpFont);
    EXPECT_TRUE(shapes.Font->IsFont());
    EXPECT_EQ(shapes.Font->FontName(), u"ISO3098/1, Lettering B");
    EXPECT_EQ(shapes.Font->Above(), 21);
    EXPECT_EQ(shapes.Font->Below(), 7);
    EXPECT_EQ(shapes.Font->Modes(), 2);
    // The fourth header byte is 0 while 2 is expected here, so this value does not come from that
    // byte.
    EXPECT_EQ(shapes.Font->UniEncoding(), 2);
    EXPECT_EQ(shapes.Font->UniType(), 0);
    EXPECT_EQ(shapes.Font->Count(), 1);

    // The keyword is accepted in lower case. The five values differ from one another, so two
    // fields read in the wrong order would show. A header without shapes is a complete source.
    const TShpReadResult unicode = ReadShpText("*unifont,6,Sample\n24,8,1,3,4,0\n");
    EXPECT_EQ(unicode.Font->FontKind(), fkUniFont);
    EXPECT_TRUE(unicode.Font->IsFont());
    EXPECT_EQ(unicode.Font->FontName(), u"Sample");
    EXPECT_EQ(unicode.Font->Above(), 24);
    EXPECT_EQ(unicode.Font->Below(), 8);
    EXPECT_EQ(unicode.Font->Modes(), 1);
    EXPECT_EQ(unicode.Font->UniEncoding(), 3);
    EXPECT_EQ(unicode.Font->UniType(), 4);
    EXPECT_EQ(unicode.Font->Count(), 0);

    // No header: a shape library with the defaults. A later shape 0 is
    // an ordinary shape.
    const TShpReadResult library = ReadShpText("*1,1,a\n0\n*0,1,zero\n0\n");
    EXPECT_EQ(library.Font->FontKind(), fkShpFont);
    EXPECT_FALSE(library.Font->IsFont());
    EXPECT_TRUE(library.Font->FontName().empty());
    // Above 10, below 3 and modes 0 are what a font without a header reports.
    EXPECT_EQ(library.Font->Above(), 10);
    EXPECT_EQ(library.Font->Below(), 3);
    EXPECT_EQ(library.Font->Modes(), 0);
    ASSERT_EQ(library.Font->Count(), 2);
    EXPECT_EQ(library.Font->GetShape(1)->Number(), 0);
}

TEST(ShpReader, WarnsWhereTheByteCountDiffers) {
    // Shape 65 declares 3 bytes and has 3, so only the header and shape 66 give warnings, in the
    // order of the text. A group counts by its numbers: 1,2,8,(1,1),0 is 6 bytes.
    const TShpReadResult result = ReadShpText("*0,5,F\n10,3,0,0\n*65,3,a\n1,2,0\n\n*66,2,b\n1,2,8,(1,1),0\n");
    ASSERT_EQ(result.Warnings.size(), 2u);
    // A warning carries the line of the head line, not the line where the codes end.
    EXPECT_EQ(result.Warnings[0].Line, 1);
    EXPECT_EQ(result.Warnings[0].Number, 0);
    EXPECT_EQ(result.Warnings[0].DeclaredBytes, 5);
    EXPECT_EQ(result.Warnings[0].ActualBytes, 4);
    EXPECT_EQ(result.Warnings[0].Message, "Line 1: shape 0 declares 5 bytes, 4 follow");
    EXPECT_EQ(result.Warnings[1].Message, "Line 6: shape 66 declares 2 bytes, 6 follow");
    // A wrong count does not reject the shape; it is kept with the bytes that really follow.
    EXPECT_EQ(result.Font->Count(), 2);
}

TEST(ShpReader, ErrorsNameLineAndColumn) {
    // Lines and columns count from 1, and the column is that of the first character of the
    // offending item. Some errors show only later and point back: an unclosed group is reported at
    // its '(' even when the next head line reveals it, and a short header at its own head line.
    // The octant has the range -127..255 instead of -128..255, because the minus takes bit 7 and
    // leaves seven bits for the value.
    const struct {
        std::string Text;
        std::string Message;
    } cases[] = {
        {"", "Line 1, column 1: no shape definition found"},
        {"; only a comment\n\n", "Line 1, column 1: no shape definition found"},
        {"  1,2\n*65,1,a\n0", "Line 1, column 3: code bytes before the first shape's head line"},
        {"*X,1,a", "Line 1, column 2: a shape number or UNIFONT expected"},
        {"*-1,1,a", "Line 1, column 2: a shape number or UNIFONT expected"},
        {"*65;", "Line 1, column 4: ',' expected"},
        {"*65,,a", "Line 1, column 5: unexpected character ','"},
        {"*65,1x", "Line 1, column 6: unexpected character 'x'"},
        {"*70000,1,a", "Line 1, column 2: 70000 is outside 0..65535"},
        {"*1,1,a\n*UNIFONT,6,b", "Line 2, column 2: the UNIFONT header must be the first definition"},
        {"*0,4,a\n1,2\n*65,1,a\n0", "Line 1, column 1: the header holds 2 bytes, at least 3 needed"},
        {"*UNIFONT,6,a\n1,2,3,4", "Line 1, column 1: the header holds 4 bytes, at least 5 needed"},
        {"*65,1,a\n1,300", "Line 2, column 3: 300 is outside -128..255"},
        {"*65,1,a\n-129", "Line 2, column 1: -129 is outside -128..255"},
        {"*65,1,a\n099999999999", "Line 2, column 1: 099999999999 is outside -128..255"},
        {"*65,1,a\n10,(1,-0C3)", "Line 2, column 7: -0C3 is outside -127..255"},
        {"*65,1,a\n1,,2", "Line 2, column 3: a number expected"},
        {"*65,1,a\n,1", "Line 2, column 1: a number expected"},
        {"*65,1,a\n1 2", "Line 2, column 3: ',' expected"},
        {"*65,1,a\n1-", "Line 2, column 2: unexpected character '-'"},
        {"*65,1,a\n1,-", "Line 2, column 4: a number expected"},
        {"*65,1,a\n1,\x01", "Line 2, column 3: unexpected character '\\x01'"},
        {"*65,1,a\n1,0x14", "Line 2, column 4: unexpected character 'x'"},
        {"*65,1,a\n8,(1,(2))", "Line 2, column 6: '(' inside a group"},
        {"*65,1,a\n8,1)", "Line 2, column 4: ')' without '('"},
        {"*65,1,a\n8,(1,)", "Line 2, column 6: a number expected"},
        {"*65,1,a\n8,()", "Line 2, column 4: a number expected"},
        {"*65,1,a\n8(1,2)", "Line 2, column 2: ',' expected"},
        {"*65,1,a\n2,\n8,(1,\n2\n*66,1,b\n0", "Line 3, column 3: '(' not closed"},
        {"*65,1,a\n8,(1,2", "Line 2, column 3: '(' not closed"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadError(c.Text), c.Message) << c.Text;
}

TEST(ShpReader, AHugeNumberIsQuotedShort) {
    // The number is far too long for an integer type, so it must be refused without overflow. The
    // message quotes its first 32 characters and then three dots.
    const std::string message = ReadError("*65,1,a\n" + std::string(100000, '9') + "\n");
    EXPECT_EQ(message, "Line 2, column 1: " + std::string(32, '9') + "... is outside -128..255");
}

// A name the compiled file cannot hold fails where it stands.
TEST(ShpReader, NamesACompiledFileCannotHoldFailWithTheirPlace) {
    // The explicit length is needed: built from the literal alone, the string would end at the
    // inner NUL. The column is that of the NUL itself, one after the a in column 7.
    EXPECT_EQ(ReadError(std::string("*65,1,a\0b\n0\n", 13)), "Line 1, column 8: Shape Name Holds NUL [65]!");
    EXPECT_EQ(ReadError(std::string("*0,4,T\n21,7,0,0\n*66,1,\0\n0\n", 27)),
              "Line 3, column 7: Shape Name Holds NUL [66]!");
    // The UTF-8 mark does not count in the columns: the name starts in column 7, after the six
    // characters *65,2, of the head line.
    EXPECT_EQ(ReadError("\xEF\xBB\xBF*65,2,\xD0\x96\n014,0\n"), "Line 1, column 7: Shape Name Outside the Code Page [65]!");
    // Here the column is where the name starts, 6, though the character that does not fit stands
    // second, in column 7.
    EXPECT_EQ(ReadError("\xEF\xBB\xBF*0,4,x\xD0\x96\n10,3,0,0\n*65,1,a\n0\n"),
              "Line 1, column 6: Shape Name Outside the Code Page [0]!");
}

TEST(ShpReader, RecordsAreLimitedTo65535Bytes) {
    // A name of 4 bytes, its NUL and 65530 code bytes fill a record.
    std::string text = "*1,0,name\n";
    // Each "1," adds one code byte and two columns. After 65530 of them the next number stands in
    // column 2 * 65530 + 1 = 131061.
    for (int i = 0; i < 65530; ++i) text += "1,";
    EXPECT_EQ(ReadShpText(text).Font->GetShape(0)->BytesCount(), 65535);
    EXPECT_EQ(ReadError(text + "1"), "Line 2, column 131061: the shape's record exceeds 65535 bytes");
    // The name alone can break the limit: 65535 characters and the NUL make 65536 bytes before the
    // first code.
    EXPECT_EQ(ReadError("*1,0," + std::string(65535, 'n')), "Line 1, column 6: the shape's record exceeds 65535 bytes");
}

TEST(ShpReader, DefinitionsAreLimitedToWhatALayoutCounts) {
    std::string text;
    // Numbering starts at 1 because a first definition *0 would be read as the header.
    for (int i = 1; i <= 65535; ++i) text.append("*").append(std::to_string(i)).append(",1\n0\n");
    EXPECT_EQ(ReadShpText(text).Font->Count(), 65535);
    EXPECT_EQ(ReadError(text + "*1,1\n0\n"), "Line 131071, column 1: more than 65535 shape definitions");
}

TEST(ShpReader, AnEndlessStreamStopsWithAnError) {
    const std::string zeros = testsupport::TempDir() + "/zeros.shp";
    // /dev/zero never reports an end, so a reader that waits for one would hang or use up memory;
    // it has to stop at a size of its own. The link must not exist yet, as create_symlink throws
    // if the path is taken.
    std::filesystem::create_symlink("/dev/zero", zeros);
    try {
        ReadShpFile(zeros);
        ADD_FAILURE() << "no error";
    } catch (const EShxError& e) {
        EXPECT_EQ(std::string(e.what()), "Error Reading File \"" + zeros + "\": File too large!");
    }
}

TEST(ShpReader, ReadsFiles) {
    const std::string path = testsupport::WriteTempFile("small.shp", "*0,4,Small\r\n21,7,2,0\r\n*65,1,a\r\n0\r\n");
    const TShpReadResult result = ReadShpFile(path);
    EXPECT_EQ(result.Font->FontFileName(), path);
    EXPECT_EQ(result.Font->FontName(), u"Small");
    EXPECT_EQ(result.Font->Count(), 1);
    const std::string absent = testsupport::TempDir() + "/absent.shp";
    try {
        ReadShpFile(absent);
        ADD_FAILURE() << "no error";
    } catch (const EShxError& e) {
        EXPECT_EQ(std::string(e.what()), "Error Reading File \"" + absent + "\": No such file or directory!");
    }
    try {
        // A directory exists but cannot be read as a file. Only the system's wording within the
        // message is checked.
        ReadShpFile(testsupport::TempDir());
        ADD_FAILURE() << "no error";
    } catch (const EShxError& e) {
        EXPECT_NE(std::string(e.what()).find("Is a directory"), std::string::npos) << e.what();
    }
}

// ---- our own export read back ----

TEST(ShpRoundTrip, BuilderFixtures) {
    for (const auto& [name, bytes] : Fixtures()) {
        auto font = LoadShx(name, bytes);
        ExpectRoundTrip(*font, name);
    }
}

TEST(ShpRoundTrip, ThroughTheFile) {
    auto font = LoadShx("file-trip.shx", Fixtures().front().second);
    const std::string path = testsupport::TempDir() + "/file-trip.shp";
    font->ExportToShpFile(path);
    // The temporary result lives until the call has returned, so the reference to its font stays
    // valid during the comparison.
    ExpectSameFont(*font, *ReadShpFile(path).Font, "file");
}

TEST(ShpRoundTrip, CorpusFonts) {
    REQUIRE_CORPUS();
    for (const char* name : {"iso3098.shx", "kst32b.shx", "ISO3098B.SHX"}) {
        TShxFont font;
        font.LoadFromFile(testsupport::CorpusFile(name));
        ExpectRoundTrip(font, name);
    }
}

TEST(ShpRoundTrip, OctantBit3IsNotWritten) {
    // 10,(1,043) is written for 4Bh as for 43h: the bit means nothing to
    // the arc, and the text has no place for it.
    auto font = LoadShx("bit3.shx", testsupport::BuildShx(TLayout::Shapes10, {TShapeSpec(1, "a", {10, 1, 0x4B, 0})}));
    // 4Bh and 43h differ only in 08h, bit 3. This font does not come back byte for byte, so
    // ExpectRoundTrip would fail on it; fixtures passed to that function must keep the bit clear
    // in their octants.
    EXPECT_EQ(CodeBytes(*ReadShpText(font->GetShpFileText()).Font->GetShape(0)), (TBytes{10, 1, 0x43, 0}));
}

// ---- the authors' sources of the real fonts ----

namespace {

struct TSourceMatch {
    int Shapes = 0;   // shapes in the source
    int Matching = 0; // of them, with the code bytes of the compiled shape of that number
};

// Checks the header values here and leaves the shape counts to the caller, which decides how many
// must match. The font names are not compared.
TSourceMatch CompareSource(const char* ASource, const char* ACompiled) {
    const TShpReadResult source = ReadShpFile(testsupport::CorpusFile(ASource));
    TShxFont compiled;
    compiled.LoadFromFile(testsupport::CorpusFile(ACompiled));
    EXPECT_EQ(source.Font->FontKind(), compiled.FontKind()) << ASource;
    EXPECT_EQ(source.Font->Above(), compiled.Above()) << ASource;
    EXPECT_EQ(source.Font->Below(), compiled.Below()) << ASource;
    EXPECT_EQ(source.Font->Modes(), compiled.Modes()) << ASource;
    EXPECT_TRUE(source.Warnings.empty()) << ASource << ": " << source.Warnings.front().Message;
    TSourceMatch match;
    match.Shapes = source.Font->Count();
    for (int i = 0; i < source.Font->Count(); ++i) {
        const TShxShape& shape = *source.Font->GetShape(i);
        // Looks the shape up by number, not by position, so the two fonts may list their shapes in
        // different orders. A number the compiled font lacks gives a negative index and counts as
        // not matching.
        const int index = compiled.GetShapeIndex(shape.Number());
        if (index >= 0 && CodeBytes(*compiled.GetShape(index)) == CodeBytes(shape)) ++match.Matching;
    }
    return match;
}

}  // namespace

TEST(ShpSources, AuthorsSourcesMatchTheCompiledFonts) {
    REQUIRE_CORPUS();
    // The first element is spelled as std::pair so that the element type of the list can be
    // deduced; the braces of the second then convert to it.
    for (const auto& [source, compiled] : {std::pair{"iso3098.shp", "iso3098.shx"}, {"kst32b.shp", "kst32b.shx"}}) {
        const TSourceMatch match = CompareSource(source, compiled);
        TShxFont font;
        font.LoadFromFile(testsupport::CorpusFile(compiled));
        // Needed beside the next check: matching shapes alone would also pass if the source lacked
        // some shapes of the compiled font.
        EXPECT_EQ(match.Shapes, font.Count()) << source;
        EXPECT_EQ(match.Matching, match.Shapes) << source;
    }
}

TEST(ShpSources, OtherEditionOfIso3098B) {
    REQUIRE_CORPUS();
    // The source is the 20/09/88 edition, the compiled font the 21-Aug-89
    // one, which has more shapes.
    const TSourceMatch match = CompareSource("ISO3098B.SHP", "ISO3098B.SHX");
    std::cout << "ISO3098B.SHP: " << match.Matching << " of its " << match.Shapes
              << " shapes have the code bytes of ISO3098B.SHX\n";
    // The number of matches is printed, not fixed. The checks only make sure that shapes were read
    // and that the two counts are consistent.
    EXPECT_GT(match.Shapes, 0);
    EXPECT_LE(match.Matching, match.Shapes);
}
