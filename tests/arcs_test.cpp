// Arc geometry: octant, fractional and bulge arcs, their segment counts
// and how they are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "ArcExtremes.h"
#include "ArcFonts.h"
#include "Arcs.h"
#include "FloatChecks.h"
#include "Font.h"
#include "RecordingCanvas.h"
#include "TestFont.h"

using namespace shxfont;
using testsupport::AddShape;
using testsupport::BoundsOf;
using testsupport::CodeText;
using testsupport::TRecordingCanvas;

namespace {

using TCalls = std::vector<std::string>;

class Arcs : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ClearPositionStack();
        font.SetFontKind(fkShpFont);
    }

    TCalls DrawMoves(const std::vector<uint8_t>& ACode, double AScale) {
        // Numbers from 1000 on, clear of the line feed 10.
        TShxShape& shape = AddShape(font, static_cast<uint16_t>(1000 + font.Count()), ACode);
        TRecordingCanvas canvas;
        font.DrawText(nullptr, u"", 0, 0, {});  // empties the font's bounds
        endX = 0;
        endY = 0;
        shape.DrawToCanvas(&canvas, endX, endY, AScale);
        return canvas.Moves();
    }

    static int Lines(const TCalls& AMoves) {
        int count = 0;
        for (const std::string& call : AMoves) count += call[0] == 'L';
        return count;
    }

    TShxFont font;
    double endX = 0, endY = 0;
};

TEST(ArcGeometry, DecodeOctantSpec) {
    struct {
        uint8_t Byte;
        int Start, Count;
        bool Clockwise;
    } cases[] = {{0x20, 2, 0, false}, {0x84, 0, 4, true}, {0xFF, 7, 7, true}, {0x08, 0, 0, false}, {0x73, 7, 3, false}};
    for (const auto& c : cases) {
        const TOctantSpec spec = DecodeOctantSpec(c.Byte);
        EXPECT_EQ(spec.StartOctant, c.Start) << int(c.Byte);
        EXPECT_EQ(spec.OctantCount, c.Count) << int(c.Byte);
        EXPECT_EQ(spec.Clockwise, c.Clockwise) << int(c.Byte);
    }
}

TEST(ArcGeometry, OctantArcCentreGoesThroughSinglePrecision) {
    // 0x20, radius 1, from (0,0): start octant 2, a full circle.
    const TArcGeometry arc = CalcOctantArc(2, 0, false, 0, 0, 1);
    EXPECT_NE(arc.CenterX, 0);  // 90 degrees as a float is not quite pi/2
    EXPECT_NEAR(arc.CenterX, 0, 1e-7);
    EXPECT_NEAR(arc.CenterY, -1, 1e-15);
    EXPECT_EQ(arc.StartAngle, 90);
    EXPECT_EQ(arc.SweepAngle, 360);
    // Clockwise: the start is handed on mirrored.
    const TArcGeometry cw = CalcOctantArc(1, 4, true, 3, 4, 2);
    EXPECT_EQ(cw.StartAngle, 315);
    EXPECT_EQ(cw.SweepAngle, 180);
    EXPECT_NEAR(cw.CenterX, 3 - std::sqrt(2.0), 1e-7);
    EXPECT_NEAR(cw.CenterY, 4 - std::sqrt(2.0), 1e-7);
}

TEST(ArcGeometry, FractionalArcStartAndSweep) {
    struct {
        int S, Q;
        uint8_t SO, EO;
        bool Clockwise;
        double Start, Sweep;
    } cases[] = {
        {0, 0, 0, 0, false, 0, 315},                  // count 0: 315 + EO - SO
        {2, 0, 128, 64, false, 112.5, 303.75},        // 90 + 22.5; 315 + 11.25 - 22.5
        {1, 2, 128, 0, false, 67.5, 67.5},            // end on the octant: (1 + 2) x 45
        {1, 2, 128, 64, false, 67.5, 33.75},          // end inside the last octant: 90 + 11.25
        {0, 1, 200, 100, false, 35.15625, -17.578125},  // not wrapped: drawn backwards
        {0, 1, 200, 100, true, 35.15625, 342.421875},   // nearly a full clockwise turn
        {0, 0, 0, 0, true, 0, 315},
        {1, 2, 0, 0, true, 315, 90},                  // mirrored octant 7; end 405 wraps to 45
        {3, 1, 0, 64, true, 225, 11.25},
    };
    for (const auto& c : cases) {
        const TArcGeometry arc = CalcFractionalArc(c.S, c.Q, c.SO, 0, 0, 1, c.EO, c.Clockwise);
        EXPECT_EQ(arc.StartAngle, c.Start) << c.S << " " << c.Q << " " << int(c.SO) << " " << int(c.EO) << " " << c.Clockwise;
        EXPECT_EQ(arc.SweepAngle, c.Sweep) << c.S << " " << c.Q << " " << int(c.SO) << " " << int(c.EO) << " " << c.Clockwise;
    }
}

