#include "TextStyle.h"

#include <climits>
#include <cmath>

#include "CodePage.h"
#include "Errors.h"
#include "FloatChecks.h"
#include "Messages.h"
#include "Text.h"

namespace shxfont {

// ---- special codes ----

namespace {

bool IsDigit(char16_t AChar) { return AChar >= u'0' && AChar <= u'9'; }
char16_t LowerAscii(char16_t AChar) { return AChar >= u'A' && AChar <= u'Z' ? AChar + (u'a' - u'A') : AChar; }

}  // namespace

std::vector<TTextPiece> ReadSpecialCodes(std::u16string_view AText) {
    std::vector<TTextPiece> pieces;
    const auto run = [&]() -> std::u16string& {
        if (pieces.empty() || pieces.back().Kind != TTextPiece::tpRun) pieces.emplace_back();
        return pieces.back().Text;
    };
    for (size_t i = 0; i < AText.size();) {
        if (AText.substr(i, 2) != u"%%" || i + 2 == AText.size()) {
            run() += AText[i++];
            continue;
        }
        const char16_t code = LowerAscii(AText[i + 2]);
        TTextPiece piece;
        size_t length = 3;
        if (code == u'%') {
            run() += u'%';
            i += 3;
            continue;
        }
        if (code == u'c' || code == u'd' || code == u'p') {
            piece.Kind = TTextPiece::tpSymbol;
            piece.Symbol = code;
        } else if (code == u'u') {
            piece.Kind = TTextPiece::tpUnderline;
        } else if (code == u'o') {
            piece.Kind = TTextPiece::tpOverline;
        } else if (i + 5 <= AText.size() && IsDigit(AText[i + 2]) && IsDigit(AText[i + 3]) && IsDigit(AText[i + 4])) {
            piece.Kind = TTextPiece::tpNumber;
            piece.Number =
                static_cast<uint16_t>((AText[i + 2] - u'0') * 100 + (AText[i + 3] - u'0') * 10 + (AText[i + 4] - u'0'));
            length = 5;
        } else {  // no code: the percent signs are text
            run() += u"%%";
            i += 2;
            continue;
        }
        pieces.push_back(std::move(piece));
        i += length;
    }
    return pieces;
}

namespace {

// The numbers the classic 8-bit text fonts keep the symbols at.
uint32_t LegacySymbolNumber(char16_t ASymbol) { return ASymbol == u'd' ? 127 : ASymbol == u'p' ? 128 : 129; }

std::vector<uint32_t> SymbolChars(char16_t ASymbol) {
    if (ASymbol == u'd') return {0xB0};
    if (ASymbol == u'p') return {0xB1};
    return {0x2205, 0x2300, 0xD8};
}

}  // namespace

std::vector<uint32_t> SymbolNumbers(const TShxFont& AFont, char16_t ASymbol) {
    std::vector<uint32_t> numbers = SymbolChars(ASymbol);
    const uint32_t legacy = LegacySymbolNumber(ASymbol);
    if (AFont.FontKind() == fkUniFont)
        numbers.push_back(legacy);
    else
        numbers.insert(numbers.begin(), legacy);
    return numbers;
}

// ---- which font draws which character ----

namespace {

constexpr uint16_t kQuestionMark = 0x3F;

struct TGlyph {
    TShxFont* Font = nullptr;  // nil: nothing to draw
    uint16_t Number = 0;
    bool Space = false;  // a space no font has: the pen moves on by half the height
    bool Underline = false;
    bool Overline = false;
};

bool Has(const TShxFont* AFont, uint32_t ANumber) {
    return AFont && ANumber > 0 && ANumber <= 0xFFFF && AFont->GetShapeIndex(static_cast<uint16_t>(ANumber)) >= 0;
}

class TGlyphPicker {
public:
    explicit TGlyphPicker(const TTextStyle& AStyle) : FFontCodePage(AStyle.FontCodePage) {
        if (!AStyle.Font) RaiseError("%s", msg::TextWithoutFont);
        if (AStyle.Font->FontKind() == fkBigFont) {
            if (AStyle.BigFont) RaiseError("%s", msg::TextTwoBigFonts);
            FBig = AStyle.Font;
        } else {
            FPrimary = AStyle.Font;
            FBig = AStyle.BigFont;
        }
        if (FBig) FCodePage = AStyle.BigFontCodePage.value_or(CodePageOfFont(*FBig));
    }

