// The files vellumark-cli convert writes, read back by the programs made
// for their formats: fontTools for OpenType, ufoLib2 and fontmake for UFO,
// ezdxf for DXF, an XML parser for SVG, hb-view for drawing with the font.
// Every sample font is converted once, all conversions at the same time,
// and the readers run once over all of them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <future>
#include <map>
#include <set>
#include <sstream>

#include "CliRunner.h"
#include "ConvertExpect.h"
#include "RunTool.h"
#include "ShxBuilder.h"
#include "Text.h"

namespace {

using converttest::ExpectedGlyphs;
using converttest::TExpectedGlyph;

const char* const kPython = "/usr/bin/python3";
const std::string kReader = VELLUMARK_SOURCE_DIR "/tests/convert/read_outputs.py";
const std::vector<std::string> kSamples = {"hershey-simplex", "hershey-unicode", "hershey-symbols", "hershey-bigfont",
                                           "hershey-extfont"};
// The simplex font with the big font's characters, as a text drawn with
// both takes them.
const std::string kMixed = "simplex-with-bigfont";

std::string SamplePath(const std::string& AName) {
    const bool big = AName == "hershey-bigfont" || AName == "hershey-extfont";
    return VELLUMARK_SOURCE_DIR + std::string(big ? "/samples/bigfont/" : "/samples/") + AName + ".shx";
}

std::vector<std::string> Words(const std::string& ALine) {
    std::istringstream in(ALine);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The conversions and what the readers said about them, made once.
class ConvertOutputs : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Folder = testsupport::TempDir() + "/converted";
        std::filesystem::create_directories(Folder);
        std::vector<std::future<testsupport::TCliResult>> runs;
        for (const std::string& sample : kSamples)
            for (const char* ext : {".ufo", ".otf", ".ttf", ".svg", ".dxf"})
                runs.push_back(std::async(std::launch::async, [sample, ext] {
                    // Without room beside the glyphs, so that each glyph's
                    // advance and ink are the drawing's own, as render has them.
                    std::vector<std::string> args = {"convert", SamplePath(sample), Folder + "/" + sample + ext};
                    if (std::string(ext) != ".svg" && std::string(ext) != ".dxf") args.insert(args.end(), {"--bearing", "0"});
                    return testsupport::RunCli(args);
                }));
        runs.push_back(std::async(std::launch::async, [] {
            return testsupport::RunCli({"convert", SamplePath("hershey-simplex"), Folder + "/" + kMixed + ".otf",
                                        "--bigfont", SamplePath("hershey-bigfont"), "--bearing", "0"});
        }));
        for (auto& run : runs) {
            const testsupport::TCliResult result = run.get();
            Failures += result.Status == 0 ? "" : result.Err;
        }
        // fontmake on a UFO the command wrote, as a font editor's user would.
        FontmakeOnUfo = std::async(std::launch::async, [] {
            return testsupport::RunTool("/usr/bin/env", {"fontmake", "-u", Folder + "/hershey-unicode.ufo", "-o", "ttf",
                                                         "--keep-overlaps", "--output-path", Folder + "/fontmake.ttf"});
        });
        std::vector<std::string> args = {kReader, Folder};
        args.insert(args.end(), kSamples.begin(), kSamples.end());
        const testsupport::TToolResult read = testsupport::RunTool(kPython, args);
        ReaderErrors = read.ExitCode == 0 ? "" : read.Err;
        std::istringstream lines(read.Out);
        for (std::string line; std::getline(lines, line);) Facts.push_back(Words(line));
    }

    // The facts of a kind about a sample (and an extension, for fonts).
    static std::vector<std::vector<std::string>> FactsOf(const std::string& AKind, const std::string& ASample,
                                                         const std::string& AExt = "") {
        std::vector<std::vector<std::string>> found;
        for (const auto& fact : Facts)
            if (fact.size() >= 3 && fact[0] == AKind && fact[1] == ASample && (AExt.empty() || fact[2] == AExt))
                found.push_back(fact);
        return found;
    }

    static void LoadSample(shxfont::TShxFont& AFont, const std::string& ASample, int ASmoothness) {
        AFont.LoadFromFile(SamplePath(ASample), shxfont::TLoadOptions{true});
        AFont.SetArcSmoothness(ASmoothness);
    }

    void SetUp() override {
        ASSERT_EQ(Failures, "");
        ASSERT_EQ(ReaderErrors, "");
    }

