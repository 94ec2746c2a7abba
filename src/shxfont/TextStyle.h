// Text as a drawing holds it: a text style (height, width factor, slant,
// mirrors, vertical text; a primary font and a big font), the special
// codes drafters type (%%c, %%d, %%p, %%u, ...), and the placement of one
// line (left, centre, right, middle, aligned and fit between two points).
// Beside DrawText, which draws code units as shape numbers and nothing more.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Canvas.h"
#include "Font.h"

namespace shxfont {

struct TTextStyle {
    TShxFont* Font = nullptr;     // the primary font; a big font here draws the text alone
    TShxFont* BigFont = nullptr;  // looked in first, for its code page's codes
    // The big font's code page; without one, CodePageOfFont's.
    std::optional<std::string> BigFontCodePage;
    // A shapes font's numbering; "" numbers a character by itself (as DrawText).
    std::string FontCodePage;
    // What a font's Above (an extended big font's character height)
    // measures, in the drawing's units: each font is scaled by its own.
    double Height = 1;
    double WidthFactor = 1;
    double ObliqueDegrees = 0;  // the slant of the verticals, to the right
    bool Backwards = false;     // mirrored left to right
    bool UpsideDown = false;    // mirrored about the baseline
    bool Vertical = false;      // characters stacked downwards
};

enum class TTextAlign : uint8_t {
    Left,     // the insertion point starts the baseline
    Center,   // ... is the baseline's middle
    Right,    // ... ends the baseline
    Middle,   // ... is the centre of the ink
    Aligned,  // the baseline runs between the two points, the height scaled with the width
    Fit,      // the same at the style's height: only the width factor changes
};

struct TTextPlacement {
    TTextAlign Align = TTextAlign::Left;
    double X = 0, Y = 0;      // the insertion point: the first point of aligned and fit
    double ToX = 0, ToY = 0;  // the second point of aligned and fit
};

// A styled text as drawn, in the drawing's coordinates.
struct TTextMetrics {
    TBox Ink;             // the lines drawn, underlines included; empty without ink
    bool HasInk = false;
    double StartX = 0, StartY = 0;  // where the pen started
    double EndX = 0, EndY = 0;      // where the pen ended: where more text goes on
    // The pen's way in the text's own frame: width factor and slant
    // applied, before placement and mirrors.
    double AdvanceX = 0, AdvanceY = 0;
    double Height = 0, WidthFactor = 0;  // as drawn: aligned and fit change them
};

// The pieces of a text with its special codes read: runs of text (which
// may still hold "\U+XXXX" and "\M+cXXXX"), the symbols of %%c (diameter),
// %%d (degree) and %%p (plus or minus), a character by its number
// (%%nnn), and the toggles of %%u (underline) and %%o (overline). %%% is
// a '%' of the run; letters of the codes in either case; any other %% is
// text as it stands.
struct TTextPiece {
    enum TKind : uint8_t { tpRun, tpSymbol, tpNumber, tpUnderline, tpOverline };
    TKind Kind = tpRun;
    std::u16string Text;  // tpRun
    char16_t Symbol = 0;  // tpSymbol: 'c', 'd' or 'p'
    uint16_t Number = 0;  // tpNumber: 0 to 999
    bool operator==(const TTextPiece&) const = default;
};
std::vector<TTextPiece> ReadSpecialCodes(std::u16string_view AText);

// The numbers a font draws a symbol by, in the order they are tried: a
// shapes font's own 127 (degree), 128 (plus or minus), 129 (diameter)
// first, then the symbol's characters (U+00B0; U+00B1; U+2205, U+2300,
// U+00D8); a Unicode font the characters first, then those numbers.
std::vector<uint32_t> SymbolNumbers(const TShxFont& AFont, char16_t ASymbol);

// Draws the text on ACanvas (its mapping in force, coordinates in its
// logical units) and returns what was drawn. Each character is drawn from
// the big font when it has its code, else from the primary font, else as
// the primary font's '?' (the big font's without a primary). The fonts'
// Scale is left as it was. Raises EShxError for a style out of range and
// for the interpreter's errors.
TTextMetrics DrawStyledText(TCanvas* ACanvas, const TTextStyle& AStyle, std::u16string_view AText,
                            const TTextPlacement& APlacement = {});
// The same without a surface: the metrics alone.
TTextMetrics MeasureStyledText(const TTextStyle& AStyle, std::u16string_view AText,
                               const TTextPlacement& APlacement = {});

}  // namespace shxfont
