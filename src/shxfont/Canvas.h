// The drawing surface: the few operations the drawing code uses, with an
// isotropic mapping from integer logical units to device pixels.
#pragma once

#include <cstdint>

namespace shxfont {

// 0x00RRGGBB
using TColor = uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clAqua = 0x00FFFF;
inline constexpr TColor clRed = 0xFF0000;

enum class TPenStyle : uint8_t { psSolid, psDot };
enum class TBrushStyle : uint8_t { bsSolid, bsClear };

// Mapping modes as the drawing code hands them around.
inline constexpr int MM_TEXT = 1;
inline constexpr int MM_ISOTROPIC = 7;

// Six integers describing an isotropic mapping.
struct TMapInfo {
    int32_t WinExtX = 1;
    int32_t WinExtY = 1;
    int32_t VptExtX = 1;
    int32_t VptExtY = 1;
    int32_t VptOrgX = 0;
    int32_t VptOrgY = 0;
};

class TFlatCollector;

// The abstract surface. Coordinates passed to MoveTo, LineTo and SetPixel
// are logical; the canvas maps them to device pixels by its mapping mode
// (MM_TEXT: one logical unit is one pixel, Y down, origin at the viewport
// origin; MM_ISOTROPIC: window and viewport extents with equal scales on
// both axes, as isotropic mapping keeps the aspect).
class TCanvas {
public:
    virtual ~TCanvas() = default;

    virtual void MoveTo(int32_t AX, int32_t AY) = 0;
    // Line from the current position in the pen's colour, width and style;
    // the end pixel is not painted. (AX, AY) becomes the current position.
    virtual void LineTo(int32_t AX, int32_t AY) = 0;
    virtual void SetPixel(int32_t AX, int32_t AY, TColor AColor) = 0;
    // Fills a device rectangle [ALeft, ARight) x [ATop, ABottom) with the brush.
    virtual void FillRect(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) = 0;

    int PenWidth() const { return FPenWidth; }
    void SetPenWidth(int AWidth) { FPenWidth = AWidth; }
    TColor PenColor() const { return FPenColor; }
    void SetPenColor(TColor AColor) { FPenColor = AColor; }
    TPenStyle PenStyle() const { return FPenStyle; }
    void SetPenStyle(TPenStyle AStyle) { FPenStyle = AStyle; }
    TColor BrushColor() const { return FBrushColor; }
    void SetBrushColor(TColor AColor) { FBrushColor = AColor; }
    TBrushStyle BrushStyle() const { return FBrushStyle; }
    void SetBrushStyle(TBrushStyle AStyle) { FBrushStyle = AStyle; }

    // Horizontal pixels per logical inch of the device (default 96).
    int PixelsPerInchX() const { return FPixelsPerInchX; }
    void SetPixelsPerInchX(int APpi) { FPixelsPerInchX = APpi; }

    // Mapping. SetMapMode returns the mode in force before.
    int MapMode() const { return FMapMode; }
    virtual int SetMapMode(int AMode);
    virtual void SetWindowExt(int32_t AX, int32_t AY);
    virtual void SetViewportExt(int32_t AX, int32_t AY);
    virtual void SetViewportOrg(int32_t AX, int32_t AY);

    // The device pixel of an integer logical coordinate: the scaled value
    // rounded to the nearest pixel, halves away from zero (as MulDiv).
    int64_t DevicePixelX(int32_t ALogicalX) const { return MapAxis(ALogicalX, FVptExtX, FWinExtX, FVptOrgX); }
    int64_t DevicePixelY(int32_t ALogicalY) const { return MapAxis(ALogicalY, FVptExtY, FWinExtY, FVptOrgY); }

    // A canvas that wants the drawing's own points, before they are rounded
    // to integer logical units (an exporter of vector formats), sets
    // FTakesExactPoints in its constructor: every point plotted then goes
    // to PlotExact instead of MoveTo, LineTo and SetPixel.
    bool TakesExactPoints() const { return FTakesExactPoints; }
    virtual void PlotExact(double AX, double AY, bool APenDown) {
        (void)AX;
        (void)AY;
        (void)APenDown;
    }
    // The canvas that collects exact points into flat arrays (FlatLines.h)
    // is known to the interpreter, which writes into it directly; nil for
    // every other canvas.
    TFlatCollector* FlatCollector() const { return FFlatCollector; }
    // Such a canvas also hears where the code draws an arc: the points
    // plotted after a call with a turn other than 0 are the vertices of one
    // circular arc, each segment turning by ATurn radians counter-clockwise,
    // until a call with 0 ends it.
    virtual void ExactArc(double ATurn) { (void)ATurn; }

protected:
    static int64_t MapAxis(int32_t ALogical, int32_t AVptExt, int32_t AWinExt, int32_t AVptOrg) {
        if (AVptExt == AWinExt) return int64_t{ALogical} + AVptOrg;  // the usual one-to-one case
        const int64_t scaled = int64_t{ALogical} * AVptExt;
        const int64_t extent = AWinExt;
        // Both signs are folded into the magnitude's rounding: |q| rounds
        // half away from zero, then takes the quotient's sign.
        const bool negative = (scaled < 0) != (extent < 0);
        const uint64_t num = scaled < 0 ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
        const uint64_t den = extent < 0 ? 0 - static_cast<uint64_t>(extent) : static_cast<uint64_t>(extent);
        const int64_t magnitude = static_cast<int64_t>((num + den / 2) / den);
        return (negative ? -magnitude : magnitude) + AVptOrg;
    }

    int FPenWidth = 1;
    TColor FPenColor = clBlack;
    TPenStyle FPenStyle = TPenStyle::psSolid;
    TColor FBrushColor = clWhite;
    TBrushStyle FBrushStyle = TBrushStyle::bsSolid;
    int FPixelsPerInchX = 96;
    int FMapMode = MM_TEXT;
    int32_t FWinExtX = 1, FWinExtY = 1;
    int32_t FVptExtX = 1, FVptExtY = 1;
    int32_t FVptOrgX = 0, FVptOrgY = 0;
    bool FTakesExactPoints = false;
    TFlatCollector* FFlatCollector = nullptr;
};

// Applies the mapping: isotropic mode, window extent, viewport extent
// (after the window extent), viewport origin. Returns the previous mode.
int SetMapInfo(TCanvas& ACanvas, const TMapInfo& AMapInfo);

}  // namespace shxfont
