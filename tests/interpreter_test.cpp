// The shape code interpreter: special codes, the vertical-only flag, the
// walks and their errors, the position stack, subshapes, bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "Font.h"
#include "Interpreter.h"
#include "WorkAllowance.h"
#include "RasterCanvas.h"
#include "RecordingCanvas.h"
#include "ShxBuilder.h"
#include "TestFont.h"

using namespace shxfont;
using testsupport::AddShape;
using testsupport::BoundsOf;
using testsupport::ErrorOf;
using testsupport::TBounds;
using testsupport::TExactCanvas;
using testsupport::TRecordingCanvas;

namespace {

using TCode = std::vector<uint8_t>;
using TCalls = std::vector<std::string>;

class Interpreter : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ClearPositionStack();
        font.SetFontKind(fkShpFont);
        font.SetHeader(true, 10, 3, 0, 2, 0);
    }
    void TearDown() override { testsupport::ClearPositionStack(); }

    // Draws the shape from (AX, AY) on the recording canvas.
    TCalls DrawMoves(TShxShape& AShape, double AScale = 1, double AX = 0, double AY = 0) {
        TRecordingCanvas canvas;
        endX = AX;
        endY = AY;
        AShape.DrawToCanvas(&canvas, endX, endY, AScale);
        return canvas.Moves();
    }

    TShxFont font;
    double endX = 0, endY = 0;
};

struct TWalkCase {
    const char* Name;
    TCode Code;
    double EndX, EndY;
    TCalls Moves;
};

// Shape 1 is a subshape target: one unit up.
const TWalkCase kWalkCases[] = {
    {"lone end byte", {0}, 0, 0, {"M 0 0"}},
    {"no code bytes at all", {}, 0, 0, {"M 0 0"}},
    {"end byte before the last is a mere step", {0, 0x14, 0}, 0, 1, {"M 0 0", "L 0 1"}},
    {"pen up and down", {2, 0x10, 1, 0x10, 0}, 2, 0, {"M 0 0", "M 1 0", "L 2 0"}},
    {"byte 15 is a vector of length 0", {0x0F, 0}, 0, 0, {"M 0 0", "L 0 0"}},
    {"code 8 reads signed bytes", {8, 0xFE, 3, 0}, -2, 3, {"M 0 0", "L -2 3"}},
    {"code 9 walks pairs up to (0, 0)", {9, 1, 2, 0xFF, 0, 0, 0, 0}, 0, 2, {"M 0 0", "L 1 2", "L 0 2"}},
    {"codes 4 and 3 scale later moves", {4, 6, 3, 2, 0x10, 0}, 3, 0, {"M 0 0", "L 3 0"}},
    // 14, 2, 8, 5, 5, 1, (1,0): the pen goes up, the displacement is skipped,
    // and the flag is clear again for the vector.
    {"14 lets pen up act and skips code 8", {14, 2, 8, 5, 5, 1, 0x10, 0}, 1, 0, {"M 0 0", "L 1 0"}},
    {"14 lets pen down act and skips a vector", {2, 14, 1, 0x10, 0x10, 0}, 1, 0, {"M 0 0", "L 1 0"}},
    {"a second 14 leaves the flag set", {14, 14, 0x10, 0x10, 0}, 1, 0, {"M 0 0", "L 1 0"}},
    {"14 skips code 4", {14, 4, 2, 0x10, 0}, 1, 0, {"M 0 0", "L 1 0"}},
    {"14 skips code 3", {14, 3, 2, 0x10, 0}, 1, 0, {"M 0 0", "L 1 0"}},
    {"14 skips code 5", {14, 5, 0x10, 6, 0}, 1, 0, {"M 0 0", "L 1 0"}},
    {"14 skips code 6", {5, 0x10, 14, 6, 0x10, 6, 0}, 0, 0, {"M 0 0", "L 1 0", "L 2 0", "M 0 0"}},
    {"14 skips code 7 and keeps the pen", {14, 7, 1, 0x10, 0}, 1, 0, {"M 0 0", "L 1 0"}},
    {"14 skips every pair of code 9 and clears once", {14, 9, 1, 1, 2, 2, 0, 0, 0x10, 0}, 1, 0, {"M 0 0", "L 1 0"}},
    {"14 skips code 10", {14, 10, 1, 0x00, 0x10, 0}, 1, 0, {"M 0 0", "L 1 0"}},
    {"14 skips code 11", {14, 11, 0, 0, 0, 1, 0x00, 0x10, 0}, 1, 0, {"M 0 0", "L 1 0"}},
    {"14 skips code 12", {14, 12, 2, 0, 127, 0x10, 0}, 1, 0, {"M 0 0", "L 1 0"}},
    {"14 skips every item of code 13", {14, 13, 2, 0, 127, 4, 4, 1, 0, 0, 0x10, 0}, 1, 0, {"M 0 0", "L 1 0"}},
    {"code 6 on an empty stack does nothing", {6, 0x10, 0}, 1, 0, {"M 0 0", "L 1 0"}},
    // 5, (1,0), 6, (1,0): back to the saved point with the pen up; the
    // pen is down again afterwards.
    {"code 6 moves up and restores the pen", {5, 0x10, 6, 0x10, 0}, 1, 0, {"M 0 0", "L 1 0", "M 0 0", "L 1 0"}},
};

