// Big fonts written: the .shx layout with its hash-placed index, the .shp
// source with its *BIGFONT line, definition texts of big-font shapes, and
// the round trips file -> source -> file.
#include <gtest/gtest.h>

#include "BigFontFixtures.h"
#include "Errors.h"
#include "Font.h"
#include "ShpReader.h"
#include "ShxWriter.h"
#include "TestFont.h"
#include "Text.h"

using namespace shxfont;
using namespace testsupport;

namespace {

std::unique_ptr<TShxFont> LoadBig(const std::string& ABytes) {
    auto font = std::make_unique<TShxFont>();
    EXPECT_EQ(LoadBigFontError(*font, ABytes), "");
    return font;
}

uint16_t U16At(const std::string& ABytes, size_t AAt) {
    return static_cast<uint16_t>(static_cast<uint8_t>(ABytes[AAt]) | static_cast<uint8_t>(ABytes[AAt + 1]) << 8);
}

// A reader that looks numbers up by the hash: from the home slot forward
// until the number or an empty slot, at most once round the table.
bool FoundByHash(const std::string& ABytes, size_t ARanges, uint16_t ANumber) {
    const size_t slots = U16At(ABytes, 27);
    const size_t index = BigFontIndexOffset(ARanges);
    size_t slot = BigFontHomeSlot(ANumber, slots);
    for (size_t probes = 0; probes < slots; ++probes, slot = (slot + 1) % slots) {
        const size_t at = index + 8 * slot;
        const bool empty = ABytes.compare(at, 8, std::string(8, '\0')) == 0;
        if (empty) return false;
        if (U16At(ABytes, at) == ANumber) return true;
    }
    return false;
}

std::string Definition(TShxFont& AFont, const std::vector<uint8_t>& ACode, uint16_t ANumber = 0x8140) {
    TShxShape& shape = AddShape(AFont, ANumber, ACode);
    return Utf16ToUtf8(shape.GetGlyphDefinition(AFont.MaxStrLen()));
}

}  // namespace

TEST(BigFontWriter, WorkedExampleCompilesByteForByte) {
    const std::string expected = BuildBigFont(WorkedBigFont());
    const TShpReadResult source = ReadShpText(WorkedBigFontSource());
    EXPECT_TRUE(source.Warnings.empty());
    EXPECT_EQ(source.Font->FontKind(), fkBigFont);
    EXPECT_EQ(source.Font->IndexSize(), 7);
    EXPECT_EQ(HexOf(BigFontFileBytes(*source.Font)), HexOf(expected));
    // Read and written again, the file is the same.
    EXPECT_EQ(HexOf(BigFontFileBytes(*LoadBig(expected))), HexOf(expected));
}

TEST(BigFontWriter, ExportReadsBackAndCompilesToTheSameFile) {
    const std::string bytes = BuildBigFont(WorkedBigFont());
    auto font = LoadBig(bytes);
    const std::string text = font->GetShpFileText();
    EXPECT_EQ(text, WorkedBigFontSource());
    const TShpReadResult back = ReadShpText(text);
    EXPECT_EQ(HexOf(BigFontFileBytes(*back.Font)), HexOf(bytes));
    // The file written through the font's own save is the same too.
    const std::string path = TempDir() + "/saved.shx";
    back.Font->SaveToShxFile(path);
    EXPECT_EQ(HexOf(ReadFileBytes(path)), HexOf(bytes));
}

