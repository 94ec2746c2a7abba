// vellumark-cli compile: .shp source text compiled into .shx files, and
// the real fonts exported and compiled back.
#include <gtest/gtest.h>

#include <filesystem>

#include "Font.h"
#include "RunTool.h"
#include "ShxBuilder.h"
#include "Text.h"

using namespace shxfont;
using testsupport::TLayout;
using testsupport::Shape;
using testsupport::TShapeSpec;

namespace {

// Puts the command's name before the arguments, so an empty list runs compile with nothing after
// it.
testsupport::TToolResult Compile(const std::vector<std::string>& AArgs) {
    std::vector<std::string> args = {"compile"};
    args.insert(args.end(), AArgs.begin(), AArgs.end());
    return testsupport::RunTool(VELLUMARK_CLI, args);
}

// Only forms the path; the file is there once a command or a test has written it.
std::string OutPath(const std::string& AName) { return testsupport::TempDir() + "/" + AName; }

// One source text and the records it must compile to. The expected file is built from Records by
// BuildShx, not by the compiler under test.
struct TSourceCase {
    const char* Title;
    const char* Source;
    TLayout Layout;
    std::vector<TShapeSpec> Records;  // the header shape first, if any
};

// A leading zero makes a number hexadecimal: 014 is 0x14, while 21 is decimal. Negative values
// become signed bytes, so -30 is 0xE2, and parentheses add no byte. In the Unicode font 00041
// takes two bytes, high byte first, so "7,00041,0" fills the 4 bytes its head line declares. The
// first case lists 65 before 10 to show that records are not sorted by number.
std::vector<TSourceCase> SourceCases() {
    return {
        {"shapes font, records in source order",
         "*0,4,TEXT\r\n21,7,2,0\r\n*65,5,uca\r\n2,014,1,024,0\r\n*10,5,lf\r\n2,8,(0,-30),0\r\n",
         TLayout::Shapes11,
         {Shape(0, "TEXT", {21, 7, 2, 0}), Shape(65, "uca", {2, 0x14, 1, 0x24, 0}),
          Shape(10, "lf", {2, 8, 0, 0xE2, 0})}},
        {"Unicode font with a subshape",
         "*UNIFONT,6,Sample\n24,8,0,0,1,0\n*65,4,A\n1,014,2,0\n*1040,4\n7,00041,0\n", TLayout::Unifont,
         {Shape(0, "Sample", {24, 8, 0, 0, 1, 0}), Shape(65, "A", {1, 0x14, 2, 0}), Shape(1040, "", {7, 0, 0x41, 0})}},
        {"shape library without header", "; symbols\n*200,3,DOT\n1,00F,0\n*201,2,UP\n02C,0\n", TLayout::Shapes11,
         {Shape(200, "DOT", {1, 0x0F, 0}), Shape(201, "UP", {0x2C, 0})}},
    };
}

}  // namespace

TEST(Compile, WritesTheLayoutOfTheSource) {
    for (const TSourceCase& c : SourceCases()) {
        SCOPED_TRACE(c.Title);
        const std::string source = testsupport::WriteTempFile("source.shp", c.Source);
        const std::string out = OutPath("source.shx");
        const auto result = Compile({source, out});
        ASSERT_EQ(result.ExitCode, 0) << result.Err;
        // The head lines here declare the right byte counts, so there must be no warning either.
        EXPECT_EQ(result.Err, "");
        EXPECT_EQ(testsupport::ReadFileBytes(out), testsupport::BuildShx(c.Layout, c.Records));
    }
}

TEST(Compile, CountsTheBytesAndWarnsOfAWrongHeadLine) {
    // *65,9,uca names 9 bytes, but 2,014,0 is 3.
    const std::string source = testsupport::WriteTempFile("wrong.shp", "*0,4,T\n21,7,0,0\n*65,9,uca\n2,014,0\n");
    const std::string out = OutPath("wrong.shx");
    const auto result = Compile({source, out});
    ASSERT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, source + ": warning: Line 3: shape 65 declares 9 bytes, 3 follow\n");
    TShxFont font;
    font.LoadFromFile(out);
    // The header shape is not counted, so the font's only shape is 65 at index 0. The assertion
    // stops the test before Shapes(0) is read from an empty font.
    ASSERT_EQ(font.Count(), 1);
    EXPECT_EQ(font.Shapes(0)->GlyphLength(), 3);
    EXPECT_EQ(font.Shapes(0)->BytesCount(), 7);  // "uca", NUL and the 3 code bytes
}

