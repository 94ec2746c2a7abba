#include "Polylines.h"

namespace output {

void TPolylineCollector::PlotExact(double AX, double AY, bool APenDown) {
    if (!APenDown) {
        FOpen = false;
    } else {
        if (!FOpen) {
            FLines.push_back({{FPen}});
            FOpen = true;
        }
        FLines.back().Points.push_back({AX, AY});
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
    FPenDownMoves = 0;
}

}  // namespace output
