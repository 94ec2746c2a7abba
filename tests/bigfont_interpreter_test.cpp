// The rules of big fonts: inline subshapes in the caller's state, both
// forms of 7,0, code 14 skipping whole codes, the glyph's own position
// stack, the end at the first 0 or the record's end, and the limits.
#include <gtest/gtest.h>

#include <cstdio>

#include "Font.h"
#include "RecordingCanvas.h"
#include "TestFont.h"

using namespace shxfont;
using testsupport::AddShape;
using testsupport::BoundsOf;
using testsupport::ErrorOf;

namespace {

using TCode = std::vector<uint8_t>;
using TCalls = std::vector<std::string>;

// The points as the drawing computes them, before any rounding.
class TExactCanvas : public testsupport::TRecordingCanvas {
public:
    TExactCanvas() { FTakesExactPoints = true; }
    void PlotExact(double AX, double AY, bool APenDown) override {
        char text[64];
        std::snprintf(text, sizeof text, "%s %.6g %.6g", APenDown ? "L" : "M", AX, AY);
        Points.push_back(text);
    }
    TCalls Points;
};

class BigFontInterpreter : public ::testing::Test {
protected:
    void SetUp() override { testsupport::ClearPositionStack(); }
    void TearDown() override { testsupport::ClearPositionStack(); }

    void Normal(uint8_t AModes = 0) {
        const uint8_t record[] = {8, 0, AModes, 0};
        font.SetBigFontHeader({{0x81, 0x9F}}, 7, record, 4);
    }
    void Extended() {
        const uint8_t record[] = {15, 0, 2, 14, 0};
        font.SetBigFontHeader({{0x81, 0x9F}}, 7, record, 5);
    }
    // Draws shape ANumber from (0, 0) at scale 1; the points it plotted.
    TCalls Draw(uint16_t ANumber) {
        TExactCanvas canvas;
        endX = endY = 0;
        font.GetShape(font.GetShapeIndex(ANumber))->DrawToCanvas(&canvas, endX, endY, 1);
        return canvas.Points;
    }

    // The same without a surface.
    void Measure(uint16_t ANumber) {
        endX = endY = 0;
        font.GetShape(font.GetShapeIndex(ANumber))->DrawToCanvas(nullptr, endX, endY, 1);
    }

    TShxFont font;
    double endX = 0, endY = 0;
};

}  // namespace

// The GB pattern: 8Eh scales by 9/102 and moves the start, the glyph
// pushes, 8Fh pops, moves to the advance and restores the scale.
//   *08E,15     2,4,9,3,102,14,8,(-40,-100),8,(0,-5),1,0
//   *08F,17     6,14,8,(30,-100),2,8,(66,5),4,102,3,9,0
//   *0B0A1,8    7,08E,5,044,7,08F,010,0
TEST_F(BigFontInterpreter, SharedStateSubshapesEndAtTheAdvanceWithScaleOneAndAnEmptyStack) {
    Normal(2);
    AddShape(font, 0x8E, {2, 4, 9, 3, 102, 14, 8, 0xD8, 0x9C, 8, 0, 0xFB, 1, 0});
    AddShape(font, 0x8F, {6, 14, 8, 30, 0x9C, 2, 8, 66, 5, 4, 102, 3, 9, 0});
    AddShape(font, 0xB0A1, {7, 0x8E, 5, 0x44, 7, 0x8F, 0x10, 0});
    const TCalls points = Draw(0xB0A1);
    const double s = 9.0 / 102;
    EXPECT_NEAR(endX, 66 * s + 1, 1e-12);  // the last vector is at scale 1 again
    EXPECT_NEAR(endY, 0, 1e-15);
    EXPECT_EQ(PositionStack().Count(), 0);
    // Start, move down by 5 units of the small scale, the stroke up 4 of
    // them, back by the pop, the move to the advance, the last vector.
    ASSERT_EQ(points.size(), 6u);
    EXPECT_EQ(points[2], "L 0 -0.0882353");
    EXPECT_EQ(points[3], "M 0 -0.441176");
    EXPECT_EQ(points[4].substr(0, 10), "M 5.82353 ");
    EXPECT_EQ(points[5].substr(0, 10), "M 6.82353 ");  // the pen stays up, as 8Fh left it
}