TEST(ArcGeometry, FractionalArcCentreLiesBehindThePen) {
    // Counter-clockwise from 22.5 degrees: the pen is on the circle there.
    const TArcGeometry ccw = CalcFractionalArc(0, 1, 128, 5, 5, 2, 0, false);
    EXPECT_NEAR(ccw.CenterX, 5 - 2 * std::cos(M_PI / 8), 1e-15);
    EXPECT_NEAR(ccw.CenterY, 5 - 2 * std::sin(M_PI / 8), 1e-15);
    // Clockwise from octant 1 with the same offset: the pen is at 45 - 22.5.
    const TArcGeometry cw = CalcFractionalArc(1, 1, 128, 5, 5, 2, 0, true);
    EXPECT_NEAR(cw.CenterX, 5 - 2 * std::cos(M_PI / 8), 1e-15);
    EXPECT_NEAR(cw.CenterY, 5 - 2 * std::sin(M_PI / 8), 1e-15);
}

TEST(ArcGeometry, BulgeArcs) {
    // Chord (0,0) to (10,0).
    const TBulgeArc ccw = CalcBulgeArc(0, 0, 10, 0, 127, 127);
    EXPECT_FALSE(ccw.Clockwise);
    EXPECT_NEAR(ccw.CenterX, 5, 1e-12);
    EXPECT_NEAR(ccw.CenterY, 0, 1e-12);
    EXPECT_DOUBLE_EQ(ccw.Radius, 5);
    EXPECT_DOUBLE_EQ(ccw.StartAngle, 180);
    EXPECT_DOUBLE_EQ(ccw.SweepAngle, 180);
    const TBulgeArc cw = CalcBulgeArc(0, 0, 10, 0, -127, 127);
    EXPECT_TRUE(cw.Clockwise);
    EXPECT_NEAR(cw.CenterX, 5, 1e-12);
    EXPECT_DOUBLE_EQ(cw.StartAngle, 180);  // mirrored: 360 - 180
    // -128: a little more than a half circle, its centre left of the chord.
    const TBulgeArc over = CalcBulgeArc(0, 0, 10, 0, -128, 127);
    EXPECT_TRUE(over.Clockwise);
    EXPECT_GT(over.SweepAngle, 180);
    EXPECT_LT(over.SweepAngle, 181);
    EXPECT_NEAR(over.CenterX, 5, 1e-12);
    EXPECT_GT(over.CenterY, 0.03);
    EXPECT_GT(over.Radius, 5);
    EXPECT_NEAR(std::hypot(over.CenterX, over.CenterY), over.Radius, 1e-12);
    // A small counter-clockwise bulge: centre far on the chord's left.
    const TBulgeArc flat = CalcBulgeArc(0, 0, 10, 0, 10, 127);
    EXPECT_GT(flat.CenterY, 10);
    EXPECT_LT(flat.SweepAngle, 40);
}

TEST(ArcGeometry, SegmentCountsAtSmoothness8) {
    EXPECT_EQ(ArcSegmentCount(2 * M_PI, 360, 8), 8);
    EXPECT_EQ(ArcSegmentCount(M_PI, 180, 8), 4);
    // A whole number of segments wanted may give one more by the rounding
    // of the stored segment length.
    EXPECT_EQ(ArcSegmentCount(2 * M_PI, 360, 20000), 20001);
    EXPECT_EQ(ArcSegmentCount(1.7453292519943295, 100, 20), 6);  // 5.56 segments wanted
}

// The same bits as the functions themselves, whatever the table holds:
// angles far more than its entries, asked for twice over, so that many
// share an entry and push each other out, neighbours one bit apart among
// them.
TEST(ArcGeometry, CosSinGivesTheExtendedFunctionsBitForBit) {
    auto same = [](long double AA, long double AB) { return std::memcmp(&AA, &AB, 10) == 0; };
    std::vector<double> angles = {0.0, -0.0, 1e-310, -1e-310, double(fp::kPi), double(-fp::kPi), double(fp::kTwoPi), 1e300, -1e300,
                                  std::numeric_limits<double>::max()};
    for (int i = 0; i < 20000; ++i) angles.push_back(static_cast<double>(i * fp::kTwoPi / 7919) - 1);
    for (double angle = 1; angles.size() < 40000;) angles.push_back(angle = std::nextafter(angle, 2.0));
    for (int pass = 0; pass < 2; ++pass)
        for (double angle : angles) {
            const TCosSin result = CosSin(angle);
            const long double wide = angle;
            ASSERT_TRUE(same(result.Cos, std::cos(wide))) << angle << " pass " << pass;
            ASSERT_TRUE(same(result.Sin, std::sin(wide))) << angle << " pass " << pass;
        }
    const TCosSin nan = CosSin(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(nan.Cos) && std::isnan(nan.Sin));
}

