// The drawing surface: the isotropic mapping and the raster bitmap's
// pixels, lines, dotted pen, fill and clipping.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

#include "Canvas.h"
#include "RasterCanvas.h"
#include "SvgCanvas.h"

using namespace shxfont;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

using TPoints = std::set<std::pair<int, int>>;

// The pixels of the bitmap that are not white.
TPoints Inked(const TRasterBitmap& ABitmap, uint32_t AColor = kBlack) {
    TPoints points;
    for (int y = 0; y < ABitmap.Height(); ++y)
        for (int x = 0; x < ABitmap.Width(); ++x)
            if (ABitmap.Pixel(x, y) == AColor) points.insert({x, y});
    return points;
}

TPoints LinePixels(int AX0, int AY0, int AX1, int AY1) {
    TRasterBitmap bitmap(16, 16);
    bitmap.MoveTo(AX0, AY0);
    bitmap.LineTo(AX1, AY1);
    return Inked(bitmap);
}

TEST(RasterBitmap, NewBitmapIsWhiteAndOutsideReadsZero) {
    TRasterBitmap bitmap(3, 2);
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bitmap.Pixels()[i], kWhite);
    EXPECT_EQ(bitmap.Pixel(3, 0), 0u);
    EXPECT_EQ(bitmap.Pixel(-1, 0), 0u);
    bitmap.SetPixel(1, 1, clRed);
    EXPECT_EQ(bitmap.Pixels()[4], 0xFFFF0000u);  // row-major, stride = width
    bitmap.SetPixel(5, 5, clRed);                // clipped
    bitmap.Resize(2, 2);
    EXPECT_EQ(bitmap.Pixel(1, 1), kWhite);
}

