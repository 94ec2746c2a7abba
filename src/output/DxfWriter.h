// ASCII DXF (the R12 entities every CAD and CAM program reads), in
// millimetres, written in pieces as it is made.
#pragma once

#include <string>
#include <vector>

#include "AtomicFile.h"
#include "GlyphSet.h"

namespace output {

// The grid a whole font is laid out in, 16 glyphs to a row.
struct TDxfGrid {
    double CellWidth = 0;
    double CellHeight = 0;
    double LabelHeight = 0;  // the height of the shape number's text
    double LabelDrop = 0;    // how far below a glyph's start its number's baseline lies
};

// Every glyph as a block of its own, named SHAPE_<number> (SHAPE_<number>_2
// for a second glyph of that number), its polylines drawn from the block's
// base point where the glyph starts; each block inserted once in the grid
// on layer 0, with its number as a text below it, as a drafter inserts a
// symbol.
void WriteDxfGlyphs(const shxfont::TByteSink& ASink, const std::vector<TGlyph>& AGlyphs, const TDxfGrid& AGrid);

// The polylines of a drawn text, on layer 0.
void WriteDxfPolylines(const shxfont::TByteSink& ASink, const std::vector<TPolyline>& ALines);

}  // namespace output
