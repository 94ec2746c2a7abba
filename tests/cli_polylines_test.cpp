// vellumark-cli polylines: every glyph's exact points, as other programs
// (the bindings' tests among them) compare against.
#include <gtest/gtest.h>

#include "CliRunner.h"

using namespace testsupport;

namespace {

const std::string kSimplex = std::string(VELLUMARK_SOURCE_DIR) + "/samples/hershey-simplex.shx";

}  // namespace

TEST(CliPolylines, PrintsEachGlyphsPolylinesAndEnd) {
    const TCliResult result = RunCli({"polylines", kSimplex});
    ASSERT_EQ(result.Status, 0) << result.Err;
    // 'A': three strokes, the pen ending at the advance.
    const size_t at = result.Out.find("shape 65 ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(result.Out.substr(at, result.Out.find("shape 66 ") - at),
              "shape 65 3 18 0\n9 21 1 0\n9 21 17 0\n4 7 14 7\n");
    // The header shape 0 is no glyph; the line feed is one without strokes.
    EXPECT_EQ(result.Out.rfind("shape 10 0 0 -32\n", 0), 0u);
}

TEST(CliPolylines, ScalesAndRefusesWrongArguments) {
    const TCliResult half = RunCli({"polylines", kSimplex, "--scale", "0.5"});
    ASSERT_EQ(half.Status, 0);
    EXPECT_NE(half.Out.find("shape 65 3 9 0\n4.5 10.5 0.5 0\n"), std::string::npos);
    for (const char* scale : {"0", "-1", "x", "inf", "nan"}) EXPECT_EQ(RunCli({"polylines", kSimplex, "--scale", scale}).Status, 2) << scale;
    EXPECT_EQ(RunCli({"polylines"}).Status, 2);
    EXPECT_EQ(RunCli({"polylines", "/nonexistent.shx"}).Status, 1);
}