TEST(Compile, AFailureLeavesTheOutputAsItWas) {
    const std::string out = testsupport::WriteTempFile("kept.shx", "old bytes");
    const std::string broken = testsupport::WriteTempFile("broken.shp", "*65,3,uca\n2,(014,0\n");
    const auto result = Compile({broken, out});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_NE(result.Err.find("Line 2"), std::string::npos) << result.Err;
    EXPECT_EQ(testsupport::ReadFileBytes(out), "old bytes");

    // This source compiles, so the absent folder is the only reason left to fail.
    const std::string good = testsupport::WriteTempFile("good.shp", "*65,2,uca\n014,0\n");
    const auto noFolder = Compile({good, testsupport::TempDir() + "/absent/out.shx"});
    EXPECT_EQ(noFolder.ExitCode, 1);
    EXPECT_FALSE(noFolder.Err.empty());
    EXPECT_EQ(Compile({testsupport::TempDir() + "/absent.shp", out}).ExitCode, 1);
    // A UTF-8 source may name a shape with a character the 8-bit names of a
    // .shx file cannot hold.
    const std::string utf8 = testsupport::WriteTempFile("utf8.shp", "\xEF\xBB\xBF*65,2,\xD0\x96\n014,0\n");
    const auto unnamable = Compile({utf8, out});
    EXPECT_EQ(unnamable.ExitCode, 1);
    // The column counts characters from 1 and leaves out the byte order mark: "*65,2," takes
    // columns 1 to 6, and the name's letter stands in column 7.
    EXPECT_EQ(unnamable.Err, "vellumark-cli: " + utf8 + ": Line 1, column 7: Shape Name Outside the Code Page [65]!\n");
    // Checked again because the absent source and the name that cannot be stored were both aimed
    // at this same file.
    EXPECT_EQ(testsupport::ReadFileBytes(out), "old bytes");
}

TEST(Compile, NeedsASourceAndATarget) {
    // Too few and too many arguments are alike usage errors, with status 2, while the failed
    // compilations above give 1.
    EXPECT_EQ(Compile({}).ExitCode, 2);
    EXPECT_EQ(Compile({"a.shp"}).ExitCode, 2);
    EXPECT_EQ(Compile({"a.shp", "b.shx", "c"}).ExitCode, 2);
}

// Each real font exported as .shp and compiled again loads to the same
// shapes. The unifonts, whose record lengths are all consistent, come back
// byte for byte; the shapes-layout font differs only in its signature,
// "AutoCAD-86 shapes 1.0" there and 1.1 here.
TEST(Compile, RealFontsSurviveExportAndCompile) {
    REQUIRE_CORPUS();
    for (const char* name : {"iso3098.shx", "kst32b.shx", "ISO3098B.SHX"}) {
        SCOPED_TRACE(name);
        const std::string original = testsupport::CorpusFile(name);
        TShxFont font;
        font.LoadFromFile(original);
        // Both names are used again for each font, so every pass must export and compile before it
        // reads them.
        const std::string source = OutPath("exported.shp"), compiled = OutPath("compiled.shx");
        font.ExportToShpFile(source);
        const auto result = Compile({source, compiled});
        ASSERT_EQ(result.ExitCode, 0) << result.Err;
        // No warning means that the byte counts written by the export agree with the bytes that
        // follow them.
        EXPECT_EQ(result.Err, "");

        TShxFont back;
        back.LoadFromFile(compiled);
        EXPECT_EQ(back.FontKind(), font.FontKind());
        EXPECT_EQ(back.FontName(), font.FontName());
        EXPECT_EQ(back.Above(), font.Above());
        EXPECT_EQ(back.Below(), font.Below());
        EXPECT_EQ(back.Modes(), font.Modes());
        // The loop takes the shapes of both fonts by the same index, so the counts must agree
        // first. It also proves that the order of the shapes is kept.
        ASSERT_EQ(back.Count(), font.Count());
        for (int i = 0; i < font.Count(); ++i) {
            const TShxShape& a = *font.Shapes(i);
            const TShxShape& b = *back.Shapes(i);
            ASSERT_EQ(b.Number(), a.Number()) << "at " << i;
            ASSERT_EQ(b.Name(), a.Name()) << "shape " << a.Number();
            // The bytes are copied into vectors so that contents and lengths are compared, not the
            // pointers.
            ASSERT_EQ(std::vector<uint8_t>(b.GlyphData(), b.GlyphData() + b.GlyphLength()),
                      std::vector<uint8_t>(a.GlyphData(), a.GlyphData() + a.GlyphLength()))
                << "shape " << a.Number();
        }
        std::string expected = testsupport::ReadFileBytes(original);
        // Index 20 is the last digit of the signature, counted from 0: the 1 of "1.0" is at 18 and
        // the point at 19. Changing it turns 1.0 into the 1.1 that the compiler writes.
        if (font.FontKind() == fkShpFont) expected[20] = '1';
        // Comparing inside EXPECT_TRUE keeps a failure from printing the bytes of both font files.
        EXPECT_TRUE(testsupport::ReadFileBytes(compiled) == expected);
    }
}
