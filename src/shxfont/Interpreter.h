// The drawing of shapes: a per-drawing context and the walk over a shape's
// code bytes. Everything a drawing changes lives here; the font and its
// shapes are only read, so one font can be drawn by many drawings at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "Canvas.h"
#include "Font.h"

namespace shxfont {

// What a pass over the whole font may do, all its drawings together
// (measuring, checking, a list of pictures), whichever thread draws them.
// It grows with the font's code bytes; once it is spent, every later
// drawing of the pass fails at once.
class TFontWork {
public:
    explicit TFontWork(const TShxFont& AFont);
    // One thread's share of AParent's allowance: it takes the parent's
    // work in blocks, so that threads seldom meet on it. A share may run
    // out a few blocks before the allowance does; the parent is then
    // overdrawn all the same.
    explicit TFontWork(TFontWork& AParent) : FParent(&AParent) {}
    TFontWork(const TFontWork&) = delete;
    TFontWork& operator=(const TFontWork&) = delete;

    int64_t Limit() { return FParent ? FParent->Limit() : Settled(); }
    bool Overdrawn() const { return FLeft.load(std::memory_order_relaxed) < 0; }
    // Takes AAmount; false once the allowance is overdrawn.
    bool Spend(int64_t AAmount) {
        if (!FParent) return FLeft.fetch_sub(AAmount, std::memory_order_relaxed) - AAmount >= 0 || Settle();
        FCredit -= AAmount;
        return FCredit >= 0 || TakeBlocks();
    }

private:
    bool TakeBlocks();
    // The allowance starts as a floor of it that needs only the shapes'
    // sizes (counting their arcs walks every code byte, as long as a pass
    // that draws them): most passes never reach it. Where a pass does, the
    // whole allowance is counted and the difference added; the pass is
    // overdrawn exactly where it would be against the whole allowance.
    int64_t Settled();
    bool Settle();

    const TShxFont* FFont = nullptr;
    int64_t FLimit = 0;
    std::atomic<int64_t> FLeft{0};
    std::once_flag FSettled;
    TFontWork* FParent = nullptr;
    int64_t FCredit = 0;  // a share's work taken from the parent and not yet spent
};

class TShapeRun;

// One drawing of one font: a shape, a character or a text. It holds the
// canvas (nil: measure only), the position stack it is handed, the box of
// all it has drawn, the work budget and the subshape depth.
class TDrawing {
public:
    TDrawing(const TShxFont& AFont, TCanvas* ACanvas, TPositionStack& AStack, TFontWork* AFontWork = nullptr);
    TDrawing(const TDrawing&) = delete;
    TDrawing& operator=(const TDrawing&) = delete;

    const TShxFont& Font() const { return FFont; }
    TCanvas* Canvas() const { return FCanvas; }
    TPositionStack& Stack() const { return FStack; }
    // The box of every shape drawn so far; it starts at 0 everywhere, as a
    // font's box does, and the caller may clear it or set it.
    TBox& Bounds() { return FBounds; }
    const TBox& Bounds() const { return FBounds; }
    // The X where the character or text in progress started: a line feed
    // (shape 10) hands it back.
    void SetTextStartX(double AX) { FTextStartX = AX; }
    // The primary font's drawing that a big font's code 7 may take a
    // number from that the big font lacks; nil for none.
    void SetPaired(TDrawing* APaired) { FPaired = APaired; }
    // A vertical text in progress: a code 14 lets its next code act
    // instead of skipping it. Off unless set.
    void SetVerticalText(bool AValue) { FVerticalText = AValue; }
    bool VerticalText() const { return FVerticalText; }
    // Whether a code 6 found the stack empty or a code 5 found it full:
    // on a stack shared with other drawings the result could differ.
    bool MetOtherDrawings() const { return FMetOtherDrawings; }

    // Draws the shape from (AX, AY) at the starting scale AScale; on return
    // AX, AY hold the pen's end position, and Bounds takes in its box.
    void DrawShape(const TShxShape& AShape, double& AX, double& AY, double AScale);
    // Draws the shape of number ANumber as a character, AMapInfo set on the
    // canvas first; a number without a shape draws nothing.
    void DrawChar(uint16_t ANumber, double& AX, double& AY, double AScale, const TMapInfo& AMapInfo);

private:
    friend class TShapeRun;

    // Gives the drawing that starts with the shape its own limit of work.
    void StartWork(uint16_t ANumber);
    void SpendWork(int64_t AAmount);

