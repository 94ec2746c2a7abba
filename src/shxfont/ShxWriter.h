// The .shx writer: a font compiled into the shapes layout or the Unicode
// font layout, byte for byte as the reader expects them.
#pragma once

#include <string>

#include "Font.h"

namespace shxfont {

// The compiled file's bytes for AFont in the layout of AKind: fkShpFont
// gives "AutoCAD-86 shapes 1.1", fkUniFont "AutoCAD-86 unifont 1.0".
// Record lengths are computed from the names and code bytes; the shapes'
// BytesCount is not consulted. Raises EShxError for another kind, for a
// font with nothing to write, and for a font or a shape that the layout
// cannot hold.
std::string ShxFileBytes(const TShxFont& AFont, TShxFontKind AKind);

}  // namespace shxfont
