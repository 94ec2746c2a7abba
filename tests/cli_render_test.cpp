// vellumark-cli measure and render, run as the user runs them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <sstream>

#include "CliRunner.h"
#include "ShxBuilder.h"

using namespace testsupport;

namespace {

// Runs the drawing commands on tiny fonts whose strokes are known, so that the expected
// coordinates can be worked out by hand. FixtureFont supplies an ordinary font and FixtureBigFont
// one with two-byte codes; both write a file and return its path for the command line. The RunCli
// defined here takes one shell string and drops the error output, while testsupport::RunCli takes
// a list of arguments and is called where the message matters. The last test measures and renders
// real fonts at both ends of the smoothness range.
struct TResult {
    int Status;
    std::string Out;
};

// AArgs reaches the shell as it stands, so callers put paths and texts in single quotes, and these
// must not contain such a quote themselves.
TResult RunCli(const std::string& AArgs) {
    const std::string command = std::string("'") + VELLUMARK_CLI + "' " + AArgs + " 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    // Reads until fread returns 0, so the program can write all its output before pclose waits for
    // it.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = pclose(pipe);
    // A program ended by a signal gives -1, which matches none of the expected statuses.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// getline yields no extra empty line after a final line feed, so the size of the result is the
// number of lines printed.
std::vector<std::string> Lines(const std::string& AText) {
    std::vector<std::string> lines;
    std::istringstream in(AText);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// In a stroke byte the high half is the length and the low half the direction: 0x20 goes 2 to the
// right, 0x14 goes 1 up. In B, code 8 takes the 1 and the 0 as its two operands, which leaves no
// closing 0. In C, code 3 divides by the 2 after it, so the stroke 0x10 becomes 0.5 long.
std::string FixtureFont() {
    return WriteTempFile("render.shx", BuildShx(TLayout::Shapes10, {HeaderShape("render", {10, 3, 0}),
                                                                    testsupport::Shape(65, "A", {0x20, 0x14, 0}),  // (2,0), (0,1)
                                                                    testsupport::Shape(66, "B", {8, 1, 0}),  // runs out of bytes
                                                                    testsupport::Shape(67, "C", {3, 2, 0x10, 0})}));  // /2, (1,0)
}

// The message for B stands in B's place and C is still measured after it; only the exit status
// tells that something failed. The two figures after the code are where the pen ends: (2,0) and
// (0,1) add up to 2 1 for A.
TEST(CliMeasure, OneLinePerShapeAndFailuresInLine) {
    const TResult result = RunCli("measure '" + FixtureFont() + "'");
    EXPECT_EQ(result.Status, 1);  // a shape failed
    EXPECT_EQ(Lines(result.Out), (std::vector<std::string>{"65 2 1 0 2 0 1", "66 Unexpected Special Code: [0, 8, 2]!",
                                                           "67 0.5 0 0 0.5 0 5"}));
}

TEST(CliRender, WritesAPngOfTheAskedSize) {
    const std::string out = TempDir() + "/a.png";
    const TResult result = RunCli("render '" + FixtureFont() + "' --shape 65 --size 40x30 -o '" + out + "'");
    ASSERT_EQ(result.Status, 0);
    const std::string png = ReadFileBytes(out);
    // Checked first because substr throws when its start lies beyond the end.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // The width begins at byte 16, after the 8 signature bytes and the chunk's length and type.
    // Both numbers are big-endian, 0x28 being 40 and 0x1e being 30. The explicit length 8 keeps
    // the zero bytes, at which a plain literal would end.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\0\x28\0\0\0\x1e", 8));  // IHDR width 40, height 30
}

TEST(CliRender, SvgHoldsTheSameLinesAsPaths) {
    // 254 dpi and 1 mm over Above 10 make one pixel per shape unit; the
    // origin sits at the centre (10,10), Y up.
    const std::string out = TempDir() + "/a.svg";
    const TResult result =
        RunCli("render '" + FixtureFont() + "' --shape 65 --size 20x20 --dpi 254 --height 1 -o '" + out + "'");
    ASSERT_EQ(result.Status, 0);
    const std::string svg = ReadFileBytes(out);
    EXPECT_NE(svg.find("width=\"20\" height=\"20\""), std::string::npos);
    // The centre (10,10) is written as 10.5 10.5. Two units right give x 12.5, and one unit up
    // lowers y to 9.5, since y grows downwards in SVG.
    EXPECT_NE(svg.find("<path d=\"M10.5 10.5 L12.5 10.5 L12.5 9.5\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("\r\n"), std::string::npos);
}

TEST(CliRender, RefusesWrongCommandLinesAndMissingShapes) {
    const std::string font = FixtureFont(), out = TempDir() + "/b.png";
    // Four wrong command lines give 2: an output name ending in .bmp, neither --shape nor --text,
    // both at once, and a size with a zero width.
    EXPECT_EQ(RunCli("render '" + font + "' --shape 65 -o '" + TempDir() + "/b.bmp'").Status, 2);
    EXPECT_EQ(RunCli("render '" + font + "' -o '" + out + "'").Status, 2);
    EXPECT_EQ(RunCli("render '" + font + "' --shape 65 --text A -o '" + out + "'").Status, 2);
    EXPECT_EQ(RunCli("render '" + font + "' --shape 65 --size 0x9 -o '" + out + "'").Status, 2);
    // The command line is in order here and only the font lacks the shape, hence 1 instead of 2.
    const testsupport::TCliResult missing = testsupport::RunCli({"render", font, "--shape", "90", "-o", out});
    EXPECT_EQ(missing.Status, 1);
    EXPECT_EQ(missing.Err, "Shape 90 not found!\n");  // the words of def
    EXPECT_EQ(RunCli("render '" + font + "' --text B -o '" + out + "'").Status, 1);  // the drawing fails
}

// Every command that draws arcs takes the smoothness the font takes and
// refuses the rest in the same words.
TEST(CliSmoothness, OneRangeForEveryCommand) {
    const std::string font = FixtureFont(), dir = TempDir();
    const std::vector<std::vector<std::string>> commands = {
        {"measure", font},
        {"measure", font, "--text", "AB"},
        {"polylines", font},
        {"render", font, "--shape", "65", "-o", dir + "/s.png"},
        {"sheet", font, "-o", dir + "/s.svg"},
        {"convert", font, dir + "/s.dxf"},
    };
    for (const auto& command : commands) {
        // 7 and 20001 lie just outside the range, 8 and 20000 below are its ends.
        for (const char* wrong : {"7", "20001", "-1", "eight"}) {
            // A fresh copy each time, so that the options of one round do not pile up in the next.
            std::vector<std::string> args = command;
            args.insert(args.end(), {"--smoothness", wrong});
            const testsupport::TCliResult result = testsupport::RunCli(args);
            EXPECT_EQ(result.Status, 2) << command[0] << " " << wrong;
            EXPECT_NE(result.Err.find("--smoothness takes an integer 8 to 20000"), std::string::npos) << result.Err;
        }
        for (const char* right : {"8", "20000"}) {
            std::vector<std::string> args = command;
            args.insert(args.end(), {"--smoothness", right});
            // The fixture's shape B fails to draw: 1, not a wrong command line.
            EXPECT_NE(testsupport::RunCli(args).Status, 2) << command[0] << " " << right;
        }
    }
}

namespace {

// A big font of lead bytes 81h-FEh, Above 5 (two pixels a unit where the
// fixture font draws one):
//   *0A4A4,3   1,014,0     Big5 中: up 1
std::string FixtureBigFont() {
    TBigFontSpec spec;
    // A4h, the first byte of A4A4h, has to lie in this range to count as a lead byte; the letter
    // A, 41h, lies outside it.
    spec.Ranges = {{0x81, 0xFE}};
    spec.Shapes = {HeaderShape("big", {5, 1, 0, 0}), testsupport::Shape(0xA4A4, "", {1, 0x14, 0})};
    return WriteTempFile("big.shx", BuildBigFont(spec));
}

}  // namespace

TEST(CliRender, BigFontDrawsTheTextWithFileAsThePrimaryFont) {
    const std::string out = TempDir() + "/big.svg";
    const std::string common = " --size 20x20 --dpi 254 --height 1 --origin 5,10 -o '" + out + "'";
    // A from the fixture font ((2,0), (0,1)), then 中 from the big font at
    // twice the scale: from (2,1) up to (2,3).
    const TResult result =
        RunCli("render '" + FixtureFont() + "' --text 'A中' --bigfont '" + FixtureBigFont() + "' --encoding BIG5" + common);
    ASSERT_EQ(result.Status, 0);
    const std::string svg = ReadFileBytes(out);
    // The origin 5,10 becomes 5.5 10.5, and A ends at 7.5 9.5, where the big font's stroke goes
    // on.
    EXPECT_NE(svg.find("M5.5 10.5 L7.5 10.5 L7.5 9.5"), std::string::npos) << svg;
    EXPECT_NE(svg.find("L7.5 7.5"), std::string::npos) << svg;
    // The file's name and lead bytes suggest GBK, where 中 is D6D0h: not
    // in the big font, and the fixture font has no '?'.
    ASSERT_EQ(RunCli("render '" + FixtureFont() + "' --text '中' --bigfont '" + FixtureBigFont() + "'" + common).Status, 0);
    // A text with nothing to draw is still a success: the status is 0 and the picture, written
    // over the earlier one, has no path.
    EXPECT_EQ(ReadFileBytes(out).find("<path"), std::string::npos) << ReadFileBytes(out);
}

TEST(CliRender, BigFontAsFileDrawsItsTextAlone) {
    const std::string big = FixtureBigFont(), out = TempDir() + "/alone.svg";
    const std::string common = " --size 20x20 --dpi 254 --height 1 --origin 5,10 -o '" + out + "'";
    ASSERT_EQ(RunCli("render '" + big + "' --text '中' --encoding CP950" + common).Status, 0);
    EXPECT_NE(ReadFileBytes(out).find("M5.5 10.5 L5.5 8.5"), std::string::npos) << ReadFileBytes(out);
    // 42148 is A4A4h in decimal, so this draws the same stroke by its code, without any encoding:
    // one unit of two pixels, from y 10.5 up to 8.5.
    ASSERT_EQ(RunCli("render '" + big + "' --shape 42148" + common).Status, 0);
    EXPECT_NE(ReadFileBytes(out).find("M5.5 10.5 L5.5 8.5"), std::string::npos) << ReadFileBytes(out);
    // A big font as FILE does not go together with --bigfont. This gives 1, not 2.
    EXPECT_EQ(RunCli("render '" + big + "' --text A --bigfont '" + big + "'" + common).Status, 1);
}

TEST(CliRender, BigFontOptionsNeedATextAndABigFont) {
    const std::string font = FixtureFont(), big = FixtureBigFont(), out = TempDir() + "/c.png";
    EXPECT_EQ(RunCli("render '" + font + "' --shape 65 --bigfont '" + big + "' -o '" + out + "'").Status, 2);
    // --encoding alone is refused here because FILE is an ordinary font; with a big font as FILE
    // it is accepted, as the test above shows.
    EXPECT_EQ(RunCli("render '" + font + "' --text A --encoding CP932 -o '" + out + "'").Status, 2);
    EXPECT_EQ(RunCli("render '" + font + "' --text A --bigfont '" + big + "' --encoding NOPE -o '" + out + "'").Status,
              2);
    // From here on the options are well formed and the font file is at fault, first an ordinary
    // font given as the big one, then a missing file, so the status is 1.
    EXPECT_EQ(RunCli("render '" + font + "' --text A --bigfont '" + font + "' -o '" + out + "'").Status, 1);
    EXPECT_EQ(RunCli("render '" + font + "' --text A --bigfont '" + TempDir() + "/none.shx' -o '" + out + "'").Status,
              1);
}

TEST(CliCorpus, RealFontsMeasureAndRenderAtBothSmoothnessEnds) {
    REQUIRE_CORPUS();
    // Shapes is the number of lines measure has to print, one for each shape. The last text is
    // split after its third byte because the A would otherwise be read as another hex digit.
    const struct {
        const char* File;
        size_t Shapes;
        const char* Text;
    } fonts[] = {{"ISO3098B.SHX", 115, "Ag08@&"}, {"iso3098.shx", 318, "Ag08"}, {"kst32b.shx", 6721, "\xE6\xBC\xA2" "Ag"}};
    for (const auto& f : fonts) {
        for (const char* smoothness : {"8", "20000"}) {
            const TResult measured = RunCli("measure '" + CorpusFile(f.File) + "' --smoothness " + smoothness);
            // Status 0 also means that not one shape failed, since a single failure makes it 1.
            EXPECT_EQ(measured.Status, 0) << f.File;
            EXPECT_EQ(Lines(measured.Out).size(), f.Shapes) << f.File;
            const std::string out = TempDir() + "/corpus.png";
            EXPECT_EQ(RunCli("render '" + CorpusFile(f.File) + "' --text '" + f.Text + "' --smoothness " + smoothness +
                             " -o '" + out + "'").Status, 0) << f.File;
        }
    }
}

}  // namespace
