// Every text the import shows, in one table; printf formats the compiler
// checks through the library's FormatMessage.
#pragma once

#include <string>

#include "Errors.h"

namespace importer {

using shxfont::FormatMessage;

namespace msg {
inline constexpr const char* PathFault = "path data: %s at character %lu";
// The second %s is the reason, such as FreeType's own error text.
inline constexpr const char* CannotOpen = "%s: cannot be read as a font (%s)";
inline constexpr const char* XmlFault = "%s: not well-formed XML";
inline constexpr const char* NoGlyphs = "%s: no glyph with a character to import";
// %lu takes an unsigned long, so callers must cast their size_t limits; the same holds for the
// point limit below.
inline constexpr const char* TooManyGlyphs = "%s: more than %lu glyphs";
inline constexpr const char* TooManyPoints = "%s: glyph '%s' has more than %lu points";
inline constexpr const char* BadNumber = "%s: %s is not a finite number";
inline constexpr const char* ComponentDepth = "%s: glyph '%s' nests its components deeper than %d";
// Takes name, character, bytes needed and limit, in that order, the last two cast to int.
inline constexpr const char* GlyphTooLong =
    "glyph '%s' (U+%04X) needs %d bytes, more than the %d a shape may hold: left out";
// The tolerance is in the source's font units, not shape units.
inline constexpr const char* GlyphCoarser =
    "glyph '%s' (U+%04X) fits the %d bytes a shape may hold only at a tolerance of %g units";
inline constexpr const char* GlyphTooWide = "glyph '%s' (U+%04X) reaches %g units from the origin, beyond what moves can reach";
// Names no glyph because it reads as a clause inside GlyphFailed: "glyph 'A' (U+0041): its curves
// need more points than a glyph may have: left out".
inline constexpr const char* GlyphTooManySamples = "its curves need more points than a glyph may have";
inline constexpr const char* GlyphFailed = "glyph '%s' (U+%04X): %s: left out";
inline constexpr const char* OutsideBmp = "%lu characters above U+FFFF have no shape number: left out";
inline constexpr const char* NotInCodePage = "%lu characters are not in %s: left out";
// Raised as it stands, without FormatMessage, so it can take no arguments.
inline constexpr const char* BigFontNeedsEncoding = "--kind bigfont needs --encoding (CP936, CP950, CP932, CP949, ...)";
inline constexpr const char* UnknownCodePage = "code page '%s' is not known";
}  // namespace msg

}  // namespace importer
