// One font drawn from many threads: every result is the one-thread
// result, and where the shapes' drawings meet on the shared position
// stack the pass falls back to drawing them in turn. Built under
// ThreadSanitizer by scripts/test.sh as well.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <vector>

#include "Errors.h"
#include "Font.h"
#include "Interpreter.h"
#include "RecordingCanvas.h"
#include "TestFont.h"
#include "WholeFont.h"

using namespace shxfont;
using testsupport::AddShape;

namespace {

using TCode = std::vector<uint8_t>;

// A shape of random moves of every kind: vectors, displacements, arcs,
// bulges, scale changes, saved positions taken back, and subshapes.
TCode RandomShape(std::mt19937& ARandom, uint16_t ANumber) {
    const auto byte = [&](int ALow, int AHigh) {
        return static_cast<uint8_t>(std::uniform_int_distribution<int>(ALow, AHigh)(ARandom));
    };
    TCode code;
    const int moves = byte(1, 12);
    int saved = 0;
    for (int m = 0; m < moves; ++m) {
        switch (byte(0, 10)) {
            case 0: code.insert(code.end(), {8, byte(0, 255), byte(0, 255)}); break;
            case 1: code.insert(code.end(), {9, byte(1, 9), byte(0, 9), byte(1, 9), byte(0, 9), 0, 0}); break;
            case 2: code.insert(code.end(), {10, byte(1, 60), byte(0, 255)}); break;
            case 3: code.insert(code.end(), {11, byte(0, 255), byte(0, 255), 0, byte(1, 90), byte(0, 255)}); break;
            case 4: code.insert(code.end(), {12, byte(1, 40), byte(0, 40), byte(0, 255)}); break;
            case 5: code.insert(code.end(), {13, byte(1, 40), byte(0, 40), byte(0, 255), byte(1, 9), 3, 90, 0, 0}); break;
            case 6: code.insert(code.end(), {byte(1, 4) == 1 ? uint8_t{3} : uint8_t{4}, byte(1, 3)}); break;
            case 7:  // the first 50 shapes are the subshapes, and call none
                if (ANumber > 50) code.insert(code.end(), {7, byte(1, 50)});
                break;
            case 8:
                code.push_back(5);
                ++saved;
                break;
            case 9: code.push_back(byte(1, 2)); break;
            default: code.push_back(byte(0x10, 0xFF)); break;
        }
    }
    for (; saved > 0; --saved) code.insert(code.end(), {0x21, 6});
    code.push_back(0);
    return code;
}

void BuildFont(TShxFont& AFont, int ACount) {
    AFont.SetFontKind(fkShpFont);
    AFont.SetHeader(true, 12, 3, 0, 2, 0);
    AFont.SetArcSmoothness(40);
    std::mt19937 random(22);
    for (int number = 1; number <= ACount; ++number)
        AddShape(AFont, static_cast<uint16_t>(number), RandomShape(random, static_cast<uint16_t>(number)));
}

// Each shape's end point, box and moves on a canvas (at a scale that puts
// the points off the pixel grid), or its error.
struct TPass {
    std::vector<std::string> Results;
    int Calls = 0;
};

TPass DrawAll(const TShxFont& AFont, int AThreads, bool AOnCanvas, double AScale = 1.7) {
    TPass pass;
    pass.Results.resize(static_cast<size_t>(AFont.Count()));
    std::atomic<int> calls{0};
    TPositionStack stack;
    const auto makeCanvas = [] { return std::make_unique<testsupport::TRecordingCanvas>(); };
    DrawEveryShape(AFont, stack, AThreads, AOnCanvas ? std::function<std::unique_ptr<TCanvas>()>(makeCanvas) : nullptr,
                   [&](int AIndex, TDrawing& ADrawing) {
                       ++calls;
                       auto* canvas = static_cast<testsupport::TRecordingCanvas*>(ADrawing.Canvas());
                       if (canvas) canvas->Calls.clear();
                       std::string& result = pass.Results[static_cast<size_t>(AIndex)];
                       double x = 0.25, y = -1;
                       ADrawing.Bounds().Clear();
                       try {
                           ADrawing.DrawShape(*AFont.GetShape(AIndex), x, y, AScale);
                       } catch (const EShxError& e) {
                           result = e.what();
                           return;
                       }
                       const TBox& b = ADrawing.Bounds();
                       result = FormatMessage("%.17g %.17g %.17g %.17g %.17g %.17g", x, y, b.Xmin, b.Xmax, b.Ymin, b.Ymax);
                       if (canvas)
                           for (const std::string& move : canvas->Moves()) result += "|" + move;
                   });
    pass.Calls = calls;
    return pass;
}

// The font's own calls, one shape after another on the shared stack, at
// scale 1.
std::vector<std::string> MeasureInTurn(TShxFont& AFont) {
    testsupport::ClearPositionStack();
    std::vector<std::string> results;
    const TShxFont::TWholeFontWork work(AFont);
    for (int i = 0; i < AFont.Count(); ++i) {
        double x = 0.25, y = -1;
        try {
            AFont.MeasureShape(i, x, y);
        } catch (const EShxError& e) {
            results.push_back(e.what());
            continue;
        }
        double xmin, xmax, ymin, ymax;
        AFont.GetBounds(xmin, xmax, ymin, ymax);
        results.push_back(FormatMessage("%.17g %.17g %.17g %.17g %.17g %.17g", x, y, xmin, xmax, ymin, ymax));
    }
    testsupport::ClearPositionStack();
    return results;
}

// "" when the lists are the same, else the first shape where they differ.
std::string FirstDifference(const std::vector<std::string>& AOne, const std::vector<std::string>& AOther) {
    if (AOne.size() != AOther.size()) return "counts " + std::to_string(AOne.size()) + ", " + std::to_string(AOther.size());
    for (size_t i = 0; i < AOne.size(); ++i)
        if (AOne[i] != AOther[i]) return "shape " + std::to_string(i + 1) + ": " + AOne[i] + " / " + AOther[i];
    return "";
}

}  // namespace