// An odd font record, a GB-like font with above 0 and code-page names, an
// extended font and records whose last byte is no end code: all come back
// byte for byte through the source text.
TEST(BigFontWriter, RealFontPatternsRoundTripByteForByte) {
    TBigFontSpec gb;
    gb.Ranges = {{0xA1, 0xFE}};
    gb.Shapes = {HeaderShape("", {0, 64, 2, 0}),
                 Shape(0x8E, "\xC6\xF0", {4, 9, 3, 102, 8, 7, 0xF8, 0}),
                 Shape(0xD6D0, "\xD6\xD0", {7, 0x8E, 5, 0x44, 6, 14, 8, 0, 0xFB, 2, 0x80, 0xC6}),
                 Shape(0xB0A1, "", {2, 0x14, 0, 0x24, 8, 1}),  // an early 0, then a cut-off code
                 Shape(0x0D, "", {6, 0})};
    gb.Slots = 13;
    TBigFontSpec extended;
    extended.Ranges = {{0x81, 0x9F}, {0xE0, 0xFC}, {0xFD, 0xFE}};
    extended.Slots = 5;
    extended.Shapes = {HeaderShape("ext", {15, 0, 2, 14, 0}), Shape(0xFD01, "", {2, 0x10, 1, 0xF4, 0}),
                       Shape(0x889F, "", {7, 0, 0xFD, 0x01, 0, 0, 7, 15, 7, 0, 0xFD, 0x01, 7, 0, 7, 15, 2, 0x12, 0})};
    for (const TBigFontSpec& spec : {gb, extended}) {
        const std::string bytes = BuildBigFont(spec);
        auto font = LoadBig(bytes);
        const TShpReadResult back = ReadShpText(font->GetShpFileText());
        EXPECT_EQ(HexOf(BigFontFileBytes(*back.Font)), HexOf(bytes)) << font->GetShpFileText();
    }
}

TEST(BigFontWriter, IndexPlacesByTheHashWithCollisionsAndWrapAround) {
    // 30 shapes whose homes crowd the last slots of a 37-slot index, and a
    // table left with exactly one empty slot.
    for (const auto& [count, slots] : {std::pair<int, int>{30, 37}, {35, 37}}) {
        TShxFont font;
        const std::string source = "*BIGFONT 1,1,081,09F\r\n*0,4,crowd\r\n10,2,0,0\r\n";
        TShpReadResult read = ReadShpText(source);
        TShxFont& f = *read.Font;
        for (int i = 0; i < count; ++i) {
            // Numbers whose stored bytes read high byte first are 36 + 37k:
            // every home is slot 36, the last.
            const unsigned key = 36 + 37u * static_cast<unsigned>(i);
            AddShape(f, static_cast<uint16_t>((key & 0xFF) << 8 | key >> 8), {0x14, 0});
        }
        // The estimate asks for too few slots: the writer takes its own.
        EXPECT_EQ(BigFontSlotsFor(1), 2);
        const std::vector<uint8_t> record = f.FontRecord();
        f.SetBigFontHeader(f.EscapeRanges(), static_cast<uint16_t>(slots), record.data(), record.size());
        const std::string bytes = BigFontFileBytes(f);
        EXPECT_EQ(U16At(bytes, 27), slots);
        for (int i = 0; i < f.Count(); ++i) EXPECT_TRUE(FoundByHash(bytes, 1, f.GetShape(i)->Number())) << i;
        EXPECT_TRUE(FoundByHash(bytes, 1, 0));
        EXPECT_FALSE(FoundByHash(bytes, 1, 0x8140));
        // The first of them takes the last slot, the next ones wrap round
        // past shape 0 in slot 0.
        EXPECT_EQ(U16At(bytes, BigFontIndexOffset(1) + 8 * 36), f.GetShape(0)->Number());
        EXPECT_EQ(U16At(bytes, BigFontIndexOffset(1) + 8 * 1), f.GetShape(1)->Number());
        auto back = LoadBig(bytes);
        EXPECT_EQ(back->Count(), count);
        EXPECT_EQ(HexOf(BigFontFileBytes(*back)), HexOf(bytes));
    }
}