TEST_F(Arcs, SegmentCountDependsOnTheExtendedRoundingPoints) {
    // Quarter circles (10, R, 0x02) at smoothness 8: three segments wanted.
    // The segment length stored as a double makes the extended quotient a
    // hair over 3 for radius 1 and 2 (4 segments), not for 3 (3 segments);
    // a quotient taken in doubles would give 3 each time.
    EXPECT_EQ(Lines(DrawMoves({10, 1, 0x02, 0}, 1)), 4);
    EXPECT_EQ(Lines(DrawMoves({10, 2, 0x02, 0}, 1)), 4);
    EXPECT_EQ(Lines(DrawMoves({10, 3, 0x02, 0}, 1)), 3);
    // 135 degrees: 3 for radius 1, 4 for radius 5.
    EXPECT_EQ(Lines(DrawMoves({10, 1, 0x03, 0}, 1)), 3);
    EXPECT_EQ(Lines(DrawMoves({10, 5, 0x03, 0}, 1)), 4);
}

TEST_F(Arcs, FullCircleEndsWhereItStarted) {
    EXPECT_EQ(Lines(DrawMoves({10, 1, 0x20, 0}, 1)), 8);
    EXPECT_NEAR(endX, 0, 1e-6);
    EXPECT_NEAR(endY, 0, 1e-15);
    font.SetArcSmoothness(20000);
    EXPECT_EQ(Lines(DrawMoves({10, 1, 0x20, 0}, 1)), 20001);
    EXPECT_NEAR(endX, 0, 1e-6);
}

TEST_F(Arcs, ClockwiseArcIsFramedByTwoPenUpMovesToItsEnd) {
    // 0x84 at radius 10: clockwise half circle from octant 0, centre (-10,0).
    EXPECT_EQ(DrawMoves({10, 1, 0x84, 0}, 10),
              (TCalls{"M 0 0", "M -20 0", "L -17 -7", "L -10 -10", "L -3 -7", "L 0 0", "M -20 0"}));
    EXPECT_NEAR(endX, -20, 1e-12);
    EXPECT_NEAR(endY, 0, 1e-12);
}

TEST_F(Arcs, BulgeArcsOnTheCanvas) {
    // 12, (10,0), 127: counter-clockwise half circle below the chord.
    EXPECT_EQ(DrawMoves({12, 10, 0, 127, 0}, 1), (TCalls{"M 0 0", "L 1 -4", "L 5 -5", "L 9 -4", "L 10 0"}));
    EXPECT_NEAR(endX, 10, 1e-12);
    // -127: clockwise over the top, drawn back from the far end.
    EXPECT_EQ(DrawMoves({12, 10, 0, 0x81, 0}, 1),
              (TCalls{"M 0 0", "M 10 0", "L 9 4", "L 5 5", "L 1 4", "L 0 0", "M 10 0"}));
    // 0: a straight move, drawn with the pen down.
    EXPECT_EQ(DrawMoves({12, 10, 0xFD, 0, 0}, 2), (TCalls{"M 0 0", "L 20 -6"}));
    // -128 reaches a little higher than the radius of 5.
    DrawMoves({12, 10, 0, 0x80, 0}, 10);
    EXPECT_NEAR(endX, 100, 1e-9);
    EXPECT_NEAR(endY, 0, 1e-9);
    const auto b = BoundsOf(*font.Shapes(font.Count() - 1));
    EXPECT_GT(b.Ymax, 45);
    EXPECT_GT(b.Ymin, -1e-9);  // all of it above the chord
}

TEST_F(Arcs, EveryBulgeEndsOnTheChordsEndWithinRounding) {
    for (int bulge = -128; bulge <= 127; ++bulge) {
        DrawMoves({13, 7, 0xFB, static_cast<uint8_t>(bulge), 0, 0, 0}, 3.5);
        EXPECT_NEAR(endX, 24.5, 1e-9) << bulge;
        EXPECT_NEAR(endY, -17.5, 1e-9) << bulge;
    }
}

