// ASCII DXF (the R12 entities every CAD and CAM program reads), in
// millimetres.
#pragma once

#include <string>
#include <vector>

#include "GlyphSet.h"

namespace output {

// Every glyph as a block of polylines named SHAPE_<number>, its points as
// the glyph holds them (millimetres from the glyph's start), and one insert
// of each block in a grid of ACellWidth by ACellHeight, 16 to a row.
std::string DxfGlyphsText(const std::vector<TGlyph>& AGlyphs, double ACellWidth, double ACellHeight);

// The polylines of a drawn text, in model space.
std::string DxfPolylinesText(const std::vector<TPolyline>& ALines);

}  // namespace output
