#include "FuzzTargets.h"

#include <stdexcept>

#include "Errors.h"
#include "Font.h"

namespace fuzz {

namespace {

void Require(bool ACondition, const char* AWhat) {
    if (!ACondition) throw std::logic_error(AWhat);
}

}  // namespace

void FuzzReader(const uint8_t* AData, size_t ASize) {
    shxfont::TShxFont font;
    try {
        font.LoadFromBytes(AData, ASize, "fuzz.shx");
    } catch (const shxfont::EShxError&) {
        return;
    }
    for (int i = 0; i < font.Count(); ++i) {
        const shxfont::TShxShape& shape = *font.GetShape(i);
        unsigned sum = 0;
        for (int k = 0; k < shape.GlyphLength(); ++k) sum += shape.GetGlyph(k);
        Require(sum <= 255u * shape.GlyphLength(), "code bytes");
        Require(shape.GlyphLength() + shape.Name().size() <= shape.BytesCount(), "a shape larger than its record");
        Require(font.GetShapeIndex(shape.Number()) <= i, "lookup missed an earlier shape");
    }
}

bool RunTarget(const std::string& AName, const uint8_t* AData, size_t ASize) {
    if (AName == "reader") {
        FuzzReader(AData, ASize);
        return true;
    }
    return false;
}

}  // namespace fuzz
