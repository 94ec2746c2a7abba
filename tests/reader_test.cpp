// The .shx reader: both layouts, the header shape, every failure message,
// and the rule that a failed load leaves the previous font whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "Errors.h"
#include "Font.h"
#include "ShxBuilder.h"
#include "Text.h"

using namespace shxfont;
using namespace testsupport;

namespace {

// Returns the failure's message as a string, so that a test can compare the whole text in one
// line. A load that succeeds gives the marker "(no error)", which differs from every message
// expected here. Only EShxError is caught: another exception type leaves the helper and fails the
// test that called it.
std::string LoadError(TShxFont& AFont, const std::string& APath) {
    try {
        AFont.LoadFromFile(APath);
    } catch (const EShxError& e) {
        return e.what();
    }
    return "(no error)";
}

// Goes through a real file and a new font on each call, so no state of one broken case can reach
// the next. The file name is the same each time and its content is replaced.
std::string LoadBytesError(const std::string& ABytes) {
    TShxFont font;
    return LoadError(font, WriteTempFile("broken.shx", ABytes));
}

// A small text font: header TEXT (21, 7, 0, 0), shape 65 "uca" drawing
// 2,014,0 and shape 66 without name drawing 024,0.
std::vector<TShapeSpec> TextFont() {
    // A record is the name, a NUL and the codes, so these three take 4+1+4 = 9, 3+1+3 = 7 and
    // 0+1+2 = 3 bytes. Tests below rely on those lengths: the 7 as BytesCount() of "uca", the 9 in
    // the message for a cut header record.
    return {HeaderShape("TEXT", {21, 7, 0, 0}), {65, "uca", {2, 0x14, 0}}, {66, "", {0x24, 0}}};
}

}  // namespace

// Both shapes signatures must give the same result. The header's codes are read in order as above,
// below and modes (21, 7, 0), and such a header has no values for the encoding and the type.
TEST(Reader, ShapesFontWithHeader) {
    for (TLayout layout : {TLayout::Shapes10, TLayout::Shapes11}) {
        TShxFont font;
        const std::string path = WriteTempFile("text.shx", BuildShx(layout, TextFont()));
        ASSERT_TRUE(font.LoadFromFile(path));
        EXPECT_EQ(font.FontKind(), fkShpFont);
        EXPECT_TRUE(font.IsFont());
        EXPECT_EQ(font.Above(), 21);
        EXPECT_EQ(font.Below(), 7);
        EXPECT_EQ(font.Modes(), 0);
        EXPECT_EQ(font.UniEncoding(), 2);  // unchanged from before the load
        EXPECT_EQ(font.UniType(), 0);
        EXPECT_EQ(font.FontName(), u"TEXT");
        EXPECT_EQ(font.FontFileName(), path);
        ASSERT_EQ(font.Count(), 2);  // the header shape is removed
        const TShxShape& uca = *font.GetShape(0);
        EXPECT_EQ(uca.Number(), 65);
        EXPECT_EQ(uca.Name(), u"uca");
        // BytesCount() covers the name, its NUL and the codes, 3+1+3, while GlyphLength() covers
        // the codes alone.
        EXPECT_EQ(uca.BytesCount(), 7);
        ASSERT_EQ(uca.GlyphLength(), 3);
        EXPECT_EQ(uca.GetGlyph(1), 0x14);
        EXPECT_EQ(font.GetShape(1)->Name(), u"");
        EXPECT_EQ(font.GetShape(1)->GlyphLength(), 2);
        // The shape points back at the font that holds it.
        EXPECT_EQ(font.GetShape(0)->Font(), &font);
    }
}

