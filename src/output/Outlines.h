// Closed contours from a glyph's strokes, for outline fonts.
#pragma once

#include <vector>

#include "Polylines.h"

namespace output {

using TContour = std::vector<TPointD>;  // closed: the last point joins the first

// The strokes thickened by a round pen AWidth across and joined into
// contours that do not overlap: outer contours counter-clockwise, holes
// clockwise (Y up). Points fall on a grid of 1/16 unit, and round ends and
// joins stay within half a unit of the true circle (a font has 1000 or more
// units to the em).
std::vector<TContour> StrokeOutlines(const std::vector<TPolyline>& ALines, double AWidth);

// Each stroke as a contour drawn out along the stroke and back, the form of
// single-line fonts for engraving: a stroke p0 .. pn gives p0 .. pn and
// back through pn-1 .. p1. A dot gives its point twice.
std::vector<TContour> SingleLineContours(const std::vector<TPolyline>& ALines);

// Each stroke as an open contour, its points as they are: the form
// single-line font sources keep, where the first point is a move.
std::vector<TContour> OpenContours(const std::vector<TPolyline>& ALines);

}  // namespace output