TEST_F(Arcs, CounterClockwiseArcWithANegativeSweepRunsBackwards) {
    // 11, 200, 100, radius 100, 0x01: from 35.15625 degrees back to 17.578125.
    const auto moves = DrawMoves({11, 200, 100, 0, 100, 0x01, 0}, 1);
    const double start = 35.15625 * M_PI / 180, end = 17.578125 * M_PI / 180;
    EXPECT_NEAR(endX, 100 * (std::cos(end) - std::cos(start)), 1e-9);
    EXPECT_NEAR(endY, 100 * (std::sin(end) - std::sin(start)), 1e-9);
    EXPECT_EQ(moves.back()[0], 'L');
    // The same bytes clockwise: 360 + 17.578125 - 35.15625 degrees.
    DrawMoves({11, 200, 100, 0, 100, 0x81, 0}, 1);
    const auto b = BoundsOf(*font.Shapes(font.Count() - 1));
    EXPECT_GT(b.Xmax - b.Xmin, 190);
}

TEST_F(Arcs, PenUpArcDrawsNothingButWidensTheBounds) {
    // A full circle round (-1,0) in 8 segments, every vertex a move.
    EXPECT_EQ(DrawMoves({2, 10, 1, 0x00, 0}, 1),
              (TCalls{"M 0 0", "M 0 1", "M -1 1", "M -2 1", "M -2 0", "M -2 -1", "M -1 -1", "M 0 -1", "M 0 0"}));
    const auto b = BoundsOf(*font.Shapes(0));
    EXPECT_NEAR(b.Xmin, -2, 1e-15);
    EXPECT_EQ(b.Xmax, 0);
    EXPECT_NEAR(b.Ymin, -1, 1e-15);
    EXPECT_NEAR(b.Ymax, 1, 1e-15);
}

TEST_F(Arcs, ZeroLengthArcsDrawNothingAndKeepThePen) {
    const std::vector<std::vector<uint8_t>> codes = {
        {8, 3, 4, 10, 0, 0x12, 0},              // radius 0
        {8, 3, 4, 11, 0, 0, 0, 0, 0x12, 0},     // radius bytes 0 and 0
        {8, 3, 4, 11, 40, 40, 0, 5, 0x01, 0},   // count 1, end offset = start offset: sweep 0
        {8, 3, 4, 12, 0, 0, 90, 0},             // no chord
    };
    for (const auto& code : codes) {
        EXPECT_EQ(DrawMoves(code, 1), (TCalls{"M 0 0", "L 3 4"})) << int(code[3]);
        EXPECT_EQ(endX, 3);
        EXPECT_EQ(endY, 4);
    }
    // At scale 0 every arc has length 0.
    EXPECT_EQ(DrawMoves({10, 5, 0x12, 11, 0, 0, 0, 9, 0x12, 12, 5, 5, 90, 0}, 0), (TCalls{"M 0 0"}));
}

}  // namespace

// ---- measuring an arc from the vertices that can hold its box ----

namespace {

// A surface that takes every call and keeps nothing: a drawing on it
// plots every vertex of every arc.
class TNullCanvas : public TCanvas {
public:
    void MoveTo(int32_t, int32_t) override {}
    void LineTo(int32_t, int32_t) override {}
    void SetPixel(int32_t, int32_t, TColor) override {}
    void FillRect(int32_t, int32_t, int32_t, int32_t) override {}
};

// The end point and box of a drawing, as bits.
std::array<uint64_t, 6> PlaceOf(TShxFont& AFont, TShxShape& AShape, TCanvas* ACanvas, double AX, double AY,
                                double AScale) {
    AFont.DrawText(nullptr, u"", 0, 0, {});  // empties the font's bounds
    double x = AX, y = AY, xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    AShape.DrawToCanvas(ACanvas, x, y, AScale);
    AShape.GetBounds(xmin, xmax, ymin, ymax);
    return {std::bit_cast<uint64_t>(x),    std::bit_cast<uint64_t>(y),    std::bit_cast<uint64_t>(xmin),
            std::bit_cast<uint64_t>(xmax), std::bit_cast<uint64_t>(ymin), std::bit_cast<uint64_t>(ymax)};
}

}  // namespace

