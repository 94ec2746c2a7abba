#include "Polylines.h"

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
    }
    FPen = {AX, AY};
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
    FPenDownMoves = 0;
}

}  // namespace output
