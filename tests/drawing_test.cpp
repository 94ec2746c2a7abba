// The per-drawing context: a drawing reads the font and writes only to
// itself, its canvas and the stack it is handed.
#include <gtest/gtest.h>

#include "Font.h"
#include "Interpreter.h"
#include "RecordingCanvas.h"
#include "TestFont.h"

using namespace shxfont;
using testsupport::AddShape;
using testsupport::BoundsOf;
using testsupport::TBounds;
using testsupport::ErrorOf;
using testsupport::TRecordingCanvas;

namespace {

class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ClearPositionStack();
        font.SetFontKind(fkShpFont);
        font.SetHeader(true, 10, 3, 0, 2, 0);
    }
    void TearDown() override { testsupport::ClearPositionStack(); }

    TShxFont font;
};

}  // namespace

TEST_F(Drawing, AConstFontDrawsAsItsOwnCallDrawsAndStaysAsItWas) {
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

TEST_F(Drawing, DrawingsHandedOnePassAllowanceShareIt) {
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
