// vellumark-cli and big fonts: info, measure, def, export, compile and
// check take them as they take the other layouts.
#include <gtest/gtest.h>

#include "BigFontFixtures.h"
#include "CliRunner.h"
#include "ShxBuilder.h"

using namespace testsupport;

namespace {

// Every call writes the same worked font to the same file name and hands back its path, so the
// tests share no open state.
std::string WorkedFile() { return WriteTempFile("demo.shx", BuildBigFont(WorkedBigFont())); }

}  // namespace

TEST(CliBigFont, EveryCommandReadsBigFontsWithoutBeingAsked) {
    const std::string path = WorkedFile();
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"info", path}, {"measure", path}, {"def", path, "0x8140"}, {"export", path, TempDir() + "/x.shp"}}) {
        const TCliResult result = RunCli(args);
        EXPECT_EQ(result.Status, 0) << args[0] << ": " << result.Err;
        // A search for text that must be absent passes on any misspelling, so this string has to
        // stay letter for letter as it is.
        EXPECT_EQ(result.Err.find("BigFont is not support!"), std::string::npos) << args[0];
    }
    // The comma and space before the 0 matter: without them a count such as "10 failures" would
    // match too.
    EXPECT_NE(RunCli({"check", path}).Out.find(", 0 failures, "), std::string::npos);
}

TEST(CliBigFont, InfoShowsRangesExtendedValuesIndexAndCodePage) {
    const TCliResult result = RunCli({"info", WorkedFile()});
    EXPECT_EQ(result.Status, 0) << result.Err;
    // rfind with position 0 can match only at the very start, so this is a prefix test. The prefix
    // stops after "CodePage: " and leaves the value open.
    EXPECT_EQ(result.Out.rfind("FontName: demo\nFontKind: Большой\nAbove: 8\nBelow: 0\nModes: 0\n"
                               "Ranges: 81-9F, E0-FC\nExtended: no\nIndexSize: 7\nCodePage: ",
                               0),
              0u)
        << result.Out;
    // Numbers are shown in decimal, padded to five places, and in hex: 81h * 256 + 40h = 33024 +
    // 64 = 33088.
    EXPECT_NE(result.Out.find("[33088 0x8140] \n"), std::string::npos) << result.Out;
    EXPECT_NE(result.Out.find("[   65 0x0041] \n"), std::string::npos) << result.Out;

    TBigFontSpec spec;
    // A range whose two ends are equal is printed as one value, "7E", not as "7E-7E".
    spec.Ranges = {{0x7E, 0x7E}, {0x81, 0x9F}};
    // Five header values instead of four make the font an extended one. The leading 0 is shown as
    // "Above: 8", and 14 comes back as the width.
    spec.Shapes = {HeaderShape("ext", {0, 0, 2, 14, 0}), Shape(0x7E41, "", {0x14, 0})};
    spec.EntrySize = 4;
    const TCliResult extended = RunCli({"info", WriteTempFile("ext.shx", BuildBigFont(spec))});
    EXPECT_EQ(extended.Status, 0);
    EXPECT_NE(extended.Out.find("Above: 8\nBelow: 0\nModes: 2\nRanges: 7E, 81-9F\n"
                                "Extended: character height 0, width 14\nIndexSize: 3\n"),
              std::string::npos)
        << extended.Out;
    // Both oddities are only warnings: they go to the error output, while the status stays 0 and
    // the listing is complete.
    EXPECT_NE(extended.Err.find("ext.shx: warning: the index entry size is 4, not 8\n"), std::string::npos);
    EXPECT_NE(extended.Err.find("ext.shx: warning: the font record gives above 0: read as 8\n"), std::string::npos);
}

TEST(CliBigFont, MeasureDefExportCompileAndCheck) {
    const std::string path = WorkedFile();
    const TCliResult measure = RunCli({"measure", path});
    EXPECT_EQ(measure.Status, 0) << measure.Out;
    EXPECT_EQ(measure.Out.substr(0, measure.Out.find('\n')), "33088 8 0 0 8 0 8");
    const TCliResult def = RunCli({"def", path, "0x8141"});
    // The 6 counts the definition's bytes, the closing 0 included; a leading 0 marks a number as
    // hex.
    EXPECT_EQ(def.Out, "*08141,6\n1,044,2,08C,010,0\n");
    const std::string shp = TempDir() + "/demo.shp", shx = TempDir() + "/demo2.shx";
    ASSERT_EQ(RunCli({"export", path, shp}).Status, 0);
    EXPECT_EQ(ReadFileBytes(shp), WorkedBigFontSource());
    const TCliResult compile = RunCli({"compile", shp, shx});
    ASSERT_EQ(compile.Status, 0) << compile.Err;
    // Export followed by compile must give the same bytes again. The hex form keeps a mismatch
    // readable in the test's output.
    EXPECT_EQ(HexOf(ReadFileBytes(shx)), HexOf(ReadFileBytes(path)));
    const TCliResult check = RunCli({"check", path, shx});
    EXPECT_EQ(check.Status, 0) << check.Out;
    // The two files hold the same font, so the 6 shapes are 3 from each.
    EXPECT_NE(check.Out.find("checked 2 files, 6 shapes: 0 failures with the program's own messages, 0 faults"),
              std::string::npos)
        << check.Out;
}

