// The font-wide numbers of an outline font made from a shape font.
#pragma once

#include <string>

#include "Font.h"

namespace output {

struct TFontMetrics {
    int UnitsPerShapeUnit = 1;  // the scale the glyphs are drawn at: a whole number, so that points stay exact
    int UnitsPerEm = 1000;      // Above plus Below, in font units
    int Ascender = 0;
    int Descender = 0;          // negative: below the baseline
    std::string FamilyName;     // UTF-8
};

// One em is Above plus Below; the scale makes it at least 1000 units, the
// size font tools expect. A font whose Above is 0 measures as if it were 1,
// as it draws. The family name is the header's name, or the file's name
// without its folder and extension.
TFontMetrics MetricsOf(const shxfont::TShxFont& AFont);

// The number as the shortest decimal text that reads back as the same
// double ("-0" written as "0").
std::string FormatNumber(double AValue);

// Text for XML: &, <, >, " and ' as references; control characters
// other than tab, line feed and carriage return become U+FFFD.
std::string EscapeXml(const std::string& AUtf8);

}  // namespace output