TEST_F(BigFontInterpreter, EveryFormOfCodeSeven) {
    struct TCase {
        const char* Title;
        bool Extended;
        TCode Glyph;
        double EndX, EndY;
        TCalls Points;
    };
    // Shape 1: pen down, one unit right (it keeps the pen down for the
    // caller). 8F01h: two up. FD01h, a primitive: the cell's diagonal.
    const TCase cases[] = {
        {"one-byte inline subshape", false, {2, 7, 1, 0x10, 0}, 2, 0, {"M 0 0", "L 1 0", "L 2 0"}},
        {"two-byte inline subshape", false, {7, 0, 0x8F, 0x01, 0x10, 0}, 1, 2, {"M 0 0", "L 0 2", "L 1 2"}},
        {"a number the font lacks is skipped", false, {7, '1', 7, 0, 0x12, 0x34, 0x10, 0}, 1, 0, {"M 0 0", "L 1 0"}},
        {"a code 7 cut off by the record's end", false, {0x10, 7}, 1, 0, {"M 0 0", "L 1 0"}},
        {"two primitives side by side",
         true,
         {7, 0, 0xFD, 0x01, 0, 0, 7, 15, 7, 0, 0xFD, 0x01, 7, 0, 7, 15, 2, 8, 18, 0, 0},
         18,
         0,
         {"M 0 0", "M 0 0", "L 7 15", "M 0 0", "M 7 0", "L 14 15", "M 0 0", "M 18 0"}},
        {"a primitive at half scale fills the cell with h = 30",
         true,
         {3, 2, 7, 0, 0xFD, 0x01, 2, 0, 14, 30, 0},
         0,
         0,
         {"M 0 0", "M 1 0", "L 8 15", "M 0 0"}},
        {"a primitive keeps the pen state of its caller", true, {2, 7, 0, 0xFD, 0x01, 0, 0, 14, 15, 0x10, 0}, 1, 0,
         {"M 0 0", "M 0 0", "M 14 15", "M 0 0", "M 1 0"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Title);
        font.Clear();
        c.Extended ? Extended() : Normal();
        AddShape(font, 1, {1, 0x10, 0});
        AddShape(font, 0x8F01, {0x24, 0});
        AddShape(font, 0xFD01, {8, 14, 15, 0});
        AddShape(font, 0x8140, c.Glyph);
        EXPECT_EQ(Draw(0x8140), c.Points);
        EXPECT_EQ(endX, c.EndX);
        EXPECT_EQ(endY, c.EndY);
    }
}

TEST_F(BigFontInterpreter, APrimitiveStretchesItsArcsFromTheirStart) {
    Extended();
    // A half circle of radius 7 about the cell's corner, from (7, 0) round
    // through (0, 7) to (-7, 0), squeezed to half the width: an ellipse
    // from x = -3.5 to 3.5.
    AddShape(font, 0xFD02, {2, 8, 7, 0, 1, 10, 7, 0x04, 0});
    AddShape(font, 0x8140, {7, 0, 0xFD, 0x02, 0, 0, 7, 15, 0});
    Draw(0x8140);
    const auto b = BoundsOf(*font.GetShape(1));
    EXPECT_NEAR(b.Xmax, 3.5, 1e-9);
    EXPECT_NEAR(b.Xmin, -3.5, 1e-9);
    EXPECT_NEAR(b.Ymax, 7, 1e-9);
    EXPECT_NEAR(b.Ymin, 0, 1e-9);
    EXPECT_EQ(endX, 0);
}

TEST_F(BigFontInterpreter, APrimitivesPopReturnsToThePositionItSaved) {
    Extended();
    // Push at the box's corner, a stretched stroke right, pop, a stroke up.
    AddShape(font, 0xFD03, {5, 8, 14, 0, 6, 8, 0, 15, 0});
    AddShape(font, 0x8140, {7, 0, 0xFD, 0x03, 0, 0, 7, 15, 0});
    EXPECT_EQ(Draw(0x8140), (TCalls{"M 0 0", "M 0 0", "L 7 0", "M 0 0", "L 0 15", "M 0 0"}));
    EXPECT_EQ(PositionStack().Count(), 0);
}

TEST_F(BigFontInterpreter, CodeFourteenSkipsTheWholeNextCodeInEveryFont) {
    const std::pair<const char*, TCode> cases[] = {
        {"vector", {0x44}},
        {"divide", {3, 2}},
        {"multiply", {4, 2}},
        {"pen up", {2}},
        {"pen down", {1}},
        {"push", {5}},
        {"pop", {6}},
        {"subshape", {7, 1}},
        {"two-byte subshape", {7, 0, 0, 1}},
        {"displacement", {8, 5, 5}},
        {"displacements", {9, 1, 1, 2, 2, 0, 0}},
        {"octant arc", {10, 3, 0x12}},
        {"fractional arc", {11, 1, 2, 0, 3, 0x12}},
        {"bulge arc", {12, 3, 3, 50}},
        {"bulge arcs", {13, 3, 3, 50, 2, 2, 0, 0, 0}},
        {"vertical only", {14}},
    };
    for (uint8_t modes : {0, 2}) {
        for (const auto& [title, skipped] : cases) {
            SCOPED_TRACE(std::string(title) + (modes ? " (dual orientation)" : " (horizontal only)"));
            font.Clear();
            Normal(modes);
            AddShape(font, 1, {0x24, 0});
            TCode glyph = skipped;
            glyph.insert(glyph.begin(), 14);
            glyph.push_back(0x10);
            glyph.push_back(0);
            AddShape(font, 0x8140, glyph);
            EXPECT_EQ(Draw(0x8140), (TCalls{"M 0 0", "L 1 0"}));
            EXPECT_EQ(endX, 1);
            EXPECT_EQ(endY, 0);
        }
    }
    // In an extended font 7,0 takes its box too.
    font.Clear();
    Extended();
    AddShape(font, 0xFD01, {0x24, 0});
    AddShape(font, 0x8140, {14, 7, 0, 0xFD, 0x01, 0, 0, 14, 15, 0x10, 0});
    EXPECT_EQ(Draw(0x8140), (TCalls{"M 0 0", "L 1 0"}));
}

TEST_F(BigFontInterpreter, PenStartsDownAndTheGlyphEndsAtTheFirstZeroOrTheRecordsEnd) {
    const std::pair<TCode, TCalls> cases[] = {
        {{0x10, 0}, {"M 0 0", "L 1 0"}},                       // pen down before any pen code
        {{0x10, 0, 0x10, 0}, {"M 0 0", "L 1 0"}},              // an early end code ends it
        {{0x10, 0x10}, {"M 0 0", "L 1 0", "L 2 0"}},           // no end code at all
        {{0x10, 8, 1}, {"M 0 0", "L 1 0"}},                    // a code cut off by the record's end
        {{9, 1, 1, 0}, {"M 0 0"}},                             // pairs without their (0, 0)
        {{8, 1, 2}, {"M 0 0", "L 1 2"}},                       // arguments on the last byte
        {{}, {"M 0 0"}},
    };
    Normal();
    for (const auto& [code, points] : cases) {
        font.Clear();
        AddShape(font, 0x8140, code);
        EXPECT_EQ(Draw(0x8140), points);
    }
}

TEST_F(BigFontInterpreter, TheGlyphsOwnStack) {
    Normal();
    AddShape(font, 0x01, {5, 0});       // a lone push
    AddShape(font, 0x0D, {6, 0});       // a lone pop
    TCode pushes = {0x10};
    pushes.insert(pushes.end(), 20, 5);
    pushes.insert(pushes.end(), {0x10, 6, 6, 0x14, 0});
    AddShape(font, 0x8140, pushes);
    PositionStack().Push(TPosition(100, 100));  // left by another drawing
    EXPECT_EQ(Draw(0x0D), (TCalls{"M 0 0"}));   // does not reach it
    EXPECT_EQ(endX, 0);
    EXPECT_EQ(Draw(0x01), (TCalls{"M 0 0"}));
    EXPECT_EQ(PositionStack().Count(), 1);      // the push is dropped at the glyph's end
    EXPECT_EQ(Draw(0x8140), (TCalls{"M 0 0", "L 1 0", "L 2 0", "M 1 0", "M 1 0", "L 1 1"}));
    EXPECT_EQ(PositionStack().Count(), 1);
    EXPECT_EQ(PositionStack().Peek().X(), 100);
}

TEST_F(BigFontInterpreter, LimitsHoldForTheNewForms) {
    Normal();
    // A subshape that calls itself, inline and as two-byte form.
    AddShape(font, 0x8E, {0x10, 7, 0x8E, 0});
    AddShape(font, 0x8F01, {7, 0, 0x8F, 0x01, 0});
    EXPECT_EQ(ErrorOf([&] { Draw(0x8E); }), "Subshape Nesting Too Deep: [142, 64]!");
    EXPECT_EQ(ErrorOf([&] { Draw(0x8F01); }), "Subshape Nesting Too Deep: [36609, 64]!");
    // Subshapes called many times from subshapes called many times.
    TCode strokes(1000, 0x11);
    AddShape(font, 0x41, strokes);
    TCode callsA, callsB;
    for (int i = 0; i < 300; ++i) callsA.insert(callsA.end(), {7, 0x41});
    for (int i = 0; i < 300; ++i) callsB.insert(callsB.end(), {7, 0x42});
    AddShape(font, 0x42, callsA);
    AddShape(font, 0x8140, callsB);
    EXPECT_EQ(ErrorOf([&] { Measure(0x8140); }), "Drawing Too Complex: [33088, 8388608]!");
    // A million pushes through subshapes: the stack's limit, and nothing
    // left on it afterwards.
    font.Clear();
    Normal();
    AddShape(font, 0x41, TCode(1000, 5));
    TCode callPushes;
    for (int i = 0; i < 1100; ++i) callPushes.insert(callPushes.end(), {7, 0x41});
    AddShape(font, 0x8140, callPushes);
    EXPECT_EQ(ErrorOf([&] { Measure(0x8140); }), "Position Stack Too Deep: [65, 1048576]!");
    EXPECT_EQ(PositionStack().Count(), 0);
    // An extended primitive in an extended primitive, nested too deep.
    font.Clear();
    Extended();
    AddShape(font, 0xFD01, {7, 0, 0xFD, 0x01, 0, 0, 14, 15, 0});
    EXPECT_EQ(ErrorOf([&] { Draw(0xFD01); }), "Subshape Nesting Too Deep: [64769, 64]!");
}

TEST_F(BigFontInterpreter, ShapesAndUnicodeFontsKeepTheirOwnRules) {
    // The same bytes in a shapes font: the subshape's scale does not come
    // back, the pen is up after it, and the end code must be last.
    for (TShxFontKind kind : {fkShpFont, fkBigFont}) {
        font.Clear();
        font.SetFontKind(kind);
        AddShape(font, 1, {4, 2, 1, 0});
        AddShape(font, 0x41, {7, 1, 0x10, 0});
        const TCalls points = Draw(0x41);
        if (kind == fkShpFont) {
            EXPECT_EQ(points, (TCalls{"M 0 0", "M 0 0", "M 1 0"}));
        } else {
            EXPECT_EQ(points, (TCalls{"M 0 0", "L 2 0"}));
        }
    }
}
