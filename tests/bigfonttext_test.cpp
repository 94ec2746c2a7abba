// Text drawn with a big font and a primary font: the code page's codes
// looked up in the big font first, then in the primary font, the
// primary's '?' for the rest, one baseline and each font at its own scale.
#include <gtest/gtest.h>

#include "CodePage.h"
#include "Font.h"
#include "RecordingCanvas.h"
#include "ShxBuilder.h"
#include "TestFont.h"

using namespace shxfont;
using namespace testsupport;

namespace {

using TCalls = std::vector<std::string>;

const TMapInfo kMapping{200, 100, 200, -100, 20, 80};

// 254 pixels per inch and a text height of 2 mm: a font draws at
// 20 / Above logical units per shape unit.
constexpr int kPixelsPerInch = 254;
constexpr double kTextHeight = 2.0;

void LoadBytes(TShxFont& AFont, const std::string& ABytes, const std::string& AName) {
    AFont.LoadFromBytes(reinterpret_cast<const uint8_t*>(ABytes.data()), ABytes.size(), AName, TLoadOptions{true});
}

// A Shift-JIS big font, Above 10 (scale 2):
//   *BIGFONT 5,2,081,09F,0E0,0FC
//   *0,4,jis        10,2,0,0
//   *08260,7        1,044,2,8,(8,-4),0     Ａ: up 4, then on to (8, 0)
//   *0889F,7        1,024,2,8,(4,-2),0     亜: up 2, then on to (4, 0)
//   *0D55C,7        1,0A4,2,8,(1,-10),0    a number only a Unicode code would give
//   *00A,3          2,01C,0           the line feed
std::string ShiftJisBigFont(std::vector<uint8_t> AHeader = {10, 2, 0, 0}) {
    TBigFontSpec spec;
    spec.Ranges = {{0x81, 0x9F}, {0xE0, 0xFC}};
    spec.Shapes = {HeaderShape("jis", std::move(AHeader)), Shape(0x8260, "", {1, 0x44, 2, 8, 8, 0xFC, 0}),
                   Shape(0x889F, "", {1, 0x24, 2, 8, 4, 0xFE, 0}), Shape(0xD55C, "", {1, 0xA4, 2, 8, 1, 0xF6, 0}),
                   Shape(0x0A, "", {2, 0x1C, 0})};
    spec.Slots = 11;
    return BuildBigFont(spec);
}

// A shapes-layout primary font, Above 20 (scale 1):
//   *0,4,pri   20,6,0,0
//   *065,7     1,034,2,8,(3,-3),0     A: up 3, then on to (3, 0)
//   *063,7     1,014,2,8,(5,-1),0     ?: up 1, then on to (5, 0)
//   *0D6,7     1,064,2,8,(1,-6),0     a byte that a two-byte code starts with
std::string PrimaryFont(TLayout ALayout = TLayout::Shapes11, uint16_t AExtra = 0xD6) {
    std::vector<uint8_t> header = {20, 6, 0, 0};
    if (ALayout == TLayout::Unifont) header = {20, 6, 0, 0, 0, 0};
    return BuildShx(ALayout, {HeaderShape("pri", header), Shape('?', "", {1, 0x14, 2, 8, 5, 0xFF, 0}),
                              Shape('A', "", {1, 0x34, 2, 8, 3, 0xFD, 0}), Shape(AExtra, "", {1, 0x64, 2, 8, 1, 0xFA, 0})});
}

// The lines drawn, each as "x0 y0 - x1 y1".
TCalls Lines(const TRecordingCanvas& ACanvas) {
    TCalls lines;
    std::string at;
    for (const std::string& call : ACanvas.Moves()) {
        if (call[0] == 'L') lines.push_back(at + " - " + call.substr(2));
        at = call.substr(2);
    }
    return lines;
}

class BigFontText : public ::testing::Test {
protected:
    void SetUp() override {
        ClearPositionStack();
        LoadBytes(big, ShiftJisBigFont(), "fonts/jis.shx");
        primary.LoadFromBytes(reinterpret_cast<const uint8_t*>(PrimaryFont().data()), PrimaryFont().size(), "pri.shx");
        big.SetTextHeight(kTextHeight);
        canvas.SetPixelsPerInchX(kPixelsPerInch);
    }