TEST(DrawingThreads, EveryCoreGivesTheOneThreadResult) {
    TShxFont font;
    BuildFont(font, 1200);
    for (bool onCanvas : {false, true}) {
        const TPass one = DrawAll(font, 1, onCanvas);
        const TPass many = DrawAll(font, 8, onCanvas);
        EXPECT_EQ(many.Calls, font.Count()) << "the shapes keep to their own positions: no second pass";
        EXPECT_EQ(FirstDifference(one.Results, many.Results), "");
    }
    EXPECT_EQ(FirstDifference(DrawAll(font, 1, false, 1.0).Results, MeasureInTurn(font)), "");
}

// Shapes that meet on the shared stack: one leaves a position that a
// later one takes, or a shape takes a position it never saved. Each is
// drawn as one thread draws it.
TEST(DrawingThreads, ShapesThatMeetOnTheStackAreDrawnInTurn) {
    struct TChange {
        uint16_t Number;
        TCode Code;
    };
    const struct {
        const char* Name;
        std::vector<TChange> Changes;
    } cases[] = {
        // 100: (2,0), 5 and left; 1000: (3,0), 6, (4,0).
        {"a position left for a later shape", {{100, {0x24, 5, 0x40, 0}}, {1000, {0x30, 6, 0x40, 0}}}},
        {"a position taken that no shape saved", {{1000, {0x24, 6, 0x30, 0}}}},
        {"a position left that no shape takes", {{1199, {0x24, 5, 0x40, 0}}}},
    };
    for (const auto& c : cases) {
        TShxFont font;
        BuildFont(font, 1200);
        for (const TChange& change : c.Changes)
            font.GetShape(font.GetShapeIndex(change.Number))->SetGlyphBytes(change.Code.data(), change.Code.size());
        const TPass one = DrawAll(font, 1, false, 1.0);
        const TPass many = DrawAll(font, 8, false, 1.0);
        EXPECT_GT(many.Calls, font.Count()) << c.Name;
        EXPECT_EQ(FirstDifference(one.Results, many.Results), "") << c.Name;
        EXPECT_EQ(FirstDifference(one.Results, MeasureInTurn(font)), "") << c.Name;
    }
}
