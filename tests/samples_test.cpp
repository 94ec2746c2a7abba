// The sample fonts in samples/ and the converter that makes them from the
// Hershey fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "CodePage.h"
#include "Font.h"
#include "RasterCanvas.h"
#include "RunTool.h"
#include "ShxBuilder.h"
#include "Text.h"

using namespace shxfont;
using testsupport::RunTool;

namespace {

// The samples are read from the source tree, while the tests write their own output under
// TempDir(), so a run leaves the committed files as they are.
const std::string kSamplesDir = std::string(VELLUMARK_SOURCE_DIR) + "/samples";

// The big fonts have a folder of their own.
std::string Sample(const std::string& AName) {
    // The start of the name alone picks the folder: "hershey-bigfont.shx" is looked up in
    // samples/bigfont, "hershey-simplex.shp" in samples itself. A big font sample with another
    // prefix has to be added here.
    const bool big = AName.starts_with("hershey-bigfont") || AName.starts_with("hershey-extfont");
    return kSamplesDir + (big ? "/bigfont/" : "/") + AName;
}

// Runs the converter as a process of its own, so the tests check its exit status, its error text
// and the files it leaves. They expect 0 for success, 1 for input or shape numbers it refuses, and
// 2 for wrong arguments.
testsupport::TToolResult Convert(const std::vector<std::string>& AArgs) {
    return RunTool(VELLUMARK_HERSHEY2SHP, AArgs);
}

// Two glyphs: a cross of a vertical and a horizontal stroke within the
// bounds -5 and 5, and an empty glyph within -8 and 8.
constexpr const char* kTwoGlyphs = "  123  6MWRMRY RNRVR\n  124  1JZ\n";

// The cross placed with its left bound at X = 0 and the baseline (source
// Y = 9) at Y = 0, Y turned upwards: from (5, 14) down to (5, 2), from
// (1, 9) across to (9, 9), then on to the advance (10, 0).
constexpr const char* kTwoShapes =
    "*10,5,lf\r\n"
    "2,8,(0,-32),0\r\n"
    "*65,25,uca\r\n"
    "2,8,(5,14),1,9,(0,-12),(0,0),\r\n"
    "2,8,(-4,7),1,9,(8,0),(0,0),\r\n"
    "2,8,(1,-9),0\r\n"
    "*66,5,ucb\r\n"
    "2,8,(16,0),0\r\n"
    "\r\n";

}  // namespace

TEST(Hershey2Shp, ConvertsAFontToShpText) {
    const std::string jhf = testsupport::WriteTempFile("two.jhf", kTwoGlyphs);
    const std::string shapes = testsupport::TempDir() + "/two.shp";
    const std::string unifont = testsupport::TempDir() + "/two-uni.shp";
    // --first numbers the glyphs by their place in the file: the source's 123 and 124 become 65
    // and 66. The line feed, shape 10, is added by the converter.
    ASSERT_EQ(Convert({jhf, shapes, "--name", "T", "--first", "65"}).ExitCode, 0);
    // The whole file is compared, byte counts included. The cross takes 25 bytes: 10 for each
    // stroke (the move with its pen code, then the code 9 run up to its 0,0) and 5 for the last
    // move and the closing 0.
    EXPECT_EQ(testsupport::ReadFileBytes(shapes), std::string("*0,4,T\r\n21,7,0,0\r\n") + kTwoShapes);
    // The options come in another order here, which must not matter. --unifont may change only the
    // header, from 4 data bytes to 6; the shape records stay the same.
    ASSERT_EQ(Convert({jhf, unifont, "--first", "65", "--unifont", "--name", "U"}).ExitCode, 0);
    EXPECT_EQ(testsupport::ReadFileBytes(unifont), std::string("*UNIFONT,6,U\r\n21,7,0,0,0,0\r\n") + kTwoShapes);
}

TEST(Hershey2Shp, ReadsEntriesThatGoOnOverTheNextLine) {
    // The count of 6 pairs is what makes the reader go on: the first line holds only MW, RM and
    // RY. The blank that opens the next line belongs to the pen-up pair " R", so trimming it would
    // shift the pairs after it. CRLF ends and an empty line between entries must do no harm
    // either.
    const std::string jhf = testsupport::WriteTempFile("wrapped.jhf", "  123  6MWRMRY\r\n RNRVR\r\n\r\n  124  1JZ\r\n");
    const std::string out = testsupport::TempDir() + "/wrapped.shp";
    ASSERT_EQ(Convert({jhf, out, "--name", "T", "--first", "65"}).ExitCode, 0);
    EXPECT_EQ(testsupport::ReadFileBytes(out), std::string("*0,4,T\r\n21,7,0,0\r\n") + kTwoShapes);
}