    const TShxFont& FFont;
    TCanvas* const FCanvas;
    TPositionStack& FStack;
    TFontWork* const FFontWork;
    TBox FBounds;
    double FTextStartX = 0;
    TDrawing* FPaired = nullptr;
    bool FVerticalText = false;
    // Subshape levels entered below the shape drawn.
    int FSubshapeDepth = 0;
    // A big-font glyph's positions lie above this many on the stack: its
    // pops never reach below, and what it leaves is dropped at its end.
    int FStackBase = 0;
    // What the drawing may still do: every code executed and every point
    // plotted costs one, subshapes included, so that no file can make one
    // drawing run unbounded. Every character of a text, and a shape drawn
    // on its own, has a limit of its own.
    int64_t FWorkLeft = 0;
    uint16_t FWorkShape = 0;  // the number of the shape whose drawing pays
    bool FMetOtherDrawings = false;
};

// The walk of one shape within a drawing: its pen, pen-down flag, scale,
// box, and a big font's stretch and arc anchor.
class TShapeRun {
public:
    TShapeRun(TDrawing& ADrawing, const TShxShape& AShape);
    TShapeRun(const TShapeRun&) = delete;
    TShapeRun& operator=(const TShapeRun&) = delete;

    // The walk of TDrawing::DrawShape; on return AX, AY hold the end
    // position. Bounds is the shape's own box while it draws (what it had
    // reached when it failed), and the drawing's box once it is done.
    void Draw(double& AX, double& AY, double AScale);
    const TBox& Bounds() const { return FBounds; }

private:
    // The one walk over the code bytes, from the first to the last but
    // one; returns the position where it stopped. It moves through a pen:
    // TCanvasPen keeps the position and the bounds in the run's fields and
    // plots every point on the canvas, TMeasuringPen keeps them in
    // registers while it measures, and TFlatPen does the same while it
    // writes the points into flat polylines (FlatLines.h). Each hands them
    // to the run's fields for the codes that act on those.
    class TCanvasPen;
    class TMeasuringPen;
    class TFlatPen;
    class TArcAnchor;
    class TGlyphStack;
    template <typename TPen>
    int WalkCodes();
    // Codes 3 to 6 and 10 to 12 at AIndex, acting on the run's fields.
    void ExecuteCode(const uint8_t* ABytes, int AIndex);
    void PlotPoint();
    void SpendWork(int64_t AAmount) { FDrawing.SpendWork(AAmount); }
    // Moves the pen to the point and plots it.
    void MovePen(double AX, double AY);
    // Moves to the point with the pen up, then restores the pen state.
    void MovePenUp(double AX, double AY);
    void DrawSubshape(uint16_t ANumber);  // code 7
    void CheckEnd(int ACursor) const;
    // ---- big fonts (BigFontWalk.cpp, the walk in Interpreter.cpp) ----
    // Walks the code bytes up to the first end code or the record's end,
    // by a big font's rules, on the canvas or measuring.
    void WalkBigFont();
    template <typename TPen>
    void WalkBigFontCodes();
    // Code 7: AArgs is the code's bytes after the 7, ALength the code's
    // length (2, 4, or 8 for a primitive of an extended font).
    void DrawBigFontSubshape(const uint8_t* AArgs, int ALength);
    void DrawPrimitive(TShapeRun& APrimitive, const uint8_t* ABox);
    // Code 7 with a number the big font lacks: the shape of the paired
    // primary font, if any.
    void DrawPairedSubshape(uint16_t ANumber);
    // Takes over the pen, scale, stretch and bounds of the run whose walk
    // goes on in this one, or back from it.
    void ShareState(const TShapeRun& AFrom);
    // ---- arcs (Arcs.cpp) ----
    void DrawArc(bool AClockwise, double ACenterX, double ACenterY, double ARadius, double AStartAngle,
                 double ASweepAngle);
    void DrawOctantArc(uint8_t ARadius, uint8_t AOctantSpec);
    void DrawFractionalArc(uint8_t AStartOffset, uint8_t AEndOffset, uint8_t ARadiusHigh, uint8_t ARadiusLow,
                           uint8_t AOctantSpec);
    void DrawBulge(uint8_t ADx, uint8_t ADy, uint8_t ABulge);

    TDrawing& FDrawing;
    const TShxShape& FShape;
    TCanvas* const FCanvas;
    bool FPenDown = false;
    double FGlyphScale = 0;
    double FX = 0;
    double FY = 0;
    TBox FBounds;
    uint16_t FGlyphHighIndex = 0;
    // A big font's primitive draws into its box stretched by these; they
    // are 1 everywhere else. An arc drawn stretched maps its points from
    // its start point (FArcX, FArcY).
    double FStretchX = 1;
    double FStretchY = 1;
    bool FArcStretched = false;
    double FArcX = 0;
    double FArcY = 0;
};

}  // namespace shxfont
