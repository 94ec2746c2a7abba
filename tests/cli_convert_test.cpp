// vellumark-cli convert, run as the user runs it: what it refuses, how it
// fails, what it replaces, and the contours and characters it writes.
// (The files read back by the programs of their formats: convert/.)
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "CliRunner.h"
#include "ConvertExpect.h"
#include "Errors.h"
#include "Font.h"
#include "GlyphSet.h"
#include "RunTool.h"
#include "ShxBuilder.h"
#include "TestFont.h"

using namespace testsupport;

namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& AName, TLayout ALayout, const std::vector<TShapeSpec>& AShapes) {
    return WriteTempFile(AName, BuildShx(ALayout, AShapes));
}

// A shapes font: Above 10, Below 3.
std::string GoodFont() {
    return Fixture("good.shx", TLayout::Shapes11,
                   {HeaderShape("Good", {10, 3, 0, 0}),
                    Shape(65, "A", {0x14, 0x10, 0}),         // (0,1), (1,0): one stroke of two moves
                    Shape(88, "X", {0x42, 2, 0x48, 1, 0x4E, 2, 0x40, 0}),  // two crossing strokes, ending at (8, 0)
                    Shape(79, "O", {2, 8, 4, 0, 1, 10, 4, 0, 2, 8, 4, 0, 0})});  // a circle of radius 4 around (0, 0)
}

std::string FreshPath(const std::string& AName) {
    const std::string path = TempDir() + "/" + AName;
    fs::remove_all(path);
    return path;
}

bool HasLeftovers(const std::string& AFolder) {
    for (const auto& entry : fs::directory_iterator(AFolder))
        if (entry.path().filename().string().starts_with(".vellumark-")) return true;
    return false;
}

struct TUsageCase {
    std::vector<std::string> Args;
    std::string Message;
};

