#include "Canvas.h"

#include <cmath>
#include <cstdlib>

namespace shxfont {

namespace {

int32_t Sign(int32_t AValue) { return AValue < 0 ? -1 : 1; }

// |AA| * |AB| / |AC| rounded to nearest, as GDI's MulDiv does.
int32_t ScaledMagnitude(int32_t AA, int32_t AB, int32_t AC) {
    const long double q = std::fabs(static_cast<long double>(AA) * AB / AC);
    return static_cast<int32_t>(std::llround(q));
}

}  // namespace

int TCanvas::SetMapMode(int AMode) {
    const int previous = FMapMode;
    FMapMode = AMode;
    if (AMode == MM_TEXT) {
        FWinExtX = FWinExtY = FVptExtX = FVptExtY = 1;
    }
    return previous;
}

void TCanvas::SetWindowExt(int32_t AX, int32_t AY) {
    // Extents are fixed in MM_TEXT, and a zero extent is refused.
    if (FMapMode == MM_TEXT || AX == 0 || AY == 0) return;
    FWinExtX = AX;
    FWinExtY = AY;
}

void TCanvas::SetViewportExt(int32_t AX, int32_t AY) {
    if (FMapMode == MM_TEXT || AX == 0 || AY == 0) return;
    FVptExtX = AX;
    FVptExtY = AY;
    if (FMapMode != MM_ISOTROPIC) return;
    // Isotropic: both axes get the smaller of the two scales, so a logical
    // unit is as long in X as in Y. The signs stay.
    const long double xScale = std::fabs(static_cast<long double>(FVptExtX) / FWinExtX);
    const long double yScale = std::fabs(static_cast<long double>(FVptExtY) / FWinExtY);
    if (xScale < yScale)
        FVptExtY = Sign(FVptExtY) * ScaledMagnitude(FVptExtX, FWinExtY, FWinExtX);
    else if (yScale < xScale)
        FVptExtX = Sign(FVptExtX) * ScaledMagnitude(FVptExtY, FWinExtX, FWinExtY);
}

void TCanvas::SetViewportOrg(int32_t AX, int32_t AY) {
    FVptOrgX = AX;
    FVptOrgY = AY;
}

int SetMapInfo(TCanvas& ACanvas, const TMapInfo& AMapInfo) {
    const int previous = ACanvas.SetMapMode(MM_ISOTROPIC);
    ACanvas.SetWindowExt(AMapInfo.WinExtX, AMapInfo.WinExtY);
    ACanvas.SetViewportExt(AMapInfo.VptExtX, AMapInfo.VptExtY);
    ACanvas.SetViewportOrg(AMapInfo.VptOrgX, AMapInfo.VptOrgY);
    return previous;
}

}  // namespace shxfont
