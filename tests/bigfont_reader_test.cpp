// The big-font reader: the layout byte for byte, the hash-placed index,
// both font records, and every damaged file ending with one of the
// reader's messages or a warning.
#include <gtest/gtest.h>

#include "Errors.h"
#include "Font.h"
#include "BigFontFixtures.h"
#include "ShxBuilder.h"
#include "TestFont.h"

using namespace shxfont;
using namespace testsupport;

namespace {

// The one switch that lets the loader take big fonts. It is the default for the helpers below, so
// a test that wants the refusal has to pass TLoadOptions{} itself.
const TLoadOptions kBigFonts{true};

// Gives the message of a failed load, or an empty string when the load goes through. The bytes
// come from memory, and the path is what FontFileName() reports afterwards.
std::string LoadError(TShxFont& AFont, const std::string& ABytes, const TLoadOptions& AOptions = kBigFonts) {
    return ErrorOf([&] {
        AFont.LoadFromBytes(reinterpret_cast<const uint8_t*>(ABytes.data()), ABytes.size(), "dir/demo.shx", AOptions);
    });
}

// ASSERT_EQ needs a void function and leaves only this helper: after a failed load the calling
// test still runs on and reports its own mismatches too.
void Load(TShxFont& AFont, const std::string& ABytes) { ASSERT_EQ(LoadError(AFont, ABytes), ""); }

// Returned by value, so a test can change slots, offsets or names in its own copy before building
// the file.
TBigFontSpec WorkedExample() { return WorkedBigFont(); }

}  // namespace

TEST(BigFontReader, WorkedExampleByteForByte) {
    // With 7 slots the homes are K mod 7, K being the number's stored bytes read high byte first.
    // 8140h (K 4081h) has home 0, taken by shape 0, and goes to 1. 41h (K 4100h) has home 1, now
    // taken, and goes to 2. 8141h (K 4181h) goes straight to 4.
    const std::string bytes = BuildBigFont(WorkedExample());
    // The signature with its 1Ah takes 25 bytes, the three header words 6 and the two ranges 8, so
    // the index starts at 39. Its 7 slots of 8 bytes end at 95 (5Fh), the offset of shape 0's
    // record. An entry is number, length and a four-byte offset, low byte first. The records of 9,
    // 4, 7 and 5 bytes bring the file to 120.
    const std::string expected =
        HexOf("AutoCAD-86") + "20626967666f6e7420312e300d0a1a" + "080007000200" + "81009f00e000fc00" +
        "000009005f000000" + "4081040068000000" + "4100050073000000" + "0000000000000000" +
        "418107006c000000" + "0000000000000000" + "0000000000000000" + "64656d6f0008000000" + "00028000" +
        "000144028c1000" + "0001840200";
    EXPECT_EQ(HexOf(bytes), expected);

    TShxFont font;
    Load(font, bytes);
    EXPECT_EQ(font.FontKind(), fkBigFont);
    EXPECT_TRUE(font.IsFont());
    EXPECT_EQ(font.FontName(), u"demo");
    EXPECT_EQ(font.FontFileName(), "dir/demo.shx");
    EXPECT_EQ(font.Above(), 8);
    EXPECT_EQ(font.Below(), 0);
    EXPECT_EQ(font.Modes(), 0);
    EXPECT_FALSE(font.IsExtended());
    EXPECT_EQ(font.IndexSize(), 7);
    ASSERT_EQ(font.EscapeRanges().size(), 2u);
    EXPECT_EQ(font.EscapeRanges()[1].First, 0xE0);
    EXPECT_EQ(font.EscapeRanges()[1].Last, 0xFC);
    EXPECT_TRUE(font.IsLeadByte(0x81));
    // FCh is the last byte of the second range: both ends of a range belong to it. A0h below lies
    // in the gap between the two ranges.
    EXPECT_TRUE(font.IsLeadByte(0xFC));
    EXPECT_FALSE(font.IsLeadByte(0xA0));
    EXPECT_FALSE(font.IsLeadByte(0x41));
    EXPECT_EQ(font.FontRecord(), (std::vector<uint8_t>{8, 0, 0, 0}));
    EXPECT_TRUE(font.LoadWarnings().empty());
    // Record order, not slot order or number order.
    ASSERT_EQ(font.Count(), 3);
    // The offsets 104, 108 and 115 decide the order. By slot 41h would come second, by number it
    // would come first. Shape 0 is the font's header and is not counted.
    EXPECT_EQ(font.GetShape(0)->Number(), 0x8140);
    EXPECT_EQ(font.GetShape(1)->Number(), 0x8141);
    EXPECT_EQ(font.GetShape(2)->Number(), 0x41);
    EXPECT_EQ(Codes(*font.GetShape(1)), (std::vector<uint8_t>{1, 0x44, 2, 0x8C, 0x10, 0}));
    // One more than the six codes: the count covers the whole record, here with the NUL that ends
    // the empty name.
    EXPECT_EQ(font.GetShape(1)->BytesCount(), 7);
    EXPECT_EQ(font.GetShapeIndex(0x41), 2);
    EXPECT_EQ(font.GetShapeIndex(0x8141), 1);
}