TEST(CliConvert, RefusesWrongCommandLines) {
    const std::string font = GoodFont();
    const std::string dir = TempDir();
    const std::vector<TUsageCase> cases = {
        {{font, dir + "/a.png"}, "OUT must end in .ufo, .otf, .ttf, .svg or .dxf"},
        {{font}, "convert takes FONT.shx and OUT"},
        {{font, dir + "/a.ufo", "--stroke", "0"}, "--stroke takes a width"},
        {{font, dir + "/a.ufo", "--stroke", "nan"}, "--stroke takes a width"},
        {{font, dir + "/a.dxf", "--height", "-1"}, "--height takes millimetres"},
        {{font, dir + "/a.ufo", "--smoothness", "7"}, "--smoothness takes an integer 8 to 20000"},
        {{font, dir + "/a.ufo", "--text", "A"}, "--text needs OUT.dxf"},
        {{font, dir + "/a.dxf", "--sheet"}, "--sheet needs OUT.svg"},
        {{font, dir + "/a.dxf", "--colour", "red"}, "unknown option '--colour'"},
    };
    for (const TUsageCase& c : cases) {
        std::vector<std::string> args = {"convert"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const TCliResult result = RunCli(args);
        EXPECT_EQ(result.Status, 2) << c.Message;
        EXPECT_NE(result.Err.find(c.Message), std::string::npos) << result.Err;
    }
    EXPECT_FALSE(fs::exists(dir + "/a.ufo"));
    EXPECT_FALSE(fs::exists(dir + "/a.dxf"));
}

TEST(CliConvert, WithoutFontmakeSaysWhichPackageToInstallAndWritesNothing) {
    const std::string out = FreshPath("nofontmake.otf");
    const TToolResult result = RunTool("/usr/bin/env", {"PATH=/nonexistent", VELLUMARK_CLI, "convert", GoodFont(), out});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_NE(result.Err.find("fontmake is not installed (Debian package fontmake: apt install fontmake)"),
              std::string::npos)
        << result.Err;
    EXPECT_FALSE(fs::exists(out));
}

// Shape 66 runs out of bytes: every format names it and keeps what was
// there before.
TEST(CliConvert, AShapeThatFailsToDrawIsNamedAndNothingIsWritten) {
    const std::string font = Fixture("broken.shx", TLayout::Unifont,
                                     {HeaderShape("Broken", {10, 3, 0, 0, 0, 0}), Shape(65, "A", {0x14, 0}),
                                      Shape(66, "BEE", {8, 1, 0})});
    for (const std::string ext : {".ufo", ".svg", ".dxf"}) {
        const std::string out = FreshPath("broken" + ext);
        if (ext != ".ufo") std::ofstream(out) << "before";
        const TCliResult result = RunCli({"convert", font, out});
        EXPECT_EQ(result.Status, 1) << ext;
        EXPECT_NE(result.Err.find("Shape 66 (BEE) cannot be drawn: Unexpected Special Code: [0, 8, 2]!"),
                  std::string::npos)
            << result.Err;
        if (ext == ".ufo")
            EXPECT_FALSE(fs::exists(out));
        else
            EXPECT_EQ(ReadFileBytes(out), "before");
    }
    EXPECT_FALSE(HasLeftovers(TempDir()));
}

// A sheet is a picture of every glyph: the failing one shows its message in
// its cell, the sheet is written, and the exit status says that one failed.
TEST(CliConvert, ASheetWithAGlyphThatFailsIsWrittenAndSaysSo) {
    const std::string font = Fixture("broken-sheet.shx", TLayout::Unifont,
                                     {HeaderShape("Broken", {10, 3, 0, 0, 0, 0}), Shape(65, "A", {0x14, 0}),
                                      Shape(66, "BEE", {8, 1, 0})});
    const std::string out = FreshPath("broken-sheet.svg");
    const TCliResult result = RunCli({"convert", font, out, "--sheet"});
    EXPECT_EQ(result.Status, 1);
    EXPECT_NE(result.Err.find("1 glyph(s) failed to draw"), std::string::npos) << result.Err;
    EXPECT_NE(ReadFileBytes(out).find("</svg>"), std::string::npos);
}

TEST(CliConvert, AFolderThatIsNotAUfoIsNeverReplaced) {
    const std::string out = FreshPath("keep.ufo");
    fs::create_directories(out);
    std::ofstream(out + "/notes.txt") << "mine";
    const TCliResult result = RunCli({"convert", GoodFont(), out});
    EXPECT_EQ(result.Status, 1);
    EXPECT_NE(result.Err.find("exists and is not a UFO folder"), std::string::npos) << result.Err;
    EXPECT_EQ(ReadFileBytes(out + "/notes.txt"), "mine");
    EXPECT_FALSE(HasLeftovers(TempDir()));
}

std::string GlifOf(const std::string& AUfo, const std::string& AFile) {
    return ReadFileBytes(AUfo + "/glyphs/" + AFile);
}

// A UFO in a folder that does not exist: the message names the UFO the
// user asked for, not the work folder beside it.
TEST(CliConvert, AUfoInAMissingFolderIsNamedInTheMessage) {
    const std::string out = FreshPath("missing") + "/font.ufo";
    const TCliResult result = RunCli({"convert", GoodFont(), out});
    EXPECT_EQ(result.Status, 1);
    EXPECT_NE(result.Err.find("Cannot write \"" + out + "\": No such file or directory"), std::string::npos)
        << result.Err;
    EXPECT_EQ(result.Err.find(".vellumark-"), std::string::npos) << result.Err;
}

TEST(CliConvert, AUfoIsReplacedWholeByTheNextConversion) {
    const std::string out = FreshPath("again.ufo");
    ASSERT_EQ(RunCli({"convert", GoodFont(), out}).Status, 0);
    const std::string outline = GlifOf(out, "uni0041.glif");
    std::ofstream(out + "/glyphs/stale.glif") << "old";
    ASSERT_EQ(RunCli({"convert", GoodFont(), out, "--single-line"}).Status, 0);
    EXPECT_NE(GlifOf(out, "uni0041.glif"), outline);
    EXPECT_FALSE(fs::exists(out + "/glyphs/stale.glif"));
    EXPECT_FALSE(HasLeftovers(TempDir()));
}

// The contours of a glyph file as lists of points.
std::vector<std::vector<std::pair<double, double>>> Contours(const std::string& AGlif) {
    std::vector<std::vector<std::pair<double, double>>> contours;
    const std::regex point("<point x=\"([^\"]+)\" y=\"([^\"]+)\"");
    size_t at = 0;
    while ((at = AGlif.find("<contour>", at)) != std::string::npos) {
        const size_t end = AGlif.find("</contour>", at);
        const std::string body = AGlif.substr(at, end - at);
        contours.emplace_back();
        for (auto it = std::sregex_iterator(body.begin(), body.end(), point); it != std::sregex_iterator(); ++it)
            contours.back().push_back({std::stod((*it)[1]), std::stod((*it)[2])});
        at = end;
    }
    return contours;
}

double SignedArea(const std::vector<std::pair<double, double>>& AContour) {
    double area = 0;
    for (size_t i = 0; i < AContour.size(); ++i) {
        const auto& [x0, y0] = AContour[i];
        const auto& [x1, y1] = AContour[(i + 1) % AContour.size()];
        area += x0 * y1 - x1 * y0;
    }
    return area / 2;
}

// 1000 / 13 rounded up: 77 font units per shape unit; the pen a tenth of
// Above, 77 units across. Without room beside the glyphs (--bearing 0)
// the contours lie where the strokes are drawn.
TEST(CliConvert, OutlinesAreTheStrokesJoinedByARoundPen) {
    const std::string out = FreshPath("outline.ufo");
    ASSERT_EQ(RunCli({"convert", GoodFont(), out, "--bearing", "0"}).Status, 0);
    const auto x = Contours(GlifOf(out, "uni0058.glif"));
    ASSERT_EQ(x.size(), 1u);  // the crossing strokes are one contour
    EXPECT_GT(SignedArea(x[0]), 0);
    const auto o = Contours(GlifOf(out, "uni004F_.glif"));
    ASSERT_EQ(o.size(), 2u);  // a ring: outside counter-clockwise, the hole clockwise
    EXPECT_LT(std::min(SignedArea(o[0]), SignedArea(o[1])), 0);
    EXPECT_GT(std::max(SignedArea(o[0]), SignedArea(o[1])), 0);
    // The ring lies within half the pen of the circle of radius 4 (308
    // units) around the start, where the arc has its centre.
    for (const auto& contour : o)
        for (const auto& [px, py] : contour) {
            const double r = std::hypot(px, py);
            EXPECT_GT(r, 308 - 38.5 - 0.5);
            EXPECT_LT(r, 308 + 38.5 + 0.5);
        }
    const std::string glif = GlifOf(out, "uni0058.glif");
    EXPECT_NE(glif.find("<advance width=\"616\"/>"), std::string::npos);
    EXPECT_NE(glif.find("<unicode hex=\"0058\"/>"), std::string::npos);
}

// A single-line UFO keeps each stroke as an open contour, its first point
// a move, as single-line font sources do; the OpenType font, whose
// contours are closed, draws each stroke out and back.
TEST(CliConvert, SingleLineContoursAreOpenInAUfoAndRetracedInOpenType) {
    using P = std::pair<double, double>;
    const std::string out = FreshPath("single.ufo");
    ASSERT_EQ(RunCli({"convert", GoodFont(), out, "--single-line", "--bearing", "0"}).Status, 0);
    const std::string glif = GlifOf(out, "uni0041.glif");
    const auto a = Contours(glif);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0], (std::vector<P>{{0, 0}, {0, 77}, {77, 77}}));
    EXPECT_NE(glif.find("<point x=\"0\" y=\"0\" type=\"move\"/>"), std::string::npos);
    EXPECT_EQ(Contours(GlifOf(out, "uni0058.glif")).size(), 2u);
    const TToolResult ufo = RunTool("/usr/bin/python3", {"-c",
                                                         "import sys, ufoLib2\n"
                                                         "g = ufoLib2.Font.open(sys.argv[1], validate=True)['uni0041']\n"
                                                         "print([p.type for p in g[0]])\n",
                                                         out});
    EXPECT_EQ(ufo.Out, "['move', 'line', 'line']\n") << ufo.Err;

    const std::string otf = FreshPath("single.otf");
    ASSERT_EQ(RunCli({"convert", GoodFont(), otf, "--single-line", "--bearing", "0"}).Status, 0);
    const TToolResult read = RunTool("/usr/bin/python3",
                                     {"-c",
                                      "import sys\n"
                                      "from fontTools.ttLib import TTFont\n"
                                      "from fontTools.pens.recordingPen import RecordingPen\n"
                                      "font = TTFont(sys.argv[1])\n"
                                      "pen = RecordingPen()\n"
                                      "font.getGlyphSet()['uni0041'].draw(pen)\n"
                                      "print(' '.join(op + ''.join(f' {x:g} {y:g}' for x, y in args) for op, args in pen.value))\n"
                                      "print(font['name'].getName(2, 3, 1, 0x409), font['name'].getName(17, 3, 1, 0x409))\n",
                                      otf});
    EXPECT_EQ(read.Out, "moveTo 0 0 lineTo 0 77 lineTo 77 77 lineTo 0 77 closePath\nRegular Retraced\n") << read.Err;
}