    static inline std::string Folder;
    static inline std::string Failures;
    static inline std::string ReaderErrors;
    static inline std::vector<std::vector<std::string>> Facts;
    static inline std::future<testsupport::TToolResult> FontmakeOnUfo;
};

// Font units per shape unit: the em (Above + Below) made at least 1000.
int UnitsPerShapeUnit(const shxfont::TShxFont& AFont) {
    const int em = AFont.Above() + AFont.Below();
    return (1000 + em - 1) / em;
}

TEST_F(ConvertOutputs, OpenTypeFontsHoldOneGlyphPerShapeWithItsCodePointAndAdvance) {
    for (const std::string& sample : kSamples) {
        shxfont::TShxFont font;
        LoadSample(font, sample, 32);
        const int k = UnitsPerShapeUnit(font);
        const std::vector<TExpectedGlyph> glyphs = ExpectedGlyphs(font, k);
        for (const std::string ext : {"otf", "ttf"}) {
            SCOPED_TRACE(sample + "." + ext);
            const auto count = FactsOf("glyphs", sample, ext);
            ASSERT_EQ(count.size(), 1u);
            EXPECT_EQ(std::stoul(count[0][3]), glyphs.size() + 1);  // and .notdef
            EXPECT_EQ(FactsOf("upem", sample, ext).at(0).at(3), std::to_string(k * (font.Above() + font.Below())));
            // Windows cuts off no ink: its ascent and descent reach past
            // every glyph.
            const auto win = FactsOf("win", sample, ext).at(0);
            EXPECT_GE(std::stol(win.at(3)), 0) << "ascent above the highest ink";
            EXPECT_GE(std::stol(win.at(4)), 0) << "descent below the lowest ink";
            std::map<unsigned long, std::string> cmap;
            for (const auto& fact : FactsOf("cmap", sample, ext)) cmap[std::stoul(fact[3])] = fact[4];
            std::map<std::string, long> advances;
            for (const auto& fact : FactsOf("advance", sample, ext)) advances[fact[3]] = std::stol(fact[4]);
            size_t mapped = 0;
            for (const TExpectedGlyph& glyph : glyphs) {
                if (!glyph.Character) continue;
                ++mapped;
                ASSERT_TRUE(cmap.count(glyph.Character)) << "shape " << glyph.Number;
                EXPECT_EQ(advances[cmap[glyph.Character]], std::lround(std::fmax(0.0, glyph.EndX)))
                    << "shape " << glyph.Number;
            }
            EXPECT_EQ(cmap.size(), mapped);
            EXPECT_GT(mapped, sample == "hershey-extfont" ? 6u : 20u);  // the extended font: 7 squared signs
        }
    }
}

TEST_F(ConvertOutputs, UfoPassesUfoLib2AndFontmake) {
    for (const std::string& sample : kSamples) {
        shxfont::TShxFont font;
        LoadSample(font, sample, 32);
        const auto ufo = FactsOf("ufo", sample);
        ASSERT_EQ(ufo.size(), 1u) << sample;
        EXPECT_EQ(std::stoul(ufo[0][2]), ExpectedGlyphs(font, 1).size() + 1) << sample;
    }
    const testsupport::TToolResult fontmake = FontmakeOnUfo.get();
    EXPECT_EQ(fontmake.ExitCode, 0) << fontmake.Out << fontmake.Err;
    EXPECT_TRUE(std::filesystem::is_regular_file(Folder + "/fontmake.ttf"));
}