void PrintTo(const TWalkCase& ACase, std::ostream* AOut) { *AOut << ACase.Name << " " << testsupport::CodeText(ACase.Code); }

class InterpreterWalk : public Interpreter, public ::testing::WithParamInterface<TWalkCase> {};

TEST_P(InterpreterWalk, EndPointAndMoves) {
    AddShape(font, 1, {0x14, 0});
    TShxShape& shape = AddShape(font, 2, GetParam().Code);
    EXPECT_EQ(DrawMoves(shape), GetParam().Moves);
    EXPECT_EQ(endX, GetParam().EndX);
    EXPECT_EQ(endY, GetParam().EndY);
    EXPECT_EQ(PositionStack().Count(), 0);
}

// Every case measured without a canvas, drawn on one and drawn on one that
// takes exact points, at scales whose sums are exact in doubles and at
// scales whose are not: the same end, the same bounds, the same number of
// points either way, and the exact points round to the lines drawn.
TEST_P(InterpreterWalk, MeasuringAndDrawingAgree) {
    AddShape(font, 1, {0x14, 0});
    TShxShape& shape = AddShape(font, 2, GetParam().Code);
    for (double scale : {1.0, 0.5, 18.897637795275591, 0.37}) {
        struct TRun {
            double X = 0.5, Y = -3;
            testsupport::TBounds Bounds{};
        };
        auto run = [&](TCanvas* ACanvas) {
            testsupport::ClearPositionStack();
            TRun result;
            shape.DrawToCanvas(ACanvas, result.X, result.Y, scale);
            result.Bounds = BoundsOf(shape);
            return result;
        };
        TRecordingCanvas canvas;
        TExactCanvas exact;
        const TRun measured = run(nullptr), drawn = run(&canvas), taken = run(&exact);
        for (const TRun& other : {drawn, taken}) {
            EXPECT_EQ(measured.X, other.X) << scale;
            EXPECT_EQ(measured.Y, other.Y) << scale;
            EXPECT_EQ(measured.Bounds.Xmin, other.Bounds.Xmin) << scale;
            EXPECT_EQ(measured.Bounds.Xmax, other.Bounds.Xmax) << scale;
            EXPECT_EQ(measured.Bounds.Ymin, other.Bounds.Ymin) << scale;
            EXPECT_EQ(measured.Bounds.Ymax, other.Bounds.Ymax) << scale;
        }
        const TCalls moves = canvas.Moves();
        ASSERT_EQ(exact.Points.size(), moves.size()) << scale;
        for (size_t i = 0; i < moves.size(); ++i) {
            const auto& p = exact.Points[i];
            const std::string call = std::string(p.PenDown ? "L " : "M ") + std::to_string(std::lrint(p.X)) + " " +
                                     std::to_string(std::lrint(p.Y));
            EXPECT_EQ(call, moves[i]) << scale << " point " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, InterpreterWalk, ::testing::ValuesIn(kWalkCases),
                         [](const auto& AInfo) {
                             std::string name;
                             for (const char* c = AInfo.param.Name; *c; ++c) name += std::isalnum(*c) ? *c : '_';
                             return name;
                         });

TEST_F(Interpreter, VectorDirections) {
    // Length 2 in each of the 16 directions, from the origin.
    const double expected[16][2] = {{2, 0},  {2, 1},   {2, 2},   {1, 2},   {0, 2},  {-1, 2}, {-2, 2}, {-2, 1},
                                    {-2, 0}, {-2, -1}, {-2, -2}, {-1, -2}, {0, -2}, {1, -2}, {2, -2}, {2, -1}};
    for (uint8_t direction = 0; direction < 16; ++direction) {
        TShxShape& shape = AddShape(font, static_cast<uint16_t>(100 + direction), {static_cast<uint8_t>(0x20 | direction), 0});
        double x = 0, y = 0;
        shape.DrawToCanvas(nullptr, x, y, 1);
        EXPECT_EQ(x, expected[direction][0]) << int(direction);
        EXPECT_EQ(y, expected[direction][1]) << int(direction);
    }
}


struct TErrorCase {
    TCode Code;
    TShxFontKind Kind;
    const char* Message;
};

const TErrorCase kErrorCases[] = {
    {{8, 1, 0}, fkShpFont, "Unexpected Special Code: [0, 8, 2]!"},
    {{0x10, 0x10}, fkShpFont, "Unexpected End of Glyph: [1, 1]!"},
    {{0x10}, fkShpFont, "Unexpected End of Glyph: [0, 0]!"},
    {{3, 2}, fkShpFont, "Unexpected Special Code: [0, 3, 1]!"},
    {{4, 2}, fkShpFont, "Unexpected Special Code: [0, 4, 1]!"},
    // A skipped code still needs all of its bytes.
    {{14, 8, 1, 0}, fkShpFont, "Unexpected Special Code: [1, 8, 3]!"},
    {{10, 1}, fkShpFont, "Unexpected Special Code: [0, 10, 1]!"},
    {{11, 0, 0, 0, 1, 0x12}, fkShpFont, "Unexpected Special Code: [0, 11, 5]!"},
    {{12, 1, 1, 1}, fkShpFont, "Unexpected Special Code: [0, 12, 3]!"},
    {{7, 1, 0}, fkUniFont, "Unexpected Special Code: [0, 7, 2]!"},
    {{7, 9, 0}, fkShpFont, "List index out of bounds (-1)"},
    // Code 9: every pair, the ending one too, before the last byte.
    {{9, 0}, fkShpFont, "Unexpected Special Code: [0, 9, 1]!"},
    {{9, 0, 0}, fkShpFont, "Unexpected Special Code: [0, 9, 2]!"},
    {{9, 1, 1, 0}, fkShpFont, "Unexpected Special Code: [2, 1, 3]!"},
    {{14, 9, 1, 1, 0}, fkShpFont, "Unexpected Special Code: [3, 1, 4]!"},
    // Code 13: an item's bulge byte may be the last byte, the ending pair not.
    {{13, 0, 0}, fkShpFont, "Unexpected Special Code: [0, 13, 2]!"},
    {{13, 2, 0, 127, 0}, fkShpFont, "Unexpected Special Code: [3, 127, 4]!"},
    {{13, 2, 0, 127}, fkShpFont, "Unexpected Special Code: [3, 127, 3]!"},
    {{3, 0, 0}, fkShpFont, "Floating point division by zero"},
    {{4, 0, 3, 0, 0}, fkShpFont, "Invalid floating point operation"},
};

void PrintTo(const TErrorCase& ACase, std::ostream* AOut) {
    *AOut << testsupport::CodeText(ACase.Code) << (ACase.Kind == fkUniFont ? " (Unicode font)" : "") << ": "
          << ACase.Message;
}

class InterpreterError : public Interpreter, public ::testing::WithParamInterface<TErrorCase> {};

// Measured, and drawn on a canvas: the same message either way.
TEST_P(InterpreterError, Message) {
    font.SetFontKind(GetParam().Kind);
    TShxShape& shape = AddShape(font, 2, GetParam().Code);
    TRecordingCanvas canvas;
    for (TCanvas* surface : {static_cast<TCanvas*>(nullptr), static_cast<TCanvas*>(&canvas)}) {
        double x = 7, y = 8;
        EXPECT_EQ(ErrorOf([&] { shape.DrawToCanvas(surface, x, y, 1); }), GetParam().Message) << (surface != nullptr);
        EXPECT_EQ(x, 7);  // the end position is not written
        EXPECT_EQ(y, 8);
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, InterpreterError, ::testing::ValuesIn(kErrorCases));

TEST_F(Interpreter, GoodWalksEndExactlyOnTheLastByte) {
    for (const TCode& code : {TCode{9, 0, 0, 0}, TCode{13, 0, 0, 0}, TCode{13, 2, 0, 127, 0, 0, 0}, TCode{0, 0}}) {
        TShxShape& shape = AddShape(font, 2, code);
        double x = 0, y = 0;
        EXPECT_EQ(ErrorOf([&] { shape.DrawToCanvas(nullptr, x, y, 1); }), "") << int(code[0]) << " " << code.size();
    }
}

TEST_F(Interpreter, RepeatedScalingOverflowsInsteadOfReachingInfinity) {
    // 4,255 raised 128 times passes the largest double.
    TCode code;
    for (int i = 0; i < 130; ++i) code.insert(code.end(), {4, 255});
    code.push_back(0);
    TShxShape& shape = AddShape(font, 2, code);
    double x = 0, y = 0;
    EXPECT_EQ(ErrorOf([&] { shape.DrawToCanvas(nullptr, x, y, 1); }), "Floating point overflow");
}

TEST_F(Interpreter, PenPositionOverflowLeavesFiniteBounds) {
    // At a scale of 255^127 (about 4e305) each (15,0) vector adds 6e306.
    TCode code;
    for (int i = 0; i < 127; ++i) code.insert(code.end(), {4, 255});
    code.insert(code.end(), 40, 0xF0);
    code.push_back(0);
    TShxShape& shape = AddShape(font, 2, code);
    double x = 0, y = 0;
    EXPECT_EQ(ErrorOf([&] { shape.DrawToCanvas(nullptr, x, y, 1); }), "Floating point overflow");
    const auto b = BoundsOf(shape);
    EXPECT_TRUE(std::isfinite(b.Xmax));
    EXPECT_GT(b.Xmax, 1e308);
}

TEST_F(Interpreter, ErrorKeepsOnlyCompletedSubshapesInTheFontBounds) {
    AddShape(font, 1, {0x40, 0});                   // (4,0)
    AddShape(font, 2, {0x14, 7, 1, 3, 0, 0x30, 0});  // (0,1), subshape 1, 3,0
    double x = 0, y = 0;
    EXPECT_EQ(ErrorOf([&] { font.MeasureShape(1, x, y); }), "Floating point division by zero");
    // Shape 1 ran from (0,1) to (4,1); flat, so its Ymin is Above x scale.
    const auto b = BoundsOf(font);
    EXPECT_EQ(b.Xmin, 0);
    EXPECT_EQ(b.Xmax, 4);
    EXPECT_EQ(b.Ymin, 1);
    EXPECT_EQ(b.Ymax, 10);
}

TEST_F(Interpreter, PositionStackCarriesOverBetweenDrawings) {
    TShxShape& pusher = AddShape(font, 1, {8, 3, 4, 5, 0});  // (3,4), push
    TShxShape& popper = AddShape(font, 2, {6, 0x10, 0});     // pop, (1,0)
    DrawMoves(pusher);
    EXPECT_EQ(PositionStack().Count(), 1);
    EXPECT_EQ(DrawMoves(popper), (TCalls{"M 0 0", "M 3 4", "L 4 4"}));
    EXPECT_EQ(endX, 4);
    EXPECT_EQ(endY, 4);
    EXPECT_EQ(PositionStack().Count(), 0);
}

TEST_F(Interpreter, AThreadWithItsOwnStackLeavesTheSharedOneAlone) {
    TShxShape& pusher = AddShape(font, 1, {8, 3, 4, 5, 0});  // (3,4), push
    TShxShape& popper = AddShape(font, 2, {6, 0x10, 0});     // pop, (1,0)
    DrawMoves(pusher);
    ASSERT_EQ(PositionStack().Count(), 1);
    TCalls drawnApart;
    int apartAfterPush = -1;
    std::thread apart([&] {
        const TThreadPositionStack own;
        // Its pop finds nothing saved: the window's position is not its own.
        drawnApart = DrawMoves(popper);
        DrawMoves(pusher);
        apartAfterPush = PositionStack().Count();
    });
    apart.join();
    EXPECT_EQ(drawnApart, (TCalls{"M 0 0", "L 1 0"}));
    EXPECT_EQ(apartAfterPush, 1);
    // The shared stack still holds the one position, and pops it as before.
    EXPECT_EQ(PositionStack().Count(), 1);
    EXPECT_EQ(DrawMoves(popper), (TCalls{"M 0 0", "M 3 4", "L 4 4"}));
}

TEST_F(Interpreter, SubshapeStartsAtPenAndScaleAndLeavesThePenUp) {
    AddShape(font, 1, {4, 2, 0x10, 0});  // doubles its scale, (1,0)
    // (1,0), subshape 1, (1,0), pen down, (1,0)
    TShxShape& shape = AddShape(font, 2, {0x10, 7, 1, 0x10, 1, 0x10, 0});
    EXPECT_EQ(DrawMoves(shape), (TCalls{"M 0 0", "L 1 0", "M 1 0", "L 3 0", "M 4 0", "L 5 0"}));
    EXPECT_EQ(endX, 5);
}

TEST_F(Interpreter, UnicodeSubshapeNumberIsHighByteFirst) {
    font.SetFontKind(fkUniFont);
    TShxShape& shape = AddShape(font, 1, {7, 1, 2, 0});
    AddShape(font, 258, {0x10, 0});
    EXPECT_EQ(DrawMoves(shape), (TCalls{"M 0 0", "M 0 0", "L 1 0"}));
    EXPECT_EQ(endX, 1);
}

TEST_F(Interpreter, SubshapeNestingIsBoundedAndCyclesEndWithTheDepthError) {
    // Shape 100 + k calls shape 101 + k; the last draws (1,0). (Numbers
    // clear of 10, the line feed.)
    auto chain = [&](uint16_t ALevels) {
        for (uint16_t k = 0; k < ALevels; ++k) AddShape(font, 100 + k, {7, static_cast<uint8_t>(101 + k), 0});
        AddShape(font, 100 + ALevels, {0x10, 0});
    };
    chain(64);  // 64 levels below the shape drawn
    double x = 0, y = 0;
    EXPECT_EQ(ErrorOf([&] { font.MeasureShape(0, x, y); }), "");
    EXPECT_EQ(x, 1);
    font.Clear();
    chain(65);
    EXPECT_EQ(ErrorOf([&] { font.MeasureShape(0, x, y); }), "Subshape Nesting Too Deep: [165, 64]!");
    font.Clear();
    AddShape(font, 1, {7, 1, 0});
    EXPECT_EQ(ErrorOf([&] { font.MeasureShape(0, x, y); }), "Subshape Nesting Too Deep: [1, 64]!");
    // The depth count does not leak out of a failed drawing.
    font.Clear();
    chain(64);
    EXPECT_EQ(ErrorOf([&] { font.MeasureShape(0, x, y); }), "");
}

TEST_F(Interpreter, FlatShapeReachesUpToTheAscentAtTheFinalScale) {
    TShxShape& flat = AddShape(font, 1, {4, 3, 0x10, 0});  // *3, (1,0)
    double x = 0, y = 0;
    font.MeasureShape(0, x, y);
    auto b = BoundsOf(flat);
    EXPECT_EQ(b.Xmin, 0);
    EXPECT_EQ(b.Xmax, 3);
    // Ymin became Above 10 x scale 3, absolute; merged into the font's
    // bounds, the box runs from the line up to that height.
    EXPECT_EQ(b.Ymin, 0);
    EXPECT_EQ(b.Ymax, 30);
    TShxShape& empty = AddShape(font, 2, {0});
    x = 5, y = 6;
    font.MeasureShape(1, x, y);
    b = BoundsOf(empty);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    EXPECT_EQ(b.Xmin, 5);
    EXPECT_EQ(b.Xmax, 5);
    EXPECT_EQ(b.Ymin, 6);
    EXPECT_EQ(b.Ymax, 10);
}

TEST_F(Interpreter, FlatShapeOfAFontWhoseAboveIsZeroStaysOnItsLine) {
    font.SetHeader(true, 0, 3, 0, 2, 0);
    TShxShape& flat = AddShape(font, 1, {4, 3, 0x10, 0});  // *3, (1,0)
    double x = 0, y = 2;
    font.MeasureShape(0, x, y);
    const auto b = BoundsOf(flat);
    // Ymin became Above 0 x scale 3: the box runs from 0 up to the line.
    EXPECT_EQ(b.Xmax, 3);
    EXPECT_EQ(b.Ymin, 0);
    EXPECT_EQ(b.Ymax, 2);
}

TEST_F(Interpreter, ShapeBoundsAfterDrawingAreTheFontBounds) {
    TShxShape& a = AddShape(font, 1, {0x14, 0x20, 0});  // (0,1), (2,0)
    TShxShape& b = AddShape(font, 2, {0x1C, 0});        // (0,-1)
    double x = 0, y = 0;
    font.MeasureShape(0, x, y);
    b.DrawToCanvas(nullptr, x, y, 1);  // continues from (2,1) to (2,0)
    const auto fb = BoundsOf(font), sb = BoundsOf(b);
    EXPECT_EQ(fb.Xmin, sb.Xmin);
    EXPECT_EQ(fb.Xmax, sb.Xmax);
    EXPECT_EQ(fb.Ymin, sb.Ymin);
    EXPECT_EQ(fb.Ymax, sb.Ymax);
    EXPECT_EQ(sb.Xmax, 2);
    EXPECT_EQ(sb.Ymin, 0);
    EXPECT_EQ(sb.Ymax, 1);
    (void)a;
}

TEST_F(Interpreter, LineFeedHandsBackTheDrawingsStartX) {
    TShxShape& lineFeed = AddShape(font, 10, {0x20, 0x1C, 0});  // (2,0), (0,-1)
    double x = 5, y = 5;
    lineFeed.DrawToCanvas(nullptr, x, y, 1);
    EXPECT_EQ(x, 0);  // no enclosing drawing: 0
    EXPECT_EQ(y, 4);
}

TEST_F(Interpreter, MovesAddInExtendedPrecision) {
    // 8,(-128,0), 8,(-123,0) at the preview's 480 / 25.4: the products are
    // exact in extended precision and the sum is rounded once to it, then to
    // a double; plain double arithmetic ends one unit lower in the last place.
    const double scale = static_cast<double>(96 * (50.0L / 10) / 25.4L);
    TShxShape& shape = AddShape(font, 1, {8, 0x80, 0, 8, 0x85, 0, 0});
    double x = 0, y = 0;
    shape.DrawToCanvas(nullptr, x, y, scale);
    EXPECT_EQ(x, -4743.3070866141725);
    EXPECT_NE(x, -128 * scale + -123 * scale);
    // At scale 1 the shortcut through doubles is exact and gives the same.
    x = 0.25;
    shape.DrawToCanvas(nullptr, x, y, 1);
    EXPECT_EQ(x, 0.25 - 251);
}

TEST_F(Interpreter, PointsRoundToTheNearestPixelWithHalvesToEven) {
    TShxShape& shape = AddShape(font, 1, {0x50, 0x20, 0x98, 0});  // (5,0), (2,0), (-9,0) at scale 0.5
    EXPECT_EQ(DrawMoves(shape, 0.5), (TCalls{"M 0 0", "L 2 0", "L 4 0", "L -1 0"}));
    TShxShape& negative = AddShape(font, 2, {0x58, 0});
    EXPECT_EQ(DrawMoves(negative, 0.5), (TCalls{"M 0 0", "L -2 0"}));
}

TEST_F(Interpreter, EveryLineEndsWithItsPixelInThePenColour) {
    TShxShape& shape = AddShape(font, 1, {0x10, 0});
    TRecordingCanvas canvas;
    canvas.SetPenColor(clRed);
    double x = 0, y = 0;
    shape.DrawToCanvas(&canvas, x, y, 1);
    EXPECT_EQ(canvas.PenCalls(), (TCalls{"M 0 0", "L 1 0", "P 1 0 FF0000"}));
}

TEST_F(Interpreter, ZeroVectorWithPenDownPaintsOnePixel) {
    TShxShape& dot = AddShape(font, 1, {0x0F, 0});
    TRasterBitmap bitmap(8, 8);
    double x = 3, y = 4;
    dot.DrawToCanvas(&bitmap, x, y, 1);
    int black = 0;
    for (int i = 0; i < 64; ++i) black += bitmap.Pixels()[i] == 0xFF000000u;
    EXPECT_EQ(black, 1);
    EXPECT_EQ(bitmap.Pixel(3, 4), 0xFF000000u);
}

TEST_F(Interpreter, MeasuringGivesTheSameEndAndBoundsAsDrawing) {
    // Every kind of move: vectors, displacements, arcs, bulges, a subshape,
    // pen up and the stack.
    AddShape(font, 1, {10, 2, 0x12, 0});
    TShxShape& shape = AddShape(font, 2, {0x23, 8, 5, 0xFB, 9, 3, 1, 0xFD, 2, 0, 0, 2, 11, 10, 200, 0, 3, 0x31, 1,
                                          12, 6, 2, 90, 13, 4, 4, 0x81, 0xF8, 0, 0x20, 0, 0, 5, 7, 1, 6, 10, 3, 0xA3, 0});
    for (double scale : {1.0, 18.897637795275591, 0.37}) {
        auto run = [&](TCanvas* ACanvas, double& AX, double& AY) {
            testsupport::ClearPositionStack();
            font.DrawText(nullptr, u"", 0, 0, {});  // empties the font's bounds
            AX = 1.5;
            AY = -2.25;
            shape.DrawToCanvas(ACanvas, AX, AY, scale);
            return BoundsOf(shape);
        };
        TRasterBitmap bitmap(64, 64);
        double mx = 0, my = 0, dx = 0, dy = 0;
        const auto measured = run(nullptr, mx, my);
        const auto drawn = run(&bitmap, dx, dy);
        EXPECT_EQ(mx, dx);
        EXPECT_EQ(my, dy);
        EXPECT_EQ(measured.Xmin, drawn.Xmin);
        EXPECT_EQ(measured.Xmax, drawn.Xmax);
        EXPECT_EQ(measured.Ymin, drawn.Ymin);
        EXPECT_EQ(measured.Ymax, drawn.Ymax);
        EXPECT_GT(measured.Xmax - measured.Xmin, 10 * scale);  // the arcs did move the pen
    }
}

}  // namespace

namespace {

// Every shape of the real fonts, measured and drawn at both ends of the
// smoothness range: no error, and the same end and box either way.
class RealFonts : public ::testing::TestWithParam<const char*> {};

TEST_P(RealFonts, EveryShapeMeasuresAndRendersAlike) {
    REQUIRE_CORPUS();
    TShxFont font;
    font.LoadFromFile(testsupport::CorpusFile(GetParam()));
    TRasterBitmap bitmap(521, 505);
    const TMapInfo preview{521, 505, 521, -505, 260, 252};
    for (int smoothness : {8, 20000}) {
        font.SetArcSmoothness(smoothness);
        testsupport::ClearPositionStack();
        for (int i = 0; i < font.Count(); ++i) {
            TShxShape& shape = *font.Shapes(i);
            double mx = 0, my = 0, dx = 0, dy = 0;
            ASSERT_EQ(ErrorOf([&] { font.MeasureShape(i, mx, my); }), "") << shape.Number();
            const auto measured = BoundsOf(font);
            ASSERT_EQ(ErrorOf([&] { font.DrawChar(&bitmap, shape.Number(), 0, 0, preview); }), "") << shape.Number();
            font.DrawText(nullptr, u"", 0, 0, {});
            shape.DrawToCanvas(&bitmap, dx, dy, 1.0);
            const auto drawn = BoundsOf(font);
            ASSERT_EQ(mx, dx) << shape.Number();
            ASSERT_EQ(my, dy) << shape.Number();
            ASSERT_EQ(measured.Xmin, drawn.Xmin) << shape.Number();
            ASSERT_EQ(measured.Xmax, drawn.Xmax) << shape.Number();
            ASSERT_EQ(measured.Ymin, drawn.Ymin) << shape.Number();
            ASSERT_EQ(measured.Ymax, drawn.Ymax) << shape.Number();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, RealFonts, ::testing::Values("ISO3098B.SHX", "iso3098.shx", "kst32b.shx"),
                         [](const auto& AInfo) { return std::string(AInfo.param).substr(0, std::string(AInfo.param).find('.')); });

}  // namespace

// ---- the per-drawing context: a drawing reads the font and writes only to
// itself, its canvas and the stack it is handed ----

TEST_F(Interpreter, AConstFontDrawsAsItsOwnCallDrawsAndStaysAsItWas) {
    // Shape 1: (0,1). Shape 2: 5, (2,0), subshape 1, 1, 8,(0,-3), 6, 5:
    // it leaves one position saved.
    AddShape(font, 1, {0x14, 0});
    AddShape(font, 2, {5, 0x20, 7, 1, 1, 8, 0, 0xFD, 6, 5, 0});
    const TBounds fontBefore = BoundsOf(font);

    TPositionStack stack;
    TRecordingCanvas canvas;
    const TShxFont& model = font;
    TDrawing drawing(model, &canvas, stack);
    double x = 1, y = 1;
    drawing.DrawShape(*model.GetShape(1), x, y, 2.0);

    EXPECT_EQ(stack.Count(), 1);
    EXPECT_EQ(PositionStack().Count(), 0);  // the shared stack is not the drawing's
    const TBounds after = BoundsOf(font);
    EXPECT_EQ(after.Xmin, fontBefore.Xmin);
    EXPECT_EQ(after.Ymax, fontBefore.Ymax);

    // The font's own call on the shared stack: the same moves, end and box.
    TRecordingCanvas ownCanvas;
    double ownX = 1, ownY = 1;
    font.GetShape(1)->DrawToCanvas(&ownCanvas, ownX, ownY, 2.0);
    EXPECT_EQ(canvas.Moves(), ownCanvas.Moves());
    EXPECT_EQ(x, ownX);
    EXPECT_EQ(y, ownY);
    const TBounds own = BoundsOf(font);
    EXPECT_EQ(drawing.Bounds().Xmin, own.Xmin);
    EXPECT_EQ(drawing.Bounds().Xmax, own.Xmax);
    EXPECT_EQ(drawing.Bounds().Ymin, own.Ymin);
    EXPECT_EQ(drawing.Bounds().Ymax, own.Ymax);
    EXPECT_EQ(PositionStack().Count(), 1);
}

TEST_F(Interpreter, DrawingsHandedOnePassAllowanceShareIt) {
    // A shape of 65533 unit vectors and the end byte: each drawing pays
    // twice its bytes and one ahead, far below a drawing's own limit, and
    // the pass allows a whole number of such drawings.
    std::vector<uint8_t> code(65533, 0x10);
    code.push_back(0);
    AddShape(font, 1, code);
    TPositionStack stack;
    TFontWork work(font);
    const int64_t perDrawing = 2 * 65534 + 1;
    int drawn = 0;
    std::string error;
    while (error.empty() && drawn < 1000) {
        TDrawing drawing(font, nullptr, stack, &work);
        double x = 0, y = 0;
        error = ErrorOf([&] { drawing.DrawShape(*font.GetShape(0), x, y, 1.0); });
        if (error.empty()) ++drawn;
    }
    EXPECT_EQ(drawn, work.Limit() / perDrawing);
    EXPECT_EQ(error, "Font Too Complex: [1, " + std::to_string(work.Limit()) + "]!");
}

TEST_F(Interpreter, APassIsOverdrawnWhereTheWholeAllowanceEnds) {
    // Full circles ask for far more than their bytes: the pass starts from
    // a floor of its allowance and counts the arcs only when it reaches it.
    // It must stop exactly where an allowance counted in full at the start
    // stops it, with the same message.
    std::vector<uint8_t> code;
    for (int i = 0; i < 2000; ++i) code.insert(code.end(), {0x0A, 0x01, 0x00});
    code.push_back(0);
    AddShape(font, 1, code);
    const auto pass = [&](bool ACountedFirst, std::string& AError) {
        TPositionStack stack;
        TFontWork work(font);
        if (ACountedFirst) work.Limit();
        int drawn = 0;
        while (AError.empty() && drawn < 1000) {
            TDrawing drawing(font, nullptr, stack, &work);
            double x = 0, y = 0;
            AError = ErrorOf([&] { drawing.DrawShape(*font.GetShape(0), x, y, 1.0); });
            if (AError.empty()) ++drawn;
        }
        return drawn;
    };
    std::string counted, floored;
    const int drawnCounted = pass(true, counted);
    EXPECT_EQ(pass(false, floored), drawnCounted) << counted;
    EXPECT_EQ(floored, counted);
    EXPECT_GT(drawnCounted, 0);
    EXPECT_LT(drawnCounted, 1000);
    EXPECT_GT(WholeFontAllowance(font), WholeFontAllowanceFloor(font));  // the case where they differ
    TFontWork work(font);
    EXPECT_EQ(counted, "Font Too Complex: [1, " + std::to_string(work.Limit()) + "]!");
}
