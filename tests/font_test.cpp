// The font model: defaults, clamps, bounds, the owning list and lookup by number.
#include <gtest/gtest.h>

#include "Errors.h"
#include "Font.h"

using namespace shxfont;

namespace {

// A font holding shapes with the given numbers, in that order.
void AddShapes(TShxFont& AFont, std::initializer_list<uint16_t> ANumbers) {
    for (uint16_t number : ANumbers) AFont.Add(std::make_unique<TShxShape>(&AFont, number, 0));
}

}  // namespace

TEST(FontModel, DefaultsAfterCreate) {
    TShxFont font;
    EXPECT_EQ(font.FontKind(), fkUnknown);
    EXPECT_FALSE(font.IsFont());
    EXPECT_EQ(font.Above(), 10);
    EXPECT_EQ(font.Below(), 3);
    EXPECT_EQ(font.Modes(), 0);
    EXPECT_EQ(font.UniEncoding(), 2);
    EXPECT_EQ(font.UniType(), 0);
    EXPECT_EQ(font.MaxStrLen(), 10);
    EXPECT_EQ(font.TextHeight(), 50.0);
    EXPECT_EQ(font.ArcSmoothness(), 8);
    EXPECT_EQ(font.Scale(), 1.0);
    EXPECT_EQ(font.Count(), 0);
    EXPECT_TRUE(font.FontName().empty());
    EXPECT_TRUE(font.FontFileName().empty());
    EXPECT_EQ(font.Canvas(), nullptr);
    double xmin = 1, xmax = 1, ymin = 1, ymax = 1;
    font.GetBounds(xmin, xmax, ymin, ymax);
    EXPECT_EQ(xmin, 0);
    EXPECT_EQ(xmax, 0);
    EXPECT_EQ(ymin, 0);
    EXPECT_EQ(ymax, 0);
}
