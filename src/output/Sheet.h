// Specimen sheets: a printable grid of every glyph of a font with its
// number and character, headed by the font's information.
#pragma once

#include <string>

#include "Font.h"

namespace output {

struct TSheetOptions {
    int Columns = 0;       // 0: as many cells of CellMm as the width takes
    double CellMm = 0;     // 0: the default cell, or the width shared by Columns
    shxfont::TShxFont* BigFont = nullptr;  // a second font whose glyphs follow
};

// Writes the sheet; the format comes from APath's extension: .pdf (A4
// pages), .svg or .png (one tall sheet). The file is replaced only when it
// is complete. Raises shxfont::EShxError on failure.
void WriteSheet(shxfont::TShxFont& AFont, const std::string& APath, const TSheetOptions& AOptions);

}  // namespace output
