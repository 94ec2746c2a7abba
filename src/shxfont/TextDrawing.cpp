// The font's drawing entry points: one character, a text, and the
// per-character step between them, with the scale that maps the font's
// Above height to the text height in millimetres.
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

void TShxFont::MeasureShape(int AIndex, double& AX, double& AY) {
    TShxShape* shape = GetShape(AIndex);
    ResetBounds();
    FTextStartX = 0;
    shape->DrawToCanvas(nullptr, AX, AY, 1.0);
}

void TShxFont::UpdateScale() {
    if (!FCanvas) {
        FScale = 1.0;
        return;
    }
    const long double heightPerUnit = FTextHeight / static_cast<long double>(DrawingAbove());
    FScale = fp::Store(FCanvas->PixelsPerInchX() * heightPerUnit / 25.4L);
}

}  // namespace shxfont