TEST(BigFontWriter, IndexSizeFollowsTheEstimateAndComesBackFromIt) {
    EXPECT_EQ(BigFontSlotsFor(2350), 3299);
    EXPECT_EQ(BigFontSlotsFor(5), 7);
    EXPECT_EQ(BigFontSlotsFor(0), 2);
    EXPECT_EQ(BigFontSlotsFor(65535), 65521);
    for (unsigned slots = 2; slots <= 65521; ++slots) {
        bool prime = true;
        for (unsigned d = 2; d * d <= slots && prime; ++d) prime = slots % d != 0;
        if (prime) ASSERT_EQ(BigFontSlotsFor(BigFontEstimateFor(static_cast<uint16_t>(slots))), slots);
    }
}

TEST(BigFontWriter, TooFewSlotsGiveAPrimeTableWithRoomAndTooManyShapesFail) {
    TShpReadResult read = ReadShpText("*BIGFONT 1,1,081,09F\r\n*0,4,x\r\n8,0,0,0\r\n*08140,2\r\n014,0\r\n*08141,2\r\n014,0\r\n");
    const std::string bytes = BigFontFileBytes(*read.Font);
    EXPECT_EQ(U16At(bytes, 27), 5);  // 3 records: the smallest prime not below 4.2
    TShxFont many;
    many.SetBigFontHeader({}, 0, nullptr, 0);
    for (int i = 1; i <= 65534; ++i) AddShape(many, static_cast<uint16_t>(i), {0});
    EXPECT_EQ(ErrorOf([&] { BigFontFileBytes(many); }), "Too Many Shapes [65535, 65534]!");
    many.Delete(0);
    const std::string full = BigFontFileBytes(many);
    EXPECT_EQ(U16At(full, 27), 65535);
}

struct TDefinitionCase {
    const char* Title;
    bool Extended;
    std::vector<uint8_t> Code;
    const char* Text;
};

TEST(BigFontDefinition, CodesOfBigFontShapes) {
    const TDefinitionCase cases[] = {
        {"one-byte subshape", false, {7, 0x8E, 0x14, 0}, "*08140,4\r\n7,142,014,0"},
        {"two-byte subshape in a normal font", false, {7, 0, 0x8F, 0x01, 0}, "*08140,5\r\n7,0,08F01,0"},
        {"primitive in an extended font", true, {7, 0, 0xFD, 0x01, 0, 3, 14, 15, 0}, "*08140,9\r\n7,0,0FD01,0,3,14,15,0"},
        {"no end code", false, {2, 0x80, 0xC6}, "*08140,3\r\n2,080,0C6,"},
        {"cut-off displacement", false, {0x14, 8, 1}, "*08140,3\r\n014,8,1,"},
        {"cut-off primitive", true, {7, 0, 0xFD, 0x01, 0}, "*08140,5\r\n7,0,253,1,0,"},
        {"arguments on the last byte", false, {8, 1, 2}, "*08140,3\r\n8,(1,2),"},
        {"pairs ending on the last byte", false, {9, 1, 2, 0, 0}, "*08140,5\r\n9,(1,2),(0,0),"},
        {"cut-off pairs", false, {9, 1, 2, 0}, "*08140,4\r\n9,1,2,0,"},
        {"bulges ending on the last byte", false, {13, 1, 2, 3, 0, 0}, "*08140,6\r\n13,(1,2,3),(0,0),"},
        {"early end code", false, {0x14, 0, 7, 3, 0}, "*08140,5\r\n014,0,7,3,0"},
        {"vertical only", false, {14, 8, 0, 0xF1, 0}, "*08140,5\r\n14,8,(0,-15),0"},
    };
    for (const TDefinitionCase& c : cases) {
        SCOPED_TRACE(c.Title);
        TShxFont font;
        const std::vector<uint8_t> record = c.Extended ? std::vector<uint8_t>{15, 0, 2, 14, 0} : std::vector<uint8_t>{8, 0, 0, 0};
        font.SetBigFontHeader({{0x81, 0x9F}}, 7, record.data(), record.size());
        EXPECT_EQ(Definition(font, c.Code), c.Text);
        // The text reads back to the same bytes.
        const TShpReadResult back = ReadShpText(std::string(c.Extended ? "*BIGFONT 1,0\r\n*0,5,\r\n15,0,2,14,0\r\n"
                                                                         : "*BIGFONT 1,0\r\n*0,4,\r\n8,0,0,0\r\n") +
                                                c.Text + "\r\n");
        ASSERT_EQ(back.Font->Count(), 1);
        EXPECT_EQ(Codes(*back.Font->GetShape(0)), c.Code);
    }
    TShxFont font;
    font.SetBigFontHeader({}, 7, nullptr, 0);
    EXPECT_EQ(Definition(font, {0x14, 0}, 0x41), "*65,2\r\n014,0");
    TCodeArray codes;
    font.SetBigFontHeader({}, 7, std::vector<uint8_t>{15, 0, 2, 14, 0}.data(), 5);
    AddShape(font, 1, {7, 0, 0xFD, 0x01, 2, 1, 8, 8, 0}).GetIncludedCodes(&codes);
    EXPECT_TRUE(codes[7]);
    EXPECT_FALSE(codes[1]);
    EXPECT_FALSE(codes[2]);
    EXPECT_FALSE(codes[8]);
}

