// A canvas that records the calls made on it, one short text per call, so
// that a test can compare the exact sequence.
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"

namespace testsupport {

// Calls are recorded as
//   "M x y"                  MoveTo
//   "L x y"                  LineTo
//   "P x y RRGGBB"           SetPixel
//   "F l t r b"              FillRect
//   "mode m", "wext x y", "vext x y", "vorg x y"   the mapping calls
// with logical coordinates as passed. The mapping calls also reach the
// base class, so the canvas maps like any other.
class TRecordingCanvas : public shxfont::TCanvas {
public:
    void MoveTo(int32_t AX, int32_t AY) override;
    void LineTo(int32_t AX, int32_t AY) override;
    void SetPixel(int32_t AX, int32_t AY, shxfont::TColor AColor) override;
    void FillRect(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) override;
    int SetMapMode(int AMode) override;
    void SetWindowExt(int32_t AX, int32_t AY) override;
    void SetViewportExt(int32_t AX, int32_t AY) override;
    void SetViewportOrg(int32_t AX, int32_t AY) override;

    std::vector<std::string> Calls;

    // Only the pen calls: "M", "L" and "P" entries, in order.
    std::vector<std::string> PenCalls() const;
    // Only the moves and lines, without the pixel painted after each line.
    std::vector<std::string> Moves() const;
};

// A recording canvas that takes the drawing's exact points, as an exporter
// does: each with its pen, before any rounding.
class TExactCanvas : public TRecordingCanvas {
public:
    TExactCanvas() { FTakesExactPoints = true; }
    void PlotExact(double AX, double AY, bool APenDown) override { Points.push_back({AX, AY, APenDown}); }
    struct TPoint {
        double X, Y;
        bool PenDown;
    };
    std::vector<TPoint> Points;
};

}  // namespace testsupport
