// The .shx writer: both layouts byte for byte, the round trip through the
// reader, the limits of the layouts, and the real fonts written again.
#include <gtest/gtest.h>

#include <functional>

#include "Errors.h"
#include "Font.h"
#include "ShxBuilder.h"
#include "ShxWriter.h"
#include "Text.h"

using namespace shxfont;
using testsupport::TLayout;
using testsupport::Shape;
using testsupport::TShapeSpec;

namespace {

// One font described once: the builder writes it from the description, and
// the same description fills a TShxFont for the writer.
struct TFontCase {
    const char* Title;
    // Picks both the layout BuildShx writes and the kind given to ShxFileBytes, so one case always
    // compares like with like.
    TShxFontKind Kind;
    // False leaves out the header record in the shapes layout only; BuiltBytes gives a unifont its
    // header whatever this says.
    bool IsFont;
    std::string FontName;  // 8-bit bytes
    // The closing 0 is left out here and added by BuiltBytes. FillFont reads the first three
    // values without a size check, so a case must give at least those.
    std::vector<uint8_t> Header;  // Above, Below, Modes[, encoding, type]
    // Each code list carries its own closing 0. The order here is the order of the records in the
    // file, which both the byte comparison and the load-back check depend on.
    std::vector<TShapeSpec> Shapes;
};

// The definition length is passed as 0 because the writer works it out from the name and the
// codes. The font takes the shape over in the last step, so name and codes are set before that.
void AddShape(TShxFont& AFont, uint16_t ANumber, const std::u16string& AName, const std::vector<uint8_t>& ACode) {
    auto shape = std::make_unique<TShxShape>(&AFont, ANumber, 0);
    shape->SetName(AName);
    shape->SetGlyphBytes(ACode.data(), ACode.size());
    AFont.Add(std::move(shape));
}

void FillFont(TShxFont& AFont, const TFontCase& ACase) {
    AFont.SetFontKind(ACase.Kind);
    AFont.SetFontName(DecodeAnsi(ACase.FontName));
    const auto& h = ACase.Header;
    // A three-value header falls back to encoding 2 and type 0. These two do not show in the
    // shapes layout, whose header codes are just the three values and a 0.
    AFont.SetHeader(ACase.IsFont, h[0], h[1], h[2], h.size() > 3 ? h[3] : 2, h.size() > 4 ? h[4] : 0);
    for (const TShapeSpec& spec : ACase.Shapes) AddShape(AFont, spec.Number, DecodeAnsi(spec.Name), spec.Code);
}

// The builder's view of the same font: the header shape first when there is one.
std::string BuiltBytes(const TFontCase& ACase) {
    std::vector<TShapeSpec> specs;
    if (ACase.Kind == fkUniFont || ACase.IsFont) {
        std::vector<uint8_t> code = ACase.Header;
        // Turns 21,7,2 into the header codes 21,7,2,0, and 24,8,0,0,1 into 24,8,0,0,1,0.
        code.push_back(0);
        specs.push_back(testsupport::HeaderShape(ACase.FontName, code));
    }
    specs.insert(specs.end(), ACase.Shapes.begin(), ACase.Shapes.end());
    // The shapes layout is built as 1.1, the signature the writer gives; the 1.0 layout would
    // differ from it in the signature.
    return testsupport::BuildShx(ACase.Kind == fkUniFont ? TLayout::Unifont : TLayout::Shapes11, specs);
}

// Tests pick cases by index: 0 is the shapes font, 1 the library and 2 the unifont with shapes.
// Add new cases at the end, or those tests check the wrong bytes.
std::vector<TFontCase> FontCases() {
    // The library's 10,3,0 is never written. It has to equal the defaults a loaded library
    // reports, since WrittenFontsLoadBack compares the header values for every case. In the first
    // case -30 is the byte 0xE2, because 256 - 30 = 226.
    return {
        // *0,4,TEXT / 21,7,2,0
        // *65,5,uca / 2,014,1,024,0   *10,5,lf / 2,8,(0,-30),0   *300,2 / 1,0
        {"shapes layout with header, numbers out of order", fkShpFont, true, "TEXT", {21, 7, 2},
         {Shape(65, "uca", {2, 0x14, 1, 0x24, 0}), Shape(10, "lf", {2, 8, 0, 0xE2, 0}), Shape(300, "", {1, 0})}},
        // no header lines; *200,4,CIRCLE / 10,(1,000),0   *201,1,SQUARE / 0
        {"shape library without header", fkShpFont, false, "", {10, 3, 0},
         {Shape(200, "CIRCLE", {10, 1, 0x00, 0}), Shape(201, "SQUARE", {0})}},
        // *UNIFONT,6,Sample / 24,8,0,0,1,0
        // *65,4,A / 1,014,2,0   *1040,4 / 7,00041,0   *8364,2,\x80\x81\xC4 / 2,0
        {"unifont with header", fkUniFont, true, "Sample", {24, 8, 0, 0, 1},
         {Shape(65, "A", {1, 0x14, 2, 0}), Shape(1040, "", {7, 0, 0x41, 0}), Shape(8364, "\x80\x81\xC4", {2, 0})}},
        // A header record carries only its name and header values.
        {"shapes layout, header only", fkShpFont, true, "EMPTY", {10, 3, 0}, {}},
        {"unifont, header only", fkUniFont, true, "E", {8, 2, 0, 1, 0}, {}},
    };
}

std::string LayoutBytes(const TFontCase& ACase) {
    TShxFont font;
    FillFont(font, ACase);
    return ShxFileBytes(font, ACase.Kind);
}

}  // namespace