    TShxFont* Primary() const { return FPrimary; }
    // The font whose lines (underline, overline) the text takes.
    const TShxFont& LineFont() const { return FPrimary ? *FPrimary : *FBig; }

    void Add(const TTextPiece& APiece, std::vector<TGlyph>& AGlyphs) const {
        switch (APiece.Kind) {
            case TTextPiece::tpRun: return AddRun(APiece.Text, AGlyphs);
            case TTextPiece::tpSymbol: AGlyphs.push_back(OrFallback(Symbol(APiece.Symbol))); return;
            case TTextPiece::tpNumber: AGlyphs.push_back(OrFallback(Number(APiece.Number))); return;
            default: return;
        }
    }

private:
    // The number a primary font draws a character by; 0 for none.
    uint32_t PrimaryNumber(char32_t AChar) const {
        if (FPrimary->FontKind() == fkUniFont || FFontCodePage.empty()) return AChar <= 0xFFFF ? AChar : 0;
        uint16_t code = 0;
        return CharToCode(AChar, FFontCodePage, code) ? code : 0;
    }

    // A big font's code: the big font first, then the primary font.
    TGlyph FromCode(const TTextCode& ACode) const {
        if (ACode.Bytes > 0 && Has(FBig, ACode.Code)) return {FBig, ACode.Code};
        if (!FPrimary) return {};
        uint32_t number = ACode.Code;
        if (ACode.Bytes == 0)
            number = PrimaryNumber(ACode.Char);
        else if (FPrimary->FontKind() == fkUniFont)
            number = CodeToChar(ACode.Code, FCodePage);
        if (Has(FPrimary, number)) return {FPrimary, static_cast<uint16_t>(number)};
        return {};
    }

    TGlyph FromChar(char32_t AChar) const {
        if (FBig) {
            std::u16string text;
            AppendUtf16(text, AChar);
            const std::vector<TTextCode> codes = TextToCodes(text, FCodePage, FBig->EscapeRanges());
            return codes.size() == 1 ? FromCode(codes[0]) : TGlyph{};
        }
        const uint32_t number = PrimaryNumber(AChar);
        return Has(FPrimary, number) ? TGlyph{FPrimary, static_cast<uint16_t>(number)} : TGlyph{};
    }

    TGlyph OrFallback(const TGlyph& AGlyph) const {
        if (AGlyph.Font) return AGlyph;
        if (Has(FPrimary, kQuestionMark)) return {FPrimary, kQuestionMark};
        if (Has(FBig, kQuestionMark)) return {FBig, kQuestionMark};
        return {};
    }

    void AddRun(const std::u16string& AText, std::vector<TGlyph>& AGlyphs) const {
        if (FBig) {
            for (const TTextCode& code : TextToCodes(AText, FCodePage, FBig->EscapeRanges()))
                if (code.Bytes != 1 || code.Code != 0)  // a NUL: the font record is no character
                    AGlyphs.push_back(code.Bytes == 1 && code.Code == u' ' ? OrSpace(u' ', FromCode(code))
                                                                           : OrFallback(FromCode(code)));
            return;
        }
        for (char32_t c : TextToChars(AText)) AGlyphs.push_back(OrSpace(c, c ? FromChar(c) : TGlyph{}));
    }

    // A space drawn as '?' would be a character where there is none.
    TGlyph OrSpace(char32_t AChar, const TGlyph& AGlyph) const {
        if (AGlyph.Font || AChar != u' ') return OrFallback(AGlyph);
        TGlyph space;
        space.Space = true;
        return space;
    }

