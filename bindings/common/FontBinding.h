// What the JavaScript and Python bindings share: a loaded font and its
// drawings as flat arrays (points as x, y pairs; polyline starts), so that
// each binding only hands arrays across. Every failure is an EShxError
// with the library's message.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FlatLines.h"
#include "Font.h"
#include "TextStyle.h"

namespace vellumark {

// Polylines in two arrays: Points holds x, y pairs; Starts the index (in
// points) where each polyline starts, then the count of points.
using TLines = shxfont::TFlatLines;

struct TDrawing {
    TLines Lines;
    double EndX = 0, EndY = 0;                    // the pen's end
    double Xmin = 0, Ymin = 0, Xmax = 0, Ymax = 0;  // the box, as measure gives it
};

// Every glyph of a font in one set of arrays: glyph g's polylines are
// Lines' polylines GlyphStarts[g] .. GlyphStarts[g + 1] - 1; Ends holds
// two numbers a glyph, Bounds four (Xmin, Ymin, Xmax, Ymax).
struct TAllDrawings {
    std::vector<uint16_t> Numbers;
    TLines Lines;
    std::vector<uint32_t> GlyphStarts{0};
    std::vector<double> Ends;
    std::vector<double> Bounds;
};

class TFont;

// A styled text's style and placement as the bindings take them: the
// library's TTextStyle and TTextPlacement with fonts as bindings' fonts
// and the alignment by its name.
struct TStyleOptions {
    TFont* BigFont = nullptr;
    std::string CodePage;  // the big font's code page: "" for its own, "none" for none
    double Height = 1;     // drawing units for the font's Above
    double WidthFactor = 1;
    double Oblique = 0;  // degrees
    bool Backwards = false, UpsideDown = false, Vertical = false;
    std::string Align = "left";  // left, center, right, middle, aligned, fit
    double X = 0, Y = 0;         // the insertion point
    bool HasTo = false;          // aligned and fit need the second point, the others take none
    double ToX = 0, ToY = 0;
};

// A styled text as drawn: its polylines (empty when only measured) and
// the library's metrics.
struct TStyledDrawing {
    TLines Lines;
    shxfont::TTextMetrics Metrics;
};

struct TShapeEntry {
    uint16_t Number;
    std::string Name;  // UTF-8
};

struct TFontInfo {
    std::string Name;  // UTF-8
    std::string Kind;  // "shapes", "unifont", "bigfont"
    int Above = 0, Below = 0, Modes = 0;
    std::vector<std::pair<int, int>> Ranges;  // a big font's lead bytes
    std::string CodePage;                     // a big font's, "" for none
    bool Extended = false;
    std::vector<TShapeEntry> Shapes;
};

class TFont {
public:
    // Reads a font of any kind, big fonts included; AName stands for its
    // file name (a big font's code page may follow from it).
    TFont(const uint8_t* ABytes, size_t ACount, const std::string& AName);

    TFontInfo Info() const;
    const std::vector<std::string>& Warnings() const { return FFont.LoadWarnings(); }

    // The first shape of the number, drawn on its own from (0, 0) at
    // AScale (shape units at 1).
    TDrawing Glyph(int ANumber, double AScale);
    // Every shape that is a glyph (all but shape 0 and later shapes of a
    // number taken before), in file order.
    TAllDrawings AllGlyphs(double AScale);
    // A text (UTF-8) from (0, 0) at AHeight drawing units for the font's
    // Above. With a big font, as a text style draws it: the big font first,
    // this font for what it lacks, the text encoded in ACodePage ("" for
    // the big font's own; "none" for no code page). The pen's end is not
    // known for a text: EndX, EndY stay 0.
    TDrawing Text(const std::string& AText, TFont* ABigFont, const std::string& ACodePage, double AHeight);
    // A text (UTF-8) as a text style draws it: special codes read, the
    // style's width factor, slant, mirrors and vertical stacking, placed by
    // its alignment. ADraw false measures it without collecting points.
    TStyledDrawing StyledText(const std::string& AText, const TStyleOptions& AOptions, bool ADraw);
    // The .shp definition text of the shape, lines ending in CR LF.
    std::string Definition(int ANumber);

    shxfont::TShxFont& Font() { return FFont; }

private:
    int IndexOf(int ANumber) const;

    shxfont::TShxFont FFont;
};

}  // namespace vellumark
