#include "GlyphSet.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <set>

#include "CodePage.h"
#include "Errors.h"
#include "OutputMessages.h"
#include "Text.h"
#include "WholeFont.h"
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

namespace {

// The glyphs drawn one after another, the first failure or the point that
// passes the limit ending the drawing.
void DrawInTurn(shxfont::TShxFont& AFont, double AScale, std::vector<TGlyph>& AGlyphs,
                const std::vector<shxfont::TShxShape*>& AShapes, int64_t ACap) {
    const shxfont::TShxFont::TWholeFontWork pass(AFont);
    TPolylineCollector collector;
    int64_t points = 0;
    for (size_t i = 0; i < AGlyphs.size(); ++i) {
        DrawGlyph(*AShapes[i], AScale, collector, AGlyphs[i].EndX, AGlyphs[i].EndY);
        AGlyphs[i].PenDownMoves = collector.PenDownMoves();
        AGlyphs[i].Lines = collector.TakePolylines();
        for (const TPolyline& line : AGlyphs[i].Lines) points += static_cast<int64_t>(line.Points.size());
        if (points > ACap) shxfont::RaiseError(msg::TooManyPoints, AGlyphs[i].Number, static_cast<long long>(ACap));
    }
}

// The same on every core, with the same glyphs and the same error. False
// when the points passed the limit on the way, which only the drawing in
// turn places exactly.
bool DrawOnEveryCore(const shxfont::TShxFont& AFont, double AScale, std::vector<TGlyph>& AGlyphs,
                     const std::vector<int>& AGlyphOfShape, int64_t ACap) {
    std::vector<std::string> errors(AGlyphs.size());
    std::vector<char> drawn(AGlyphs.size());
    std::atomic<int64_t> points{0};
    shxfont::DrawEveryShape(
        AFont, shxfont::PositionStack(), 0, [] { return std::make_unique<TPolylineCollector>(); },
        [&](int AIndex, shxfont::TDrawing& ADrawing) {
            const int at = AGlyphOfShape[static_cast<size_t>(AIndex)];
            if (at < 0) return;
            TGlyph& glyph = AGlyphs[static_cast<size_t>(at)];
            drawn[static_cast<size_t>(at)] = false;
            errors[static_cast<size_t>(at)].clear();
            if (points.load(std::memory_order_relaxed) > ACap) return;
            auto& collector = static_cast<TPolylineCollector&>(*ADrawing.Canvas());
            collector.Clear();
            glyph.EndX = glyph.EndY = 0;
            try {
                ADrawing.DrawShape(*AFont.GetShape(AIndex), glyph.EndX, glyph.EndY, AScale);
            } catch (const shxfont::EShxError& e) {
                errors[static_cast<size_t>(at)] = e.what();
                drawn[static_cast<size_t>(at)] = true;
                return;
            }
            glyph.PenDownMoves = collector.PenDownMoves();
            glyph.Lines = collector.TakePolylines();
            int64_t count = 0;
            for (const TPolyline& line : glyph.Lines) count += static_cast<int64_t>(line.Points.size());
            points += count;
            drawn[static_cast<size_t>(at)] = true;
        });
    if (std::find(drawn.begin(), drawn.end(), false) != drawn.end()) return false;
    int64_t total = 0;
    for (size_t i = 0; i < AGlyphs.size(); ++i) {
        const TGlyph& glyph = AGlyphs[i];
        if (!errors[i].empty()) {
            const shxfont::TShxShape& shape = *AFont.GetShape(AFont.GetShapeIndex(glyph.Number));
            shxfont::RaiseError(msg::ShapeCannotBeDrawn, glyph.Number, shxfont::Utf16ToUtf8(shape.Name(), true).c_str(),
                                errors[i].c_str());
        }
        for (const TPolyline& line : glyph.Lines) total += static_cast<int64_t>(line.Points.size());
        if (total > ACap) return false;
    }
    return true;
}

}  // namespace

std::vector<TGlyph> DrawGlyphs(shxfont::TShxFont& AFont, double AScale, const std::string& AEncoding) {
    std::vector<TGlyph> glyphs;
    std::vector<int> glyphOfShape(static_cast<size_t>(AFont.Count()), -1);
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
        glyphOfShape[static_cast<size_t>(i)] = static_cast<int>(glyphs.size());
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
    // Every shape once: a pass over the whole font, whose work is bounded
    // by the font's size.
    const int64_t cap = ConvertedPointsCap(AFont);
    if (!DrawOnEveryCore(AFont, AScale, glyphs, glyphOfShape, cap)) DrawInTurn(AFont, AScale, glyphs, shapes, cap);
    return glyphs;
}

}  // namespace output
