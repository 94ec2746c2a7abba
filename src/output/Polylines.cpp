#include "Polylines.h"

#include <cmath>

namespace output {

void TPolylineCollector::PlotExact(double AX, double AY, bool APenDown) {
    if (!APenDown) {
        FOpen = false;
    } else {
        if (!FOpen) {
            FLines.push_back(TPolyline{{FPen}, {}});
            FOpen = true;
        }
        TPolyline& line = FLines.back();
        line.Points.push_back({AX, AY});
        // Turns are kept from a polyline's first arc on; the straight
        // segments before it turn by 0.
        if (FTurn != 0 || !line.Turns.empty()) {
            line.Turns.resize(line.Points.size() - 2, 0.0);
            line.Turns.push_back(FTurn);
        }
        ++FPenDownMoves;
        if (FTurn != 0) ++FArcMoves;
    }
    FPen = {AX, AY};
}

void TPolylineCollector::ExactArc(double ATurn) {
    if (FTurn != 0 && FArcMoves > 1) KeepTurnsIfCircular();
    FTurn = ATurn;
    FArcMoves = 0;
}

// An arc of a primitive stretched to a box of another shape than the
// character cell is drawn as an ellipse, which no circular arc (a bulge)
// follows. The arc just drawn keeps its turns only when its segments are
// those of a circle: all of one length, each turned from the one before
// by the arc's turn. Otherwise its segments are straight, as drawn. (An
// arc of one segment cannot tell and keeps its turn; the drawing gives
// every arc three segments or more.)
void TPolylineCollector::KeepTurnsIfCircular() {
    constexpr double kTolerance = 1e-6;  // relative to the segments' length, and in radians
    TPolyline& line = FLines.back();
    const size_t last = line.Points.size() - 1, first = last - static_cast<size_t>(FArcMoves);
    double longest = 0;
    for (size_t i = first + 1; i <= last; ++i)
        longest = std::fmax(longest, std::hypot(line.Points[i].X - line.Points[i - 1].X,
                                                line.Points[i].Y - line.Points[i - 1].Y));
    bool circular = longest > 0;
    for (size_t i = first + 1; circular && i <= last; ++i) {
        const double dx = line.Points[i].X - line.Points[i - 1].X, dy = line.Points[i].Y - line.Points[i - 1].Y;
        circular = std::fabs(std::hypot(dx, dy) - longest) <= kTolerance * longest;
        if (circular && i > first + 1) {
            const double px = line.Points[i - 1].X - line.Points[i - 2].X;
            const double py = line.Points[i - 1].Y - line.Points[i - 2].Y;
            const double turn = std::atan2(px * dy - py * dx, px * dx + py * dy);
            circular = std::fabs(turn - FTurn) <= kTolerance;
        }
    }
    if (!circular)
        for (size_t i = first; i < last; ++i) line.Turns[i] = 0;
}

std::vector<TPolyline> TPolylineCollector::TakePolylines() {
    std::vector<TPolyline> lines = std::move(FLines);
    Clear();
    return lines;
}

void TPolylineCollector::Clear() {
    FLines.clear();
    FOpen = false;
    FTurn = 0;
    FArcMoves = 0;
    FPenDownMoves = 0;
}

}  // namespace output