    TCalls Draw(const std::u16string& AText, TShxFont* APrimary, const std::string& ACodePage = "CP932") {
        canvas.Calls.clear();
        big.DrawBigFontText(&canvas, APrimary, AText, 0, 0, kMapping, ACodePage);
        return Lines(canvas);
    }

    TShxFont big;
    TShxFont primary;
    TRecordingCanvas canvas;
};

}  // namespace

TEST_F(BigFontText, MixedTextSharesTheBaselineAndEachFontKeepsItsScale) {
    // A (primary, scale 1), Ａ (big, scale 2), 亜 (big), A again: each
    // starts where the pen of the one before ended.
    EXPECT_EQ(Draw(u"AＡ亜A", &primary), (TCalls{"0 0 - 0 3", "3 0 - 3 8", "19 0 - 19 4", "27 0 - 27 3"}));
    EXPECT_DOUBLE_EQ(big.Scale(), 2.0);
    EXPECT_DOUBLE_EQ(primary.Scale(), 1.0);
    EXPECT_DOUBLE_EQ(primary.TextHeight(), 50.0);  // the primary's own setting is left alone
    const TBounds bounds = BoundsOf(big);
    EXPECT_EQ(bounds.Xmin, 0);
    EXPECT_EQ(bounds.Xmax, 30);
    EXPECT_EQ(bounds.Ymin, 0);
    EXPECT_EQ(bounds.Ymax, 8);
    EXPECT_EQ(big.Canvas(), nullptr);
    EXPECT_EQ(primary.Canvas(), nullptr);
}

TEST_F(BigFontText, CharactersNeitherFontHasDrawThePrimarysQuestionMark) {
    // 한 is no Shift-JIS character: never looked up in the big font, even
    // though it holds the number D55Ch.
    EXPECT_EQ(Draw(u"한A", &primary), (TCalls{"0 0 - 0 1", "5 0 - 5 3"}));
    // 、 is 8141h: in a lead range but missing; its trail byte 41h is an
    // 'A' of the primary, yet both bytes make one '?'.
    EXPECT_EQ(Draw(u"、", &primary), (TCalls{"0 0 - 0 1"}));
    EXPECT_EQ(Draw(u"\\M+18141A", &primary), (TCalls{"0 0 - 0 1", "5 0 - 5 3"}));
    // A lead byte at the end of the text is a one-byte code of its own.
    EXPECT_EQ(Draw(u"A\u0081", &primary, ""), (TCalls{"0 0 - 0 3", "3 0 - 3 1"}));
    // Without a primary font, the big font's own '?' serves, and without
    // that the character is skipped.
    EXPECT_EQ(Draw(u"AＡ", nullptr), (TCalls{"0 0 - 0 8"}));
}

TEST_F(BigFontText, TwoByteCodesMissingFromTheBigFontGoToAUnicodePrimaryAsCharacters) {
    TShxFont unicode;
    const std::string bytes = PrimaryFont(TLayout::Unifont, 0x03A9);  // Ω
    unicode.LoadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "uni.shx");
    ASSERT_EQ(unicode.FontKind(), fkUniFont);
    // Ω is 83B6h in Shift-JIS; the big font lacks it, the Unicode font has U+03A9.
    EXPECT_EQ(Draw(u"Ω", &unicode), (TCalls{"0 0 - 0 6"}));
    // A shapes primary looks the code up as it stands: D6h is there, but
    // 中 is no Shift-JIS character and the primary has no U+4E2D.
    EXPECT_EQ(Draw(u"中", &primary), (TCalls{"0 0 - 0 1"}));
    EXPECT_EQ(Draw(u"\\M+5D6D0", &primary, ""), (TCalls{"0 0 - 0 1"}));
}

