// The font model: defaults, clamps, bounds, the owning list and lookup by number.
#include <gtest/gtest.h>

#include "Errors.h"
#include "Font.h"

using namespace shxfont;

namespace {

// A font holding shapes with the given numbers, in that order.
void AddShapes(TShxFont& AFont, std::initializer_list<uint16_t> ANumbers) {
    // The order given is kept and duplicates are allowed, so an index in a test can be read
    // straight off its list of numbers.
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
    // Started at 1 so that the zeros below can only come from GetBounds writing all four values.
    double xmin = 1, xmax = 1, ymin = 1, ymax = 1;
    font.GetBounds(xmin, xmax, ymin, ymax);
    EXPECT_EQ(xmin, 0);
    EXPECT_EQ(xmax, 0);
    EXPECT_EQ(ymin, 0);
    EXPECT_EQ(ymax, 0);
}

// Values outside the range move to the nearer limit instead of being refused: 8 to 128 for the
// line budget, 8 to 20000 for the arc smoothness. The rows at and next to a limit show that the
// limits themselves are allowed.
TEST(FontModel, ClampsOfTheSettings) {
    TShxFont font;
    const struct {
        uint8_t Given, Stored;
    } maxStrLen[] = {{0, 8}, {7, 8}, {8, 8}, {128, 128}, {200, 128}, {255, 128}};
    for (const auto& c : maxStrLen) {
        font.SetMaxStrLen(c.Given);
        // Converted to int because a uint8_t would be printed as a character.
        EXPECT_EQ(font.MaxStrLen(), c.Stored) << int(c.Given);
    }
    const struct {
        int32_t Given, Stored;
    } smoothness[] = {{-5, 8}, {7, 8}, {8, 8}, {9, 9}, {20000, 20000}, {1000000, 20000}};
    for (const auto& c : smoothness) {
        font.SetArcSmoothness(c.Given);
        EXPECT_EQ(font.ArcSmoothness(), c.Stored) << c.Given;
    }
    font.SetTextHeight(-3.5);
    EXPECT_EQ(font.TextHeight(), -3.5);  // stored unchecked
}

TEST(FontModel, GlyphLengthKeepsLeadingBytesAndZeroFills) {
    // Made without a font: its code bytes can be set, resized and read before any list takes the
    // shape.
    TShxShape shape(nullptr, 65, 0);
    const uint8_t bytes[] = {1, 2, 3};
    shape.SetGlyphBytes(bytes, 3);
    shape.SetGlyphLength(5);
    // Fatal on purpose, since the reads below would go past the end if the length were shorter.
    ASSERT_EQ(shape.GlyphLength(), 5);
    EXPECT_EQ(shape.GetGlyph(0), 1);
    EXPECT_EQ(shape.GetGlyph(2), 3);
    EXPECT_EQ(shape.GetGlyph(3), 0);
    EXPECT_EQ(shape.GetGlyph(4), 0);
    shape.SetGlyphLength(0);
    EXPECT_EQ(shape.GlyphLength(), 0);
}

// Expected is the index of the first match, or -1 when the number is absent.
struct TLookupCase {
    std::vector<uint16_t> Numbers;
    uint16_t Sought;
    int Expected;
};

// GoogleTest finds this through the namespace of TLookupCase, so the two must stay in the same
// one. Without it a failing case would be shown as raw bytes.
void PrintTo(const TLookupCase& ACase, std::ostream* AOut) {
    *AOut << "shape " << ACase.Sought << " among {";
    for (size_t i = 0; i < ACase.Numbers.size(); ++i) *AOut << (i ? ", " : "") << ACase.Numbers[i];
    *AOut << "} at " << ACase.Expected;
}

class ShapeLookup : public ::testing::TestWithParam<TLookupCase> {};

TEST_P(ShapeLookup, FindsTheFirstShapeWithTheNumber) {
    TShxFont font;
    for (uint16_t number : GetParam().Numbers) font.Add(std::make_unique<TShxShape>(&font, number, 0));
    EXPECT_EQ(font.GetShapeIndex(GetParam().Sought), GetParam().Expected);
}

// The rows mix sorted and unsorted lists because the answer must be that of a plain scan from the
// front in both. In {9, 7, 5, 7} the number 7 is found at 1, not at 3, and 8 gives -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeLookup,
    ::testing::Values(TLookupCase{{}, 0, -1},                          // empty font
                      TLookupCase{{32, 65, 66}, 65, 1},                // ascending
                      TLookupCase{{32, 65, 66}, 64, -1},               // between two numbers
                      TLookupCase{{32, 65, 66}, 67, -1},               // past the last
                      TLookupCase{{32, 65, 66}, 31, -1},               // before the first
                      TLookupCase{{5, 7, 7, 9}, 7, 1},                 // duplicates: the first
                      TLookupCase{{66, 65}, 66, 0},                    // unsorted
                      TLookupCase{{66, 65}, 65, 1},                    // unsorted: still found
                      TLookupCase{{9, 7, 5, 7}, 7, 1},                 // unsorted duplicates: the first
                      TLookupCase{{9, 7, 5, 7}, 8, -1},                // unsorted, absent
                      TLookupCase{{1, 65535}, 65535, 1},               // compared unsigned
                      TLookupCase{{65535, 1}, 1, 1},                   // 65535 sorts after 1
                      TLookupCase{{0, 0, 0}, 0, 0}));

