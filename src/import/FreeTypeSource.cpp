// TrueType and OpenType fonts through FreeType, outlines in font units.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <memory>

#include "ImportMessages.h"
#include "Sources.h"

namespace importer {

namespace {

// Closing the library also destroys any face still open in it; the throws in ReadOutlineFont after
// FT_New_Face rely on this to release the face.
struct TFaceDeleter {
    void operator()(FT_Library ALibrary) const { FT_Done_FreeType(ALibrary); }
};

TPoint ToPoint(const FT_Vector* AVector) { return {static_cast<double>(AVector->x), static_cast<double>(AVector->y)}; }

// The decomposer's callbacks: FreeType closes every contour itself with a
// last piece back to its start.
struct TOutlineSink {
    // Borrowed: the list must outlive the FT_Outline_Decompose call that fills it.
    std::vector<TSourceContour>* Contours;
    // Segments offered so far for this one glyph; contour starts are not counted.
    size_t Points = 0;
};

TOutlineSink* SinkOf(void* AUser) { return static_cast<TOutlineSink*>(AUser); }

// Appends to the contour MoveTo opened last. A nonzero return stops FT_Outline_Decompose, which
// hands it back, and ReadOutlineFont turns that into an EImportError. The count goes up before the
// comparison, so exactly kMaxSourcePoints segments pass and the next one fails.
int Add(void* AUser, const TSegment& ASegment) {
    TOutlineSink* sink = SinkOf(AUser);
    if (sink->Contours->empty() || ++sink->Points > kMaxSourcePoints) return 1;
    sink->Contours->back().Segments.push_back(ASegment);
    return 0;
}

int MoveTo(const FT_Vector* ATo, void* AUser) {
    SinkOf(AUser)->Contours->push_back({ToPoint(ATo), {}, true});
    return 0;
}
int LineTo(const FT_Vector* ATo, void* AUser) { return Add(AUser, {TSegment::Line, {}, {}, ToPoint(ATo)}); }
int ConicTo(const FT_Vector* AControl, const FT_Vector* ATo, void* AUser) {
    return Add(AUser, {TSegment::Quad, ToPoint(AControl), {}, ToPoint(ATo)});
}
int CubicTo(const FT_Vector* AControl1, const FT_Vector* AControl2, const FT_Vector* ATo, void* AUser) {
    return Add(AUser, {TSegment::Cubic, ToPoint(AControl1), ToPoint(AControl2), ToPoint(ATo)});
}

// The font's own name, else one made from the character: U+0041 gives "uni0041" and U+1F600 gives
// "uni1F600", since %04X sets only a least width.
std::string GlyphName(FT_Face AFace, FT_UInt AIndex, char32_t AChar) {
    char name[128] = {};
    if (FT_HAS_GLYPH_NAMES(AFace) && FT_Get_Glyph_Name(AFace, AIndex, name, sizeof name) == 0 && name[0]) return name;
    std::snprintf(name, sizeof name, "uni%04X", static_cast<unsigned>(AChar));
    return name;
}

// The capitals' height: the OS/2 table's when it has one, else the top of
// the letter H.
double CapHeightOf(FT_Face AFace) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(AFace, FT_SFNT_OS2));
    // The field exists from version 2 of the table on; a height of 0 falls through to the H.
    if (os2 && os2->version >= 2 && os2->sCapHeight > 0) return os2->sCapHeight;
    const FT_UInt h = FT_Get_Char_Index(AFace, 'H');
    if (h && FT_Load_Glyph(AFace, h, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
        FT_BBox box;
        // The glyph was loaded unscaled, so the box is in font units like the table's value.
        FT_Outline_Get_CBox(&AFace->glyph->outline, &box);
        if (box.yMax > 0) return static_cast<double>(box.yMax);
    }
    // Zero stands for unknown: the importer then falls back to the ascender.
    return 0;
}

}  // namespace

TSourceFont ReadOutlineFont(const std::string& AFileName, const TCharRanges& AChars) {
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) != 0) throw EImportError(FormatMessage(msg::CannotOpen, AFileName.c_str(), "FreeType"));
    std::unique_ptr<FT_LibraryRec_, TFaceDeleter> library(raw);
    FT_Face face = nullptr;
    if (const FT_Error error = FT_New_Face(raw, AFileName.c_str(), 0, &face); error != 0) {
        const char* text = FT_Error_String(error);
        throw EImportError(FormatMessage(msg::CannotOpen, AFileName.c_str(), text ? text : "FreeType refused it"));
    }
    if (!FT_IS_SCALABLE(face) || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0)
        throw EImportError(FormatMessage(msg::CannotOpen, AFileName.c_str(), "no scalable outlines with a Unicode map"));

    TSourceFont font;
    font.Family = face->family_name ? face->family_name : "";
    font.UnitsPerEm = face->units_per_EM ? face->units_per_EM : 1000;
    font.Ascender = face->ascender;
    font.Descender = face->descender;
    font.CapHeight = CapHeightOf(face);

    // The two zeros are the shift and delta, so coordinates reach the callbacks unchanged.
    FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    FT_UInt index = 0;
    // The walk goes up by character code and ends when the index comes back 0, which also covers
    // an empty map.
    for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0; code = FT_Get_Next_Char(face, code, &index)) {
        if (!AChars.Holds(static_cast<char32_t>(code))) continue;
        // Tested before the push and after the range filter, so exactly kMaxSourceGlyphs wanted
        // glyphs still pass.
        if (font.Glyphs.size() >= kMaxSourceGlyphs)
            throw EImportError(FormatMessage(msg::TooManyGlyphs, AFileName.c_str(), static_cast<unsigned long>(kMaxSourceGlyphs)));
        // A glyph that does not load is skipped without ending the import. The load fills the
        // face's single glyph slot, so metrics and outline must be read before the next load.
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
        TSourceGlyph glyph;
        glyph.Char = static_cast<char32_t>(code);
        glyph.Name = GlyphName(face, index, glyph.Char);
        glyph.Advance = static_cast<double>(face->glyph->metrics.horiAdvance);
        // A glyph in another format is kept with its advance and no contours.
        if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            TOutlineSink sink{&glyph.Contours};
            if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &sink) != 0)
                throw EImportError(FormatMessage(msg::TooManyPoints, AFileName.c_str(), glyph.Name.c_str(),
                                              static_cast<unsigned long>(kMaxSourcePoints)));
        }
        font.Glyphs.push_back(std::move(glyph));
    }
    FT_Done_Face(face);
    return font;
}

}  // namespace importer
