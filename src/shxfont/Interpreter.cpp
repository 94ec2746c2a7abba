// The shape code interpreter: walks a shape's code bytes, moves the pen,
// draws the pen-down moves and keeps the bounds. Without a canvas the same
// walk only measures.
#include <algorithm>
#include <climits>
#include <cmath>

#include "CodeGrammar.h"
#include "Errors.h"
#include "FlatLines.h"
#include "FloatChecks.h"
#include "Font.h"
#include "Interpreter.h"
#include "Messages.h"
#include "SubshapeDepth.h"
#include "WorkAllowance.h"

namespace shxfont {

namespace {

// Positions saved with code 5 stay on the one stack until a code 6 takes
// them, whatever drawing that is; shapes that push more than they pop,
// drawn again and again, would fill the memory without a limit (16 MiB).
constexpr int kMaxSavedPositions = 1 << 20;

double Signed(uint8_t AByte) { return static_cast<int8_t>(AByte); }

// A normal double whose 53-bit significand ends in at least 7 zero bits.
bool ShortSignificand(double AValue) {
    const uint64_t bits = fp::DoubleBits(AValue);
    return (bits & 0x7F) == 0 && std::isnormal(AValue);
}

// Nearest integer, halves to the even neighbour; points beyond the 32-bit
// range are pulled in to its ends.
int32_t ToPixel(double AValue) {
    if (AValue >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (AValue <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<int32_t>(std::lrint(AValue));
}

struct TPoint {
    double X, Y;
};

// The moves of a pen at one scale: the pen at (AX, AY) moved by (ADx, ADy)
// times the scale, the products and sums in extended precision, stored as
// doubles (the overflow error when they do not fit).
//
// The steps are small multiples of 0.5 (at most 7 significant bits). When
// the scale's significand ends in 7 zero bits, their products with it are
// exact in doubles; when the double sums are exact as well (the TwoSum
// error is 0), the extended sums rounded to doubles are the very same
// values, and the slower extended arithmetic is not needed.
//
// A big font's moves are sums of doubles instead, which the shortcut's
// exact sums are too: no rule of the other kinds asks for extended sums
// there, and a scale such as 9/102 would make every move of every glyph
// take the slow extended unit.
class TStepper {
public:
    explicit TStepper(double AScale, bool ABigFont = false)
        : FScale(AScale), FShort(ShortSignificand(AScale)), FBigFont(ABigFont) {}

    TPoint Next(double AX, double AY, double ADx, double ADy) const {
        if (FShort) {
            const double px = ADx * FScale, py = ADy * FScale;
            const double x = AX + px, y = AY + py;
            if (x - AX == px && x - (x - AX) == AX && y - AY == py && y - (y - AY) == AY) return {x, y};
        }
        return Rounded(AX, AY, ADx, ADy);
    }

private:
    // Out of line, so that the exact sums above stay inline in every walk.
    [[gnu::noinline]] TPoint Rounded(double AX, double AY, double ADx, double ADy) const {
        if (FBigFont) {
            const double px = ADx * FScale, py = ADy * FScale;
            return {fp::Store(AX + px), fp::Store(AY + py)};
        }
        const double x = fp::Store(AX + static_cast<long double>(ADx) * FScale);
        const double y = fp::Store(AY + static_cast<long double>(ADy) * FScale);
        return {x, y};
    }

    double FScale;
    bool FShort;
    bool FBigFont;
};

}  // namespace

// A big-font glyph's positions: what it pushes lies above the base, its
// pops stop there, and what it leaves is dropped when it ends.
class TShapeRun::TGlyphStack {
public:
    explicit TGlyphStack(TDrawing& ADrawing) : FDrawing(ADrawing), FSavedBase(ADrawing.FStackBase) {
        ADrawing.FStackBase = ADrawing.FStack.Count();
    }
    ~TGlyphStack() {
        while (FDrawing.FStack.Count() > FDrawing.FStackBase) FDrawing.FStack.Pop();
        FDrawing.FStackBase = FSavedBase;
    }
    TGlyphStack(const TGlyphStack&) = delete;
    TGlyphStack& operator=(const TGlyphStack&) = delete;

private:
    TDrawing& FDrawing;
    const int FSavedBase;
};

// An arc of a stretched primitive: its points, computed as if unstretched,
// are stretched away from the arc's start.
class TShapeRun::TArcAnchor {
public:
    explicit TArcAnchor(TShapeRun& ARun) : FRun(ARun) {
        if (ARun.FStretchX == 1 && ARun.FStretchY == 1) return;
        ARun.FArcStretched = true;
        ARun.FArcX = ARun.FX;
        ARun.FArcY = ARun.FY;
    }
    ~TArcAnchor() { FRun.FArcStretched = false; }
    TArcAnchor(const TArcAnchor&) = delete;
    TArcAnchor& operator=(const TArcAnchor&) = delete;

    static void Stretch(const TShapeRun& ARun, double& AX, double& AY) {
        AX = fp::Store(ARun.FArcX + static_cast<long double>(AX - ARun.FArcX) * ARun.FStretchX);
        AY = fp::Store(ARun.FArcY + static_cast<long double>(AY - ARun.FArcY) * ARun.FStretchY);
    }

private:
    TShapeRun& FRun;
};

// Inline within this file: every point goes through it. (Arcs reach it
// through MovePen.)
inline void TShapeRun::PlotPoint() {
    FBounds.Extend(FX, FY);
    TCanvas* canvas = FCanvas;
    if (!canvas) return;
    if (canvas->TakesExactPoints()) return canvas->PlotExact(FX, FY, FPenDown);
    const int32_t px = ToPixel(FX);
    const int32_t py = ToPixel(FY);
    if (FPenDown) {
        // The line leaves its end pixel out; painting it shows every vertex.
        canvas->LineTo(px, py);
        canvas->SetPixel(px, py, canvas->PenColor());
    } else {
        canvas->MoveTo(px, py);
    }
}

// The pen of a drawing on a canvas: the position and the bounds are the
// run's fields, and every point is plotted.
class TShapeRun::TCanvasPen {
public:
    explicit TCanvasPen(TShapeRun& ARun) : FRun(ARun), FBigFont(ARun.FDrawing.FFont.FontKind() == fkBigFont) {
        Load();
    }

    void MoveBy(double ADx, double ADy) {
        const TPoint to = FStepper.Next(FRun.FX, FRun.FY, ADx, ADy);
        FRun.MovePen(to.X, to.Y);
    }
    // The run's fields are the pen: there is nothing to hand over, only
    // the scale to take back.
    void Store() {}
    void Load() { FStepper = TStepper(FRun.FGlyphScale, FBigFont); }

private:
    TShapeRun& FRun;
    const bool FBigFont;  // its steps are sums of doubles
    TStepper FStepper{0};
};

// The pen of a measurement: the position and the bounds in locals, handed
// to the run's fields for the codes that act on those, and written back
// when the walk ends or fails.
class TShapeRun::TMeasuringPen {
public:
    explicit TMeasuringPen(TShapeRun& ARun) : FRun(ARun), FBigFont(ARun.FDrawing.FFont.FontKind() == fkBigFont) {
        Load();
    }
    ~TMeasuringPen() {
        if (!FInRun) Store();
    }
    TMeasuringPen(const TMeasuringPen&) = delete;
    TMeasuringPen& operator=(const TMeasuringPen&) = delete;

    void MoveBy(double ADx, double ADy) {
        const TPoint to = FStepper.Next(FX, FY, ADx, ADy);
        FX = to.X;
        FY = to.Y;
        FBounds.Extend(FX, FY);
    }
    double X() const { return FX; }
    double Y() const { return FY; }
    void Store() {
        FRun.FX = FX;
        FRun.FY = FY;
        FRun.FBounds = FBounds;
        FInRun = true;
    }
    void Load() {
        FX = FRun.FX;
        FY = FRun.FY;
        FBounds = FRun.FBounds;
        FStepper = TStepper(FRun.FGlyphScale, FBigFont);
        FInRun = false;
    }

private:
    TShapeRun& FRun;
    double FX = 0, FY = 0;
    TBox FBounds;
    const bool FBigFont;
    TStepper FStepper{0};
    bool FInRun = false;  // the run's fields hold the pen, not these
};

// The pen of a drawing into flat polylines: the position and the bounds in
// locals as a measurement keeps them, and the points of the straight moves
// written into the collector inline.
class TShapeRun::TFlatPen {
public:
    explicit TFlatPen(TShapeRun& ARun) : FPen(ARun), FLines(*ARun.FCanvas->FlatCollector()), FRun(ARun) {}

    // Inline in the walk, whatever the compiler would weigh: the point is
    // what the walk is for.
    [[gnu::always_inline]] void MoveBy(double ADx, double ADy) {
        FPen.MoveBy(ADx, ADy);
        FLines.Plot(FPen.X(), FPen.Y(), FRun.FPenDown);
    }
    void Store() { FPen.Store(); }
    void Load() { FPen.Load(); }

private:
    TMeasuringPen FPen;
    TFlatCollector& FLines;
    const TShapeRun& FRun;
};

// ---- the drawing ----

TFontWork::TFontWork(const TShxFont& AFont) : FFont(&AFont) {
    FLimit = WholeFontAllowanceFloor(AFont);
    FLeft.store(FLimit, std::memory_order_relaxed);
}

int64_t TFontWork::Settled() {
    std::call_once(FSettled, [this] {
        const int64_t limit = WholeFontAllowance(*FFont);
        FLeft.fetch_add(limit - FLimit, std::memory_order_relaxed);
        FLimit = limit;
    });
    return FLimit;
}

bool TFontWork::Settle() {
    Settled();
    return FLeft.load(std::memory_order_relaxed) >= 0;
}

bool TFontWork::TakeBlocks() {
    constexpr int64_t kBlock = 1 << 16;
    while (FCredit < 0) {
        if (!FParent->Spend(kBlock)) return false;
        FCredit += kBlock;
    }
    return true;
}

TDrawing::TDrawing(const TShxFont& AFont, TCanvas* ACanvas, TPositionStack& AStack, TFontWork* AFontWork)
    : FFont(AFont), FCanvas(ACanvas), FStack(AStack), FFontWork(AFontWork) {}

void TDrawing::StartWork(uint16_t ANumber) {
    FWorkLeft = kMaxDrawingWork;
    FWorkShape = ANumber;
}

// Work is paid ahead: a drawing's walk executes at most one code and plots
// at most one point per code byte, plus its start point, so twice the
// bytes and one are paid on entry; an arc pays for its segments before it
// draws them.
void TDrawing::SpendWork(int64_t AAmount) {
    FWorkLeft -= AAmount;
    const bool fontWorkLeft = !FFontWork || FFontWork->Spend(AAmount);
    if (FWorkLeft < 0) RaiseError(msg::DrawingTooComplex, FWorkShape, static_cast<int>(kMaxDrawingWork));
    if (!fontWorkLeft) RaiseError(msg::FontTooComplex, FWorkShape, static_cast<int>(FFontWork->Limit()));
}

void TDrawing::DrawShape(const TShxShape& AShape, double& AX, double& AY, double AScale) {
    TShapeRun run(*this, AShape);
    run.Draw(AX, AY, AScale);
}

void TDrawing::DrawChar(uint16_t ANumber, double& AX, double& AY, double AScale, const TMapInfo& AMapInfo) {
    const int index = FFont.GetShapeIndex(ANumber);
    if (index < 0) return;  // a character without a shape is skipped
    if (FCanvas) SetMapInfo(*FCanvas, AMapInfo);
    DrawShape(*FFont.GetShape(index), AX, AY, AScale);
}

// ---- the walk ----

TShapeRun::TShapeRun(TDrawing& ADrawing, const TShxShape& AShape)
    : FDrawing(ADrawing), FShape(AShape), FCanvas(ADrawing.FCanvas) {}

void TShapeRun::Draw(double& AX, double& AY, double AScale) {
    if (FDrawing.FSubshapeDepth == 0) FDrawing.StartWork(FShape.Number());
    const int size = FShape.GlyphLength();
    SpendWork(2 * static_cast<int64_t>(size) + 1);
    FGlyphScale = AScale;
    FBounds.Clear();
    // The start point is always inside the bounds, and it is the canvas's
    // current position when the first line is drawn.
    FX = AX;
    FY = AY;
    FPenDown = false;
    PlotPoint();
    FPenDown = true;
    if (FDrawing.FFont.FontKind() == fkBigFont) {
        FStretchX = FStretchY = 1;
        const TGlyphStack stack(FDrawing);
        WalkBigFont();
    } else if (size > 0) {  // no code bytes at all draws like a lone end byte
        FGlyphHighIndex = static_cast<uint16_t>(size - 1);
        CheckEnd(!FCanvas                  ? WalkCodes<TMeasuringPen>()
                 : FCanvas->FlatCollector() ? WalkCodes<TFlatPen>()
                                            : WalkCodes<TCanvasPen>());
    } else {
        FGlyphHighIndex = 0;
    }
    // A line feed hands back the X where the enclosing drawing started, so
    // that the next line starts under the first.
    if (FShape.Number() == 10) FX = FDrawing.FTextStartX;
    AX = FX;
    AY = FY;
    // A flat shape's box reaches from its line up to the font's ascent.
    if (std::fabs(FBounds.Ymax - FBounds.Ymin) <= 1E-16)
        FBounds.Ymin = fp::Store(static_cast<long double>(FDrawing.FFont.Above()) * FGlyphScale);
    FDrawing.FBounds.Extend(FBounds.Xmin, FBounds.Ymin);
    FDrawing.FBounds.Extend(FBounds.Xmax, FBounds.Ymax);
    FBounds = FDrawing.FBounds;
}

// Every code but the end code lies before the last byte, which must be
// the end code.
template <typename TPen>
int TShapeRun::WalkCodes() {
    TPen pen(*this);
    const uint8_t* b = FShape.GlyphData();
    const int high = FGlyphHighIndex;
    const TCodeGrammar grammar(&FDrawing.FFont);
    // After a code 14 the next code acts in vertical text only: elsewhere
    // it is skipped, and that clears the flag.
    bool vertical = false;
    const auto skipped = [&vertical] {
        const bool skip = vertical;
        vertical = false;
        return skip;
    };
    int i = 0;
    // Steps past the code at i and its arguments; returns where it began.
    const auto takeCode = [&] {
        const int at = i;
        i += 1 + grammar.CheckedArgBytes(b, at, high);
        return at;
    };
    while (i < high) {
        const uint8_t code = b[i];
        if (code >= scFirstVector) {  // vector: length in the high nibble, direction in the low one
            ++i;
            if (skipped()) continue;
            const double* step = kVectorSteps[code & 15];
            const double length = code >> 4;
            pen.MoveBy(length * step[0], length * step[1]);
            continue;
        }
        switch (code) {
            case scEnd: ++i; continue;  // before the last byte a mere step
            case scPenDown: FPenDown = true; ++i; continue;
            case scPenUp: FPenDown = false; ++i; continue;
            case scVerticalOnly: vertical = !FDrawing.FVerticalText; ++i; continue;
            case scDisplacement: {  // 8, dx, dy
                const int at = takeCode();
                if (!skipped()) pen.MoveBy(Signed(b[at + 1]), Signed(b[at + 2]));
                continue;
            }
            case scDisplacements:  // 9, (dx, dy)... (0, 0); a skipped code still walks every pair
                i = WalkPairs(
                    b, i, high,
                    [&](uint8_t ADx, uint8_t ADy) {
                        if (!vertical) pen.MoveBy(Signed(ADx), Signed(ADy));
                    },
                    [&] { vertical = false; });
                continue;
            case scBulgeArcs:  // 13, (dx, dy, bulge)... (0, 0); a skipped code still walks every item
                i = WalkBulges(
                    b, i, high,
                    [&](uint8_t ADx, uint8_t ADy, uint8_t ABulge) {
                        if (vertical) return;
                        pen.Store();
                        DrawBulge(ADx, ADy, ABulge);
                        pen.Load();
                    },
                    [&] { vertical = false; });
                continue;
            default: break;
        }
        const int at = takeCode();
        if (skipped()) continue;
        pen.Store();
        if (code == scSubshape)  // 7, number (its form by the font's kind)
            DrawSubshape(grammar.SubshapeNumber(b, at));
        else
            ExecuteCode(b, at);
        pen.Load();
    }
    return i;
}

// A big font's walk: it ends at the first end code or where the record's
// end cuts a code (arguments may reach the last byte); code 14 skips the
// next code whole, whatever it is; code 6 takes only the glyph's own
// positions; code 7 draws inline or a primitive (BigFontWalk.cpp).
template <typename TPen>
void TShapeRun::WalkBigFontCodes() {
    TPen pen(*this);
    const uint8_t* b = FShape.GlyphData();
    const int size = std::min<int>(FShape.GlyphLength(), 0xFFFF);
    const bool extended = FDrawing.FFont.IsExtended();
    // A primitive's steps are stretched to its box.
    const double sx = FStretchX, sy = FStretchY;
    FGlyphHighIndex = static_cast<uint16_t>(size);
    int i = 0;
    while (i < size) {
        const uint8_t code = b[i];
        if (code == scEnd) return;
        const int length = BigFontCodeLength(b, i, size, extended);
        if (length == 0) return;  // the record ends inside the code
        const int at = i;
        i += length;
        if (code >= scFirstVector) {  // vector: length in the high nibble, direction in the low one
            const double* step = kVectorSteps[code & 15];
            const double steps = code >> 4;
            pen.MoveBy(steps * step[0] * sx, steps * step[1] * sy);
            continue;
        }
        switch (code) {
            case scPenDown: FPenDown = true; continue;
            case scPenUp: FPenDown = false; continue;
            case scVerticalOnly: {  // for vertical text: in horizontal text the next code is skipped
                if (FDrawing.FVerticalText) continue;
                if (i == size || b[i] == scEnd) return;
                const int next = BigFontCodeLength(b, i, size, extended);
                if (next == 0) return;
                i += next;
                continue;
            }
            case scDisplacement: pen.MoveBy(Signed(b[at + 1]) * sx, Signed(b[at + 2]) * sy); continue;  // 8, dx, dy
            // The code's length is known to hold its ending pair, so the
            // item walks' own checks never fail here.
            case scDisplacements:  // 9, (dx, dy)... (0, 0)
                WalkPairs(
                    b, at, i, [&](uint8_t ADx, uint8_t ADy) { pen.MoveBy(Signed(ADx) * sx, Signed(ADy) * sy); }, [] {});
                continue;
            case scBulgeArcs:  // 13, (dx, dy, bulge)... (0, 0)
                WalkBulges(
                    b, at, i,
                    [&](uint8_t ADx, uint8_t ADy, uint8_t ABulge) {
                        pen.Store();
                        {
                            const TArcAnchor anchor(*this);
                            DrawBulge(ADx, ADy, ABulge);
                        }
                        pen.Load();
                    },
                    [] {});
                continue;
            case scPopPosition:  // none of the glyph's own positions left: nothing
                if (FDrawing.FStack.Count() <= FDrawing.FStackBase) continue;
                break;
            default: break;
        }
        pen.Store();
        if (code == scSubshape) {
            DrawBigFontSubshape(b + at + 1, length);
        } else if (code >= scOctantArc) {  // 10 to 12: an arc, stretched in a primitive
            const TArcAnchor anchor(*this);
            ExecuteCode(b, at);
        } else {
            ExecuteCode(b, at);
        }
        pen.Load();
    }
}

void TShapeRun::WalkBigFont() {
    if (!FCanvas)
        WalkBigFontCodes<TMeasuringPen>();
    else if (FCanvas->FlatCollector())
        WalkBigFontCodes<TFlatPen>();
    else
        WalkBigFontCodes<TCanvasPen>();
}

void TShapeRun::ExecuteCode(const uint8_t* ABytes, int AIndex) {
    const uint8_t* arg = ABytes + AIndex + 1;
    TPositionStack& stack = FDrawing.FStack;
    switch (ABytes[AIndex]) {
        case scDivideScale: FGlyphScale = fp::Store(fp::Div(FGlyphScale, arg[0])); return;  // 3, factor
        case scMultiplyScale: FGlyphScale = fp::Store(static_cast<long double>(FGlyphScale) * arg[0]); return;
        case scPushPosition:  // the stack outlives drawings, so it has a limit of its own
            if (stack.Count() >= kMaxSavedPositions) {
                FDrawing.FMetOtherDrawings = true;
                stack.Clear();  // later drawings start as after start-up
                RaiseError(msg::PositionStackTooDeep, FShape.Number(), kMaxSavedPositions);
            }
            stack.Push(TPosition(FX, FY));
            return;
        case scPopPosition:  // an empty stack does nothing
            if (stack.Count() > 0) {
                const TPosition top = stack.Pop();
                MovePenUp(top.X(), top.Y());
            } else {
                FDrawing.FMetOtherDrawings = true;
            }
            return;
        case scOctantArc: DrawOctantArc(arg[0], arg[1]); return;  // 10, radius, octant byte
        case scFractionalArc:  // 11, start offset, end offset, radius high, radius low, octant byte
            DrawFractionalArc(arg[0], arg[1], arg[2], arg[3], arg[4]);
            return;
        case scBulgeArc: DrawBulge(arg[0], arg[1], arg[2]); return;  // 12, dx, dy, bulge
        default: return;
    }
}

void TShapeRun::CheckEnd(int ACursor) const {
    if (ACursor > FGlyphHighIndex || (ACursor == FGlyphHighIndex && FShape.GetGlyph(FGlyphHighIndex) != scEnd))
        RaiseError(msg::UnexpectedEndOfGlyph, ACursor, FGlyphHighIndex);
}

void TShapeRun::MovePen(double AX, double AY) {
    if (FArcStretched) [[unlikely]] TArcAnchor::Stretch(*this, AX, AY);
    FX = AX;
    FY = AY;
    PlotPoint();
}

void TShapeRun::MovePenUp(double AX, double AY) {
    if (FArcStretched) [[unlikely]] TArcAnchor::Stretch(*this, AX, AY);
    const bool penDown = FPenDown;
    FPenDown = false;
    FX = AX;
    FY = AY;
    PlotPoint();
    FPenDown = penDown;
}

// Code 7: the subshape starts at this shape's pen and scale, and hands back
// only its end position; this shape's pen is up afterwards.
void TShapeRun::DrawSubshape(uint16_t ANumber) {
    const TShxFont& font = FDrawing.FFont;
    const TShxShape* subshape = font.GetShape(font.GetShapeIndex(ANumber));  // a missing number is the list's index error
    if (FDrawing.FSubshapeDepth >= kMaxSubshapeDepth) RaiseError(msg::SubshapeNestingTooDeep, ANumber, kMaxSubshapeDepth);
    {
        const TDepthGuard level(FDrawing.FSubshapeDepth);
        FDrawing.DrawShape(*subshape, FX, FY, FGlyphScale);
    }
    FPenDown = false;
}

// ---- the font's calls that draw on the font's own state ----

TShxFont::TWholeFontWork::TWholeFontWork(const TShxFont& AFont)
    : FFont(AFont), FWork(std::make_unique<TFontWork>(AFont)), FSaved(AFont.FFontWork) {
    FFont.FFontWork = FWork.get();
}

TShxFont::TWholeFontWork::~TWholeFontWork() { FFont.FFontWork = FSaved; }

// The drawing's box is the font's box, and afterwards the shape's too; a
// failed drawing leaves the shape the box its own walk had reached.
void TShxShape::DrawToCanvas(TCanvas* ACanvas, double& AX, double& AY, double AScale) {
    TDrawing drawing(*FFont, ACanvas, PositionStack(), FFont->FFontWork);
    DrawIn(drawing, AX, AY, AScale);
}

void TShxShape::DrawIn(TDrawing& ADrawing, double& AX, double& AY, double AScale) {
    ADrawing.Bounds() = FFont->FBounds;
    TShapeRun run(ADrawing, *this);
    try {
        run.Draw(AX, AY, AScale);
    } catch (...) {
        FFont->FBounds = ADrawing.Bounds();
        FFont->FShapeBoxes[this] = run.Bounds();
        throw;
    }
    FFont->FBounds = ADrawing.Bounds();
    FFont->FShapeBoxes[this] = run.Bounds();
}

}  // namespace shxfont
