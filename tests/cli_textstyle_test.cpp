// render, measure and convert with a styled text: the special codes, the
// style's options and the placement, as the user types them.
#include <gtest/gtest.h>

#include "CliRunner.h"
#include "ShxBuilder.h"

using namespace testsupport;

namespace {

// Above 10, Below 3:
//   *065 A   8,(0,10),2,8,(4,-10),0     a stroke up, then on to (4, 0)
//   *066 B   8,(3,0),0                  a stroke along the baseline
//   *127     2,8,(7,0),0                the degree sign's place: a move of 7
std::string Fixture() {
    // 0xF6 is -10 as a signed byte. A advances by 4, B by 3 and 127 by 7, and the results expected
    // below are built from these widths.
    return WriteTempFile(
        "style.shx",
        BuildShx(TLayout::Shapes11, {HeaderShape("style", {10, 3, 0, 0}), Shape('A', "", {8, 0, 10, 2, 8, 4, 0xF6, 0}),
                                     Shape('B', "", {8, 3, 0, 0}), Shape(127, "", {2, 8, 7, 0, 0})}));
}

TEST(CliMeasureText, PrintsTheInkTheAdvanceAndTheEnd) {
    // AB is 4 + 3 = 7 wide. Height 20 over Above 10 doubles both directions, to 14 by 20, while a
    // width factor of 2 doubles only x. Vertical A is centred on its width of 4, so its stroke
    // stands at x = -2, and it advances down by Above + Below = 13.
    const struct {
        std::vector<std::string> Options;
        // The bounds are least x, greatest x, least y, greatest y. The advance is the text's own
        // and the end is where placement puts it: fitting AB to 21,0 leaves the advance at 7 but
        // ends at 21, and right alignment starts at -7 to end at 0. A lone %%d moves without ink,
        // so it has an advance but no bounds.
        const char* Out;
    } cases[] = {
        {{"--text", "AB"}, "bounds 0 7 0 10\nadvance 7 0\nend 7 0\n"},
        {{"--text", "AB", "--height", "20"}, "bounds 0 14 0 20\nadvance 14 0\nend 14 0\n"},
        {{"--text", "AB", "--width-factor", "2"}, "bounds 0 14 0 10\nadvance 14 0\nend 14 0\n"},
        {{"--text", "AB", "--align", "right"}, "bounds -7 0 0 10\nadvance 7 0\nend 0 0\n"},
        {{"--text", "AB", "--align", "fit", "--to", "21,0"}, "bounds 0 21 0 10\nadvance 7 0\nend 21 0\n"},
        {{"--text", "AB", "--backwards", "--upside-down"}, "bounds -7 0 -10 0\nadvance 7 0\nend -7 0\n"},
        {{"--text", "%%d%%uB%%u"}, "bounds 7 10 -3 0\nadvance 10 0\nend 10 0\n"},
        {{"--text", "A", "--vertical"}, "bounds -2 -2 -10 0\nadvance 0 -13\nend 0 -13\n"},
        {{"--text", "%%d"}, "bounds none\nadvance 7 0\nend 7 0\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"measure", Fixture()};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        const TCliResult result = RunCli(args);
        EXPECT_EQ(result.Status, 0) << result.Err;
        // The whole output has to match, line ends included. Each case starts with --text, so
        // Options[1] is the text.
        EXPECT_EQ(result.Out, c.Out) << c.Options[1];
    }
}

TEST(CliRenderText, TheStyleIsDrawn) {
    // 254 dpi and 1 mm over Above 10: one pixel a shape unit, the origin at (10, 10).
    const std::string out = TempDir() + "/style.svg";
    const TCliResult result = RunCli({"render", Fixture(), "--text", "B", "--backwards", "--size", "20x20", "--dpi",
                                      "254", "--height", "1", "-o", out});
    ASSERT_EQ(result.Status, 0) << result.Err;
    // B is 3 units long, so drawn backwards it runs left from pixel 10 to pixel 7, and both
    // coordinates are written with half a pixel added. The closing quote in the pattern means that
    // the path has no further segment.
    EXPECT_NE(ReadFileBytes(out).find("<path d=\"M10.5 10.5 L7.5 10.5\""), std::string::npos) << ReadFileBytes(out);
}

TEST(CliRenderText, WrongStyleOptionsAreUsageErrors) {
    const std::string font = Fixture(), out = TempDir() + "/wrong.png";
    // Some cases give a value out of range, others join options that are valid alone but not
    // together, such as --to without an alignment that uses it.
    const struct {
        std::vector<std::string> Args;
        const char* Message;
    } cases[] = {
        {{"render", font, "--text", "A", "--align", "fit", "-o", out}, "--align aligned and fit need --to X,Y"},
        {{"render", font, "--text", "A", "--to", "1,2", "-o", out}, "--to goes with --align aligned or fit"},
        {{"render", font, "--text", "A", "--align", "aligned", "--to", "1,2", "--vertical", "-o", out},
         "--align aligned and fit take horizontal text"},
        {{"render", font, "--text", "A", "--align", "top", "-o", out}, "--align takes left, center, right, middle"},
        {{"render", font, "--text", "A", "--oblique", "90", "-o", out}, "--oblique takes degrees -85 to 85"},
        {{"render", font, "--text", "A", "--width-factor", "0", "-o", out}, "--width-factor takes a number above 0"},
        {{"render", font, "--shape", "65", "--vertical", "-o", out}, "the text style options go with --text"},
        {{"measure", font, "--backwards"}, "the text options go with --text"},
        {{"convert", font, TempDir() + "/a.dxf", "--text", "A", "--to", "x"}, "--to takes X,Y"},
    };
    for (const auto& c : cases) {
        const TCliResult result = RunCli(c.Args);
        // Status 2 marks a wrong command line, unlike the 1 that a program without its module
        // gives.
        EXPECT_EQ(result.Status, 2) << c.Message;
        EXPECT_NE(result.Err.find(c.Message), std::string::npos) << result.Err;
    }
}

TEST(CliConvertText, TheDxfTextTakesTheStyle) {
    const std::string out = TempDir() + "/style.dxf";
    ASSERT_EQ(RunCli({"convert", Fixture(), out, "--text", "B", "--width-factor", "2"}).Status, 0);
    // B's stroke at height 10 mm: from (0, 0) to (6, 0).
    EXPECT_NE(ReadFileBytes(out).find("10\r\n6\r\n20\r\n0\r\n"), std::string::npos) << ReadFileBytes(out);
}

}  // namespace
