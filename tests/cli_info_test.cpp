// vellumark-cli: the info command, help, version and exit statuses.
#include <gtest/gtest.h>

#include "CliRunner.h"
#include "ShxBuilder.h"

using namespace testsupport;

// Each test builds a font in memory with BuildShx, writes it to a temporary file and runs the
// program on it through RunCli. It then compares the exit status, the standard output and the
// error output. Status 0 stands for success, 1 for a file that cannot be read and 2 for a wrong
// command line. The expected texts are exact, so changes to column widths, labels or line ends
// show up here.
TEST(CliInfo, PrintsTheInformationLinesAndTheShapeList) {
    // Shapes 65 "uca", 66 without name, 97 "lca": the window's three entries.
    const std::string path = WriteTempFile("abc.shx", BuildShx(TLayout::Shapes10,
        {HeaderShape("ABC", {21, 7, 2, 0}), {65, "uca", {0}}, {66, "", {0}}, {97, "lca", {0}}}));
    const TCliResult result = RunCli({"info", path});
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Out,
              "FontName: ABC\nFontKind: Формы\nAbove: 21\nBelow: 7\nModes: 2\n"
              "0 A[65 0x0041] uca\n1 B[66 0x0042] \n2 a[97 0x0061] lca\n");
    EXPECT_EQ(result.Err, "");
}

TEST(CliInfo, FieldWidthsAndUnicodeLines) {
    std::vector<TShapeSpec> shapes = {HeaderShape("", {8, 2, 0, 1, 0, 0})};
    // The list counts from 0 and leaves out the header shape, so i is also the list number: entry
    // 5 is the space and the others have codes 1000 to 1118. The tilde pushed afterwards becomes
    // entry 119, which makes the first column three wide.
    for (int i = 0; i < 119; ++i) shapes.push_back({static_cast<uint16_t>(i == 5 ? 32 : 1000 + i), "", {0}});
    shapes.push_back({126, "tilde", {0}});
    const std::string path = WriteTempFile("wide.shx", BuildShx(TLayout::Unifont, shapes));
    const TCliResult result = RunCli({"info", path});
    ASSERT_EQ(result.Status, 0);
    EXPECT_NE(result.Out.find("FontName: " + TempDir() + "/wide\nFontKind: Юникод\nAbove: 8\nBelow: 2\nModes: 0\n"
                              "Encoding: 1\nType: 0\n"),
              std::string::npos);
    // Of the two spaces after the 5, one separates the columns and the other is the character
    // itself. The leading line feed pins the padding.
    EXPECT_NE(result.Out.find("\n  5  [ 32 0x0020] \n"), std::string::npos);
    EXPECT_NE(result.Out.find("\n119 ~[126 0x007E] tilde\n"), std::string::npos);
    // The code column is three wide here, like the last shape's 126, so the four digits of 1006
    // are printed in full instead of being cut.
    EXPECT_NE(result.Out.find("\n  6 \xCF\xAE[1006 0x03EE] \n"), std::string::npos);  // wider than its field
}

TEST(CliInfo, CharactersATerminalCannotShowBecomeReplacementCharacters) {
    // A line feed shape, a lone surrogate and a name with a control byte.
    const std::string path = WriteTempFile("odd.shx", BuildShx(TLayout::Unifont,
        {HeaderShape("odd", {8, 2, 0, 1, 0, 0}), {10, "lf", {0}}, {0xD800, "a\x01" "b", {0}}}));
    const TCliResult result = RunCli({"info", path});
    ASSERT_EQ(result.Status, 0);
    // 55296 has five digits, so 10 is padded to five places.
    EXPECT_NE(result.Out.find("0 \xEF\xBF\xBD[   10 0x000A] lf\n"), std::string::npos) << result.Out;
    // The literal is split before the b because a hex escape takes every hex digit that follows
    // it.
    EXPECT_NE(result.Out.find("1 \xEF\xBF\xBD[55296 0xD800] a\xEF\xBF\xBD" "b\n"), std::string::npos) << result.Out;
}

TEST(CliInfo, ShapeLibraryWithoutHeader) {
    const std::string path = WriteTempFile("lib.shx", BuildShx(TLayout::Shapes11, {{200, "SYM", {0}}}));
    const TCliResult result = RunCli({"info", path});
    // Without a shape 0 there is no FontName line, yet Above, Below and Modes still appear.
    EXPECT_EQ(result.Out, "Файл форм\nFontKind: Формы\nAbove: 10\nBelow: 3\nModes: 0\n0 \xC3\x88[200 0x00C8] SYM\n");
}

TEST(CliInfo, FailuresPrintTheReadersMessageAndExitWithOne) {
    const TCliResult missing = RunCli({"info", TempDir() + "/missing.shx"});
    EXPECT_EQ(missing.Status, 1);
    EXPECT_EQ(missing.Err, "vellumark-cli: " + TempDir() + "/missing.shx: Opening File Error [2]!\n");
    EXPECT_EQ(missing.Out, "");
    const std::string damaged = WriteTempFile("big.shx", BuildShx(TLayout::Bigfont, {}) + std::string(40, '\0'));
    const TCliResult big = RunCli({"info", damaged});
    // The command line reads big fonts: a damaged one fails with the
    // reader's word for what is wrong.
    EXPECT_EQ(big.Status, 1);
    EXPECT_EQ(big.Err, "vellumark-cli: " + damaged + ": BigFont Without Shape 0!\n");
}

TEST(CliInfo, HelpVersionAndUsageErrors) {
    const TCliResult help = RunCli({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_NE(help.Out.find("info FILE"), std::string::npos);
    const TCliResult infoHelp = RunCli({"info", "--help"});
    EXPECT_EQ(infoHelp.Status, 0);
    // rfind with position 0 can only match at the very start, so this is a prefix test.
    EXPECT_EQ(infoHelp.Out.rfind("Usage: vellumark-cli info FILE\n", 0), 0u) << infoHelp.Out;
    const TCliResult version = RunCli({"--version"});
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out.rfind("vellumark-cli ", 0), 0u);
    EXPECT_EQ(RunCli({}).Status, 2);
    EXPECT_EQ(RunCli({"frobnicate"}).Status, 2);
    EXPECT_EQ(RunCli({"info"}).Status, 2);
    EXPECT_EQ(RunCli({"info", "a", "b"}).Status, 2);
}

TEST(CliInfo, HelpListsTheCommandsInTheReadmesOrder) {
    const std::string help = RunCli({"--help"}).Out;
    size_t last = 0;
    for (const char* name : {"info", "measure", "render", "def", "export", "compile", "check"}) {
        // The line feed, indent and trailing space keep a name from matching inside running text
        // or a longer word.
        const size_t at = help.find(std::string("\n  ") + name + " ");
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_GT(at, last) << name;
        last = at;
        // Every listed command runs, and has a help of its own.
        EXPECT_EQ(RunCli({name, "--help"}).Out.rfind(std::string("Usage: vellumark-cli ") + name + " ", 0), 0u) << name;
    }
}