    // The primary font's own glyph first, then the symbol's characters as
    // any character is found.
    TGlyph Symbol(char16_t ASymbol) const {
        if (FPrimary) {
            const uint32_t legacy = LegacySymbolNumber(ASymbol);
            for (uint32_t candidate : SymbolNumbers(*FPrimary, ASymbol)) {
                const uint32_t number = candidate == legacy ? legacy : PrimaryNumber(candidate);
                if (Has(FPrimary, number)) return {FPrimary, static_cast<uint16_t>(number)};
            }
        }
        for (uint32_t c : SymbolChars(ASymbol))
            if (const TGlyph glyph = FromChar(c); glyph.Font) return glyph;
        return {};
    }

    TGlyph Number(uint16_t ANumber) const {
        if (Has(FBig, ANumber)) return {FBig, ANumber};
        if (Has(FPrimary, ANumber)) return {FPrimary, ANumber};
        return {};
    }

    TShxFont* FPrimary = nullptr;
    TShxFont* FBig = nullptr;
    std::string FCodePage;  // the big font's
    const std::string& FFontCodePage;
};

// ---- from a character's coordinates to the drawing's ----

// The text's frame (baseline along X from the origin) placed in the
// drawing: shifted by the alignment, mirrored, then moved to the
// insertion point, or stretched between the two points of aligned and fit.
struct TPlacementMap {
    bool Between = false;
    double ShiftX = 0, ShiftY = 0;
    bool Backwards = false, UpsideDown = false;
    double X = 0, Y = 0, ToX = 0, ToY = 0;
    double Span = 1;                  // Between: the frame's advance
    double NormalX = 0, NormalY = 1;  // Between: where the frame's Y axis points, and how long it is
    bool Uniform = true;              // both axes scaled alike (fit stretches one)

