// SVG output: a single-line SVG font.
#pragma once

#include <string>
#include <vector>

#include "FontMetrics.h"
#include "GlyphSet.h"

namespace output {

// An SVG font (<font>, <glyph unicode d>) whose glyph paths are the strokes
// themselves, in font units: one "M" per stroke and one "L" per pen-down
// move. Shapes without a character are glyphs with a name only.
std::string SvgFontText(const TFontMetrics& AMetrics, const std::vector<TGlyph>& AGlyphs);

// A glyph's strokes as SVG path data: "M x y L x y ..." in the glyph's own
// units, Y up as in a font.
std::string PathData(const std::vector<TPolyline>& ALines);

}  // namespace output
