// Definition text of one shape, the survey of its codes, and
// vellumark-cli def.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Definition.h"
#include "Errors.h"
#include "Font.h"
#include "CliRunner.h"
#include "ShxBuilder.h"
#include "Text.h"

using namespace shxfont;

namespace {

using TBytes = std::vector<uint8_t>;

// A font of the kind holding one shape with the bytes.
struct TOneShape {
    // Font owns the shape and Shape only points into it, so the pointer is good for as long as
    // this struct lives. Keep the struct in a named variable while Shape is in use.
    TShxFont Font;
    TShxShape* Shape;
    TOneShape(TShxFontKind AKind, const TBytes& ABytes, const std::string& AName = "", uint16_t ANumber = 1) {
        Font.SetFontKind(AKind);
        // The size handed over counts the name, one byte for its terminator and the code bytes: 3
        // + 1 + 14 = 18 for uca. The head line of the definition prints the code bytes alone, 14.
        auto shape = std::make_unique<TShxShape>(&Font, ANumber, static_cast<uint16_t>(AName.size() + 1 + ABytes.size()));
        shape->SetName(DecodeAnsi(AName));
        shape->SetGlyphBytes(ABytes.data(), ABytes.size());
        // Taken before the move, because the local unique_ptr is null afterwards.
        Shape = shape.get();
        Font.Add(std::move(shape));
    }
};

// Builds a new font for every call, so neither a shape nor a budget carries over between two texts
// being compared. An error raised by GetGlyphDefinition passes through to the caller.
std::string Definition(TShxFontKind AKind, const TBytes& ABytes, uint8_t ABudget, const std::string& AName = "",
                       uint16_t ANumber = 1) {
    TOneShape one(AKind, ABytes, AName, ANumber);
    return Utf16ToUtf8(one.Shape->GetGlyphDefinition(ABudget));
}

// A count of 0 gives an empty string.
std::string Repeat(const std::string& AText, int ACount) {
    std::string result;
    for (int i = 0; i < ACount; ++i) result += AText;
    return result;
}

TBytes Times(uint8_t AByte, int ACount, TBytes ATail) {
    // The parentheses select the count-and-value constructor; braces would ask for a list of two
    // elements instead.
    TBytes bytes(static_cast<size_t>(ACount), AByte);
    for (uint8_t byte : ATail) bytes.push_back(byte);
    return bytes;
}

// Shared by the table below and the command-line tests. Its size is the 14 in their head lines, so
// a change to these bytes changes the expected texts in both places.
const TBytes kUca = {2, 0x14, 1, 0x24, 0x43, 0x4D, 0x2C, 2, 0x47, 1, 0x40, 2, 0x2E, 0};

// The rows are filled by position, so the order of these fields has to match the order of the
// values in the table.
struct TDefinitionCase {
    const char* What;
    TShxFontKind Kind;
    TBytes Bytes;
    uint8_t Budget;
    std::string Name;
    uint16_t Number;
    std::string Expected;
};

}  // namespace