TEST(ArcExtremes, FewVerticesAtTheEndsAndAroundEveryQuarterTurn) {
    int vertices[kMaxArcExtremes];
    // A full turn from 0 in 20000 segments: both ends and six vertices
    // about each of the quarter turns at 5000, 10000 and 15000.
    const int n = ArcExtremeVertices(0, static_cast<double>(fp::kTwoPi), 20000, vertices);
    EXPECT_EQ(std::vector<int>(vertices, vertices + n),
              (std::vector<int>{1, 2, 3, 4998, 4999, 5000, 5001, 5002, 5003, 9998, 9999, 10000, 10001, 10002, 10003,
                                14998, 14999, 15000, 15001, 15002, 15003, 19999, 20000}));
    // Short arcs are plotted whole.
    EXPECT_EQ(ArcExtremeVertices(0, 1, 20, vertices), 0);
    // A sweep backwards passes its quarter turns the other way round.
    const int back = ArcExtremeVertices(1, -2, 1000, vertices);
    ASSERT_GT(back, 0);
    EXPECT_EQ(vertices[back - 1], 1000);
    EXPECT_TRUE(std::is_sorted(vertices, vertices + back));
}

// Measuring skips the vertices that cannot hold the box; the end point and
// the box are the very doubles that plotting every vertex gives, for arcs
// of every kind, at every smoothness, scale and start.
TEST(ArcExtremes, MeasuringGivesTheEndAndBoxOfPlottingEveryVertexBitForBit) {
    TShxFont font;
    font.SetFontKind(fkShpFont);
    std::vector<std::vector<uint8_t>> codes = {
        {10, 255, 0x00, 0},                    // full circles
        {10, 1, 0x20, 10, 7, 0xF0, 10, 3, 0x87, 0},  // from several octants, clockwise
        {11, 0, 200, 0, 40, 0x17, 11, 255, 1, 1, 0, 0xA3, 11, 100, 10, 0, 9, 0x30, 0},
        {12, 20, 0, 127, 12, 0xEC, 5, 0x80, 13, 5, 5, 60, 0xF6, 0, 0xC4, 3, 8, 1, 0, 0, 0},
        {3, 7, 10, 13, 0x12, 4, 9, 11, 3, 250, 0, 77, 0x45, 0},  // scaled in between
        {8, 0, 0xF6, 10, 10, 0x40, 0},          // ends exactly on its start's Y
    };
    unsigned seed = 7;
    for (int i = 0; i < 6; ++i) codes.push_back(testsupport::ArcGlyphCode(seed, 200, 21, false, 60));
    for (size_t i = 0; i < codes.size(); ++i) AddShape(font, static_cast<uint16_t>(100 + i), codes[i]);
    TNullCanvas canvas;
    const double starts[][2] = {{0, 0}, {-3.25, 1e6}, {-0.0, -0.0}, {1e-300, -7}};
    for (int smoothness : {8, 36, 4999, 20000}) {
        font.SetArcSmoothness(smoothness);
        for (double scale : {1.0, 18.897637795275589, 1e-3})
            for (const auto& start : starts)
                for (int i = 0; i < font.Count(); ++i) {
                    TShxShape& shape = *font.GetShape(i);
                    const auto measured = PlaceOf(font, shape, nullptr, start[0], start[1], scale);
                    ASSERT_EQ(measured, PlaceOf(font, shape, &canvas, start[0], start[1], scale))
                        << CodeText(codes[static_cast<size_t>(i)]) << " at " << smoothness << ", scale " << scale
                        << ", from " << start[0] << " " << start[1];
                }
    }
}

// A big font's primitives draw their arcs stretched from the arc's start.
TEST(ArcExtremes, StretchedArcsOfPrimitivesMeasureAsTheyDraw) {
    TShxFont font;
    const uint8_t record[] = {15, 0, 2, 14, 0};
    font.SetBigFontHeader({{0x81, 0x9F}}, 7, record, 5);
    AddShape(font, 0xFD02, {2, 8, 7, 0, 1, 10, 7, 0x04, 11, 9, 200, 0, 5, 0x63, 13, 7, 7, 90, 0xF9, 2, 0xB0, 0, 0, 0});
    AddShape(font, 0x8140, {7, 0, 0xFD, 0x02, 0, 0, 7, 15, 7, 0, 0xFD, 0x02, 3, 2, 14, 3, 7, 0, 0xFD, 0x02, 0, 0, 0, 0, 0});
    TNullCanvas canvas;
    TShxShape& glyph = *font.GetShape(1);
    for (int smoothness : {8, 500, 20000}) {
        font.SetArcSmoothness(smoothness);
        EXPECT_EQ(PlaceOf(font, glyph, nullptr, 0, 0, 1), PlaceOf(font, glyph, &canvas, 0, 0, 1)) << smoothness;
        EXPECT_EQ(PlaceOf(font, glyph, nullptr, 2.5, -0.0, 0.3), PlaceOf(font, glyph, &canvas, 2.5, -0.0, 0.3));
    }
}
