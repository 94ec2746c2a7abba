#include "FontMetrics.h"

#include <charconv>

#include "Text.h"

namespace output {

TFontMetrics MetricsOf(const shxfont::TShxFont& AFont) {
    TFontMetrics metrics;
    const int above = AFont.Above() ? AFont.Above() : 1;
    const int em = above + AFont.Below();
    metrics.UnitsPerShapeUnit = (1000 + em - 1) / em;
    metrics.UnitsPerEm = em * metrics.UnitsPerShapeUnit;
    metrics.Ascender = above * metrics.UnitsPerShapeUnit;
    metrics.Descender = -AFont.Below() * metrics.UnitsPerShapeUnit;
    metrics.FamilyName = shxfont::Utf16ToUtf8(AFont.DisplayName(), true);
    if (metrics.FamilyName.find_first_not_of(' ') == std::string::npos) {
        std::string name = AFont.FontFileName();
        if (const size_t slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
        if (const size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.erase(dot);
        metrics.FamilyName = shxfont::Utf16ToUtf8(shxfont::Utf8ToUtf16(name), true);
    }
    if (metrics.FamilyName.empty()) metrics.FamilyName = "Untitled";
    return metrics;
}

std::string FormatNumber(double AValue) {
    if (AValue == 0) return "0";
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, AValue);
    return std::string(text, result.ptr);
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
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                    out += "\xEF\xBF\xBD";
                else
                    out += c;
        }
    }
    return out;
}

}  // namespace output
