// The fonts made from the Hershey data: the recipes of the sample fonts
// and the plain conversion of one .jhf font.
#pragma once

#include <string>
#include <vector>

#include "Jhf.h"
#include "ShpFile.h"

namespace hershey {

// The Hershey fonts' frame: the baseline lies at Y = 9, capitals reach up
// 21 units from it and descenders 7 below it.
inline constexpr int kBaseline = 9;
inline constexpr int kAbove = 21;
inline constexpr int kBelow = 7;
// The line feed drops a full body height.
inline constexpr int kLineSpacing = 32;

// One text font: the line feed shape 10 and glyph i as shape AFirst + i.
// Raises std::runtime_error when the numbers would pass 65535 or take 10.
TFontDef TextFont(const std::vector<TGlyph>& AGlyphs, std::string AName, int AFirst, bool AUnicode);

struct TSampleFile {
    std::string FileName;  // the .shp file's name
    TFontDef Font;
};

// The sample fonts, from the .jhf files in AHersheyDir:
// - hershey-simplex: the simplex Roman letters 32 to 126, shapes layout;
// - hershey-unicode: complex Roman and Cyrillic at their Unicode numbers,
//   the accented Latin-1 letters built from a letter and an accent;
// - hershey-symbols: a shape library of symbols numbered from 200;
// - hershey-bigfont: a Shift-JIS big font of full-width Latin, Greek and
//   Cyrillic letters and punctuation;
// - hershey-extfont: an extended big font of squared unit signs drawn
//   from letter primitives.
std::vector<TSampleFile> SampleFonts(const std::string& AHersheyDir);

}  // namespace hershey
