// libFuzzer: SVG path data and SVG fonts, read and compiled into shapes.
// The first byte chooses: even, the rest is the path data of one glyph;
// odd, the rest is an SVG font document. Every shape that comes out must
// stay within the shape limits and walk to its end without an error.
#include <cstdlib>
#include <string>

#include "Import.h"
#include "Sources.h"
#include "SvgPath.h"

namespace {

void CheckShapes(const importer::TSourceFont& ASource) {
    importer::TImportReport report;
    importer::TImportOptions options;
    options.Kind = importer::TImportKind::Unifont;
    std::unique_ptr<shxfont::TShxFont> font;
    try {
        font = importer::BuildShapeFont(ASource, options, report);
    } catch (const importer::EImportError&) {
        return;  // nothing left to write: a message of the import's own
    }
    for (int i = 0; i < font->Count(); ++i) {
        if (font->GetShape(i)->GlyphLength() > importer::kMaxShapeBytes) std::abort();
        double x = 0, y = 0;
        font->MeasureShape(i, x, y);  // an error here escapes: the import wrote codes the interpreter refuses
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    if (ASize < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(AData) + 1, ASize - 1);
    importer::TSourceFont source;
    try {
        if (AData[0] & 1) {
            source = importer::ParseSvgFont(text, "fuzz.svg", {});
        } else {
            source.CapHeight = 700;
            source.Glyphs.push_back({U'A', "A", 500, importer::ParseSvgPath(text)});
        }
    } catch (const importer::EImportError&) {
        return 0;
    }
    CheckShapes(source);
    return 0;
}
