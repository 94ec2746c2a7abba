/*
 * Turns a source font into a shape font and saves it as .shp or .shx. Characters are first given
 * shape numbers, which also settles the kind of font and the code page; then one scale is derived
 * from the capitals' height, and each glyph is fitted and encoded at that scale. The kind must be
 * settled before the header and font kind are written, and the scale before any glyph is fitted. A
 * report passed through these steps gathers warnings, the worst deviation and the sizes. A problem
 * with one glyph costs that glyph and adds a warning, while one with the whole font raises
 * EImportError.
 */
#include "Import.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>

#include "CodePage.h"
#include "Fitting.h"
#include "ImportMessages.h"
#include "ShapeCodes.h"
#include "ShxWriter.h"
#include "Sources.h"
#include "Text.h"

namespace importer {

namespace {

using shxfont::TShxFont;
using shxfont::TShxShape;

// The code page of shapes fonts when none is given: the one the rest of
// the tool reads their numbers in.
constexpr const char* kShapesCodePage = "CP1252";
// Tolerance retries for a glyph too long for a shape: doubled each time.
constexpr int kCoarserTries = 4;
// How far from the origin a glyph may reach, in shape units: far beyond
// any real glyph, and a bound on the moves a broken font can ask for.
constexpr double kMaxReach = 100000;

// Glyph points into the source font's glyph list, which must stay alive and unchanged while the
// numbers are in use.
struct TNumbered {
    uint16_t Number;
    const TSourceGlyph* Glyph;
};

// Reads one whole number: "65" is decimal, while "U+41" and "0x41" lose their prefix and are read
// in base 16, all giving 65. AValue is written only on success.
bool ParseCodePoint(std::string_view AText, char32_t& AValue) {
    int base = 10;
    if (AText.starts_with("U+") || AText.starts_with("u+") || AText.starts_with("0x") || AText.starts_with("0X")) {
        AText.remove_prefix(2);
        base = 16;
    }
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(AText.data(), AText.data() + AText.size(), value, base);
    // Rejects a bare prefix, trailing characters, overflow and values past the last Unicode code
    // point, 0x10FFFF.
    if (AText.empty() || error != std::errc() || end != AText.data() + AText.size() || value > 0x10FFFF) return false;
    AValue = static_cast<char32_t>(value);
    return true;
}

// The lead bytes of a code page's two-byte codes, as ranges: a byte leads
// when some trail byte after it makes a character.
std::vector<shxfont::TEscapeRange> LeadRanges(const std::string& ACodePage) {
    std::vector<shxfont::TEscapeRange> ranges;
    for (uint16_t lead = 0x81; lead <= 0xFE; ++lead) {
        bool leads = false;
        // One sample trail byte that decodes is enough to make the byte a lead.
        for (uint16_t trail : {0x40, 0x41, 0x80, 0xA1, 0xA2, 0xB0, 0xFE})
            leads = leads || shxfont::CodeToChar(static_cast<uint16_t>(lead << 8 | trail), ACodePage) != 0;
        if (!leads) continue;
        // Neighbouring leads grow the last range: 0x81, 0x82 and 0x84 become 0x81-0x82 and
        // 0x84-0x84.
        if (!ranges.empty() && ranges.back().Last + 1 == lead) ranges.back().Last = lead;
        else ranges.push_back({lead, lead});
    }
    return ranges;
}

// The font's name as the header holds it: characters the 8-bit code page
// lacks become '_', so that the file can carry it.
std::u16string HeaderName(const std::string& AFamily) {
    std::u16string name = shxfont::Utf8ToUtf16(AFamily);
    for (char16_t& c : name) {
        const std::u16string one(1, c);
        // A character stays only if it survives the trip to the 8-bit code page and back; control
        // characters are replaced even if they would.
        if (c < 0x20 || shxfont::DecodeAnsi(shxfont::EncodeAnsi(one)) != one) c = u'_';
    }
    return name.empty() ? u"Imported" : name;
}

// The numbers of the glyphs in the kind chosen, ascending; left-out
// characters are counted into the report.
std::vector<TNumbered> NumberGlyphs(const TSourceFont& ASource, const TImportOptions& AOptions, TImportKind& AKind,
                                    std::string& ACodePage, TImportReport& AReport) {
    // Ordered by character, and emplace keeps the first glyph when the source lists a character
    // twice.
    std::map<char32_t, const TSourceGlyph*> byChar;
    for (const TSourceGlyph& glyph : ASource.Glyphs)
        if (glyph.Char != 0 && AOptions.Chars.Holds(glyph.Char)) byChar.emplace(glyph.Char, &glyph);
    ACodePage = AOptions.Encoding;
    // A big font has no default code page, so this test must come before the default is filled in.
    if (AKind == TImportKind::BigFont && ACodePage.empty()) throw EImportError(msg::BigFontNeedsEncoding);
    if (AKind != TImportKind::Unifont && ACodePage.empty()) ACodePage = kShapesCodePage;
    if (AKind != TImportKind::Unifont && !shxfont::IsKnownCodePage(ACodePage))
        throw EImportError(FormatMessage(msg::UnknownCodePage, ACodePage.c_str()));

    // The map sorts by code, which gives the ascending order; where two characters share a code,
    // the lower character keeps it.
    std::map<uint16_t, const TSourceGlyph*> coded;
    unsigned long missing = 0;
    for (const auto& [c, glyph] : byChar) {
        uint16_t code = 0;
        // Code 0 is never given to a glyph, and two-byte codes count only for a big font; under
        // Auto they are missing, which leads to a Unicode font.
        if (shxfont::CharToCode(c, ACodePage, code) && code != 0 && (code <= 0xFF || AKind == TImportKind::BigFont))
            coded.emplace(code, glyph);
        else
            ++missing;
    }
    // Auto ends here: the caller gets Shapes or Unifont through AKind, never BigFont. One
    // character without a single-byte code is enough for Unifont.
    if (AKind == TImportKind::Auto)
        AKind = missing == 0 && coded.size() <= 255 ? TImportKind::Shapes : TImportKind::Unifont;
    std::vector<TNumbered> numbered;
    if (AKind == TImportKind::Unifont) {
        // Here the character is its own number, so only those that fit 16 bits can stay; the code
        // page count above plays no part.
        unsigned long above = 0;
        for (const auto& [c, glyph] : byChar) {
            if (c > 0xFFFF) ++above;
            else numbered.push_back({static_cast<uint16_t>(c), glyph});
        }
        if (above) AReport.Warnings.push_back(FormatMessage(msg::OutsideBmp, above));
        return numbered;
    }
    if (missing) AReport.Warnings.push_back(FormatMessage(msg::NotInCodePage, missing, ACodePage.c_str()));
    for (const auto& [code, glyph] : coded) numbered.push_back({code, glyph});
    return numbered;
}

// The height the scale is measured by: the source's own, else the ascender, else 0.7 of the em,
// such as 700 for an em of 1000.
double CapHeightOf(const TSourceFont& ASource) {
    if (ASource.CapHeight > 0) return ASource.CapHeight;
    if (ASource.Ascender > 0) return ASource.Ascender;
    return ASource.UnitsPerEm * 0.7;
}

// Checks the advance and every start, end and control point, so that the later rounding to int and
// the splitting into moves work on bounded numbers.
bool WithinReach(const std::vector<TSourceContour>& AContours, double AScale, double AAdvance) {
    auto near = [&](TPoint p) { return std::fabs(p.X * AScale) <= kMaxReach && std::fabs(p.Y * AScale) <= kMaxReach; };
    // Written as a negated <= so that a NaN, which fails every comparison, is refused too.
    if (!(std::fabs(AAdvance * AScale) <= kMaxReach)) return false;
    for (const TSourceContour& contour : AContours) {
        if (!near(contour.Start)) return false;
        for (const TSegment& s : contour.Segments)
            if (!near(s.End) || (s.Kind != TSegment::Line && !near(s.C1)) || (s.Kind == TSegment::Cubic && !near(s.C2)))
                return false;
    }
    return true;
}

// A glyph's code bytes within the shape limit, the tolerance coarsened as
// far as it must be; empty when even the coarsest does not fit.
std::vector<uint8_t> GlyphBytes(const TSourceGlyph& AGlyph, double AScale, double ATolerance, TImportReport& AReport) {
    // Done once, ahead of the retries, as it does not depend on the tolerance.
    const std::vector<TSourceContour> contours = OpenRetracedStrokes(AGlyph.Contours);
    const std::string name = AGlyph.Name.empty() ? FormatMessage("uni%04X", static_cast<unsigned>(AGlyph.Char)) : AGlyph.Name;
    if (!WithinReach(contours, AScale, AGlyph.Advance)) {
        AReport.Warnings.push_back(FormatMessage(msg::GlyphTooWide, name.c_str(), static_cast<unsigned>(AGlyph.Char), kMaxReach));
        return {};
    }
    const int advance = static_cast<int>(std::lround(AGlyph.Advance * AScale));
    double tolerance = ATolerance;
    // Up to five attempts, at 1, 2, 4, 8 and 16 times ATolerance, which is in shape units. Each
    // refits the source contours, not the previous result, so errors do not add up.
    for (int attempt = 0; attempt <= kCoarserTries; ++attempt, tolerance *= 2) {
        TFittedGlyph fitted;
        try {
            fitted = FitContours(contours, AScale, tolerance);
        } catch (const EImportError& e) {
            AReport.Warnings.push_back(FormatMessage(msg::GlyphFailed, name.c_str(), static_cast<unsigned>(AGlyph.Char), e.what()));
            return {};
        }
        // The encoding holds at least a pen-up and an end code, even for a space, so an empty
        // result of this function can only mean a glyph left out.
        std::vector<uint8_t> bytes = EncodeShape(fitted, advance);
        if (bytes.size() > kMaxShapeBytes && attempt < kCoarserTries) continue;
        if (bytes.size() > kMaxShapeBytes) {
            AReport.Warnings.push_back(FormatMessage(msg::GlyphTooLong, name.c_str(), static_cast<unsigned>(AGlyph.Char),
                                                  static_cast<int>(bytes.size()), static_cast<int>(kMaxShapeBytes)));
            return {};
        }
        if (attempt > 0)
            AReport.Warnings.push_back(FormatMessage(msg::GlyphCoarser, name.c_str(), static_cast<unsigned>(AGlyph.Char),
                                                  static_cast<int>(kMaxShapeBytes), tolerance / AScale));
        // Back to font units, the report's unit. The empty-name test lets the first glyph in even
        // at a deviation of 0, so a worst glyph is named whenever one is kept.
        const double deviation = fitted.Deviation / AScale;
        if (deviation > AReport.MaxDeviation || AReport.WorstGlyph.empty()) {
            AReport.MaxDeviation = deviation;
            AReport.WorstGlyph = name;
        }
        return bytes;
    }
    return {};
}

}  // namespace

// Collects into a local list, so ARanges is untouched when the text is malformed. An empty item,
// as in "65,,66", fails in ParseCodePoint.
bool ParseCharRanges(const std::string& AText, TCharRanges& ARanges) {
    TCharRanges ranges;
    std::string_view rest(AText);
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        std::string_view item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        // A trailing comma leaves nothing for the loop to read, so it has to be caught here.
        if (comma != std::string_view::npos && rest.empty()) return false;
        const size_t dash = item.find('-');
        char32_t first = 0, last = 0;
        if (!ParseCodePoint(item.substr(0, dash), first)) return false;
        // A single character becomes a range of one: "65" gives 65-65.
        last = first;
        if (dash != std::string_view::npos && !ParseCodePoint(item.substr(dash + 1), last)) return false;
        if (last < first) return false;
        ranges.Ranges.push_back({first, last});
    }
    if (ranges.Ranges.empty()) return false;
    ARanges = std::move(ranges);
    return true;
}

