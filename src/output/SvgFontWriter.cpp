/*
 * Builds an SVG font as one string: a header with the metrics, an empty missing glyph half an em
 * wide, then one element for each glyph in the order given. The ink of the glyphs is measured
 * first, because the header carries the heights found from it. Coordinates pass through unflipped
 * and unscaled, as an SVG font has Y up like the glyphs.
 */
#include <cmath>
#include <cstdio>

#include "SvgWriter.h"

namespace output {

std::string PathData(const std::vector<TPolyline>& ALines) {
    std::string d;
    for (const TPolyline& line : ALines) {
        for (size_t i = 0; i < line.Points.size(); ++i) {
            // Tested on the whole path, not on the stroke, so a later stroke's M is also set apart
            // from the number before it.
            if (!d.empty()) d += ' ';
            d += i == 0 ? 'M' : 'L';
            d += FormatNumber(line.Points[i].X) + ' ' + FormatNumber(line.Points[i].Y);
        }
    }
    return d;
}

namespace {

// An XML id from the font's PostScript name: letters, digits, '-', '_'
// and '.', starting with a letter.
std::string FontId(const std::string& APostScriptName) {
    std::string id;
    for (char c : APostScriptName) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.';
        // Works byte by byte: a two-byte UTF-8 letter becomes two underscores.
        id += keep ? c : '_';
    }
    // "9pin" becomes "font-9pin", and an empty name "font-".
    if (id.empty() || !((id[0] >= 'A' && id[0] <= 'Z') || (id[0] >= 'a' && id[0] <= 'z'))) id = "font-" + id;
    return id;
}

}  // namespace

std::string SvgFontText(const TFontMetrics& AMetrics, const std::vector<TGlyph>& AGlyphs) {
    const std::string family = EscapeXml(AMetrics.Names.Family);
    const std::string halfEm = std::to_string(AMetrics.UnitsPerEm / 2);
    // One span per glyph under the same index, as InkOf takes both lists together.
    std::vector<TInkSpan> spans(AGlyphs.size());
    for (size_t i = 0; i < AGlyphs.size(); ++i)
        for (const TPolyline& line : AGlyphs[i].Lines) spans[i].Add(line.Points);
    const TGlyphInk ink = InkOf(AGlyphs, spans);
    std::string heights;
    // A height that was not found leaves its attribute out rather than claiming 0.
    if (ink.CapHeight) heights += " cap-height=\"" + std::to_string(std::lround(*ink.CapHeight)) + "\"";
    if (ink.XHeight) heights += " x-height=\"" + std::to_string(std::lround(*ink.XHeight)) + "\"";
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\">\n<defs>\n"
                      "<font id=\"" + FontId(AMetrics.Names.PostScriptName) + "\" horiz-adv-x=\"" + halfEm + "\">\n"
                      "<font-face font-family=\"" + family + "\" units-per-em=\"" +
                      std::to_string(AMetrics.UnitsPerEm) + "\" ascent=\"" + std::to_string(AMetrics.Ascender) +
                      "\" descent=\"" + std::to_string(AMetrics.Descender) + "\"" + heights + "/>\n"
                      "<missing-glyph horiz-adv-x=\"" + halfEm + "\"/>\n";
    for (const TGlyph& glyph : AGlyphs) {
        out += "<glyph";
        if (glyph.Character) {
            char reference[16];
            // A numeric reference needs no escaping even for '&' or '<'; the longest 32-bit value
            // takes 13 bytes with its terminator.
            std::snprintf(reference, sizeof reference, "&#x%X;", static_cast<unsigned>(glyph.Character));
            out += std::string(" unicode=\"") + reference + "\"";
        }
        // A glyph that ends left of its origin gets an advance of 0.
        out += " glyph-name=\"" + EscapeXml(glyph.Name) + "\" horiz-adv-x=\"" + FormatNumber(glyph.EndX > 0 ? glyph.EndX : 0) + "\" d=\"" +
               PathData(glyph.Lines) + "\"/>\n";
    }
    return out + "</font>\n</defs>\n</svg>\n";
}

}  // namespace output
