/*
 * Turns a loaded font into UTF-16 text: one list entry per shape, and information lines for the
 * font as a whole. ShapeListEntries works out the column widths once and passes them to a
 * per-shape formatter, chosen by whether the font is a big font. FontInfoLines puts a heading
 * before the output of FontNumericLines and, for a big font, adds BigFontInfoLines. Nothing here
 * keeps state or changes the font, so the calls need no order.
 */
#include "FontInfo.h"

#include <algorithm>
#include <cstdio>

#include "CodePage.h"
#include "Errors.h"
#include "Messages.h"
#include "Text.h"

namespace shxfont {

namespace {

// Widens byte by byte without decoding, so it suits ASCII only; text that may hold other
// characters goes through Utf8ToUtf16 instead.
std::u16string Ascii(const std::string& AText) { return std::u16string(AText.begin(), AText.end()); }

}  // namespace

int DigitCount(uint16_t AValue) {
    if (AValue < 10) return 1;
    if (AValue < 100) return 2;
    if (AValue < 1000) return 3;
    if (AValue < 10000) return 4;
    return 5;
}

std::u16string ShapeListEntry(const TShxShape& AShape, int AIndex, int AIndexWidth, int ANumberWidth) {
    const uint16_t number = AShape.Number();
    // With index 3, widths 2 and 3, and number 65, the entry becomes " 3 A[ 65 0x0041] " followed
    // by the name.
    std::u16string entry = Ascii(FormatMessage("%*d ", AIndexWidth, AIndex));
    // Number 0 would put a NUL inside the string, which ends the text early for a reader of C
    // strings.
    if (number != 0) entry += static_cast<char16_t>(number);
    entry += Ascii(FormatMessage("[%*d 0x%.4X] ", ANumberWidth, number, number));
    entry += AShape.Name();
    return entry;
}

std::u16string BigFontShapeListEntry(const TShxShape& AShape, int AIndex, int AIndexWidth, int ANumberWidth,
                                     const std::string& ACodePage) {
    const uint16_t number = AShape.Number();
    std::u16string entry = Ascii(FormatMessage("%*d ", AIndexWidth, AIndex));
    // Without a code page c is 0, which the range test below rejects, so the entry shows the
    // number but no character.
    const char32_t c = ACodePage.empty() ? 0 : CodeToChar(number, ACodePage);
    if (c >= 0x20 && c != 0x7F && c <= 0x10FFFF) AppendUtf16(entry, c);
    entry += Ascii(FormatMessage("[%*d 0x%.4X] ", ANumberWidth, number, number));
    entry += AShape.Name();
    return entry;
}

std::vector<std::u16string> ShapeListEntries(const TShxFont& AFont) {
    std::vector<std::u16string> entries;
    const int count = AFont.Count();
    // An empty font must leave here: count - 1 would be -1, giving a width of 5 and a request for
    // shape -1.
    if (count == 0) return entries;
    entries.reserve(static_cast<size_t>(count));
    // The widest index is count - 1, not count: ten shapes end at index 9 and need one column.
    const int indexWidth = DigitCount(static_cast<uint16_t>(count - 1));
    const int numberWidth = DigitCount(AFont.GetShape(count - 1)->Number());
    if (AFont.FontKind() == fkBigFont) {
        // A big font's list is in record order: the widest number is not
        // the last one.
        uint16_t largest = 0;
        // For numbers 40000 then 33, the last would give width 2, the largest gives 5.
        for (int i = 0; i < count; ++i) largest = std::max(largest, AFont.GetShape(i)->Number());
        const int width = DigitCount(largest);
        const std::string codePage = CodePageOfFont(AFont);
        for (int i = 0; i < count; ++i)
            entries.push_back(BigFontShapeListEntry(*AFont.GetShape(i), i, indexWidth, width, codePage));
        return entries;
    }
    for (int i = 0; i < count; ++i) entries.push_back(ShapeListEntry(*AFont.GetShape(i), i, indexWidth, numberWidth));
    return entries;
}

std::vector<std::u16string> FontNumericLines(const TShxFont& AFont) {
    std::vector<std::u16string> lines = {
        Ascii(FormatMessage("Above: %d", AFont.Above())),
        Ascii(FormatMessage("Below: %d", AFont.Below())),
        Ascii(FormatMessage("Modes: %d", AFont.Modes())),
    };
    if (AFont.FontKind() == fkUniFont) {
        lines.push_back(Ascii(FormatMessage("Encoding: %d", AFont.UniEncoding())));
        lines.push_back(Ascii(FormatMessage("Type: %d", AFont.UniType())));
    }
    return lines;
}

std::vector<std::u16string> FontInfoLines(const TShxFont& AFont) {
    std::vector<std::u16string> lines;
    if (!AFont.IsFont())
        lines.push_back(Utf8ToUtf16(msg::ShapeLibrary));
    else if (AFont.FontName().empty())
        lines.push_back(u"FontName");
    else
        lines.push_back(u"FontName: " + AFont.DisplayName());
    lines.push_back(u"FontKind: " + Utf8ToUtf16(FontKindToStr(AFont.FontKind())));
    for (auto& line : FontNumericLines(AFont)) lines.push_back(std::move(line));
    if (AFont.FontKind() == fkBigFont)
        for (auto& line : BigFontInfoLines(AFont)) lines.push_back(std::move(line));
    return lines;
}

std::vector<std::u16string> BigFontInfoLines(const TShxFont& AFont) {
    std::string ranges = "Ranges:";
    // The text still ends in ':' only before the first range, so commas go between ranges: 81 to
    // 9F, then E0 alone, gives "Ranges: 81-9F, E0".
    for (const TEscapeRange& range : AFont.EscapeRanges())
        ranges += FormatMessage(range.First == range.Last ? "%s %.2X" : "%s %.2X-%.2X", ranges.back() == ':' ? "" : ",",
                                range.First, range.Last);
    const std::string codePage = CodePageOfFont(AFont);
    return {
        Ascii(ranges),
        Ascii(AFont.IsExtended()
                  ? FormatMessage("Extended: character height %d, width %d", AFont.CharHeight(), AFont.CharWidth())
                  : std::string("Extended: no")),
        Ascii(FormatMessage("IndexSize: %d", AFont.IndexSize())),
        Ascii("CodePage: " + (codePage.empty() ? std::string("unknown") : codePage)),
    };
}

std::vector<std::u16string> EmptyFontInfoLines(const TShxFont& AFont) {
    std::vector<std::u16string> lines = {u"FontName", u"FontKind"};
    for (auto& line : FontNumericLines(AFont)) lines.push_back(std::move(line));
    return lines;
}

}  // namespace shxfont
