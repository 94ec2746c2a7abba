// The code 7 of big fonts, beside the one walk (Interpreter.cpp): a
// subshape drawn inline, in the caller's pen, scale and stack, or in an
// extended font the primitive 7,0,number,x,y,w,h drawn into a box.
#include <algorithm>

#include "Errors.h"
#include "FloatChecks.h"
#include "Interpreter.h"
#include "Messages.h"
#include "SubshapeDepth.h"

namespace shxfont {

void TShapeRun::DrawBigFontSubshape(const uint8_t* AArgs, int ALength) {
    const TShxFont& font = FDrawing.FFont;
    const uint16_t number = AArgs[0] != 0 ? AArgs[0] : static_cast<uint16_t>(AArgs[1] << 8 | AArgs[2]);
    const int index = font.GetShapeIndex(number);
    // Real fonts call numbers only the primary font of their text holds
    // (the digits of a fractions font): alone, the glyph draws without them.
    if (index < 0) return DrawPairedSubshape(number);
    TShapeRun subshape(FDrawing, *font.GetShape(index));
    if (FDrawing.FSubshapeDepth >= kMaxSubshapeDepth) RaiseError(msg::SubshapeNestingTooDeep, number, kMaxSubshapeDepth);
    const TDepthGuard level(FDrawing.FSubshapeDepth);
    SpendWork(2 * static_cast<int64_t>(subshape.FShape.GlyphLength()) + 1);
    if (ALength == 8) return DrawPrimitive(subshape, AArgs + 3);
    // Inline: the subshape goes on with this shape's state and hands it
    // back changed.
    subshape.ShareState(*this);
    subshape.WalkBigFont();
    ShareState(subshape);
}

// The primitive is designed in the character cell; it is drawn from the
// box's corner (x, y), stretched to the box's width and height, all in the
// current scale, and the pen comes back to where it was: the primitive's
// end point is no advance.
void TShapeRun::DrawPrimitive(TShapeRun& APrimitive, const uint8_t* ABox) {
    const double x = FX, y = FY;
    const bool penDown = FPenDown;
    const double cornerX = fp::Store(FX + static_cast<long double>(ABox[0]) * FGlyphScale * FStretchX);
    const double cornerY = fp::Store(FY + static_cast<long double>(ABox[1]) * FGlyphScale * FStretchY);
    MovePenUp(cornerX, cornerY);
    const int cellWidth = std::max<int>(FDrawing.FFont.CharWidth(), 1);
    const int cellHeight = std::max<int>(FDrawing.FFont.CharHeight(), 1);
    APrimitive.ShareState(*this);
    APrimitive.FStretchX = fp::Store(static_cast<long double>(FStretchX) * ABox[2] / cellWidth);
    APrimitive.FStretchY = fp::Store(static_cast<long double>(FStretchY) * ABox[3] / cellHeight);
    APrimitive.WalkBigFont();
    FBounds = APrimitive.FBounds;
    MovePenUp(x, y);
    FPenDown = penDown;
}

// Drawn as the primary font draws its own subshapes: from the pen, at the
// scale in force, by the primary's rules, in the primary's drawing; the
// pen goes on from where the shape ends, in the state it had before.
void TShapeRun::DrawPairedSubshape(uint16_t ANumber) {
    TDrawing* primary = FDrawing.FPaired;
    const int index = primary ? primary->FFont.GetShapeIndex(ANumber) : -1;
    if (index < 0) return;
    const bool penDown = FPenDown;
    primary->DrawShape(*primary->FFont.GetShape(index), FX, FY, FGlyphScale);
    FPenDown = penDown;
}

void TShapeRun::ShareState(const TShapeRun& AFrom) {
    FX = AFrom.FX;
    FY = AFrom.FY;
    FPenDown = AFrom.FPenDown;
    FGlyphScale = AFrom.FGlyphScale;
    FStretchX = AFrom.FStretchX;
    FStretchY = AFrom.FStretchY;
    FBounds = AFrom.FBounds;
}

}  // namespace shxfont
