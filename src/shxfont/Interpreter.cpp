// The shape code interpreter: walks a shape's code bytes, moves the pen,
// draws the pen-down moves and keeps the bounds. Without a canvas the same
// walk only measures.
#include <bit>
#include <climits>
#include <cmath>

#include "CodeTable.h"
#include "Errors.h"
#include "FloatChecks.h"
#include "Font.h"
#include "Messages.h"

namespace shxfont {

namespace {

// Subshape levels allowed below the shape drawn; a cycle of subshapes
// reaches the limit and ends the drawing.
constexpr int kMaxSubshapeDepth = 64;

// The work one drawing may do (a character or a text drawing, or a shape
// drawn on its own), subshapes included: codes executed plus points
// plotted. Real shapes need a few thousand; a whole 65534-byte shape of
// full circles at the finest smoothness needs far more and ends with an
// error instead of running for minutes.
constexpr int64_t kMaxDrawingWork = int64_t{1} << 23;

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
    const uint64_t bits = std::bit_cast<uint64_t>(AValue);
    return (bits & 0x7F) == 0 && std::isnormal(AValue);
}

// Nearest integer, halves to the even neighbour; points beyond the 32-bit
// range are pulled in to its ends.
int32_t ToPixel(double AValue) {
    if (AValue >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (AValue <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<int32_t>(std::lrint(AValue));
}

// Counts one subshape level for as long as the subshape draws, errors
// included.
struct TDepthGuard {
    int& Depth;
    explicit TDepthGuard(int& ADepth) : Depth(ADepth) { ++Depth; }
    ~TDepthGuard() { --Depth; }
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;
};

}  // namespace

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

// A shape's pen and bounds copied into locals while measuring; written
// back when the walk hands over or fails.
class TShxShape::TMeasuredPen {
public:
    explicit TMeasuredPen(TShxShape& AShape)
        : FShape(AShape), FScale(AShape.FGlyphScale), FX(AShape.FX), FY(AShape.FY), FXmin(AShape.FBounds.Xmin),
          FXmax(AShape.FBounds.Xmax), FYmin(AShape.FBounds.Ymin), FYmax(AShape.FBounds.Ymax) {}
    ~TMeasuredPen() { Keep(); }
    TMeasuredPen(const TMeasuredPen&) = delete;
    TMeasuredPen& operator=(const TMeasuredPen&) = delete;

    // Walks from AIndex and returns the position of the first code it
    // leaves to the general path, or the last byte's position.
    int Walk(const uint8_t* ABytes, int AIndex, int AHigh) {
        int i = AIndex;
        while (i < AHigh) {
            const uint8_t code = ABytes[i];
            if (code >= scFirstVector) {  // vector
                if (!FShape.SkipVerticalOnly()) {
                    const double* step = kDirections[code & 15];
                    const double length = code >> 4;
                    if (!Move(length * step[0], length * step[1])) return i;
                }
                ++i;
                continue;
            }
            switch (code) {
                case scEnd: ++i; break;
                case scPenDown: FShape.FPenDown = true; ++i; break;
                case scPenUp: FShape.FPenDown = false; ++i; break;
                case scVerticalOnly: FShape.FVert = true; ++i; break;
                case scDisplacement:  // 8, dx, dy
                    if (i + 2 >= AHigh || (!FShape.FVert && !Move(Signed(ABytes[i + 1]), Signed(ABytes[i + 2]))))
                        return i;
                    FShape.FVert = false;
                    i += 3;
                    break;
                case scDisplacements:  // 9, (dx, dy)... (0, 0)
                    if (FShape.FVert) return i;
                    if (!WalkPairs(ABytes, i, AHigh)) return i;
                    break;
                default: return i;
            }
        }
        return i;
    }

private:
    // One move by the exact double sum, or false when the shortcut cannot
    // prove the sums exact (nothing has moved then).
    bool Move(double ADx, double ADy) {
        const double px = ADx * FScale, py = ADy * FScale;
        const double x = FX + px, y = FY + py;
        if (!(x - FX == px && x - (x - FX) == FX && y - FY == py && y - (y - FY) == FY)) return false;
        FX = x;
        FY = y;
        FXmin = x < FXmin ? x : FXmin;
        FXmax = x > FXmax ? x : FXmax;
        FYmin = y < FYmin ? y : FYmin;
        FYmax = y > FYmax ? y : FYmax;
        return true;
    }

    // Code 9 at AIndex: true with AIndex past its ending pair; false, with
    // AIndex and the pen where they were, when the general path must walk
    // it (a pair at the last byte, a sum the shortcut cannot prove).
    bool WalkPairs(const uint8_t* ABytes, int& AIndex, int AHigh) {
        const TState saved = Snapshot();
        for (int j = AIndex + 2;; j += 2) {
            if (j >= AHigh) return Restore(saved);
            if (ABytes[j - 1] == 0 && ABytes[j] == 0) {
                AIndex = j + 1;
                return true;
            }
            if (!Move(Signed(ABytes[j - 1]), Signed(ABytes[j]))) return Restore(saved);
        }
    }

    struct TState {
        double X, Y, Xmin, Xmax, Ymin, Ymax;
    };
    TState Snapshot() const { return {FX, FY, FXmin, FXmax, FYmin, FYmax}; }
    bool Restore(const TState& AState) {
        FX = AState.X, FY = AState.Y, FXmin = AState.Xmin, FXmax = AState.Xmax, FYmin = AState.Ymin,
        FYmax = AState.Ymax;
        return false;
    }
    void Keep() {
        FShape.FX = FX;
        FShape.FY = FY;
        FShape.FBounds = {FXmin, FXmax, FYmin, FYmax};
    }

    TShxShape& FShape;
    const double FScale;
    double FX, FY, FXmin, FXmax, FYmin, FYmax;
};

// Work is paid ahead: a drawing's walk executes at most one code and plots
// at most one point per code byte, plus its start point, so twice the
// bytes and one are paid on entry; an arc pays for its segments before it
// draws them.
void TShxShape::SpendWork(int64_t AAmount) {
    FFont->FWorkLeft -= AAmount;
    if (FFont->FWorkLeft < 0) RaiseError(msg::DrawingTooComplex, FFont->FWorkShape, static_cast<int>(kMaxDrawingWork));
}

void TShxFont::StartDrawingWork() { FWorkLeft = kMaxDrawingWork; }

void TShxShape::DrawToCanvas(TCanvas* ACanvas, double& AX, double& AY, double AScale) {
    if (FFont->FSubshapeDepth == 0) {
        if (!FFont->FWorkShared) FFont->StartDrawingWork();
        FFont->FWorkShape = FNumber;
    }
    SpendWork(2 * static_cast<int64_t>(FGlyph.size()) + 1);
    FVert = false;
    FGlyphScale = AScale;
    FBounds.Clear();
    // The start point is always inside the bounds, and it is the canvas's
    // current position when the first line is drawn.
    FX = AX;
    FY = AY;
    FPenDown = false;
    PlotPoint(ACanvas);
    FPenDown = true;
    // No code bytes at all draws like a lone end byte.
    if (!FGlyph.empty()) {
        FGlyphHighIndex = static_cast<uint16_t>(FGlyph.size() - 1);
        uint16_t cursor = 0;
        if (!ACanvas) MeasureCodes(cursor);
        while (cursor < FGlyphHighIndex) ExecuteCode(ACanvas, cursor);
        CheckEnd(cursor);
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
        FBounds.Ymin = fp::Store(static_cast<long double>(FFont->DrawingAbove()) * FGlyphScale);
    FFont->FBounds.Extend(FBounds.Xmin, FBounds.Ymin);
    FFont->FBounds.Extend(FBounds.Xmax, FBounds.Ymax);
    FBounds = FFont->FBounds;
}

void TShxShape::CheckEnd(uint16_t ACursor) const {
    if (ACursor > FGlyphHighIndex || (ACursor == FGlyphHighIndex && FGlyph[FGlyphHighIndex] != scEnd))
        RaiseError(msg::UnexpectedEndOfGlyph, ACursor, FGlyphHighIndex);
}

void TShxShape::RaiseUnexpectedCode(int APosition) const {
    RaiseError(msg::UnexpectedSpecialCode, APosition, FGlyph[static_cast<size_t>(APosition)], FGlyphHighIndex);
}

void TShxShape::MovePen(TCanvas* ACanvas, double AX, double AY) {
    FX = AX;
    FY = AY;
    PlotPoint(ACanvas);
}

// The hot path of every font, so it is inline and has a shortcut. The
// steps (ADx, ADy) are small multiples of 0.5 (at most 7 significant bits).
// When the scale's significand ends in 7 zero bits, their products with it
// are exact in doubles; when the double sums are exact as well (the TwoSum
// error is 0), the extended sums rounded to doubles are the very same
// values, and the slower extended arithmetic is not needed.
inline void TShxShape::Displace(TCanvas* ACanvas, double ADx, double ADy) {
    const double scale = FGlyphScale;
    if (ShortSignificand(scale)) {
        const double px = ADx * scale, py = ADy * scale;
        const double x = FX + px, y = FY + py;
        if (x - FX == px && x - (x - FX) == FX && y - FY == py && y - (y - FY) == FY) return MovePen(ACanvas, x, y);
    }
    const double x = fp::Store(FX + static_cast<long double>(ADx) * scale);
    const double y = fp::Store(FY + static_cast<long double>(ADy) * scale);
    MovePen(ACanvas, x, y);
}

void TShxShape::MovePenUp(TCanvas* ACanvas, double AX, double AY) {
    const bool penDown = FPenDown;
    FPenDown = false;
    FX = AX;
    FY = AY;
    PlotPoint(ACanvas);
    FPenDown = penDown;
}

void TShxShape::DrawVector(TCanvas* ACanvas, uint8_t ALength, uint8_t ADirection) {
    const double* step = kDirections[ADirection & 15];
    Displace(ACanvas, ALength * step[0], ALength * step[1]);
}

void TShxShape::ExecuteCode(TCanvas* ACanvas, uint16_t& AIndex) {
    const uint8_t* b = FGlyph.data();
    const int i = AIndex;
    const uint8_t code = b[i];
    if (code >= scFirstVector) {  // vector: length in the high nibble, direction in the low one
        AIndex = static_cast<uint16_t>(i + 1);
        if (!SkipVerticalOnly()) DrawVector(ACanvas, code >> 4, code & 15);
        return;
    }
    if (code == scDisplacements) return WalkDisplacements(ACanvas, AIndex);
    if (code == scBulgeArcs) return WalkBulges(ACanvas, AIndex);
    // Every argument byte must come before the last byte, a skipped code's
    // too.
    const int args = CodeArgBytes(code, FFont->FontKind() == fkUniFont);
    if (args > 0 && i + args >= FGlyphHighIndex) RaiseUnexpectedCode(i);
    AIndex = static_cast<uint16_t>(i + 1 + args);
    switch (code) {
        case scEnd: return;  // before the last byte a mere step
        case scPenDown: FPenDown = true; return;
        case scPenUp: FPenDown = false; return;
        case scVerticalOnly: FVert = true; return;
        default: break;
    }
    if (SkipVerticalOnly()) return;
    switch (code) {
        case scDisplacement: Displace(ACanvas, Signed(b[i + 1]), Signed(b[i + 2])); return;  // 8, dx, dy
        case scDivideScale: FGlyphScale = fp::Store(fp::Div(FGlyphScale, b[i + 1])); return;  // 3, factor
        case scMultiplyScale: FGlyphScale = fp::Store(static_cast<long double>(FGlyphScale) * b[i + 1]); return;
        case scPushPosition:  // the stack outlives drawings, so it has a limit of its own
            if (PositionStack().Count() >= kMaxSavedPositions)
                RaiseError(msg::PositionStackTooDeep, FNumber, kMaxSavedPositions);
            PositionStack().Push(TPosition(FX, FY));
            return;
        case scPopPosition:  // an empty stack does nothing
            if (PositionStack().Count() > 0) {
                const TPosition top = PositionStack().Pop();
                MovePenUp(ACanvas, top.X(), top.Y());
            }
            return;
        case scSubshape:  // 7, number; in a Unicode font high byte, low byte
            DrawSubshape(ACanvas, args == 2 ? static_cast<uint16_t>(b[i + 1] << 8 | b[i + 2]) : b[i + 1]);
            return;
        case scOctantArc: DrawOctantArc(ACanvas, b[i + 1], b[i + 2]); return;  // 10, radius, octant byte
        case scFractionalArc:  // 11, start offset, end offset, radius high, radius low, octant byte
            DrawFractionalArc(ACanvas, b[i + 1], b[i + 2], b[i + 3], b[i + 4], b[i + 5]);
            return;
        case scBulgeArc: DrawBulge(ACanvas, b[i + 1], b[i + 2], b[i + 3]); return;  // 12, dx, dy, bulge
        default: return;
    }
}

// Code 9: (dx, dy) pairs up to a (0, 0) pair, each pair before the last
// byte. A skipped code still walks every pair; the flag clears at the end.
void TShxShape::WalkDisplacements(TCanvas* ACanvas, uint16_t& AIndex) {
    const uint8_t* b = FGlyph.data();
    const bool skip = FVert;
    for (int j = AIndex + 2;; j += 2) {
        if (j >= FGlyphHighIndex) RaiseUnexpectedCode(j - 2);
        if (b[j - 1] == 0 && b[j] == 0) {
            AIndex = static_cast<uint16_t>(j + 1);
            FVert = false;
            return;
        }
        if (!skip) Displace(ACanvas, Signed(b[j - 1]), Signed(b[j]));
    }
}

// The common codes while measuring, with the pen and the bounds kept in
// registers: pen up and down, the vertical-only prefix, vectors and
// displacements (codes 8 and 9), as long as the scale lets the double
// shortcut prove the sums exact. Every other code, and every sum it
// cannot prove, goes through the general path, after which this walk
// takes over again.
void TShxShape::MeasureCodes(uint16_t& ACursor) {
    const uint8_t* b = FGlyph.data();
    const int high = FGlyphHighIndex;
    int i = ACursor;
    while (i < high && ShortSignificand(FGlyphScale)) {
        i = TMeasuredPen(*this).Walk(b, i, high);  // the pen is written back here
        if (i >= high) break;
        uint16_t cursor = static_cast<uint16_t>(i);
        ExecuteCode(nullptr, cursor);  // a code the walk leaves to the general path
        i = cursor;
    }
    ACursor = static_cast<uint16_t>(i);
}

// Code 13: (dx, dy, bulge) items up to a (0, 0) pair. An item's bulge byte
// may fall on the last byte; the ending pair must come before it.
void TShxShape::WalkBulges(TCanvas* ACanvas, uint16_t& AIndex) {
    const uint8_t* b = FGlyph.data();
    const bool skip = FVert;
    for (int j = AIndex + 3;; j += 3) {
        if (j > FGlyphHighIndex) RaiseUnexpectedCode(j - 3);
        if (b[j - 2] == 0 && b[j - 1] == 0) {
            AIndex = static_cast<uint16_t>(j);
            FVert = false;
            return;
        }
        if (!skip) DrawBulge(ACanvas, b[j - 2], b[j - 1], b[j]);
    }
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