TEST_F(BigFontText, ExtendedFontsScaleByTheirCharacterHeight) {
    TShxFont extended;
    LoadBytes(extended, ShiftJisBigFont({5, 0, 0, 4, 0}), "ext.shx");
    ASSERT_TRUE(extended.IsExtended());
    extended.SetTextHeight(kTextHeight);
    extended.DrawBigFontText(&canvas, &primary, u"ＡA", 0, 0, kMapping, "CP932");
    EXPECT_DOUBLE_EQ(extended.Scale(), 4.0);
    EXPECT_EQ(Lines(canvas), (TCalls{"0 0 - 0 16", "32 0 - 32 3"}));
}

TEST_F(BigFontText, TheCodePageComesFromTheFontUnlessGiven) {
    // A GB font by its name: 中 is D6D0h there.
    TBigFontSpec spec;
    spec.Ranges = {{0xA1, 0xFE}};
    spec.Shapes = {HeaderShape("gb", {10, 2, 0, 0}), Shape(0xD6D0, "", {1, 0x44, 2, 8, 8, 0xFC, 0})};
    TShxFont gb;
    LoadBytes(gb, BuildBigFont(spec), "/fonts/GBCBIG.SHX");
    ASSERT_EQ(CodePageOfFont(gb), "CP936");
    gb.SetTextHeight(kTextHeight);
    gb.DrawBigFontText(&canvas, &primary, u"中", 0, 0, kMapping);
    EXPECT_EQ(Lines(canvas), (TCalls{"0 0 - 0 8"}));
    // In Big5 中 is A4A4h, which the font lacks.
    canvas.Calls.clear();
    gb.DrawBigFontText(&canvas, &primary, u"中", 0, 0, kMapping, "CP950");
    EXPECT_EQ(Lines(canvas), (TCalls{"0 0 - 0 1"}));
}

TEST_F(BigFontText, MeasuringWithoutACanvasGivesShapeUnitsOfBothFonts) {
    big.DrawBigFontText(nullptr, &primary, u"AＡ", 0, 0, kMapping, "CP932");
    EXPECT_DOUBLE_EQ(big.Scale(), 1.0);
    EXPECT_DOUBLE_EQ(primary.Scale(), 1.0);
    const TBounds bounds = BoundsOf(big);
    EXPECT_EQ(bounds.Xmax, 11);
    EXPECT_EQ(bounds.Ymax, 4);
    // An empty text leaves the bounds empty.
    big.DrawBigFontText(nullptr, &primary, u"", 0, 0, kMapping, "CP932");
    EXPECT_EQ(BoundsOf(big).Xmin, kMaxDouble);
    EXPECT_EQ(BoundsOf(big).Xmax, -kMaxDouble);
}

TEST_F(BigFontText, LineFeedReturnsToTheStartOfTheText) {
    // 0Ah is the big font's: down 1 (scale 2) and back to X = 5.
    big.DrawBigFontText(&canvas, &primary, u"A\nA", 5, 0, kMapping, "CP932");
    EXPECT_EQ(Lines(canvas), (TCalls{"5 0 - 5 3", "5 -2 - 5 1"}));
}

TEST_F(BigFontText, AnErrorInTheMiddleReachesTheCallerWithBothCanvasesCleared) {
    AddShape(primary, 'E', {3, 0, 0});  // divides the scale by 0
    EXPECT_NE(ErrorOf([&] { big.DrawBigFontText(&canvas, &primary, u"ＡE", 0, 0, kMapping, "CP932"); }), "");
    EXPECT_EQ(Lines(canvas), (TCalls{"0 0 - 0 8"}));
    EXPECT_EQ(big.Canvas(), nullptr);
    EXPECT_EQ(primary.Canvas(), nullptr);
}
