// A shape font written out as another program's format, chosen by the
// output name's extension: .ufo, .otf, .ttf, .svg or .dxf.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "TextStyle.h"

namespace output {

struct TConvertOptions {
    std::string FontFile;
    std::string Output;
    std::string BigFontFile;            // a big font whose characters join the font's
    std::string Encoding;               // the code page of a shapes or big font's numbers
    std::optional<double> StrokeWidth;  // shape units; a tenth of Above when absent
    bool SingleLine = false;
    std::string Family;                 // the family name instead of the header's
    std::string Style;                  // the style name instead of the weight's
    std::optional<int> Weight;          // the weight class instead of the stroke's
    std::optional<double> Bearing;      // shape units on either side; half the stroke when absent
    bool Sheet = false;                 // .svg: a picture of every glyph instead of a font
    std::optional<std::u16string> Text; // .dxf: this text instead of every glyph
    double HeightMm = 10;               // .dxf: the height of Above
    // .dxf: the text's look (width factor, slant, mirrors, vertical) and
    // its placement in millimetres; its fonts and height come from above.
    shxfont::TTextStyle TextStyle;
    shxfont::TTextPlacement TextPlacement;
    std::optional<int> Smoothness;      // arc segments per full circle
    // Told what is under way, for work that takes a while.
    std::function<void(const std::string&)> Progress;
};

enum class TOutputFormat { Ufo, Otf, Ttf, Svg, Dxf, Unknown };

TOutputFormat FormatOfName(const std::string& AName);

// Writes the output whole or not at all; raises EShxError with a message
// for the user on every failure.
void Convert(const TConvertOptions& AOptions);

}  // namespace output
