// vellumark-cli sheet: specimen sheets read back by the PDF tools and an
// XML parser.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <thread>

#include "ArcFonts.h"
#include "CliRunner.h"
#include "Font.h"
#include "RasterCanvas.h"
#include "Sheet.h"
#include "RunTool.h"
#include "ShxBuilder.h"

using namespace testsupport;

namespace {

bool HaveTool(const char* APath) { return std::filesystem::exists(APath); }

int PdfPages(const std::string& APdf) {
    const TToolResult info = RunTool("/usr/bin/pdfinfo", {APdf});
    const size_t at = info.Out.find("Pages:");
    if (info.ExitCode != 0 || at == std::string::npos) return -1;
    return std::stoi(info.Out.substr(at + 6));
}

std::string PdfText(const std::string& APdf) { return RunTool("/usr/bin/pdftotext", {"-layout", APdf, "-"}).Out; }

int ShapeCount(const std::string& AFile) {
    shxfont::TShxFont font;
    font.LoadFromFile(AFile, shxfont::TLoadOptions{true});
    return font.Count();
}

class SheetOfSample : public testing::TestWithParam<const char*> {};

// With 20 mm cells in 9 columns an A4 page (12 mm margins, a 16 mm head, a
// 6 mm foot) holds 12 rows: 108 glyphs a page.
TEST_P(SheetOfSample, PdfHasOnePagePer108GlyphsAndShowsTheHead) {
    if (!HaveTool("/usr/bin/pdfinfo")) GTEST_SKIP() << "poppler-utils is not installed";
    const std::string font = std::string(VELLUMARK_SOURCE_DIR) + "/samples/" + GetParam();
    const std::string pdf = TempDir() + "/" + std::filesystem::path(GetParam()).filename().string() + ".pdf";
    const TCliResult result = RunCli({"sheet", font, "-o", pdf, "--cell", "20", "--columns", "9"});
    ASSERT_EQ(result.Status, 0) << result.Err;
    const int count = ShapeCount(font);
    EXPECT_EQ(PdfPages(pdf), (count + 107) / 108);
    const std::string text = PdfText(pdf);
    // The kind in words, not the main window's panel's.
    EXPECT_EQ(text.find("FontKind:"), std::string::npos);
    const bool big = std::string(GetParam()).find("bigfont") != std::string::npos ||
                     std::string(GetParam()).find("extfont") != std::string::npos;
    const bool unicode = std::string(GetParam()).find("unicode") != std::string::npos;
    EXPECT_NE(text.find(big ? "Kind: Big font" : unicode ? "Kind: Unicode" : "Kind: Shapes"), std::string::npos);
    EXPECT_NE(text.find("Shapes: " + std::to_string(count)), std::string::npos);
    EXPECT_NE(text.find("Page 1 of"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Samples, SheetOfSample,
                         testing::Values("hershey-simplex.shx", "hershey-symbols.shx", "hershey-unicode.shx",
                                         "bigfont/hershey-bigfont.shx", "bigfont/hershey-extfont.shx"),
                         [](const testing::TestParamInfo<const char*>& AInfo) {
                             std::string name = AInfo.param;
                             name = name.substr(name.find("hershey-") + 8);
                             return name.substr(0, name.find('.'));
                         });

std::string FixtureFont() {
    return WriteTempFile("sheet.shx", BuildShx(TLayout::Unifont, {HeaderShape("sheet", {10, 3, 0, 0, 0}),
                                                                   Shape(0x41, "A", {0x20, 0x14, 0}),
                                                                   Shape(0x416, "Zhe", {8, 1, 0}),  // runs out of bytes
                                                                   Shape(0x42, "B", {0x24, 0})}));
}

TEST(Sheet, NumbersCharactersAndTheMessageOfAGlyphThatFailsStandInTheCells) {
    if (!HaveTool("/usr/bin/pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    const std::string pdf = TempDir() + "/fixture.pdf";
    // The sheet is written whole, and the failing glyph makes the exit status 1.
    const TCliResult result = RunCli({"sheet", FixtureFont(), "-o", pdf});
    EXPECT_EQ(result.Status, 1);
    EXPECT_NE(result.Err.find("1 glyph(s) failed to draw, their cells say why"), std::string::npos) << result.Err;
    const std::string text = PdfText(pdf);
    for (const char* expected : {"U+0041", "U+0416", "U+0042", "FontName: sheet", "Shapes: 3",
                                 "Unexpected Special Code"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    EXPECT_NE(text.find("Ж"), std::string::npos);
}

// The character beside a number is the one the glyph map shows: none in a
// shape library; a shapes font's numbers past 255 are the characters that
// text draws with them.
TEST(Sheet, CharactersFollowTheFontsKindAsInTheGlyphMap) {
    if (!HaveTool("/usr/bin/pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    const auto sheetText = [](const std::string& AName, const std::vector<TShapeSpec>& AShapes) {
        const std::string pdf = TempDir() + "/" + AName + ".pdf";
        EXPECT_EQ(RunCli({"sheet", WriteTempFile(AName + ".shx", BuildShx(TLayout::Shapes10, AShapes)), "-o", pdf}).Status, 0);
        return PdfText(pdf);
    };
    const std::string library = sheetText("library", {Shape(200, "circle", {1, 0x84, 0}), Shape(0xE9, "dot", {1, 0x80, 0})});
    EXPECT_NE(library.find("200 0xC8"), std::string::npos);
    EXPECT_NE(library.find("233 0xE9"), std::string::npos);
    EXPECT_EQ(library.find("È"), std::string::npos);
    EXPECT_EQ(library.find("é"), std::string::npos);

    const std::string shapes = sheetText("shapes", {HeaderShape("shapes", {10, 3, 0, 0}), Shape(0xE9, "eacute", {1, 0x84, 0}),
                                                    Shape(0x416, "zhe", {1, 0x84, 0})});
    EXPECT_NE(shapes.find("1046 0x416"), std::string::npos);
    EXPECT_NE(shapes.find("Ж"), std::string::npos);
    EXPECT_NE(shapes.find("é"), std::string::npos);
}

TEST(Sheet, CjkLabelsAreSetInTheCjkFaceAndLatinOnesInTheSheetsOwn) {
    if (!HaveTool("/usr/bin/pdffonts") || !HaveTool("/usr/bin/pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    const auto fontsOf = [](const std::string& AName, const std::vector<TShapeSpec>& AShapes) {
        const std::string pdf = TempDir() + "/" + AName + ".pdf";
        EXPECT_EQ(RunCli({"sheet", WriteTempFile(AName + ".shx", BuildShx(TLayout::Unifont, AShapes)), "-o", pdf}).Status, 0);
        return std::make_pair(RunTool("/usr/bin/pdffonts", {pdf}).Out, PdfText(pdf));
    };
    const auto [cjkFonts, cjkText] = fontsOf("cjk", {HeaderShape("cjk", {10, 3, 0, 0, 0}), Shape(0x4E2D, "", {1, 0x84, 0}),
                                                     Shape(0xFF21, "", {1, 0x84, 0})});
    EXPECT_NE(cjkFonts.find("WenQuanYi"), std::string::npos) << cjkFonts;
    EXPECT_NE(cjkText.find("中"), std::string::npos);
    EXPECT_NE(cjkText.find("Ａ"), std::string::npos);
    const auto [latinFonts, latinText] = fontsOf("latin", {HeaderShape("latin", {10, 3, 0, 0, 0}), Shape(0x41, "", {1, 0x84, 0})});
    EXPECT_EQ(latinFonts.find("WenQuanYi"), std::string::npos) << latinFonts;
}

TEST(Sheet, SvgIsOneTallDocumentInMillimetres) {
    const std::string svg = TempDir() + "/fixture.svg";
    // Status 1: one glyph of the fixture fails, and its cell says so.
    ASSERT_EQ(RunCli({"sheet", FixtureFont(), "-o", svg, "--columns", "2", "--cell", "30"}).Status, 1);
    if (HaveTool("/usr/bin/xmllint")) {
        EXPECT_EQ(RunTool("/usr/bin/xmllint", {"--noout", svg}).ExitCode, 0);
    }
    const std::string bytes = ReadFileBytes(svg);
    // Two columns of 30 mm and two margins of 12 mm; a head and two rows.
    EXPECT_NE(bytes.find("width=\"84mm\""), std::string::npos);
    EXPECT_NE(bytes.find("height=\"100mm\""), std::string::npos);
}

TEST(Sheet, PngIsDrawnAt150PixelsPerInch) {
    const std::string png = TempDir() + "/fixture.png";
    // Status 1: one glyph of the fixture fails, and its cell says so.
    ASSERT_EQ(RunCli({"sheet", FixtureFont(), "-o", png, "--columns", "2", "--cell", "30"}).Status, 1);
    const std::string bytes = ReadFileBytes(png);
    ASSERT_GT(bytes.size(), 24u);
    ASSERT_EQ(bytes.substr(1, 3), "PNG");
    auto be32 = [&](size_t AAt) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[AAt]) << 24 | static_cast<uint8_t>(bytes[AAt + 1]) << 16 |
                                     static_cast<uint8_t>(bytes[AAt + 2]) << 8 | static_cast<uint8_t>(bytes[AAt + 3]));
    };
    EXPECT_EQ(be32(16), static_cast<uint32_t>(std::ceil(84 * 150 / 25.4)));
    EXPECT_EQ(be32(20), static_cast<uint32_t>(std::ceil(100 * 150 / 25.4)));
}

// The width and height in a PNG's header.
std::pair<uint32_t, uint32_t> PngSize(const std::string& APath) {
    const std::string bytes = ReadFileBytes(APath);
    if (bytes.size() < 24 || bytes.substr(1, 3) != "PNG") return {0, 0};
    auto be32 = [&](size_t AAt) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[AAt]) << 24 | static_cast<uint8_t>(bytes[AAt + 1]) << 16 |
                                     static_cast<uint8_t>(bytes[AAt + 2]) << 8 | static_cast<uint8_t>(bytes[AAt + 3]));
    };
    return {be32(16), be32(20)};
}

// A shapes font of ACells cells: its header and ACells short strokes.
std::string ManyGlyphs(const std::string& AName, int ACells) {
    std::vector<TShapeSpec> shapes = {HeaderShape(AName, {10, 3, 0, 0, 0})};
    for (int i = 1; i <= ACells; ++i) shapes.push_back(Shape(static_cast<uint16_t>(i), "", {1, 0x44, 0}));
    return WriteTempFile(AName + ".shx", BuildShx(TLayout::Shapes10, shapes));
}

struct TTallPng {
    int Cells;      // in one column of 150 mm cells
    int Pages;      // 0: one image under the name given
    uint32_t Height;  // of the (first) image
};

class SheetPngOfAnySize : public testing::TestWithParam<TTallPng> {};

// A sheet taller than the largest image (32767 pixels) at 150 dpi is drawn
// at a lower resolution, down to 75 dpi; one taller still is written as
// numbered pages, each with its head and "Page k of n".
TEST_P(SheetPngOfAnySize, IsWrittenAtALowerResolutionOrAsPages) {
    const TTallPng& c = GetParam();
    const std::string name = "tall" + std::to_string(c.Cells);
    const std::string png = TempDir() + "/" + name + ".png";
    const TCliResult result = RunCli({"sheet", ManyGlyphs(name, c.Cells), "-o", png, "--cell", "150"});
    ASSERT_EQ(result.Status, 0) << result.Err;
    if (c.Pages == 0) {
        EXPECT_EQ(PngSize(png).second, c.Height);
        EXPECT_FALSE(std::filesystem::exists(TempDir() + "/" + name + "-1.png"));
        return;
    }
    EXPECT_FALSE(std::filesystem::exists(png));
    const std::string last = TempDir() + "/" + name + "-" + std::to_string(c.Pages) + ".png";
    EXPECT_NE(result.Err.find("written as " + std::to_string(c.Pages) + " pages, " + TempDir() + "/" + name +
                              "-1.png to " + last),
              std::string::npos)
        << result.Err;
    EXPECT_EQ(PngSize(TempDir() + "/" + name + "-1.png").second, c.Height);
    for (int k = 1; k <= c.Pages; ++k) {
        const auto [width, height] = PngSize(TempDir() + "/" + name + "-" + std::to_string(k) + ".png");
        EXPECT_GT(width, 0u);
        EXPECT_LE(height, 32767u) << k;
    }
    EXPECT_FALSE(std::filesystem::exists(TempDir() + "/" + name + "-" + std::to_string(c.Pages + 1) + ".png"));
}

INSTANTIATE_TEST_SUITE_P(
    Heights, SheetPngOfAnySize,
    testing::Values(
        // 38 rows: 5740 mm, whose resolution rounded the height up to 32768.
        TTallPng{38, 0, 32767},
        // 150 rows; a page at 75 dpi holds 73 rows: 12 + 16 + 73 * 150 + 12 mm.
        TTallPng{150, 3, static_cast<uint32_t>(std::ceil((12 + 16 + 73 * 150 + 12) * 75 / 25.4))}),
    [](const testing::TestParamInfo<TTallPng>& AInfo) { return std::to_string(AInfo.param.Cells) + "Cells"; });

// 20 mm cells in 9 columns: 108 cells a page. The last page's head counts
// the pages there are, whether or not the last is full.
TEST(Sheet, EveryPdfPageHeadCountsThePagesThereAre) {
    if (!HaveTool("/usr/bin/pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    for (const auto& [cells, pages] : {std::pair{108, 1}, std::pair{216, 2}, std::pair{217, 3}}) {
        const std::string pdf = TempDir() + "/pages" + std::to_string(cells) + ".pdf";
        ASSERT_EQ(RunCli({"sheet", ManyGlyphs("pages" + std::to_string(cells), cells), "-o", pdf, "--cell", "20",
                          "--columns", "9"})
                      .Status,
                  0);
        EXPECT_EQ(PdfPages(pdf), pages);
        const std::string total = std::to_string(pages);
        const std::string last = RunTool("/usr/bin/pdftotext", {"-f", total, "-l", total, pdf, "-"}).Out;
        EXPECT_NE(last.find("Page " + total + " of " + total), std::string::npos) << cells << ": " << last;
    }
}

// Two runs write the same bytes: the creation time is SOURCE_DATE_EPOCH's
// or none.
TEST(Sheet, PdfCarriesNoTimeButSourceDateEpochs) {
    if (!HaveTool("/usr/bin/pdfinfo")) GTEST_SKIP() << "poppler-utils is not installed";
    const std::string font = FixtureFont(), a = TempDir() + "/when-a.pdf", b = TempDir() + "/when-b.pdf";
    RunCli({"sheet", font, "-o", a});
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    RunCli({"sheet", font, "-o", b});
    EXPECT_EQ(ReadFileBytes(a), ReadFileBytes(b));
    EXPECT_EQ(ReadFileBytes(a).find("/CreationDate"), std::string::npos);
    setenv("SOURCE_DATE_EPOCH", "1000000000", 1);
    RunCli({"sheet", font, "-o", a});
    unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_NE(RunTool("/usr/bin/pdfinfo", {"-isodates", a}).Out.find("2001-09-09T01:46:40"), std::string::npos)
        << RunTool("/usr/bin/pdfinfo", {"-isodates", a}).Out;
}

struct TSheetFailure {
    std::vector<std::string> Args;  // after the font
    int Status;
    const char* Message;
};

class SheetRefuses : public testing::TestWithParam<TSheetFailure> {};

TEST_P(SheetRefuses, WithAMessageAndLeavesTheOldFile) {
    const std::string out = TempDir() + "/kept" + std::to_string(GetParam().Status) + ".pdf";
    const std::string old = "the old file";
    WriteTempFile(std::filesystem::path(out).filename().string(), old);
    std::vector<std::string> args = {"sheet", FixtureFont()};
    args.insert(args.end(), GetParam().Args.begin(), GetParam().Args.end());
    for (std::string& arg : args)
        if (arg == "OUT") arg = out;
    const TCliResult result = RunCli(args);
    EXPECT_EQ(result.Status, GetParam().Status);
    EXPECT_NE(result.Err.find(GetParam().Message), std::string::npos) << result.Err;
    EXPECT_EQ(ReadFileBytes(out), old);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetRefuses,
    testing::Values(TSheetFailure{{"-o", "OUT.txt"}, 1, "Unknown Sheet Format"},
                    TSheetFailure{{"-o", "OUT", "--cell", "3"}, 2, "--cell takes millimetres 4 to 150"},
                    TSheetFailure{{"-o", "OUT", "--columns", "0"}, 2, "--columns takes an integer 1 to 100"},
                    TSheetFailure{{"-o", "OUT", "--columns", "12", "--cell", "20"}, 1, "Wider Than the Page"},
                    TSheetFailure{{}, 2, "sheet needs -o"}));

}  // namespace

// Each cell is laid out by its glyph's own box: what the font drew before
// (a text in the window, the glyph map) and the glyphs before it in the
// font change nothing.
TEST(Sheet, CellsTakeEachGlyphsOwnBoxWhateverTheFontDrewBefore) {
    shxfont::TShxFont font;
    font.LoadFromFile(FixtureFont());
    const std::string first = TempDir() + "/own-first.svg", second = TempDir() + "/own-second.svg";
    // B (2,0),(0,1) after A (2,0),(0,1)... all start at the origin; only
    // a wide text drawn first reaches far from it.
    output::WriteSheet(font, first, {});
    font.DrawText(nullptr, u"AAAAAAAAAAAAAAAAAAAA", -400, 300, {});
    output::WriteSheet(font, second, {});
    // cairo numbers its surfaces through the process.
    const auto drawing = [](const std::string& ASvg) {
        return std::regex_replace(ReadFileBytes(ASvg), std::regex("surface[0-9]+"), "surface");
    };
    EXPECT_EQ(drawing(first), drawing(second));
}

// ---- the scale of the cells ----

namespace {

// A big font like the Chinese ones: the font record gives no height (read
// as 8) and a "below" of 64, under glyphs drawn from 0 to 8 units.
std::string ArcBigFontFile(const std::string& AName) {
    TArcFontProfile profile = ArcBigFont224K();
    profile.Shapes = 24;
    const auto font = MakeArcFont(profile);
    const std::string path = TempDir() + "/" + AName;
    font->SaveToShxFile(path);
    return path;
}

// The rows and columns of black ink in a box of a page drawn by pdftoppm
// as a grey image, in pixels: the glyph strokes (labels are grey).
int InkHeight(const std::string& APdf, double ALeftMm, double ATopMm, double ASizeMm) {
    const std::string base = TempDir() + "/ink";
    RunTool("/usr/bin/pdftoppm", {"-r", "150", "-gray", "-f", "1", "-l", "1", APdf, base});
    std::string pgm = ReadFileBytes(base + "-1.pgm");
    if (pgm.empty()) pgm = ReadFileBytes(base + "-01.pgm");
    int width = 0, height = 0, maximum = 0, offset = 0;
    if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &width, &height, &maximum, &offset) != 3) return -1;
    const uint8_t* pixels = reinterpret_cast<const uint8_t*>(pgm.data()) + offset + 1;
    const double perMm = 150 / 25.4;
    int top = height, bottom = -1;
    for (int y = static_cast<int>(ATopMm * perMm); y < static_cast<int>((ATopMm + ASizeMm) * perMm); ++y)
        for (int x = static_cast<int>(ALeftMm * perMm) + 2; x < static_cast<int>((ALeftMm + ASizeMm) * perMm) - 2; ++x)
            if (pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] < 40)
                top = std::min(top, y), bottom = std::max(bottom, y);
    return bottom < top ? 0 : static_cast<int>((bottom - top + 1) / perMm + 0.5);
}

}  // namespace