TEST(BigFontSource, BigFontLineAndPrimitiveNumbers) {
    const TShpReadResult read = ReadShpText(
        "; an extended big font\r\n"
        "*BIGFONT 2350, 3, 081,09F, 0E0,0FC, 0FD,0FE ; three ranges\r\n"
        "*0,5,ext\r\n"
        "15,0,2,14,0\r\n"
        "*0889F,30,name\r\n"
        "7,0,08F01,0,0,8,16,\r\n"      // one 16-bit token
        "7,0,08F,01,1,2,3,4,\r\n"      // two byte tokens
        "7,0,36609,5,6,7,8,\r\n"       // a decimal primitive number
        "10,(1,-043),0\r\n");
    ASSERT_EQ(read.Warnings.size(), 1u);
    EXPECT_EQ(read.Warnings[0].Message, "Line 5: shape 34975 declares 30 bytes, 28 follow");
    const TShxFont& font = *read.Font;
    EXPECT_EQ(font.FontKind(), fkBigFont);
    EXPECT_TRUE(font.IsExtended());
    EXPECT_EQ(font.CharHeight(), 15);
    EXPECT_EQ(font.CharWidth(), 14);
    EXPECT_EQ(font.Above(), 15);
    EXPECT_EQ(font.FontName(), u"ext");
    EXPECT_EQ(font.IndexSize(), 3299);
    ASSERT_EQ(font.EscapeRanges().size(), 3u);
    EXPECT_EQ(font.EscapeRanges()[2].First, 0xFD);
    EXPECT_EQ(Codes(*font.GetShape(0)),
              (std::vector<uint8_t>{7, 0, 0x8F, 1, 0, 0, 8, 16, 7, 0, 0x8F, 1, 1, 2, 3, 4, 7, 0, 0x8F, 1, 5, 6, 7, 8,
                                    10, 1, 0xC3, 0}));
}

TEST(BigFontSource, FaultsOfTheBigFontLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"*0,4,x\r\n8,0,0,0\r\n*BIGFONT 1,0\r\n", "Line 3, column 2: the BIGFONT line must be the first definition"},
        {"*BIGFONT 1,1,081\r\n*0,4,x\r\n8,0,0,0\r\n",
         "Line 1, column 17: BIGFONT takes a character estimate, a range count and the ranges' first and last bytes"},
        {"*BIGFONT 1,0,x\r\n", "Line 1, column 14: unexpected character 'x'"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(ErrorOf([&] { ReadShpText(text); }), message) << text;
    // A source without a font record is a big font of 8 units.
    const TShpReadResult bare = ReadShpText("*BIGFONT 1,0\r\n*08140,2\r\n014,0\r\n");
    EXPECT_EQ(bare.Font->Above(), 8);
    EXPECT_EQ(bare.Font->Count(), 1);
}
