#include "FuzzTargets.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "Canvas.h"
#include "CodePage.h"
#include "Errors.h"
#include "Font.h"
#include "RasterCanvas.h"
#include "ShpReader.h"
#include "ShxWriter.h"
#include "TextStyle.h"

namespace fuzz {

namespace {

void Require(bool ACondition, const char* AWhat) {
    if (!ACondition) throw std::logic_error(AWhat);
}

// A value is either finite or one of the empty-bounds extremes, never an
// infinity or NaN.
void RequireFinite(double AValue, const char* AWhat) { Require(std::isfinite(AValue), AWhat); }

// The drawing settings come from the input's first three bytes.
struct TSettings {
    int32_t Smoothness;
    double TextHeight;
    uint8_t MaxStrLen;
};

TSettings TakeSettings(const uint8_t*& AData, size_t& ASize) {
    TSettings settings{8, 50.0, 10};
    if (ASize < 3) return settings;
    // Mostly the low smoothness of real use, now and then the largest.
    settings.Smoothness = AData[0] == 0xFF ? 20000 : 8 + AData[0];
    settings.TextHeight = static_cast<int8_t>(AData[1]) * 2.5;
    settings.MaxStrLen = AData[2];
    AData += 3;
    ASize -= 3;
    return settings;
}

// Big fonts are read too, as the command-line tool reads them on request.
bool LoadFont(shxfont::TShxFont& AFont, const uint8_t* AData, size_t ASize) {
    try {
        AFont.LoadFromBytes(AData, ASize, "fuzz.shx", shxfont::TLoadOptions{true});
        return true;
    } catch (const shxfont::EShxError&) {
        return false;
    }
}

void RequireSaneFont(const shxfont::TShxFont& AFont) {
    double xmin, xmax, ymin, ymax;
    AFont.GetBounds(xmin, xmax, ymin, ymax);
    for (double value : {xmin, xmax, ymin, ymax}) RequireFinite(value, "a bound is not finite");
    RequireFinite(AFont.Scale(), "the scale is not finite");
}

// A text of every shape, inside the caller's pass over the whole font.
void DrawText(shxfont::TShxFont& AFont, shxfont::TCanvas* ACanvas, const std::u16string& AText) {
    try {
        AFont.DrawText(ACanvas, AText, 3, -2, {48, 40, 48, -40, 10, 30});
    } catch (const shxfont::EShxError&) {
    }
    Require(AFont.Canvas() == nullptr, "the canvas outlived the drawing");
    RequireSaneFont(AFont);
}

// Measures one shape without a surface and draws it on a small bitmap as
// the preview does; both must agree on the end point and bounds.
void DrawShape(shxfont::TShxFont& AFont, shxfont::TRasterBitmap& ABitmap, uint16_t ANumber) {
    const shxfont::TMapInfo map{ABitmap.Width(), ABitmap.Height(), ABitmap.Width(), -ABitmap.Height(),
                                ABitmap.Width() / 2, ABitmap.Height() / 2};
    bool measured = false;
    try {
        AFont.DrawChar(nullptr, ANumber, 0, 0, map);
        measured = true;
    } catch (const shxfont::EShxError&) {
    }
    RequireSaneFont(AFont);
    try {
        AFont.DrawChar(&ABitmap, ANumber, 0, 0, map);
        Require(measured || AFont.Scale() != 1.0, "drawing succeeded where measuring failed");
    } catch (const shxfont::EShxError&) {
    }
    Require(AFont.Canvas() == nullptr, "the canvas outlived the drawing");
    RequireSaneFont(AFont);
}

bool HasLineBreak(const std::u16string& AName) {
    return AName.find_first_of(u"\r\n") != std::u16string::npos;
}

// The walk without a surface takes shortcuts that the walk with one does
// not: from the same start, with the same stack, both must end at the same
// point with the same bounds, or fail with the same message.
struct TWalkResult {
    std::string Error;
    double X = 0, Y = 0, Bounds[4] = {};
};

TWalkResult Walk(shxfont::TShxShape& AShape, shxfont::TCanvas* ACanvas, double AScale) {
    while (shxfont::PositionStack().Count() > 0) shxfont::PositionStack().Pop();
    TWalkResult result;
    result.X = 0.5;
    result.Y = -3;
    try {
        AShape.DrawToCanvas(ACanvas, result.X, result.Y, AScale);
    } catch (const shxfont::EShxError& e) {
        result.Error = e.what();
    }
    AShape.GetBounds(result.Bounds[0], result.Bounds[1], result.Bounds[2], result.Bounds[3]);
    return result;
}

bool SpentThePass(const std::string& AError) { return AError.starts_with("Font Too Complex"); }

void RequireSameWalk(shxfont::TShxShape& AShape, shxfont::TRasterBitmap& ABitmap, double AScale) {
    const TWalkResult measured = Walk(AShape, nullptr, AScale);
    const TWalkResult drawn = Walk(AShape, &ABitmap, AScale);
    // The pass's allowance may run out between the two.
    if (SpentThePass(measured.Error) || SpentThePass(drawn.Error)) return;
    Require(measured.Error == drawn.Error, "measuring and drawing fail differently");
    if (!measured.Error.empty()) return;
    Require(measured.X == drawn.X && measured.Y == drawn.Y, "measuring and drawing end apart");
    for (int k = 0; k < 4; ++k) Require(measured.Bounds[k] == drawn.Bounds[k], "measuring and drawing bound apart");
}

}  // namespace

void FuzzReader(const uint8_t* AData, size_t ASize) {
    shxfont::TShxFont font;
    // Without the option a big font is refused, and nothing else changes.
    bool refused = false;
    try {
        font.LoadFromBytes(AData, ASize, "fuzz.shx");
    } catch (const shxfont::EShxError& e) {
        refused = std::string_view(e.what()) == "BigFont is not support!";
    }
    Require(!refused || font.Count() == 0, "a refused big font left shapes");
    if (!LoadFont(font, AData, ASize)) return;
    Require(refused == (font.FontKind() == shxfont::fkBigFont), "a big font read without the option");
    const std::vector<shxfont::TEscapeRange>& ranges = font.EscapeRanges();
    Require(font.FontKind() == shxfont::fkBigFont || (ranges.empty() && font.IndexSize() == 0),
            "big-font values in a font of another kind");
    for (int i = 0; i < font.Count(); ++i) {
        const shxfont::TShxShape& shape = *font.GetShape(i);
        Require(shape.GlyphLength() + shape.Name().size() <= shape.BytesCount(), "a shape larger than its record");
        Require(font.GetShapeIndex(shape.Number()) <= i, "lookup missed an earlier shape");
    }
}

void FuzzDraw(const uint8_t* AData, size_t ASize) {
    const TSettings settings = TakeSettings(AData, ASize);
    shxfont::TShxFont font;
    if (!LoadFont(font, AData, ASize)) return;
    font.SetArcSmoothness(settings.Smoothness);
    font.SetTextHeight(settings.TextHeight);
    shxfont::TRasterBitmap bitmap(48, 40);
    // Every shape, measured and drawn as one text each, then the first
    // shapes alone, each its own drawing, both ways: all of it one pass
    // over the whole font, as a command that draws every shape makes, so
    // that the input's work is bounded by its size (a drawing's own limit
    // per text and shape would let a small font of costly calls take
    // minutes).
    std::u16string text;
    for (int i = 0; i < font.Count(); ++i) text += static_cast<char16_t>(font.GetShape(i)->Number());
    const shxfont::TShxFont::TWholeFontWork pass(font);
    DrawText(font, nullptr, text);
    DrawText(font, &bitmap, text);
    // The definitions at the input's line budget too.
    const int single = settings.Smoothness > 1000 ? 2 : 8;
    for (int i = 0; i < font.Count() && i < single; ++i) {
        shxfont::TShxShape& shape = *font.GetShape(i);
        DrawShape(font, bitmap, shape.Number());
        RequireSameWalk(shape, bitmap, 1.0);
        RequireSameWalk(shape, bitmap, 0.75);
        try {
            shape.GetGlyphDefinition(settings.MaxStrLen);
        } catch (const shxfont::EShxError&) {
        }
    }
}

void FuzzDefinition(const uint8_t* AData, size_t ASize) {
    const TSettings settings = TakeSettings(AData, ASize);
    shxfont::TShxFont font;
    if (!LoadFont(font, AData, ASize)) return;
    font.SetMaxStrLen(settings.MaxStrLen);
    bool allWritten = true;
    for (int i = 0; i < font.Count(); ++i) {
        shxfont::TShxShape& shape = *font.GetShape(i);
        try {
            const std::u16string text = shape.GetGlyphDefinition(settings.MaxStrLen);
            Require(text.size() >= 2 && text[0] == u'*', "a definition without its head line");
            shxfont::TCodeArray codes{};
            shape.GetIncludedCodes(&codes);
        } catch (const shxfont::EShxError&) {
            allWritten = false;
        }
    }
    std::string exported;
    try {
        exported = font.GetShpFileText();
    } catch (const shxfont::EShxError&) {
        Require(!allWritten, "the export failed where every definition was written");
        return;
    }
    // A name holding a line break cannot be written as .shp text at all.
    if (HasLineBreak(font.FontName())) return;
    for (int i = 0; i < font.Count(); ++i)
        if (HasLineBreak(font.GetShape(i)->Name())) return;
    // What we export reads back to the same shapes, and exports again to the
    // same text. (The text leaves out what drawing ignores, bit 3 of an
    // octant byte, so the bytes themselves may differ there.)
    const shxfont::TShpReadResult back = shxfont::ReadShpText(exported);
    Require(back.Font->Count() == font.Count(), "the export read back to another count");
    for (int i = 0; i < font.Count(); ++i) {
        const shxfont::TShxShape& a = *font.GetShape(i);
        const shxfont::TShxShape& b = *back.Font->GetShape(i);
        Require(a.Number() == b.Number() && a.GlyphLength() == b.GlyphLength(), "a shape changed in the round trip");
    }
    back.Font->SetMaxStrLen(font.MaxStrLen());
    Require(back.Font->GetShpFileText() == exported, "the export of the read-back font differs");
}

// What the .shp reader reads compiles, unless the layout cannot hold it,
// and the compiled bytes load back to the same font: the same kind and
// header values, the same shapes in the same order with their numbers,
// names and code bytes.
void FuzzShpReader(const uint8_t* AData, size_t ASize) {
    shxfont::TShpReadResult source;
    try {
        source = shxfont::ReadShpText(std::string_view(reinterpret_cast<const char*>(AData), ASize));
    } catch (const shxfont::EShxError&) {
        return;
    }
    const shxfont::TShxFont& font = *source.Font;
    std::string compiled;
    try {
        compiled = shxfont::ShxFileBytes(font, font.FontKind());
    } catch (const shxfont::EShxError&) {
        return;
    }
    shxfont::TShxFont back;
    try {
        back.LoadFromBytes(reinterpret_cast<const uint8_t*>(compiled.data()), compiled.size(), "fuzz.shx");
    } catch (const shxfont::EShxError& e) {
        throw std::logic_error(std::string("the compiled font does not load: ") + e.what());
    }
    Require(back.FontKind() == font.FontKind(), "the compiled font has another kind");
    Require(back.Count() == font.Count(), "the compiled font has another count");
    const shxfont::THeaderValues &a = font.HeaderValues(), &b = back.HeaderValues();
    Require(a.Above == b.Above && a.Below == b.Below && a.Modes == b.Modes && a.UniEncoding == b.UniEncoding &&
                a.UniType == b.UniType,
            "the compiled font has other header values");
    // A header without a name takes the file's.
    Require(font.FontName().empty() || back.FontName() == font.FontName(), "the compiled font has another name");
    for (int i = 0; i < font.Count(); ++i) {
        const shxfont::TShxShape& s = *font.GetShape(i);
        const shxfont::TShxShape& t = *back.GetShape(i);
        Require(s.Number() == t.Number() && s.Name() == t.Name() && s.GlyphLength() == t.GlyphLength(),
                "a compiled shape reads back as another");
        Require(std::equal(s.GlyphData(), s.GlyphData() + s.GlyphLength(), t.GlyphData()),
                "a compiled shape's code bytes read back as others");
    }
}

namespace {

// A small big font: codes 8140h and 41h (which calls the primary's 'B')
// and a '?'.
shxfont::TShxFont& BigTextFont() {
    static shxfont::TShxFont* big = [] {
        auto* font = new shxfont::TShxFont;
        const uint8_t record[] = {10, 2, 0, 0};
        font->SetBigFontHeader({{0x81, 0x9F}, {0xE0, 0xFC}}, 7, record, sizeof record);
        const std::vector<uint8_t> glyph = {1, 0x44, 2, 0x80, 0}, calling = {7, 'B', 0x10, 0};
        for (uint16_t number : {0x8140, 0x41, 0x3F}) {
            const std::vector<uint8_t>& code = number == 0x41 ? calling : glyph;
            auto shape = std::make_unique<shxfont::TShxShape>(font, number, static_cast<uint16_t>(code.size() + 1));
            shape->SetGlyphBytes(code.data(), code.size());
            font->Add(std::move(shape));
        }
        return font;
    }();
    return *big;
}

// The primary font beside it: a 'B' alone.
shxfont::TShxFont& BigTextPrimary() {
    static shxfont::TShxFont* primary = [] {
        auto* font = new shxfont::TShxFont;
        font->SetFontKind(shxfont::fkShpFont);
        const uint8_t glyph[] = {1, 0x24, 2, 0x30, 0};
        auto shape = std::make_unique<shxfont::TShxShape>(font, uint16_t('B'), static_cast<uint16_t>(sizeof glyph + 1));
        shape->SetGlyphBytes(glyph, sizeof glyph);
        font->Add(std::move(shape));
        return font;
    }();
    return *primary;
}

}  // namespace

void FuzzBigText(const uint8_t* AData, size_t ASize) {
    static const char* const kCodePages[] = {"", "CP932", "CP936", "CP949", "CP950", "JOHAB"};
    static const std::vector<shxfont::TEscapeRange> kRanges[] = {
        {}, {{0x81, 0x9F}, {0xE0, 0xFC}}, {{0xA1, 0xFE}}, {{0x81, 0xFE}}, {{0x00, 0xFF}}, {{0x7E, 0x7E}}};
    if (ASize < 2) return;
    const std::string codePage = kCodePages[AData[0] % std::size(kCodePages)];
    const std::vector<shxfont::TEscapeRange>& ranges = kRanges[AData[1] % std::size(kRanges)];
    std::u16string text;
    for (size_t i = 2; i + 1 < ASize; i += 2) text += static_cast<char16_t>(AData[i] | AData[i + 1] << 8);
    for (const shxfont::TTextCode& code : shxfont::TextToCodes(text, codePage, ranges)) {
        Require(code.Bytes <= 2, "a code of more than two bytes");
        Require(code.Bytes != 1 || code.Code <= 0xFF, "a one-byte code above FFh");
        Require(code.Bytes != 0 || code.Code == 0, "a code for a character outside the code page");
        Require(code.Char <= 0x10FFFF, "a character beyond Unicode");
    }
    shxfont::TShxFont* big = &BigTextFont();
    shxfont::TShxFont* primary = &BigTextPrimary();
    try {
        big->DrawBigFontText(nullptr, primary, text, 0, 0, {}, codePage);
        double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
        big->GetBounds(xmin, xmax, ymin, ymax);
        for (double value : {xmin, xmax, ymin, ymax}) RequireFinite(value, "a bound of the text");
    } catch (const shxfont::EShxError&) {
    }
}

void FuzzStyledText(const uint8_t* AData, size_t ASize) {
    if (ASize < 4) return;
    shxfont::TTextStyle style;
    style.Font = &BigTextPrimary();
    if (AData[0] & 1) style.BigFont = &BigTextFont();
    style.BigFontCodePage = "CP932";
    style.Backwards = AData[0] & 2;
    style.UpsideDown = AData[0] & 4;
    style.Vertical = AData[0] & 8;
    style.Height = 1 + AData[1];
    style.WidthFactor = (1 + AData[2]) / 16.0;
    style.ObliqueDegrees = static_cast<int8_t>(AData[3]) % 86;
    shxfont::TTextPlacement placement;
    placement.Align = static_cast<shxfont::TTextAlign>((AData[0] >> 4) % 6);
    placement.ToX = 5 + (AData[0] >> 7);
    std::u16string text;
    for (size_t i = 4; i + 1 < ASize; i += 2) text += static_cast<char16_t>(AData[i] | AData[i + 1] << 8);
    try {
        const shxfont::TTextMetrics metrics = shxfont::MeasureStyledText(style, text, placement);
        for (double value : {metrics.Ink.Xmin, metrics.Ink.Xmax, metrics.Ink.Ymin, metrics.Ink.Ymax})
            if (metrics.HasInk) RequireFinite(value, "a bound of the styled text");
        for (double value : {metrics.EndX, metrics.EndY, metrics.AdvanceX, metrics.AdvanceY})
            RequireFinite(value, "the styled text's end");
    } catch (const shxfont::EShxError&) {
    }
}

bool RunTarget(const std::string& AName, const uint8_t* AData, size_t ASize) {
    struct TTarget {
        const char* Name;
        void (*Run)(const uint8_t*, size_t);
    };
    static const TTarget kTargets[] = {
        {"reader", FuzzReader},
        {"draw", FuzzDraw},
        {"definition", FuzzDefinition},
        {"shpreader", FuzzShpReader},
        {"bigtext", FuzzBigText},
        {"styledtext", FuzzStyledText},
    };
    for (const TTarget& target : kTargets)
        if (AName == target.Name) {
            target.Run(AData, ASize);
            return true;
        }
    return false;
}

}  // namespace fuzz
