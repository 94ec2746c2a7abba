// The flat polylines the packages hand out: the interpreter writes them
// straight into the collector, and they are the polylines of the points
// any exact canvas hears, with the same end, box and error.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ArcFonts.h"
#include "Errors.h"
#include "FlatLines.h"
#include "Font.h"
#include "Interpreter.h"
#include "RecordingCanvas.h"
#include "TestFont.h"

using namespace shxfont;
using testsupport::AddShape;
using testsupport::TExactCanvas;

namespace {

// The polylines of the points an exact canvas hears, by the collector's
// rule written out plainly: each pen-down point after a pen-up one starts
// a polyline at the point before it.
TFlatLines PolylinesOf(const std::vector<TExactCanvas::TPoint>& APoints) {
    TFlatLines lines;
    double penX = 0, penY = 0;
    bool open = false;
    uint32_t count = 0;
    for (const auto& point : APoints) {
        if (!point.PenDown) {
            open = false;
        } else {
            if (!open) {
                if (count != lines.Starts.back()) lines.Starts.push_back(count);
                lines.Points.insert(lines.Points.end(), {penX, penY});
                ++count;
                open = true;
            }
            lines.Points.insert(lines.Points.end(), {point.X, point.Y});
            ++count;
        }
        penX = point.X;
        penY = point.Y;
    }
    if (count != lines.Starts.back()) lines.Starts.push_back(count);
    return lines;
}

struct TResult {
    TFlatLines Lines;
    double X = 0, Y = 0;
    TBox Box;
    std::string Error;
};

// Draws every shape of the font in turn at AScale, each from (0.25, -3)
// as a drawing of its own, onto one canvas of each kind.
std::vector<TResult> DrawEach(const TShxFont& AFont, double AScale, bool AFlat) {
    std::vector<TResult> results;
    TPositionStack stack;
    for (int i = 0; i < AFont.Count(); ++i) {
        TResult result;
        TFlatCollector flat(result.Lines);
        TExactCanvas recorder;
        TDrawing drawing(AFont, AFlat ? static_cast<TCanvas*>(&flat) : &recorder, stack);
        drawing.Bounds().Clear();
        result.X = 0.25;
        result.Y = -3;
        try {
            drawing.DrawShape(*AFont.GetShape(i), result.X, result.Y, AScale);
        } catch (const EShxError& e) {
            result.Error = e.what();
        }
        if (AFlat)
            flat.Finish();
        else
            result.Lines = PolylinesOf(recorder.Points);
        result.Box = drawing.Bounds();
        results.push_back(std::move(result));
    }
    return results;
}

void ExpectSameDrawings(const TShxFont& AFont, double AScale) {
    const std::vector<TResult> flat = DrawEach(AFont, AScale, true);
    const std::vector<TResult> plain = DrawEach(AFont, AScale, false);
    ASSERT_EQ(flat.size(), plain.size());
    for (size_t i = 0; i < flat.size(); ++i) {
        SCOPED_TRACE("shape " + std::to_string(AFont.GetShape(static_cast<int>(i))->Number()));
        EXPECT_EQ(flat[i].Lines.Points, plain[i].Lines.Points);
        EXPECT_EQ(flat[i].Lines.Starts, plain[i].Lines.Starts);
        EXPECT_EQ(flat[i].X, plain[i].X);
        EXPECT_EQ(flat[i].Y, plain[i].Y);
        EXPECT_EQ(flat[i].Box.Xmin, plain[i].Box.Xmin);
        EXPECT_EQ(flat[i].Box.Xmax, plain[i].Box.Xmax);
        EXPECT_EQ(flat[i].Box.Ymin, plain[i].Box.Ymin);
        EXPECT_EQ(flat[i].Box.Ymax, plain[i].Box.Ymax);
        EXPECT_EQ(flat[i].Error, plain[i].Error);
    }
}

}  // namespace

// Lines and arcs of every kind, pen changes, scale codes, saved positions,
// a subshape, vertical-only codes and shapes that fail part of the way.
TEST(FlatLines, ShapesDrawAsOnAnyExactCanvas) {
    TShxFont font;
    font.SetFontKind(fkShpFont);
    font.SetHeader(true, 12, 3, 0, 2, 0);
    font.SetArcSmoothness(40);
    const std::vector<std::vector<uint8_t>> shapes = {
        {2, 8, 3, 4, 1, 0x34, 0x1C, 9, 2, 0, 0, 3, 0, 0, 2, 0x20, 1, 0x44, 0},  // lines and pairs
        {2, 0x14, 1, 10, 3, 0x14, 11, 40, 200, 0, 5, 0x61, 12, 6, 2, 90, 13, 4, 0, 127, 0, 4, 0x81, 0, 0, 0},
        {1, 5, 8, 10, 0, 6, 3, 2, 0x44, 4, 3, 0x44, 2, 0x10, 1, 0x10, 0},  // saved position, scale
        {1, 14, 8, 7, 7, 0x44, 14, 9, 1, 1, 0, 0, 0x44, 7, 1, 0x22, 0},        // vertical only, subshape
        {1, 0x44, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 8, 127, 127, 0},
        {1, 0x44, 9, 3, 3, 1, 1},  // pairs running into the end byte: an error after points
    };
    for (size_t i = 0; i < shapes.size(); ++i) AddShape(font, static_cast<uint16_t>(i + 1), shapes[i]);
    const std::vector<TResult> failing = DrawEach(font, 1.0, true);
    EXPECT_FALSE(failing.back().Error.empty());
    EXPECT_GT(failing.back().Lines.Points.size(), 2u);  // the points before the error stay
    for (const double scale : {1.0, 1.7, 0.1}) {
        SCOPED_TRACE(scale);
        ExpectSameDrawings(font, scale);
    }
}

// Big fonts walk by rules of their own: a glyph of arcs, lines and primitives.
TEST(FlatLines, ArcFontsAndBigFontsDrawAsOnAnyExactCanvas) {
    for (const bool bigFont : {false, true}) {
        testsupport::TArcFontProfile profile;
        profile.BigFont = bigFont;
        profile.Shapes = 40;
        profile.Seed = 7;
        const std::unique_ptr<TShxFont> font = testsupport::MakeArcFont(profile);
        ExpectSameDrawings(*font, 1.3);
    }
}

TEST(FlatLines, RealFontsDrawAsOnAnyExactCanvas) {
    int fonts = 0;
    for (const char* name : {"kst32b.shx", "iso3098.shx", "ISO3098B.SHX"}) {
        const std::string path = std::string(VELLUMARK_CORPUS_DIR) + "/" + name;
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        TShxFont font;
        ASSERT_TRUE(font.LoadFromFile(path));
        ExpectSameDrawings(font, 1.0);
        ++fonts;
    }
    if (fonts == 0) GTEST_SKIP() << "the corpus fonts are absent";
}
