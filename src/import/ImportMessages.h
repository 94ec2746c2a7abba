// Every text the import shows, in one table; printf formats the compiler
// checks through FormatText.
#pragma once

#include <string>

namespace importer {

std::string FormatText(const char* AFormat, ...) __attribute__((format(printf, 1, 2)));

namespace msg {
inline constexpr const char* PathFault = "path data: %s at character %lu";
inline constexpr const char* CannotOpen = "%s: cannot be read as a font (%s)";
inline constexpr const char* UnknownSource = "%s: not a font this command reads (TrueType, OpenType, UFO or SVG font)";
inline constexpr const char* XmlFault = "%s: not well-formed XML";
inline constexpr const char* NoGlyphs = "%s: no glyph with a character to import";
inline constexpr const char* TooManyGlyphs = "%s: more than %lu glyphs";
inline constexpr const char* TooManyPoints = "%s: glyph '%s' has more than %lu points";
inline constexpr const char* BadNumber = "%s: %s is not a finite number";
inline constexpr const char* ComponentDepth = "%s: glyph '%s' nests its components deeper than %d";
inline constexpr const char* GlyphTooLong =
    "glyph '%s' (U+%04X) needs %d bytes, more than the %d a shape may hold: left out";
inline constexpr const char* GlyphCoarser =
    "glyph '%s' (U+%04X) fits the %d bytes a shape may hold only at a tolerance of %g units";
inline constexpr const char* GlyphTooWide = "glyph '%s' (U+%04X) reaches %g units from the origin, beyond what moves can reach";
inline constexpr const char* OutsideBmp = "%lu characters above U+FFFF have no shape number: left out";
inline constexpr const char* NotInCodePage = "%lu characters are not in %s: left out";
inline constexpr const char* CodePageNot8Bit = "--kind shapes needs an 8-bit code page; %s has two-byte codes";
inline constexpr const char* ShapesTooMany = "--kind shapes holds at most 255 characters; %lu were asked for";
inline constexpr const char* BigFontNeedsEncoding = "--kind bigfont needs --encoding (CP936, CP950, CP932, CP949, ...)";
inline constexpr const char* UnknownCodePage = "code page '%s' is not known";
inline constexpr const char* AboveTooSmall = "--above %d leaves the capitals of '%s' below one unit";
inline constexpr const char* CodePageGapSpace = "glyph '%s' (U+%04X): no code in %s";
}  // namespace msg

}  // namespace importer