// A line breaks when its count passes the budget, not when it reaches it. With budget 8, eight
// plain codes bring the count to 8 and the ninth makes it 9 and breaks, so 21 codes come out as 9,
// 9 and 3. When the end code is itself the ninth, the break falls after it and the text ends in an
// empty line. A closing 0 has no comma, while any other last token keeps one.
TEST(Definition, CasesTable) {
    const TDefinitionCase cases[] = {
        {"nine codes fill a line of budget 8", fkShpFont, kUca, 8, "uca", 65,
         "*65,14,uca\r\n2,014,1,024,043,04D,02C,2,047,\r\n1,040,2,02E,0"},
        {"empty name", fkShpFont, kUca, 8, "", 65, "*65,14\r\n2,014,1,024,043,04D,02C,2,047,\r\n1,040,2,02E,0"},
        {"the end code's step breaks after it", fkShpFont, Times(0x14, 8, {0}), 8, "", 1,
         "*1,9\r\n" + Repeat("014,", 8) + "0\r\n"},
        {"twenty pen-down codes", fkShpFont, Times(1, 20, {0}), 8, "", 1,
         "*1,21\r\n" + Repeat("1,", 9) + "\r\n" + Repeat("1,", 9) + "\r\n1,1,0"},
        // 9,(1,1),(2,2),(3,3),(4,4),(5,5),(0,0),0
        {"code 9 counts its code byte and tests after each pair", fkShpFont,
         {9, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 0, 0, 0}, 8, "", 1,
         "*1,14\r\n9,(1,1),(2,2),(3,3),(4,4),\r\n(5,5),(0,0),0"},
        // 13,(1,1,1),(2,2,2),(3,3,3),(4,4,4),(0,0),0
        {"code 13 tests before adding an entry", fkShpFont, {13, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 0, 0, 0}, 8, "",
         1, "*1,16\r\n13,(1,1,1),(2,2,2),(3,3,3),(4,4,4),\r\n(0,0),0"},
        {"code 8 signed", fkShpFont, {8, 0xFE, 0xFD, 0}, 10, "", 1, "*1,4\r\n8,(-2,-3),0"},
        {"code 3 unsigned factor", fkShpFont, {3, 200, 0}, 10, "", 1, "*1,3\r\n3,200,0"},
        {"code 4", fkShpFont, {4, 2, 0}, 10, "", 1, "*1,3\r\n4,2,0"},
        {"code 7 in a Unicode font", fkUniFont, {7, 0x4E, 0x2D, 0}, 10, "", 1, "*1,4\r\n7,04E2D,0"},
        {"code 7 in a Unicode font, small number", fkUniFont, {7, 0, 0x41, 0}, 10, "", 1, "*1,4\r\n7,00041,0"},
        {"code 7 in a shapes font", fkShpFont, {7, 0x41, 0}, 10, "", 1, "*1,3\r\n7,65,0"},
        {"code 10 clockwise", fkShpFont, {10, 1, 0xC3, 0}, 10, "", 1, "*1,4\r\n10,(1,-043),0"},
        {"code 11", fkShpFont, {11, 10, 20, 0, 3, 0x12, 0}, 10, "", 1, "*1,7\r\n11,(10,20,0,3,012),0"},
        {"code 12 signed", fkShpFont, {12, 0xFF, 2, 0x80, 0}, 10, "", 1, "*1,5\r\n12,(-1,2,-128),0"},
        {"simple codes and vector bytes", fkShpFont, {1, 2, 5, 6, 14, 0x0F, 0xFF, 0}, 10, "", 1,
         "*1,8\r\n1,2,5,6,14,00F,0FF,0"},
        {"an inner 0 keeps its comma", fkShpFont, {1, 0x14, 0, 2, 0x14, 0}, 10, "", 1, "*1,6\r\n1,014,0,2,014,0"},
        {"a leading 0", fkShpFont, {0, 1, 0}, 10, "", 1, "*1,3\r\n0,1,0"},
        {"no end code: the last token keeps its comma", fkShpFont, {1, 2}, 10, "", 1, "*1,2\r\n1,2,"},
        {"no code bytes: the head line only", fkShpFont, {}, 10, "uca", 65, "*65,0,uca\r\n"},
        {"an 8-bit name", fkShpFont, {0}, 10, "caf\xE9 \x80", 233, "*233,1,caf\u00E9 \u20AC\r\n0"},
        {"a large number", fkUniFont, {0}, 10, "", 65535, "*65535,1\r\n0"},
    };
    // A mismatch does not stop the loop, and What tells which row it came from.
    for (const auto& c : cases)
        EXPECT_EQ(Definition(c.Kind, c.Bytes, c.Budget, c.Name, c.Number), c.Expected) << c.What;
}

// The budget shows only in where the lines break, so whole texts are compared. The shape must be
// longer than the widest line, 129 codes; with a handful of codes different budgets would give
// equal texts and the inequalities below would fail.
TEST(Definition, BudgetClampsTo8And128) {
    // 300 pen-down codes: lines of B + 1 codes.
    const TBytes bytes = Times(1, 300, {0});
    EXPECT_EQ(Definition(fkShpFont, bytes, 0), Definition(fkShpFont, bytes, 8));
    EXPECT_EQ(Definition(fkShpFont, bytes, 7), Definition(fkShpFont, bytes, 8));
    EXPECT_EQ(Definition(fkShpFont, bytes, 200), Definition(fkShpFont, bytes, 128));
    EXPECT_EQ(Definition(fkShpFont, bytes, 129), Definition(fkShpFont, bytes, 128));
    // Both limits are checked from the inside as well: 9 gives lines of ten codes and 127 lines of
    // 128, so neither value is pulled to its neighbour.
    EXPECT_NE(Definition(fkShpFont, bytes, 9), Definition(fkShpFont, bytes, 8));
    EXPECT_NE(Definition(fkShpFont, bytes, 127), Definition(fkShpFont, bytes, 128));
    const std::string wide = Definition(fkShpFont, bytes, 255);
    // The head line with its break takes exactly 8 characters, so a search from 8 finds the end of
    // the first line of codes. Adding 2 keeps that break in the compared part.
    EXPECT_EQ(wide.substr(0, wide.find("\r\n", 8) + 2), "*1,301\r\n" + Repeat("1,", 129) + "\r\n");
}