// Two separate routes lead from one description to bytes: the builder's from the specs, the
// writer's from a filled font. A change to the layout has to be made in both.
TEST(ShxWriter, WritesTheLayoutsAsTheBuilderDoes) {
    for (const TFontCase& c : FontCases()) {
        SCOPED_TRACE(c.Title);
        EXPECT_EQ(LayoutBytes(c), BuiltBytes(c));
    }
}

TEST(ShxWriter, FieldsLandAtTheirOffsets) {
    const std::vector<TFontCase> cases = FontCases();
    const std::string shapes = LayoutBytes(cases[0]);
    // The signature takes 21 characters and CR, LF and 0x1A, 24 bytes in all. The last byte
    // compared is already the low byte of the lowest number. The explicit lengths here and below
    // keep the NUL bytes, which would otherwise end the literal.
    EXPECT_EQ(shapes.substr(0, 25), std::string("AutoCAD-86 shapes 1.1\r\n\x1a", 24) + '\0');
    EXPECT_EQ(shapes.substr(24, 6), std::string("\0\0\x2c\x01\x04\0", 6));  // lowest 0, highest 300, 4 records
    EXPECT_EQ(shapes.substr(shapes.size() - 3), "EOF");
    const std::string library = LayoutBytes(cases[1]);
    EXPECT_EQ(library.substr(24, 6), std::string("\xc8\0\xc9\0\x02\0", 6));  // 200, 201, 2 records

    const std::string unifont = LayoutBytes(cases[2]);
    // This signature is one character longer than that of the shapes layout, so its fields start
    // at 25 instead of 24.
    EXPECT_EQ(unifont.substr(0, 25), "AutoCAD-86 unifont 1.0\r\n\x1a");
    // Count 4 (header included), header length 13, "Sample", NUL, 24, 8, 0, 0, 1, 0.
    EXPECT_EQ(unifont.substr(25, 19), std::string("\x04\0\0\0\x0d\0Sample\0\x18\x08\0\0\x01\0", 19));
    // The 6 bytes of count and length and the 13 of the header record end at 25 + 19 = 44. There
    // the first shape begins: number 65, then length 6 for "A", its NUL and four code bytes.
    EXPECT_EQ(unifont.substr(44, 6), std::string("\x41\0\x06\0A\0", 6));
}

