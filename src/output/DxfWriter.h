// ASCII DXF (the R12 entities every CAD and CAM program reads), in
// millimetres.
#pragma once

#include <string>
#include <vector>

#include "GlyphSet.h"

namespace output {

// Every glyph in a grid of ACellWidth by ACellHeight, 16 to a row: on a
// layer of its own named SHAPE_<number> (SHAPE_<number>_2 for a second
// glyph of that number), a point where the glyph starts and its polylines
// from there.
std::string DxfGlyphsText(const std::vector<TGlyph>& AGlyphs, double ACellWidth, double ACellHeight);

// The polylines of a drawn text.
std::string DxfPolylinesText(const std::vector<TPolyline>& ALines);

}  // namespace output
