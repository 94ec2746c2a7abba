// An outline or single-line font compiled into a shape font: the entry
// point of `vellumark-cli import`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Font.h"
#include "SourceFont.h"

namespace importer {

enum class TImportKind { Auto, Shapes, Unifont, BigFont };

struct TImportOptions {
    TImportKind Kind = TImportKind::Auto;
    std::string Encoding;  // an iconv code page name; "" for the kind's default
    int Above = 0;         // shape units for the capitals' height; 0 chooses
    double Tolerance = 0;  // in the source's font units; 0 for a hundredth of the em
    TCharRanges Chars;
};

struct TImportReport {
    shxfont::TShxFontKind Kind = shxfont::fkUnknown;
    int Glyphs = 0;
    int Above = 0;
    int Below = 0;
    double Tolerance = 0;     // font units
    double MaxDeviation = 0;  // font units: the farthest any glyph came from its source
    std::string WorstGlyph;   // the glyph that came that far
    size_t Bytes = 0;         // the written file's size
    std::vector<std::string> Warnings;
};

// The code bytes a shape may hold: the limit shape compilers keep to.
inline constexpr size_t kMaxShapeBytes = 2000;

// "32-126,0xA0-0xFF,U+4E00-U+9FFF,65": characters and ranges of them,
// decimal, 0x hexadecimal or U+ hexadecimal. False on a malformed list.
bool ParseCharRanges(const std::string& AText, TCharRanges& ARanges);

// The font the source becomes, by the options: the kind (Auto: a shapes
// font when every character has a byte in Windows-1252, or in the
// code page given, and a Unicode font otherwise), the scale (Above shape
// units for the capitals' height; chosen, the grid's rounding takes at
// most half the tolerance), Below from the descender, every glyph fitted
// within the tolerance and within kMaxShapeBytes (at a coarser tolerance
// where it must be, a warning naming the glyph; left out with a warning
// where even that fails). Raises EImportError when nothing is left.
std::unique_ptr<shxfont::TShxFont> BuildShapeFont(const TSourceFont& ASource, const TImportOptions& AOptions,
                                                  TImportReport& AReport);

// Reads ASource (TrueType, OpenType, UFO folder, SVG font), builds the
// font and writes AOutput: .shp source text when its name ends in .shp,
// a compiled .shx file otherwise. The file is replaced only when complete.
TImportReport ImportFont(const std::string& ASource, const std::string& AOutput, const TImportOptions& AOptions);

}  // namespace importer
