// The .shx writer: a font compiled into the shapes layout or the Unicode
// font layout, byte for byte as the reader expects them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Font.h"

namespace shxfont {

// The compiled file's bytes for AFont in the layout of AKind: fkShpFont
// gives "AutoCAD-86 shapes 1.1", fkUniFont "AutoCAD-86 unifont 1.0".
// Record lengths are computed from the names and code bytes; the shapes'
// BytesCount is not consulted. Raises EShxError for another kind, for a
// font with nothing to write, and for a font or a shape that the layout
// cannot hold.
std::string ShxFileBytes(const TShxFont& AFont, TShxFontKind AKind);

// The compiled file's bytes for AFont in the big-font layout ("AutoCAD-86
// bigfont 1.0"): the font record first (FontRecord, or one made from the
// header values), then the shapes in list order. The index has
// IndexSize() slots when that leaves one free, otherwise
// BigFontSlotsFor(the record count); each record sits at its number's
// home slot or the first free slot after it, in record order, so that
// readers that look numbers up by the hash find every shape.
std::string BigFontFileBytes(const TShxFont& AFont);

// A big font's font record after its name: FontRecord, or for a font
// without one a record made from the header values (an extended font's
// from its character height and width).
std::vector<uint8_t> BigFontRecordBytes(const TShxFont& AFont);

// The index size a big font source asks for with its character estimate:
// the smallest prime not below 1.4 times it (at most 65521).
uint16_t BigFontSlotsFor(unsigned AEstimate);
// The smallest estimate that asks for ASlots slots; when none does (ASlots
// not prime), the smallest that asks for what the nearest estimate asks.
unsigned BigFontEstimateFor(uint16_t ASlots);

}  // namespace shxfont
