/*
 * Turns pen, pixel and rectangle calls into SVG elements. LineTo gathers consecutive lines into
 * one pending path, while SetPixel, FillRect and a change of pen or gap fill first move that path
 * into the finished body. Elements therefore keep the order of the calls, which matters because
 * later SVG elements paint over earlier ones. Svg closes the document around the body and the
 * pending path without changing either, so drawing can go on afterwards.
 */
#include "SvgCanvas.h"

#include <algorithm>
#include <cstdio>

namespace shxfont {

namespace {

// The mask keeps the number to six digits, so '#', digits and NUL exactly fill the 8 bytes.
std::string Hex(TColor AColor) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%06X", AColor & 0xFFFFFFu);
    return buffer;
}

// A pixel's centre.
std::string Centre(int64_t AX, int64_t AY) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f %.1f", static_cast<double>(AX) + 0.5, static_cast<double>(AY) + 0.5);
    return buffer;
}

std::string Rect(int64_t AX, int64_t AY, int64_t AWidth, int64_t AHeight, TColor AColor) {
    // Four numbers of 20 characters, the colour's 7 and the fixed text's 46 make 133, so the
    // longest element fits.
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "<rect x=\"%lld\" y=\"%lld\" width=\"%lld\" height=\"%lld\" fill=\"%s\"/>\r\n",
                  static_cast<long long>(AX), static_cast<long long>(AY), static_cast<long long>(AWidth),
                  static_cast<long long>(AHeight), Hex(AColor).c_str());
    return buffer;
}

std::string Path(const std::string& AData, TColor AColor, const char* AStyle) {
    return "<path d=\"" + AData + "\" fill=\"none\" stroke=\"" + Hex(AColor) + "\" stroke-width=\"1\" " + AStyle +
           "/>\r\n";
}

}  // namespace

// Negative sizes become 0, which also gives the clamps in FillRect a valid range.
TSvgCanvas::TSvgCanvas(int AWidth, int AHeight) : FWidth(std::max(AWidth, 0)), FHeight(std::max(AHeight, 0)) {}

void TSvgCanvas::MoveTo(int32_t AX, int32_t AY) {
    FPenX = AX;
    FPenY = AY;
    // A pixel painted after a move must be drawn even where the last line ended. The path stays
    // open, since LineTo decides whether a new subpath is needed.
    FLineEndsAtPen = false;
}

void TSvgCanvas::LineTo(int32_t AX, int32_t AY) {
    const int64_t x0 = DevicePixelX(FPenX), y0 = DevicePixelY(FPenY);
    const int64_t x1 = DevicePixelX(AX), y1 = DevicePixelY(AY);
    FPenX = AX;
    FPenY = AY;
    FLineEndsAtPen = false;
    if (x0 == x1 && y0 == y1) return;  // paints nothing, as on the bitmap
    const bool fillsGaps = FBrushStyle != TBrushStyle::bsClear;
    // The gap colour counts only while gaps are filled, so changing a clear brush's colour does
    // not split the path.
    if (FPath.empty() || FPenColor != FPathColor || FPenStyle != FPathStyle || fillsGaps != FPathFillsGaps ||
        (fillsGaps && FBrushColor != FPathGapColor))
        StartPath();
    // A line going on from the path's end needs no new M: (0,0) to (3,0) to (3,2) in device pixels
    // gives "M0.5 0.5 L3.5 0.5 L3.5 2.5". FEndX and FEndY mean nothing for an empty path, hence
    // the first test.
    if (FPath.empty() || x0 != FEndX || y0 != FEndY) FPath += (FPath.empty() ? "M" : " M") + Centre(x0, y0);
    FPath += " L" + Centre(x1, y1);
    FEndX = x1;
    FEndY = y1;
    FLineEndsAtPen = true;
}

void TSvgCanvas::SetPixel(int32_t AX, int32_t AY, TColor AColor) {
    const int64_t x = DevicePixelX(AX), y = DevicePixelY(AY);
    // Only a solid line is sure to have painted its end pixel; a dotted one may end in a gap. The
    // colour compared is the path's, as the pen's may have changed since.
    const bool covered = FLineEndsAtPen && x == FEndX && y == FEndY && AColor == FPathColor &&
                         FPathStyle == TPenStyle::psSolid;
    if (covered) return;
    FBody += PathElements();
    FPath.clear();
    FBody += Rect(x, y, 1, 1, AColor);
}

void TSvgCanvas::FillRect(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) {
    if (FBrushStyle == TBrushStyle::bsClear) return;
    // Edges are taken as device pixels, right and bottom exclusive: on a canvas 8 wide, -5 to 10
    // becomes 0 to 8, a width of 8.
    const int left = std::clamp(ALeft, 0, FWidth), right = std::clamp(ARight, 0, FWidth);
    const int top = std::clamp(ATop, 0, FHeight), bottom = std::clamp(ABottom, 0, FHeight);
    if (left >= right || top >= bottom) return;
    FBody += PathElements();
    FPath.clear();
    FBody += Rect(left, top, right - left, bottom - top, FBrushColor);
}

void TSvgCanvas::StartPath() {
    FBody += PathElements();
    FPath.clear();
    // The pen and brush are copied here because the path is written out later, when both may have
    // changed.
    FPathColor = FPenColor;
    FPathStyle = FPenStyle;
    FPathFillsGaps = FBrushStyle != TBrushStyle::bsClear;
    FPathGapColor = FBrushColor;
}

std::string TSvgCanvas::PathElements() const {
    if (FPath.empty()) return "";
    if (FPathStyle == TPenStyle::psSolid) return Path(FPath, FPathColor, "stroke-linecap=\"square\"");
    std::string elements;
    // The unbroken stroke in the gap colour goes first, so that the dashes paint over it.
    if (FPathFillsGaps) elements = Path(FPath, FPathGapColor, "stroke-linecap=\"butt\"");
    // The pattern starts half a pixel before the first centre, so the dash
    // covers the first pixel.
    return elements + Path(FPath, FPathColor, "stroke-linecap=\"butt\" stroke-dasharray=\"1 1\" stroke-dashoffset=\"-0.5\"");
}

std::string TSvgCanvas::Svg() const {
    char header[256];
    std::snprintf(header, sizeof header,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\">\r\n",
                  FWidth, FHeight, FWidth, FHeight);
    return header + FBody + PathElements() + "</svg>\r\n";
}

}  // namespace shxfont
