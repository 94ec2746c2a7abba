// What the window and the command-line tool show of a loaded font: the
// information lines and one shape-list entry per shape.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Font.h"

namespace shxfont {

// Number of decimal digits of AValue, 1 to 5.
int DigitCount(uint16_t AValue);

// The entry "%*d %s[%*d 0x%.4X] %s" for the shape at AIndex: the index in
// a field of AIndexWidth, the shape's number as one UTF-16 code unit
// (nothing for number 0), the number in a field of ANumberWidth, the
// number in hexadecimal, and the name.
std::u16string ShapeListEntry(const TShxShape& AShape, int AIndex, int AIndexWidth, int ANumberWidth);

// All entries of a font, in list order. Widths come from the count and the
// number of the last shape in the list.
std::vector<std::u16string> ShapeListEntries(const TShxFont& AFont);

// The information lines of a loaded font: "FontName: %s" (or "FontName"),
// or "Файл форм" for a shape library; "FontKind: %s"; then the numeric lines.
std::vector<std::u16string> FontInfoLines(const TShxFont& AFont);

// The lines shown while no font file is named: "FontName", "FontKind" and
// the numeric lines of the font as it stands.
std::vector<std::u16string> EmptyFontInfoLines(const TShxFont& AFont);

// "Above: %d", "Below: %d", "Modes: %d", and for a Unicode font
// "Encoding: %d" and "Type: %d".
std::vector<std::u16string> FontNumericLines(const TShxFont& AFont);

}  // namespace shxfont
