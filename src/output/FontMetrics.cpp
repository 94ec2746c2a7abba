/*
 * Derives font-wide measures from a shape font and its drawn points, and formats numbers and text
 * for output. MetricsOf sets the scale; TInkSpan::Add gathers one glyph's vertical reach, and
 * InkOf merges the spans, matching glyph to span by index.
 */
#include "FontMetrics.h"

#include <charconv>
#include <cmath>

#include "Text.h"

namespace output {

TFontMetrics MetricsOf(const shxfont::TShxFont& AFont) {
    TFontMetrics metrics;
    const int above = AFont.Above() ? AFont.Above() : 1;
    const int em = above + AFont.Below();
    // Division rounding up: 21 above and 7 below give em 28, scale 1027 / 28 = 36 and 1008 units
    // per em.
    metrics.UnitsPerShapeUnit = (1000 + em - 1) / em;
    metrics.UnitsPerEm = em * metrics.UnitsPerShapeUnit;
    metrics.Ascender = above * metrics.UnitsPerShapeUnit;
    metrics.Descender = -AFont.Below() * metrics.UnitsPerShapeUnit;
    return metrics;
}

void TInkSpan::Add(const std::vector<TPointD>& APoints) {
    for (const TPointD& p : APoints) {
        // The first point replaces the initial 0, so a glyph wholly above the baseline keeps a
        // Bottom above 0.
        Top = Any ? std::fmax(Top, p.Y) : p.Y;
        Bottom = Any ? std::fmin(Bottom, p.Y) : p.Y;
        Any = true;
    }
}

TGlyphInk InkOf(const std::vector<TGlyph>& AGlyphs, const std::vector<TInkSpan>& ASpans) {
    TGlyphInk ink;
    std::optional<double> capitals;
    for (size_t i = 0; i < AGlyphs.size() && i < ASpans.size(); ++i) {
        const char32_t c = AGlyphs[i].Character;
        const TInkSpan& span = ASpans[i];
        if (!c || !span.Any) continue;
        // Unlike a span, this total starts at 0, so it always includes the baseline.
        ink.Top = std::fmax(ink.Top, span.Top);
        ink.Bottom = std::fmin(ink.Bottom, span.Bottom);
        if (c == U'H') ink.CapHeight = span.Top;
        if (c == U'x') ink.XHeight = span.Top;
        if (c >= U'A' && c <= U'Z') capitals = std::fmax(capitals.value_or(span.Top), span.Top);
    }
    if (!ink.CapHeight) ink.CapHeight = capitals;
    return ink;
}

void AppendNumber(std::string& AOut, double AValue) {
    if (AValue == 0) {
        AOut += '0';
        return;
    }
    char text[32];
    // to_chars writes no terminating zero, so the text's end comes from result.ptr.
    const auto result = std::to_chars(text, text + sizeof text, AValue);
    AOut.append(text, result.ptr);
}

std::string FormatNumber(double AValue) {
    std::string text;
    AppendNumber(text, AValue);
    return text;
}

std::string EscapeXml(const std::string& AUtf8) {
    std::string out;
    out.reserve(AUtf8.size());
    for (char c : AUtf8) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default:
                // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is
                // signed and be replaced as control characters.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                    out += "\xEF\xBF\xBD";
                else
                    out += c;
        }
    }
    return out;
}

}  // namespace output