TEST(RasterBitmap, LinesLeaveTheirEndPixelOut) {
    struct {
        int X0, Y0, X1, Y1;
        TPoints Pixels;
    } cases[] = {
        {0, 0, 4, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {3, 5, 3, 2, {{3, 5}, {3, 4}, {3, 3}}},
        {1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}}},
        {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},  // 0.4, 0.8, 1.2, 1.6
        // The exact minor offset at a half rounds away from the start,
        // so the two directions differ there.
        {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {4, 1, 0, 0, {{4, 1}, {3, 1}, {2, 0}, {1, 0}}},
        {2, 0, 0, 6, {{2, 0}, {2, 1}, {1, 2}, {1, 3}, {1, 4}, {0, 5}}},
        {5, 5, 5, 5, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinePixels(c.X0, c.Y0, c.X1, c.Y1), c.Pixels) << c.X0 << "," << c.Y0 << " " << c.X1 << "," << c.Y1;
}

TEST(RasterBitmap, ClippingKeepsThePixelsOfTheUnclippedLine) {
    // The same lines on a small bitmap and, shifted by the viewport origin,
    // inside a large one: the small one must show exactly the large one's
    // pixels over its area.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-300, 300);
    for (int n = 0; n < 300; ++n) {
        const int x0 = coordinate(random), y0 = coordinate(random), x1 = coordinate(random), y1 = coordinate(random);
        TRasterBitmap small(20, 14), large(620, 620);
        large.SetViewportOrg(310, 310);
        for (TRasterBitmap* bitmap : {&small, &large}) {
            bitmap->MoveTo(x0, y0);
            bitmap->LineTo(x1, y1);
        }
        TPoints expected;
        for (const auto& [x, y] : Inked(large))
            if (x >= 310 && x < 330 && y >= 310 && y < 324) expected.insert({x - 310, y - 310});
        ASSERT_EQ(Inked(small), expected) << x0 << "," << y0 << " " << x1 << "," << y1;
    }
}

TEST(RasterBitmap, FarPointsAreClippedWithoutWalkingTheWholeLine) {
    TRasterBitmap bitmap(10, 10);
    bitmap.MoveTo(INT32_MIN, 5);
    bitmap.LineTo(INT32_MAX, 5);
    EXPECT_EQ(Inked(bitmap).size(), 10u);
    bitmap.MoveTo(-2000000000, -2000000000);
    bitmap.LineTo(2000000000, 2000000000);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(bitmap.Pixel(i, i), kBlack);
}

TEST(RasterBitmap, DottedPenPaintsEveryOtherPixelAcrossJoinedLines) {
    TRasterBitmap bitmap(8, 8);
    bitmap.SetPenStyle(TPenStyle::psDot);
    bitmap.SetBrushStyle(TBrushStyle::bsClear);
    bitmap.MoveTo(0, 0);
    bitmap.LineTo(5, 0);  // pixels 0..4: on at 0, 2, 4
    bitmap.LineTo(5, 4);  // pattern goes on: (5,0) off, (5,1) on, (5,2) off, (5,3) on
    EXPECT_EQ(Inked(bitmap), (TPoints{{0, 0}, {2, 0}, {4, 0}, {5, 1}, {5, 3}}));
    // A MoveTo restarts the pattern; a solid brush fills the gaps.
    bitmap.SetBrushStyle(TBrushStyle::bsSolid);
    bitmap.SetBrushColor(clRed);
    bitmap.MoveTo(0, 6);
    bitmap.LineTo(4, 6);
    EXPECT_EQ(bitmap.Pixel(0, 6), kBlack);
    EXPECT_EQ(bitmap.Pixel(1, 6), 0xFFFF0000u);
    EXPECT_EQ(bitmap.Pixel(2, 6), kBlack);
    EXPECT_EQ(bitmap.Pixel(3, 6), 0xFFFF0000u);
    EXPECT_EQ(bitmap.Pixel(4, 6), kWhite);
}

TEST(RasterBitmap, FillRectUsesTheBrushAndIsClipped) {
    TRasterBitmap bitmap(4, 3);
    bitmap.SetBrushColor(clAqua);
    bitmap.FillRect(-5, 1, 2, 9);
    EXPECT_EQ(Inked(bitmap, 0xFF00FFFFu), (TPoints{{0, 1}, {1, 1}, {0, 2}, {1, 2}}));
    bitmap.SetBrushStyle(TBrushStyle::bsClear);
    bitmap.SetBrushColor(clRed);
    bitmap.FillRect(0, 0, 4, 3);
    EXPECT_TRUE(Inked(bitmap, 0xFFFF0000u).empty());
}

TEST(Mapping, PreviewMappingPutsYUpAroundTheOrigin) {
    TRasterBitmap bitmap(100, 80);
    EXPECT_EQ(SetMapInfo(bitmap, {100, 80, 100, -80, 30, 50}), MM_TEXT);
    EXPECT_EQ(SetMapInfo(bitmap, {100, 80, 100, -80, 30, 50}), MM_ISOTROPIC);
    EXPECT_EQ(bitmap.DevicePixelX(7), 37);
    EXPECT_EQ(bitmap.DevicePixelY(7), 43);
    bitmap.MoveTo(0, 0);
    bitmap.LineTo(3, 2);  // logical Y up: device (30,50) towards (33,48)
    EXPECT_EQ(Inked(bitmap), (TPoints{{30, 50}, {31, 49}, {32, 49}}));
    bitmap.SetPixel(-1, -1, clBlack);
    EXPECT_EQ(bitmap.Pixel(29, 51), kBlack);
}

TEST(Mapping, IsotropicKeepsTheSmallerScaleOnBothAxes) {
    TRasterBitmap bitmap(10, 10);
    // Window 100 x 100 on a viewport 200 x -50: both axes get 0.5.
    SetMapInfo(bitmap, {100, 100, 200, -50, 0, 0});
    EXPECT_EQ(bitmap.DevicePixelX(10), 5);
    EXPECT_EQ(bitmap.DevicePixelY(10), -5);
    EXPECT_EQ(bitmap.DevicePixelX(3), 2);    // 1.5 rounds away from zero
    EXPECT_EQ(bitmap.DevicePixelX(-3), -2);
    // Window 10 x 40 on a viewport 100 x 100: both axes get 2.5.
    SetMapInfo(bitmap, {10, 40, 100, 100, 1, 1});
    EXPECT_EQ(bitmap.DevicePixelX(2), 6);
    EXPECT_EQ(bitmap.DevicePixelY(2), 6);
    // Back to one pixel per unit, Y down.
    EXPECT_EQ(bitmap.SetMapMode(MM_TEXT), MM_ISOTROPIC);
    bitmap.SetViewportOrg(0, 0);
    EXPECT_EQ(bitmap.DevicePixelY(9), 9);
}

TEST(SvgCanvas, LinesOfOnePenFormOnePathAndLonePixelsAreSquares) {
    TSvgCanvas svg(30, 20);
    SetMapInfo(svg, {30, 20, 30, -20, 10, 15});
    svg.MoveTo(0, 0);
    svg.LineTo(4, 0);
    svg.SetPixel(4, 0, clBlack);  // the end of the line just drawn: covered
    svg.LineTo(4, 3);
    svg.MoveTo(6, 6);
    svg.LineTo(6, 6);  // a zero-length line paints nothing; its pixel does
    svg.SetPixel(6, 6, clBlack);
    svg.SetPenStyle(TPenStyle::psDot);
    svg.SetPenColor(clRed);
    svg.SetBrushStyle(TBrushStyle::bsClear);
    svg.MoveTo(0, 0);
    svg.LineTo(0, 4);
    const std::string text = svg.Svg();
    const std::string expected =
        "<path d=\"M10.5 15.5 L14.5 15.5 L14.5 12.5\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\" "
        "stroke-linecap=\"square\"/>\r\n"
        "<rect x=\"16\" y=\"9\" width=\"1\" height=\"1\" fill=\"#000000\"/>\r\n"
        "<path d=\"M10.5 15.5 L10.5 11.5\" fill=\"none\" stroke=\"#FF0000\" stroke-width=\"1\" "
        "stroke-linecap=\"butt\" stroke-dasharray=\"1 1\" stroke-dashoffset=\"-0.5\"/>\r\n"
        "</svg>\r\n";
    ASSERT_GE(text.size(), expected.size());
    EXPECT_EQ(text.substr(text.size() - expected.size()), expected);
    EXPECT_EQ(text.find("<?xml"), 0u);
}

}  // namespace
