// Specimen sheets: a printable grid of every glyph of a font with its
// number and character, headed by the font's information.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Font.h"

namespace output {

// The code page a big font's codes are read in for their characters: its
// own, or "" when it has none that iconv knows; "" for other fonts.
std::string CharacterCodePage(const shxfont::TShxFont& AFont);

// A font's kind in the words of the sheets and the glyph map: "Shapes",
// "Unicode", "Big font" ("Unknown" for a font never read).
const char* FontKindWords(shxfont::TShxFontKind AKind);

// A shape's number as a sheet and the glyph map show it: "U+0416" in a
// Unicode font, "0x8140" or "0x41" in a big font, "65 0x41" otherwise.
std::string NumberLabel(const shxfont::TShxFont& AFont, uint16_t ANumber);

// The character a shape stands for on a sheet and in the glyph map, 0 for
// none: a Unicode font's number; a shapes font's numbers 1 to 255 through
// Windows-1252, larger ones the character of the number (as text draws
// them); a big font's code in ACodePage (CharacterCodePage), its one-byte
// codes the code page lacks as themselves; none in a shape library. Control
// characters, surrogates and non-characters stand for none.
char32_t LabelCharacter(const shxfont::TShxFont& AFont, uint16_t ANumber, const std::string& ACodePage);

struct TSheetOptions {
    int Columns = 0;       // 0: as many cells of CellMm as the width takes
    double CellMm = 0;     // 0: the default cell, or the width shared by Columns
    shxfont::TShxFont* BigFont = nullptr;  // a second font whose glyphs follow
    // Arcs on paper want more segments than a window's default: the fonts
    // draw at this smoothness for the sheet, and get their own back after.
    int32_t Smoothness = 36;
};

// Writes the sheet; the format comes from APath's extension: .pdf (A4
// pages), .svg or .png (one tall sheet). A PNG too tall for one image even
// at a lowered resolution is written as pages beside it instead, "x.png"
// as "x-1.png", "x-2.png"... AFiles, when given, receives the names of the
// files written. Each file is replaced only when it is complete. Raises
// shxfont::EShxError on failure. A glyph that fails to draw shows its
// message in its cell; the count of such glyphs is returned.
int WriteSheet(shxfont::TShxFont& AFont, const std::string& APath, const TSheetOptions& AOptions,
               std::vector<std::string>* AFiles = nullptr);

}  // namespace output