TEST(BigFontReader, WithoutTheOptionBigFontsAreRefusedAsBefore) {
    const std::string bytes = BuildBigFont(WorkedExample());
    TShxFont font;
    EXPECT_EQ(LoadError(font, bytes, TLoadOptions{}), "BigFont is not support!");
    EXPECT_EQ(ErrorOf([&] { font.LoadFromFile(WriteTempFile("demo.shx", bytes)); }), "BigFont is not support!");
    // The same object takes the file after two refusals, so a refused load leaves nothing behind
    // that blocks the next one.
    ASSERT_TRUE(font.LoadFromFile(WriteTempFile("demo.shx", bytes), kBigFonts));
    EXPECT_EQ(font.Count(), 3);
}

// Homes in 5 slots: 0 -> 0; 0100h (K 1) -> 1; 0600h (K 6) -> 1, taken ->
// 2; 0400h (K 4) -> 4; 0900h (K 9) -> 4, taken, wraps past the end and the
// taken slots 0, 1 and 2 -> 3. One slot stays empty only when a shape is
// left out, so here the table is full.
TEST(BigFontReader, CollisionsProbeForwardAndWrapAround) {
    TBigFontSpec spec;
    spec.Ranges = {{0x80, 0xFF}};
    spec.Shapes = {HeaderShape("", {10, 2, 0, 0}), Shape(0x0100, "", {0x14, 0}), Shape(0x0600, "", {0x24, 0}),
                   Shape(0x0400, "", {0x34, 0}), Shape(0x0900, "", {0x44, 0})};
    spec.Slots = 5;
    const std::string bytes = BuildBigFont(spec);
    // Reads the number straight from the built file, so the placing is checked apart from the
    // reader. A plain char may be signed; without the casts to uint8_t a byte of 80h or more would
    // spread its sign bits over the other byte.
    auto slotNumber = [&](size_t ASlot) {
        const size_t at = BigFontIndexOffset(1) + 8 * ASlot;
        return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
    };
    // An empty slot would read 0 here as well. That shape 0 really stands in it follows from the
    // load below, which fails for a font without shape 0.
    EXPECT_EQ(slotNumber(0), 0);
    EXPECT_EQ(slotNumber(1), 0x0100);
    EXPECT_EQ(slotNumber(2), 0x0600);
    EXPECT_EQ(slotNumber(3), 0x0900);
    EXPECT_EQ(slotNumber(4), 0x0400);
    TShxFont font;
    Load(font, bytes);
    ASSERT_EQ(font.Count(), 4);
    const uint16_t numbers[] = {0x0100, 0x0600, 0x0400, 0x0900};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(font.GetShape(i)->Number(), numbers[i]);
        // Each glyph starts with a different vector, which ties the codes to their number: 0900h,
        // moved to slot 3 but last in record order, must give 14h + 30h = 44h.
        EXPECT_EQ(font.GetShape(i)->GetGlyph(0), 0x14 + 0x10 * i);
    }
}