// In this layout the header carries two more values after modes: 8, 2, 0, 1, 0 are above, below,
// modes, encoding and type, and the last 0 ends the code. The encoding of 1 differs from the 2
// that a font without such a value reports, so it must come from the file.
TEST(Reader, UnicodeFontHeaderValues) {
    TShxFont font;
    ASSERT_TRUE(font.LoadFromFile(WriteTempFile(
        "uni.shx", BuildShx(TLayout::Unifont, {HeaderShape("uni", {8, 2, 0, 1, 0, 0}), {0x4E2D, "", {0x14, 0}}}))));
    EXPECT_EQ(font.FontKind(), fkUniFont);
    EXPECT_EQ(font.Above(), 8);
    EXPECT_EQ(font.Below(), 2);
    EXPECT_EQ(font.Modes(), 0);
    EXPECT_EQ(font.UniEncoding(), 1);
    EXPECT_EQ(font.UniType(), 0);
    ASSERT_EQ(font.Count(), 1);
    EXPECT_EQ(font.GetShape(0)->Number(), 0x4E2D);
}

// Without a shape 0 in front there is nothing to take header values from, so the load has to put
// the defaults back. Otherwise 8, 2, 1, 1, 1 from the Unicode font would show through here as if
// they belonged to the library.
TEST(Reader, ShapeLibraryWithoutHeaderKeepsEveryShape) {
    TShxFont font;
    // A Unicode load first, so that the reset of the header values shows.
    font.LoadFromFile(WriteTempFile("u.shx", BuildShx(TLayout::Unifont, {HeaderShape("u", {8, 2, 1, 1, 1, 0})})));
    ASSERT_TRUE(font.LoadFromFile(WriteTempFile(
        "lib.shx", BuildShx(TLayout::Shapes10, {{65, "A", {0x14, 0}}, {200, "SYM", {0x24, 0}}}))));
    EXPECT_FALSE(font.IsFont());
    EXPECT_EQ(font.Above(), 10);
    EXPECT_EQ(font.Below(), 3);
    EXPECT_EQ(font.Modes(), 0);
    EXPECT_EQ(font.UniEncoding(), 2);
    EXPECT_EQ(font.UniType(), 0);
    EXPECT_TRUE(font.FontName().empty());
    EXPECT_EQ(font.Count(), 2);
}

// The fallback name is the whole path less ".shx", folder included, not just "simple". The named
// font loaded first would expose a stale "TEXT" left behind.
TEST(Reader, HeaderWithoutNameTakesTheFileNameWithoutExtension) {
    TShxFont font;
    font.LoadFromFile(WriteTempFile("named.shx", BuildShx(TLayout::Shapes10, TextFont())));
    const std::string path = WriteTempFile("simple.shx", BuildShx(TLayout::Shapes10, {HeaderShape("", {21, 7, 0, 0})}));
    ASSERT_TRUE(font.LoadFromFile(path));
    EXPECT_EQ(font.FontName(), Utf8ToUtf16(TempDir() + "/simple"));
    EXPECT_EQ(font.Count(), 0);  // a header record only: an empty list, no error
    EXPECT_TRUE(font.IsFont());
}

TEST(Reader, NamesDecodeFromWindows1252AndCodeBytesFollowTheNul) {
    TShxFont font;
    // 80h is the euro sign, 81h is unassigned and keeps its value, E9h is é.
    const std::string name = "\x80\x81\xE9Z";
    font.LoadFromFile(WriteTempFile("names.shx", BuildShx(TLayout::Shapes10, {{65, name, {1, 2, 3, 4, 0}}})));
    const TShxShape& shape = *font.GetShape(0);
    EXPECT_EQ(shape.Name(), std::u16string(u"\u20AC\u0081\u00E9Z"));
    // Encoding the name gives back the file's own bytes, the unassigned 81h among them, so a name
    // survives a load and a save unchanged.
    EXPECT_EQ(EncodeAnsi(shape.Name()), name);
    // Four name bytes, one NUL and five codes. The name counts in file bytes here, not in the
    // bytes of its decoded form.
    EXPECT_EQ(shape.BytesCount(), 10);
    ASSERT_EQ(shape.GlyphLength(), 5);
    EXPECT_EQ(shape.GetGlyph(0), 1);
}

