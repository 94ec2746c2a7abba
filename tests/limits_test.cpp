// Limits that hold whatever a font holds: one drawing does bounded work,
// and a 65535-shape font loads, measures and exports.
#include <gtest/gtest.h>

#include "Font.h"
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

TEST(Limits, ATextSharesOneBudgetAmongItsCharacters) {
    TShxFont font;
    // Shape 2: 65533 pen-down codes and the end; shape 65 calls it 60 times,
    // which one drawing may do once but not twice.
    AddShape(font, 2, std::vector<uint8_t>(65533, 1)).SetGlyph(65532, 0);
    std::vector<uint8_t> calls;
    for (int i = 0; i < 60; ++i) calls.insert(calls.end(), {7, 2});
    calls.push_back(0);
    AddShape(font, 65, calls);
    TRasterBitmap bitmap(64, 64);
    const TMapInfo map{64, 64, 64, -64, 32, 32};
    EXPECT_EQ(ErrorOf([&] { font.DrawText(&bitmap, u"A", 0, 0, map); }), "");
    EXPECT_EQ(ErrorOf([&] { font.DrawText(&bitmap, u"AA", 0, 0, map); }), "Drawing Too Complex: [65, 8388608]!");
    EXPECT_EQ(ErrorOf([&] { font.DrawText(nullptr, std::u16string(1000, u'A'), 0, 0, map); }),
              "Drawing Too Complex: [65, 8388608]!");
    // Each drawing starts with the whole budget again.
    EXPECT_EQ(ErrorOf([&] { font.DrawChar(&bitmap, 65, 0, 0, map); }), "");
}
