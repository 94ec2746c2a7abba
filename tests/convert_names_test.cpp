// Converted fonts as a desktop installs and picks them: their names split
// from the header's name record, one family and style a variant, metrics
// from the glyphs a user types, room beside each glyph; read back by
// fontTools, ufoLib2, fontconfig and Pango.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <tuple>
#include <sstream>

#include "CliRunner.h"
#include "FontNames.h"
#include "RunTool.h"
#include "ShxBuilder.h"

using namespace testsupport;

namespace {

namespace fs = std::filesystem;

const char* const kPython = "/usr/bin/python3";

std::string Fresh(const std::string& AName) {
    const std::string path = TempDir() + "/names-" + AName;
    fs::remove_all(path);
    return path;
}

// A shapes font, Above 10 and Below 3 (77 font units per shape unit), whose
// header's name carries a notice with a "©" (A9h in Windows-1252). H is 8
// high and 6 wide, x 5 high; shape 300 stands for no character and reaches
// 45 units up, as the helper shapes of a symbol font do.
std::string NoticeFont() {
    return WriteTempFile("notice.shx",
                         BuildShx(TLayout::Shapes11, {HeaderShape("Tall \xA9 1996 Maker, Inc.", {10, 3, 0, 0}),
                                                      Shape(72, "H", {0x84, 2, 0x8C, 0x60, 0}),
                                                      Shape(120, "x", {0x54, 2, 0x5C, 0x40, 0}),
                                                      Shape(300, "helper", {0xF4, 0xF4, 0xF4, 0})}));
}

// A font's facts as fontTools reads them, "key value" a line.
std::map<std::string, std::string> FontFacts(const std::string& APath) {
    const std::string script =
        "import sys\n"
        "from fontTools.ttLib import TTFont\n"
        "from fontTools.pens.boundsPen import BoundsPen\n"
        "font = TTFont(sys.argv[1])\n"
        "name, os2 = font['name'], font['OS/2']\n"
        "for i in (0, 1, 2, 6, 16, 17):\n"
        "    n = name.getName(i, 3, 1, 0x409)\n"
        "    print(f'name{i}', n.toUnicode() if n else '-')\n"
        "print('weight', os2.usWeightClass)\n"
        "print('fsType', os2.fsType)\n"
        "print('cap', os2.sCapHeight)\n"
        "print('x', os2.sxHeight)\n"
        "print('winAscent', os2.usWinAscent)\n"
        "print('winDescent', os2.usWinDescent)\n"
        "glyphs = font.getGlyphSet()\n"
        "for code, glyph in font.getBestCmap().items():\n"
        "    pen = BoundsPen(glyphs)\n"
        "    glyphs[glyph].draw(pen)\n"
        "    b = pen.bounds or (0, 0, 0, 0)\n"
        "    print(f'glyph{code}', font['hmtx'][glyph][0], b[0], b[2])\n";
    const TToolResult read = RunTool(kPython, {"-c", script, APath});
    std::map<std::string, std::string> facts;
    std::istringstream lines(read.Out);
    for (std::string line; std::getline(lines, line);) {
        const size_t space = line.find(' ');
        facts[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    if (read.ExitCode != 0) facts["error"] = read.Err;
    return facts;
}

// vellumark-cli with the environment entries first (through env).
TToolResult RunCliWith(const std::vector<std::string>& AEnv, const std::vector<std::string>& AArgs) {
    std::vector<std::string> args = AEnv;
    args.push_back(VELLUMARK_CLI);
    args.insert(args.end(), AArgs.begin(), AArgs.end());
    return RunTool("/usr/bin/env", args);
}

struct TSplitCase {
    std::string Record, Family, Copyright;
};

TEST(ConvertNames, TheFamilyEndsWhereANoticeOrACommaBegins) {
    const std::vector<TSplitCase> cases = {
        {"SIMPLEX  Copyright 1996 by Maker, Inc.", "SIMPLEX", "Copyright 1996 by Maker, Inc."},
        {"Txt (C) 1990 Somebody", "Txt", "(C) 1990 Somebody"},
        {"Roman \xC2\xA9 2001", "Roman", "\xC2\xA9 2001"},
        {"Gothic, version 2", "Gothic", ""},
        {"Plain name", "Plain name", ""},
        {"  Spaced   out -  ", "Spaced out", ""},
        {"(c) Only a notice", "", "(c) Only a notice"},
        {"\xD0\x9A\xD0\xBE\xD0\xB2\xD0\xBA\xD0\xB0, copyright X", "\xD0\x9A\xD0\xBE\xD0\xB2\xD0\xBA\xD0\xB0",
         "copyright X"},
    };
    for (const TSplitCase& c : cases) {
        const output::TNameRecord split = output::SplitNameRecord(c.Record);
        EXPECT_EQ(split.Family, c.Family) << c.Record;
        EXPECT_EQ(split.Copyright, c.Copyright) << c.Record;
    }
}

struct TNamesCase {
    std::u16string Record;
    output::TNameChoices Choices;
    std::string Family, Style, PostScript;
    int Weight;
};

TEST(ConvertNames, EachVariantHasAFamilyStyleAndWeightOfItsOwn) {
    output::TNameChoices bold, thin, single, singleUfo, chosen, chosenSingle;
    bold.StrokeShare = 4.0 / 28;
    thin.StrokeShare = 0.5 / 28;
    single.SingleLine = single.Retraced = true;
    singleUfo.SingleLine = true;
    chosen.Family = "Drafting, Inc.";
    chosen.Style = "Book";
    chosen.Weight = 350;
    chosen.StrokeShare = 0.08;
    chosenSingle = single;
    chosenSingle.Family = "Engrave";
    output::TNameChoices regular;
    regular.StrokeShare = 2.1 / 28;  // the default pen, a tenth of Above
    const std::vector<TNamesCase> cases = {
        {u"SIMPLEX Copyright 1996", regular, "SIMPLEX", "Regular", "SIMPLEX-Regular", 400},
        {u"SIMPLEX Copyright 1996", bold, "SIMPLEX", "Bold", "SIMPLEX-Bold", 700},
        {u"SIMPLEX Copyright 1996", thin, "SIMPLEX", "Thin", "SIMPLEX-Thin", 100},
        {u"SIMPLEX Copyright 1996", single, "SIMPLEX Single Line", "Retraced", "SIMPLEXSingleLine-Retraced", 400},
        {u"SIMPLEX Copyright 1996", singleUfo, "SIMPLEX Single Line", "Regular", "SIMPLEXSingleLine-Regular", 400},
        {u"SIMPLEX", chosen, "Drafting", "Book", "Drafting-Book", 350},
        {u"SIMPLEX", chosenSingle, "Engrave", "Retraced", "Engrave-Retraced", 400},
        // A name without ASCII letters: the file's name stands in for the
        // PostScript name.
        {u"\u041A\u043E\u0432\u043A\u0430", regular, "\u041A\u043E\u0432\u043A\u0430", "Regular", "kovka-Regular", 400},
        {u"   ", regular, "kovka", "Regular", "kovka-Regular", 400},
        {u"(c) 1990\x01", regular, "kovka", "Regular", "kovka-Regular", 400},
    };
    for (const TNamesCase& c : cases) {
        const output::TFontNames names = output::NamesOf(c.Record, "/fonts/kovka.shx", c.Choices);
        SCOPED_TRACE(names.Family + " " + names.Style);
        EXPECT_EQ(names.Family, c.Family);
        EXPECT_EQ(names.Style, c.Style);
        EXPECT_EQ(names.PostScriptName, c.PostScript);
        EXPECT_EQ(names.Weight, c.Weight);
    }
    // The default pen, a tenth of Above, is Regular for every share of the
    // em Below takes, from none to half of Above.
    for (const double below : {0.0, 0.1, 0.3, 0.5}) EXPECT_EQ(output::WeightOfStroke(0.1 / (1 + below)), 400) << below;
    // The weight classes run from 100 to 900 as the pen grows.
    int last = 0;
    for (double share = 0; share < 0.4; share += 0.005) {
        const int weight = output::WeightOfStroke(share);
        EXPECT_GE(weight, last);
        EXPECT_TRUE(weight >= 100 && weight <= 900 && weight % 100 == 0) << weight;
        last = weight;
    }
    EXPECT_EQ(last, 900);
}

// The notice's "©" and a family in Cyrillic reach the OpenType font, whose
// CFF strings hold ASCII only: they take the ASCII fallbacks (the file's
// name for a family without ASCII letters), the name table the true names;
// under LC_ALL=C too.
TEST(ConvertNames, NamesBeyondAsciiCompileUnderTheCLocale) {
    const std::string kovka = "\xD0\x9A\xD0\xBE\xD0\xB2\xD0\xBA\xD0\xB0";
    for (const auto& [family, name1, name6] :
         std::vector<std::tuple<std::string, std::string, std::string>>{{"", "Tall", "Tall-Regular"},
                                                                         {kovka, kovka, "notice-Regular"}}) {
        const std::string out = Fresh("notice.otf");
        std::vector<std::string> args = {"convert", NoticeFont(), out};
        if (!family.empty()) args.insert(args.end(), {"--family", family});
        const TToolResult run = RunCliWith({"LC_ALL=C", "LANG=C", "PYTHONUTF8=0"}, args);
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        const auto facts = FontFacts(out);
        ASSERT_EQ(facts.count("error"), 0u) << facts.at("error");
        EXPECT_EQ(facts.at("name0"), "\xC2\xA9 1996 Maker, Inc.");
        EXPECT_EQ(facts.at("name1"), name1);
        EXPECT_EQ(facts.at("name2"), "Regular");
        EXPECT_EQ(facts.at("name6"), name6);
        EXPECT_EQ(facts.at("weight"), "400");
        EXPECT_EQ(facts.at("fsType"), "0");  // installable
    }
}

// Cap height from H (8 units, the pen's round end above it), x-height
// from x (5 units); the Windows ascent at the usual 1.2 em, not at the
// helper shape's 45 units; each glyph's ink within its advance, half the
// pen (38.5 units, rounded) on either side.
TEST(ConvertNames, MetricsComeFromTheEncodedGlyphsAndGlyphsHaveRoomBeside) {
    const std::string out = Fresh("metrics.ttf");
    const TCliResult run = RunCli({"convert", NoticeFont(), out});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const auto facts = FontFacts(out);
    ASSERT_EQ(facts.count("error"), 0u) << facts.at("error");
    const int cap = std::stoi(facts.at("cap")), x = std::stoi(facts.at("x"));
    EXPECT_GE(cap, 8 * 77);
    EXPECT_LE(cap, 8 * 77 + 39);
    EXPECT_GE(x, 5 * 77);
    EXPECT_LE(x, 5 * 77 + 39);
    EXPECT_EQ(facts.at("winAscent"), std::to_string(1201 - 3 * 77));  // 1.2 x 1001 em, less the descender
    EXPECT_EQ(facts.at("winDescent"), std::to_string(3 * 77));
    std::istringstream h(facts.at("glyph72"));
    double advance = 0, xMin = 0, xMax = 0;
    h >> advance >> xMin >> xMax;
    EXPECT_EQ(advance, 6 * 77 + 2 * 39);
    EXPECT_GE(xMin, 0);
    EXPECT_LE(xMax, advance);
    EXPECT_NEAR(xMin, 39 - 38.5, 0.6);  // the stroke at x 0, moved by the bearing

    for (const auto& [bearing, width] : std::vector<std::pair<std::string, int>>{{"0", 6 * 77}, {"2", 6 * 77 + 4 * 77}}) {
        const std::string ufo = Fresh("bearing" + bearing + ".ufo");
        ASSERT_EQ(RunCli({"convert", NoticeFont(), ufo, "--bearing", bearing}).Status, 0);
        const TToolResult read = RunTool(kPython, {"-c",
                                                   "import sys, ufoLib2\n"
                                                   "g = ufoLib2.Font.open(sys.argv[1], validate=True)['uni0048']\n"
                                                   "print(g.width, g.getBounds().xMin)\n",
                                                   ufo});
        ASSERT_EQ(read.ExitCode, 0) << read.Err;
        std::istringstream words(read.Out);
        words >> advance >> xMin;
        EXPECT_EQ(advance, width) << bearing;
        EXPECT_NEAR(xMin, std::stoi(bearing) * 77 - 38.5, 0.6) << bearing;
    }
}

// The three variants of one font, installed together in a fontconfig
// folder of their own: fontconfig tells them apart, and Pango draws each
// when asked for it by name (the bold with more ink than the regular, the
// single-line font, whose retraced contours enclose nothing, with
// hardly any).
TEST(ConvertNames, FontconfigAndPangoPickEachVariantByName) {
    const std::string folder = Fresh("installed");
    fs::create_directories(folder + "/fonts");
    const std::string font = NoticeFont();
    const std::vector<std::vector<std::string>> variants = {{"regular.otf"}, {"bold.otf", "--stroke", "2"},
                                                            {"single.otf", "--single-line"}};
    for (const auto& variant : variants) {
        std::vector<std::string> args = {"convert", font, folder + "/fonts/" + variant[0]};
        args.insert(args.end(), variant.begin() + 1, variant.end());
        const TCliResult run = RunCli(args);
        ASSERT_EQ(run.Status, 0) << run.Err;
    }
    std::set<std::string> pairs;
    std::vector<std::string> scanned;
    for (const auto& variant : variants) {
        const TToolResult scan = RunTool("/usr/bin/env", {"fc-scan", "--format", "%{family[0]}|%{style[0]}|%{weight}",
                                                          folder + "/fonts/" + variant[0]});
        ASSERT_EQ(scan.ExitCode, 0) << scan.Err;
        scanned.push_back(scan.Out);
        pairs.insert(scan.Out.substr(0, scan.Out.rfind('|')));
    }
    EXPECT_EQ(scanned, (std::vector<std::string>{"Tall|Regular|80", "Tall|Bold|200", "Tall Single Line|Retraced|80"}));
    EXPECT_EQ(pairs.size(), 3u);

    const std::string conf = folder + "/fonts.conf";
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n<dir>"
                        << folder << "/fonts</dir>\n<cachedir>" << folder << "/cache</cachedir>\n</fontconfig>\n";
    std::vector<std::string> pictures;
    for (const std::string description : {"Tall 60", "Tall Bold 60", "Tall Single Line 60"}) {
        const std::string png = folder + "/" + std::to_string(pictures.size()) + ".png";
        const TToolResult view = RunTool("/usr/bin/env", {"FONTCONFIG_FILE=" + conf, "pango-view", "-q", "--font",
                                                          description, "--text", "HxHx", "-o", png});
        ASSERT_EQ(view.ExitCode, 0) << view.Err;
        pictures.push_back(png);
    }
    std::vector<std::string> args = {VELLUMARK_SOURCE_DIR "/tests/convert/read_outputs.py", "inkcount"};
    args.insert(args.end(), pictures.begin(), pictures.end());
    const TToolResult ink = RunTool(kPython, args);
    ASSERT_EQ(ink.ExitCode, 0) << ink.Err;
    std::istringstream counts(ink.Out);
    int regular = 0, bold = 0, single = 0;
    counts >> regular >> bold >> single;
    EXPECT_GT(regular, 200);
    EXPECT_GT(bold, regular * 3 / 2);
    EXPECT_LT(single, regular / 4);
}

}  // namespace

namespace {

// The SVG font: the family from the cleaned name, an id, the cap height and
// x-height of the strokes (H 8 units high, x 5, at 77 units each), lines
// ending in LF alone.
TEST(ConvertNames, TheSvgFontCarriesTheCleanedNameAndTheHeights) {
    const std::string out = Fresh("notice.svg");
    ASSERT_EQ(RunCli({"convert", NoticeFont(), out}).Status, 0);
    EXPECT_EQ(ReadFileBytes(out).find('\r'), std::string::npos);
    const TToolResult read =
        RunTool(kPython, {"-c",
                          "import sys, xml.etree.ElementTree as ET\n"
                          "ns = '{http://www.w3.org/2000/svg}'\n"
                          "root = ET.parse(sys.argv[1]).getroot()\n"
                          "font = root.find(f'{ns}defs/{ns}font')\n"
                          "face = font.find(f'{ns}font-face')\n"
                          "print(font.get('id'), face.get('font-family'), face.get('cap-height'), face.get('x-height'))\n",
                          out});
    EXPECT_EQ(read.Out, "Tall-Regular Tall 616 385\n") << read.Err;
}

}  // namespace

namespace {

// The naming and spacing options change font files only: elsewhere they
// are refused and nothing is written.
TEST(ConvertNames, NamingOptionsAreRefusedWhereTheyWouldChangeNothing) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"x.dxf", "--style", "Bold"}, "--style, --weight and --bearing apply to .ufo, .otf and .ttf output only"},
        {{"x.svg", "--weight", "700"}, "--style, --weight and --bearing apply to .ufo, .otf and .ttf output only"},
        {{"x.svg", "--bearing", "1", "--sheet"}, "--style, --weight and --bearing apply to .ufo, .otf and .ttf output only"},
        {{"x.dxf", "--family", "Mine"}, "--family applies to .ufo, .otf, .ttf and .svg output only"},
    };
    for (const auto& [args, message] : cases) {
        const std::string out = Fresh(args[0]);
        std::vector<std::string> command = {"convert", NoticeFont(), out};
        command.insert(command.end(), args.begin() + 1, args.end());
        const TCliResult run = RunCli(command);
        EXPECT_NE(run.Status, 0) << args[0];
        EXPECT_NE(run.Err.find(message), std::string::npos) << run.Err;
        EXPECT_FALSE(fs::exists(out)) << args[0];
    }
}

}  // namespace
