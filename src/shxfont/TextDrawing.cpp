// The font's drawing entry points: one character, a text, and the
// per-character step between them, with the scale that maps the font's
// Above height to the text height in millimetres.
#include <optional>

#include "CodePage.h"
#include "FloatChecks.h"
#include "Font.h"

namespace shxfont {

namespace {

// The canvas and the start X belong to one outer drawing; they are
// cleared on every way out of it, errors included.
class TDrawingScope {
public:
    TDrawingScope(TCanvas*& ACanvas, double& AStartX) : FCanvas(ACanvas), FStartX(AStartX) {}
    ~TDrawingScope() {
        FCanvas = nullptr;
        FStartX = 0;
    }
    TDrawingScope(const TDrawingScope&) = delete;
    TDrawingScope& operator=(const TDrawingScope&) = delete;

private:
    TCanvas*& FCanvas;
    double& FStartX;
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
    FCanvas = ACanvas;
    // Each character is a drawing with a work limit of its own, so that a
    // text's work is bounded by its length and any text of real characters
    // draws.
    const TDrawingScope scope(FCanvas, FTextStartX);
    if (ACanvas) SetMapInfo(*ACanvas, AMapInfo);
    UpdateScale();
    ResetBounds();
    double x = AX;
    double y = AY;
    FTextStartX = x;
    if (ACanvas) ACanvas->SetPenWidth(1);
    // Each character starts where the previous one's pen ended.
    for (size_t i = 0; i < ACount; ++i) DrawChar(ACanvas, AUnits[i], x, y, FScale, AMapInfo);
}

// The step draws on the font's current canvas, not on its ACanvas: outside
// an outer drawing it only measures.
void TShxFont::DrawChar(TCanvas* /*ACanvas*/, uint16_t ACharNum, double& AX, double& AY, double AScale,
                        TMapInfo AMapInfo) {
    const int index = GetShapeIndex(ACharNum);
    if (index < 0) return;  // a character without a shape is skipped
    if (FCanvas) SetMapInfo(*FCanvas, AMapInfo);
    FShapes[static_cast<size_t>(index)]->DrawToCanvas(FCanvas, AX, AY, AScale);
}

// ---- text with a big font ----

namespace {

constexpr uint16_t kQuestionMark = 0x3F;

// The primary font a big font's subshapes may come from, for one drawing.
class TPairing {
public:
    TPairing(TShxFont*& APaired, TShxFont* APrimary) : FPaired(APaired) { FPaired = APrimary; }
    ~TPairing() { FPaired = nullptr; }
    TPairing(const TPairing&) = delete;
    TPairing& operator=(const TPairing&) = delete;

private:
    TShxFont*& FPaired;
};

}  // namespace

// Drawn as the primary font draws its own subshapes: from the pen, at the
// scale in force, by the primary's rules; the pen goes on from where the
// shape ends, in the state it had before.
void TShxShape::DrawPairedSubshape(TCanvas* ACanvas, uint16_t ANumber) {
    TShxFont* primary = FFont->FPairedFont;
    const int index = primary ? primary->GetShapeIndex(ANumber) : -1;
    if (index < 0) return;
    const bool penDown = FPenDown;
    primary->GetShape(index)->DrawToCanvas(ACanvas, FX, FY, FGlyphScale);
    FPenDown = penDown;
}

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
    // Each font has its own canvas, scale and bounds for the drawing; each
    // character has a work limit of its own.
    FCanvas = ACanvas;
    const TDrawingScope scope(FCanvas, FTextStartX);
    const TPairing pairing(FPairedFont, FSubshapesFromPrimary ? primary : nullptr);
    std::optional<TDrawingScope> primaryScope;
    if (primary) {
        primary->FCanvas = ACanvas;
        primaryScope.emplace(primary->FCanvas, primary->FTextStartX);
    }
    if (ACanvas) SetMapInfo(*ACanvas, AMapInfo);
    double x = AX;
    double y = AY;
    for (TShxFont* font : {this, primary}) {
        if (!font) continue;
        font->UpdateScale(FTextHeight);
        font->ResetBounds();
        font->FTextStartX = x;
    }
    if (ACanvas) ACanvas->SetPenWidth(1);
    const auto has = [](const TShxFont* AFont, uint32_t ANumber) {
        return AFont && ANumber > 0 && ANumber <= 0xFFFF && AFont->GetShapeIndex(static_cast<uint16_t>(ANumber)) >= 0;
    };
    // The big font first, then the primary font, then a '?'.
    const auto pick = [&](const TTextCode& ACode) -> std::pair<TShxFont*, uint32_t> {
        if (ACode.Bytes > 0 && has(this, ACode.Code)) return {this, ACode.Code};
        if (primary) {
            const uint32_t number = primary->PrimaryNumber(ACode, ACodePage);
            if (has(primary, number)) return {primary, number};
        }
        if (has(primary, kQuestionMark)) return {primary, kQuestionMark};
        if (has(this, kQuestionMark)) return {this, kQuestionMark};
        return {nullptr, 0};
    };
    for (const TTextCode& code : codes) {
        if (code.Bytes == 1 && code.Code == 0) continue;  // a NUL: the font record is no character
        const auto [font, number] = pick(code);
        if (font) font->DrawChar(ACanvas, static_cast<uint16_t>(number), x, y, font->FScale, AMapInfo);
    }
    if (primary && primary->FBounds.Xmin <= primary->FBounds.Xmax) {
        FBounds.Extend(primary->FBounds.Xmin, primary->FBounds.Ymin);
        FBounds.Extend(primary->FBounds.Xmax, primary->FBounds.Ymax);
    }
}

void TShxFont::MeasureShape(int AIndex, double& AX, double& AY) { DrawShape(AIndex, nullptr, AX, AY); }

void TShxFont::DrawShape(int AIndex, TCanvas* ACanvas, double& AX, double& AY) {
    TShxShape* shape = GetShape(AIndex);
    ResetBounds();
    FTextStartX = 0;
    shape->DrawToCanvas(ACanvas, AX, AY, 1.0);
}

void TShxFont::UpdateScale() { UpdateScale(FTextHeight); }

void TShxFont::UpdateScale(double ATextHeight) {
    if (!FCanvas) {
        FScale = 1.0;
        return;
    }
    const long double heightPerUnit = ATextHeight / static_cast<long double>(DrawingAbove());
    FScale = fp::Store(FCanvas->PixelsPerInchX() * heightPerUnit / 25.4L);
}

}  // namespace shxfont