// Shape numbers of a shapes font are Windows-1252 bytes; the five bytes
// it leaves unassigned, control characters and numbers above 255 stand
// for no character, and those shapes keep their names.
// Glyph files are named so that every system can hold them: a name part
// that Windows keeps for a device (con, nul, com1, ...) takes a '_' before
// it, and ufoLib2 reads every glyph back by its own name.
TEST(CliConvert, UfoGlyphFilesAvoidTheNamesWindowsKeepsForDevices) {
    const std::string font = Fixture("devices.shx", TLayout::Shapes11,
                                     {HeaderShape("Devices", {10, 3, 0, 0}), Shape(1, "con", {0x14, 0}),
                                      Shape(2, "nul", {0x14, 0}), Shape(3, "com1.lpt9", {0x14, 0}),
                                      Shape(4, "console", {0x14, 0})});
    const std::string out = FreshPath("devices.ufo");
    ASSERT_EQ(RunCli({"convert", font, out}).Status, 0);
    for (const char* file : {"_con.glif", "_nul.glif", "_com1._lpt9.glif", "console.glif"})
        EXPECT_TRUE(fs::is_regular_file(out + "/glyphs/" + file)) << file;
    const TToolResult read = RunTool(
        "/usr/bin/python3", {"-c",
                             "import sys, ufoLib2\n"
                             "font = ufoLib2.Font.open(sys.argv[1], validate=True)\n"
                             "print(' '.join(sorted(g.name for g in font)))\n",
                             out});
    EXPECT_EQ(read.ExitCode, 0) << read.Err;
    EXPECT_EQ(read.Out, ".notdef com1.lpt9 con console nul\n");
}