// The glyphs of a big font fill their cells as a text font's do, whatever
// the font record says of the heights: about half a cell and more.
TEST(Sheet, ABigFontsGlyphsFillTheirCellsFromTheirInk) {
    if (!HaveTool("/usr/bin/pdftoppm")) GTEST_SKIP() << "poppler-utils is not installed";
    const std::string pdf = TempDir() + "/arcbig.pdf";
    ASSERT_EQ(RunCli({"sheet", ArcBigFontFile("arcbig.shx"), "-o", pdf, "--cell", "30", "--columns", "6"}).Status, 0);
    // The first cell: 12 mm margins, the 16 mm head; 30 mm cells.
    for (int column = 0; column < 3; ++column) {
        const int ink = InkHeight(pdf, 12 + 30 * column, 12 + 16, 30);
        EXPECT_GE(ink, 10) << column;
        EXPECT_LE(ink, 26) << column;
    }
}

// What earlier drawings of the font did (the glyph map's, in its own
// pixels) takes no part in its sheet.
TEST(Sheet, AFontGivesTheSameSheetWhateverItDrewBefore) {
    const std::string file = ArcBigFontFile("again.shx");
    const auto sheet = [&](bool ADrawFirst) {
        shxfont::TShxFont font;
        font.LoadFromFile(file, shxfont::TLoadOptions{true});
        if (ADrawFirst) {
            shxfont::TRasterBitmap bitmap(400, 400);
            font.SetTextHeight(80);
            font.DrawChar(&bitmap, font.GetShape(3)->Number(), 0, 0, {400, 400, 400, -400, 20, 380});
        }
        const std::string svg = TempDir() + (ADrawFirst ? "/after.svg" : "/fresh.svg");
        output::WriteSheet(font, svg, output::TSheetOptions{});
        return ReadFileBytes(svg);
    };
    const std::string fresh = sheet(false);
    ASSERT_FALSE(fresh.empty());
    // cairo numbers its clip paths and glyphs on from the earlier sheets
    // of the process: the numbers are left out.
    const auto withoutIds = [](const std::string& ASvg) {
        static const std::regex ids("(clip|surface|glyph|pattern|mask|image|source)[-0-9]+");
        return std::regex_replace(ASvg, ids, "$1");
    };
    EXPECT_TRUE(withoutIds(fresh) == withoutIds(sheet(true)));
}
