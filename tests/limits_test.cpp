// Limits that hold whatever a font holds: one drawing does bounded work,
// and a 65535-shape font loads, measures and exports.
#include <gtest/gtest.h>

#include <algorithm>

#include "ArcFonts.h"
#include "Font.h"
#include "HostileFonts.h"
#include "RasterCanvas.h"
#include "ShxBuilder.h"
#include "TestFont.h"

using namespace shxfont;
using namespace testsupport;

namespace {

// Shapes 1 to ALevels each call the next one ACalls times (7,n,7,n,...,0);
// the last draws one vector. The calls multiply level by level.
void AddFanOut(TShxFont& AFont, int ALevels, int ACalls) {
    for (int level = 1; level <= ALevels; ++level) {
        std::vector<uint8_t> code;
        for (int i = 0; i < ACalls; ++i) code.insert(code.end(), {7, static_cast<uint8_t>(level + 1)});
        code.push_back(0);
        AddShape(AFont, static_cast<uint16_t>(level), code);
    }
    AddShape(AFont, static_cast<uint16_t>(ALevels + 1), {0x14, 0});
}

}  // namespace

TEST(Limits, SubshapesThatMultiplyEndWithTheWorkError) {
    TShxFont font;
    AddFanOut(font, 20, 100);  // 100^20 calls if nothing stopped them
    const TMapInfo map{100, 100, 100, -100, 50, 50};
    EXPECT_EQ(ErrorOf([&] { font.DrawChar(nullptr, 1, 0, 0, map); }), "Drawing Too Complex: [1, 8388608]!");
    TRasterBitmap bitmap(100, 100);
    EXPECT_EQ(ErrorOf([&] { font.DrawChar(&bitmap, 1, 0, 0, map); }), "Drawing Too Complex: [1, 8388608]!");
    EXPECT_EQ(font.Canvas(), nullptr);
    // The budget is per shape drawn: a modest fan-out draws, again and again.
    TShxFont modest;
    AddFanOut(modest, 3, 60);  // 216000 vectors
    for (int i = 0; i < 2; ++i) EXPECT_EQ(ErrorOf([&] { modest.DrawChar(nullptr, 1, 0, 0, map); }), "");
}

TEST(Limits, CodesThatDrawNothingCountToo) {
    TShxFont font;
    // Shape 2: 65533 pen-down codes and the end; shape 1 calls it 300 times.
    AddShape(font, 2, std::vector<uint8_t>(65533, 1)).SetGlyph(65532, 0);
    std::vector<uint8_t> calls;
    for (int i = 0; i < 300; ++i) calls.insert(calls.end(), {7, 2});
    calls.push_back(0);
    AddShape(font, 1, calls);
    EXPECT_EQ(ErrorOf([&] { font.DrawChar(nullptr, 1, 0, 0, {}); }), "Drawing Too Complex: [1, 8388608]!");
}

TEST(Limits, TheLargestShapeOfFullCirclesAtTheFinestSmoothness) {
    TShxFont font;
    // 10,(255,000) repeated to fill a 65534-byte code list.
    std::vector<uint8_t> code;
    while (code.size() + 3 < 65534) code.insert(code.end(), {10, 255, 0x00});
    code.push_back(0);
    AddShape(font, 65, code);
    font.SetArcSmoothness(8);
    EXPECT_EQ(ErrorOf([&] { font.DrawChar(nullptr, 65, 0, 0, {}); }), "");  // 21844 circles of 8 segments
    font.SetArcSmoothness(20000);
    EXPECT_EQ(ErrorOf([&] { font.DrawChar(nullptr, 65, 0, 0, {}); }), "Drawing Too Complex: [65, 8388608]!");
}

TEST(Limits, AFontOfEveryNumberLoadsAndDraws) {
    std::vector<TShapeSpec> shapes = {HeaderShape("all", {8, 2, 0, 0, 0, 0})};
    for (uint32_t n = 1; n <= 65534; ++n) shapes.push_back({static_cast<uint16_t>(n), "", {0x14, 0}});
    TShxFont font;
    ASSERT_TRUE(font.LoadFromFile(WriteTempFile("every.shx", BuildShx(TLayout::Unifont, shapes))));
    ASSERT_EQ(font.Count(), 65534);
    std::u16string text;
    for (char16_t c = 1; c < 2000; ++c) text += c;
    TRasterBitmap bitmap(64, 64);
    EXPECT_EQ(ErrorOf([&] { font.DrawText(&bitmap, text, 0, 0, {64, 64, 64, -64, 0, 32}); }), "");
    EXPECT_GT(font.GetShpFileText().size(), 65534u * 8);
}

