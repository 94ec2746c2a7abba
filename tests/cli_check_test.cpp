// vellumark-cli check: the sweep over fonts, one line per file and a summary.
#include <gtest/gtest.h>

#include <filesystem>

#include "CliRunner.h"
#include "ShxBuilder.h"

using namespace testsupport;

TEST(CliCheck, SweepsAFolderAndCountsTheProgramsOwnMessages) {
    const std::string dir = TempDir() + "/sweep";
    std::filesystem::create_directories(dir + "/sub");
    // A good font: 65 draws 1,014,10,(1,043),0; 66 calls 65 as a subshape.
    WriteTempFile("sweep/good.shx", BuildShx(TLayout::Shapes10,
        {HeaderShape("G", {8, 2, 0, 0}), {65, "a", {1, 0x14, 10, 1, 0x43, 0}}, {66, "b", {7, 65, 0}}}));
    // 67 ends without its end code: each drawing and the definition fail.
    WriteTempFile("sweep/sub/BROKEN.SHX", BuildShx(TLayout::Shapes11, {{67, "", {8, 1}}}));
    WriteTempFile("sweep/notes.txt", "not a font");
    const TCliResult result = RunCli({"check", dir});
    EXPECT_EQ(result.Status, 0) << result.Out << result.Err;
    EXPECT_NE(result.Out.find(dir + "/good.shx: 2 shapes, 0 failures, "), std::string::npos) << result.Out;
    EXPECT_NE(result.Out.find(dir + "/sub/BROKEN.SHX: 1 shapes, 5 failures (Unexpected Special Code: [0, 8, 1]! x5), "),
              std::string::npos)
        << result.Out;
    EXPECT_NE(result.Out.find("checked 2 files, 3 shapes: 5 failures with the program's own messages, 0 faults"),
              std::string::npos)
        << result.Out;
}

TEST(CliCheck, AFileThatDoesNotLoadIsAResultAndAMissingPathAFailure) {
    const std::string bad = WriteTempFile("bad.shx", std::string(40, 'x'));
    const TCliResult result = RunCli({"check", bad});
    EXPECT_EQ(result.Status, 0);
    EXPECT_NE(result.Out.find(bad + ": 0 shapes, 1 failures (Error Font Kind [3]! x1)"), std::string::npos) << result.Out;
    const TCliResult missing = RunCli({"check", TempDir() + "/nowhere"});
    EXPECT_EQ(missing.Status, 1);
    EXPECT_NE(missing.Err.find("no such file or folder"), std::string::npos);
    EXPECT_EQ(RunCli({"check"}).Status, 2);
}

TEST(CliCheck, TheRealFontsPass) {
    REQUIRE_CORPUS();
    const TCliResult result = RunCli({"check", CorpusDir()});
    EXPECT_EQ(result.Status, 0) << result.Out;
    EXPECT_NE(result.Out.find("checked 3 files, 7154 shapes: 0 failures with the program's own messages, 0 faults"),
              std::string::npos)
        << result.Out;
}

TEST(CliCheck, EachFontStartsWithAnEmptyStackOfPositions) {
    // Four shapes that each push 65532 positions: checked, they leave the
    // shared stack 64 short of its limit, without a failure.
    std::vector<uint8_t> pushes(65533, 5);
    pushes.back() = 0;
    std::vector<TShapeSpec> many;
    for (uint16_t n = 1; n <= 4; ++n) many.push_back({n, "", pushes});
    const std::string a = WriteTempFile("pushes-a.shx", BuildShx(TLayout::Shapes11, many));
    // 100 pushes, which a full stack would refuse.
    std::vector<uint8_t> few(101, 5);
    few.back() = 0;
    const std::string b = WriteTempFile("pushes-b.shx", BuildShx(TLayout::Shapes11, {{1, "", few}}));
    const TCliResult result = RunCli({"check", a, b});
    EXPECT_EQ(result.Status, 0) << result.Out << result.Err;
    EXPECT_NE(result.Out.find(a + ": 4 shapes, 0 failures, "), std::string::npos) << result.Out;
    EXPECT_NE(result.Out.find(b + ": 1 shapes, 0 failures, "), std::string::npos) << result.Out;
}
