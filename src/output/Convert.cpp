#include "Convert.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "AtomicFile.h"
#include "CodePage.h"
#include "DxfWriter.h"
#include "Errors.h"
#include "FolderWriter.h"
#include "FontCompiler.h"
#include "FontMetrics.h"
#include "GlyphSet.h"
#include "OutputMessages.h"
#include "SvgWriter.h"
#include "Text.h"
#include "UfoWriter.h"

namespace output {

namespace {

// Outlines look round at this many segments per circle; the drawing
// itself is the font's at 8.
constexpr int kOutlineSmoothness = 32;

bool EndsWith(const std::string& AText, const char* AEnd) {
    const std::string end = AEnd;
    if (AText.size() < end.size()) return false;
    for (size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(AText[AText.size() - end.size() + i])) != end[i]) return false;
    return true;
}

std::string ReadWholeFile(const std::string& APath) {
    std::ifstream in(APath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void LoadFont(shxfont::TShxFont& AFont, const std::string& APath, int ASmoothness) {
    AFont.LoadFromFile(APath, shxfont::TLoadOptions{true});
    AFont.SetArcSmoothness(ASmoothness);
}

// The font's glyphs, and those of the big font for characters the font
// lacks, drawn at AScale (the big font's at the scale that gives it the
// same Above).
std::vector<TGlyph> GlyphsOf(shxfont::TShxFont& AFont, shxfont::TShxFont* ABigFont, double AScale,
                             const TConvertOptions& AOptions) {
    const std::string encoding = ResolveEncoding(AFont, ABigFont ? "" : AOptions.Encoding);
    std::vector<TGlyph> glyphs = DrawGlyphs(AFont, AScale, encoding);
    if (ABigFont) {
        const std::string bigEncoding = ResolveEncoding(*ABigFont, AOptions.Encoding);
        const double above = AFont.Above() ? AFont.Above() : 1, bigAbove = ABigFont->Above() ? ABigFont->Above() : 1;
        std::set<char32_t> have;
        std::set<std::string> names;
        for (const TGlyph& glyph : glyphs) {
            if (glyph.Character) have.insert(glyph.Character);
            names.insert(glyph.Name);
        }
        for (TGlyph& glyph : DrawGlyphs(*ABigFont, AScale * above / bigAbove, bigEncoding)) {
            if (!glyph.Character || have.count(glyph.Character) || names.count(glyph.Name)) continue;
            glyphs.push_back(std::move(glyph));
        }
    }
    if (glyphs.empty()) shxfont::RaiseError("%s", msg::NoGlyphs);
    return glyphs;
}

void WriteFontFile(const TConvertOptions& AOptions, TOutputFormat AFormat, const TFontMetrics& AMetrics,
                   const std::vector<TGlyph>& AGlyphs, const TUfoOptions& AUfo) {
    const char* format = AFormat == TOutputFormat::Otf ? "otf" : "ttf";
    // Before any work: a missing compiler is the first thing to hear of.
    if (FindProgram("fontmake").empty())
        shxfont::RaiseError(msg::ToolNotInstalled, AOptions.Output.c_str(), "fontmake", "fontmake", "fontmake");
    const TScratchFolder scratch;
    const std::string ufo = scratch.Path() + "/font.ufo";
    if (mkdir(ufo.c_str(), 0777) != 0) shxfont::RaiseError(msg::FolderError, ufo.c_str(), std::strerror(errno));
    WriteUfo(ufo, AMetrics, AGlyphs, AUfo);
    if (AOptions.Progress)
        AOptions.Progress("compiling " + std::to_string(AGlyphs.size() + 1) + " glyphs with fontmake");
    const std::string compiled = scratch.Path() + "/font." + format;
    CompileUfo(ufo, format, compiled, scratch.Path() + "/fontmake.log", AOptions.Output);
    shxfont::WriteFileAtomically(AOptions.Output, ReadWholeFile(compiled));
}

// The text's code units as the font numbers its shapes: a big font's
// characters through its code page, the others as they stand.
std::u16string TextCodes(const shxfont::TShxFont& AFont, const std::u16string& AText, const std::string& AEncoding) {
    if (AFont.FontKind() != shxfont::fkBigFont) return AText;
    std::u16string codes;
    for (char16_t unit : AText) {
        uint16_t code = 0;
        if (shxfont::CharToCode(unit, AEncoding, code)) codes += static_cast<char16_t>(code);
    }
    return codes;
}

void WriteDxf(const TConvertOptions& AOptions, shxfont::TShxFont& AFont, shxfont::TShxFont* ABigFont) {
    const double above = AFont.Above() ? AFont.Above() : 1;
    if (AOptions.Text) {
        // The text is drawn as the preview draws it, at 254 pixels per inch:
        // one logical unit is a tenth of a millimetre.
        TPolylineCollector collector;
        collector.SetPixelsPerInchX(254);
        AFont.SetTextHeight(AOptions.HeightMm);
        const std::string encoding = ResolveEncoding(AFont, AOptions.Encoding);
        AFont.DrawText(&collector, TextCodes(AFont, *AOptions.Text, encoding), 0, 0, shxfont::TMapInfo{});
        std::vector<TPolyline> lines = collector.TakePolylines();
        for (TPolyline& line : lines)
            for (TPointD& p : line.Points) p = {p.X / 10, p.Y / 10};
        shxfont::WriteFileAtomically(AOptions.Output, DxfPolylinesText(lines));
        return;
    }
    const double scale = static_cast<double>(AOptions.HeightMm / static_cast<long double>(above));
    const std::vector<TGlyph> glyphs = GlyphsOf(AFont, ABigFont, scale, AOptions);
    const double em = (above + AFont.Below()) * scale;
    double width = em;
    for (const TGlyph& glyph : glyphs) width = std::fmax(width, glyph.EndX);
    shxfont::WriteFileAtomically(AOptions.Output, DxfGlyphsText(glyphs, width * 1.25, em * 1.5));
}

}  // namespace

TOutputFormat FormatOfName(const std::string& AName) {
    if (EndsWith(AName, ".ufo") || EndsWith(AName, ".ufo/")) return TOutputFormat::Ufo;
    if (EndsWith(AName, ".otf")) return TOutputFormat::Otf;
    if (EndsWith(AName, ".ttf")) return TOutputFormat::Ttf;
    if (EndsWith(AName, ".svg")) return TOutputFormat::Svg;
    if (EndsWith(AName, ".dxf")) return TOutputFormat::Dxf;
    return TOutputFormat::Unknown;
}

void Convert(const TConvertOptions& AOptions) {
    const TOutputFormat format = FormatOfName(AOptions.Output);
    if (format == TOutputFormat::Unknown) shxfont::RaiseError(msg::UnknownFormat, AOptions.Output.c_str());
    if ((AOptions.Text) && format != TOutputFormat::Dxf) shxfont::RaiseError("%s", msg::TextNeedsDxf);
    if (AOptions.Sheet && format != TOutputFormat::Svg) shxfont::RaiseError("%s", msg::SheetNeedsSvg);
    const bool outlines = format == TOutputFormat::Ufo || format == TOutputFormat::Otf || format == TOutputFormat::Ttf;
    const int smoothness = AOptions.Smoothness.value_or(outlines ? kOutlineSmoothness : 8);
    shxfont::TShxFont font;
    LoadFont(font, AOptions.FontFile, smoothness);
    std::unique_ptr<shxfont::TShxFont> bigFont;
    if (!AOptions.BigFontFile.empty()) {
        bigFont = std::make_unique<shxfont::TShxFont>();
        LoadFont(*bigFont, AOptions.BigFontFile, smoothness);
    }
    if (format == TOutputFormat::Dxf) return WriteDxf(AOptions, font, bigFont.get());
    const TFontMetrics metrics = MetricsOf(font);
    const std::vector<TGlyph> glyphs = GlyphsOf(font, bigFont.get(), metrics.UnitsPerShapeUnit, AOptions);
    if (format == TOutputFormat::Svg) {
        shxfont::WriteFileAtomically(AOptions.Output,
                                     AOptions.Sheet ? SvgSheetText(metrics, glyphs) : SvgFontText(metrics, glyphs));
        return;
    }
    const double above = font.Above() ? font.Above() : 1;
    TUfoOptions ufo;
    ufo.SingleLine = AOptions.SingleLine;
    ufo.StrokeWidth = AOptions.StrokeWidth.value_or(above / 10) * metrics.UnitsPerShapeUnit;
    if (format == TOutputFormat::Ufo)
        WriteFolderAtomically(AOptions.Output, [&](const std::string& AFolder) { WriteUfo(AFolder, metrics, glyphs, ufo); });
    else
        WriteFontFile(AOptions, format, metrics, glyphs, ufo);
}

}  // namespace output
