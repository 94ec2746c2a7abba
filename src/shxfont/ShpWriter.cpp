// The whole font written as .shp source text.
#include <charconv>

#include "AtomicFile.h"
#include "Definition.h"
#include "Font.h"
#include "ShxWriter.h"
#include "Text.h"

namespace shxfont {

namespace {

void AppendLine(std::string& AOut, std::string_view ALine) {
    AOut += ALine;
    AOut += "\r\n";
}

void AppendNumber(std::string& AOut, unsigned AValue) {
    char buffer[16];
    AOut.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, AValue).ptr);
}

void AppendHexByte(std::string& AOut, unsigned AValue) {
    static const char digits[] = "0123456789ABCDEF";
    AOut += '0';
    if (AValue > 0xFF) AOut += digits[(AValue >> 12) & 15], AOut += digits[(AValue >> 8) & 15];
    AOut += digits[(AValue >> 4) & 15];
    AOut += digits[AValue & 15];
}

}  // namespace

std::u16string TShxFont::ShpHeaderName() const {
    // A local folder means nothing in another place: the file's base name
    // without extension names the font there.
    if (FFontFileName.empty() || FFontName != Utf8ToUtf16(WithoutExtension(FFontFileName))) return FFontName;
    const size_t slash = FFontName.find_last_of(u'/');
    return slash == std::u16string::npos ? FFontName : FFontName.substr(slash + 1);
}

// A big font's source begins with "*BIGFONT estimate,ranges,first,last...",
// the estimate giving back the index size, then the font record as it
// stands in the file.
void TShxFont::AppendBigFontHeader(std::string& AOut) const {
    AOut += "*BIGFONT ";
    AppendNumber(AOut, BigFontEstimateFor(FIndexSize));
    AOut += ',';
    AppendNumber(AOut, static_cast<unsigned>(FEscapeRanges.size()));
    for (const TEscapeRange& range : FEscapeRanges) {
        AOut += ',';
        AppendHexByte(AOut, range.First);
        AOut += ',';
        AppendHexByte(AOut, range.Last);
    }
    AOut += "\r\n";
    const std::vector<uint8_t> record = BigFontRecordBytes(*this);
    AOut += "*0,";
    AppendNumber(AOut, static_cast<unsigned>(record.size()));
    AOut += ',';
    AppendLine(AOut, EncodeShpName(ShpHeaderName()));
    for (size_t i = 0; i < record.size(); ++i) {
        if (i > 0) AOut += ',';
        AppendNumber(AOut, record[i]);
    }
    AOut += "\r\n";
}

std::string TShxFont::GetShpFileText() {
    const bool shapes = FFontKind == fkShpFont;
    // Room for the usual text, about four characters per code byte, so
    // that the text is not copied while it grows.
    size_t estimate = 64 + FFontName.size();
    for (int i = 0; i < Count(); ++i) estimate += 24 + Shape(i)->Name().size() + 4u * Shape(i)->GlyphLength();
    std::string text;
    text.reserve(estimate);
    if (FFontKind == fkBigFont) {
        AppendBigFontHeader(text);
    } else if (!shapes || FIsFont) {
        // A shape library had no header shape, and gets none: read back, it
        // is a library again.
        AppendLine(text, (shapes ? "*0,4," : "*UNIFONT,6,") + EncodeShpName(ShpHeaderName()));
        const uint8_t values[] = {FHeader.Above, FHeader.Below, FHeader.Modes, FHeader.UniEncoding, FHeader.UniType};
        for (size_t i = 0; i < (shapes ? 3u : 5u); ++i) {
            AppendNumber(text, values[i]);
            text += ',';
        }
        AppendLine(text, "0");
    }
    // Every definition is one item followed by a line end, its own breaks
    // included; the empty item after them ends the file.
    for (int i = 0; i < Count(); ++i) {
        Shape(i)->AppendGlyphDefinition(text, FMaxStrLen);
        text += "\r\n";
    }
    AppendLine(text, "");
    return text;
}

void TShxFont::ExportToShpFile(const std::string& AFileName) {
    if (Count() < 1) return;
    // All text exists before the file is touched: a truncated shape raises
    // here and leaves any old file alone.
    const std::string text = GetShpFileText();
    WriteFileAtomically(AFileName, text);
}

}  // namespace shxfont