    // The ends of the baseline land exactly on the points.
    void Map(double AX, double AY, double& AOutX, double& AOutY) const {
        long double x = static_cast<long double>(AX) - ShiftX;
        long double y = static_cast<long double>(AY) - ShiftY;
        if (UpsideDown) y = -y;
        if (!Between) {
            if (Backwards) x = -x;
            AOutX = fp::Store(X + x);
            AOutY = fp::Store(Y + y);
            return;
        }
        if (Backwards) x = Span - x;
        const double t = fp::Store(fp::Div(x, Span));
        AOutX = fp::Store(std::lerp(X, ToX, t) + y * NormalX);
        AOutY = fp::Store(std::lerp(Y, ToY, t) + y * NormalY);
    }
    // Whether circles stay circles, and whether they turn the other way.
    bool KeepsCircles() const { return Uniform; }
    bool Mirrors() const { return Backwards != UpsideDown; }
};

// Nearest integer, halves to the even neighbour, within the 32-bit range.
int32_t ToPixel(double AValue) {
    if (AValue >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (AValue <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<int32_t>(std::lrint(AValue));
}

// Takes the exact points of one character at a time, maps them through
// the character's frame (origin, width factor, slant) and the placement,
// keeps the ink's box and hands the points on to the target, if any.
class TStyleCanvas : public TCanvas {
public:
    TStyleCanvas(TCanvas* ATarget, const TPlacementMap& AMap) : FTarget(ATarget), FMap(AMap) {
        FTakesExactPoints = true;
        FInk.Clear();
    }

    void SetFrame(double AOriginX, double AOriginY, double AWidthFactor, double ASlant) {
        FOriginX = AOriginX;
        FOriginY = AOriginY;
        FWidthFactor = AWidthFactor;
        FSlant = ASlant;
        FArcs = AWidthFactor == 1 && ASlant == 0 && FMap.KeepsCircles();
    }

    void PlotExact(double AX, double AY, bool APenDown) override {
        const double fx =
            fp::Store(FOriginX + static_cast<long double>(FWidthFactor) * AX + static_cast<long double>(FSlant) * AY);
        const double fy = fp::Store(FOriginY + static_cast<long double>(AY));
        double x = 0, y = 0;
        FMap.Map(fx, fy, x, y);
        if (APenDown) {
            FInk.Extend(FLastX, FLastY);
            FInk.Extend(x, y);
            FHasInk = true;
        }
        FLastX = x;
        FLastY = y;
        if (!FTarget) return;
        if (FTarget->TakesExactPoints()) return FTarget->PlotExact(x, y, APenDown);
        const int32_t px = ToPixel(x), py = ToPixel(y);
        if (APenDown) {
            FTarget->LineTo(px, py);
            FTarget->SetPixel(px, py, FTarget->PenColor());
        } else {
            FTarget->MoveTo(px, py);
        }
    }
    void ExactArc(double ATurn) override {
        if (FTarget && FTarget->TakesExactPoints() && (FArcs || ATurn == 0))
            FTarget->ExactArc(FMap.Mirrors() ? -ATurn : ATurn);
    }
    // Never called on a canvas that takes exact points.
    void MoveTo(int32_t, int32_t) override {}
    void LineTo(int32_t, int32_t) override {}
    void SetPixel(int32_t, int32_t, TColor) override {}
    void FillRect(int32_t, int32_t, int32_t, int32_t) override {}

    const TBox& Ink() const { return FInk; }
    bool HasInk() const { return FHasInk; }

private:
    TCanvas* FTarget;
    const TPlacementMap& FMap;
    double FOriginX = 0, FOriginY = 0, FWidthFactor = 1, FSlant = 0;
    bool FArcs = true;
    double FLastX = 0, FLastY = 0;
    TBox FInk;
    bool FHasInk = false;
};

// ---- laying the text out ----

// The style's numbers, checked, and the text's glyphs.
struct TLayout {
    std::vector<TGlyph> Glyphs;
    TShxFont* Primary = nullptr;
    double Height = 1;
    double WidthFactor = 1;
    double Slant = 0;  // tan of the oblique angle
    bool Vertical = false;
    double UnderlineY = 0, OverlineY = 0;

    double ScaleOf(const TShxFont& AFont) const {
        return fp::Store(fp::Div(Height, AFont.Above() ? AFont.Above() : 1));
    }
};

bool InRange(double AValue, double AMin, double AMax) {
    return std::isfinite(AValue) && AValue > AMin && AValue <= AMax;
}

TLayout MakeLayout(const TTextStyle& AStyle, std::u16string_view AText) {
    TLayout layout;
    if (!InRange(AStyle.Height, 0, 1e15)) RaiseError(msg::TextHeightOutOfRange, AStyle.Height);
    if (!InRange(AStyle.WidthFactor, 0, 1000)) RaiseError(msg::TextWidthFactorOutOfRange, AStyle.WidthFactor);
    if (!(std::fabs(AStyle.ObliqueDegrees) <= 85)) RaiseError(msg::TextObliqueOutOfRange, AStyle.ObliqueDegrees);
    const TGlyphPicker picker(AStyle);
    bool underline = false, overline = false;
    for (const TTextPiece& piece : ReadSpecialCodes(AText)) {
        if (piece.Kind == TTextPiece::tpUnderline) underline = !underline;
        if (piece.Kind == TTextPiece::tpOverline) overline = !overline;
        const size_t from = layout.Glyphs.size();
        picker.Add(piece, layout.Glyphs);
        for (size_t i = from; i < layout.Glyphs.size(); ++i) {
            layout.Glyphs[i].Underline = underline;
            layout.Glyphs[i].Overline = overline;
        }
    }
    layout.Primary = picker.Primary();
    layout.Height = AStyle.Height;
    layout.WidthFactor = AStyle.WidthFactor;
    layout.Slant = fp::Store(std::tan(static_cast<long double>(AStyle.ObliqueDegrees) * fp::kDegToRad));
    layout.Vertical = AStyle.Vertical;
    // The lines keep the font's own depth below the baseline and above the
    // caps; a font without a depth (big fonts) keeps a fifth of its height.
    const TShxFont& lineFont = picker.LineFont();
    const double scale = layout.ScaleOf(lineFont);
    const double above = fp::Store(static_cast<long double>(lineFont.Above() ? lineFont.Above() : 1) * scale);
    const double depth = lineFont.Below() ? fp::Store(static_cast<long double>(lineFont.Below()) * scale) : above / 5;
    layout.UnderlineY = -depth;
    layout.OverlineY = fp::Store(static_cast<long double>(above) + depth);
    return layout;
}

struct TPassResult {
    TBox Ink;
    bool HasInk = false;
    double EndX = 0, EndY = 0;  // the pen's end in the text's frame
};

// A font that does not declare vertical text is stacked by the text: each
// character centred on the column by its advance, its top at the pen, one
// font height (Above and Below, at least 1.2 x Above as real vertical
// fonts step) below the one before.
double StackPitch(const TShxFont& AFont) {
    const int above = AFont.Above() ? AFont.Above() : 1;
    return std::max(static_cast<double>(above + AFont.Below()), 1.2 * above);
}

TPassResult RunPass(TCanvas* ATarget, const TPlacementMap& AMap, const TLayout& ALayout) {
    TStyleCanvas canvas(ATarget, AMap);
    double penX = 0, penY = 0;
    const bool lines = !ALayout.Vertical;
    double underFrom = 0, overFrom = 0;
    bool under = false, over = false;
    const auto line = [&](double AY, double AFrom, double ATo) {
        canvas.SetFrame(0, 0, 1, ALayout.Slant);
        canvas.PlotExact(AFrom, AY, false);
        canvas.PlotExact(ATo, AY, true);
    };
    // A line starts where its first character starts and ends where its
    // last one ends.
    const auto toggle = [&](bool AOn, bool& AState, double& AFrom, double AY) {
        if (!lines || AOn == AState) return;
        AState = AOn;
        if (AOn)
            AFrom = penX;
        else
            line(AY, AFrom, penX);
    };
    for (const TGlyph& glyph : ALayout.Glyphs) {
        toggle(glyph.Underline, under, underFrom, ALayout.UnderlineY);
        toggle(glyph.Overline, over, overFrom, ALayout.OverlineY);
        if (glyph.Space && ALayout.Vertical) penY = fp::Store(penY - static_cast<long double>(ALayout.Height));
        if (glyph.Space && !ALayout.Vertical)
            penX = fp::Store(penX + static_cast<long double>(ALayout.Height) * ALayout.WidthFactor / 2);
        if (!glyph.Font) continue;
        TShxFont& font = *glyph.Font;
        TShxFont* primary = ALayout.Primary;
        const double scale = ALayout.ScaleOf(font);
        double x = 0, y = 0;
        if (ALayout.Vertical && font.Modes() != 2) {
            font.DrawStyledChar(nullptr, glyph.Number, x, y, scale, false, primary);
            const double advance = fp::Store(static_cast<long double>(ALayout.WidthFactor) * x);
            const double top = fp::Store(static_cast<long double>(font.Above() ? font.Above() : 1) * scale);
            canvas.SetFrame(fp::Store(penX - advance / 2.0L), fp::Store(static_cast<long double>(penY) - top),
                            ALayout.WidthFactor, ALayout.Slant);
            x = y = 0;
            font.DrawStyledChar(&canvas, glyph.Number, x, y, scale, false, primary);
            penY = fp::Store(penY - static_cast<long double>(StackPitch(font)) * scale);
            continue;
        }
        canvas.SetFrame(penX, penY, ALayout.WidthFactor, ALayout.Slant);
        font.DrawStyledChar(&canvas, glyph.Number, x, y, scale, ALayout.Vertical, primary);
        penX = fp::Store(penX + static_cast<long double>(ALayout.WidthFactor) * x +
                         static_cast<long double>(ALayout.Slant) * y);
        penY = fp::Store(penY + static_cast<long double>(y));
    }
    toggle(false, under, underFrom, ALayout.UnderlineY);
    toggle(false, over, overFrom, ALayout.OverlineY);
    return {canvas.Ink(), canvas.HasInk(), penX, penY};
}

TTextMetrics Draw(TCanvas* ACanvas, const TTextStyle& AStyle, std::u16string_view AText,
                  const TTextPlacement& APlacement) {
    const TLayout layout = MakeLayout(AStyle, AText);
    TPlacementMap map;
    map.X = APlacement.X;
    map.Y = APlacement.Y;
    map.Backwards = AStyle.Backwards;
    map.UpsideDown = AStyle.UpsideDown;
    TTextMetrics metrics;
    metrics.Height = AStyle.Height;
    metrics.WidthFactor = AStyle.WidthFactor;
    const bool between = APlacement.Align == TTextAlign::Aligned || APlacement.Align == TTextAlign::Fit;
    if (between) {
        if (AStyle.Vertical) RaiseError("%s", msg::TextVerticalBetweenPoints);
        if (APlacement.X == APlacement.ToX && APlacement.Y == APlacement.ToY) RaiseError("%s", msg::TextPointsEqual);
    }
    if (APlacement.Align != TTextAlign::Left) {
        // Where the text goes depends on how far it reaches: a first pass
        // measures it in its own frame.
        const TPassResult frame = RunPass(nullptr, TPlacementMap{}, layout);
        const double along = layout.Vertical ? frame.EndY : frame.EndX;
        switch (APlacement.Align) {
            case TTextAlign::Center: (layout.Vertical ? map.ShiftY : map.ShiftX) = along / 2; break;
            case TTextAlign::Right: (layout.Vertical ? map.ShiftY : map.ShiftX) = along; break;
            case TTextAlign::Middle:
                if (frame.HasInk) {
                    map.ShiftX = fp::Store((static_cast<long double>(frame.Ink.Xmin) + frame.Ink.Xmax) / 2);
                    map.ShiftY = fp::Store((static_cast<long double>(frame.Ink.Ymin) + frame.Ink.Ymax) / 2);
                } else {
                    (layout.Vertical ? map.ShiftY : map.ShiftX) = along / 2;
                }
                break;
            default:  // aligned, fit: a text that goes nowhere stays at the first point
                if (along == 0) break;
                map.Between = true;
                map.ToX = APlacement.ToX;
                map.ToY = APlacement.ToY;
                map.Span = along;
                const long double dx = static_cast<long double>(APlacement.ToX) - APlacement.X;
                const long double dy = static_cast<long double>(APlacement.ToY) - APlacement.Y;
                const long double distance = std::hypot(dx, dy);
                const long double stretch = distance / std::fabs(static_cast<long double>(along));
                // Aligned scales the height as the width; fit keeps it.
                const long double normal = APlacement.Align == TTextAlign::Aligned ? std::fabs(along) : distance;
                map.NormalX = fp::Store(-dy / normal);
                map.NormalY = fp::Store(dx / normal);
                map.Uniform = APlacement.Align == TTextAlign::Aligned || stretch == 1;
                metrics.WidthFactor = fp::Store(AStyle.WidthFactor * stretch);
                if (APlacement.Align == TTextAlign::Aligned) metrics.Height = fp::Store(AStyle.Height * stretch);
                break;
        }
    }
    const TPassResult drawn = RunPass(ACanvas, map, layout);
    metrics.Ink = drawn.Ink;
    metrics.HasInk = drawn.HasInk;
    metrics.AdvanceX = drawn.EndX;
    metrics.AdvanceY = drawn.EndY;
    map.Map(0, 0, metrics.StartX, metrics.StartY);
    map.Map(drawn.EndX, drawn.EndY, metrics.EndX, metrics.EndY);
    return metrics;
}

}  // namespace

TTextMetrics DrawStyledText(TCanvas* ACanvas, const TTextStyle& AStyle, std::u16string_view AText,
                            const TTextPlacement& APlacement) {
    return Draw(ACanvas, AStyle, AText, APlacement);
}

TTextMetrics MeasureStyledText(const TTextStyle& AStyle, std::u16string_view AText, const TTextPlacement& APlacement) {
    return Draw(nullptr, AStyle, AText, APlacement);
}

}  // namespace shxfont
