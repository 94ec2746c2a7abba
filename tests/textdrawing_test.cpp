// Character and text drawing: the scale, the bounds reset, the mapping
// applied per character, missing shapes skipped, the pen carried.
#include <gtest/gtest.h>

#include "Font.h"
#include "RecordingCanvas.h"
#include "TestFont.h"

using namespace shxfont;
using testsupport::AddShape;
using testsupport::BoundsOf;
using testsupport::ErrorOf;
using testsupport::TRecordingCanvas;

namespace {

using TCalls = std::vector<std::string>;

// The preview's mapping on a 200 x 100 pane with the origin at (20, 80).
const TMapInfo kPreview{200, 100, 200, -100, 20, 80};

class TextDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ClearPositionStack();
        font.SetFontKind(fkShpFont);
        font.SetHeader(true, 10, 3, 0, 2, 0);
        AddShape(font, 10, {0x1C, 0});        // line feed: (0,-1)
        AddShape(font, 'A', {0x20, 0x14, 0});  // (2,0), (0,1)
        AddShape(font, 'B', {0x30, 0});        // (3,0)
        AddShape(font, 'E', {3, 0, 0});        // fails: division by zero
    }

    TShxFont font;
};

TEST_F(TextDrawing, ScaleMapsAboveToTheTextHeight) {
    TRecordingCanvas canvas;
    font.DrawChar(&canvas, 'A', 0, 0, kPreview);
    EXPECT_EQ(font.Scale(), static_cast<double>(96 * (50.0L / 10) / 25.4L));  // 480 / 25.4 as the extended steps give it
    EXPECT_NEAR(font.Scale(), 18.8976, 1e-4);
    canvas.SetPixelsPerInchX(254);
    font.SetTextHeight(1);
    font.DrawChar(&canvas, 'A', 0, 0, kPreview);
    EXPECT_DOUBLE_EQ(font.Scale(), 1);
    font.SetTextHeight(0);
    font.DrawChar(&canvas, 'A', 0, 0, kPreview);
    EXPECT_EQ(font.Scale(), 0);
    font.SetTextHeight(-5);  // stored unchanged: the drawing mirrors
    font.DrawChar(&canvas, 'A', 0, 0, kPreview);
    EXPECT_DOUBLE_EQ(font.Scale(), -5);
}

TEST_F(TextDrawing, AboveZeroDrawsAsIfAboveWereOne) {
    font.SetHeader(true, 0, 0, 0, 2, 0);
    TRecordingCanvas canvas;
    canvas.SetPixelsPerInchX(254);
    font.SetTextHeight(0.1);
    font.DrawChar(&canvas, 'A', 0, 0, kPreview);
    EXPECT_DOUBLE_EQ(font.Scale(), 1);
}

TEST_F(TextDrawing, HugeTextHeightOverflowsAndClearsTheCanvas) {
    TRecordingCanvas canvas;
    font.SetHeader(true, 1, 0, 0, 2, 0);
    font.SetTextHeight(1e308);  // 1e308 x 96 / 25.4
    EXPECT_EQ(ErrorOf([&] { font.DrawChar(&canvas, 'A', 0, 0, kPreview); }), "Floating point overflow");
    EXPECT_EQ(font.Canvas(), nullptr);
}

TEST_F(TextDrawing, WithoutACanvasTheScaleIsOneAndTheBoundsAreInShapeUnits) {
    font.DrawChar(nullptr, 'A', 0, 0, kPreview);
    EXPECT_EQ(font.Scale(), 1);
    const auto b = BoundsOf(font);
    EXPECT_EQ(b.Xmin, 0);
    EXPECT_EQ(b.Xmax, 2);
    EXPECT_EQ(b.Ymin, 0);
    EXPECT_EQ(b.Ymax, 1);
}

TEST_F(TextDrawing, MappingIsAppliedBeforeEveryCharacterAndThePenWidthSet) {
    TRecordingCanvas canvas;
    canvas.SetPenWidth(3);
    canvas.SetPixelsPerInchX(254);
    font.SetTextHeight(1);  // scale 1
    font.DrawText(&canvas, u"AB", 0, 0, kPreview);
    const TCalls mapping{"mode 7", "wext 200 100", "vext 200 -100", "vorg 20 80"};
    TCalls expected = mapping;
    expected.insert(expected.end(), mapping.begin(), mapping.end());
    expected.insert(expected.end(), {"M 0 0", "L 2 0", "P 2 0 000000", "L 2 1", "P 2 1 000000"});
    expected.insert(expected.end(), mapping.begin(), mapping.end());
    expected.insert(expected.end(), {"M 2 1", "L 5 1", "P 5 1 000000"});
    EXPECT_EQ(canvas.Calls, expected);
    EXPECT_EQ(canvas.PenWidth(), 1);
    EXPECT_EQ(canvas.MapMode(), MM_ISOTROPIC);  // left applied
    EXPECT_EQ(font.Canvas(), nullptr);
}