TEST(Limits, TheSharedStackOfPositionsHasALimitOfItsOwn) {
    ClearPositionStack();
    TShxFont font;
    // Shape 2 pushes 65533 positions (5,5,...,0); shape 1 calls it 17 times.
    AddShape(font, 2, std::vector<uint8_t>(65533, 5)).SetGlyph(65532, 0);
    std::vector<uint8_t> calls;
    for (int i = 0; i < 17; ++i) calls.insert(calls.end(), {7, 2});
    calls.push_back(0);
    AddShape(font, 1, calls);
    EXPECT_EQ(ErrorOf([&] { font.DrawChar(nullptr, 1, 0, 0, {}); }), "Position Stack Too Deep: [2, 1048576]!");
    // The error leaves the stack empty, as at start-up: later drawings of
    // any font push and pop as usual.
    EXPECT_EQ(PositionStack().Count(), 0);
    AddShape(font, 3, {6, 6, 0});
    EXPECT_EQ(ErrorOf([&] { font.DrawChar(nullptr, 3, 0, 0, {}); }), "");
    EXPECT_EQ(PositionStack().Count(), 0);
    TShxFont other;
    AddShape(other, 4, {5, 0x10, 6, 5, 0});  // push, (1,0), pop, push
    EXPECT_EQ(ErrorOf([&] { other.DrawChar(nullptr, 4, 0, 0, {}); }), "");
    EXPECT_EQ(PositionStack().Count(), 1);
    // Below the limit the stack carries on from drawing to drawing.
    EXPECT_EQ(ErrorOf([&] { font.DrawChar(nullptr, 2, 0, 0, {}); }), "");
    EXPECT_EQ(PositionStack().Count(), 65533);
    ClearPositionStack();
}

TEST(Limits, EveryCharacterOfATextHasTheLimitOfOneDrawing) {
    TShxFont font;
    // Shape 2: 65533 pen-down codes and the end; shape 65 calls it 60 times,
    // which one drawing may do; shape 66 calls it 70 times, which it may not.
    AddShape(font, 2, std::vector<uint8_t>(65533, 1)).SetGlyph(65532, 0);
    for (auto [number, count] : {std::pair{65, 60}, std::pair{66, 70}}) {
        std::vector<uint8_t> calls;
        for (int i = 0; i < count; ++i) calls.insert(calls.end(), {7, 2});
        calls.push_back(0);
        AddShape(font, static_cast<uint16_t>(number), calls);
    }
    TRasterBitmap bitmap(64, 64);
    const TMapInfo map{64, 64, 64, -64, 32, 32};
    EXPECT_EQ(ErrorOf([&] { font.DrawText(&bitmap, u"A", 0, 0, map); }), "");
    // Together the characters do more than one drawing may: the work of a
    // text grows with its length.
    EXPECT_EQ(ErrorOf([&] { font.DrawText(&bitmap, u"AA", 0, 0, map); }), "");
    EXPECT_EQ(ErrorOf([&] { font.DrawText(nullptr, u"AAA", 0, 0, map); }), "");
    // A character beyond the limit fails alone and within a text alike.
    EXPECT_EQ(ErrorOf([&] { font.DrawChar(&bitmap, 66, 0, 0, map); }), "Drawing Too Complex: [66, 8388608]!");
    EXPECT_EQ(ErrorOf([&] { font.DrawText(nullptr, u"AB", 0, 0, map); }), "Drawing Too Complex: [66, 8388608]!");
    EXPECT_EQ(font.Canvas(), nullptr);
}

TEST(Limits, ALongTextOfCharactersThatEachDoMuchDraws) {
    TShxFont font;
    // Shape 65: 65533 pen-down codes and the end; 65 of them do more than
    // the limit of one drawing.
    AddShape(font, 65, std::vector<uint8_t>(65533, 1)).SetGlyph(65532, 0);
    TRasterBitmap bitmap(64, 64);
    EXPECT_EQ(ErrorOf([&] { font.DrawText(&bitmap, std::u16string(65, u'A'), 0, 0, {64, 64, 64, -64, 32, 32}); }), "");
    EXPECT_EQ(ErrorOf([&] { font.DrawText(nullptr, std::u16string(200, u'A'), 0, 0, {}); }), "");
}

// Shape 1: 65533 pen-down codes and the end; shape 2 calls it ACalls
// times; shapes 3 on: ATiny shapes 7,2,0 calling shape 2.
void AddCostlyFont(TShxFont& AFont, int ACalls, int ATiny) {
    AddShape(AFont, 1, std::vector<uint8_t>(65533, 1)).SetGlyph(65532, 0);
    std::vector<uint8_t> calls;
    for (int i = 0; i < ACalls; ++i) calls.insert(calls.end(), {7, 1});
    calls.push_back(0);
    AddShape(AFont, 2, calls);
    for (int i = 0; i < ATiny; ++i) AddShape(AFont, static_cast<uint16_t>(3 + i), {7, 2, 0});
}

