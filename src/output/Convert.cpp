#include "Convert.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "AtomicFile.h"
#include "CodePage.h"
#include "DxfWriter.h"
#include "Errors.h"
#include "FileNames.h"
#include "FolderWriter.h"
#include "FontCompiler.h"
#include "FontMetrics.h"
#include "GlyphSet.h"
#include "OutputMessages.h"
#include "Sheet.h"
#include "SvgWriter.h"
#include "Text.h"
#include "UfoWriter.h"

namespace output {

namespace {

// Outlines look round at this many segments per circle; the drawing
// itself is the font's at 8.
constexpr int kOutlineSmoothness = 32;

std::string ReadWholeFile(const std::string& APath) {
    std::ifstream in(APath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void LoadFont(shxfont::TShxFont& AFont, const std::string& APath, int ASmoothness) {
    try {
        AFont.LoadFromFile(APath, shxfont::TLoadOptions{true});
    } catch (const shxfont::EShxError& e) {
        throw shxfont::ELoadError(APath, e.what());
    }
    AFont.SetArcSmoothness(ASmoothness);
}

// The height a font's scale is set by: Above, an extended big font's
// character height; 0 counts as 1, as the drawing has it.
double ScaleHeight(const shxfont::TShxFont& AFont) {
    if (AFont.FontKind() == shxfont::fkBigFont && AFont.IsExtended() && AFont.CharHeight()) return AFont.CharHeight();
    return AFont.Above() ? AFont.Above() : 1;
}

// The font's glyphs at AScale; with a big font, the big font's first, as a
// text drawn with both takes a character from the big font when it has
// it, drawn so that its height matches the font's; then the font's for the
// other characters, then the shapes that stand for no character.
std::vector<TGlyph> GlyphsOf(shxfont::TShxFont& AFont, shxfont::TShxFont* ABigFont, double AScale,
                             const TConvertOptions& AOptions) {
    const std::string encoding = ResolveEncoding(AFont, ABigFont ? "" : AOptions.Encoding);
    std::vector<TGlyph> glyphs = DrawGlyphs(AFont, AScale, encoding);
    if (ABigFont) {
        const std::string bigEncoding = ResolveEncoding(*ABigFont, AOptions.Encoding);
        std::vector<TGlyph> big =
            DrawGlyphs(*ABigFont, AScale * ScaleHeight(AFont) / ScaleHeight(*ABigFont), bigEncoding);
        std::set<char32_t> bigCharacters;
        std::set<std::string> names;
        for (const TGlyph& glyph : big) {
            if (glyph.Character) bigCharacters.insert(glyph.Character);
            names.insert(glyph.Name);
        }
        for (TGlyph& glyph : glyphs) {
            if (glyph.Character && bigCharacters.count(glyph.Character)) continue;
            while (!names.insert(glyph.Name).second) glyph.Name += ".primary";
            big.push_back(std::move(glyph));
        }
        glyphs = std::move(big);
    }
    if (glyphs.empty()) shxfont::RaiseError("%s", msg::NoGlyphs);
    return glyphs;
}

// The one place a converted font's names are made, from the header's name.
TFontNames NamesFor(const shxfont::TShxFont& AFont, const TConvertOptions& AOptions, TOutputFormat AFormat,
                    double AStrokeShare) {
    TNameChoices choices;
    choices.Family = AOptions.Family;
    choices.Style = AOptions.Style;
    choices.Weight = AOptions.Weight;
    // An SVG font is the strokes themselves and is nothing else.
    choices.SingleLine = AOptions.SingleLine && AFormat != TOutputFormat::Svg;
    choices.Retraced = choices.SingleLine && AFormat != TOutputFormat::Ufo;
    choices.StrokeShare = AStrokeShare;
    return NamesOf(AFont.DisplayName(), AFont.FontFileName(), choices);
}

void WriteFontFile(const TConvertOptions& AOptions, TOutputFormat AFormat, const TFontMetrics& AMetrics,
                   const std::vector<TGlyph>& AGlyphs, const TUfoOptions& AUfo) {
    const char* format = AFormat == TOutputFormat::Otf ? "otf" : "ttf";
    // Before any work: a missing compiler is the first thing to hear of.
    const std::string fontmake = FindFontmake(AOptions.Output);
    const TScratchFolder scratch(AOptions.Output);
    const std::string ufo = scratch.Path() + "/font.ufo";
    MakeNewFolder(ufo);
    WriteUfo(ufo, AMetrics, AGlyphs, AUfo);
    if (AOptions.Progress)
        AOptions.Progress("compiling " + std::to_string(AGlyphs.size() + 1) + " glyphs with fontmake");
    const std::string compiled = scratch.Path() + "/font." + format;
    CompileUfo(fontmake, ufo, format, compiled, scratch.Path() + "/fontmake.log", AOptions.Output, AUfo.SingleLine);
    shxfont::WriteFileAtomically(AOptions.Output, ReadWholeFile(compiled));
}

void WriteDxf(const TConvertOptions& AOptions, shxfont::TShxFont& AFont, shxfont::TShxFont* ABigFont) {
    const double above = ScaleHeight(AFont);
    if (AOptions.Text) {
        // The text is drawn by its style in millimetres. A big font draws
        // it in its code page, with the font as its primary font when it is
        // given with --bigfont; a code page named for a shapes font numbers
        // the characters.
        TPolylineCollector collector;
        shxfont::TTextStyle style = AOptions.TextStyle;
        style.Font = &AFont;
        style.BigFont = ABigFont;
        style.Height = AOptions.HeightMm;
        const shxfont::TShxFont* big = ABigFont ? ABigFont : AFont.FontKind() == shxfont::fkBigFont ? &AFont : nullptr;
        if (big)
            style.BigFontCodePage = ResolveEncoding(*big, AOptions.Encoding);
        else
            style.FontCodePage = ResolveEncoding(AFont, AOptions.Encoding);
        shxfont::DrawStyledText(&collector, style, *AOptions.Text, AOptions.TextPlacement);
        const std::vector<TPolyline> lines = collector.TakePolylines();
        shxfont::WriteFileAtomically(AOptions.Output,
                                     [&](const shxfont::TByteSink& ASink) { WriteDxfPolylines(ASink, lines); });
        return;
    }
    const double scale = static_cast<double>(AOptions.HeightMm / static_cast<long double>(above));
    const std::vector<TGlyph> glyphs = GlyphsOf(AFont, ABigFont, scale, AOptions);
    const double em = (above + AFont.Below()) * scale;
    double width = em;
    for (const TGlyph& glyph : glyphs) width = std::fmax(width, glyph.EndX);
    // Each number below its glyph, in the room a row leaves between the
    // font's lowest ink and the next row's highest.
    TDxfGrid grid;
    grid.CellWidth = width * 1.25;
    grid.CellHeight = em * 1.5;
    grid.LabelHeight = em * 0.15;
    grid.LabelDrop = AFont.Below() * scale + em * 0.3;
    shxfont::WriteFileAtomically(AOptions.Output,
                                 [&](const shxfont::TByteSink& ASink) { WriteDxfGlyphs(ASink, glyphs, grid); });
}

}  // namespace

TOutputFormat FormatOfName(const std::string& AName) {
    if (EndsWithNoCase(AName, ".ufo") || EndsWithNoCase(AName, ".ufo/")) return TOutputFormat::Ufo;
    if (EndsWithNoCase(AName, ".otf")) return TOutputFormat::Otf;
    if (EndsWithNoCase(AName, ".ttf")) return TOutputFormat::Ttf;
    if (EndsWithNoCase(AName, ".svg")) return TOutputFormat::Svg;
    if (EndsWithNoCase(AName, ".dxf")) return TOutputFormat::Dxf;
    return TOutputFormat::Unknown;
}

void Convert(const TConvertOptions& AOptions) {
    const TOutputFormat format = FormatOfName(AOptions.Output);
    if (format == TOutputFormat::Unknown) shxfont::RaiseError(msg::UnknownFormat, AOptions.Output.c_str());
    if ((AOptions.Text) && format != TOutputFormat::Dxf) shxfont::RaiseError("%s", msg::TextNeedsDxf);
    if (AOptions.Sheet && format != TOutputFormat::Svg) shxfont::RaiseError("%s", msg::SheetNeedsSvg);
    const bool outlines = format == TOutputFormat::Ufo || format == TOutputFormat::Otf || format == TOutputFormat::Ttf;
    // Options that would change nothing in the file asked for are refused,
    // so that nobody looks for their effect in vain.
    if ((!AOptions.Style.empty() || AOptions.Weight || AOptions.Bearing) && (!outlines || AOptions.Sheet))
        shxfont::RaiseError("%s", msg::OutlineOptionsNeedAFont);
    if (!AOptions.Family.empty() && (format == TOutputFormat::Dxf || AOptions.Sheet))
        shxfont::RaiseError("%s", msg::FamilyNeedsAFont);
    const int smoothness = AOptions.Smoothness.value_or(outlines ? kOutlineSmoothness : 8);
    shxfont::TShxFont font;
    LoadFont(font, AOptions.FontFile, smoothness);
    std::unique_ptr<shxfont::TShxFont> bigFont;
    if (!AOptions.BigFontFile.empty()) {
        bigFont = std::make_unique<shxfont::TShxFont>();
        LoadFont(*bigFont, AOptions.BigFontFile, smoothness);
        if (bigFont->FontKind() != shxfont::fkBigFont) shxfont::RaiseError(msg::NotABigFont, AOptions.BigFontFile.c_str());
    }
    if (format == TOutputFormat::Dxf) return WriteDxf(AOptions, font, bigFont.get());
    if (AOptions.Sheet) {  // the specimen sheet, as one tall SVG
        TSheetOptions sheet;
        sheet.BigFont = bigFont.get();
        if (AOptions.Smoothness) sheet.Smoothness = *AOptions.Smoothness;
        const int failed = WriteSheet(font, AOptions.Output, sheet);
        if (failed > 0) shxfont::RaiseError(msg::SheetGlyphsFailed, AOptions.Output.c_str(), failed);
        return;
    }
    TFontMetrics metrics = MetricsOf(font);
    const double above = font.Above() ? font.Above() : 1;
    const double stroke = AOptions.StrokeWidth.value_or(above / 10);  // shape units
    metrics.Names = NamesFor(font, AOptions, format, AOptions.SingleLine ? 0 : stroke / (above + font.Below()));
    const std::vector<TGlyph> glyphs = GlyphsOf(font, bigFont.get(), metrics.UnitsPerShapeUnit, AOptions);
    if (format == TOutputFormat::Svg) {
        shxfont::WriteFileAtomically(AOptions.Output, SvgFontText(metrics, glyphs));
        return;
    }
    TUfoOptions ufo;
    ufo.SingleLine = AOptions.SingleLine;
    // A UFO keeps the strokes as open contours; an OpenType font cannot,
    // and draws each out and back.
    ufo.OpenPaths = format == TOutputFormat::Ufo;
    ufo.StrokeWidth = stroke * metrics.UnitsPerShapeUnit;
    // Half the pen on either side: the round ends stay within the glyph's
    // own advance, so neighbours' strokes never meet.
    ufo.Bearing = static_cast<int>(std::lround(AOptions.Bearing.value_or(stroke / 2) * metrics.UnitsPerShapeUnit));
    if (format == TOutputFormat::Ufo)
        WriteFolderAtomically(AOptions.Output, [&](const std::string& AFolder) { WriteUfo(AFolder, metrics, glyphs, ufo); });
    else
        WriteFontFile(AOptions, format, metrics, glyphs, ufo);
}

}  // namespace output
