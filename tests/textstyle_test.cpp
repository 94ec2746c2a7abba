// Styled text: the special codes, the style's stretch, slant and mirrors,
// vertical text, the placement of one line and its measure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "Font.h"
#include "RecordingCanvas.h"
#include "ShxBuilder.h"
#include "TestFont.h"
#include "TextStyle.h"

using namespace shxfont;
using namespace testsupport;

namespace {

// Every glyph but 'A' and 'B' is a pen-up move whose length names it, so
// that a text's advance tells which glyphs were drawn:
//   *065 A   8,(0,10),2,8,(4,-10),0     a stroke up, then on to (4, 0)
//   *066 B   8,(3,0),0                  a stroke along the baseline
//   *N       2,8,(len,0),0              for the numbers of kMoves
const std::vector<std::pair<uint16_t, int>> kMoves = {{'?', 5},   {'%', 6},     {127, 7},  {128, 8},
                                                      {129, 9},   {'\\', 15},   {'X', 16}, {0xB0, 11},
                                                      {0xB1, 12}, {0x2205, 13}, {0xD8, 14}};

void AddLetters(TShxFont& AFont, const std::vector<uint16_t>& AWithout = {}) {
    AddShape(AFont, 'A', {8, 0, 10, 2, 8, 4, 0xF6, 0});
    AddShape(AFont, 'B', {8, 3, 0, 0});
    for (const auto& [number, length] : kMoves)
        if (std::find(AWithout.begin(), AWithout.end(), number) == AWithout.end())
            AddShape(AFont, number, {2, 8, static_cast<uint8_t>(length), 0, 0});
}

// Above 10 and Below 2: at height 10 one unit a shape unit.
struct TFixture {
    explicit TFixture(TShxFontKind AKind = fkShpFont, const std::vector<uint16_t>& AWithout = {}, uint8_t AModes = 0) {
        font.SetFontKind(AKind);
        font.SetHeader(true, 10, 2, AModes, 0, 0);
        AddLetters(font, AWithout);
        style.Font = &font;
        style.Height = 10;
    }
    TShxFont font;
    TTextStyle style;
};

double Advance(TFixture& AFixture, const std::u16string& AText) {
    return MeasureStyledText(AFixture.style, AText).AdvanceX;
}

std::string BoxText(const TTextMetrics& AMetrics) {
    const TBox& b = AMetrics.Ink;
    std::ostringstream out;
    out << b.Xmin << ' ' << b.Xmax << ' ' << b.Ymin << ' ' << b.Ymax;
    return out.str();
}

// The exact points a canvas gets, one "x,y" or "-x,y" (pen up) each.
class TPointRecorder : public TCanvas {
public:
    TPointRecorder() { FTakesExactPoints = true; }
    void PlotExact(double AX, double AY, bool APenDown) override {
        std::ostringstream out;
        out << (APenDown ? "" : "-") << AX << ',' << AY;
        Points.push_back(out.str());
    }
    void MoveTo(int32_t, int32_t) override {}
    void LineTo(int32_t, int32_t) override {}
    void SetPixel(int32_t, int32_t, TColor) override {}
    void FillRect(int32_t, int32_t, int32_t, int32_t) override {}
    std::vector<std::string> Points;
};

using TPieces = std::vector<TTextPiece>;
TTextPiece TextRun(std::u16string AText) { return {TTextPiece::tpRun, std::move(AText), 0, 0}; }
TTextPiece Symbol(char16_t AWhich) { return {TTextPiece::tpSymbol, u"", AWhich, 0}; }
TTextPiece Number(uint16_t AValue) { return {TTextPiece::tpNumber, u"", 0, AValue}; }
const TTextPiece kUnder{TTextPiece::tpUnderline, u"", 0, 0};
const TTextPiece kOver{TTextPiece::tpOverline, u"", 0, 0};

TEST(SpecialCodes, AreReadInEitherCaseAndAnythingElseStaysText) {
    const struct {
        std::u16string Text;
        TPieces Pieces;
    } cases[] = {
        {u"%%c25 %%d %%p0.1 %%uunder%%u",
         {Symbol('c'), TextRun(u"25 "), Symbol('d'), TextRun(u" "), Symbol('p'), TextRun(u"0.1 "), kUnder,
          TextRun(u"under"), kUnder}},
        {u"%%C%%D%%P%%U%%O%%o", {Symbol('c'), Symbol('d'), Symbol('p'), kUnder, kOver, kOver}},
        {u"100%%%", {TextRun(u"100%")}},
        {u"%%%%%", {TextRun(u"%%%")}},
        {u"%%065%%0659", {Number(65), Number(65), TextRun(u"9")}},
        {u"%%999", {Number(999)}},
        {u"%%12", {TextRun(u"%%12")}},
        {u"%%x%%", {TextRun(u"%%x%%")}},
        {u"a%", {TextRun(u"a%")}},
        {u"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadSpecialCodes(c.Text), c.Pieces);
}

// A shapes font keeps the symbols at 127, 128 and 129 (the classic text
// fonts' place), a Unicode font at the characters; each falls back on the
// other place, and on '?' when it has neither.
TEST(SpecialCodes, SymbolsComeFromTheFontsOwnGlyphs) {
    const struct {
        TShxFontKind Kind;
        std::vector<uint16_t> Without;
        const char16_t* Text;
        double Advance;
    } cases[] = {
        {fkShpFont, {}, u"%%d", 7},
        {fkShpFont, {}, u"%%p", 8},
        {fkShpFont, {}, u"%%c", 9},
        {fkShpFont, {127}, u"%%d", 11},
        {fkShpFont, {129}, u"%%c", 13},
        {fkShpFont, {129, 0x2205}, u"%%c", 14},
        {fkUniFont, {}, u"%%d", 11},
        {fkUniFont, {}, u"%%p", 12},
        {fkUniFont, {}, u"%%c", 13},
        {fkUniFont, {0xB0}, u"%%d", 7},
        {fkUniFont, {0x2205, 0xD8}, u"%%c", 9},
        {fkShpFont, {129, 0x2205, 0xD8}, u"%%c", 5},
    };
    for (const auto& c : cases) {
        TFixture f(c.Kind, c.Without);
        EXPECT_EQ(Advance(f, c.Text), c.Advance) << int(c.Kind) << ' ' << std::string(c.Text, c.Text + 3);
    }
}

// A space no font has moves the pen on by half the height instead of
// drawing a '?'.
TEST(TextStyle, AMissingSpaceIsAGap) {
    TFixture f;
    f.style.WidthFactor = 2;
    EXPECT_EQ(Advance(f, u"B B"), 3 * 2 + 10 + 3 * 2);
    f.style.WidthFactor = 1;
    f.style.Vertical = true;
    EXPECT_EQ(MeasureStyledText(f.style, u" ").EndY, -10);
}

TEST(SpecialCodes, NumbersEscapesAndMissingCharacters) {
    TFixture f;
    const struct {
        const char16_t* Text;
        double Advance;
    } cases[] = {
        {u"%%065", 4}, {u"%%%", 6},   {u"\\U+0041B", 7}, {u"\\U+00B0", 11}, {u"\\X", 15 + 16},
        {u"Z", 5},     {u"%%200", 5}, {u"\\M+5D6D0", 5}, {u"%%uA%%u", 4},   {u"%%c25", 9 + 5 + 5},
    };
    for (const auto& c : cases) EXPECT_EQ(Advance(f, c.Text), c.Advance) << std::u16string(c.Text).size();
}

// Each flag alone and all together on "AB" at height 20 (scale 2).
TEST(TextStyle, EachFlagAloneAndTogether) {
    const struct {
        double WidthFactor, Oblique;
        bool Backwards, UpsideDown;
        const char* Ink;
        double EndX;
    } cases[] = {
        {1, 0, false, false, "0 14 0 20", 14},  {2, 0, false, false, "0 28 0 20", 28},
        {1, 45, false, false, "0 20 0 20", 14}, {1, 0, true, false, "-14 0 0 20", -14},
        {1, 0, false, true, "0 14 -20 0", 14},  {2, 45, true, true, "-28 0 -20 0", -28},
    };
    for (const auto& c : cases) {
        TFixture f;
        f.style.Height = 20;
        f.style.WidthFactor = c.WidthFactor;
        f.style.ObliqueDegrees = c.Oblique;
        f.style.Backwards = c.Backwards;
        f.style.UpsideDown = c.UpsideDown;
        const TTextMetrics m = MeasureStyledText(f.style, u"AB");
        EXPECT_EQ(BoxText(m), c.Ink) << c.WidthFactor << ' ' << c.Oblique << ' ' << c.Backwards << c.UpsideDown;
        EXPECT_EQ(m.EndX, c.EndX);
        EXPECT_EQ(m.EndY, 0);
    }
}

TEST(TextStyle, TheSlantLeansTheStrokeAboutTheBaseline) {
    TFixture f;
    f.style.ObliqueDegrees = 45;
    TPointRecorder canvas;
    DrawStyledText(&canvas, f.style, u"BA");
    // B along the baseline; A's stroke from (3, 0) to (3 + 10 tan 45, 10).
    EXPECT_EQ(canvas.Points, (std::vector<std::string>{"-0,0", "3,0", "-3,0", "13,10", "-7,0"}));
}

// The lines run from the first underlined character's start to the last
// one's end, the font's Below under the baseline and as far above Above.
TEST(TextStyle, UnderlineAndOverlineSitAtTheFontsOwnDepth) {
    TFixture f;
    TPointRecorder canvas;
    DrawStyledText(&canvas, f.style, u"A%%uB%%oA%%u");
    const std::vector<std::string> points = canvas.Points;
    const auto has = [&](const std::string& AFrom, const std::string& ATo) {
        for (size_t i = 0; i + 1 < points.size(); ++i)
            if (points[i] == AFrom && points[i + 1] == ATo) return true;
        return false;
    };
    EXPECT_TRUE(has("-4,-2", "11,-2"));  // under B and the second A
    EXPECT_TRUE(has("-7,12", "11,12"));  // over the second A, to the end
    // A font without a depth keeps a fifth of its height.
    TFixture big;
    big.font.SetHeader(true, 10, 0, 0, 0, 0);
    const TTextMetrics m = MeasureStyledText(big.style, u"%%uB");
    EXPECT_EQ(BoxText(m), "0 3 -2 0");
}

// The glyph of a font that declares vertical text moves itself: code 14's
// moves put its top centre at the pen and step down to the next one.
//   *065  2,14,8,(-2,-10),1,8,(0,10),2,8,(4,-10),14,8,(-2,-4),0
TEST(VerticalText, ADeclaringFontRunsItsVerticalCodes) {
    const std::vector<uint8_t> code = {2, 14, 8, 0xFE, 0xF6, 1, 8, 0, 10, 2, 8, 4, 0xF6, 14, 8, 0xFE, 0xFC, 0};
    for (uint8_t modes : {2, 0}) {
        TShxFont font;
        font.SetFontKind(fkShpFont);
        font.SetHeader(true, 10, 2, modes, 0, 0);
        AddShape(font, 'A', code);
        TTextStyle style;
        style.Font = &font;
        style.Height = 10;
        const TTextMetrics across = MeasureStyledText(style, u"AA");
        EXPECT_EQ(across.EndX, 8) << int(modes);  // horizontal text skips them
        EXPECT_EQ(BoxText(across), "0 4 0 10") << int(modes);
        style.Vertical = true;
        const TTextMetrics down = MeasureStyledText(style, u"AA");
        if (modes == 2) {
            EXPECT_EQ(down.EndX, 0);
            EXPECT_EQ(down.EndY, -28);
            EXPECT_EQ(BoxText(down), "-2 -2 -24 0");
        } else {
            // Stacked by the text: centred on the column by the advance 4,
            // the top at the pen, 12 (Above and Below) apart.
            EXPECT_EQ(down.EndX, 0);
            EXPECT_EQ(down.EndY, -24);
            EXPECT_EQ(BoxText(down), "-2 -2 -22 0");
        }
    }
}

// A big font that declares vertical text, beside a primary font that
// does not: each character by its own font's rule.
//   *08140  2,14,8,(-5,-10),1,8,(0,10),2,8,(12,-10),14,8,(-7,-12),0
TEST(VerticalText, BigFontBesideAPrimaryFont) {
    TBigFontSpec spec;
    spec.Ranges = {{0x81, 0x9F}};
    spec.Shapes = {HeaderShape("v", {10, 0, 2, 0}),
                   Shape(0x8140, "", {2, 14, 8, 0xFB, 0xF6, 1, 8, 0, 10, 2, 8, 12, 0xF6, 14, 8, 0xF9, 0xF4, 0})};
    const std::string bytes = BuildBigFont(spec);
    TShxFont big;
    big.LoadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "v.shx", TLoadOptions{true});
    TFixture f;
    f.style.BigFont = &big;
    f.style.BigFontCodePage = "CP932";
    const std::u16string text = u"\u3000A";  // the ideographic space is 8140h in CP932
    EXPECT_EQ(MeasureStyledText(f.style, text).EndX, 16);
    f.style.Vertical = true;
    const TTextMetrics m = MeasureStyledText(f.style, text);
    // The big font's glyph steps down 22; A is stacked below it.
    EXPECT_EQ(m.EndY, -22 - 12);
    EXPECT_EQ(BoxText(m), "-5 -2 -32 0");
}

TEST(Alignment, EndPointsAreExact) {
    TFixture f;  // "AB": advance 7, ink (0, 0) to (7, 10)
    const struct {
        TTextAlign Align;
        double StartX, StartY, EndX, EndY;
        const char* Ink;
    } cases[] = {
        {TTextAlign::Left, 100, 50, 107, 50, "100 107 50 60"},
        {TTextAlign::Center, 96.5, 50, 103.5, 50, "96.5 103.5 50 60"},
        {TTextAlign::Right, 93, 50, 100, 50, "93 100 50 60"},
        {TTextAlign::Middle, 96.5, 45, 103.5, 45, "96.5 103.5 45 55"},
    };
    for (const auto& c : cases) {
        const TTextMetrics m = MeasureStyledText(f.style, u"AB", {c.Align, 100, 50});
        EXPECT_EQ(m.StartX, c.StartX);
        EXPECT_EQ(m.StartY, c.StartY);
        EXPECT_EQ(m.EndX, c.EndX);
        EXPECT_EQ(m.EndY, c.EndY);
        EXPECT_EQ(BoxText(m), c.Ink);
    }
}

TEST(Alignment, FitAndAlignedRunBetweenThePoints) {
    TFixture f;
    // Fit keeps the height and stretches the width: 21 / 7 = 3.
    TTextMetrics m = MeasureStyledText(f.style, u"AB", {TTextAlign::Fit, 0, 0, 21, 0});
    EXPECT_EQ(m.EndX, 21);
    EXPECT_EQ(BoxText(m), "0 21 0 10");
    EXPECT_EQ(m.WidthFactor, 3);
    EXPECT_EQ(m.Height, 10);
    // Aligned scales both: up the Y axis, twice as large.
    m = MeasureStyledText(f.style, u"AB", {TTextAlign::Aligned, 0, 0, 0, 14});
    EXPECT_EQ(m.EndX, 0);
    EXPECT_EQ(m.EndY, 14);
    EXPECT_EQ(BoxText(m), "-20 0 0 14");
    EXPECT_EQ(m.Height, 20);
    // Any two points: the ends land on them exactly.
    for (bool backwards : {false, true}) {
        f.style.Backwards = backwards;
        for (TTextAlign align : {TTextAlign::Fit, TTextAlign::Aligned}) {
            m = MeasureStyledText(f.style, u"ABBA", {align, 0.1, 0.7, 3.3, -2.9});
            EXPECT_EQ(m.StartX, backwards ? 3.3 : 0.1);
            EXPECT_EQ(m.StartY, backwards ? -2.9 : 0.7);
            EXPECT_EQ(m.EndX, backwards ? 0.1 : 3.3);
            EXPECT_EQ(m.EndY, backwards ? 0.7 : -2.9);
        }
    }
}

TEST(TextStyle, DrawsOnARasterAsTheMeasureSays) {
    TFixture f;
    TRecordingCanvas canvas;
    const TTextMetrics m = DrawStyledText(&canvas, f.style, u"AB", {TTextAlign::Right, 0, 0});
    EXPECT_EQ(canvas.Moves(), (std::vector<std::string>{"M -7 0", "L -7 10", "M -3 0", "M -3 0", "L 0 0"}));
    EXPECT_EQ(BoxText(m), "-7 0 0 10");
    EXPECT_EQ(BoxText(MeasureStyledText(f.style, u"AB", {TTextAlign::Right, 0, 0})), "-7 0 0 10");
}

// Arcs stay arcs for a vector canvas where circles stay circles: turning
// the other way when mirrored, and none where the width or slant bends
// them (their points alone tell the shape then).
//   *079 O   10,(2,000),0               a full circle counter-clockwise
TEST(TextStyle, ArcsReachAVectorCanvasWhereTheyStayCircles) {
    class TTurns : public TPointRecorder {
    public:
        void ExactArc(double ATurn) override {
            if (ATurn != 0) Turns.push_back(ATurn > 0 ? '+' : '-');
        }
        std::string Turns;
    };
    TFixture f;
    AddShape(f.font, 'O', {10, 2, 0x00, 0});
    const auto turns = [&](auto AChange) {
        TTextStyle style = f.style;
        AChange(style);
        TTurns canvas;
        DrawStyledText(&canvas, style, u"O");
        return canvas.Turns;
    };
    EXPECT_EQ(turns([](TTextStyle&) {}), "+");
    EXPECT_EQ(turns([](TTextStyle& s) { s.Backwards = true; }), "-");
    EXPECT_EQ(turns([](TTextStyle& s) { s.Backwards = s.UpsideDown = true; }), "+");
    EXPECT_EQ(turns([](TTextStyle& s) { s.WidthFactor = 2; }), "");
    EXPECT_EQ(turns([](TTextStyle& s) { s.ObliqueDegrees = 10; }), "");
}

TEST(TextStyle, RefusesStylesOutOfRange) {
    TFixture f;
    const auto error = [&](auto AChange, TTextPlacement APlacement = {}) {
        TTextStyle style = f.style;
        AChange(style);
        return ErrorOf([&] { MeasureStyledText(style, u"A", APlacement); });
    };
    EXPECT_EQ(error([](TTextStyle& s) { s.Height = 0; }), "Text Height Out of Range [0]!");
    EXPECT_EQ(error([](TTextStyle& s) { s.Height = NAN; }), "Text Height Out of Range [nan]!");
    EXPECT_EQ(error([](TTextStyle& s) { s.WidthFactor = -1; }), "Width Factor Out of Range [-1]!");
    EXPECT_EQ(error([](TTextStyle& s) { s.ObliqueDegrees = 90; }), "Oblique Angle Out of Range [90]!");
    EXPECT_EQ(error([](TTextStyle& s) { s.Font = nullptr; }), "Text Style Without Font!");
    EXPECT_EQ(error([](TTextStyle&) {}, {TTextAlign::Fit, 1, 1, 1, 1}),
              "Aligned and Fit Text Needs Two Different Points!");
    EXPECT_EQ(error([](TTextStyle& s) { s.Vertical = true; }, {TTextAlign::Aligned, 0, 0, 1, 1}),
              "Aligned and Fit Text Cannot Be Vertical!");
    EXPECT_EQ(error([](TTextStyle&) {}), "");
}

}  // namespace
