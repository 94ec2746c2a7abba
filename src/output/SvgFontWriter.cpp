#include <cstdio>

#include "SvgWriter.h"

namespace output {

std::string PathData(const std::vector<TPolyline>& ALines) {
    std::string d;
    for (const TPolyline& line : ALines) {
        for (size_t i = 0; i < line.Points.size(); ++i) {
            if (!d.empty()) d += ' ';
            d += i == 0 ? 'M' : 'L';
            d += FormatNumber(line.Points[i].X) + ' ' + FormatNumber(line.Points[i].Y);
        }
    }
    return d;
}

std::string SvgFontText(const TFontMetrics& AMetrics, const std::vector<TGlyph>& AGlyphs) {
    const std::string family = EscapeXml(AMetrics.FamilyName);
    const std::string halfEm = std::to_string(AMetrics.UnitsPerEm / 2);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\">\r\n<defs>\r\n"
                      "<font id=\"font\" horiz-adv-x=\"" + halfEm + "\">\r\n"
                      "<font-face font-family=\"" + family + "\" units-per-em=\"" +
                      std::to_string(AMetrics.UnitsPerEm) + "\" ascent=\"" + std::to_string(AMetrics.Ascender) +
                      "\" descent=\"" + std::to_string(AMetrics.Descender) + "\"/>\r\n"
                      "<missing-glyph horiz-adv-x=\"" + halfEm + "\"/>\r\n";
    for (const TGlyph& glyph : AGlyphs) {
        out += "<glyph";
        if (glyph.Character) {
            char reference[16];
            std::snprintf(reference, sizeof reference, "&#x%X;", static_cast<unsigned>(glyph.Character));
            out += std::string(" unicode=\"") + reference + "\"";
        }
        out += " glyph-name=\"" + EscapeXml(glyph.Name) + "\" horiz-adv-x=\"" + FormatNumber(glyph.EndX > 0 ? glyph.EndX : 0) + "\" d=\"" +
               PathData(glyph.Lines) + "\"/>\r\n";
    }
    return out + "</font>\r\n</defs>\r\n</svg>\r\n";
}

}  // namespace output