TEST(Hershey2Shp, RefusesMalformedFontsAndWritesNothing) {
    struct TCase {
        const char* Text;
        // The part of the error text after the program's name and the path of the input.
        const char* Message;
    };
    const TCase cases[] = {
        {"  123\n", "line 1: entry shorter than its number and count"},
        {"  123  xMW\n", "line 1: bad coordinate count '  x'"},
        {"  123  0\n", "line 1: a glyph needs at least its bounds pair"},
        {"  123  3MWRM\n", "line 1: expected 3 coordinate pairs, found 2"},
        {"\n  123  3MWRM", "line 2: expected 3 coordinate pairs, found 2"},
        {"  123  2MWR\x01\n", "line 1: character outside ' ' to '~' in the coordinates"},
        {"  123  2MWRMRY\n", "line 1: more coordinates than the count says"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::string jhf = testsupport::WriteTempFile("bad.jhf", c.Text);
        // The cases share one output path, so a file that one of them left behind would fail the
        // ones after it as well.
        const std::string out = testsupport::TempDir() + "/bad.shp";
        const auto result = Convert({jhf, out});
        EXPECT_EQ(result.ExitCode, 1);
        // The error output is compared whole: one message, and nothing before or after it.
        EXPECT_EQ(result.Err, "hershey2shp: " + jhf + ": " + c.Message + "\n");
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST(Hershey2Shp, RefusesShapeNumbersItCannotGive) {
    const std::string jhf = testsupport::WriteTempFile("numbers.jhf", kTwoGlyphs);
    const std::string out = testsupport::TempDir() + "/numbers.shp";
    const auto beyond = Convert({jhf, out, "--first", "65535"});  // the second glyph would be 65536
    EXPECT_EQ(beyond.ExitCode, 1);
    EXPECT_EQ(beyond.Err, "hershey2shp: shape numbers beyond 0 to 65535\n");
    // Number 10 is inside the allowed range but already belongs to the line feed shape that the
    // converter writes itself, so a glyph landing on it would be a duplicate.
    const auto lineFeed = Convert({jhf, out, "--first", "9"});  // the second glyph would be 10
    EXPECT_EQ(lineFeed.ExitCode, 1);
    EXPECT_EQ(lineFeed.Err, "hershey2shp: shape numbers take 10, the line feed\n");
    EXPECT_FALSE(std::filesystem::exists(out));

    // An input file that is absent gives 1, like bad content. The calls below get 2 for their
    // arguments: none at all, no output path, a first number that is no number, and an option that
    // is not taken.
    EXPECT_EQ(Convert({testsupport::TempDir() + "/absent.jhf", out}).ExitCode, 1);
    EXPECT_EQ(Convert({}).ExitCode, 2);
    EXPECT_EQ(Convert({jhf}).ExitCode, 2);
    EXPECT_EQ(Convert({jhf, out, "--first", "x"}).ExitCode, 2);
    EXPECT_EQ(Convert({jhf, out, "--size", "3"}).ExitCode, 2);
}

// The committed samples are what the converter and the compiler make of
// the Hershey data today.
TEST(Samples, ConverterReproducesTheCommittedFiles) {
    // With an error code passed in, is_directory answers false instead of throwing, so a folder
    // that cannot be examined skips the test too.
    std::error_code ec;
    if (!std::filesystem::is_directory(VELLUMARK_HERSHEY_DIR, ec))
        GTEST_SKIP() << "Hershey fonts absent (Debian package hershey-fonts-data): " << VELLUMARK_HERSHEY_DIR;
    const std::string out = testsupport::TempDir() + "/samples";
    std::filesystem::create_directories(out);
    const auto converted = Convert({"--samples", VELLUMARK_HERSHEY_DIR, out});
    ASSERT_EQ(converted.ExitCode, 0) << converted.Err;
    for (const char* name :
         {"hershey-simplex", "hershey-unicode", "hershey-symbols", "hershey-bigfont", "hershey-extfont"}) {
        SCOPED_TRACE(name);
        const std::string shp = out + "/" + name + ".shp", shx = out + "/" + name + ".shx";
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files in full.
        EXPECT_TRUE(testsupport::ReadFileBytes(shp) == testsupport::ReadFileBytes(Sample(std::string(name) + ".shp")));
        // The compiler gets the .shp just converted, not the committed one, so the .shx comparison
        // below covers the whole way from the Hershey data. An empty error output is required as
        // well as exit status 0.
        const auto compiled = RunTool(VELLUMARK_CLI, {"compile", shp, shx});
        ASSERT_EQ(compiled.ExitCode, 0) << compiled.Err;
        EXPECT_EQ(compiled.Err, "");
        EXPECT_TRUE(testsupport::ReadFileBytes(shx) == testsupport::ReadFileBytes(Sample(std::string(name) + ".shx")));
    }
}

namespace {

// What a sample must show once loaded. First and Last are the numbers of its first and last
// shapes; Name is compared only where IsFont is true.
struct TSampleCase {
    const char* File;
    TShxFontKind Kind;
    bool IsFont;
    const char16_t* Name;
    int Count;
    uint16_t First;
    uint16_t Last;
};

// The counts include the line feed: 96 is shape 10 and the 95 characters from 32 to 126. The
// symbols have none, and their 26 shapes fill 200 to 225 without a gap.
const TSampleCase kSampleCases[] = {
    {"hershey-simplex.shx", fkShpFont, true, u"Hershey Simplex", 96, 10, 126},
    {"hershey-unicode.shx", fkUniFont, true, u"Hershey Complex", 224, 10, 0x0451},
    {"hershey-symbols.shx", fkShpFont, false, u"", 26, 200, 225},
};

// The font is loaded with the default load options. Tests that hold a shape from Shapes() keep the
// returned font alive for as long as they use it.
std::unique_ptr<TShxFont> LoadSample(const std::string& AFile) {
    auto font = std::make_unique<TShxFont>();
    font->LoadFromFile(Sample(AFile));
    return font;
}

// The subshapes a shape calls, in order: code 7 with a 16-bit number (the
// samples' Unicode font uses code 7 and nothing else with arguments but
// codes 8 and 9).
std::vector<uint16_t> Subshapes(const TShxShape& AShape) {
    std::vector<uint16_t> numbers;
    const uint8_t* code = AShape.GlyphData();
    // Stopping while two more bytes remain keeps the reads at i + 1 and i + 2 inside the data.
    // Each branch leaves i on the last argument byte, and ++i then moves to the next code.
    for (int i = 0; i + 2 < AShape.GlyphLength(); ++i) {
        // The two arguments of code 8 are skipped because a displacement of 7 would otherwise be
        // read as a call.
        if (code[i] == 8) {
            i += 2;
        } else if (code[i] == 9) {
            // Code 9 takes pairs until one is 0,0; a single zero does not end it. For 9,8,0,0,0 at
            // i = 0, i goes to 2 and sees the pair 8,0, then to 4 and sees 0,0, where it stops.
            // The length check ends the walk if the closing pair is absent.
            for (i += 2; i < AShape.GlyphLength() && (code[i - 1] != 0 || code[i] != 0); i += 2) {}
        } else if (code[i] == 7) {
            // The high byte comes first: 7, 0x03, 0x01 calls shape 0x0301.
            numbers.push_back(static_cast<uint16_t>(code[i + 1] << 8 | code[i + 2]));
            i += 2;
        }
    }
    return numbers;
}

// The range of Unicode's combining diacritical marks, 0x0300 to 0x036F. These shapes must bring
// the pen back to where it started, unlike the letters.
bool IsAccent(uint16_t ANumber) { return ANumber >= 0x0300 && ANumber < 0x0370; }

}  // namespace

TEST(Samples, LoadWithTheirHeadersAndNumbers) {
    for (const TSampleCase& c : kSampleCases) {
        SCOPED_TRACE(c.File);
        const auto font = LoadSample(c.File);
        EXPECT_EQ(font->FontKind(), c.Kind);
        EXPECT_EQ(font->IsFont(), c.IsFont);
        // The symbols are a shape library and not a text font, so their name and heights are left
        // unchecked.
        if (c.IsFont) {
            EXPECT_EQ(font->FontName(), c.Name);
            EXPECT_EQ(font->Above(), 21);
            EXPECT_EQ(font->Below(), 7);
        }
        // A wrong count stops the test here, before c.Count - 1 is used as an index.
        ASSERT_EQ(font->Count(), c.Count);
        EXPECT_EQ(font->Shapes(0)->Number(), c.First);
        EXPECT_EQ(font->Shapes(c.Count - 1)->Number(), c.Last);
        for (int i = 1; i < font->Count(); ++i)
            EXPECT_LT(font->Shapes(i - 1)->Number(), font->Shapes(i)->Number()) << "lookups need ascending numbers";
    }
}

TEST(Samples, UnicodeFontCoversLatinCyrillicAndLatin1) {
    const auto font = LoadSample("hershey-unicode.shx");
    // The list comes to 215 numbers: 95 ASCII, 64 Cyrillic, 53 accented Latin-1 letters and the
    // three added last. The sample's other 9 shapes are not asked for here; the line feed is one
    // of them.
    std::vector<uint16_t> wanted;
    for (uint16_t n = 32; n <= 126; ++n) wanted.push_back(n);
    for (uint16_t n = 0x0410; n <= 0x044F; ++n) wanted.push_back(n);
    for (uint16_t n = 0x00C0; n <= 0x00FF; ++n)
        if (n != 0xC6 && n != 0xD0 && n != 0xD7 && n != 0xD8 && n != 0xDE && n != 0xDF && n != 0xE6 && n != 0xF0 &&
            n != 0xF7 && n != 0xF8 && n != 0xFE)
            wanted.push_back(n);  // the letters made of a base and an accent
    // Ё, ё and Ÿ lie outside the runs above.
    for (uint16_t n : {0x0401, 0x0451, 0x0178}) wanted.push_back(n);
    for (uint16_t n : wanted) EXPECT_GE(font->GetShapeIndex(n), 0) << "shape " << n;
}

TEST(Samples, AccentedLettersAreABaseAndAnAccent) {
    const auto font = LoadSample("hershey-unicode.shx");
    // The letter ì is built on 0x0131, the dotless i, so that the grave stands in place of the
    // dot. Ё takes the Cyrillic 0x0415 as its base, not the Latin E.
    const struct {
        uint16_t Letter, Accent, Base;
    } cases[] = {{0x00E9, 0x0301, 'e'}, {0x00C5, 0x030A, 'A'}, {0x00EC, 0x0300, 0x0131},
                 {0x00E7, 0x0327, 'c'}, {0x0401, 0x0308, 0x0415}, {0x00FF, 0x0308, 'y'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Letter);
        const std::vector<uint16_t> calls = Subshapes(*font->Shapes(font->GetShapeIndex(c.Letter)));
        // The order counts: the accent is called first and returns the pen to the start, then the
        // base draws from there and leaves the pen at the letter's advance.
        EXPECT_EQ(calls, (std::vector<uint16_t>{c.Accent, c.Base}));
    }
    // Every call in the font reaches a shape that is there.
    for (int i = 0; i < font->Count(); ++i)
        for (uint16_t number : Subshapes(*font->Shapes(i))) EXPECT_GE(font->GetShapeIndex(number), 0) << number;
}

// Text characters end on the baseline at their advance, accents and
// symbols where they started, and the line feed one line down.
TEST(Samples, EveryShapeMeasures) {
    for (const TSampleCase& c : kSampleCases) {
        SCOPED_TRACE(c.File);
        const auto font = LoadSample(c.File);
        for (int i = 0; i < font->Count(); ++i) {
            TShxShape& shape = *font->Shapes(i);
            SCOPED_TRACE(shape.Number());
            double x = 0, y = 0;
            // With no canvas the shape is only walked through; x and y go in as the start and come
            // out as the pen's end, in font units at scale 1.0.
            ASSERT_NO_THROW(shape.DrawToCanvas(nullptr, x, y, 1.0));
            // The line feed is tested before the other kinds because it is part of the text fonts
            // too, yet must end below the baseline, which the last branch forbids.
            if (shape.Number() == 10) {
                EXPECT_EQ(y, -32.0);
            } else if (!c.IsFont || IsAccent(shape.Number())) {
                EXPECT_EQ(x, 0.0);
                EXPECT_EQ(y, 0.0);
            } else {
                EXPECT_GT(x, 0.0);
                EXPECT_EQ(y, 0.0);
            }
        }
    }
}

namespace {

// Every shape of the font drawn alone at 10 mm leaves ink on a bitmap,
// except the blank one and the line feed.
void ExpectEveryShapeInks(TShxFont& AFont, uint16_t ABlank) {
    // The mapping is made for the 400 by 300 bitmap below, so the sizes here, at the bitmap and in
    // the pixel scan have to change together.
    const TMapInfo mapping{400, 300, 400, -300, 150, 150};
    AFont.SetTextHeight(10.0);
    for (int i = 0; i < AFont.Count(); ++i) {
        const uint16_t number = AFont.Shapes(i)->Number();
        SCOPED_TRACE(number);
        // A fresh bitmap for each shape keeps the ink of one from counting for the next. The scan
        // takes any pixel that is not opaque white as ink.
        TRasterBitmap bitmap(400, 300);
        ASSERT_NO_THROW(AFont.DrawChar(&bitmap, number, 0, 0, mapping));
        const uint32_t* pixels = bitmap.Pixels();
        const bool inked = std::any_of(pixels, pixels + 400 * 300, [](uint32_t p) { return p != 0xFFFFFFFFu; });
        // The check works both ways: a visible shape without ink fails, and so does a blank or a
        // line feed that leaves some.
        EXPECT_EQ(inked, number != 10 && number != ABlank);
    }
}

}  // namespace

TEST(Samples, EveryShapeDrawsOnABitmap) {
    for (const TSampleCase& c : kSampleCases) {
        SCOPED_TRACE(c.File);
        // The font returned by LoadSample is a temporary that lives until the end of this
        // statement, so the reference holds for the whole call.
        ExpectEveryShapeInks(*LoadSample(c.File), 32);
    }
}

TEST(Samples, CommandLineMeasuresAndRendersThem) {
    for (const TSampleCase& c : kSampleCases) {
        SCOPED_TRACE(c.File);
        const auto measured = RunTool(VELLUMARK_CLI, {"measure", Sample(c.File)});
        EXPECT_EQ(measured.ExitCode, 0) << measured.Err;
        // The measure command prints one line for each shape, so the line feeds in its output must
        // equal the shape count, 96 for the simplex font.
        EXPECT_EQ(std::count(measured.Out.begin(), measured.Out.end(), '\n'), c.Count);
    }
    const std::string png = testsupport::TempDir() + "/vellumark.png";
    const auto rendered =
        RunTool(VELLUMARK_CLI, {"render", Sample("hershey-unicode.shx"), "--text", "Vellumark Велумарк", "-o", png});
    ASSERT_EQ(rendered.ExitCode, 0) << rendered.Err;
    // Only the eight bytes of the PNG signature are compared; what the picture shows is not tested
    // here.
    EXPECT_EQ(testsupport::ReadFileBytes(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// ---- the big fonts ----

namespace {

// The big fonts are loaded through here and not through LoadSample, which leaves the load options
// at their defaults.
std::unique_ptr<TShxFont> LoadBigSample(const std::string& AFile) {
    auto font = std::make_unique<TShxFont>();
    font->LoadFromFile(Sample(AFile), TLoadOptions{true});
    return font;
}

// The characters of the Shift-JIS sample: full-width Latin, Greek and
// Cyrillic letters and the punctuation marks.
std::u32string FullWidthCharacters() {
    // The string holds 177 characters: 52 Latin, 48 Greek, 66 Cyrillic and 11 marks, the
    // ideographic space among them. With the line feed that makes the 178 shapes expected of the
    // big font.
    std::u32string chars;
    for (char32_t c = U'Ａ'; c <= U'Ｚ'; ++c) chars += c;
    for (char32_t c = U'ａ'; c <= U'ｚ'; ++c) chars += c;
    // Unicode assigns no character to 0x03A2, the gap between the capitals rho and sigma.
    for (char32_t c = U'Α'; c <= U'Ω'; ++c)
        if (c != 0x03A2) chars += c;
    // The final sigma is left out because CP932 has no code for it, and the conversion test
    // requires one for each character here.
    for (char32_t c = U'α'; c <= U'ω'; ++c)
        if (c != U'ς') chars += c;
    for (char32_t c = U'А'; c <= U'я'; ++c) chars += c;
    return chars + U"Ёё　、。，．：；？！（）";
}

}  // namespace

TEST(Samples, BigFontsLoadWithTheirHeadersAndRanges) {
    const struct {
        const char* File;
        const char16_t* Name;
        bool Extended;
        int Count;
    } cases[] = {{"hershey-bigfont.shx", u"Hershey Full Width", false, 178},
                 {"hershey-extfont.shx", u"Hershey Squared", true, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const auto font = LoadBigSample(c.File);
        EXPECT_EQ(font->FontKind(), fkBigFont);
        EXPECT_EQ(font->FontName(), c.Name);
        EXPECT_EQ(font->IsExtended(), c.Extended);
        // The extended font states a square cell of 28 units; the plain one gives only its height
        // above the baseline, and its cell sizes read as 0.
        EXPECT_EQ(font->Above(), c.Extended ? 28 : 21);
        EXPECT_EQ(font->CharHeight(), c.Extended ? 28 : 0);
        EXPECT_EQ(font->CharWidth(), c.Extended ? 28 : 0);
        EXPECT_EQ(font->Count(), c.Count);
        EXPECT_TRUE(font->LoadWarnings().empty());
        // Both ranges are indexed below, so a wrong number of them ends the test here. 0x81 to
        // 0x9F and 0xE0 to 0xFC are the lead bytes of Shift-JIS.
        ASSERT_EQ(font->EscapeRanges().size(), 2u);
        EXPECT_EQ(font->EscapeRanges()[0].First, 0x81);
        EXPECT_EQ(font->EscapeRanges()[0].Last, 0x9F);
        EXPECT_EQ(font->EscapeRanges()[1].First, 0xE0);
        EXPECT_EQ(font->EscapeRanges()[1].Last, 0xFC);
        EXPECT_EQ(CodePageOfFont(*font), "CP932");
        // The big fonts' index has room beyond the shapes: slots stay free.
        EXPECT_GT(font->IndexSize(), font->Count() + 1);
    }
}

TEST(Samples, BigFontHoldsTheJapaneseRowsOfLatinGreekAndCyrillic) {
    const auto font = LoadBigSample("hershey-bigfont.shx");
    int inRows = 0;
    for (char32_t c : FullWidthCharacters()) {
        uint16_t code = 0;
        ASSERT_TRUE(CharToCode(c, "CP932", code)) << static_cast<uint32_t>(c);
        EXPECT_GE(font->GetShapeIndex(code), 0) << std::hex << code;
        // The three ranges are the Latin, Greek and Cyrillic rows in CP932. The 11 marks have
        // codes outside them, which leaves 166 of the 177 characters to count.
        if ((code >= 0x8260 && code <= 0x829A) || (code >= 0x839F && code <= 0x83D6) || (code >= 0x8440 && code <= 0x8491))
            ++inRows;
    }
    EXPECT_EQ(inRows, 52 + 48 + 66);
    EXPECT_GE(font->GetShapeIndex(10), 0);
}

// Every full-width character ends on the baseline one cell on; the line
// feed one line down.
TEST(Samples, BigFontCharactersAdvanceByTheFullWidth) {
    const auto font = LoadBigSample("hershey-bigfont.shx");
    for (int i = 0; i < font->Count(); ++i) {
        TShxShape& shape = *font->Shapes(i);
        SCOPED_TRACE(shape.Number());
        double x = 0, y = 0;
        ASSERT_NO_THROW(font->MeasureShape(i, x, y));
        EXPECT_EQ(x, shape.Number() == 10 ? 0.0 : 32.0);
        EXPECT_EQ(y, shape.Number() == 10 ? -32.0 : 0.0);
    }
}

// The sample text: every character but the spaces comes from the big
// font, the spaces from the primary font.
TEST(Samples, BigFontAndPrimaryFontDrawTheSampleText) {
    const auto big = LoadBigSample("hershey-bigfont.shx");
    const auto primary = LoadSample("hershey-unicode.shx");
    const std::u16string text = u"Ｖｅｌｌｕｍａｒｋ Ωμεγα Шрифт";
    for (const TTextCode& code : TextToCodes(text, "CP932", big->EscapeRanges())) {
        ASSERT_GT(code.Bytes, 0);
        // The ASCII space must be absent from the big font, because that is what sends it to the
        // primary font.
        if (code.Code == ' ')
            EXPECT_LT(big->GetShapeIndex(code.Code), 0);
        else
            EXPECT_GE(big->GetShapeIndex(code.Code), 0) << std::hex << code.Code;
    }
    // 19 full-width cells of 32 units and two spaces of the primary font,
    // the pen's end widening the bounds as every point does.
    big->DrawBigFontText(nullptr, primary.get(), text, 0, 0, {});
    // The width of the space is measured and not written down, so the expected total follows the
    // primary font. The measuring runs on the primary font, which leaves the bounds of the big
    // font, read next, alone.
    const int space = [&] {
        double x = 0, y = 0;
        primary->MeasureShape(primary->GetShapeIndex(' '), x, y);
        return static_cast<int>(x);
    }();
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    big->GetBounds(xmin, xmax, ymin, ymax);
    // 19 * 32 gives 608 units for the full-width cells, with the two spaces on top.
    EXPECT_EQ(xmax, 19 * 32 + 2 * space);
    EXPECT_GE(ymin, -7.0);
    EXPECT_LE(ymax, 21.0 + 8);

    const std::string png = testsupport::TempDir() + "/bigtext.png";
    // The same text goes through the command line, turned into UTF-8 for the argument.
    const auto rendered = RunTool(VELLUMARK_CLI, {"render", Sample("hershey-unicode.shx"), "--text",
                                                  shxfont::Utf16ToUtf8(text), "--bigfont", Sample("hershey-bigfont.shx"),
                                                  "--size", "1400x200", "--height", "12", "--origin", "10,100", "-o", png});
    ASSERT_EQ(rendered.ExitCode, 0) << rendered.Err;
    EXPECT_EQ(testsupport::ReadFileBytes(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// The squared signs end one advance on, their primitives where they
// started; all ink stays in the cell above the baseline.
TEST(Samples, ExtendedFontSignsAreTheirPrimitivesInBoxes) {
    const auto font = LoadBigSample("hershey-extfont.shx");
    for (int i = 0; i < font->Count(); ++i) {
        const uint16_t number = font->Shapes(i)->Number();
        SCOPED_TRACE(number);
        double x = 0, y = 0;
        ASSERT_NO_THROW(font->MeasureShape(i, x, y));
        // Primitives are the parts the signs are built from and carry the numbers from 0xFD00 up.
        // Each shape here must end at Y = 0, so there is no case for a line feed.
        const bool primitive = number >= 0xFD00;
        EXPECT_EQ(x, primitive ? 0.0 : 32.0);
        EXPECT_EQ(y, 0.0);
        double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
        // The bounds have to be those of this shape alone: a bound left by a sign, whose pen ends
        // at 32, would break the limit of 28 for a primitive measured after it.
        font->GetBounds(xmin, xmax, ymin, ymax);
        EXPECT_GE(xmin, 0.0);
        EXPECT_LE(xmax, primitive ? 28.0 : 32.0);
        EXPECT_GE(ymin, 0.0);
        EXPECT_LE(ymax, 28.0);
    }
    // The m of ㎜ stands on the letters' baseline, 7 units up, and reaches
    // its x-height, 14 units more; the raised 2 of ㎡ goes up to the top.
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    // No primary font is needed, since the sign itself is in the big font, and no canvas, since
    // only the bounds are read.
    font->DrawBigFontText(nullptr, nullptr, u"㎜", 0, 0, {});
    font->GetBounds(xmin, xmax, ymin, ymax);
    EXPECT_EQ(ymax, 21.0);
    font->DrawBigFontText(nullptr, nullptr, u"㎡", 0, 0, {});
    font->GetBounds(xmin, xmax, ymin, ymax);
    EXPECT_GT(ymax, 26.0);
}

TEST(Samples, BigFontShapesDrawOnABitmap) {
    for (const char* file : {"hershey-bigfont.shx", "hershey-extfont.shx"}) {
        SCOPED_TRACE(file);
        const auto font = LoadBigSample(file);
        ExpectEveryShapeInks(*font, 0x8140);  // the ideographic space
        const auto measured = RunTool(VELLUMARK_CLI, {"measure", Sample(file)});
        EXPECT_EQ(measured.ExitCode, 0) << measured.Err;
        EXPECT_EQ(std::count(measured.Out.begin(), measured.Out.end(), '\n'), font->Count());
        const auto checked = RunTool(VELLUMARK_CLI, {"check", Sample(file)});
        EXPECT_EQ(checked.ExitCode, 0) << checked.Err;
        // The comma and blank before the 0 matter: without them "10 failures" would match as well.
        EXPECT_NE(checked.Out.find(", 0 failures, "), std::string::npos) << checked.Out;
    }
}