// Each glyph is a block inserted once on layer 0, its number as a text
// below its start; the inserted polylines' vertices are the plotted points.
TEST_F(ConvertOutputs, DxfAuditsCleanAndItsVerticesAreThePlottedPointsInMillimetres) {
    for (const std::string& sample : kSamples) {
        SCOPED_TRACE(sample);
        shxfont::TShxFont font;
        LoadSample(font, sample, 8);
        // 10 mm for Above, the default height.
        const double scale = static_cast<double>(10 / static_cast<long double>(font.Above()));
        const std::vector<TExpectedGlyph> glyphs = ExpectedGlyphs(font, scale);
        const auto audit = FactsOf("dxf", sample);
        ASSERT_EQ(audit.size(), 1u);
        EXPECT_EQ(audit[0][2], "0") << "audit errors";
        EXPECT_EQ(audit[0][3], "0") << "audit fixes";
        std::map<std::string, std::pair<double, double>> origins;
        for (const auto& fact : FactsOf("dxfpoint", sample)) origins[fact[2]] = {std::stod(fact[3]), std::stod(fact[4])};
        std::map<std::string, std::vector<std::vector<std::string>>> lines;
        for (const auto& fact : FactsOf("dxfline", sample)) lines[fact[2]].push_back(fact);
        ASSERT_EQ(origins.size(), glyphs.size());
        ASSERT_EQ(FactsOf("dxflayers", sample).at(0), (std::vector<std::string>{"dxflayers", sample, "0"}));
        std::map<std::string, std::pair<double, double>> labels;
        for (const auto& fact : FactsOf("dxflabel", sample)) labels[fact[2]] = {std::stod(fact[3]), std::stod(fact[4])};
        for (const TExpectedGlyph& glyph : glyphs) {
            const std::string layer = "SHAPE_" + std::to_string(glyph.Number);
            ASSERT_TRUE(origins.count(layer)) << layer;
            const auto [ox, oy] = origins[layer];
            const std::string number = std::to_string(glyph.Number);
            ASSERT_TRUE(labels.count(number)) << layer;
            EXPECT_EQ(labels[number].first, ox) << layer;
            EXPECT_LT(labels[number].second, oy - font.Below() * scale) << "below the glyph: " << layer;
            const auto& read = lines[layer];
            ASSERT_EQ(read.size(), glyph.Lines.size()) << layer;
            for (size_t l = 0; l < read.size(); ++l) {
                ASSERT_EQ(std::stoul(read[l][3]), glyph.Lines[l].size()) << layer;
                for (size_t p = 0; p < glyph.Lines[l].size(); ++p) {
                    EXPECT_NEAR(std::stod(read[l][4 + 2 * p]) - ox, glyph.Lines[l][p].X, 1e-6) << layer;
                    EXPECT_NEAR(std::stod(read[l][5 + 2 * p]) - oy, glyph.Lines[l][p].Y, 1e-6) << layer;
                }
            }
        }
    }
}

TEST_F(ConvertOutputs, SvgFontGlyphPathsHaveOneSegmentPerPenDownMove) {
    for (const std::string& sample : kSamples) {
        SCOPED_TRACE(sample);
        shxfont::TShxFont font;
        LoadSample(font, sample, 8);
        const std::vector<TExpectedGlyph> glyphs = ExpectedGlyphs(font, UnitsPerShapeUnit(font));
        const auto read = FactsOf("svgglyph", sample);
        ASSERT_EQ(read.size(), glyphs.size());
        for (size_t i = 0; i < glyphs.size(); ++i) {
            EXPECT_EQ(std::stoul(read[i][3]), glyphs[i].Character) << "shape " << glyphs[i].Number;
            EXPECT_EQ(std::stoi(read[i][4]), glyphs[i].PenDownMoves) << "shape " << glyphs[i].Number;
            EXPECT_EQ(std::stoul(read[i][5]), glyphs[i].Lines.size()) << "shape " << glyphs[i].Number;
        }
    }
}

// LibreCAD prints the whole font's drawing: every glyph's block and the
// numbers.
TEST_F(ConvertOutputs, LibreCadPrintsTheDxf) {
    const std::string folder = Folder + "/librecad";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(Folder + "/hershey-simplex.dxf", folder + "/simplex.dxf",
                               std::filesystem::copy_options::overwrite_existing);
    const auto print = testsupport::RunTool(
        "/usr/bin/env", {"QT_QPA_PLATFORM=offscreen", "librecad", "dxf2pdf", "-a", "-t", folder, folder + "/simplex.dxf"});
    ASSERT_EQ(print.ExitCode, 0) << print.Err;
    const auto picture = testsupport::RunTool(
        "/usr/bin/env", {"pdftoppm", "-r", "50", "-png", "-singlefile", folder + "/simplex.pdf", folder + "/simplex"});
    ASSERT_EQ(picture.ExitCode, 0) << picture.Err;
    const auto ink = testsupport::RunTool(kPython, {kReader, "inkcount", folder + "/simplex.png"});
    ASSERT_EQ(ink.ExitCode, 0) << ink.Err;
    EXPECT_GT(std::stoi(ink.Out), 3000) << "too little ink";
}