TEST(ShxWriter, WrittenFontsLoadBack) {
    for (const TFontCase& c : FontCases()) {
        SCOPED_TRACE(c.Title);
        const std::string path = testsupport::WriteTempFile("roundtrip.shx", LayoutBytes(c));
        TShxFont font;
        font.LoadFromFile(path);
        EXPECT_EQ(font.FontKind(), c.Kind);
        EXPECT_EQ(font.IsFont(), c.IsFont);
        EXPECT_EQ(font.Above(), c.Header[0]);
        EXPECT_EQ(font.Below(), c.Header[1]);
        EXPECT_EQ(font.Modes(), c.Header[2]);
        // Shapes-layout cases have just three header values, so reading the fourth and fifth
        // outside this branch would run past the vector.
        if (c.Kind == fkUniFont) {
            EXPECT_EQ(font.UniEncoding(), c.Header[3]);
            EXPECT_EQ(font.UniType(), c.Header[4]);
        }
        // The font name is stored in the header record alone, so a library has none to compare.
        if (c.IsFont) {
            EXPECT_EQ(EncodeAnsi(font.FontName()), c.FontName);
        }
        // The header record is not counted as a shape: the first case writes 4 records and loads 3
        // shapes. A wrong count stops the test here, before the loop indexes shapes that may not
        // exist.
        ASSERT_EQ(font.Count(), static_cast<int>(c.Shapes.size()));
        for (size_t i = 0; i < c.Shapes.size(); ++i) {
            const TShxShape& shape = *font.Shapes(static_cast<int>(i));
            EXPECT_EQ(shape.Number(), c.Shapes[i].Number);
            EXPECT_EQ(EncodeAnsi(shape.Name()), c.Shapes[i].Name);
            EXPECT_EQ(std::vector<uint8_t>(shape.GlyphData(), shape.GlyphData() + shape.GlyphLength()),
                      c.Shapes[i].Code);
        }
    }
}

TEST(ShxWriter, RecordLengthsAreComputedNotTaken) {
    TShxFont font;
    font.SetFontKind(fkShpFont);
    auto shape = std::make_unique<TShxShape>(&font, 65, 99);  // a stale length
    shape->SetName(u"uca");
    const uint8_t code[] = {1, 0x14, 0};  // *65,3,uca / 1,014,0
    shape->SetGlyphBytes(code, sizeof code);
    font.Add(std::move(shape));
    const std::string bytes = ShxFileBytes(font, fkShpFont);
    // The index starts at 30, after the 24 signature bytes and three 16-bit fields. The length is
    // 4 + 3 = 7, so the 99 given to the constructor has no effect.
    EXPECT_EQ(bytes.substr(30, 4), std::string("\x41\0\x07\0", 4));  // "uca", NUL and 3 code bytes
}

// A unifont always starts with its header record: the layout reads the
// first record's number from the count, so it has no room for a library.
TEST(ShxWriter, UnifontOfALibraryGetsADefaultHeader) {
    // SetHeader is never called, so this font is a library; the values checked after loading are
    // the defaults the writer put into the header.
    TShxFont font;
    AddShape(font, 65, u"A", {1, 0x14, 0});
    const std::string path = testsupport::WriteTempFile("library.shx", ShxFileBytes(font, fkUniFont));
    TShxFont loaded;
    loaded.LoadFromFile(path);
    EXPECT_TRUE(loaded.IsFont());
    EXPECT_EQ(loaded.Above(), 10);
    EXPECT_EQ(loaded.Below(), 3);
    EXPECT_EQ(loaded.UniEncoding(), 2);
    ASSERT_EQ(loaded.Count(), 1);
    EXPECT_EQ(loaded.Shapes(0)->Number(), 65);
}

TEST(ShxWriter, RefusesWhatTheLayoutsCannotHold) {
    struct TCase {
        const char* Title;
        TShxFontKind Kind;
        std::function<void(TShxFont&)> Fill;
        std::string Message;
    };
    // The sizes are the first ones past each limit. A nameless shape still stores a NUL, so 65535
    // code bytes make a record of 65536; in a unifont the header takes one of the 65535 records,
    // so 65535 shapes are one too many.
    const std::vector<TCase> cases = {
        {"unknown kind", fkUnknown, [](TShxFont&) {}, "Error Font Kind [3]!"},
        {"big font", fkBigFont, [](TShxFont&) {}, "Error Font Kind [2]!"},
        {"library without shapes", fkShpFont, [](TShxFont&) {}, "No Shapes to Write!"},
        {"NUL inside a name", fkShpFont, [](TShxFont& f) { AddShape(f, 65, std::u16string(u"a\0b", 3), {0}); },
         "Shape Name Holds NUL [65]!"},
        {"name character without a byte", fkUniFont, [](TShxFont& f) { AddShape(f, 1046, u"\u0416", {0}); },
         "Shape Name Outside the Code Page [1046]!"},
        {"font name character without a byte", fkShpFont,
         [](TShxFont& f) {
             // The font needs a header record here, because its name is written only there. The
             // error then gives the header's number, 0.
             f.SetHeader(true, 10, 3, 0, 2, 0);
             f.SetFontName(u"\u0416");
         },
         "Shape Name Outside the Code Page [0]!"},
        {"record over 65535 bytes", fkShpFont,
         [](TShxFont& f) { AddShape(f, 66, u"", std::vector<uint8_t>(65535, 0)); }, "Shape Too Long [66, 65536]!"},
        {"65536 records in the shapes layout", fkShpFont,
         [](TShxFont& f) { for (int i = 0; i < 65536; ++i) AddShape(f, 1, u"", {0}); },
         "Too Many Shapes [65536, 65535]!"},
        {"65535 shapes and the header in the unifont layout", fkUniFont,
         [](TShxFont& f) { for (int i = 0; i < 65535; ++i) AddShape(f, 1, u"", {0}); },
         "Too Many Shapes [65536, 65535]!"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Title);
        TShxFont font;
        c.Fill(font);
        try {
            ShxFileBytes(font, c.Kind);
            // Reached only when nothing was thrown. It marks the failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const EShxError& e) {
            EXPECT_EQ(e.what(), c.Message);
        }
    }
}