TEST(ConvertGlyphs, ShapesFontNumbersAreWindows1252) {
    shxfont::TShxFont font;
    const std::string bytes =
        BuildShx(TLayout::Shapes11, {HeaderShape("Map", {10, 3, 0, 0}), Shape(10, "lf", {0}), Shape(65, "", {0}),
                                     Shape(0x80, "euro", {0}), Shape(0x81, "gap", {0}), Shape(0x9F, "", {0}),
                                     Shape(0xE9, "", {0}), Shape(300, "9lives", {0}), Shape(301, "", {0}),
                                     Shape(302, "lf", {0})});
    font.LoadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "map.shx");
    const std::vector<output::TGlyph> glyphs = output::DrawGlyphs(font, 1, "");
    std::vector<std::pair<char32_t, std::string>> got;
    for (const auto& glyph : glyphs) got.push_back({glyph.Character, glyph.Name});
    EXPECT_EQ(got, (std::vector<std::pair<char32_t, std::string>>{{0, "lf"},
                                                                   {U'A', "uni0041"},
                                                                   {U'€', "uni20AC"},
                                                                   {0, "gap"},
                                                                   {U'Ÿ', "uni0178"},
                                                                   {U'é', "uni00E9"},
                                                                   {0, "shape_9lives"},
                                                                   {0, "shape301"},
                                                                   {0, "lf.1"}}));
}

TEST(ConvertGlyphs, UnicodeFontNumbersAreCodePoints) {
    shxfont::TShxFont font;
    const std::string bytes = BuildShx(TLayout::Unifont, {HeaderShape("U", {10, 3, 0, 0, 0, 0}), Shape(0x416, "", {0}),
                                                          Shape(0xD800, "half", {0}), Shape(0x80, "", {0})});
    font.LoadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "u.shx");
    EXPECT_EQ(output::ShapeCharacter(font, 0x416, ""), U'Ж');
    EXPECT_EQ(output::ShapeCharacter(font, 0xD800, ""), 0u);  // a surrogate is no character
    EXPECT_EQ(output::ShapeCharacter(font, 0x80, ""), 0u);    // nor a control character
    EXPECT_THROW(output::ResolveEncoding(font, "CP936"), shxfont::EShxError);
}

