// A raster bitmap of 32-bit pixels that is also a drawing surface: the
// window shows it through an image over the same memory, and the
// command-line tool writes it out as PNG.
#pragma once

#include <cstdint>
#include <vector>

#include "Canvas.h"

namespace shxfont {

// Pixels are row-major with a stride of Width, each 0xFFRRGGBB, so the
// memory can be shown as a 32-bit RGB image as it stands. A new bitmap is
// white. Device coordinates outside the bitmap are clipped, never written.
//
// Lines are one pixel wide whatever the pen width, run from the current
// position to the end point and leave the end pixel out. Along the major
// axis every step paints one pixel; the minor coordinate is the exact
// position rounded to the nearest pixel, a half going away from the start.
// The dotted pen paints every other pixel: the first pixel after a MoveTo
// is painted, and the on/off pattern carries on along lines drawn one after
// the other, as a cosmetic dotted pen does. Its gaps are left as they are
// under a clear brush and get the brush colour under a solid one.
class TRasterBitmap : public TCanvas {
public:
    TRasterBitmap(int AWidth, int AHeight);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    uint32_t* Pixels() { return FPixels.data(); }
    const uint32_t* Pixels() const { return FPixels.data(); }
    // The pixel at a device point, or 0 outside the bitmap.
    uint32_t Pixel(int AX, int AY) const;
    // New size, all white: the old contents are not kept.
    void Resize(int AWidth, int AHeight);

    void MoveTo(int32_t AX, int32_t AY) override;
    void LineTo(int32_t AX, int32_t AY) override;
    void SetPixel(int32_t AX, int32_t AY, TColor AColor) override;
    void FillRect(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) override;

private:
    struct TLine;
    void DrawLine(int64_t AX0, int64_t AY0, int64_t AX1, int64_t AY1);
    void DrawSpan(const TLine& ALine, int64_t AFirst, int64_t ALast);
    bool Inside(int64_t AX, int64_t AY) const { return AX >= 0 && AY >= 0 && AX < FWidth && AY < FHeight; }

    int FWidth = 0;
    int FHeight = 0;
    std::vector<uint32_t> FPixels;
    int32_t FPenX = 0;  // current position, logical
    int32_t FPenY = 0;
    uint64_t FDotPhase = 0;  // pixels of the dotted pattern used since the last MoveTo
};

}  // namespace shxfont