// The counterpart of the refusals above, one step lower: 65534 code bytes and the NUL give the
// length 0xFFFF, and 65534 shapes and the header give 65535 records.
TEST(ShxWriter, LimitsThemselvesAreWritten) {
    TShxFont longShape;
    AddShape(longShape, 66, u"", std::vector<uint8_t>(65534, 0));
    EXPECT_EQ(ShxFileBytes(longShape, fkShpFont).substr(30, 4), std::string("\x42\0\xff\xff", 4));

    TShxFont many;
    // Numbers run from 1 to 65534, which still fits 16 bits, and leave 0 to the header. The last
    // shape therefore has index 65533 and number 65534.
    for (int i = 0; i < 65534; ++i) AddShape(many, static_cast<uint16_t>(i + 1), u"", {0});
    const std::string path = testsupport::WriteTempFile("many.shx", ShxFileBytes(many, fkUniFont));
    TShxFont loaded;
    loaded.LoadFromFile(path);
    ASSERT_EQ(loaded.Count(), 65534);
    EXPECT_EQ(loaded.Shapes(65533)->Number(), 65534);
}

// The real fonts: the unifonts come out byte for byte; the shapes-layout
// font differs only in its signature, which the writer gives as 1.1.
TEST(ShxWriter, RealFontsAreWrittenAsTheyWereCompiled) {
    REQUIRE_CORPUS();
    for (const char* name : {"iso3098.shx", "kst32b.shx", "ISO3098B.SHX"}) {
        SCOPED_TRACE(name);
        const std::string path = testsupport::CorpusFile(name);
        TShxFont font;
        font.LoadFromFile(path);
        std::string original = testsupport::ReadFileBytes(path);
        if (font.FontKind() == fkShpFont) {
            ASSERT_EQ(original.substr(0, 21), "AutoCAD-86 shapes 1.0");
            // Index 20 is the last of the 21 signature characters, the 0 of 1.0. The assertion
            // above makes sure that nothing else is overwritten.
            original[20] = '1';
        }
        const std::string written = ShxFileBytes(font, font.FontKind());
        ASSERT_EQ(written.size(), original.size());
        // Compared as a plain condition, so that a mismatch does not print two whole font files.
        EXPECT_TRUE(written == original);
    }
}

TEST(ShxWriter, SaveToShxFileReplacesTheFileOnlyWhenComplete) {
    const std::vector<TFontCase> cases = FontCases();
    TShxFont font;
    FillFont(font, cases[2]);
    const std::string path = testsupport::WriteTempFile("saved.shx", "old bytes");
    font.SaveToShxFile(path);
    EXPECT_EQ(testsupport::ReadFileBytes(path), BuiltBytes(cases[2]));

    // A font the layout cannot hold raises before the file is touched.
    testsupport::WriteTempFile("saved.shx", "old bytes");
    // The name is a single NUL, which neither layout can store. The shape stays in this font, so
    // every later save of it fails as well.
    AddShape(font, 66, std::u16string(u"\0", 1), {0});
    EXPECT_THROW(font.SaveToShxFile(path), EShxError);
    EXPECT_EQ(testsupport::ReadFileBytes(path), "old bytes");

    TShxFont unknown;  // a font never loaded has no layout
    AddShape(unknown, 65, u"", {0});
    EXPECT_THROW(unknown.SaveToShxFile(path), EShxError);
    EXPECT_EQ(testsupport::ReadFileBytes(path), "old bytes");
    EXPECT_THROW(font.SaveToShxFile(testsupport::TempDir() + "/absent/saved.shx"), EShxError);
}