TEST(CliConvert, TheSheetIsAnSvgPicture) {
    const std::string out = FreshPath("sheet.svg");
    ASSERT_EQ(RunCli({"convert", GoodFont(), out, "--sheet"}).Status, 0);
    const std::string svg = ReadFileBytes(out);
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

}  // namespace

namespace {

// ezdxf's view of a DXF file: the audit's errors and fixes (without the
// ends of block polylines, which ezdxf reports for the R12 files it writes
// itself), then each polyline's vertices as x, y, bulge, in the drawing
// and in the blocks inserted in it.
std::vector<std::vector<double>> DxfPolylines(const std::string& APath, std::string& AAudit) {
    const std::string script =
        "import sys, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "audit = doc.audit()\n"
        "fixes = [f for f in audit.fixes if not f.message.startswith('Deleted SEQEND')]\n"
        "print(len(audit.errors), len(fixes))\n"
        "msp = doc.modelspace()\n"
        "lines = list(msp.query('POLYLINE'))\n"
        "for insert in msp.query('INSERT'):\n"
        "    lines += [e for e in insert.virtual_entities() if e.dxftype() == 'POLYLINE']\n"
        "for e in lines:\n"
        "    print(' '.join(f'{v.dxf.location.x!r} {v.dxf.location.y!r} {v.dxf.bulge!r}' for v in e.vertices))\n";
    const TToolResult read = RunTool("/usr/bin/python3", {"-c", script, APath});
    std::istringstream lines(read.Out);
    std::getline(lines, AAudit);
    std::vector<std::vector<double>> polylines;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream numbers(line);
        polylines.emplace_back();
        for (double value; numbers >> value;) polylines.back().push_back(value);
    }
    return polylines;
}

// The circle of shape O is drawn by the code as an arc: 8 segments of an
// eighth of a turn, each vertex's bulge tan(2 pi / 8 / 4), its vertices the
// plotted points (radius 4 units, 10 mm for Above 10: 4 mm).
TEST(CliConvertDxf, ArcsAreBulgesThroughThePlottedPoints) {
    const std::string out = FreshPath("arcs.dxf");
    ASSERT_EQ(RunCli({"convert", GoodFont(), out}).Status, 0);
    std::string audit;
    const auto polylines = DxfPolylines(out, audit);
    EXPECT_EQ(audit, "0 0");
    const double bulge = std::tan(2 * M_PI / 8 / 4);
    int arcs = 0;
    for (const auto& line : polylines) {
        const size_t vertices = line.size() / 3;
        if (vertices != 9) continue;  // the circle: the start and 8 points
        ++arcs;
        for (size_t v = 0; v < vertices; ++v) {
            EXPECT_NEAR(std::hypot(line[3 * v] - line[0] + 4, line[3 * v + 1] - line[1]), 4, 1e-9);
            EXPECT_NEAR(line[3 * v + 2], v + 1 < vertices ? bulge : 0, 1e-12) << v;
        }
    }
    EXPECT_EQ(arcs, 1);
    for (const auto& line : polylines) {  // the straight strokes have no bulge
        if (line.size() / 3 == 9) continue;
        for (size_t v = 2; v < line.size(); v += 3) EXPECT_EQ(line[v], 0);
    }
}

// The text is drawn as render draws it, at 254 dpi: every vertex is a
// point the drawing plotted, in tenths of a millimetre, divided by 10.
TEST(CliConvertDxf, ATextIsThePlottedPointsInMillimetres) {
    const std::string font = GoodFont();
    const std::string out = FreshPath("text.dxf");
    ASSERT_EQ(RunCli({"convert", font, out, "--text", "AXA", "--height", "7.5"}).Status, 0);
    shxfont::TShxFont shx;
    shx.LoadFromFile(font);
    shx.SetTextHeight(7.5);
    converttest::TExactRecorder recorder;
    recorder.SetPixelsPerInchX(254);
    shx.DrawText(&recorder, u"AXA", 0, 0, shxfont::TMapInfo{});
    std::string audit;
    const auto polylines = DxfPolylines(out, audit);
    EXPECT_EQ(audit, "0 0");
    ASSERT_EQ(polylines.size(), recorder.Lines.size());
    ASSERT_EQ(polylines.size(), 4u);  // A, the two strokes of X, A
    for (size_t l = 0; l < polylines.size(); ++l) {
        ASSERT_EQ(polylines[l].size() / 3, recorder.Lines[l].size());
        for (size_t v = 0; v < recorder.Lines[l].size(); ++v) {
            EXPECT_NEAR(polylines[l][3 * v], recorder.Lines[l][v].X / 10, 1e-6);
            EXPECT_NEAR(polylines[l][3 * v + 1], recorder.Lines[l][v].Y / 10, 1e-6);
        }
    }
}

}  // namespace