TEST_F(TextDrawing, TextCarriesThePenAndSkipsMissingShapes) {
    font.DrawText(nullptr, u"AzB", 4, 5, kPreview);
    const auto b = BoundsOf(font);
    EXPECT_EQ(b.Xmin, 4);
    EXPECT_EQ(b.Xmax, 9);  // A to (6,6), B from there to (9,6)
    EXPECT_EQ(b.Ymin, 5);
    EXPECT_EQ(b.Ymax, 10);  // B is flat: its box reaches up to Above
    double x = 4, y = 5;
    font.DrawChar(nullptr, 'A', x, y, 1, kPreview);
    font.DrawChar(nullptr, 'z', x, y, 1, kPreview);  // no shape: nothing moves
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 6);
}

TEST_F(TextDrawing, EmptyTextAndMissingCharacterLeaveTheBoundsEmpty) {
    TRecordingCanvas canvas;
    for (const std::u16string& text : {std::u16string(), std::u16string(u"z")}) {
        font.DrawText(&canvas, text, 0, 0, kPreview);
        const auto b = BoundsOf(font);
        EXPECT_EQ(b.Xmin, kMaxDouble);
        EXPECT_EQ(b.Xmax, -kMaxDouble);
        EXPECT_EQ(b.Ymin, kMaxDouble);
        EXPECT_EQ(b.Ymax, -kMaxDouble);
        EXPECT_NEAR(font.Scale(), 18.9, 0.01);
    }
    font.DrawChar(&canvas, 'z', 0, 0, kPreview);
    EXPECT_EQ(BoundsOf(font).Xmin, kMaxDouble);
}

TEST_F(TextDrawing, LineFeedStartsTheNextLineUnderTheFirst) {
    font.DrawText(nullptr, u"AB\nA", 7, 0, kPreview);
    // A, B end at (12,1); the line feed goes back to X 7 and down to Y 0,
    // where the last A runs to (9,1).
    const auto b = BoundsOf(font);
    EXPECT_EQ(b.Xmin, 7);
    EXPECT_EQ(b.Xmax, 12);
    double x = 3, y = 0;
    font.DrawChar(nullptr, 10, x, y, 1, kPreview);  // outside a text drawing: back to 0
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, -1);
}

TEST_F(TextDrawing, ErrorInTheMiddleReachesTheCallerWithTheCanvasCleared) {
    TRecordingCanvas canvas;
    EXPECT_EQ(ErrorOf([&] { font.DrawText(&canvas, u"AEB", 0, 0, kPreview); }), "Floating point division by zero");
    EXPECT_EQ(font.Canvas(), nullptr);
    // A completed; E's own bounds never merged; B never ran.
    const auto b = BoundsOf(font);
    EXPECT_NEAR(b.Xmax, 2 * font.Scale(), 1e-12);
    EXPECT_EQ(b.Ymin, 0);
}

TEST_F(TextDrawing, CharacterOutsideSixteenBitsIsLookedUpAsTwoCodeUnits) {
    AddShape(font, 0xD83D, {0x10, 0});
    AddShape(font, 0xDE00, {0x20, 0});
    font.DrawText(nullptr, u"\U0001F600", 0, 0, kPreview);
    EXPECT_EQ(BoundsOf(font).Xmax, 3);
}

TEST_F(TextDrawing, MeasureShapeGoesByListPositionFromAnEmptyBox) {
    font.DrawText(nullptr, u"AAAA", 0, 0, kPreview);
    double x = 0, y = 0;
    font.MeasureShape(2, x, y);  // 'B'
    EXPECT_EQ(x, 3);
    const auto b = BoundsOf(font);
    EXPECT_EQ(b.Xmin, 0);
    EXPECT_EQ(b.Xmax, 3);
    EXPECT_EQ(ErrorOf([&] { font.MeasureShape(9, x, y); }), "List index out of bounds (9)");
}

}  // namespace

TEST(DrawShape, DrawsOnTheCanvasWithTheShapesOwnBox) {
    TShxFont font;
    AddShape(font, 65, {0x14, 0x20, 0});  // up 1, right 2
    AddShape(font, 66, {0x8C, 0});        // down 8
    double x = 0, y = 0;
    // The box of an earlier drawing does not leak into the next one.
    font.MeasureShape(1, x, y);
    x = y = 0;
    TRecordingCanvas canvas;
    font.DrawShape(&canvas, 0, x, y, 2.0);
    EXPECT_EQ(canvas.Calls, (TCalls{"M 0 0", "L 0 2", "P 0 2 000000", "L 4 2", "P 4 2 000000"}));
    EXPECT_DOUBLE_EQ(x, 4);
    EXPECT_DOUBLE_EQ(y, 2);
    const auto box = BoundsOf(font);
    EXPECT_DOUBLE_EQ(box.Xmin, 0);
    EXPECT_DOUBLE_EQ(box.Xmax, 4);
    EXPECT_DOUBLE_EQ(box.Ymin, 0);
    EXPECT_DOUBLE_EQ(box.Ymax, 2);
}
