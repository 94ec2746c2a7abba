// The font-wide numbers of an outline font made from a shape font.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Font.h"
#include "FontNames.h"
#include "GlyphSet.h"

namespace output {

struct TFontMetrics {
    int UnitsPerShapeUnit = 1;  // the scale the glyphs are drawn at: a whole number, so that points stay exact
    int UnitsPerEm = 1000;      // Above plus Below, in font units
    int Ascender = 0;
    int Descender = 0;          // negative: below the baseline
    TFontNames Names;           // NamesOf, set by the conversion
};

// One em is Above plus Below; the scale makes it at least 1000 units, the
// size font tools expect. A font whose Above is 0 measures as if it were 1,
// as it draws.
TFontMetrics MetricsOf(const shxfont::TShxFont& AFont);

// How far one glyph's ink reaches above and below the baseline.
struct TInkSpan {
    double Top = 0;
    double Bottom = 0;
    bool Any = false;
    void Add(const std::vector<TPointD>& APoints);
};

// The lines' measures taken from the glyphs a user can type: the reach of
// every glyph that stands for a character, the cap height from H (else the
// tallest capital present), the x-height from x. ASpans holds one span a
// glyph.
struct TGlyphInk {
    double Top = 0;
    double Bottom = 0;
    std::optional<double> CapHeight;
    std::optional<double> XHeight;
};
TGlyphInk InkOf(const std::vector<TGlyph>& AGlyphs, const std::vector<TInkSpan>& ASpans);

// The number as the shortest decimal text that reads back as the same
// double ("-0" written as "0").
std::string FormatNumber(double AValue);
// The same appended to AOut, without a string of its own.
void AppendNumber(std::string& AOut, double AValue);

// Text for XML: &, <, >, " and ' as references; control characters
// other than tab, line feed and carriage return become U+FFFD.
std::string EscapeXml(const std::string& AUtf8);

}  // namespace output
