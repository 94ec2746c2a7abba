// Replays every input a fuzzer once found (fuzz/regressions/<target>/)
// through the same target body, so a fixed fault stays fixed.
#include <gtest/gtest.h>

#include <filesystem>

#include "FuzzTargets.h"
#include "ShxBuilder.h"

namespace fs = std::filesystem;

// Each folder under the regressions root names a fuzz target, and every regular file in it except
// README.md is passed whole to that target.
TEST(FuzzRegressions, EveryKeptInputEndsWithTheLibrarysOwnResult) {
    const fs::path root = fs::path(VELLUMARK_FUZZ_DIR) / "regressions";
    int replayed = 0;
    // This iterator throws if the root is missing, which fails the test.
    for (const auto& targetDir : fs::directory_iterator(root)) {
        if (!targetDir.is_directory()) continue;
        const std::string target = targetDir.path().filename().string();
        for (const auto& input : fs::directory_iterator(targetDir.path())) {
            if (!input.is_regular_file() || input.path().filename() == "README.md") continue;
            const std::string bytes = testsupport::ReadFileBytes(input.path().string());
            SCOPED_TRACE(input.path().string());
            // A false result means the folder's name matches no target; EXPECT lets the remaining
            // inputs still run.
            EXPECT_TRUE(fuzz::RunTarget(target, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
                << "no fuzz target named " << target;
            ++replayed;
        }
    }
    // Goes into the test report, where 0 shows that no input was found.
    RecordProperty("replayed", replayed);
}
