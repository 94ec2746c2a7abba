// The font's drawing entry points: one character, a text, and the
// per-character step between them, with the scale that maps the font's
// Above height to the text height in millimetres. Each draws through a
// drawing of its own (Interpreter.h) and leaves the font the drawing's
// box and scale, which the font's readers report.
#include <optional>

#include "CodePage.h"
#include "FloatChecks.h"
#include "Font.h"
#include "Interpreter.h"

namespace shxfont {

namespace {

// The font's box is the drawing's box on every way out of it, errors
// included.
class TBoxResult {
public:
    TBoxResult(TBox& AResult, const TDrawing& ADrawing) : FResult(AResult), FDrawing(ADrawing) {}
    ~TBoxResult() { FResult = FDrawing.Bounds(); }
    TBoxResult(const TBoxResult&) = delete;
    TBoxResult& operator=(const TBoxResult&) = delete;

private:
    TBox& FResult;
    const TDrawing& FDrawing;
};

}  // namespace

void TShxFont::DrawChar(TCanvas* ACanvas, uint16_t ACharNum, int32_t AX, int32_t AY, TMapInfo AMapInfo) {
    const char16_t unit = ACharNum;
    DrawCodeUnits(ACanvas, &unit, 1, AX, AY, AMapInfo);
}

void TShxFont::DrawText(TCanvas* ACanvas, const std::u16string& AText, int32_t AX, int32_t AY, TMapInfo AMapInfo) {
    DrawCodeUnits(ACanvas, AText.data(), AText.size(), AX, AY, AMapInfo);
}

void TShxFont::DrawCodeUnits(TCanvas* ACanvas, const char16_t* AUnits, size_t ACount, int32_t AX, int32_t AY,
                             const TMapInfo& AMapInfo) {
    TDrawing drawing(*this, ACanvas, PositionStack(), FFontWork);
    const TBoxResult result(FBounds, drawing);
    if (ACanvas) SetMapInfo(*ACanvas, AMapInfo);
    FScale = ScaleFor(ACanvas, FTextHeight);
    drawing.Bounds().Clear();
    double x = AX;
    double y = AY;
    drawing.SetTextStartX(x);
    if (ACanvas) ACanvas->SetPenWidth(1);
    // Each character starts where the previous one's pen ended, and is a
    // drawing with a work limit of its own, so that a text's work is
    // bounded by its length and any text of real characters draws.
    for (size_t i = 0; i < ACount; ++i) drawing.DrawChar(AUnits[i], x, y, FScale, AMapInfo);
}

// Outside a drawing the step has no canvas: it only measures, adding to
// the font's box.
void TShxFont::DrawChar(TCanvas* /*ACanvas*/, uint16_t ACharNum, double& AX, double& AY, double AScale,
                        TMapInfo AMapInfo) {
    TDrawing drawing(*this, nullptr, PositionStack(), FFontWork);
    drawing.Bounds() = FBounds;
    const TBoxResult result(FBounds, drawing);
    drawing.DrawChar(ACharNum, AX, AY, AScale, AMapInfo);
}

// ---- text with a big font ----

namespace {

constexpr uint16_t kQuestionMark = 0x3F;

}  // namespace

void TShxFont::DrawBigFontText(TCanvas* ACanvas, TShxFont* APrimary, const std::u16string& AText, int32_t AX,
                               int32_t AY, TMapInfo AMapInfo) {
    DrawBigFontText(ACanvas, APrimary, AText, AX, AY, AMapInfo, CodePageOfFont(*this));
}

uint32_t TShxFont::PrimaryNumber(const TTextCode& ACode, const std::string& ACodePage) const {
    if (ACode.Bytes == 0) return ACode.Char;
    if (FFontKind == fkUniFont) return CodeToChar(ACode.Code, ACodePage);
    return ACode.Code;
}

void TShxFont::DrawBigFontText(TCanvas* ACanvas, TShxFont* APrimary, const std::u16string& AText, int32_t AX,
                               int32_t AY, TMapInfo AMapInfo, const std::string& ACodePage) {
    const std::vector<TTextCode> codes = TextToCodes(AText, ACodePage, FEscapeRanges);
    TShxFont* primary = APrimary == this ? nullptr : APrimary;
    // Each font has a drawing of its own, with its own scale and box; each
    // character has a work limit of its own.
    TDrawing big(*this, ACanvas, PositionStack(), FFontWork);
    const TBoxResult bigResult(FBounds, big);
    TDrawing paired(primary ? *primary : *this, ACanvas, PositionStack(), primary ? primary->FFontWork : nullptr);
    std::optional<TBoxResult> pairedResult;
    if (primary) pairedResult.emplace(primary->FBounds, paired);
    if (FSubshapesFromPrimary && primary) big.SetPaired(&paired);
    if (ACanvas) SetMapInfo(*ACanvas, AMapInfo);
    double x = AX;
    double y = AY;
    FScale = ScaleFor(ACanvas, FTextHeight);
    big.Bounds().Clear();
    big.SetTextStartX(x);
    if (primary) {
        primary->FScale = primary->ScaleFor(ACanvas, FTextHeight);
        paired.Bounds().Clear();
        paired.SetTextStartX(x);
    }
    if (ACanvas) ACanvas->SetPenWidth(1);
    const auto has = [](const TShxFont* AFont, uint32_t ANumber) {
        return AFont && ANumber > 0 && ANumber <= 0xFFFF && AFont->GetShapeIndex(static_cast<uint16_t>(ANumber)) >= 0;
    };
    // The big font first, then the primary font, then a '?'.
    const auto pick = [&](const TTextCode& ACode) -> std::pair<TDrawing*, uint32_t> {
        if (ACode.Bytes > 0 && has(this, ACode.Code)) return {&big, ACode.Code};
        if (primary) {
            const uint32_t number = primary->PrimaryNumber(ACode, ACodePage);
            if (has(primary, number)) return {&paired, number};
        }
        if (has(primary, kQuestionMark)) return {&paired, kQuestionMark};
        if (has(this, kQuestionMark)) return {&big, kQuestionMark};
        return {nullptr, 0};
    };
    for (const TTextCode& code : codes) {
        if (code.Bytes == 1 && code.Code == 0) continue;  // a NUL: the font record is no character
        const auto [drawing, number] = pick(code);
        if (drawing) drawing->DrawChar(static_cast<uint16_t>(number), x, y, drawing->Font().FScale, AMapInfo);
    }
    const TBox& both = paired.Bounds();
    if (primary && both.Xmin <= both.Xmax) {
        big.Bounds().Extend(both.Xmin, both.Ymin);
        big.Bounds().Extend(both.Xmax, both.Ymax);
    }
}

bool TShxFont::DrawStyledChar(TCanvas* ACanvas, uint16_t ANumber, double& AX, double& AY, double AScale,
                              bool AVertical, TShxFont* APrimary) {
    const int index = GetShapeIndex(ANumber);
    if (index < 0) return false;
    TShxFont* primary = FSubshapesFromPrimary && APrimary != this ? APrimary : nullptr;
    TDrawing drawing(*this, ACanvas, PositionStack(), FFontWork);
    drawing.SetVerticalText(AVertical && Modes() == 2);
    // The primary font's shapes draw in a drawing of their own, adding to
    // its box as a text's do; its code 14 stays horizontal.
    std::optional<TDrawing> paired;
    std::optional<TBoxResult> pairedResult;
    if (primary) {
        paired.emplace(*primary, ACanvas, PositionStack(), primary->FFontWork);
        paired->Bounds() = primary->FBounds;
        pairedResult.emplace(primary->FBounds, *paired);
        drawing.SetPaired(&*paired);
    }
    ResetBounds();
    Shape(index)->DrawIn(drawing, AX, AY, AScale);
    return true;
}

void TShxFont::MeasureShape(int AIndex, double& AX, double& AY) { DrawShape(nullptr, AIndex, AX, AY, 1.0); }

void TShxFont::DrawShape(TCanvas* ACanvas, int AIndex, double& AX, double& AY, double AScale) {
    TShxShape* shape = GetShape(AIndex);
    ResetBounds();
    shape->DrawToCanvas(ACanvas, AX, AY, AScale);
}

double TShxFont::ScaleFor(const TCanvas* ACanvas, double ATextHeight) const {
    if (!ACanvas) return 1.0;
    const long double heightPerUnit = ATextHeight / static_cast<long double>(DrawingAbove());
    return fp::Store(ACanvas->PixelsPerInchX() * heightPerUnit / 25.4L);
}

}  // namespace shxfont