// A record's name runs up to the first NUL; if there is none, the name takes the whole record and
// nothing is left for the code. The record of length 0 is the extreme of this, and shape 67 behind
// it shows that reading goes on at the right place.
TEST(Reader, RecordWithoutNulIsAllNameAndNoCode) {
    TShxFont font;
    TShapeSpec noNul{65, "ABC", {}, true};
    TShapeSpec empty{66, "", {}, true};  // length 0
    font.LoadFromFile(WriteTempFile("nonul.shx", BuildShx(TLayout::Shapes10, {noNul, empty, {67, "", {0}}})));
    ASSERT_EQ(font.Count(), 3);
    EXPECT_EQ(font.GetShape(0)->Name(), u"ABC");
    EXPECT_EQ(font.GetShape(0)->GlyphLength(), 0);
    EXPECT_EQ(font.GetShape(1)->BytesCount(), 0);
    EXPECT_EQ(font.GetShape(1)->GlyphLength(), 0);
    EXPECT_EQ(font.GetShape(2)->GlyphLength(), 1);
}

// Number 0 means a header only in the first record. Anywhere else it is a shape like the others:
// it stays in the list and does not make the file a font.
TEST(Reader, ShapeZeroAfterTheFirstRecordStays) {
    TShxFont font;
    font.LoadFromFile(WriteTempFile("zero.shx", BuildShx(TLayout::Shapes10, {{65, "", {0}}, {0, "", {0}}})));
    EXPECT_FALSE(font.IsFont());
    EXPECT_EQ(font.Count(), 2);
}

