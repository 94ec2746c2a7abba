#include "GlyphSet.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "CodePage.h"
#include "Errors.h"
#include "OutputMessages.h"
#include "Text.h"
#include "WorkAllowance.h"

namespace output {

namespace {

std::string CharacterName(char32_t AChar) {
    char name[16];
    std::snprintf(name, sizeof name, AChar <= 0xFFFF ? "uni%04X" : "u%05X", static_cast<unsigned>(AChar));
    return name;
}

// The shape's own name as a glyph name: letters, digits, '_' and '.', not
// starting with a digit or '.', at most 40 characters; "" when nothing of
// it is left.
std::string NameFromShape(const std::u16string& AName) {
    std::string name;
    for (char16_t c : AName) {
        if (name.size() == 40) break;
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                          c == '.';
        name += keep ? static_cast<char>(c) : '_';
    }
    if (!name.empty() && ((name[0] >= '0' && name[0] <= '9') || name[0] == '.')) name = "shape_" + name;
    if (name.find_first_not_of('_') == std::string::npos) return "";
    return name;
}

std::string UniqueName(std::string AName, uint16_t ANumber, std::set<std::string>& ATaken) {
    if (AName.empty()) AName = "shape" + std::to_string(ANumber);
    std::string name = AName;
    for (int n = 1; !ATaken.insert(name).second; ++n) name = AName + "." + std::to_string(n);
    return name;
}

}  // namespace

bool IsCharacter(char32_t AChar) {
    if (AChar < 0x20 || (AChar >= 0x7F && AChar <= 0x9F)) return false;  // control characters
    if (AChar >= 0xD800 && AChar <= 0xDFFF) return false;                 // surrogates
    if ((AChar & 0xFFFE) == 0xFFFE || (AChar >= 0xFDD0 && AChar <= 0xFDEF)) return false;
    return AChar <= 0x10FFFF;
}

char32_t ShapeCharacter(const shxfont::TShxFont& AFont, uint16_t ANumber, const std::string& AEncoding) {
    char32_t c = 0;
    if (AFont.FontKind() == shxfont::fkUniFont)
        c = ANumber;
    else if (!AEncoding.empty() || AFont.FontKind() == shxfont::fkBigFont)
        c = shxfont::CodeToChar(ANumber, AEncoding);
    else if (ANumber <= 0xFF) {
        const uint8_t byte = static_cast<uint8_t>(ANumber);
        c = shxfont::DecodeAnsi(&byte, 1)[0];
    }
    return IsCharacter(c) ? c : 0;
}

std::string ResolveEncoding(const shxfont::TShxFont& AFont, const std::string& AEncoding) {
    if (AFont.FontKind() == shxfont::fkUniFont) {
        if (!AEncoding.empty()) shxfont::RaiseError("%s", msg::EncodingForUnicode);
        return "";
    }
    // A big font without a code page of its own is an escape-character
    // font: its one-byte codes are the characters of the same number.
    const std::string encoding =
        AEncoding.empty() && AFont.FontKind() == shxfont::fkBigFont ? shxfont::CodePageOfFont(AFont) : AEncoding;
    // Every code page in question has the ASCII letters.
    if (!encoding.empty() && shxfont::CodeToChar('A', encoding) != U'A')
        shxfont::RaiseError(msg::UnknownEncoding, encoding.c_str());
    return encoding;
}

void DrawGlyph(shxfont::TShxShape& AShape, double AScale, TPolylineCollector& ACollector, double& AX, double& AY) {
    ACollector.Clear();
    AX = 0;
    AY = 0;
    try {
        AShape.DrawToCanvas(&ACollector, AX, AY, AScale);
    } catch (const shxfont::EShxError& e) {
        shxfont::RaiseError(msg::ShapeCannotBeDrawn, AShape.Number(), shxfont::Utf16ToUtf8(AShape.Name(), true).c_str(),
                            e.what());
    }
}

int64_t ConvertedPointsCap(const shxfont::TShxFont& AFont) {
    return std::max(kMaxConvertedPoints, shxfont::WholeFontAllowance(AFont));
}

std::vector<TGlyph> DrawGlyphs(shxfont::TShxFont& AFont, double AScale, const std::string& AEncoding) {
    // Every shape once: a pass over the whole font, whose work is bounded
    // by the font's size.
    const shxfont::TShxFont::TWholeFontWork pass(AFont);
    std::vector<TGlyph> glyphs;
    std::vector<shxfont::TShxShape*> shapes;
    std::set<char32_t> mapped;
    for (int i = 0; i < AFont.Count(); ++i) {
        shxfont::TShxShape* shape = AFont.GetShape(i);
        const uint16_t number = shape->Number();
        if (number == 0 || AFont.GetShapeIndex(number) != i) continue;
        TGlyph glyph;
        glyph.Number = number;
        glyph.Character = ShapeCharacter(AFont, number, AEncoding);
        // A character that a code page gives twice goes to the first shape.
        if (glyph.Character && !mapped.insert(glyph.Character).second) glyph.Character = 0;
        glyphs.push_back(std::move(glyph));
        shapes.push_back(shape);
    }
    // Characters are named first, so that their names stay theirs whatever
    // the other shapes are called.
    std::set<std::string> taken = {".notdef"};
    for (TGlyph& glyph : glyphs)
        if (glyph.Character) glyph.Name = UniqueName(CharacterName(glyph.Character), glyph.Number, taken);
    for (size_t i = 0; i < glyphs.size(); ++i)
        if (!glyphs[i].Character) glyphs[i].Name = UniqueName(NameFromShape(shapes[i]->Name()), glyphs[i].Number, taken);
    TPolylineCollector collector;
    const int64_t cap = ConvertedPointsCap(AFont);
    int64_t points = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        DrawGlyph(*shapes[i], AScale, collector, glyphs[i].EndX, glyphs[i].EndY);
        glyphs[i].PenDownMoves = collector.PenDownMoves();
        glyphs[i].Lines = collector.TakePolylines();
        for (const TPolyline& line : glyphs[i].Lines) points += static_cast<int64_t>(line.Points.size());
        if (points > cap) shxfont::RaiseError(msg::TooManyPoints, glyphs[i].Number, static_cast<long long>(cap));
    }
    return glyphs;
}

}  // namespace output
