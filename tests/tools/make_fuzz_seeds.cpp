// Writes the seed inputs of the fuzz targets: the test builder's fixtures,
// well-formed and broken, and the sample fonts, one folder per target.
//   make_fuzz_seeds OUTDIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Errors.h"
#include "Font.h"
#include "BigFontFixtures.h"
#include "ShxBuilder.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

// The folder is made on demand, so callers need not prepare one. Binary mode keeps NUL, CR and LF
// bytes as given, and a file of the same name is replaced.
void Write(const fs::path& ADir, const std::string& AName, const std::string& ABytes) {
    fs::create_directories(ADir);
    std::ofstream(ADir / AName, std::ios::binary) << ABytes;
}

// Fonts that use every kind of code: vectors, pen, scale, stack,
// subshapes, displacements, arcs and bulges, the vertical-only prefix.
std::vector<TShapeSpec> EveryCode() {
    // The header shape must stay first, because main drops the first element to get a library.
    // Arguments are signed bytes: in "disp", 8 moves by (-2, 5), then 9 moves by (1, 2) and (-128,
    // 127) until the pair (0, 0), and the last 0 ends the shape. In "vert", each 14 makes the one
    // command after it apply to vertical text only.
    return {
        HeaderShape("SEED", {21, 7, 0, 0, 0, 0}),
        {65, "vectors", {1, 0x14, 0x2A, 0x3C, 2, 0x40, 0x0F, 0}},
        {66, "scale", {3, 2, 4, 3, 0x18, 0}},
        {67, "stack", {5, 0x24, 6, 5, 5, 6, 6, 6, 0}},
        {68, "sub", {7, 65, 7, 66, 0x11, 0}},
        {69, "disp", {8, 0xFE, 5, 9, 1, 2, 0x80, 0x7F, 0, 0, 0}},
        {70, "arcs", {10, 3, 0x43, 10, 1, 0xC0, 11, 10, 20, 0, 3, 0x12, 0}},
        {71, "bulge", {12, 5, 5, 127, 12, 5, 0, 0x80, 13, 1, 1, 1, 2, 2, 0, 0, 0, 0}},
        {72, "vert", {14, 8, 1, 1, 14, 9, 1, 1, 0, 0, 14, 2, 0x14, 0}},
        {10, "lf", {2, 8, 0, 0xF0, 0}},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds OUTDIR\n");
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path reader = out / "reader";
    const std::vector<TShapeSpec> shapes = EveryCode();
    // A plain shape file has no shape 0, so the copy starts after the header record.
    std::vector<TShapeSpec> library(shapes.begin() + 1, shapes.end());
    Write(reader, "shapes10.shx", BuildShx(TLayout::Shapes10, shapes));
    Write(reader, "shapes11-library.shx", BuildShx(TLayout::Shapes11, library));
    Write(reader, "unifont.shx", BuildShx(TLayout::Unifont, shapes));
    Write(reader, "bigfont.shx", BuildShx(TLayout::Bigfont, {}) + std::string(40, '\0'));
    // The count is overridden with 300 while the list holds ten shapes; the next two seeds keep
    // the true count and set TruncateTo instead.
    Write(reader, "count-too-large.shx", BuildShx(TLayout::Shapes10, shapes, {.Count = 300, .TruncateTo = {}}));
    Write(reader, "cut-index.shx", BuildShx(TLayout::Shapes10, shapes, {.Count = {}, .TruncateTo = 40}));
    Write(reader, "cut-record.shx", BuildShx(TLayout::Unifont, shapes, {.Count = {}, .TruncateTo = 60}));
    Write(reader, "no-nul.shx", BuildShx(TLayout::Shapes10, {{65, "ABC", {}, true}, {66, "", {}, true}}));
    Write(reader, "short-header.shx", BuildShx(TLayout::Unifont, {HeaderShape("X", {8, 2})}));
    // Big fonts: the worked example, one of shared-state subshapes with
    // every code after a 14, an extended one with primitives, records cut
    // short and an index with a duplicate.
    Write(reader, "bigfont-worked.shx", BuildBigFont(WorkedBigFont()));
    TBigFontSpec gb;
    gb.Ranges = {{0xA1, 0xFE}};
    // Shape 0x8E scales by 9 and divides by 102, and 0x8F multiplies by 102 and divides by 9,
    // which brings the scale back to 1. Shape 0xD6D0 pushes its position with 5, and the 6 that
    // pops it is the first code of the subshape 0x8F, so the stack has to carry over between the
    // two. The 0xD8, 0x9C after the 8 in 0x8E are the signed move (-40, -100).
    gb.Shapes = {HeaderShape("", {0, 64, 2, 0}), Shape(0x8E, "", {2, 4, 9, 3, 102, 14, 8, 0xD8, 0x9C, 1, 0}),
                 Shape(0x8F, "", {6, 14, 9, 1, 1, 0, 0, 14, 13, 1, 1, 9, 0, 0, 2, 8, 66, 5, 4, 102, 3, 9, 0}),
                 Shape(0xD6D0, "\xD6\xD0", {7, 0x8E, 5, 0x44, 10, 3, 0x12, 14, 7, 0, 0x8E, 1, 7, 0x8F, 0}),
                 Shape(0x0D, "", {6, 0}), Shape(0x01, "", {5, 0}), Shape(0xB0A1, "", {0x14, 0, 0x24, 8, 1})};
    gb.Slots = 11;
    Write(reader, "bigfont-gb.shx", BuildBigFont(gb));
    TBigFontSpec extended;
    extended.Ranges = {{0x81, 0x9F}, {0xE0, 0xFC}};
    // Shape 0x889F places the primitive 0xFD01 twice through 7, 0: first at base (0, 0), then at
    // (7, 0), each 7 wide and 30 high, so the two copies stand side by side. The code takes two
    // bytes here, high byte first.
    extended.Shapes = {HeaderShape("ext", {15, 0, 2, 14, 0}), Shape(0xFD01, "", {2, 0x10, 1, 0xF4, 10, 2, 0x24, 0}),
                       Shape(0x889F, "", {3, 2, 7, 0, 0xFD, 0x01, 0, 0, 7, 30, 7, 0, 0xFD, 0x01, 7, 0, 7, 30, 2, 0x12, 0})};
    extended.Slots = 5;
    Write(reader, "bigfont-extended.shx", BuildBigFont(extended));
    // This starts from a copy of the worked example, so it differs from bigfont-worked.shx only by
    // the extra shape and the three overrides below.
    TBigFontSpec damaged = WorkedBigFont();
    damaged.Shapes.push_back(Shape(0x8140, "", {0x44, 0}));
    damaged.Slots = 11;
    damaged.Offsets = {{2, 5000}};
    damaged.EntrySize = 4;
    Write(reader, "bigfont-damaged.shx", BuildBigFont(damaged));
    // With an error code the iterator does not throw: if the samples folder cannot be opened, the
    // loop runs zero times and the built seeds remain.
    std::error_code ec;
    const fs::path shpreader = out / "shpreader";
    for (const auto& entry : fs::directory_iterator(fs::path(VELLUMARK_SOURCE_DIR) / "samples", ec)) {
        const std::string extension = entry.path().extension().string();
        // The extension is compared exactly, so ".SHX" is passed over. Sample fonts put into the
        // reader folder also reach the draw and definition folders through the last loop.
        if (extension == ".shx") Write(reader, entry.path().filename().string(), ReadFileBytes(entry.path().string()));
        if (extension == ".shp") Write(shpreader, entry.path().filename().string(), ReadFileBytes(entry.path().string()));
    }
    // The source mixes CR LF with lone LF line ends, puts a comment before the header, and writes
    // codes both in decimal (65) and in hexadecimal with a leading zero (00042).
    Write(shpreader, "handwritten.shp",
          "; a hand-written source\r\n*UNIFONT,6,Hand\r\n8,2,0,0,0,0\r\n"
          "*65,12,uca\r\n2,14,8,(-2,-3),1,024,10,(1,-043),0\r\n"
          "*00042,9,\n7,041,12,(5,5,127),13,(1,1,-128),(0,0),0\n*10,5,lf\r\n2,8,(0,-10),0\r\n");
    Write(shpreader, "bigfont.shp", WorkedBigFontSource());
    // The last shape names the same primitive in three spellings: 0FD01 as one hexadecimal number,
    // 0FD,01 as two bytes, and 64769 in decimal, which is 253 * 256 + 1.
    Write(shpreader, "bigfont-extended.shp",
          "*BIGFONT 10,2,081,09F,0FD,0FE\r\n*0,5,ext\r\n15,0,2,14,0\r\n*0FD01,4\r\n8,(14,15),0\r\n"
          "*0889F,20\r\n7,0,0FD01,0,0,7,15,7,0,0FD,01,7,0,7,15,7,0,64769,1,2,3,4,10,(1,-043),0\r\n");
    // Path data (first byte even) and SVG fonts (odd) for the import.
    const char* paths[] = {"M0 0L100 0L100 700Z", "M10 10Q50 90 90 10T170 10", "M0 0C0 50 100 50 100 0S200 -50 200 0z",
                           "M50 0A50 50 0 1 1 50 100A50 50 0 1 1 50 0Z", "m1.5.5l1e1-2h5v-5zM-3-3 4 4 5 5"};
    // The leading NUL is built with a count, since a literal "\0" would convert to an empty string
    // and the path would lose its selecting byte.
    for (size_t i = 0; i < std::size(paths); ++i) Write(out / "svgpath", "path" + std::to_string(i), std::string(1, '\0') + paths[i]);
    Write(out / "svgpath", "font.svg",
          "\x01<svg xmlns=\"http://www.w3.org/2000/svg\"><defs><font horiz-adv-x=\"500\"><font-face units-per-em=\"1000\" "
          "ascent=\"800\" descent=\"-200\"/><glyph unicode=\"V\" d=\"M0 500L250 0L500 500\"/><glyph unicode=\"o\" "
          "horiz-adv-x=\"400\" d=\"M200 0A150 150 0 1 1 200 300A150 150 0 1 1 200 0Z\"/></font></defs></svg>");
    // Text for big fonts: a code page byte, a range byte, UTF-16 text.
    const std::u16string texts[] = {u"AＡ亜中한 Ωμ", u"\\M+5D6D0\\M+1889F\\U+4E2D\\M+9", u"\\U+D800\\U+12\\", u"\xD800\xDC00\xDBFF"};
    for (size_t i = 0; i < std::size(texts); ++i)
        for (uint8_t codePage = 0; codePage < 6; ++codePage) {
            // The second byte shifts with the code page, so one text meets several values: text 3
            // runs from 3 to 8. Four texts and six code pages give 24 files.
            std::string bytes{static_cast<char>(codePage), static_cast<char>(i + codePage)};
            // Units are stored low byte first: U+4E2D becomes 2D 4E. The last text ends in a high
            // surrogate without its partner.
            for (char16_t unit : texts[i]) bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
            Write(out / "bigtext", std::to_string(i) + "-" + std::to_string(codePage), bytes);
        }
    // The drawing and definition targets take three settings bytes first:
    // smoothness, text height, line budget.
    for (const auto& entry : fs::directory_iterator(reader, ec)) {
        const std::string bytes = ReadFileBytes(entry.path().string());
        const std::string name = entry.path().filename().string();
        // The explicit length 3 is needed because the prefix begins with a NUL. It sets smoothness
        // 0, height 20 and budget 10; the definition seeds use a budget of 8.
        Write(out / "draw", name, std::string("\x00\x14\x0a", 3) + bytes);
        Write(out / "definition", name, std::string("\x00\x14\x08", 3) + bytes);
        shxfont::TShxFont font;
        try {
            font.LoadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), name);
            // Only fonts that load get a source text, named like shapes10.shx.shp. A font that
            // raises EShxError is skipped here, but its draw and definition seeds are already
            // written.
            Write(shpreader, name + ".shp", font.GetShpFileText());
        } catch (const shxfont::EShxError&) {
        }
    }
    return 0;
}
