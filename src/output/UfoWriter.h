// UFO 3 font sources: the folder every font editor and compiler reads.
#pragma once

#include <string>
#include <vector>

#include "FontMetrics.h"
#include "GlyphSet.h"

namespace output {

struct TUfoOptions {
    double StrokeWidth = 0;   // font units: the round pen's width
    bool SingleLine = false;  // the strokes themselves
    bool OpenPaths = false;   // single-line strokes as open contours, else drawn out and back
    int Bearing = 0;          // font units of room on either side of a glyph with an advance
};

// Writes the UFO's files into AFolder, an empty folder that exists. The
// glyphs are drawn in font units (at the metrics' scale); a .notdef box
// comes first. The Windows metrics, cap height and x-height are measured
// on the glyphs that stand for a character: helper shapes that only other
// shapes call may reach far beyond the lines of a text.
void WriteUfo(const std::string& AFolder, const TFontMetrics& AMetrics, const std::vector<TGlyph>& AGlyphs,
              const TUfoOptions& AOptions);

// A glyph's advance in font units: its end X rounded, never negative.
int AdvanceOf(const TGlyph& AGlyph);

}  // namespace output
