// The texts of the output writers, in one place.
#pragma once

namespace output::msg {

inline constexpr const char* ShapeCannotBeDrawn = "Shape %u (%s) cannot be drawn: %s";
// The package name fills both the third and the fourth %s, since a plain %s cannot reuse an
// argument.
inline constexpr const char* ToolNotInstalled =
    "Cannot write \"%s\": %s is not installed (Debian package %s: apt install %s)";
// The last %s follows the bracket directly, so text passed there must bring its own separator; an
// empty string ends the message cleanly.
inline constexpr const char* ToolFailed = "Cannot write \"%s\": %s failed (%s)%s";
inline constexpr const char* ToolNotStarted = "Cannot write \"%s\": %s could not be started: %s";
inline constexpr const char* ToolWroteNothing = "Cannot write \"%s\": %s wrote no font";
inline constexpr const char* NotAUfoFolder = "Cannot write \"%s\": it exists and is not a UFO folder";
inline constexpr const char* FolderError = "Cannot write \"%s\": %s";
inline constexpr const char* UnknownFormat = "Cannot write \"%s\": the name must end in .ufo, .otf, .ttf, .svg or .dxf";
// %lld reads a long long, so a limit of another type needs a cast.
inline constexpr const char* TooManyPoints =
    "Too much to convert: by shape %u the glyphs hold more than %lld points";
inline constexpr const char* NoGlyphs = "Nothing to convert: the font has no shape to draw";
inline constexpr const char* EncodingForUnicode = "--encoding does not apply to a Unicode font: its shapes are numbered by code point";
inline constexpr const char* UnknownEncoding = "Unknown encoding \"%s\"";
inline constexpr const char* TextNeedsDxf = "--text applies to .dxf output only";
inline constexpr const char* SheetNeedsSvg = "--sheet applies to .svg output only";
inline constexpr const char* OutlineOptionsNeedAFont = "--style, --weight and --bearing apply to .ufo, .otf and .ttf output only";
inline constexpr const char* FamilyNeedsAFont = "--family applies to .ufo, .otf, .ttf and .svg output only";
inline constexpr const char* NotABigFont = "\"%s\" is not a big font";

// Specimen sheets
inline constexpr const char* SheetUnknownFormat = "Unknown Sheet Format \"%s\": use .pdf, .svg or .png!";
// A size of 0 selects the default and never gets here; NaN does, because MakeLayout negates the
// in-range test.
inline constexpr const char* SheetCellOutOfRange = "Sheet Cell %g mm Outside %g..%g mm!";
// Raised for a negative count, or when the columns alone set the cell: 186 mm / 47 is 3.96, under
// the 4 mm minimum, while 46 columns pass.
inline constexpr const char* SheetColumnsOutOfRange = "Sheet Columns %d Leave No Room for a Cell!";
// PDF only, as the other formats widen the page: 13 columns of 15 mm need 195 of 186 mm.
inline constexpr const char* SheetTooWide = "Sheet Grid %g mm Wider Than the Page's %g mm!";
// Height alone is split into pages; this is for a width past 32767 pixels at 75 dpi, or a page
// without room for one row.
inline constexpr const char* SheetTooLargeForPng = "Sheet \"%s\" Too Large for a PNG: write a PDF or SVG!";
inline constexpr const char* SheetPngPages = "Sheet \"%s\" too tall for one image: written as %zu pages, %s to %s\n";
inline constexpr const char* SheetPagesNotToStdout = "A PNG sheet of %zu pages cannot go to the standard output: name a file";
inline constexpr const char* SheetGlyphsFailed = "Sheet \"%s\" written; %d glyph(s) failed to draw, their cells say why";
// Raised while the bytes are still in memory, before WriteSheet writes its first file.
inline constexpr const char* SheetCairoError = "Error Drawing Sheet \"%s\": %s!";

}  // namespace output::msg
