// The sample fonts in samples/ and the converter that makes them from the
// Hershey fonts.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "Font.h"
#include "RunTool.h"
#include "ShxBuilder.h"
#include "Text.h"

using namespace shxfont;
using testsupport::RunTool;

namespace {

const std::string kSamplesDir = std::string(VELLUMARK_SOURCE_DIR) + "/samples";

std::string Sample(const std::string& AName) { return kSamplesDir + "/" + AName; }

testsupport::TToolResult Convert(const std::vector<std::string>& AArgs) { return RunTool(VELLUMARK_HERSHEY2SHP, AArgs); }

// Two glyphs: a cross of a vertical and a horizontal stroke within the
// bounds -5 and 5, and an empty glyph within -8 and 8.
constexpr const char* kTwoGlyphs = "  123  6MWRMRY RNRVR\n  124  1JZ\n";

// The cross placed with its left bound at X = 0 and the baseline (source
// Y = 9) at Y = 0, Y turned upwards: from (5, 14) down to (5, 2), from
// (1, 9) across to (9, 9), then on to the advance (10, 0).
constexpr const char* kTwoShapes =
    "*10,5,lf\r\n"
    "2,8,(0,-32),0\r\n"
    "*65,25,uca\r\n"
    "2,8,(5,14),1,9,(0,-12),(0,0),\r\n"
    "2,8,(-4,7),1,9,(8,0),(0,0),\r\n"
    "2,8,(1,-9),0\r\n"
    "*66,5,ucb\r\n"
    "2,8,(16,0),0\r\n"
    "\r\n";

}  // namespace

TEST(Hershey2Shp, ConvertsAFontToShpText) {
    const std::string jhf = testsupport::WriteTempFile("two.jhf", kTwoGlyphs);
    const std::string shapes = testsupport::TempDir() + "/two.shp";
    const std::string unifont = testsupport::TempDir() + "/two-uni.shp";
    ASSERT_EQ(Convert({jhf, shapes, "--name", "T", "--first", "65"}).ExitCode, 0);
    EXPECT_EQ(testsupport::ReadFileBytes(shapes), std::string("*0,4,T\r\n21,7,0,0\r\n") + kTwoShapes);
    ASSERT_EQ(Convert({jhf, unifont, "--first", "65", "--unifont", "--name", "U"}).ExitCode, 0);
    EXPECT_EQ(testsupport::ReadFileBytes(unifont), std::string("*UNIFONT,6,U\r\n21,7,0,0,0,0\r\n") + kTwoShapes);
}

TEST(Hershey2Shp, ReadsEntriesThatGoOnOverTheNextLine) {
    const std::string jhf = testsupport::WriteTempFile("wrapped.jhf", "  123  6MWRMRY\r\n RNRVR\r\n\r\n  124  1JZ\r\n");
    const std::string out = testsupport::TempDir() + "/wrapped.shp";
    ASSERT_EQ(Convert({jhf, out, "--name", "T", "--first", "65"}).ExitCode, 0);
    EXPECT_EQ(testsupport::ReadFileBytes(out), std::string("*0,4,T\r\n21,7,0,0\r\n") + kTwoShapes);
}

TEST(Hershey2Shp, RefusesMalformedFontsAndWritesNothing) {
    struct TCase {
        const char* Text;
        const char* Message;
    };
    const TCase cases[] = {
        {"  123\n", "line 1: entry shorter than its number and count"},
        {"  123  xMW\n", "line 1: bad coordinate count '  x'"},
        {"  123  0\n", "line 1: a glyph needs at least its bounds pair"},
        {"  123  3MWRM\n", "line 1: expected 3 coordinate pairs, found 2"},
        {"\n  123  3MWRM", "line 2: expected 3 coordinate pairs, found 2"},
        {"  123  2MWR\x01\n", "line 1: character outside ' ' to '~' in the coordinates"},
        {"  123  2MWRMRY\n", "line 1: more coordinates than the count says"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::string jhf = testsupport::WriteTempFile("bad.jhf", c.Text);
        const std::string out = testsupport::TempDir() + "/bad.shp";
        const auto result = Convert({jhf, out});
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_EQ(result.Err, "hershey2shp: " + jhf + ": " + c.Message + "\n");
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST(Hershey2Shp, RefusesShapeNumbersItCannotGive) {
    const std::string jhf = testsupport::WriteTempFile("numbers.jhf", kTwoGlyphs);
    const std::string out = testsupport::TempDir() + "/numbers.shp";
    const auto beyond = Convert({jhf, out, "--first", "65535"});  // the second glyph would be 65536
    EXPECT_EQ(beyond.ExitCode, 1);
    EXPECT_EQ(beyond.Err, "hershey2shp: shape numbers beyond 0 to 65535\n");
    const auto lineFeed = Convert({jhf, out, "--first", "9"});  // the second glyph would be 10
    EXPECT_EQ(lineFeed.ExitCode, 1);
    EXPECT_EQ(lineFeed.Err, "hershey2shp: shape numbers take 10, the line feed\n");
    EXPECT_FALSE(std::filesystem::exists(out));

    EXPECT_EQ(Convert({testsupport::TempDir() + "/absent.jhf", out}).ExitCode, 1);
    EXPECT_EQ(Convert({}).ExitCode, 2);
    EXPECT_EQ(Convert({jhf}).ExitCode, 2);
    EXPECT_EQ(Convert({jhf, out, "--first", "x"}).ExitCode, 2);
    EXPECT_EQ(Convert({jhf, out, "--size", "3"}).ExitCode, 2);
}

// The committed samples are what the converter and the compiler make of
// the Hershey data today.
TEST(Samples, ConverterReproducesTheCommittedFiles) {
    std::error_code ec;
    if (!std::filesystem::is_directory(VELLUMARK_HERSHEY_DIR, ec))
        GTEST_SKIP() << "Hershey fonts absent (Debian package hershey-fonts-data): " << VELLUMARK_HERSHEY_DIR;
    const std::string out = testsupport::TempDir() + "/samples";
    std::filesystem::create_directories(out);
    const auto converted = Convert({"--samples", VELLUMARK_HERSHEY_DIR, out});
    ASSERT_EQ(converted.ExitCode, 0) << converted.Err;
    for (const char* name : {"hershey-simplex", "hershey-unicode", "hershey-symbols"}) {
        SCOPED_TRACE(name);
        const std::string shp = out + "/" + name + ".shp", shx = out + "/" + name + ".shx";
        EXPECT_TRUE(testsupport::ReadFileBytes(shp) == testsupport::ReadFileBytes(Sample(std::string(name) + ".shp")));
        const auto compiled = RunTool(VELLUMARK_CLI, {"compile", shp, shx});
        ASSERT_EQ(compiled.ExitCode, 0) << compiled.Err;
        EXPECT_EQ(compiled.Err, "");
        EXPECT_TRUE(testsupport::ReadFileBytes(shx) == testsupport::ReadFileBytes(Sample(std::string(name) + ".shx")));
    }
}