TEST(BigFontReader, EmptySlotsAreSkippedAndRecordsKeepTheirOrder) {
    TBigFontSpec spec;
    spec.Ranges = {{0xA1, 0xFE}};
    spec.Shapes = {HeaderShape("gb", {0, 64, 2, 0}), Shape(0xD6D0, "\xD6\xD0", {0x14, 0}), Shape(0x8E, "", {2, 0}),
                   Shape(0xB0A1, "hz", {0x24, 0}), Shape(0x0D, "", {6, 0})};
    // Five records in 11 slots leave six empty ones, which must add neither shapes nor warnings.
    spec.Slots = 11;
    TShxFont font;
    Load(font, BuildBigFont(spec));
    ASSERT_EQ(font.Count(), 4);
    EXPECT_EQ(font.GetShape(0)->Number(), 0xD6D0);
    EXPECT_EQ(font.GetShape(0)->Name(), u"\u00D6\u00D0");  // 8-bit text, never code
    EXPECT_EQ(Codes(*font.GetShape(0)), (std::vector<uint8_t>{0x14, 0}));
    EXPECT_EQ(font.GetShape(1)->Number(), 0x8E);
    EXPECT_EQ(font.GetShape(2)->Name(), u"hz");
    EXPECT_EQ(Codes(*font.GetShape(2)), (std::vector<uint8_t>{0x24, 0}));
    EXPECT_EQ(font.GetShape(3)->Number(), 0x0D);
    EXPECT_EQ(font.IndexSize(), 11);
    // The GB font record: above 0 reads as 8, below 64, dual orientation.
    EXPECT_EQ(font.Above(), 8);
    EXPECT_EQ(font.Below(), 64);
    EXPECT_EQ(font.Modes(), 2);
    EXPECT_FALSE(font.IsExtended());
    // The record keeps its raw 0 although Above() gives 8. Writing the font can then give back the
    // same bytes.
    EXPECT_EQ(font.FontRecord(), (std::vector<uint8_t>{0, 64, 2, 0}));
    EXPECT_EQ(font.LoadWarnings(), (std::vector<std::string>{"the font record gives above 0: read as 8"}));
}

// The record's length picks the form: 3 or 4 bytes give a normal font, 5 or 6 an extended one. In
// an extended record the first byte is both Above and Height and the fourth is Width; in a normal
// font Height and Width stay 0. Name becomes part of the test's name, so it may hold only letters,
// digits and underscores.
struct TFontRecordCase {
    const char* Name;
    std::vector<uint8_t> Record;
    bool Extended;
    int Above, Below, Modes, Height, Width;
    std::vector<std::string> Warnings;
};

class BigFontRecord : public ::testing::TestWithParam<TFontRecordCase> {};