TEST(Definition, Code9And13BreakDifferently) {
    // 9,(1,1),(2,2),(3,3),(4,4),(5,5),(6,6),(7,7),(0,0),0 at budget 10:
    // 9 counts 1, each pair 2 and breaks when the count passes 10.
    EXPECT_EQ(Definition(fkShpFont, {9, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 0, 0, 0}, 10),
              "*1,18\r\n9,(1,1),(2,2),(3,3),(4,4),(5,5),\r\n(6,6),(7,7),(0,0),0");
    // 13 with five entries at budget 10: the count 12 reached by the fourth
    // entry breaks only after the fifth one is written.
    EXPECT_EQ(Definition(fkShpFont, {13, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 0, 0, 0}, 10),
              "*1,19\r\n13,(1,1,1),(2,2,2),(3,3,3),(4,4,4),(5,5,5),\r\n(0,0),0");
    // A code 13 entry after a line of eight codes: n = 8 before the entry,
    // 11 after it, then the common step makes 12 and breaks.
    EXPECT_EQ(Definition(fkShpFont, {1, 1, 1, 1, 1, 1, 1, 1, 13, 1, 1, 1, 0, 0, 1, 0}, 10),
              "*1,16\r\n1,1,1,1,1,1,1,1,13,(1,1,1),(0,0),\r\n1,0");
}

