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

TEST(CliCheck, AFileThatDoesNotLoadAndAMissingPathAreFailures) {
    const std::string bad = WriteTempFile("bad.shx", std::string(40, 'x'));
    const TCliResult result = RunCli({"check", bad});
    EXPECT_EQ(result.Status, 1);
    EXPECT_NE(result.Out.find(bad + ": 0 shapes, 1 failures (Error Font Kind [3]! x1)"), std::string::npos) << result.Out;
    EXPECT_EQ(result.Err, "check: 1 of 1 files could not be read as fonts\n");
    // Too short to be a font, a font cut short, a Type 1 font of that name;
    // beside a good font, the sweep still fails.
    const std::string good = WriteTempFile("good1.shx", BuildShx(TLayout::Shapes10, {HeaderShape("G", {8, 2, 0, 0}), {65, "", {0x14, 0}}}));
    const std::string shortFile = WriteTempFile("fake.shx", "AutoC");
    const std::string cut =
        WriteTempFile("cut.shx", BuildShx(TLayout::Shapes10, {HeaderShape("G", {8, 2, 0, 0}), {65, "", {0x14, 0}}}, {{}, 40}));
    const std::string type1 = WriteTempFile("type1.shx", "%!PS-AdobeFont-1.0: Helvetica 001.000\n");
    for (const std::string& file : {shortFile, cut, type1}) {
        const TCliResult one = RunCli({"check", good, file});
        EXPECT_EQ(one.Status, 1) << file << one.Out;
        EXPECT_NE(one.Out.find(file + ": 0 shapes, 1 failures"), std::string::npos) << one.Out;
    }
    EXPECT_EQ(RunCli({"check", good}).Status, 0);
    const TCliResult missing = RunCli({"check", TempDir() + "/nowhere"});
    EXPECT_EQ(missing.Status, 1);
    EXPECT_NE(missing.Err.find("no such file or folder"), std::string::npos);
    EXPECT_EQ(RunCli({"check"}).Status, 2);
}

// A folder whose only .shx file is a link to a device holds no font.
TEST(CliCheck, NoFontFoundIsAFailure) {
    const std::string dir = TempDir() + "/nofont";
    std::filesystem::create_directories(dir);
    std::filesystem::create_symlink("/dev/zero", dir + "/zero.shx");
    WriteTempFile("nofont/notes.txt", "not a font");
    const TCliResult result = RunCli({"check", dir});
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Err, "check: no .shx font found\n");
    EXPECT_EQ(result.Out, "");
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
