// The shape code interpreter: walks a shape's code bytes, moves the pen,
// draws the pen-down moves and keeps the bounds. Without a canvas the same
// walk only measures.
#include <algorithm>
#include <climits>
#include <cmath>

#include "CodeGrammar.h"
#include "Errors.h"
#include "FloatChecks.h"
#include "Font.h"
#include "Messages.h"
#include "SubshapeDepth.h"
#include "WorkAllowance.h"

namespace shxfont {

namespace {

// Positions saved with code 5 stay on the one stack until a code 6 takes
// them, whatever drawing that is; shapes that push more than they pop,
// drawn again and again, would fill the memory without a limit (16 MiB).
constexpr int kMaxSavedPositions = 1 << 20;

// Indexed by the low four bits of a vector byte. The in-between directions
// step 1 and 0.5, not unit vectors.
constexpr double kDirections[16][2] = {
    {1, 0},  {1, 0.5},  {1, 1},   {0.5, 1},  {0, 1},  {-0.5, 1}, {-1, 1}, {-1, 0.5},
    {-1, 0}, {-1, -0.5}, {-1, -1}, {-0.5, -1}, {0, -1}, {0.5, -1}, {1, -1}, {1, -0.5},
};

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
        if (FBigFont) {
            const double px = ADx * FScale, py = ADy * FScale;
            return {fp::Store(AX + px), fp::Store(AY + py)};
        }
        const double x = fp::Store(AX + static_cast<long double>(ADx) * FScale);
        const double y = fp::Store(AY + static_cast<long double>(ADy) * FScale);
        return {x, y};
    }

private:
    double FScale;
    bool FShort;
    bool FBigFont;
};

}  // namespace

// A big-font glyph's positions: what it pushes lies above the base, its
// pops stop there, and what it leaves is dropped when it ends.
class TShxFont::TGlyphStack {
public:
    explicit TGlyphStack(TShxFont& AFont) : FFont(AFont), FSavedBase(AFont.FStackBase) {
        AFont.FStackBase = PositionStack().Count();
    }
    ~TGlyphStack() {
        while (PositionStack().Count() > FFont.FStackBase) PositionStack().Pop();
        FFont.FStackBase = FSavedBase;
    }
    TGlyphStack(const TGlyphStack&) = delete;
    TGlyphStack& operator=(const TGlyphStack&) = delete;

private:
    TShxFont& FFont;
    const int FSavedBase;
};

// An arc of a stretched primitive: its points, computed as if unstretched,
// are stretched away from the arc's start.
class TShxShape::TArcAnchor {
public:
    explicit TArcAnchor(TShxShape& AShape) : FShape(AShape) {
        if (AShape.FStretchX == 1 && AShape.FStretchY == 1) return;
        AShape.FArcStretched = true;
        AShape.FArcX = AShape.FX;
        AShape.FArcY = AShape.FY;
    }
    ~TArcAnchor() { FShape.FArcStretched = false; }
    TArcAnchor(const TArcAnchor&) = delete;
    TArcAnchor& operator=(const TArcAnchor&) = delete;

    static void Stretch(const TShxShape& AShape, double& AX, double& AY) {
        AX = fp::Store(AShape.FArcX + static_cast<long double>(AX - AShape.FArcX) * AShape.FStretchX);
        AY = fp::Store(AShape.FArcY + static_cast<long double>(AY - AShape.FArcY) * AShape.FStretchY);
    }

private:
    TShxShape& FShape;
};

// Inline within this file: every point goes through it. (Arcs reach it
// through MovePen.)
inline void TShxShape::PlotPoint(TCanvas* ACanvas) {
    FBounds.Extend(FX, FY);
    if (!ACanvas) return;
    if (ACanvas->TakesExactPoints()) return ACanvas->PlotExact(FX, FY, FPenDown);
    const int32_t px = ToPixel(FX);
    const int32_t py = ToPixel(FY);
    if (FPenDown) {
        // The line leaves its end pixel out; painting it shows every vertex.
        ACanvas->LineTo(px, py);
        ACanvas->SetPixel(px, py, ACanvas->PenColor());
    } else {
        ACanvas->MoveTo(px, py);
    }
}

// The pen of a drawing on a canvas: the position and the bounds are the
// shape's fields, and every point is plotted.
class TShxShape::TCanvasPen {
public:
    TCanvasPen(TShxShape& AShape, TCanvas* ACanvas)
        : FShape(AShape), FCanvas(ACanvas), FBigFont(AShape.FFont->FontKind() == fkBigFont) {
        Load();
    }