// A lookup stands between the changes, so an answer remembered from before a change would show up
// as a wrong index.
TEST(FontModel, LookupFollowsChangesToTheList) {
    TShxFont font;
    AddShapes(font, {10, 20, 30});
    EXPECT_EQ(font.GetShapeIndex(20), 1);
    font.GetShape(0)->SetNumber(40);  // now unsorted: 40, 20, 30
    EXPECT_EQ(font.GetShapeIndex(40), 0);
    EXPECT_EQ(font.GetShapeIndex(10), -1);
    // Leaves 20, 30, so 30 moves from index 2 to 1.
    font.Delete(0);
    EXPECT_EQ(font.GetShapeIndex(30), 1);
    // The list is now 30, 20, 30 and the new first one wins over the shape that was found before.
    font.Insert(0, std::make_unique<TShxShape>(&font, 30, 0));
    EXPECT_EQ(font.GetShapeIndex(30), 0);
    // Replacing the first 30 gives 5, 20, 30, and the lookup has to fall back to the later
    // duplicate at index 2.
    font.SetShape(0, std::make_unique<TShxShape>(&font, 5, 0));
    EXPECT_EQ(font.GetShapeIndex(30), 2);
    EXPECT_EQ(font.GetShapeIndex(5), 0);
    font.Clear();
    EXPECT_EQ(font.GetShapeIndex(5), -1);
}

// Add, Insert and SetShape each make the shape point to the list's font, whatever font or null it
// was created with. SetNumber on an adopted shape must then reach this font's lookup, not that of
// the former one.
TEST(FontModel, TheListAdoptsTheShapesItTakes) {
    TShxFont other;
    TShxFont font;
    font.Add(std::make_unique<TShxShape>(nullptr, 10, 0));
    font.Add(std::make_unique<TShxShape>(&other, 20, 0));
    font.Insert(0, std::make_unique<TShxShape>(nullptr, 30, 0));  // 30, 10, 20
    for (int i = 0; i < font.Count(); ++i) EXPECT_EQ(font.GetShape(i)->Font(), &font);
    EXPECT_EQ(font.GetShapeIndex(10), 1);
    font.GetShape(1)->SetNumber(40);  // 30, 40, 20: the lookup hears of it
    EXPECT_EQ(font.GetShapeIndex(40), 1);
    EXPECT_EQ(font.GetShapeIndex(10), -1);
    font.SetShape(2, std::make_unique<TShxShape>(&other, 50, 0));
    EXPECT_EQ(font.GetShape(2)->Font(), &font);
    EXPECT_EQ(font.GetShapeIndex(50), 2);
}

