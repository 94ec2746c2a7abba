// The readers of the fonts the import takes in.
#pragma once

#include <string>

#include "SourceFont.h"

namespace importer {

// TrueType and OpenType (CFF outlines too), through FreeType: every glyph
// the Unicode character map reaches, in font units.
TSourceFont ReadOutlineFont(const std::string& AFileName, const TCharRanges& AChars);

// A UFO font source (a folder): the default layer's glyphs with a Unicode
// value, components drawn in; open contours (a first point of type
// "move") stay open.
TSourceFont ReadUfo(const std::string& AFolder, const TCharRanges& AChars);

// An SVG font: the glyphs of its first <font> element that stand for one
// character, their path data in font units (Y up).
TSourceFont ReadSvgFont(const std::string& AFileName, const TCharRanges& AChars);

// The same from the file's text, for tests and the fuzz target.
TSourceFont ParseSvgFont(const std::string& AText, const std::string& AName, const TCharRanges& AChars);

// Chooses the reader by what the file is: a folder is a UFO, a file that
// starts as XML an SVG font, any other a font for FreeType.
TSourceFont ReadSourceFont(const std::string& APath, const TCharRanges& AChars);

}  // namespace importer