// The three values are the index reached, the byte at that index and the last index of the shape.
// In {1, 2, 3, 2} code 3 stands at index 2 and its argument falls on index 3, the last one, which
// gives [2, 3, 3]. Within a sequence the index is that of the last byte already taken: after
// 9,(1,1) it is 2, and the byte there is 1, not 9.
TEST(Definition, TruncatedCodesRaiseWithTheirValues) {
    const struct {
        TShxFontKind Kind;
        TBytes Bytes;
        const char* Message;
    } cases[] = {
        {fkShpFont, {3, 2}, "Unexpected Special Code: [0, 3, 1]!"},
        {fkShpFont, {4, 2}, "Unexpected Special Code: [0, 4, 1]!"},
        {fkShpFont, {1, 2, 3, 2}, "Unexpected Special Code: [2, 3, 3]!"},
        {fkUniFont, {7, 1, 0}, "Unexpected Special Code: [0, 7, 2]!"},
        {fkShpFont, {7, 1}, "Unexpected Special Code: [0, 7, 1]!"},
        {fkShpFont, {2, 8, 1}, "Unexpected Special Code: [1, 8, 2]!"},
        {fkShpFont, {10, 1, 0}, "Unexpected Special Code: [0, 10, 2]!"},
        {fkShpFont, {11, 1, 2, 3, 4, 0}, "Unexpected Special Code: [0, 11, 5]!"},
        {fkShpFont, {12, 1, 2, 0}, "Unexpected Special Code: [0, 12, 3]!"},
        // 9,(1,1),(0,0) with no end code: the (0,0) pair ends on the last byte.
        {fkShpFont, {9, 1, 1, 0, 0}, "Unexpected Special Code: [2, 1, 4]!"},
        {fkShpFont, {9, 1}, "Unexpected Special Code: [0, 9, 1]!"},
        {fkShpFont, {13, 1, 0}, "Unexpected Special Code: [0, 13, 2]!"},
        // 13,(1,1,1),(0,0) with no end code: the end pair needs a byte after it.
        {fkShpFont, {13, 1, 1, 1, 0, 0}, "Unexpected Special Code: [3, 1, 5]!"},
    };
    for (const auto& c : cases) {
        TOneShape one(c.Kind, c.Bytes);
        try {
            one.Shape->GetGlyphDefinition(10);
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the remaining rows still run.
            ADD_FAILURE() << "no error for " << c.Message;
        } catch (const EShxError& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
    }
}

TEST(Definition, Code13EntryMayReachTheLastByte) {
    // 13,(1,1,1),(0,0),0: fine. 9 and fixed codes need a byte after them.
    EXPECT_EQ(Definition(fkShpFont, {13, 1, 1, 1, 0, 0, 0}, 10), "*1,7\r\n13,(1,1,1),(0,0),0");
    // The argument bytes sit at indexes 1 and 2, below the last index 3; the truncated cases lack
    // just this spare byte.
    EXPECT_EQ(Definition(fkShpFont, {8, 1, 2, 0}, 10), "*1,4\r\n8,(1,2),0");
}

// The top bit gives the minus sign, the next three bits the first octal digit and the lowest three
// the second, after a leading 0. So 0xC3 is 0x80 + 0x43 and reads -043.
TEST(Definition, OctantSpecToStr) {
    EXPECT_EQ(OctantSpecToStr(0x43), "043");
    EXPECT_EQ(OctantSpecToStr(0xC3), "-043");
    // Bit 3 has no place in the text: 0x4B and 0x43 differ only there and print alike, so the byte
    // cannot be rebuilt from the string.
    EXPECT_EQ(OctantSpecToStr(0x4B), "043");
    EXPECT_EQ(OctantSpecToStr(0x00), "000");
    // The sign follows the bit and not a numeric value, so even a zero can carry a minus.
    EXPECT_EQ(OctantSpecToStr(0x80), "-000");
    EXPECT_EQ(OctantSpecToStr(0xFF), "-077");
    EXPECT_EQ(OctantSpecToStr(0x7F), "077");
}

namespace {

// The codes marked, as a list of indexes.
std::vector<int> IncludedCodes(TShxFontKind AKind, const TBytes& ABytes, TCodeArray& ACodes) {
    // The array belongs to the caller, so marks made before an error can still be read once the
    // exception has passed through here.
    TOneShape one(AKind, ABytes);
    one.Shape->GetIncludedCodes(&ACodes);
    std::vector<int> marked;
    // Collected in ascending order, so expected lists are written ascending whatever the order of
    // the codes in the shape.
    for (int c = 0; c < 16; ++c)
        if (ACodes[static_cast<size_t>(c)]) marked.push_back(c);
    return marked;
}

std::vector<int> IncludedCodes(TShxFontKind AKind, const TBytes& ABytes) {
    TCodeArray codes;
    codes.fill(true);  // the call clears what the caller left in it
    return IncludedCodes(AKind, ABytes, codes);
}

}  // namespace

// The byte 0x14 lies past the 16 slots and is marked in slot 15. The 1s after 8 and 9 are
// arguments, so slot 1 stays clear.
TEST(IncludedCodes, MarksCodesInCodePositionOnly) {
    // 2,8,(1,1),014,9,(1,1),(0,0),0
    EXPECT_EQ(IncludedCodes(fkShpFont, {2, 8, 1, 1, 0x14, 9, 1, 1, 0, 0, 0}), (std::vector<int>{0, 2, 8, 9, 15}));
    // 7 takes two bytes in a Unicode font: 7,00102,0 against 7,1,2,0.
    EXPECT_EQ(IncludedCodes(fkUniFont, {7, 1, 2, 0}), (std::vector<int>{0, 7}));
    EXPECT_EQ(IncludedCodes(fkShpFont, {7, 1, 2, 0}), (std::vector<int>{0, 2, 7}));
    // 13,(1,1,1),(0,0),5,0: the end pair is skipped, then 5 is a code.
    EXPECT_EQ(IncludedCodes(fkShpFont, {13, 1, 1, 1, 0, 0, 5, 0}), (std::vector<int>{0, 5, 13}));
    // 3,4 / 4,1 / 10,(1,012) / 11,(1,2,3,4,012) / 12,(1,2,3) / 14 / 6
    EXPECT_EQ(IncludedCodes(fkShpFont, {3, 4, 4, 1, 10, 1, 0x12, 11, 1, 2, 3, 4, 0x12, 12, 1, 2, 3, 14, 6, 0}),
              (std::vector<int>{0, 3, 4, 6, 10, 11, 12, 14}));
}

TEST(IncludedCodes, EmptyShapeMarksNothing) { EXPECT_TRUE(IncludedCodes(fkShpFont, {}).empty()); }

// A step past the end simply finishes the walk here, while GetGlyphDefinition raises on a code
// such as 3,2 with nothing after it. A survey without an error therefore does not mean that the
// definition can be printed.
TEST(IncludedCodes, FixedCodesAreNotChecked) {
    // 1,3 with the factor missing: only sequences of 9 and 13 are checked.
    EXPECT_EQ(IncludedCodes(fkShpFont, {1, 3}), (std::vector<int>{1, 3}));
    EXPECT_EQ(IncludedCodes(fkShpFont, {11, 1}), (std::vector<int>{11}));
}

TEST(IncludedCodes, TruncatedSequencesRaiseAndKeepTheirMarks) {
    // Not filled here: the false expected in codes[0] depends on the call clearing the array
    // before it marks anything.
    TCodeArray codes;
    try {
        IncludedCodes(fkShpFont, {1, 9, 1, 1}, codes);
        ADD_FAILURE() << "no error";
    } catch (const EShxError& e) {
        EXPECT_STREQ(e.what(), "Unexpected Special Code: [1, 9, 3]!");
    }
    // Code 9 is marked before its first pair is checked. That pair would end on index 3, the last,
    // so the walk stops there and never meets a 0.
    EXPECT_TRUE(codes[1]);
    EXPECT_TRUE(codes[9]);
    EXPECT_FALSE(codes[0]);
    try {
        IncludedCodes(fkShpFont, {13, 1, 1, 1, 0, 0}, codes);
        ADD_FAILURE() << "no error";
    } catch (const EShxError& e) {
        EXPECT_STREQ(e.what(), "Unexpected Special Code: [3, 1, 5]!");
    }
}

// ---- vellumark-cli def ----

namespace {

using TRun = testsupport::TCliResult;
const auto RunCli = testsupport::RunCliLine;

// Each test writes the file for itself, so the tests can run in any order. Shape 66 is broken only
// in its code bytes: the file still loads, and the error comes when its definition is asked for,
// which lets shape 65 print from the same file.
std::string DefFixture() {
    using namespace testsupport;
    // *65,14,uca  2,014,1,024,043,04D,02C,2,047,1,040,2,02E,0
    // *66,2,bad   3,2 (the factor has no byte after it)
    return WriteTempFile("def.shx", BuildShx(TLayout::Shapes10, {HeaderShape("Def", {21, 7, 2, 0}),
                                                                  testsupport::Shape(65, "uca", kUca), testsupport::Shape(66, "bad", {3, 2})}));
}

}  // namespace

TEST(CliDef, PrintsOneShapesDefinition) {
    const std::string file = DefFixture();
    const TRun run = RunCli("def " + file + " 65 --max-str-len 8");
    EXPECT_EQ(run.Status, 0) << run.Err;
    // The text is that of the table above, but with a bare line feed for each break and one more
    // after the end code.
    EXPECT_EQ(run.Out, "*65,14,uca\n2,014,1,024,043,04D,02C,2,047,\n1,040,2,02E,0\n");
    // The font's own budget, 10, by default; hexadecimal numbers as well.
    // Leading zeros weigh nothing: 0008 is 8.
    EXPECT_EQ(RunCli("def " + file + " 65 --max-str-len 0008").Out, run.Out);
    // A number past 255, however long, is 255 before the font's clamping.
    EXPECT_EQ(RunCli("def " + file + " 65 --max-str-len 99999999999999999999999").Out,
              RunCli("def " + file + " 65 --max-str-len 128").Out);
    // 0x41 is 65. With budget 10 a line takes eleven codes, so the first one runs on through 1,040
    // instead of stopping after 047.
    const TRun byDefault = RunCli("def " + file + " 0x41");
    EXPECT_EQ(byDefault.Status, 0) << byDefault.Err;
    EXPECT_EQ(byDefault.Out, "*65,14,uca\n2,014,1,024,043,04D,02C,2,047,1,040,\n2,02E,0\n");
}

// Status 1 goes with a well-formed command whose work fails: a truncated shape, an absent number
// or an absent file. Status 2 goes with arguments that cannot be read, such as a missing number or
// 65x.
TEST(CliDef, FailuresExitWithTheMessage) {
    const std::string file = DefFixture();
    const TRun truncated = RunCli("def " + file + " 66");
    EXPECT_EQ(truncated.Status, 1);
    EXPECT_EQ(truncated.Err, "Unexpected Special Code: [0, 3, 1]!\n");
    const TRun missing = RunCli("def " + file + " 67");
    EXPECT_EQ(missing.Status, 1);
    EXPECT_EQ(missing.Err, "Shape 67 not found!\n");
    EXPECT_EQ(RunCli("def " + file).Status, 2);
    EXPECT_EQ(RunCli("def " + file + " 65x").Status, 2);
    EXPECT_EQ(RunCli("def " + file + " 65 --max-str-len").Status, 2);
    // A minus sign is refused as malformed, whereas a number that is too large is accepted and
    // clamped.
    EXPECT_EQ(RunCli("def " + file + " 65 --max-str-len -1").Status, 2);
    EXPECT_EQ(RunCli("def " + testsupport::TempDir() + "/absent.shx 65").Status, 1);
}
