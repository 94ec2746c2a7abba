// The drawing's own points, as the interpreter computes them before they
// are rounded for a raster: one collector that every vector writer uses.
#pragma once

#include <vector>

#include "Canvas.h"

namespace output {

struct TPointD {
    double X = 0;
    double Y = 0;
};

// One run of pen-down moves: the point where the pen went down, then one
// point per move (a dot is a move of length 0: two equal points).
struct TPolyline {
    std::vector<TPointD> Points;
    // Where the code draws an arc: for each point but the first, the turn
    // in radians of the segment ending there (counter-clockwise positive),
    // 0 for a straight segment. Empty when every segment is straight.
    std::vector<double> Turns;
};

// A canvas that takes the exact points instead of drawing: every pen-down
// move extends the current polyline, every pen-up move ends it.
class TPolylineCollector : public shxfont::TCanvas {
public:
    TPolylineCollector() { FTakesExactPoints = true; }

    void PlotExact(double AX, double AY, bool APenDown) override;
    void ExactArc(double ATurn) override { FTurn = ATurn; }
    // Never called on a canvas that takes exact points.
    void MoveTo(int32_t, int32_t) override {}
    void LineTo(int32_t, int32_t) override {}
    void SetPixel(int32_t, int32_t, shxfont::TColor) override {}
    void FillRect(int32_t, int32_t, int32_t, int32_t) override {}

    std::vector<TPolyline> TakePolylines();
    // Every pen-down move counts, a move of length 0 too.
    int PenDownMoves() const { return FPenDownMoves; }
    void Clear();

private:
    std::vector<TPolyline> FLines;
    TPointD FPen;
    bool FOpen = false;  // the last polyline goes on from FPen
    double FTurn = 0;    // the turn of the arc being drawn
    int FPenDownMoves = 0;
};

}  // namespace output