std::unique_ptr<TShxFont> BuildShapeFont(const TSourceFont& ASource, const TImportOptions& AOptions, TImportReport& AReport) {
    TImportKind kind = AOptions.Kind;
    std::string codePage;
    // Replaces an Auto kind and fills in the code page, so everything below must use these locals
    // and not AOptions.
    const std::vector<TNumbered> numbered = NumberGlyphs(ASource, AOptions, kind, codePage, AReport);
    if (numbered.empty()) throw EImportError(FormatMessage(msg::NoGlyphs, ASource.Family.c_str()));

    const double em = ASource.UnitsPerEm > 0 ? ASource.UnitsPerEm : 1000;
    const double capHeight = CapHeightOf(ASource);
    AReport.Tolerance = AOptions.Tolerance > 0 ? AOptions.Tolerance : em / 100;
    // Half a grid diagonal, the most that rounding moves a point, is kept
    // within half the tolerance.
    AReport.Above = AOptions.Above > 0 ? AOptions.Above
                                       : static_cast<int>(std::clamp(std::ceil(capHeight * std::sqrt(2.0) / AReport.Tolerance), 8.0, 255.0));
    const double scale = AReport.Above / capHeight;
    // The small subtraction keeps floating-point noise from pushing a whole number up by one. At a
    // scale of 99 / 700, a descender of -200 gives 28.29, so 29; one above the baseline gives 0.
    AReport.Below = static_cast<int>(std::clamp(std::ceil(-ASource.Descender * scale - 1e-9), 0.0, 255.0));

    auto font = std::make_unique<TShxFont>();
    font->SetFontName(HeaderName(ASource.Family));
    font->SetHeader(true, {static_cast<uint8_t>(AReport.Above), static_cast<uint8_t>(AReport.Below), 0, 2, 0});
    for (const TNumbered& entry : numbered) {
        // The tolerance goes from font units to shape units here: 10 * 99 / 700 is about 1.41.
        const std::vector<uint8_t> bytes = GlyphBytes(*entry.Glyph, scale, AReport.Tolerance * scale, AReport);
        if (bytes.empty()) continue;
        auto shape = std::make_unique<TShxShape>(font.get(), entry.Number, static_cast<uint16_t>(bytes.size() + 1));
        shape->SetGlyphBytes(bytes.data(), bytes.size());
        font->Add(std::move(shape));
    }
    // Needed besides the earlier test, since every numbered glyph may have been left out for its
    // reach, curves or length.
    if (font->Count() == 0) throw EImportError(FormatMessage(msg::NoGlyphs, ASource.Family.c_str()));
    AReport.Glyphs = font->Count();
    switch (kind) {
        case TImportKind::Unifont: AReport.Kind = shxfont::fkUniFont; break;
        case TImportKind::BigFont: {
            AReport.Kind = shxfont::fkBigFont;
            const uint8_t record[] = {static_cast<uint8_t>(AReport.Above), static_cast<uint8_t>(AReport.Below), 0, 0};
            // Uses the code page settled by NumberGlyphs, and the count only after all glyphs are
            // added.
            font->SetBigFontHeader(LeadRanges(codePage), shxfont::BigFontSlotsFor(static_cast<unsigned>(font->Count() + 1)),
                                   record, sizeof record);
            break;
        }
        default: AReport.Kind = shxfont::fkShpFont;
    }
    font->SetFontKind(AReport.Kind);
    return font;
}

// The character ranges limit the reading as well as the numbering, so unwanted glyphs do not use
// up the source's glyph limit.
TImportReport ImportFont(const std::string& ASource, const std::string& AOutput, const TImportOptions& AOptions) {
    TImportReport report;
    const TSourceFont source = ReadSourceFont(ASource, AOptions.Chars);
    std::unique_ptr<TShxFont> font = BuildShapeFont(source, AOptions, report);
    std::string extension = std::filesystem::path(AOutput).extension().string();
    // Lower case first, so that ".SHP" also selects source text; the unsigned char parameter keeps
    // tolower defined for bytes above 127.
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    if (extension == ".shp") font->ExportToShpFile(AOutput);
    else font->SaveToShxFile(AOutput);
    // With an error code, a failed size query does not throw once the font is written.
    std::error_code ec;
    report.Bytes = static_cast<size_t>(std::filesystem::file_size(AOutput, ec));
    return report;
}

}  // namespace importer