TEST_P(BigFontRecord, GivesTheHeaderValues) {
    const TFontRecordCase& c = GetParam();
    TBigFontSpec spec;
    spec.Ranges = {{0x81, 0x9F}};
    spec.Shapes = {HeaderShape("f", c.Record), Shape(0x8140, "", {0x14, 0})};
    TShxFont font;
    Load(font, BuildBigFont(spec));
    EXPECT_EQ(font.IsExtended(), c.Extended);
    EXPECT_EQ(font.Above(), c.Above);
    EXPECT_EQ(font.Below(), c.Below);
    EXPECT_EQ(font.Modes(), c.Modes);
    EXPECT_EQ(font.CharHeight(), c.Height);
    EXPECT_EQ(font.CharWidth(), c.Width);
    // Kept at its own length, even when that is 3 or 6 bytes and the values above come from a
    // filled-up or partly unused record.
    EXPECT_EQ(font.FontRecord(), c.Record);
    EXPECT_EQ(font.LoadWarnings(), c.Warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BigFontRecord,
    ::testing::Values(
        TFontRecordCase{"normal", {96, 0, 2, 0}, false, 96, 0, 2, 0, 0, {}},
        TFontRecordCase{"extended", {15, 0, 2, 14, 0}, true, 15, 0, 2, 15, 14, {}},
        TFontRecordCase{"above0", {0, 64, 2, 0}, false, 8, 64, 2, 0, 0, {"the font record gives above 0: read as 8"}},
        TFontRecordCase{"short",
                        {21, 7, 0},
                        false,
                        21,
                        7,
                        0,
                        0,
                        0,
                        {"the font record holds 3 bytes after its name, not 4 or 5: missing bytes read as 0"}},
        TFontRecordCase{"long",
                        {15, 0, 0, 14, 0, 0},
                        true,
                        15,
                        0,
                        0,
                        15,
                        14,
                        {"the font record holds 6 bytes after its name, not 4 or 5: missing bytes read as 0"}}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST(BigFontReader, HeaderWordsReadUnsignedAndAnOddEntrySizeIsToldNotTrusted) {
    TBigFontSpec spec = WorkedExample();
    // Read as signed, 40009 would be -25527. The index alone takes 320072 bytes, so the records
    // also start far beyond what a 16-bit offset could reach.
    spec.Slots = 40009;  // beyond the signed 16-bit range
    // An odd entry size costs only a warning: the three shapes still load.
    spec.EntrySize = 9;
    TShxFont font;
    Load(font, BuildBigFont(spec));
    EXPECT_EQ(font.IndexSize(), 40009);
    EXPECT_EQ(font.Count(), 3);
    EXPECT_EQ(font.LoadWarnings(), (std::vector<std::string>{"the index entry size is 9, not 8"}));
}

TEST(BigFontReader, EntriesBeyondTheFileAndDuplicatesAreLeftOutAndTold) {
    TBigFontSpec spec = WorkedExample();
    spec.Shapes.push_back(Shape(0x8140, "", {0x44, 0}));  // a second 8140h
    spec.Slots = 11;
    // The key is the position in Shapes, where 0 is the font header and 2 is 8141h; the value
    // replaces the offset written in its index entry. The record itself still counts in the file's
    // size: 39 + 88 for the index + 28 for the records = 155.
    spec.Offsets = {{2, 5000}};  // 8141h's record lies beyond the file
    TShxFont font;
    Load(font, BuildBigFont(spec));
    ASSERT_EQ(font.Count(), 2);
    EXPECT_EQ(font.GetShape(0)->Number(), 0x8140);
    // The codes of the first 8140h; the second one's would be 44h, 0.
    EXPECT_EQ(Codes(*font.GetShape(0)), (std::vector<uint8_t>{2, 0x80, 0}));
    EXPECT_EQ(font.GetShape(1)->Number(), 0x41);
    // Homes in 11 slots: 8140h (K 4081h) -> 2, 8141h -> 5, 41h -> 8, the
    // second 8140h -> 2, taken -> 3.
    EXPECT_EQ(font.LoadWarnings(),
              (std::vector<std::string>{
                  "index slot 3: shape 33088 again: the first, in slot 2, is kept",
                  "index slot 5: shape 33089's record (offset 5000, 7 bytes) ends beyond the file's 155 bytes: left out"}));
}

TEST(BigFontReader, RecordWithoutNulIsAllName) {
    TBigFontSpec spec = WorkedExample();
    // The last argument leaves out the NUL. This is also the last record of the file, so a search
    // for the NUL that did not stop at the record's end would run out of the data.
    spec.Shapes[3] = TShapeSpec(0x41, "ABC", {}, true);
    TShxFont font;
    Load(font, BuildBigFont(spec));
    EXPECT_EQ(font.GetShape(2)->Name(), u"ABC");
    EXPECT_EQ(font.GetShape(2)->GlyphLength(), 0);
}

struct TDamagedCase {
    const char* Name;
    std::string Bytes;
    std::string Message;
};

class DamagedBigFont : public ::testing::TestWithParam<TDamagedCase> {};

TEST_P(DamagedBigFont, FailsWithItsMessageAndKeepsThePreviousFont) {
    TShxFont font;
    // A good font goes in first, so that the checks after the failure can tell an untouched font
    // from a cleared or half-filled one. The loader must therefore replace the old contents only
    // once the new file has passed.
    Load(font, BuildBigFont(WorkedExample()));
    EXPECT_EQ(LoadError(font, GetParam().Bytes), GetParam().Message);
    EXPECT_EQ(font.FontKind(), fkBigFont);
    EXPECT_EQ(font.Count(), 3);
    EXPECT_EQ(font.FontName(), u"demo");
}

std::vector<TDamagedCase> DamagedCases() {
    const std::string whole = BuildBigFont(WorkedExample());
    TBigFontSpec noHeader = WorkedExample();
    // One slot for each shape in the order of Shapes, -1 leaving it out of the index. The other
    // three keep the slots they have in the worked example, so only shape 0 is lost.
    noHeader.SlotOf = {-1, 1, 4, 2};
    TBigFontSpec headerOutside = WorkedExample();
    // The offset itself lies inside the 120 bytes, but the 9-byte record would end at 128. The
    // entry is left out, and the load then fails as if shape 0 had never been there.
    headerOutside.Offsets = {{0, 119}};
    // 82 bytes without a 1Ah: long enough to pass the 32-byte minimum, so the load gets as far as
    // looking for the signature's end.
    std::string unended = "AutoCAD-86 bigfont 1.0" + std::string(60, ' ');
    // The pairs in the messages are bytes found and bytes needed. Cut at 37, the ranges that start
    // at 31 have 6 of 8; cut at 90, the index that starts at 39 has 51 of 56. The header case
    // needs its six leading spaces: without them, a file with 4 header bytes would be 29 long and
    // fail the 32-byte minimum first.
    return {
        {"short", whole.substr(0, 20), "Error Reading File [20, 32]!"},
        {"unended", unended, "BigFont Signature Not Ended [64]!"},
        // The signature may stand after other bytes; the data follow its 1Ah.
        {"header", ("      " + whole).substr(0, 35), "Error Reading BigFont Header [4, 6]!"},
        {"ranges", whole.substr(0, 37), "Error Reading BigFont Ranges [6, 8]!"},
        {"index", whole.substr(0, 90), "Error Reading BigFont Index [51, 56]!"},
        {"noshape0", BuildBigFont(noHeader), "BigFont Without Shape 0!"},
        {"shape0outside", BuildBigFont(headerOutside), "BigFont Without Shape 0!"},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedBigFont, ::testing::ValuesIn(DamagedCases()),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST(BigFontReader, AFontOfAnotherKindLoadedAfterwardsHasNoBigFontValues) {
    TShxFont font;
    Load(font, BuildBigFont(WorkedExample()));
    // Loaded with the big-font option still on: the option allows big fonts, while the signature
    // decides the kind. The same object is used again, so values left from the first font would
    // show below.
    const std::string shapes = BuildShx(TLayout::Shapes11, {HeaderShape("t", {9, 2, 0, 0}), {65, "", {0}}});
    ASSERT_EQ(LoadError(font, shapes), "");
    EXPECT_EQ(font.FontKind(), fkShpFont);
    EXPECT_TRUE(font.EscapeRanges().empty());
    EXPECT_EQ(font.IndexSize(), 0);
    EXPECT_TRUE(font.FontRecord().empty());
    EXPECT_FALSE(font.IsExtended());
    EXPECT_EQ(font.Above(), 9);
}

TEST(BigFontReader, FontNameStaysAsTheRecordHasItEvenEmpty) {
    TBigFontSpec spec = WorkedExample();
    spec.Shapes[0].Name.clear();
    TShxFont font;
    Load(font, BuildBigFont(spec));
    // The load was given the path dir/demo.shx, and the empty name must not be filled from it.
    // IsFont() does not depend on the name either.
    EXPECT_EQ(font.FontName(), u"");
    EXPECT_TRUE(font.IsFont());
}