// One damaged file and the exact message it must give. What also becomes the test's name, so two
// cases must still differ after their punctuation is replaced.
struct TBrokenCase {
    const char* What;
    std::string Bytes;
    const char* Message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TBrokenCase. It leaves out Bytes, which is binary and would garble the output.
void PrintTo(const TBrokenCase& ACase, std::ostream* AOut) { *AOut << ACase.What << ": " << ACase.Message; }

class BrokenFile : public ::testing::TestWithParam<TBrokenCase> {};

TEST_P(BrokenFile, FailsWithItsMessage) { EXPECT_EQ(LoadBytesError(GetParam().Bytes), GetParam().Message); }

std::vector<TBrokenCase> BrokenCases() {
    // Three records of 3 bytes each (a NUL and two codes) behind an index of 3 * 4 bytes; the cuts
    // below are worked out from these sizes.
    const auto shapes3 = std::vector<TShapeSpec>{{1, "", {0x14, 0}}, {2, "", {0x24, 0}}, {3, "", {0x34, 0}}};
    const size_t index3 = ShapesIndexOffset();
    std::string lateSignature(32, 'x');
    // The signature is 21 characters long and replaces as many, so the string stays at 32 bytes,
    // the size of the signature read. With only letters in front the signature would be found.
    lateSignature.replace(5, 21, "AutoCAD-86 shapes 1.0");
    std::string hiddenSignature = lateSignature;
    // A NUL ahead of the signature ends the search, so the same bytes now count as an unknown
    // kind.
    hiddenSignature[2] = '\0';
    std::string bigfont = BuildShx(TLayout::Bigfont, {});
    // Filled up beyond 32 bytes, so that the case gets past the signature read and fails for being
    // a big font, not for being short.
    bigfont.resize(64, '\0');
    // In the reading errors the last two figures are the bytes got and the bytes wanted, and a
    // shape's error starts with the record's position, counted from 0. In "record cut" 4 bytes of
    // records remain: record 0 takes 3, so record 1 gets 1 of its 3, hence [1, 1, 3]. In the
    // errors for shape 0 the figures are the codes present and the fewest needed: 3 in a shapes
    // font, 5 in a Unicode one.
    return {
        {"empty file", "", "Error Reading File [0, 32]!"},
        {"ten bytes", "AutoCAD-86", "Error Reading File [10, 32]!"},
        {"no signature", std::string(40, 'x'), "Error Font Kind [3]!"},
        {"signature after a NUL", hiddenSignature + std::string(8, '\0'), "Error Font Kind [3]!"},
        {"big font", bigfont, "BigFont is not support!"},
        // The count lies inside the first 32 bytes in both layouts, so a
        // file too short for it already fails on the signature read.
        {"no count", BuildShx(TLayout::Shapes10, shapes3, {.Count = {}, .TruncateTo = 29}),
         "Error Reading File [29, 32]!"},
        {"count 0", BuildShx(TLayout::Shapes10, shapes3, {.Count = 0, .TruncateTo = {}}), "Error Reading Shapes [0]!"},
        {"index cut after 2 entries and 2 bytes",
         BuildShx(TLayout::Shapes10, shapes3, {.Count = {}, .TruncateTo = index3 + 2 * 4 + 2}),
         "Error Reading Shape Info [2, 4]!"},
        {"count larger than the index", BuildShx(TLayout::Shapes10, shapes3, {.Count = 400, .TruncateTo = {}}),
         "Error Reading Shape Info [0, 4]!"},  // the records and "EOF" read as 6 more entries
        {"record cut", BuildShx(TLayout::Shapes10, shapes3, {.Count = {}, .TruncateTo = ShapesRecordsOffset(3) + 4}),
         "Error Reading Shape [1, 1, 3]!"},
        {"record longer than the file", BuildShx(TLayout::Shapes10, {{1, "", {0x14, 0}, false, 5000}}),
         "Error Reading Shape [0, 6, 5000]!"},  // 3 record bytes and "EOF"
        {"unifont record head cut", BuildShx(TLayout::Unifont, {HeaderShape("u", {8, 2, 0, 1, 0, 0}), {65, "", {0}}},
                                             {.Count = {}, .TruncateTo = 27 + 4 + 8 + 2}),
         "Error Reading Shape Info [2, 4]!"},
        {"unifont record cut", BuildShx(TLayout::Unifont, {HeaderShape("u", {8, 2, 0, 1, 0, 0}), {65, "AB", {1, 0}}},
                                        {.Count = {}, .TruncateTo = 27 + 4 + 8 + 4 + 3}),
         "Error Reading Shape [1, 3, 5]!"},
        {"shapes header too short", BuildShx(TLayout::Shapes10, {HeaderShape("TEXT", {21, 7})}),
         "Error Shape 0 Corrupt [2, 3]!"},
        {"unifont header too short", BuildShx(TLayout::Unifont, {HeaderShape("u", {8, 2, 0, 1})}),
         "Error Shape 0 Corrupt [4, 5]!"},
        {"header without NUL", BuildShx(TLayout::Shapes10, {{0, "TEXT", {}, true}}), "Error Shape 0 Corrupt [0, 3]!"},
    };
}

// Each case becomes a test of its own, so one wrong message does not hide the others.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenFile, ::testing::ValuesIn(BrokenCases()),
                         [](const auto& AInfo) {
                             std::string name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "count 0" turns into "count_0". The cast is needed
                             // because std::isalnum is undefined for a negative char.
                             for (char c : std::string(AInfo.param.What)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// The signature is searched for within the first bytes rather than expected at offset 0. Two
// letters and 21 signature characters replace exactly 23 bytes, so nothing behind them moves.
TEST(Reader, SignatureAfterOtherBytesIsFound) {
    std::string bytes = BuildShx(TLayout::Shapes10, {{65, "", {0x14, 0}}});
    // Put two letters in front of the signature inside the first 32 bytes:
    // the count stays at offset 28.
    bytes.replace(0, 23, "xyAutoCAD-86 shapes 1.0");
    TShxFont font;
    ASSERT_TRUE(font.LoadFromFile(WriteTempFile("late.shx", bytes)));
    EXPECT_EQ(font.Count(), 1);
}

// The figure is the errno value, which tells a missing file from a folder that carries a font's
// name.
TEST(Reader, OpeningErrorsCarryTheSystemsCode) {
    TShxFont font;
    EXPECT_EQ(LoadError(font, TempDir() + "/missing.shx"), "Opening File Error [2]!");  // ENOENT
    std::filesystem::create_directories(TempDir() + "/old.shx");
    EXPECT_EQ(LoadError(font, TempDir() + "/old.shx"), "Opening File Error [21]!");  // EISDIR
}

// Everything the font reports is checked after each failure, because a load that wrote its results
// as it went would leave a mix of two fonts. The header values 8, 2, 1, 1, 1 differ from the
// defaults 10, 3, 0, 2, 0, so a reset would show as well.
TEST(Reader, FailedLoadKeepsThePreviousFontWhole) {
    TShxFont font;
    const std::string good = WriteTempFile("good.shx", BuildShx(TLayout::Unifont,
        {HeaderShape("good", {8, 2, 1, 1, 1, 0}), {65, "uca", {0x14, 0}}, {66, "", {0x24, 0}}}));
    ASSERT_TRUE(font.LoadFromFile(good));
    const auto shapes3 = std::vector<TShapeSpec>{{1, "", {0x14, 0}}, {2, "", {0x24, 0}}, {3, "", {0x34, 0}}};
    // The files fail at successively later points: opening, signature read, kind, big font, a
    // record, the header. The cut at 47 lies after 30 bytes of head, 12 of index and 3 of the
    // first record, so 2 of the second record's 3 bytes are left. The last file is read in full
    // before its one-code header is refused.
    const std::string failures[] = {
        TempDir() + "/missing.shx",
        WriteTempFile("short.shx", "AutoCAD-86"),
        WriteTempFile("unknown.shx", std::string(40, 'x')),
        WriteTempFile("big.shx", BuildShx(TLayout::Bigfont, {}) + std::string(40, '\0')),
        WriteTempFile("cut.shx", BuildShx(TLayout::Shapes10, shapes3, {.Count = {}, .TruncateTo = 47})),
        WriteTempFile("corrupt.shx", BuildShx(TLayout::Shapes10, {HeaderShape("X", {1}), {65, "", {0}}})),
    };
    // The same font object goes through all failures in turn, so a later one also proves that the
    // earlier ones left nothing behind.
    for (const std::string& path : failures) {
        EXPECT_NE(LoadError(font, path), "(no error)") << path;
        EXPECT_EQ(font.FontKind(), fkUniFont) << path;
        EXPECT_EQ(font.FontFileName(), good);
        EXPECT_EQ(font.FontName(), u"good");
        EXPECT_TRUE(font.IsFont());
        EXPECT_EQ(font.Above(), 8);
        EXPECT_EQ(font.Below(), 2);
        EXPECT_EQ(font.Modes(), 1);
        EXPECT_EQ(font.UniEncoding(), 1);
        EXPECT_EQ(font.UniType(), 1);
        ASSERT_EQ(font.Count(), 2) << path;
        EXPECT_EQ(font.GetShape(0)->Name(), u"uca");
        EXPECT_EQ(font.GetShapeIndex(66), 1);
    }
}

// The lookup by number has to follow the new list too: 65 must no longer be found, and 97 must be
// at position 0.
TEST(Reader, SecondLoadReplacesEveryShape) {
    TShxFont font;
    font.LoadFromFile(WriteTempFile("a.shx", BuildShx(TLayout::Shapes10, {{65, "", {0}}, {66, "", {0}}})));
    font.LoadFromFile(WriteTempFile("b.shx", BuildShx(TLayout::Shapes10, {{97, "", {0}}})));
    ASSERT_EQ(font.Count(), 1);
    EXPECT_EQ(font.GetShapeIndex(65), -1);
    EXPECT_EQ(font.GetShapeIndex(97), 0);
}

// These values belong to the font object and not to the file, so they must come through a load
// that replaces the shapes and the header values.
TEST(Reader, LoadingLeavesTheSettingsAlone) {
    TShxFont font;
    font.SetMaxStrLen(64);
    font.SetArcSmoothness(100);
    font.SetTextHeight(12.5);
    font.LoadFromFile(WriteTempFile("s.shx", BuildShx(TLayout::Shapes10, TextFont())));
    EXPECT_EQ(font.MaxStrLen(), 64);
    EXPECT_EQ(font.ArcSmoothness(), 100);
    EXPECT_EQ(font.TextHeight(), 12.5);
    EXPECT_EQ(font.Scale(), 1.0);
}

// With the header this makes 65535 records, the largest count that 16 bits hold. Once the header
// is removed, shape n is at position n - 1, which the two lookups check at both ends.
TEST(Reader, FullRangeOfNumbersAndMaximalCount) {
    std::vector<TShapeSpec> shapes;
    shapes.push_back(HeaderShape("big", {8, 2, 0, 0, 0, 0}));
    for (uint32_t n = 1; n <= 65534; ++n) shapes.push_back({static_cast<uint16_t>(n), "", {0}});
    TShxFont font;
    ASSERT_TRUE(font.LoadFromFile(WriteTempFile("full.shx", BuildShx(TLayout::Unifont, shapes))));
    EXPECT_EQ(font.Count(), 65534);
    EXPECT_EQ(font.GetShapeIndex(65534), 65533);
    EXPECT_EQ(font.GetShapeIndex(1), 0);
}

// Real fonts made by others.
TEST(ReaderCorpus, RealFontsLoadWithTheirCountsAndHeaders) {
    // The fonts are not built by the tests, so this needs the corpus to be there.
    REQUIRE_CORPUS();
    TShxFont font;
    ASSERT_TRUE(font.LoadFromFile(CorpusFile("iso3098.shx")));
    EXPECT_EQ(font.FontKind(), fkUniFont);
    EXPECT_EQ(font.Count(), 318);
    EXPECT_EQ(font.Above(), 32);
    EXPECT_EQ(font.Below(), 0);
    EXPECT_EQ(font.Modes(), 2);
    EXPECT_EQ(font.UniEncoding(), 0);
    EXPECT_EQ(font.UniType(), 0);

    ASSERT_TRUE(font.LoadFromFile(CorpusFile("kst32b.shx")));
    EXPECT_EQ(font.FontKind(), fkUniFont);
    EXPECT_EQ(font.Count(), 6721);

    // A shapes font loaded over two Unicode fonts: the kind has to change back as well.
    ASSERT_TRUE(font.LoadFromFile(CorpusFile("ISO3098B.SHX")));
    EXPECT_EQ(font.FontKind(), fkShpFont);
    EXPECT_EQ(font.Count(), 115);
    EXPECT_EQ(font.Above(), 20);
    EXPECT_EQ(font.Below(), 6);
    EXPECT_EQ(font.Modes(), 2);
    EXPECT_EQ(font.FontName(), u"ISO3098/1, Lettering B, 21-Aug-89");
}

// The name passed in takes the place of the path and is what FontFileName() returns.
TEST(Reader, LoadsFromBytesInMemoryAsFromAFile) {
    const std::string bytes = BuildShx(TLayout::Shapes10, TextFont());
    TShxFont font;
    ASSERT_TRUE(font.LoadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "mem.shx"));
    EXPECT_EQ(font.Count(), 2);
    EXPECT_EQ(font.FontFileName(), "mem.shx");
    // The cut leaves 4 bytes of the first record, which is the header of 9 bytes, so the message
    // counts from record 0 even though the header never appears in the list.
    const std::string cut = bytes.substr(0, ShapesRecordsOffset(3) + 4);
    try {
        font.LoadFromBytes(reinterpret_cast<const uint8_t*>(cut.data()), cut.size(), "cut.shx");
        // Without this line a load that wrongly succeeds would skip the catch block, and the
        // message would go unchecked.
        ADD_FAILURE();
    } catch (const EShxError& e) {
        EXPECT_STREQ(e.what(), "Error Reading Shape [0, 4, 9]!");
    }
    // A failed load from memory keeps the previous font just as one from a file does.
    EXPECT_EQ(font.Count(), 2);
}

// Loaded shapes may share the file's bytes, so a change must go to a copy of the shape's own.
TEST(Reader, ChangingALoadedShapesBytesTouchesNoOtherShape) {
    TShxFont font;
    font.LoadFromFile(WriteTempFile("cow.shx", BuildShx(TLayout::Shapes10, {{65, "", {0x14, 0x24, 0}}, {66, "", {0x34, 0}}})));
    TShxShape& first = *font.GetShape(0);
    first.SetGlyph(0, 0x44);
    // Grows the code from 3 to 5 bytes. In the file the next two bytes are shape 66's NUL and its
    // 34h, so growing in place would show 34h at position 4; the new bytes must be 0 instead, and
    // shape 66 must stay as it was.
    first.SetGlyphLength(5);
    EXPECT_EQ(first.GetGlyph(0), 0x44);
    EXPECT_EQ(first.GetGlyph(1), 0x24);
    EXPECT_EQ(first.GetGlyph(4), 0);
    const TShxShape& second = *font.GetShape(1);
    EXPECT_EQ(second.GetGlyph(0), 0x34);
    EXPECT_EQ(second.GetGlyph(1), 0);
    // Shapes keep their bytes after the font that loaded them reloads.
    std::unique_ptr<TShxShape> kept;
    {
        TShxFont other;
        other.LoadFromFile(WriteTempFile("keep.shx", BuildShx(TLayout::Shapes10, {{67, "", {0x54, 0}}})));
        kept = std::make_unique<TShxShape>(nullptr, 67, 3);
        kept->SetGlyphView(TGlyphBytes());
        TShxShape& loaded = *other.GetShape(0);
        // The bytes are taken while the other font is alive and read after it is gone, so this
        // shape must not depend on that font's lifetime.
        kept->SetGlyphBytes(loaded.GlyphData(), loaded.GlyphLength());
    }
    EXPECT_EQ(kept->GetGlyph(0), 0x54);
}

// A loaded list is the file's block of shapes until it first changes;
// then the loaded shapes stay the objects they were, in their places.
TEST(Reader, ALoadedListChangesLikeAnyOther) {
    // Six header codes suit both layouts, as one needs at least 3 and the other 5, so one list
    // serves for the two.
    for (const TLayout layout : {TLayout::Shapes10, TLayout::Unifont}) {
        SCOPED_TRACE(static_cast<int>(layout));
        TShxFont font;
        font.LoadFromFile(WriteTempFile("list.shx", BuildShx(layout, {HeaderShape("head", {10, 2, 0, 0, 0, 0}),
                                                                       {65, "", {0x14, 0}},
                                                                       {66, "b", {0x24, 0}},
                                                                       {67, "", {0x34, 0}}})));
        ASSERT_EQ(font.Count(), 3);
        // The pointers are taken before the first change. The comparisons after the insertion show
        // that the change of storage neither moves nor copies the shapes, which code that holds a
        // TShxShape* depends on.
        TShxShape* a = font.GetShape(0);
        TShxShape* b = font.GetShape(1);
        TShxShape* c = font.GetShape(2);
        EXPECT_EQ(b->Name(), u"b");
        EXPECT_EQ(font.GetShapeIndex(67), 2);
        EXPECT_EQ(font.GetShapeIndex(0), -1);  // the header shape is not in the list
        // Positions run from 0 to Count() - 1, and one past the end throws rather than returning
        // null.
        EXPECT_THROW(font.GetShape(3), EShxError);
        font.Insert(1, std::make_unique<TShxShape>(nullptr, 70, 0));  // 65, 70, 66, 67
        EXPECT_EQ(font.Count(), 4);
        EXPECT_EQ(font.GetShape(0), a);
        EXPECT_EQ(font.GetShape(2), b);
        EXPECT_EQ(font.GetShape(3), c);
        // The shape was made without a font; taking it into the list sets its owner.
        EXPECT_EQ(font.GetShape(1)->Font(), &font);
        EXPECT_EQ(font.GetShapeIndex(66), 2);
        // From here on a is out of the list, and after the next line c is too, so neither pointer
        // is used again. Only b stays throughout.
        font.Delete(0);  // 70, 66, 67
        font.SetShape(2, std::make_unique<TShxShape>(nullptr, 68, 0));  // 70, 66, 68
        font.Add(std::make_unique<TShxShape>(nullptr, 69, 0));  // 70, 66, 68, 69
        ASSERT_EQ(font.Count(), 4);
        EXPECT_EQ(font.GetShape(1), b);
        // The bytes that b got from the file are still readable after the list has changed around
        // it.
        EXPECT_EQ(b->GetGlyph(0), 0x24);
        EXPECT_EQ(font.GetShapeIndex(68), 2);
        EXPECT_EQ(font.GetShapeIndex(67), -1);
        EXPECT_EQ(font.GetShapeIndex(69), 3);
        // A new load makes the list the new file's block again.
        font.LoadFromFile(WriteTempFile("list2.shx", BuildShx(layout, {{80, "", {0x44, 0}}})));
        ASSERT_EQ(font.Count(), 1);
        EXPECT_EQ(font.GetShape(0)->Number(), 80);
        EXPECT_EQ(font.GetShapeIndex(80), 0);
        font.Clear();
        EXPECT_EQ(font.Count(), 0);
        // Clearing has to empty the lookup by number along with the list.
        EXPECT_EQ(font.GetShapeIndex(80), -1);
    }
}

TEST(Reader, ReadsOnlyAsFarAsTheFontNeeds) {
    TShxFont font;
    // An endless stream of zeros: the signature read finds none and stops.
    const std::string zeros = TempDir() + "/zeros.shx";
    // Creating the link throws if it exists already, so this relies on a temporary folder without
    // one. A reader that collected the whole file before looking at it would never come back from
    // here.
    std::filesystem::create_symlink("/dev/zero", zeros);
    EXPECT_EQ(LoadError(font, zeros), "Error Font Kind [3]!");
    // A file that reports no size but has bytes is read all the same.
    EXPECT_EQ(LoadError(font, "/proc/self/status"), "Error Font Kind [3]!");
    // A font followed by a gigabyte of nothing loads from its first bytes.
    const std::string padded = WriteTempFile("padded.shx", BuildShx(TLayout::Shapes10, TextFont()));
    // The added bytes read as zeros. They lie behind the last record the index names, so they play
    // no part in the load.
    std::filesystem::resize_file(padded, std::uintmax_t{1} << 30);
    ASSERT_TRUE(font.LoadFromFile(padded));
    EXPECT_EQ(font.Count(), 2);
    EXPECT_EQ(font.GetShape(0)->Name(), u"uca");
}

// A pipe named like a font, as a folder may hold one: without a writer it
// reads as empty at once instead of waiting for one (the window would hang
// before it shows); with a writer it is read like a file, pauses included.
TEST(Reader, APipeWithoutAWriterFailsAtOnce) {
    const std::string fifo = TempDir() + "/waiting.shx";
    // mkfifo fails on a name that exists, so a pipe left by an earlier run has to go first.
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // In a child, so that a load that waits ends by the alarm, not by hanging the tests.
    const pid_t pid = fork();
    if (pid == 0) {
        // If the load blocks, SIGALRM ends the child after five seconds, since nothing here
        // handles it.
        alarm(5);
        TShxFont font;
        // The result travels in the exit status, because a failed check in the child would not
        // reach the parent's test run. _exit also keeps the child from running the parent's exit
        // handlers or flushing its buffered output a second time.
        _exit(LoadError(font, fifo) == "Error Reading File [0, 32]!" ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Tells a child that waited until the alarm from one that got the wrong message, which exits
    // with 3. WTERMSIG is meaningful only for a child ended by a signal, hence the inner
    // condition.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Reader, APipeWithAWriterIsReadToItsEnd) {
    const std::string fifo = TempDir() + "/writer.shx";
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // Our own reading end lets the writing end open without waiting.
    const int keep = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(keep, 0);
    // Opened before the load starts, so the loader finds a writer from its first read and cannot
    // take the pipe for an empty one.
    const int writing = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writing, 0);
    const std::string bytes = BuildShx(TLayout::Shapes10, TextFont());
    std::thread writer([&] {
        const size_t half = bytes.size() / 2;
        EXPECT_EQ(write(writing, bytes.data(), half), static_cast<ssize_t>(half));
        // During the pause the pipe is empty but still has a writer. The loader must wait for the
        // second half and not take the gap for the end.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(write(writing, bytes.data() + half, bytes.size() - half), static_cast<ssize_t>(bytes.size() - half));
        // The end of the data comes only when the last writing end closes; until then a reader
        // that wants more would keep waiting.
        close(writing);
    });
    TShxFont font;
    // The result is only stored here and checked after the clean-up: a fatal assertion before the
    // join would return with the thread still joinable, and its destructor would end the program.
    const std::string error = LoadError(font, fifo);
    writer.join();
    // Closed only after the writer is done. If the load gave up early, this end would still keep
    // the pipe open for reading, so the second write would not raise SIGPIPE.
    close(keep);
    EXPECT_EQ(error, "(no error)");
    EXPECT_EQ(font.Count(), 2);
}
