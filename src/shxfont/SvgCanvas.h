// A drawing surface that writes what is drawn as an SVG document: lines
// become vector paths in device pixels, so the drawing scales cleanly.
#pragma once

#include <cstdint>
#include <string>

#include "Canvas.h"

namespace shxfont {

// Coordinates are device pixels under the canvas's mapping, lines running
// between pixel centres with square caps, so a path covers the pixels a
// raster line would, its end pixel included. Consecutive lines of one pen
// form one path. A painted pixel is a 1 x 1 square, left out when it is the
// end of the line just drawn in the same colour. The dotted pen is a dash
// pattern of one pixel on, one off; a solid brush fills its gaps.
class TSvgCanvas : public TCanvas {
public:
    TSvgCanvas(int AWidth, int AHeight);

    void MoveTo(int32_t AX, int32_t AY) override;
    void LineTo(int32_t AX, int32_t AY) override;
    void SetPixel(int32_t AX, int32_t AY, TColor AColor) override;
    void FillRect(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) override;

    // The whole document, lines ending with CR LF.
    std::string Svg() const;

private:
    void StartPath();
    std::string PathElements() const;

    int FWidth;
    int FHeight;
    std::string FBody;  // finished elements
    std::string FPath;  // path data of the current run of lines
    TColor FPathColor = clBlack;
    TPenStyle FPathStyle = TPenStyle::psSolid;
    bool FPathFillsGaps = false;
    TColor FPathGapColor = clWhite;
    int64_t FEndX = 0, FEndY = 0;  // where the current path ends, device
    bool FLineEndsAtPen = false;   // the last call drew a line to the current position
    int32_t FPenX = 0, FPenY = 0;  // current position, logical
};

}  // namespace shxfont