// A damaged index can give a warning for every slot: the first few of each
// kind are printed, then how many more of that kind there were.
TEST(CliBigFont, ADamagedIndexTellsTheFirstFewWarningsOfEachKindAndHowManyMore) {
    TBigFontSpec spec;
    spec.Ranges = {{0x81, 0x9F}};
    spec.Shapes = {HeaderShape("damaged", {8, 0, 0, 0})};
    // 40 records beyond the file, then 12 numbers that come twice.
    for (uint16_t i = 0; i < 40; ++i) {
        spec.Shapes.push_back(Shape(static_cast<uint16_t>(0x8140 + i), "", {0x14, 0}));
        // Taken after the push_back, size() - 1 is the position of the shape just added: 1 for the
        // first, since the header holds 0.
        spec.Offsets.emplace_back(spec.Shapes.size() - 1, 100000u + i);
    }
    for (uint16_t i = 0; i < 12; ++i)
        for (int twice = 0; twice < 2; ++twice) spec.Shapes.push_back(Shape(static_cast<uint16_t>(0x8240 + i), "", {0x14, 0}));
    const TCliResult result = RunCli({"info", WriteTempFile("damaged.shx", BuildBigFont(spec))});
    EXPECT_EQ(result.Status, 0) << result.Err;
    // Counts occurrences of the text, which equals the number of lines only while a line holds it
    // once.
    const auto lines = [&](const std::string& APart) {
        size_t count = 0;
        for (size_t at = result.Err.find(APart); at != std::string::npos; at = result.Err.find(APart, at + 1)) ++count;
        return count;
    };
    // Five warnings of each kind are printed in full, plus one closing line per kind that quotes
    // the kind's text: 5 + 1 = 6, twice. The closing lines give the rest, 40 - 5 = 35 and 12 - 5 =
    // 7.
    EXPECT_EQ(lines("damaged.shx: warning: "), 12u) << result.Err;
    EXPECT_EQ(lines("ends beyond the file's"), 6u) << result.Err;
    EXPECT_EQ(lines("again: the first, in slot"), 6u) << result.Err;
    EXPECT_NE(result.Err.find("damaged.shx: warning: and 35 more like \"index slot "), std::string::npos) << result.Err;
    EXPECT_NE(result.Err.find("damaged.shx: warning: and 7 more like \"index slot "), std::string::npos) << result.Err;
}

// A Chinese big font's name is GBK text: info and the sheet read it so; the
// export writes its bytes back unchanged.
TEST(CliBigFont, ANameIsReadInTheFontsCodePage) {
    TBigFontSpec spec = WorkedBigFont();
    spec.Ranges = {{0x81, 0xFE}};
    // Seven characters of two bytes each. The space after \xAF also ends that escape, which would
    // otherwise take in the digits that follow.
    const std::string gbk = "\xB9\xA4\xB3\xCC\xBA\xBA\xD7\xD6\xD7\xD6\xB7\xFB\xBC\xAF 1998.1";
    // Entry 0 is the header record, whose name is the font's name.
    spec.Shapes[0].Name = gbk;
    const std::string path = WriteTempFile("gbcbig.shx", BuildBigFont(spec));
    const TCliResult info = RunCli({"info", path});
    EXPECT_EQ(info.Out.rfind("FontName: 工程汉字字符集 1998.1\n", 0), 0u) << info.Out;
    const std::string shp = TempDir() + "/gbcbig.shp";
    ASSERT_EQ(RunCli({"export", path, shp}).Status, 0);
    EXPECT_NE(ReadFileBytes(shp).find("*0,4," + gbk + "\r\n"), std::string::npos);
    // A shapes font keeps its 8-bit name.
    const std::string shapes = WriteTempFile("latin.shx", BuildShx(TLayout::Shapes11, {HeaderShape("\xB9\xA4", {8, 2, 0, 0}),
                                                                                       Shape(65, "", {0x14, 0})}));
    // The bytes B9h A4h, one character in the GBK name above, are two here: each byte stands for
    // itself.
    EXPECT_EQ(RunCli({"info", shapes}).Out.rfind("FontName: ¹¤\n", 0), 0u);
}