namespace {

// Shape 1 draws 250 dots, a polyline of 251 points; shape 2 calls it 200
// times, 50 200 points, and so does each shape from 3 on: by shape 336
// the glyphs hold 251 + 335 x 50 200 points, past the bound of 2^24,
// which no real font comes near.
TEST(ConvertGlyphs, AFontThatDrawsTooMuchIsRefusedWithItsShape) {
    std::vector<TShapeSpec> shapes = {HeaderShape("Big", {10, 3, 0, 0}), Shape(1, "dots", std::vector<uint8_t>(250, 0x0F)),
                                      Shape(2, "calls", {})};
    shapes.back().Code.clear();
    for (int i = 0; i < 200; ++i) shapes.back().Code.insert(shapes.back().Code.end(), {7, 1});
    for (uint16_t n = 3; n < 3 + 340; ++n) shapes.push_back(Shape(n, "", {7, 2, 0}));
    for (TShapeSpec& shape : shapes)
        if (shape.Code.empty() || shape.Code.back() != 0) shape.Code.push_back(0);
    const std::string bytes = BuildShx(TLayout::Shapes11, shapes);
    shxfont::TShxFont font;
    font.LoadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "big.shx");
    const std::string error = [&] {
        try {
            output::DrawGlyphs(font, 1, "");
        } catch (const shxfont::EShxError& e) {
            return std::string(e.what());
        }
        return std::string();
    }();
    // The whole font is one pass whose work is bounded by its size: the
    // subshape calls spend it long before the points would fill the memory.
    EXPECT_EQ(error, "Shape 85 () cannot be drawn: Font Too Complex: [85, 8442112]!");
}

}  // namespace

namespace {

// Without a code page a text's characters are shape numbers, as the
// preview draws them; with one, their codes in it. Ж is C6h in CP1251.
TEST(CliConvertDxf, ATextTakesItsCodesFromTheNamedCodePage) {
    const std::string font =
        Fixture("cp1251.shx", TLayout::Shapes11, {HeaderShape("Cyr", {10, 3, 0, 0}), Shape(0xC6, "zhe", {0x14, 0})});
    const std::string out = FreshPath("cp1251.dxf");
    std::string audit;
    ASSERT_EQ(RunCli({"convert", font, out, "--text", "Ж", "--encoding", "CP1251"}).Status, 0);
    EXPECT_EQ(DxfPolylines(out, audit).size(), 1u);
    ASSERT_EQ(RunCli({"convert", font, out, "--text", "Ж"}).Status, 0);
    EXPECT_EQ(DxfPolylines(out, audit).size(), 0u);
}

}  // namespace

