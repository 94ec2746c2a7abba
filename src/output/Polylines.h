// A glyph as the interpreter walks it: the pen-down runs as polylines of
// the exact points, before any rounding to pixels.
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"
#include "Font.h"

namespace output {

struct TPoint {
    double X = 0;
    double Y = 0;
};

using TPolyline = std::vector<TPoint>;

// Collects what a drawing plots: each pen-down run from its starting point
// is one polyline; pen-up moves only start the next one.
class TPolylineCanvas : public shxfont::TCanvas {
public:
    TPolylineCanvas() { FTakesExactPoints = true; }

    void MoveTo(int32_t, int32_t) override {}
    void LineTo(int32_t, int32_t) override {}
    void SetPixel(int32_t, int32_t, shxfont::TColor) override {}
    void FillRect(int32_t, int32_t, int32_t, int32_t) override {}
    void PlotExact(double AX, double AY, bool APenDown) override;

    // The polylines drawn so far, each of two points or more.
    std::vector<TPolyline> TakePolylines();

private:
    std::vector<TPolyline> FLines;
    TPoint FPen;
    bool FInRun = false;  // the last polyline is still being drawn
};

// A glyph's strokes and the pen's end, in font units (scale 1 from the
// origin), or the message of the error that ended its drawing.
struct TGlyphStrokes {
    std::vector<TPolyline> Lines;
    double AdvanceX = 0;
    double AdvanceY = 0;
    double Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0;
    std::string Error;  // empty when the glyph drew
};

// Draws the shape at list position AIndex of the font on its own.
TGlyphStrokes GlyphStrokes(shxfont::TShxFont& AFont, int AIndex);

}  // namespace output
