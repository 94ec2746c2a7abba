// Contours in font units turned into the pieces shape codes draw: lines
// and bulge arcs between points of the shape unit grid.
#pragma once

#include <vector>

#include "SourceFont.h"

namespace importer {

// One piece from the pen's position: a line when Bulge is 0, otherwise an
// arc whose bulge byte it is (127 a half circle counter-clockwise). Dx and
// Dy are in -127..127 and never both 0.
struct TPiece {
    int Dx = 0;
    int Dy = 0;
    int Bulge = 0;
};

struct TShapeContour {
    int StartX = 0;
    int StartY = 0;
    std::vector<TPiece> Pieces;
};

struct TFittedGlyph {
    std::vector<TShapeContour> Contours;
    double Deviation = 0;  // the largest distance from the source to the pieces, in shape units
};

// A closed contour of lines that runs out along a stroke and back over the
// same points (how outline formats hold single-line fonts) as the open
// stroke it stands for; other contours as they are.
std::vector<TSourceContour> OpenRetracedStrokes(std::vector<TSourceContour> AContours);

// The contours scaled by AScale (shape units per font unit) and fitted
// within ATolerance shape units: each piece's end on the grid, each curve
// followed by arcs and lines no farther than ATolerance from it where the
// grid allows (the deviation says how far they came). Raises EImportError
// for curves that need more samples than a glyph may have.
TFittedGlyph FitContours(const std::vector<TSourceContour>& AContours, double AScale, double ATolerance);

}  // namespace importer