namespace {

// The DXF file's group pairs, code and value.
std::vector<std::pair<int, std::string>> DxfGroups(const std::string& APath) {
    std::istringstream in(ReadFileBytes(APath));
    std::vector<std::pair<int, std::string>> groups;
    for (std::string code, value; std::getline(in, code) && std::getline(in, value);) {
        if (!value.empty() && value.back() == '\r') value.pop_back();
        groups.emplace_back(std::stoi(code), value);
    }
    return groups;
}

// A font and a big font that both have a shape 5 standing for no
// character: both glyphs go into the drawing, each as a block of its own
// inserted once, and every entity is on layer 0.
TEST(CliConvertDxf, AFontAndItsBigFontShareNoBlock) {
    TBigFontSpec big;
    big.Ranges = {{0x81, 0x9F}};
    big.Shapes = {HeaderShape("Big", {10, 0, 0, 0}), Shape(5, "BIGMARK", {0x14, 0}), Shape(0x8140, "W", {0x44, 0})};
    const std::string bigFont = WriteTempFile("sharing-big.shx", BuildBigFont(big));
    const std::string font = Fixture("sharing.shx", TLayout::Shapes11,
                                     {HeaderShape("Sharing", {10, 3, 0, 0}), Shape(5, "MARK", {0x10, 0}),
                                      Shape(65, "A", {0x14, 0x10, 0})});
    const std::string out = FreshPath("sharing.dxf");
    ASSERT_EQ(RunCli({"convert", font, out, "--bigfont", bigFont}).Status, 0);
    const auto groups = DxfGroups(out);
    std::vector<std::string> blocks, inserted, labels;
    std::set<std::string> layers, tableLayers;
    for (size_t i = 0; i + 1 < groups.size(); ++i) {
        if (groups[i].first != 0) continue;
        for (size_t j = i + 1; j < groups.size() && groups[j].first != 0; ++j) {
            if (groups[i].second == "BLOCK" && groups[j].first == 2) blocks.push_back(groups[j].second);
            if (groups[i].second == "INSERT" && groups[j].first == 2) inserted.push_back(groups[j].second);
            if (groups[i].second == "TEXT" && groups[j].first == 1) labels.push_back(groups[j].second);
            if (groups[i].second == "LAYER" && groups[j].first == 2) tableLayers.insert(groups[j].second);
            if (groups[i].second != "LAYER" && groups[j].first == 8) layers.insert(groups[j].second);
        }
    }
    // 5 and 8140h of the big font, 5 and 65 of the font
    EXPECT_EQ(blocks, (std::vector<std::string>{"SHAPE_5", "SHAPE_33088", "SHAPE_5_2", "SHAPE_65"}));
    EXPECT_EQ(inserted, blocks);
    EXPECT_EQ(labels, (std::vector<std::string>{"5", "33088", "5", "65"}));
    EXPECT_EQ(layers, std::set<std::string>{"0"});
    EXPECT_EQ(tableLayers, std::set<std::string>{"0"});
    std::string audit;
    EXPECT_EQ(DxfPolylines(out, audit).size(), 4u);
    EXPECT_EQ(audit, "0 0");
}

}  // namespace

namespace {

// ezdxf's view of a DXF file: each inserted block's polylines, each as its
// vertices' bulges.
std::map<std::string, std::vector<std::vector<double>>> DxfBulgesByBlock(const std::string& APath) {
    const std::string script =
        "import sys, ezdxf\n"
        "for insert in ezdxf.readfile(sys.argv[1]).modelspace().query('INSERT'):\n"
        "    for e in insert.virtual_entities():\n"
        "        print(insert.dxf.name, ' '.join(repr(v.dxf.bulge) for v in e.vertices))\n";
    const TToolResult read = RunTool("/usr/bin/python3", {"-c", script, APath});
    std::map<std::string, std::vector<std::vector<double>>> layers;
    std::istringstream lines(read.Out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string layer;
        words >> layer;
        layers[layer].emplace_back();
        for (double bulge; words >> bulge;) layers[layer].back().push_back(bulge);
    }
    return layers;
}

// An extended big font's primitive draws a circle by the code for an arc.
// In a box of the cell's size the circle stays a circle and its segments
// are bulges; in a box half the cell wide it is drawn as an ellipse, which
// no bulge follows, so its segments are straight between the plotted
// points, as the drawing has them.
TEST(CliConvertDxf, AnArcStretchedIntoAnEllipseIsStraightSegments) {
    TBigFontSpec big;
    big.Ranges = {{0x81, 0x9F}, {0xFD, 0xFE}};
    big.Shapes = {HeaderShape("ext", {28, 0, 0, 28, 0}),
                  Shape(0xFD01, "circle", {2, 8, 21, 14, 1, 10, 7, 0x00, 0}),  // radius 7 around (14, 14)
                  Shape(0x8140, "", {7, 0, 0xFD, 0x01, 0, 0, 14, 28, 2, 8, 32, 0, 0}),  // half as wide
                  Shape(0x8141, "", {7, 0, 0xFD, 0x01, 0, 0, 28, 28, 2, 8, 32, 0, 0})};
    const std::string font = WriteTempFile("stretch.shx", BuildBigFont(big));
    const std::string out = FreshPath("stretch.dxf");
    ASSERT_EQ(RunCli({"convert", font, out}).Status, 0);
    const auto layers = DxfBulgesByBlock(out);
    const double bulge = std::tan(2 * M_PI / 8 / 4);
    for (const auto& [layer, round] : {std::pair<std::string, bool>{"SHAPE_64769", true}, {"SHAPE_33088", false},
                                       {"SHAPE_33089", true}}) {
        SCOPED_TRACE(layer);
        ASSERT_EQ(layers.count(layer), 1u);
        ASSERT_EQ(layers.at(layer).size(), 1u);
        const std::vector<double>& bulges = layers.at(layer)[0];
        ASSERT_EQ(bulges.size(), 9u);  // the start and 8 segments
        for (size_t v = 0; v + 1 < bulges.size(); ++v) EXPECT_NEAR(bulges[v], round ? bulge : 0, 1e-12) << v;
    }
}

}  // namespace