    TCanvas* Canvas() const { return FCanvas; }
    void MoveBy(double ADx, double ADy) {
        const TPoint to = FStepper.Next(FShape.FX, FShape.FY, ADx, ADy);
        FShape.MovePen(FCanvas, to.X, to.Y);
    }
    // The shape's fields are the pen: there is nothing to hand over, only
    // the scale to take back.
    void Store() {}
    void Load() { FStepper = TStepper(FShape.FGlyphScale, FBigFont); }

private:
    TShxShape& FShape;
    TCanvas* const FCanvas;
    const bool FBigFont;  // its steps are sums of doubles
    TStepper FStepper{0};
};

// The pen of a measurement: the position and the bounds in locals, handed
// to the shape's fields for the codes that act on those, and written back
// when the walk ends or fails.
class TShxShape::TMeasuringPen {
public:
    TMeasuringPen(TShxShape& AShape, TCanvas* /*ACanvas*/)
        : FShape(AShape), FBigFont(AShape.FFont->FontKind() == fkBigFont) {
        Load();
    }
    ~TMeasuringPen() {
        if (!FInShape) Store();
    }
    TMeasuringPen(const TMeasuringPen&) = delete;
    TMeasuringPen& operator=(const TMeasuringPen&) = delete;

    TCanvas* Canvas() const { return nullptr; }
    void MoveBy(double ADx, double ADy) {
        const TPoint to = FStepper.Next(FX, FY, ADx, ADy);
        FX = to.X;
        FY = to.Y;
        FBounds.Extend(FX, FY);
    }
    void Store() {
        FShape.FX = FX;
        FShape.FY = FY;
        FShape.FBounds = FBounds;
        FInShape = true;
    }
    void Load() {
        FX = FShape.FX;
        FY = FShape.FY;
        FBounds = FShape.FBounds;
        FStepper = TStepper(FShape.FGlyphScale, FBigFont);
        FInShape = false;
    }

private:
    TShxShape& FShape;
    double FX = 0, FY = 0;
    TBox FBounds;
    const bool FBigFont;
    TStepper FStepper{0};
    bool FInShape = false;  // the shape's fields hold the pen, not these
};

// Work is paid ahead: a drawing's walk executes at most one code and plots
// at most one point per code byte, plus its start point, so twice the
// bytes and one are paid on entry; an arc pays for its segments before it
// draws them.
void TShxShape::SpendWork(int64_t AAmount) {
    TShxFont& font = *FFont;
    font.FWorkLeft -= AAmount;
    font.FFontWorkLeft -= AAmount;
    if (font.FWorkLeft < 0) RaiseError(msg::DrawingTooComplex, font.FWorkShape, static_cast<int>(kMaxDrawingWork));
    if (font.FFontWorkLeft < 0) RaiseError(msg::FontTooComplex, font.FWorkShape, static_cast<int>(font.FFontWorkLimit));
}

void TShxFont::StartDrawingWork() {
    FWorkLeft = kMaxDrawingWork;
    if (FFontWorkLimit == 0) FFontWorkLeft = INT64_MAX;  // no whole-font pass
}

TShxFont::TWholeFontWork::TWholeFontWork(TShxFont& AFont)
    : FFont(AFont), FSavedLeft(AFont.FFontWorkLeft), FSavedLimit(AFont.FFontWorkLimit) {
    FFont.FFontWorkLimit = WholeFontAllowance(AFont);
    FFont.FFontWorkLeft = FFont.FFontWorkLimit;
}

TShxFont::TWholeFontWork::~TWholeFontWork() {
    FFont.FFontWorkLeft = FSavedLeft;
    FFont.FFontWorkLimit = FSavedLimit;
}

