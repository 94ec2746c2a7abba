#include "RasterCanvas.h"

#include <algorithm>
#include <cstdlib>

namespace shxfont {

namespace {

__extension__ typedef __int128 TWide;

constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kWhitePixel = kOpaque | clWhite;

// Device points further out than this are pulled in to it. The lines that
// reach the bitmap keep their pixels for any point within the 32-bit
// logical range under a one-to-one mapping, and the arithmetic below
// stays within 128 bits.
constexpr int64_t kDeviceLimit = int64_t{1} << 40;

int64_t Saturate(int64_t AValue) { return std::clamp(AValue, -kDeviceLimit, kDeviceLimit); }

// Rounds towards minus infinity / plus infinity, for either sign.
TWide FloorDiv(TWide AA, TWide AB) { return AA / AB - ((AA % AB != 0) && ((AA < 0) != (AB < 0))); }
TWide CeilDiv(TWide AA, TWide AB) { return -FloorDiv(-AA, AB); }

}  // namespace

// A line seen along its major axis. Step i (0 <= i < Steps) paints the
// pixel at major coordinate Major0 + MajorSign * i and minor coordinate
// Minor0 + MinorSign * q(i), with q(i) = floor((2 i Rise + Steps) / (2 Steps)):
// the exact minor offset rounded to nearest, halves away from the start.
struct TRasterBitmap::TLine {
    int64_t Major0, Minor0;
    int MajorSign, MinorSign;
    int64_t Steps, Rise;
    bool XMajor;