// A font large enough to be drawn on every core: the glyphs are those of
// one thread, and of two failing shapes the first in the file is named.
TEST(ConvertGlyphs, OnEveryCoreTheGlyphsAndTheFirstFailureAreTheOneThreadOnes) {
    shxfont::TShxFont font;
    font.SetFontKind(shxfont::fkUniFont);
    font.SetHeader(true, 10, 2, 0, 1, 0);
    for (uint16_t number = 1; number <= 1200; ++number) {
        // (n mod 7, 1), an arc of radius 2 over octants 1-3, (0, -1)
        const uint8_t dx = static_cast<uint8_t>(number % 7);
        testsupport::AddShape(font, number, {8, dx, 1, 10, 2, 0x13, 0x1C, 0});
    }
    const std::vector<output::TGlyph> glyphs = output::DrawGlyphs(font, 1.5, "");
    ASSERT_EQ(glyphs.size(), 1200u);
    output::TPolylineCollector collector;
    for (size_t i = 0; i < glyphs.size(); i += 97) {
        double x = 0, y = 0;
        output::DrawGlyph(*font.GetShape(static_cast<int>(i)), 1.5, collector, x, y);
        EXPECT_EQ(glyphs[i].EndX, x);
        EXPECT_EQ(glyphs[i].EndY, y);
        const std::vector<output::TPolyline> lines = collector.TakePolylines();
        ASSERT_EQ(glyphs[i].Lines.size(), lines.size());
        for (size_t l = 0; l < lines.size(); ++l) ASSERT_EQ(glyphs[i].Lines[l].Points.size(), lines[l].Points.size());
    }
    const uint8_t cut[] = {8, 1, 0};  // runs out of bytes
    font.GetShape(font.GetShapeIndex(900))->SetGlyphBytes(cut, sizeof cut);
    font.GetShape(font.GetShapeIndex(300))->SetGlyphBytes(cut, sizeof cut);
    EXPECT_EQ(ErrorOf([&] { output::DrawGlyphs(font, 1.5, ""); }).rfind("Shape 300 () cannot be drawn: ", 0), 0u);
}

// The points a conversion may hold grow with the font: a font whose glyphs
// plot more than 2^24 points at the finest smoothness, each within one
// drawing's limit, is within the cap.
TEST(CliConvert, ThePointCapGrowsWithWhatTheFontAsksFor) {
    // Three shapes of 400 full circles of 20001 segments each at 20000:
    // with their start points, 3 * (400 * 20001 + 1) points.
    std::vector<uint8_t> circles;
    for (int i = 0; i < 400; ++i) circles.insert(circles.end(), {10, 1, 0x00});
    circles.push_back(0);
    shxfont::TShxFont font;
    font.SetFontKind(shxfont::fkShpFont);
    for (uint16_t n = 65; n < 68; ++n) {
        auto shape = std::make_unique<shxfont::TShxShape>(&font, n, static_cast<uint16_t>(circles.size() + 1));
        shape->SetGlyphBytes(circles.data(), circles.size());
        font.Add(std::move(shape));
    }
    font.SetArcSmoothness(20000);
    const int64_t points = 3 * (400 * int64_t{20001} + 1);
    EXPECT_GT(points, output::kMaxConvertedPoints);
    EXPECT_GE(output::ConvertedPointsCap(font), points);
    // Each shape draws within the pass: the points are as many as it plots.
    const shxfont::TShxFont::TWholeFontWork pass(font);
    for (int i = 0; i < font.Count(); ++i) {
        double x = 0, y = 0;
        EXPECT_NO_THROW(font.MeasureShape(i, x, y));
    }
    // At the coarsest smoothness the floor stands.
    font.SetArcSmoothness(8);
    EXPECT_EQ(output::ConvertedPointsCap(font), output::kMaxConvertedPoints);
}