void TShxShape::DrawToCanvas(TCanvas* ACanvas, double& AX, double& AY, double AScale) {
    if (FFont->FSubshapeDepth == 0) {
        FFont->StartDrawingWork();
        FFont->FWorkShape = FNumber;
    }
    SpendWork(2 * static_cast<int64_t>(FGlyph.size()) + 1);
    FGlyphScale = AScale;
    FBounds.Clear();
    // The start point is always inside the bounds, and it is the canvas's
    // current position when the first line is drawn.
    FX = AX;
    FY = AY;
    FPenDown = false;
    PlotPoint(ACanvas);
    FPenDown = true;
    if (FFont->FFontKind == fkBigFont) {
        FStretchX = FStretchY = 1;
        const TShxFont::TGlyphStack stack(*FFont);
        WalkBigFont(ACanvas);
    } else if (!FGlyph.empty()) {  // no code bytes at all draws like a lone end byte
        FGlyphHighIndex = static_cast<uint16_t>(FGlyph.size() - 1);
        CheckEnd(ACanvas ? WalkCodes<TCanvasPen>(ACanvas) : WalkCodes<TMeasuringPen>(nullptr));
    } else {
        FGlyphHighIndex = 0;
    }
    // A line feed hands back the X where the enclosing drawing started, so
    // that the next line starts under the first.
    if (FNumber == 10) FX = FFont->FTextStartX;
    AX = FX;
    AY = FY;
    // A flat shape's box reaches from its line up to the font's ascent.
    if (std::fabs(FBounds.Ymax - FBounds.Ymin) <= 1E-16)
        FBounds.Ymin = fp::Store(static_cast<long double>(FFont->Above()) * FGlyphScale);
    FFont->FBounds.Extend(FBounds.Xmin, FBounds.Ymin);
    FFont->FBounds.Extend(FBounds.Xmax, FBounds.Ymax);
    FBounds = FFont->FBounds;
}

// Every code but the end code lies before the last byte, which must be
// the end code.
template <typename TPen>
int TShxShape::WalkCodes(TCanvas* ACanvas) {
    TPen pen(*this, ACanvas);
    const uint8_t* b = FGlyph.data();
    const int high = FGlyphHighIndex;
    const TCodeGrammar grammar(FFont);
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
            const double* step = kDirections[code & 15];
            const double length = code >> 4;
            pen.MoveBy(length * step[0], length * step[1]);
            continue;
        }
        switch (code) {
            case scEnd: ++i; continue;  // before the last byte a mere step
            case scPenDown: FPenDown = true; ++i; continue;
            case scPenUp: FPenDown = false; ++i; continue;
            case scVerticalOnly: vertical = !FFont->FVerticalText; ++i; continue;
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
                        DrawBulge(pen.Canvas(), ADx, ADy, ABulge);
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
            DrawSubshape(pen.Canvas(), grammar.SubshapeNumber(b, at));
        else
            ExecuteCode(pen.Canvas(), b, at);
        pen.Load();
    }
    return i;
}

// A big font's walk: it ends at the first end code or where the record's
// end cuts a code (arguments may reach the last byte); code 14 skips the
// next code whole, whatever it is; code 6 takes only the glyph's own
// positions; code 7 draws inline or a primitive (BigFontWalk.cpp).
template <typename TPen>
void TShxShape::WalkBigFontCodes(TCanvas* ACanvas) {
    TPen pen(*this, ACanvas);
    const uint8_t* b = FGlyph.data();
    const int size = static_cast<int>(std::min<size_t>(FGlyph.size(), 0xFFFF));
    const bool extended = FFont->IsExtended();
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
            const double* step = kDirections[code & 15];
            const double steps = code >> 4;
            pen.MoveBy(steps * step[0] * sx, steps * step[1] * sy);
            continue;
        }
        switch (code) {
            case scPenDown: FPenDown = true; continue;
            case scPenUp: FPenDown = false; continue;
            case scVerticalOnly: {  // for vertical text: in horizontal text the next code is skipped
                if (FFont->FVerticalText) continue;
                if (i == size || b[i] == scEnd) return;
                const int next = BigFontCodeLength(b, i, size, extended);
                if (next == 0) return;
                i += next;
                continue;
            }
            case scDisplacement: pen.MoveBy(Signed(b[at + 1]) * sx, Signed(b[at + 2]) * sy); continue;  // 8, dx, dy
            case scDisplacements:  // 9, (dx, dy)... (0, 0)
                for (int j = at + 1; b[j] != 0 || b[j + 1] != 0; j += 2)
                    pen.MoveBy(Signed(b[j]) * sx, Signed(b[j + 1]) * sy);
                continue;
            case scBulgeArcs:  // 13, (dx, dy, bulge)... (0, 0)
                for (int j = at + 1; b[j] != 0 || b[j + 1] != 0; j += 3) {
                    pen.Store();
                    {
                        const TArcAnchor anchor(*this);
                        DrawBulge(pen.Canvas(), b[j], b[j + 1], b[j + 2]);
                    }
                    pen.Load();
                }
                continue;
            case scPopPosition:  // none of the glyph's own positions left: nothing
                if (PositionStack().Count() <= FFont->FStackBase) continue;
                break;
            default: break;
        }
        pen.Store();
        if (code == scSubshape) {
            DrawBigFontSubshape(pen.Canvas(), b + at + 1, length);
        } else if (code >= scOctantArc) {  // 10 to 12: an arc, stretched in a primitive
            const TArcAnchor anchor(*this);
            ExecuteCode(pen.Canvas(), b, at);
        } else {
            ExecuteCode(pen.Canvas(), b, at);
        }
        pen.Load();
    }
}