    TWide Offset(TWide AStep) const { return (2 * AStep * Rise + Steps) / (2 * Steps); }
    // The first step whose offset is at least AQ, and the last whose offset
    // is at most AQ.
    TWide FirstReaching(TWide AQ) const {
        if (AQ <= 0) return 0;
        if (Rise == 0) return Steps;
        return CeilDiv(2 * Steps * AQ - Steps, 2 * TWide{Rise});
    }
    TWide LastWithin(TWide AQ) const {
        if (AQ < 0) return -1;
        if (Rise == 0) return Steps - 1;
        return CeilDiv(2 * Steps * (AQ + 1) - Steps, 2 * TWide{Rise}) - 1;
    }
};

TRasterBitmap::TRasterBitmap(int AWidth, int AHeight) { Resize(AWidth, AHeight); }

uint32_t TRasterBitmap::Pixel(int AX, int AY) const {
    return Inside(AX, AY) ? FPixels[static_cast<size_t>(AY) * FWidth + AX] : 0;
}

void TRasterBitmap::Resize(int AWidth, int AHeight) {
    FWidth = std::max(AWidth, 0);
    FHeight = std::max(AHeight, 0);
    FPixels.assign(static_cast<size_t>(FWidth) * FHeight, kWhitePixel);
}

void TRasterBitmap::MoveTo(int32_t AX, int32_t AY) {
    FPenX = AX;
    FPenY = AY;
    FDotPhase = 0;
}

void TRasterBitmap::LineTo(int32_t AX, int32_t AY) {
    DrawLine(Saturate(DevicePixelX(FPenX)), Saturate(DevicePixelY(FPenY)), Saturate(DevicePixelX(AX)),
             Saturate(DevicePixelY(AY)));
    FPenX = AX;
    FPenY = AY;
}

void TRasterBitmap::SetPixel(int32_t AX, int32_t AY, TColor AColor) {
    const int64_t x = DevicePixelX(AX);
    const int64_t y = DevicePixelY(AY);
    if (Inside(x, y)) FPixels[static_cast<size_t>(y) * FWidth + x] = kOpaque | AColor;
}

void TRasterBitmap::FillRect(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) {
    if (FBrushStyle == TBrushStyle::bsClear) return;
    const int left = std::clamp(ALeft, 0, FWidth), right = std::clamp(ARight, 0, FWidth);
    const int top = std::clamp(ATop, 0, FHeight), bottom = std::clamp(ABottom, 0, FHeight);
    if (left >= right) return;
    for (int y = top; y < bottom; ++y) {
        uint32_t* row = FPixels.data() + static_cast<size_t>(y) * FWidth;
        std::fill(row + left, row + right, kOpaque | FBrushColor);
    }
}

void TRasterBitmap::DrawLine(int64_t AX0, int64_t AY0, int64_t AX1, int64_t AY1) {
    const int64_t dx = AX1 - AX0, dy = AY1 - AY0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const TLine line = xMajor ? TLine{AX0, AY0, dx < 0 ? -1 : 1, dy < 0 ? -1 : 1, std::llabs(dx), std::llabs(dy), true}
                              : TLine{AY0, AX0, dy < 0 ? -1 : 1, dx < 0 ? -1 : 1, std::llabs(dy), std::llabs(dx), false};
    if (line.Steps == 0) return;
    const int64_t majorLimit = xMajor ? FWidth : FHeight;
    const int64_t minorLimit = xMajor ? FHeight : FWidth;
    // The steps whose pixel lies inside the bitmap form one run: clip the
    // major axis directly and the minor one through the offsets.
    TWide first = 0, last = line.Steps - 1;
    if (line.MajorSign > 0) {
        first = std::max<TWide>(first, -line.Major0);
        last = std::min<TWide>(last, majorLimit - 1 - line.Major0);
    } else {
        first = std::max<TWide>(first, line.Major0 - (majorLimit - 1));
        last = std::min<TWide>(last, line.Major0);
    }
    const TWide lowQ = line.MinorSign > 0 ? -line.Minor0 : line.Minor0 - (minorLimit - 1);
    const TWide highQ = line.MinorSign > 0 ? minorLimit - 1 - line.Minor0 : line.Minor0;
    first = std::max(first, line.FirstReaching(lowQ));
    last = std::min(last, line.LastWithin(highQ));
    if (first <= last) DrawSpan(line, static_cast<int64_t>(first), static_cast<int64_t>(last));
    FDotPhase += static_cast<uint64_t>(line.Steps);
}

void TRasterBitmap::DrawSpan(const TLine& ALine, int64_t AFirst, int64_t ALast) {
    const TWide numerator = 2 * TWide{AFirst} * ALine.Rise + ALine.Steps;
    const int64_t twoSteps = 2 * ALine.Steps, twoRise = 2 * ALine.Rise;
    int64_t rest = static_cast<int64_t>(numerator % twoSteps);
    const int64_t major = ALine.Major0 + ALine.MajorSign * AFirst;
    const int64_t minor = ALine.Minor0 + ALine.MinorSign * static_cast<int64_t>(numerator / twoSteps);
    const int64_t x = ALine.XMajor ? major : minor, y = ALine.XMajor ? minor : major;
    uint32_t* const pixels = FPixels.data();
    int64_t at = y * FWidth + x;  // an index, not a pointer: it may step past the end after the last pixel
    const int64_t majorStride = ALine.MajorSign * (ALine.XMajor ? 1 : int64_t{FWidth});
    const int64_t minorStride = ALine.MinorSign * (ALine.XMajor ? int64_t{FWidth} : 1);
    const uint32_t ink = kOpaque | FPenColor;
    const bool dotted = FPenStyle == TPenStyle::psDot;
    const bool fillGaps = FBrushStyle != TBrushStyle::bsClear;
    const uint32_t gap = kOpaque | FBrushColor;
    uint64_t phase = FDotPhase + static_cast<uint64_t>(AFirst);
    for (int64_t i = AFirst; i <= ALast; ++i, ++phase) {
        if (!dotted || (phase & 1) == 0)
            pixels[at] = ink;
        else if (fillGaps)
            pixels[at] = gap;
        at += majorStride;
        rest += twoRise;
        if (rest >= twoSteps) {
            rest -= twoSteps;
            at += minorStride;
        }
    }
}

}  // namespace shxfont
