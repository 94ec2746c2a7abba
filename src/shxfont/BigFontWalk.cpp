// The code 7 of big fonts, beside the one walk (Interpreter.cpp): a
// subshape drawn inline, in the caller's pen, scale and stack, or in an
// extended font the primitive 7,0,number,x,y,w,h drawn into a box.
#include <algorithm>

#include "Errors.h"
#include "FloatChecks.h"
#include "Font.h"
#include "Messages.h"
#include "SubshapeDepth.h"

namespace shxfont {

void TShxShape::DrawBigFontSubshape(TCanvas* ACanvas, const uint8_t* AArgs, int ALength) {
    TShxFont& font = *FFont;
    const uint16_t number = AArgs[0] != 0 ? AArgs[0] : static_cast<uint16_t>(AArgs[1] << 8 | AArgs[2]);
    const int index = font.GetShapeIndex(number);
    // Real fonts call numbers only the primary font of their text holds
    // (the digits of a fractions font): alone, the glyph draws without them.
    if (index < 0) return DrawPairedSubshape(ACanvas, number);
    TShxShape& subshape = *font.GetShape(index);
    if (font.FSubshapeDepth >= kMaxSubshapeDepth) RaiseError(msg::SubshapeNestingTooDeep, number, kMaxSubshapeDepth);
    const TDepthGuard level(font.FSubshapeDepth);
    subshape.SpendWork(2 * static_cast<int64_t>(subshape.FGlyph.size()) + 1);
    if (ALength == 8) return DrawPrimitive(ACanvas, subshape, AArgs + 3);
    // Inline: the subshape goes on with this shape's state and hands it
    // back changed.
    subshape.ShareState(*this);
    subshape.WalkBigFont(ACanvas);
    ShareState(subshape);
}

// The primitive is designed in the character cell; it is drawn from the
// box's corner (x, y), stretched to the box's width and height, all in the
// current scale, and the pen comes back to where it was: the primitive's
// end point is no advance.
void TShxShape::DrawPrimitive(TCanvas* ACanvas, TShxShape& APrimitive, const uint8_t* ABox) {
    const double x = FX, y = FY;
    const bool penDown = FPenDown;
    const double cornerX = fp::Store(FX + static_cast<long double>(ABox[0]) * FGlyphScale * FStretchX);
    const double cornerY = fp::Store(FY + static_cast<long double>(ABox[1]) * FGlyphScale * FStretchY);
    MovePenUp(ACanvas, cornerX, cornerY);
    const int cellWidth = std::max<int>(FFont->CharWidth(), 1);
    const int cellHeight = std::max<int>(FFont->CharHeight(), 1);
    APrimitive.ShareState(*this);
    APrimitive.FStretchX = fp::Store(static_cast<long double>(FStretchX) * ABox[2] / cellWidth);
    APrimitive.FStretchY = fp::Store(static_cast<long double>(FStretchY) * ABox[3] / cellHeight);
    APrimitive.WalkBigFont(ACanvas);
    FBounds = APrimitive.FBounds;
    MovePenUp(ACanvas, x, y);
    FPenDown = penDown;
}

void TShxShape::ShareState(const TShxShape& AFrom) {
    if (&AFrom == this) return;
    FX = AFrom.FX;
    FY = AFrom.FY;
    FPenDown = AFrom.FPenDown;
    FGlyphScale = AFrom.FGlyphScale;
    FStretchX = AFrom.FStretchX;
    FStretchY = AFrom.FStretchY;
    FBounds = AFrom.FBounds;
}

}  // namespace shxfont