// hb-view draws a line with the compiled font (without capitals with
// accents: hb-view cuts off ink more than an em above the baseline), vellumark-cli render draws
// it with the shape font at the same size (3 pixels per shape unit, the
// baseline on the same row, the symbols drawn over one another): every pixel of render's ink lies within the
// font's strokes, and every pixel of the font's ink within half the
// stroke of render's lines (a pixel more for the rounding of each).
TEST_F(ConvertOutputs, HbViewDrawsEachCharacterWhereRenderDrawsIt) {
    const std::map<std::string, std::string> texts = {{"hershey-simplex", "Hello, World 42!"},
                                                       {"hershey-unicode", "Ёлка é ÿ Quiz"},
                                                       {"hershey-symbols", "\xC3\x88\xC3\x89\xC3\x8A\xC3\x8B\xC3\x8C"},
                                                       {"hershey-bigfont", "ＡＢＣ　αβγ，Ёж！"},  // the big font's own space
                                                       {"hershey-extfont", "㎜㎝㎞㎎㎏㏄㎡"},
                                                       {kMixed, "Abc ＡＢＣ Ωω, 42"}};
    std::vector<std::future<std::string>> checks;
    std::vector<std::string> fonts = kSamples;
    fonts.push_back(kMixed);
    for (const std::string& sample : fonts) {
        for (const std::string ext : {"otf", "ttf"}) {
            if (sample == kMixed && ext == "ttf") continue;  // compiled as .otf only
            checks.push_back(std::async(std::launch::async, [sample, ext, text = texts.at(sample)]() -> std::string {
                // A big font is drawn by render as the big font of a text
                // with the simplex font as its primary font.
                const bool big = sample == "hershey-bigfont" || sample == "hershey-extfont" || sample == kMixed;
                shxfont::TShxFont font;  // the font converted, whose em hb-view sizes
                font.LoadFromFile(SamplePath(sample == kMixed ? "hershey-simplex" : sample), shxfont::TLoadOptions{true});
                // Room all round: the symbols end where they start, so that a
                // line of them is no wider than one, and hb-view cuts off ink
                // beyond the line's ascent and descent, which accents pass.
                const int above = font.Above(), below = font.Below(), pixels = 3, margin = 40;
                const std::string hb = Folder + "/" + sample + "-" + ext + "-hb.png";
                const std::string drawn = Folder + "/" + sample + "-" + ext + "-render.png";
                const auto view = testsupport::RunTool(
                    "/usr/bin/env", {"hb-view", Folder + "/" + sample + "." + ext, text,
                                     "--font-size=" + std::to_string((above + below) * pixels), "--margin=" + std::to_string(margin),
                                     "--font-extents=" + std::to_string(2 * above * pixels) + " " +
                                         std::to_string(2 * below * pixels) + " 0",
                                     "-o", hb});
                if (view.ExitCode != 0) return "hb-view: " + view.Err;
                const std::string png = testsupport::ReadFileBytes(hb);
                const auto be32 = [&](size_t at) {
                    return std::to_string((static_cast<unsigned char>(png[at]) << 24) |
                                          (static_cast<unsigned char>(png[at + 1]) << 16) |
                                          (static_cast<unsigned char>(png[at + 2]) << 8) |
                                          static_cast<unsigned char>(png[at + 3]));
                };
                // 254 dpi and Above at a tenth of a millimetre per pixel.
                std::vector<std::string> args = {
                    "render", SamplePath(big ? "hershey-simplex" : sample), "--text", text, "-o", drawn, "--dpi", "254",
                    "--height", std::to_string(above * pixels / 10.0), "--size", be32(16) + "x" + be32(20), "--origin",
                    std::to_string(margin) + "," + std::to_string(margin + 2 * above * pixels)};
                if (big)
                    args.insert(args.end(),
                                {"--bigfont", SamplePath(sample == "hershey-extfont" ? sample : "hershey-bigfont")});
                const auto render = testsupport::RunCli(args);
                if (render.Status != 0) return "render: " + render.Err;
                const auto ink = testsupport::RunTool(kPython, {kReader, "ink", hb, drawn});
                const std::vector<std::string> words = Words(ink.Out);
                if (ink.ExitCode != 0 || words.size() != 5) return "ink: " + ink.Err;
                const double stroke = above / 10.0 * pixels;
                std::ostringstream report;
                report << (sample + "." + ext + ": ");
                const size_t clean = report.str().size();
                if (std::stoi(words[1]) < 100 || std::stoi(words[2]) < 100) report << "too little ink; ";
                if (std::stod(words[3]) > stroke / 2 + 1.5) report << "font ink " << words[3] << " px from render's; ";
                if (std::stod(words[4]) > 1.0) report << "render ink " << words[4] << " px outside the font's; ";
                return report.str().size() == clean ? "" : report.str();
            }));
        }
    }
    for (auto& check : checks) EXPECT_EQ(check.get(), "");
}

}  // namespace
