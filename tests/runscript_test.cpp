// scripts/run.sh, the README's run command, in a copy of the project
// where building does nothing and the viewer only writes down what it was
// given.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RunTool.h"
#include "ShxBuilder.h"

namespace fs = std::filesystem;

namespace {

class RunScript : public ::testing::Test {
protected:
    void SetUp() override {
        FRoot = testsupport::TempDir() + "/run-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(FRoot);
        fs::create_directories(FRoot + "/scripts");
        fs::create_directories(FRoot + "/bin");
        fs::create_directories(FRoot + "/build/src/viewer");
        fs::create_directories(FRoot + "/caller/fonts");
        fs::copy_file(VELLUMARK_SOURCE_DIR "/scripts/run.sh", FRoot + "/scripts/run.sh");
        fs::copy_file(VELLUMARK_SOURCE_DIR "/scripts/packages.sh", FRoot + "/scripts/packages.sh");
        Script("/scripts/deps.sh", "exit 0\n");
        Script("/bin/cmake", "exit 0\n");
        Script("/build/src/viewer/vellumark", "printf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/given\"\n");
    }

    void Script(const std::string& APath, const std::string& ABody) const {
        std::ofstream(FRoot + APath) << "#!/bin/bash\n" << ABody;
        fs::permissions(FRoot + APath, fs::perms::owner_all);
    }

    // Runs the script from the caller's folder; what the viewer was given:
    // the count of its arguments, then each on a line.
    std::string Run(const std::string& AArgs) const {
        const std::string line =
            "cd '" + FRoot + "/caller' && PATH='" + FRoot + "/bin':$PATH bash ../scripts/run.sh " + AArgs;
        const auto run = testsupport::RunTool("/bin/bash", {"-c", line});
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        return testsupport::ReadFileBytes(FRoot + "/build/src/viewer/given");
    }

    std::string FRoot;
};

}  // namespace

TEST_F(RunScript, OnlyAFirstStartOpensTheSamples) {
    EXPECT_EQ(Run(""), "1\n" + FRoot + "/samples/hershey-simplex.shx\n");
    std::ofstream(FRoot + "/build/src/viewer/vellumark.ini") << "[Main]\r\nFontsDirPath=/my/fonts/\r\n";
    EXPECT_EQ(Run(""), "0\n");
}

TEST_F(RunScript, APathGivenCountsFromTheCallersFolder) {
    EXPECT_EQ(Run("fonts"), "1\n" + FRoot + "/caller/fonts\n");
    EXPECT_EQ(Run("/abs/font.shx"), "1\n/abs/font.shx\n");
}