TEST(FontModel, ListIndexErrors) {
    TShxFont font;
    AddShapes(font, {1, 2});
    // The action is passed in as a lambda so that the throwing call runs inside the try block. The
    // message is compared whole, including the index that was asked for.
    const auto expectIndexError = [](auto AAction, const char* AMessage) {
        try {
            AAction();
            ADD_FAILURE() << "no error for " << AMessage;
        } catch (const EShxError& e) {
            EXPECT_STREQ(e.what(), AMessage);
        }
    };
    expectIndexError([&] { font.GetShape(2); }, "List index out of bounds (2)");
    expectIndexError([&] { font.GetShape(-1); }, "List index out of bounds (-1)");
    expectIndexError([&] { font.Delete(5); }, "List index out of bounds (5)");
    // Insert accepts one index more than the others: with two shapes 2 is valid for Insert but out
    // of bounds for GetShape and SetShape.
    expectIndexError([&] { font.Insert(3, std::make_unique<TShxShape>(&font, 3, 0)); }, "List index out of bounds (3)");
    expectIndexError([&] { font.SetShape(2, std::make_unique<TShxShape>(&font, 3, 0)); }, "List index out of bounds (2)");
    // The count of 3 also shows that the failed calls above left the two shapes in place and added
    // none.
    font.Insert(2, std::make_unique<TShxShape>(&font, 3, 0));  // inserting at Count appends
    EXPECT_EQ(font.Count(), 3);
}

TEST(FontModel, SetShapeWithTheSameObjectKeepsIt) {
    TShxFont font;
    AddShapes(font, {1});
    TShxShape* shape = font.GetShape(0);
    // The list already owns this shape, so for the length of the call it has two owners. Deleting
    // the old entry before storing the new one would leave a freed pointer in the list; reading
    // the number afterwards relies on the object being alive.
    font.SetShape(0, std::unique_ptr<TShxShape>(shape));
    EXPECT_EQ(font.GetShape(0), shape);
    EXPECT_EQ(font.GetShape(0)->Number(), 1);
}

TEST(PositionStack, LastInFirstOut) {
    TPositionStack stack;
    EXPECT_EQ(stack.Count(), 0);
    stack.Push(TPosition(1, 2));
    stack.Push(TPosition(3, 4));
    // Peek leaves the entry in place, which the count of 2 on the next line confirms.
    EXPECT_EQ(stack.Peek().X(), 3);
    EXPECT_EQ(stack.Count(), 2);
    const TPosition top = stack.Pop();
    EXPECT_EQ(top.X(), 3);
    EXPECT_EQ(top.Y(), 4);
    EXPECT_EQ(stack.Pop().Y(), 2);
    // Both positions are gone by now; an empty stack raises on Pop and on Peek instead of
    // returning a default position.
    EXPECT_THROW(stack.Pop(), EShxError);
    EXPECT_THROW(stack.Peek(), EShxError);
}

// These objects are shared by all tests of the process, so the checks hold only while the other
// tests leave them as they found them. A test that pushes to the shared stack has to empty it
// again.
TEST(FontModel, ProcessWideObjectsStartWithDefaults) {
    EXPECT_EQ(&CurrentFont(), &CurrentFont());
    EXPECT_EQ(CurrentFont().FontKind(), fkUnknown);
    EXPECT_EQ(PositionStack().Count(), 0);
}

TEST(FontModel, SignaturesDecideTheKind) {
    const struct {
        const char* Text;
        TShxFontKind Kind;
    } cases[] = {
        {"AutoCAD-86 shapes 1.0", fkShpFont},
        {"AutoCAD-86 shapes 1.1", fkShpFont},
        {"AutoCAD-86 unifont 1.0", fkUniFont},
        {"AutoCAD-86 bigfont 1.0", fkBigFont},
        {"xyzAutoCAD-86 unifont 1.0\r\n", fkUniFont},  // found anywhere
        {"autocad-86 shapes 1.0", fkUnknown},            // case-sensitive
        {"AutoCAD-86 shapes 1.2", fkUnknown},
        {"", fkUnknown},
    };
    for (const auto& c : cases) EXPECT_EQ(GetFontKind(c.Text), c.Kind) << c.Text;
    EXPECT_STREQ(FontKindToStr(fkShpFont), "Формы");
    EXPECT_STREQ(FontKindToStr(fkUniFont), "Юникод");
    EXPECT_STREQ(FontKindToStr(fkBigFont), "Большой");
    EXPECT_STREQ(FontKindToStr(fkUnknown), "Неизвестный");
    // A value with no kind of its own gets the same text as fkUnknown, so the caller has a string
    // to show in either case.
    EXPECT_STREQ(FontKindToStr(static_cast<TShxFontKind>(9)), "Неизвестный");
}
