// A font's shapes as glyphs: which character each stands for, its glyph
// name, and its strokes as the interpreter draws them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Font.h"
#include "Polylines.h"

namespace output {

// Whether a code point is a character a glyph can stand for: not a
// control character, a surrogate or a non-character.
bool IsCharacter(char32_t AChar);

// The character a shape number stands for, 0 for none: a Unicode font's
// numbers are code points; a shapes font's numbers 1 to 255 are bytes of
// Windows-1252, as the shape list shows them; a big font's numbers are
// codes of its code page (CodeToChar). AEncoding, when not empty, names the code page
// (an iconv name) of a shapes or big font instead. Control characters,
// surrogates and non-characters stand for none.
char32_t ShapeCharacter(const shxfont::TShxFont& AFont, uint16_t ANumber, const std::string& AEncoding);

// The code page a font's numbers are taken in: AEncoding, else a big
// font's own ("" for none: one-byte codes are the characters of the same
// number), else "" (Windows-1252 for a shapes font). Raises EShxError for
// a code page iconv does not know, and for any with a Unicode font.
std::string ResolveEncoding(const shxfont::TShxFont& AFont, const std::string& AEncoding);

struct TGlyph {
    uint16_t Number = 0;
    char32_t Character = 0;  // 0: the shape stands for no character
    std::string Name;        // a glyph name unique in the font, letters, digits, '_' and '.'
    std::vector<TPolyline> Lines;
    int PenDownMoves = 0;
    double EndX = 0;  // the pen's end: the advance
    double EndY = 0;
};

// The points all glyphs of one conversion may hold at least: many times
// what most real fonts need (kst32b: about 180 000).
inline constexpr int64_t kMaxConvertedPoints = int64_t{1} << 24;

// The points a conversion of the font may hold, at its smoothness: at
// least kMaxConvertedPoints, and as many as the pass over the font may
// plot (shxfont::WholeFontAllowance), which grows with what the font's own
// codes ask for. A real font then converts at any smoothness, with memory
// in proportion to its own drawing, while a file still cannot make a
// conversion take memory without end.
int64_t ConvertedPointsCap(const shxfont::TShxFont& AFont);

// Every shape that is a glyph, in file order: all but the header shape 0
// and any later shape with a number taken before. Each is drawn on its own
// from (0, 0) at AScale. A shape that fails to draw raises EShxError
// naming it, and so do more points than ConvertedPointsCap. AEncoding as
// for ShapeCharacter, already resolved.
std::vector<TGlyph> DrawGlyphs(shxfont::TShxFont& AFont, double AScale, const std::string& AEncoding);

// Draws one shape from (0, 0) at AScale into the collector; returns the
// pen's end in AX, AY.
void DrawGlyph(shxfont::TShxShape& AShape, double AScale, TPolylineCollector& ACollector, double& AX, double& AY);

}  // namespace output
