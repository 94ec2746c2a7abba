#include "Polylines.h"

#include <exception>

namespace output {

void TPolylineCanvas::PlotExact(double AX, double AY, bool APenDown) {
    if (!APenDown) {
        FInRun = false;
    } else {
        if (!FInRun) FLines.push_back({FPen});
        FLines.back().push_back({AX, AY});
        FInRun = true;
    }
    FPen = {AX, AY};
}

std::vector<TPolyline> TPolylineCanvas::TakePolylines() {
    FInRun = false;
    return std::move(FLines);
}

TGlyphStrokes GlyphStrokes(shxfont::TShxFont& AFont, int AIndex) {
    TGlyphStrokes strokes;
    TPolylineCanvas canvas;
    try {
        shxfont::TShxShape* shape = AFont.GetShape(AIndex);
        double x = 0, y = 0;
        shape->DrawToCanvas(&canvas, x, y, 1.0);
        strokes.AdvanceX = x;
        strokes.AdvanceY = y;
        shape->GetBounds(strokes.Xmin, strokes.Xmax, strokes.Ymin, strokes.Ymax);
        strokes.Lines = canvas.TakePolylines();
    } catch (const std::exception& e) {
        strokes.Error = e.what();
    }
    return strokes;
}

}  // namespace output