// What measuring every shape gives: the message of each shape, "" where
// it measured.
std::vector<std::string> MeasureEveryShape(TShxFont& AFont) {
    std::vector<std::string> errors;
    const TShxFont::TWholeFontWork pass(AFont);
    for (int i = 0; i < AFont.Count(); ++i) {
        double x = 0, y = 0;
        errors.push_back(ErrorOf([&] { AFont.MeasureShape(i, x, y); }));
    }
    return errors;
}

TEST(Limits, APassOverTheWholeFontSharesAnAllowanceThatGrowsWithTheFont) {
    TShxFont font;
    // Each of the 30 tiny shapes costs some 1.3 million, within one
    // drawing's limit; together they would cost 30 times that.
    AddCostlyFont(font, 10, 30);
    // The allowance: 2^23 and 32 per code byte, 8388608 + 32 * 65644;
    // shapes 1 and 2 and six tiny ones fit.
    const std::vector<std::string> errors = MeasureEveryShape(font);
    ASSERT_EQ(errors.size(), 32u);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(errors[i], "") << i;
    // Once it is spent, every later shape fails, at once.
    for (size_t i = 8; i < errors.size(); ++i)
        EXPECT_EQ(errors[i], "Font Too Complex: [" + std::to_string(i + 1) + ", 10489216]!") << i;
    // Outside a pass every drawing has its own limit only; a new pass
    // starts with the whole allowance.
    double x = 0, y = 0;
    EXPECT_EQ(ErrorOf([&] { font.MeasureShape(31, x, y); }), "");
    EXPECT_EQ(MeasureEveryShape(font), errors);
}

TEST(Limits, APassOverARealFontDrawsEveryShapeAtEverySmoothness) {
    REQUIRE_CORPUS();
    for (const char* name : {"ISO3098B.SHX", "iso3098.shx", "kst32b.shx"}) {
        TShxFont font;
        font.LoadFromFile(CorpusDir() + "/" + name);
        for (int smoothness : {8, 20000}) {
            font.SetArcSmoothness(smoothness);
            const std::vector<std::string> errors = MeasureEveryShape(font);
            EXPECT_EQ(std::count(errors.begin(), errors.end(), ""), font.Count()) << name << " " << smoothness;
        }
    }
}

// Fonts like the real ones that the allowance once refused at smoothness
// 20000 (shapes of many small octant arcs, fractional arcs and bulges; big
// fonts of thousands of such glyphs), and denser ones: every shape draws
// at every smoothness.
TEST(Limits, APassOverFontsDrawnWithArcsDrawsEveryShapeAtEverySmoothness) {
    std::vector<TArcFontProfile> profiles = {ArcShapesFont88K(), ArcShapesFont35K(), ArcBigFont665K(),
                                             ArcBigFont224K()};
    for (TArcFontProfile dense : {ArcShapesFont88K(), ArcBigFont224K()}) {
        dense.ArcPercent = 60;
        profiles.push_back(dense);
    }
    for (const TArcFontProfile& profile : profiles) {
        const auto font = MakeArcFont(profile);
        for (int smoothness : {8, 36, 20000}) {
            font->SetArcSmoothness(smoothness);
            const std::vector<std::string> errors = MeasureEveryShape(*font);
            EXPECT_EQ(std::count(errors.begin(), errors.end(), ""), font->Count())
                << profile.Shapes << " shapes, " << profile.ArcPercent << "% arcs, at " << smoothness;
        }
    }
}

// Shape 1: 20000 full circles, far more than one drawing may do at the
// finest smoothness; shape 2 calls it 30000 times; 100 tiny shapes call
// shape 2. Shape 1 adds one drawing's limit to the allowance, not sixteen
// times what it asks: the pass does the work of about three drawings.
TEST(Limits, AShapeThatAsksForMoreThanADrawingMayAddsOneDrawingsLimit) {
    TShxFont font;
    testsupport::AddAmplifyingShapes(font, 100);
    font.SetArcSmoothness(20000);
    const std::vector<std::string> errors = MeasureEveryShape(font);
    const auto drawn = std::count_if(errors.begin(), errors.end(),
                                     [](const std::string& AError) { return AError.starts_with("Drawing Too Complex"); });
    EXPECT_LE(drawn, 4);
    // 2^23, then 2^23 for shape 1, 16 * 2 * 60001 for shape 2, 16 * 6 for each tiny one.
    EXPECT_EQ(errors.back(), "Font Too Complex: [102, 18706848]!");
}
