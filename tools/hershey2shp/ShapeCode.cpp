/*
 * Builds shape code from strokes, adding each code's bytes and its .shp text in the same call so
 * that both describe the same shape. GlyphShape, LineFeedShape and CompositeShape each fill a
 * builder of their own and close it with Finish, which moves both buffers out. Displacements are
 * relative, so each one depends on where the calls before it left the pen.
 */
#include "ShapeCode.h"

#include <cstdio>
#include <stdexcept>

namespace hershey {

namespace {

// Text lines stay well inside the 128 characters a .shp line may hold.
constexpr size_t kLineWidth = 72;
// Coordinates of the source lie within ' ' - 'R' and '~' - 'R', -50 to 44,
// so no displacement between two of them passes 94 in either axis, and
// every displacement fits a signed byte as it stands.
constexpr int kByteMin = -128;
constexpr int kByteMax = 127;

void CheckByte(int AValue) {
    if (AValue < kByteMin || AValue > kByteMax)
        throw std::runtime_error("displacement " + std::to_string(AValue) + " does not fit a signed byte");
}

}  // namespace

// A token stays whole: on a line of 68 characters the 9 of "(-10,12)," would pass 72, so it opens
// a new line.
void TCodeBuilder::Token(const std::string& AText) {
    if (!FLines.back().empty() && FLines.back().size() + AText.size() > kLineWidth) FLines.emplace_back();
    FLines.back() += AText;
}

void TCodeBuilder::Simple(uint8_t ACode) {
    FCode.push_back(ACode);
    Token(std::to_string(ACode) + ",");
}

// Both values are checked before either is stored, because the cast alone would wrap: -3 is kept
// as byte 253, but 130 would read back as -126.
void TCodeBuilder::Pair(int ADx, int ADy) {
    CheckByte(ADx);
    CheckByte(ADy);
    FCode.push_back(static_cast<uint8_t>(static_cast<int8_t>(ADx)));
    FCode.push_back(static_cast<uint8_t>(static_cast<int8_t>(ADy)));
    char text[16];
    std::snprintf(text, sizeof text, "(%d,%d),", ADx, ADy);
    Token(text);
}

void TCodeBuilder::Move(int ADx, int ADy) {
    if (ADx == 0 && ADy == 0) return;
    FCode.push_back(8);
    Token("8,");
    Pair(ADx, ADy);
}

void TCodeBuilder::Run(const std::vector<TPoint>& ASteps) {
    FCode.push_back(9);
    Token("9,");
    for (const TPoint& step : ASteps)
        if (step.X != 0 || step.Y != 0) Pair(step.X, step.Y);
    Pair(0, 0);
}

void TCodeBuilder::Dot() {
    FCode.push_back(0x0F);
    Token("00F,");
}

void TCodeBuilder::Subshape(uint16_t ANumber) {
    FCode.push_back(7);
    char text[16];
    if (FUnicode) {
        // The high byte goes first, and the four hex digits stand for both bytes: 0x00E9 gives
        // 7,0,233 and the text "7,000E9,".
        FCode.push_back(static_cast<uint8_t>(ANumber >> 8));
        FCode.push_back(static_cast<uint8_t>(ANumber & 0xFF));
        std::snprintf(text, sizeof text, "7,0%.4X,", static_cast<unsigned>(ANumber));
    } else {
        FCode.push_back(static_cast<uint8_t>(ANumber));
        std::snprintf(text, sizeof text, "7,%u,", static_cast<unsigned>(ANumber & 0xFF));
    }
    Token(text);
}

void TCodeBuilder::Primitive(uint16_t ANumber, int AX, int AY, int AW, int AH) {
    // Box values are unsigned, 0 to 255, so CheckByte's signed range does not apply.
    for (int value : {AX, AY, AW, AH})
        if (value < 0 || value > 0xFF) throw std::runtime_error("box value " + std::to_string(value) + " is no byte");
    FCode.insert(FCode.end(), {7, 0, static_cast<uint8_t>(ANumber >> 8), static_cast<uint8_t>(ANumber & 0xFF),
                               static_cast<uint8_t>(AX), static_cast<uint8_t>(AY), static_cast<uint8_t>(AW),
                               static_cast<uint8_t>(AH)});
    char text[48];
    std::snprintf(text, sizeof text, "7,0,0%.4X,%d,%d,%d,%d,", static_cast<unsigned>(ANumber), AX, AY, AW, AH);
    Token(text);
}

void TCodeBuilder::Break() {
    if (!FLines.back().empty()) FLines.emplace_back();
}

TShapeDef TCodeBuilder::Finish(uint16_t ANumber, std::string AName) {
    FCode.push_back(0);
    Token("0");
    return {ANumber, std::move(AName), std::move(FCode), std::move(FLines)};
}

// With the origin at (-5, 9), a stroke from (0,-12) to (0,9) is placed at (5,21) and (5,0): a move
// of (5,21), then the step (0,-21). Strokes must hold at least one point; a glyph without strokes
// yields just the closing move.
TShapeDef GlyphShape(uint16_t ANumber, std::string AName, const TGlyph& AGlyph, const TPlacement& APlacement,
                     bool AUnicode, int ACell) {
    TCodeBuilder code(AUnicode);
    TPoint pen;  // where the pen is, in placed coordinates
    auto place = [&](const TPoint& APoint) {
        return TPoint{APoint.X - APlacement.OriginX, APlacement.OriginY - APoint.Y};
    };
    for (const TStroke& stroke : AGlyph.Strokes) {
        const TPoint first = place(stroke.front());
        code.Break();
        code.PenUp();
        code.Move(first.X - pen.X, first.Y - pen.Y);
        code.PenDown();
        std::vector<TPoint> steps;
        TPoint at = first;
        for (const TPoint& point : stroke) {
            const TPoint next = place(point);
            if (!(next == at)) steps.push_back({next.X - at.X, next.Y - at.Y});
            at = next;
        }
        // The first point is compared with itself and repeated points add no step, so a stroke
        // that stays on one point ends up here with nothing to run.
        if (steps.empty())
            code.Dot();
        else
            code.Run(steps);
        pen = at;
    }
    TPoint end = APlacement.Advance ? TPoint{AGlyph.Right - AGlyph.Left, 0} : TPoint{};
    // A cell width also overrides a placement that does not advance.
    if (ACell > 0) end = {ACell, 0};
    code.Break();
    code.PenUp();
    code.Move(end.X - pen.X, end.Y - pen.Y);
    return code.Finish(ANumber, std::move(AName));
}

TShapeDef LineFeedShape(int ADrop, bool AUnicode) {
    TCodeBuilder code(AUnicode);
    code.PenUp();
    code.Move(0, -ADrop);
    return code.Finish(10, "lf");
}

// The move back to the start works only if the accent's shape ends where it began, with the pen
// up, so the accent has to be built without Advance or a cell width.
TShapeDef CompositeShape(uint16_t ANumber, std::string AName, uint16_t ABase, uint16_t AAccent, int AAnchorX,
                         int AAnchorY, bool AUnicode) {
    TCodeBuilder code(AUnicode);
    code.PenUp();
    code.Move(AAnchorX, AAnchorY);
    code.Subshape(AAccent);
    code.Move(-AAnchorX, -AAnchorY);
    code.Subshape(ABase);
    return code.Finish(ANumber, std::move(AName));
}

}  // namespace hershey
