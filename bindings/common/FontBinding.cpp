#include "FontBinding.h"

#include <optional>
#include <utility>

#include "CodePage.h"
#include "Errors.h"
#include "FlatLines.h"
#include "Interpreter.h"
#include "Text.h"

namespace vellumark {

namespace {

constexpr const char* kShapeNotFound = "Shape %d not found!";
constexpr const char* kUnknownCodePage = "Unknown code page \"%s\"";
constexpr const char* kBadHeight = "The text height must be a positive finite number, not %g";
constexpr const char* kBadScale = "The scale must be a positive finite number, not %g";
constexpr const char* kBadAlign = "Unknown text alignment \"%s\": left, center, right, middle, aligned or fit";
constexpr const char* kNeedsTo = "Aligned and fit text needs the second point (to)";
constexpr const char* kNotBigFont = "The big font given for the text is not a big font";
constexpr const char* kNoTo = "The second point (to) goes with aligned and fit text only";

using shxfont::TFlatCollector;

void CheckPositive(double AValue, const char* AMessage) {
    if (!(AValue > 0) || AValue > shxfont::kMaxDouble) shxfont::RaiseError(AMessage, AValue);
}

const char* KindName(shxfont::TShxFontKind AKind) {
    switch (AKind) {
        case shxfont::fkShpFont: return "shapes";
        case shxfont::fkUniFont: return "unifont";
        case shxfont::fkBigFont: return "bigfont";
        default: return "unknown";
    }
}

// The code page as the bindings name it: "" for the big font's own,
// "none" for none; checked so that a misspelt name fails rather than
// drawing every code as a single byte.
std::optional<std::string> BigFontCodePage(const std::string& ACodePage) {
    if (ACodePage.empty()) return std::nullopt;
    if (ACodePage == "none") return std::string();
    if (!shxfont::IsKnownCodePage(ACodePage)) shxfont::RaiseError(kUnknownCodePage, ACodePage.c_str());
    return ACodePage;
}

shxfont::TTextAlign AlignOf(const std::string& AName) {
    static const std::pair<const char*, shxfont::TTextAlign> kAligns[] = {
        {"left", shxfont::TTextAlign::Left},       {"center", shxfont::TTextAlign::Center},
        {"right", shxfont::TTextAlign::Right},     {"middle", shxfont::TTextAlign::Middle},
        {"aligned", shxfont::TTextAlign::Aligned}, {"fit", shxfont::TTextAlign::Fit}};
    for (const auto& [name, align] : kAligns)
        if (AName == name) return align;
    shxfont::RaiseError(kBadAlign, AName.c_str());
}

}  // namespace

TFont::TFont(const uint8_t* ABytes, size_t ACount, const std::string& AName) {
    FFont.LoadFromBytes(ABytes, ACount, AName, shxfont::TLoadOptions{true});
}

TFontInfo TFont::Info() const {
    TFontInfo info;
    info.Name = shxfont::Utf16ToUtf8(FFont.FontName());
    info.Kind = KindName(FFont.FontKind());
    info.Above = FFont.Above();
    info.Below = FFont.Below();
    info.Modes = FFont.Modes();
    for (const shxfont::TEscapeRange& range : FFont.EscapeRanges()) info.Ranges.emplace_back(range.First, range.Last);
    info.CodePage = shxfont::CodePageOfFont(FFont);
    info.Extended = FFont.IsExtended();
    info.Shapes.reserve(static_cast<size_t>(FFont.Count()));
    for (int i = 0; i < FFont.Count(); ++i) {
        const shxfont::TShxShape* shape = FFont.GetShape(i);
        info.Shapes.push_back({shape->Number(), shxfont::Utf16ToUtf8(shape->Name())});
    }
    return info;
}

int TFont::IndexOf(int ANumber) const {
    const int index = ANumber < 0 || ANumber > 0xFFFF ? -1 : FFont.GetShapeIndex(static_cast<uint16_t>(ANumber));
    if (index < 0) shxfont::RaiseError(kShapeNotFound, ANumber);
    return index;
}

TDrawing TFont::Glyph(int ANumber, double AScale) {
    CheckPositive(AScale, kBadScale);
    const int index = IndexOf(ANumber);
    TDrawing drawing;
    TFlatCollector collector(drawing.Lines);
    FFont.DrawShape(&collector, index, drawing.EndX, drawing.EndY, AScale);
    collector.Finish();
    FFont.GetBounds(drawing.Xmin, drawing.Xmax, drawing.Ymin, drawing.Ymax);
    return drawing;
}

TAllDrawings TFont::AllGlyphs(double AScale) {
    CheckPositive(AScale, kBadScale);
    TAllDrawings all;
    // About one point per code byte: reserved at once rather than grown.
    size_t bytes = 0;
    for (int i = 0; i < FFont.Count(); ++i) bytes += FFont.GetShape(i)->GlyphLength();
    all.Lines.Points.reserve(2 * bytes);
    all.Lines.Starts.reserve(bytes / 2 + 1);
    const size_t count = static_cast<size_t>(FFont.Count());
    all.Numbers.reserve(count);
    all.GlyphStarts.reserve(count + 1);
    all.Ends.reserve(2 * count);
    all.Bounds.reserve(4 * count);
    TFlatCollector collector(all.Lines);
    // One pass over the whole font: its work is bounded by the font's size.
    // Each glyph is a drawing of its own on the stack the font's own calls
    // use, its box starting empty as DrawShape's does; nothing is written
    // back to the font, which only the results here would read.
    shxfont::TFontWork work(FFont);
    // The pass takes its work in blocks, as a thread of a whole-font pass
    // does, rather than one shared count a glyph.
    shxfont::TFontWork share(work);
    shxfont::TPositionStack& stack = shxfont::PositionStack();
    // The first shape of each number is its glyph.
    std::vector<bool> taken(0x10000, false);
    taken[0] = true;
    for (int i = 0; i < FFont.Count(); ++i) {
        const shxfont::TShxShape& shape = *FFont.GetShape(i);
        const uint16_t number = shape.Number();
        if (taken[number]) continue;
        taken[number] = true;
        shxfont::TDrawing drawing(FFont, &collector, stack, &share);
        drawing.Bounds().Clear();
        double x = 0, y = 0;
        drawing.DrawShape(shape, x, y, AScale);
        collector.Finish();
        const shxfont::TBox& box = drawing.Bounds();
        all.Numbers.push_back(number);
        all.GlyphStarts.push_back(static_cast<uint32_t>(all.Lines.Starts.size() - 1));
        all.Ends.insert(all.Ends.end(), {x, y});
        all.Bounds.insert(all.Bounds.end(), {box.Xmin, box.Ymin, box.Xmax, box.Ymax});
    }
    return all;
}

TDrawing TFont::Text(const std::string& AText, TFont* ABigFont, const std::string& ACodePage, double AHeight) {
    CheckPositive(AHeight, kBadHeight);
    TDrawing drawing;
    TFlatCollector collector(drawing.Lines);
    // At 254 pixels an inch a text height of AHeight / 10 millimetres is
    // AHeight pixels: drawing units.
    collector.SetPixelsPerInchX(254);
    const std::u16string text = shxfont::Utf8ToUtf16(AText);
    // A big font draws its text by codes of its code page, on its own or
    // with this font as the primary one.
    TFont* big = ABigFont ? ABigFont : FFont.FontKind() == shxfont::fkBigFont ? this : nullptr;
    shxfont::TShxFont& drawn = big ? big->FFont : FFont;
    const double height = drawn.TextHeight();
    drawn.SetTextHeight(AHeight / 10);
    try {
        if (!big) {
            FFont.DrawText(&collector, text, 0, 0, shxfont::TMapInfo{});
        } else {
            std::string codePage = ACodePage.empty() ? shxfont::CodePageOfFont(drawn) : ACodePage;
            if (codePage == "none") codePage.clear();
            if (!shxfont::IsKnownCodePage(codePage)) shxfont::RaiseError(kUnknownCodePage, codePage.c_str());
            drawn.DrawBigFontText(&collector, big == this ? nullptr : &FFont, text, 0, 0, shxfont::TMapInfo{}, codePage);
        }
    } catch (...) {
        drawn.SetTextHeight(height);
        throw;
    }
    drawn.SetTextHeight(height);
    collector.Finish();
    drawn.GetBounds(drawing.Xmin, drawing.Xmax, drawing.Ymin, drawing.Ymax);
    return drawing;
}

TStyledDrawing TFont::StyledText(const std::string& AText, const TStyleOptions& AOptions, bool ADraw) {
    shxfont::TTextStyle style;
    style.Font = &FFont;
    if (AOptions.BigFont) {
        if (AOptions.BigFont->FFont.FontKind() != shxfont::fkBigFont) shxfont::RaiseError("%s", kNotBigFont);
        style.BigFont = &AOptions.BigFont->FFont;
        style.BigFontCodePage = BigFontCodePage(AOptions.CodePage);
    } else if (FFont.FontKind() == shxfont::fkBigFont) {
        style.BigFontCodePage = BigFontCodePage(AOptions.CodePage);
    }
    style.Height = AOptions.Height;
    style.WidthFactor = AOptions.WidthFactor;
    style.ObliqueDegrees = AOptions.Oblique;
    style.Backwards = AOptions.Backwards;
    style.UpsideDown = AOptions.UpsideDown;
    style.Vertical = AOptions.Vertical;
    shxfont::TTextPlacement placement{AlignOf(AOptions.Align), AOptions.X, AOptions.Y, AOptions.ToX, AOptions.ToY};
    const bool between =
        placement.Align == shxfont::TTextAlign::Aligned || placement.Align == shxfont::TTextAlign::Fit;
    if (between && !AOptions.HasTo) shxfont::RaiseError("%s", kNeedsTo);
    if (!between && AOptions.HasTo) shxfont::RaiseError("%s", kNoTo);
    const std::u16string text = shxfont::Utf8ToUtf16(AText);
    TStyledDrawing drawing;
    if (!ADraw) {
        drawing.Metrics = shxfont::MeasureStyledText(style, text, placement);
        return drawing;
    }
    TFlatCollector collector(drawing.Lines);
    drawing.Metrics = shxfont::DrawStyledText(&collector, style, text, placement);
    collector.Finish();
    return drawing;
}

std::string TFont::Definition(int ANumber) {
    return shxfont::Utf16ToUtf8(FFont.GetShape(IndexOf(ANumber))->GetGlyphDefinition(FFont.MaxStrLen()));
}

}  // namespace vellumark