void TShxShape::WalkBigFont(TCanvas* ACanvas) {
    if (ACanvas)
        WalkBigFontCodes<TCanvasPen>(ACanvas);
    else
        WalkBigFontCodes<TMeasuringPen>(nullptr);
}

void TShxShape::ExecuteCode(TCanvas* ACanvas, const uint8_t* ABytes, int AIndex) {
    const uint8_t* arg = ABytes + AIndex + 1;
    switch (ABytes[AIndex]) {
        case scDivideScale: FGlyphScale = fp::Store(fp::Div(FGlyphScale, arg[0])); return;  // 3, factor
        case scMultiplyScale: FGlyphScale = fp::Store(static_cast<long double>(FGlyphScale) * arg[0]); return;
        case scPushPosition:  // the stack outlives drawings, so it has a limit of its own
            if (PositionStack().Count() >= kMaxSavedPositions) {
                PositionStack().Clear();  // later drawings start as after start-up
                RaiseError(msg::PositionStackTooDeep, FNumber, kMaxSavedPositions);
            }
            PositionStack().Push(TPosition(FX, FY));
            return;
        case scPopPosition:  // an empty stack does nothing
            if (PositionStack().Count() > 0) {
                const TPosition top = PositionStack().Pop();
                MovePenUp(ACanvas, top.X(), top.Y());
            }
            return;
        case scOctantArc: DrawOctantArc(ACanvas, arg[0], arg[1]); return;  // 10, radius, octant byte
        case scFractionalArc:  // 11, start offset, end offset, radius high, radius low, octant byte
            DrawFractionalArc(ACanvas, arg[0], arg[1], arg[2], arg[3], arg[4]);
            return;
        case scBulgeArc: DrawBulge(ACanvas, arg[0], arg[1], arg[2]); return;  // 12, dx, dy, bulge
        default: return;
    }
}

void TShxShape::CheckEnd(int ACursor) const {
    if (ACursor > FGlyphHighIndex || (ACursor == FGlyphHighIndex && FGlyph[FGlyphHighIndex] != scEnd))
        RaiseError(msg::UnexpectedEndOfGlyph, ACursor, FGlyphHighIndex);
}

void TShxShape::MovePen(TCanvas* ACanvas, double AX, double AY) {
    if (FArcStretched) [[unlikely]] TArcAnchor::Stretch(*this, AX, AY);
    FX = AX;
    FY = AY;
    PlotPoint(ACanvas);
}

void TShxShape::MovePenUp(TCanvas* ACanvas, double AX, double AY) {
    if (FArcStretched) [[unlikely]] TArcAnchor::Stretch(*this, AX, AY);
    const bool penDown = FPenDown;
    FPenDown = false;
    FX = AX;
    FY = AY;
    PlotPoint(ACanvas);
    FPenDown = penDown;
}

// Code 7: the subshape starts at this shape's pen and scale, and hands back
// only its end position; this shape's pen is up afterwards.
void TShxShape::DrawSubshape(TCanvas* ACanvas, uint16_t ANumber) {
    TShxFont& font = *FFont;
    TShxShape* subshape = font.GetShape(font.GetShapeIndex(ANumber));  // a missing number is the list's index error
    if (font.FSubshapeDepth >= kMaxSubshapeDepth) RaiseError(msg::SubshapeNestingTooDeep, ANumber, kMaxSubshapeDepth);
    {
        const TDepthGuard level(font.FSubshapeDepth);
        subshape->DrawToCanvas(ACanvas, FX, FY, FGlyphScale);
    }
    FPenDown = false;
}

}  // namespace shxfont
