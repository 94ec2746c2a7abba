#include "Samples.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "CodePage.h"

namespace hershey {

namespace {

constexpr int kFirstAscii = 32;
constexpr int kAsciiCount = 95;  // 32 to 126; the files' 96th glyph is not a character
constexpr uint16_t kLineFeed = 10;
constexpr uint16_t kFirstSymbol = 200;
// Accents sit this far above the letter's ink, as the breve of the
// source's own Cyrillic short I does.
constexpr int kAccentGap = 3;

constexpr uint16_t kGrave = 0x0300, kAcute = 0x0301, kCircumflex = 0x0302, kTilde = 0x0303, kDiaeresis = 0x0308,
                   kRing = 0x030A, kCedilla = 0x0327;
constexpr uint16_t kDotlessI = 0x0131;

const char* const kAsciiNames[kAsciiCount] = {
    "spc",  "excl",  "dquote", "hash",   "dollar", "percent", "amp",    "apos",  "lparen",  "rparen", "aster",
    "plus", "comma", "minus",  "period", "slash",  "n0",      "n1",     "n2",    "n3",      "n4",     "n5",
    "n6",   "n7",    "n8",     "n9",     "colon",  "semi",    "less",   "equal", "greater", "quest",  "at",
    "uca",  "ucb",   "ucc",    "ucd",    "uce",    "ucf",     "ucg",    "uch",   "uci",     "ucj",    "uck",
    "ucl",  "ucm",   "ucn",    "uco",    "ucp",    "ucq",     "ucr",    "ucs",   "uct",     "ucu",    "ucv",
    "ucw",  "ucx",   "ucy",    "ucz",    "lbrack", "bslash",  "rbrack", "caret", "under",   "grave",  "lca",
    "lcb",  "lcc",   "lcd",    "lce",    "lcf",    "lcg",     "lch",    "lci",   "lcj",     "lck",    "lcl",
    "lcm",  "lcn",   "lco",    "lcp",    "lcq",    "lcr",     "lcs",    "lct",   "lcu",     "lcv",    "lcw",
    "lcx",  "lcy",   "lcz",    "lbrace", "bar",    "rbrace",  "tilde",
};

// ASCII characters keep short names; the others are named by their number.
std::string ShapeName(int ANumber) {
    if (ANumber >= kFirstAscii && ANumber < kFirstAscii + kAsciiCount) return kAsciiNames[ANumber - kFirstAscii];
    char name[16];
    std::snprintf(name, sizeof name, "uni%.4X", static_cast<unsigned>(ANumber));
    return name;
}

TPlacement TextPlacement(const TGlyph& AGlyph) { return {AGlyph.Left, kBaseline, true}; }

struct TBox {
    int Xmin, Xmax, Ymin, Ymax;
};

// The ink's extent in placed coordinates (Y up).
TBox InkBox(const TGlyph& AGlyph, const TPlacement& APlacement) {
    TBox box{1 << 20, -(1 << 20), 1 << 20, -(1 << 20)};
    for (const TStroke& stroke : AGlyph.Strokes)
        for (const TPoint& point : stroke) {
            const int x = point.X - APlacement.OriginX, y = APlacement.OriginY - point.Y;
            box = {std::min(box.Xmin, x), std::max(box.Xmax, x), std::min(box.Ymin, y), std::max(box.Ymax, y)};
        }
    if (AGlyph.Strokes.empty())
        throw std::runtime_error("line " + std::to_string(AGlyph.Line) + ": a glyph without ink");
    return box;
}

// The .jhf files read so far, each parsed once.
class TGlyphFiles {
public:
    explicit TGlyphFiles(std::string ADir) : FDir(std::move(ADir)) {}

    const std::vector<TGlyph>& All(const std::string& AFile) {
        auto it = FFiles.find(AFile);
        if (it == FFiles.end()) it = FFiles.emplace(AFile, LoadJhfFile(FDir + "/" + AFile)).first;
        return it->second;
    }

    // The glyph in the ASCII position AChar of the file.
    const TGlyph& At(const std::string& AFile, char AChar) {
        const std::vector<TGlyph>& glyphs = All(AFile);
        const size_t index = static_cast<size_t>(AChar - kFirstAscii);
        if (AChar < kFirstAscii || index >= glyphs.size())
            throw std::runtime_error(FDir + "/" + AFile + ": no glyph for '" + std::string(1, AChar) + "'");
        return glyphs[index];
    }

    // The first 95 glyphs, for the characters 32 to 126.
    std::vector<TGlyph> Ascii(const std::string& AFile) {
        const std::vector<TGlyph>& glyphs = All(AFile);
        if (glyphs.size() < static_cast<size_t>(kAsciiCount))
            throw std::runtime_error(FDir + "/" + AFile + ": fewer than 95 glyphs");
        return {glyphs.begin(), glyphs.begin() + kAsciiCount};
    }

private:
    std::string FDir;
    std::map<std::string, std::vector<TGlyph>> FFiles;
};

// ---- the Unicode sample ----

// An accent drawn around its anchor, written with Y up: top accents rest on
// the anchor, the cedilla hangs from it.
struct TAccent {
    uint16_t Number;
    bool Below;
    std::vector<TStroke> Strokes;
};

const std::vector<TAccent>& Accents() {
    static const std::vector<TAccent> accents = {
        {kGrave, false, {{{-2, 5}, {2, 0}}, {{-2, 5}, {-3, 4}, {2, 0}}}},
        {kAcute, false, {{{2, 5}, {-2, 0}}, {{2, 5}, {3, 4}, {-2, 0}}}},
        {kCircumflex, false, {{{-4, 0}, {0, 4}, {4, 0}}, {{-4, 0}, {0, 3}, {4, 0}}}},
        {kTilde, false, {{{-5, 1}, {-4, 3}, {-3, 4}, {-2, 4}, {-1, 3}, {1, 1}, {2, 0}, {3, 0}, {4, 1}, {5, 3}}}},
        {kDiaeresis, false, {{{-3, 0}, {-4, 1}, {-3, 2}, {-2, 1}, {-3, 0}}, {{3, 0}, {2, 1}, {3, 2}, {4, 1}, {3, 0}}}},
        {kRing, false, {{{-1, 0}, {-2, 1}, {-2, 3}, {-1, 4}, {1, 4}, {2, 3}, {2, 1}, {1, 0}, {-1, 0}}}},
        {kCedilla, true, {{{0, 0}, {-1, -2}, {1, -2}, {2, -3}, {2, -5}, {1, -6}, {-2, -6}}}},
    };
    return accents;
}

// The accent as a glyph in the source's terms (Y down), centred on its anchor.
TGlyph AccentGlyph(const TAccent& AAccent) {
    TGlyph glyph;
    for (TStroke stroke : AAccent.Strokes) {
        for (TPoint& point : stroke) point.Y = -point.Y;
        glyph.Strokes.push_back(std::move(stroke));
    }
    return glyph;
}

// The letter i without its dot: the strokes that reach down to the x-height.
TGlyph DotlessGlyph(const TGlyph& AI, const TGlyph& AX) {
    int xHeight = kBaseline;
    for (const TStroke& stroke : AX.Strokes)
        for (const TPoint& point : stroke) xHeight = std::min(xHeight, point.Y);
    TGlyph glyph = AI;
    std::erase_if(glyph.Strokes, [&](const TStroke& AStroke) {
        return std::all_of(AStroke.begin(), AStroke.end(), [&](const TPoint& APoint) { return APoint.Y < xHeight; });
    });
    return glyph;
}

// The small Cyrillic e (U+044D), which the source lacks (it repeats the
// capital there): the small Roman c turned around, with the bar that the
// small e has.
TGlyph SmallCyrillicE(const TGlyph& AC) {
    TGlyph glyph = AC;
    glyph.Left = -AC.Right;
    glyph.Right = -AC.Left;
    for (TStroke& stroke : glyph.Strokes)
        for (TPoint& point : stroke) point.X = -point.X;
    glyph.Strokes.push_back({{-2, 1}, {6, 1}});
    return glyph;
}

struct TComposite {
    uint16_t Number;
    uint16_t Base;
    uint16_t Accent;
};

// The accented Latin-1 letters: the capitals here, their small letters 20h
// above them on small bases (dotless for i), and a few more.
std::vector<TComposite> Composites() {
    static const TComposite capitals[] = {
        {0xC0, 'A', kGrave},     {0xC1, 'A', kAcute},      {0xC2, 'A', kCircumflex}, {0xC3, 'A', kTilde},
        {0xC4, 'A', kDiaeresis}, {0xC5, 'A', kRing},       {0xC7, 'C', kCedilla},    {0xC8, 'E', kGrave},
        {0xC9, 'E', kAcute},     {0xCA, 'E', kCircumflex}, {0xCB, 'E', kDiaeresis},  {0xCC, 'I', kGrave},
        {0xCD, 'I', kAcute},     {0xCE, 'I', kCircumflex}, {0xCF, 'I', kDiaeresis},  {0xD1, 'N', kTilde},
        {0xD2, 'O', kGrave},     {0xD3, 'O', kAcute},      {0xD4, 'O', kCircumflex}, {0xD5, 'O', kTilde},
        {0xD6, 'O', kDiaeresis}, {0xD9, 'U', kGrave},      {0xDA, 'U', kAcute},      {0xDB, 'U', kCircumflex},
        {0xDC, 'U', kDiaeresis}, {0xDD, 'Y', kAcute},
    };
    std::vector<TComposite> composites;
    for (const TComposite& capital : capitals) {
        composites.push_back(capital);
        const uint16_t small = capital.Base == 'I' ? kDotlessI : static_cast<uint16_t>(capital.Base + 0x20);
        composites.push_back({static_cast<uint16_t>(capital.Number + 0x20), small, capital.Accent});
    }
    composites.push_back({0xFF, 'y', kDiaeresis});
    composites.push_back({0x0178, 'Y', kDiaeresis});
    composites.push_back({0x0401, 0x0415, kDiaeresis});  // Cyrillic Io, from Ie
    composites.push_back({0x0451, 0x0435, kDiaeresis});
    return composites;
}

// The Cyrillic alphabet in Unicode order, capital and small: the first 26
// letters stand in their transliterated places in one file, the last six
// only in the other. A small letter 0 is made here instead.
struct TCyrillic {
    const char* File;
    char Capital;
    char Small;
};

std::vector<TCyrillic> CyrillicLetters() {
    std::vector<TCyrillic> letters;
    for (char k = 0; k < 26; ++k)
        letters.push_back({"cyrilc_1.jhf", static_cast<char>('A' + k), static_cast<char>('a' + k)});
    const TCyrillic lastSix[] = {{"cyrillic.jhf", ']', '|'}, {"cyrillic.jhf", '$', '&'}, {"cyrillic.jhf", '_', '~'},
                                 {"cyrillic.jhf", 'C', 0},   {"cyrillic.jhf", 'U', 'u'}, {"cyrillic.jhf", '^', '}'}};
    letters.insert(letters.end(), std::begin(lastSix), std::end(lastSix));
    return letters;
}

// Builds the Unicode sample, keeping each letter's glyph for the anchors.
class TUnicodeFont {
public:
    explicit TUnicodeFont(TGlyphFiles& AFiles) : FFiles(AFiles) {}

    TFontDef Build() {
        const std::vector<TGlyph> latin = FFiles.Ascii("timesr.jhf");
        FFont = TextFont(latin, "Hershey Complex", kFirstAscii, true);
        for (size_t i = 0; i < latin.size(); ++i) FGlyphs[static_cast<uint16_t>(kFirstAscii + i)] = latin[i];
        AddLetter(kDotlessI, DotlessGlyph(FGlyphs.at('i'), FGlyphs.at('x')));
        const std::vector<TCyrillic> cyrillic = CyrillicLetters();
        for (size_t k = 0; k < cyrillic.size(); ++k) {
            AddLetter(static_cast<uint16_t>(0x0410 + k), FFiles.At(cyrillic[k].File, cyrillic[k].Capital));
            AddLetter(static_cast<uint16_t>(0x0430 + k), cyrillic[k].Small
                                                             ? FFiles.At(cyrillic[k].File, cyrillic[k].Small)
                                                             : SmallCyrillicE(FGlyphs.at('c')));
        }
        for (const TAccent& accent : Accents())
            FFont.Shapes.push_back(
                GlyphShape(accent.Number, ShapeName(accent.Number), AccentGlyph(accent), {0, 0, false}, true));
        for (const TComposite& composite : Composites()) AddComposite(composite);
        return std::move(FFont);
    }

private:
    void AddLetter(uint16_t ANumber, const TGlyph& AGlyph) {
        FGlyphs[ANumber] = AGlyph;
        FFont.Shapes.push_back(GlyphShape(ANumber, ShapeName(ANumber), AGlyph, TextPlacement(AGlyph), true));
    }

    // The accent's anchor: over the middle of the base's ink, above its top
    // or, for the cedilla, on the baseline.
    void AddComposite(const TComposite& AComposite) {
        const TGlyph& base = FGlyphs.at(AComposite.Base);
        const TBox box = InkBox(base, TextPlacement(base));
        bool below = false;
        for (const TAccent& accent : Accents())
            if (accent.Number == AComposite.Accent) below = accent.Below;
        const int anchorX = (box.Xmin + box.Xmax) / 2;
        const int anchorY = below ? 0 : box.Ymax + kAccentGap;
        FFont.Shapes.push_back(CompositeShape(AComposite.Number, ShapeName(AComposite.Number), AComposite.Base,
                                              AComposite.Accent, anchorX, anchorY, true));
    }

    TGlyphFiles& FFiles;
    TFontDef FFont;
    std::map<uint16_t, TGlyph> FGlyphs;
};

// ---- the symbol library ----

struct TSymbol {
    char Char;
    const char* Name;
};

const TSymbol kSymbols[] = {
    {'H', "CIRCLE"},   {'I', "SQUARE"},   {'J', "TRIANGLE"}, {'K', "DIAMOND"}, {'L', "STAR"},    {'M', "PLUS"},
    {'N', "CROSS"},    {'O', "ASTERISK"}, {'P', "DOT"},      {'Q', "BLOCK"},   {'R', "WEDGE"},   {'F', "GROUND"},
    {'V', "FLAG"},     {'X', "ANCHOR"},   {'Z', "MINE"},     {'[', "TOWER"},   {'a', "BELL"},    {'b', "PALM"},
    {'c', "CONIFER"},  {'d', "TREE"},     {'m', "SPADE"},    {'n', "HEART"},   {'o', "LOZENGE"}, {'p', "CLUB"},
    {'`', "HEXAGRAM"}, {'i', "SECTION"},
};

// Symbols are drawn around their insertion point and end back on it.
TFontDef SymbolLibrary(TGlyphFiles& AFiles) {
    TFontDef font;
    font.Header = THeader::None;
    uint16_t number = kFirstSymbol;
    for (const TSymbol& symbol : kSymbols)
        font.Shapes.push_back(
            GlyphShape(number++, symbol.Name, AFiles.At("symbolic.jhf", symbol.Char), {0, 0, false}, false));
    return font;
}

// ---- the big fonts ----

// Every character of the Shift-JIS big font takes the same advance, wide
// enough for the widest Cyrillic letters; the extended font's primitives
// are drawn in a square cell of kCell units with the baseline kCellBase
// units above its foot.
constexpr int kFullWidth = 32;
constexpr int kCell = 28;
constexpr int kCellBase = 7;
constexpr uint16_t kFirstPrimitive = 0xFD00;  // a lead byte no text produces
const std::vector<TLeadRange> kShiftJisLeads = {{0x81, 0x9F}, {0xE0, 0xFC}};

uint16_t ShiftJisCode(char32_t AChar) {
    uint16_t code = 0;
    if (!shxfont::CharToCode(AChar, "CP932", code) || code <= 0xFF)
        throw std::runtime_error("no two-byte Shift-JIS code for " + ShapeName(static_cast<int>(AChar)));
    return code;
}

// The glyph centred in the full-width cell, on the baseline.
TShapeDef FullWidthShape(char32_t AChar, const TGlyph& AGlyph) {
    const int width = AGlyph.Right - AGlyph.Left;
    const TPlacement placement{AGlyph.Left - (kFullWidth - width) / 2, kBaseline, true};
    return GlyphShape(ShiftJisCode(AChar), ShapeName(static_cast<int>(AChar)), AGlyph, placement, false, kFullWidth);
}

// The base letter with the accent's strokes added over its ink, placed as
// the Unicode font places its accents.
TGlyph WithAccent(const TGlyph& ABase, uint16_t AAccent) {
    const TBox box = InkBox(ABase, TextPlacement(ABase));
    const int anchorX = (box.Xmin + box.Xmax) / 2, anchorY = box.Ymax + kAccentGap;
    TGlyph glyph = ABase;
    for (const TAccent& accent : Accents())
        if (accent.Number == AAccent)
            for (TStroke stroke : accent.Strokes) {
                for (TPoint& point : stroke)
                    point = {anchorX + point.X + ABase.Left, kBaseline - (anchorY + point.Y)};
                glyph.Strokes.push_back(std::move(stroke));
            }
    return glyph;
}

// A glyph of the project's own over the full-width cell, in the source's
// terms (Y down from the centre line, baseline at kBaseline).
TGlyph CellGlyph(std::vector<TStroke> AStrokes) {
    TGlyph glyph;
    glyph.Left = -kFullWidth / 2;
    glyph.Right = kFullWidth / 2;
    glyph.Strokes = std::move(AStrokes);
    return glyph;
}

// The Japanese full-width forms of Latin, Greek and Cyrillic letters and
// a few punctuation marks, numbered in Shift-JIS.
TFontDef ShiftJisBigFont(TGlyphFiles& AFiles) {
    TFontDef font;
    font.Header = THeader::BigFont;
    font.Name = "Hershey Full Width";
    font.Ranges = kShiftJisLeads;
    font.Shapes.push_back(LineFeedShape(kLineSpacing, false));
    for (int k = 0; k < 26; ++k) {
        font.Shapes.push_back(FullWidthShape(U'Ａ' + k, AFiles.At("rowmans.jhf", static_cast<char>('A' + k))));
        font.Shapes.push_back(FullWidthShape(U'ａ' + k, AFiles.At("rowmans.jhf", static_cast<char>('a' + k))));
    }
    // The Greek file holds the alphabet in order from 'A' and 'a'; the
    // code page has no final sigma, whose place the capitals skip too.
    for (int k = 0; k < 24; ++k) {
        const int skip = k >= 17 ? 1 : 0;
        font.Shapes.push_back(FullWidthShape(U'Α' + k + skip, AFiles.At("greeks.jhf", static_cast<char>('A' + k))));
        font.Shapes.push_back(FullWidthShape(U'α' + k + skip, AFiles.At("greeks.jhf", static_cast<char>('a' + k))));
    }
    const std::vector<TCyrillic> cyrillic = CyrillicLetters();
    for (size_t k = 0; k < cyrillic.size(); ++k) {
        const TCyrillic& letter = cyrillic[k];
        const char32_t capital = U'А' + static_cast<char32_t>(k), small = U'а' + static_cast<char32_t>(k);
        font.Shapes.push_back(FullWidthShape(capital, AFiles.At(letter.File, letter.Capital)));
        font.Shapes.push_back(FullWidthShape(
            small, letter.Small ? AFiles.At(letter.File, letter.Small) : SmallCyrillicE(AFiles.At("timesr.jhf", 'c'))));
    }
    font.Shapes.push_back(FullWidthShape(U'Ё', WithAccent(AFiles.At(cyrillic[5].File, cyrillic[5].Capital), kDiaeresis)));
    font.Shapes.push_back(FullWidthShape(U'ё', WithAccent(AFiles.At(cyrillic[5].File, cyrillic[5].Small), kDiaeresis)));
    const struct {
        char32_t Char;
        char Ascii;
    } marks[] = {{U'，', ','}, {U'．', '.'}, {U'：', ':'}, {U'；', ';'}, {U'？', '?'}, {U'！', '!'}, {U'（', '('}, {U'）', ')'}};
    for (const auto& mark : marks) font.Shapes.push_back(FullWidthShape(mark.Char, AFiles.At("rowmans.jhf", mark.Ascii)));
    // The ideographic space, comma and full stop sit in the cell's lower left.
    font.Shapes.push_back(FullWidthShape(U'　', CellGlyph({})));
    font.Shapes.push_back(FullWidthShape(U'、', CellGlyph({{{-12, 3}, {-8, 8}}})));
    font.Shapes.push_back(FullWidthShape(
        U'。', CellGlyph({{{-10, 2}, {-12, 3}, {-13, 5}, {-12, 7}, {-10, 8}, {-8, 7}, {-7, 5}, {-8, 3}, {-10, 2}}})));
    return font;
}

// The squared unit signs (mm, cm, km, mg, kg, cc, square metre) of an
// extended big font: each glyph is two letters drawn from primitives into
// boxes of the character cell.
TFontDef ExtendedBigFont(TGlyphFiles& AFiles) {
    TFontDef font;
    font.Header = THeader::ExtendedBigFont;
    font.Name = "Hershey Squared";
    font.CharHeight = kCell;
    font.CharWidth = kCell;
    font.Ranges = kShiftJisLeads;
    for (char letter : {'c', 'g', 'k', 'm', '2'}) {
        const TGlyph& glyph = AFiles.At("rowmans.jhf", letter);
        const TPlacement cell{glyph.Left - (kCell - (glyph.Right - glyph.Left)) / 2, kBaseline + kCellBase, false};
        font.Shapes.push_back(GlyphShape(static_cast<uint16_t>(kFirstPrimitive + letter),
                                         std::string("prim_") + letter, glyph, cell, false));
    }
    const auto primitive = [](char ALetter) { return static_cast<uint16_t>(kFirstPrimitive + ALetter); };
    const struct {
        char32_t Char;
        char First, Second;
    } pairs[] = {{U'㎜', 'm', 'm'}, {U'㎝', 'c', 'm'}, {U'㎞', 'k', 'm'},
                 {U'㎎', 'm', 'g'}, {U'㎏', 'k', 'g'}, {U'㏄', 'c', 'c'}};
    const int half = kCell / 2;
    for (const auto& pair : pairs) {
        TCodeBuilder code(false);
        code.Primitive(primitive(pair.First), 2, 0, half, kCell);
        code.Primitive(primitive(pair.Second), 2 + half, 0, half, kCell);
        code.Break();
        code.PenUp();
        code.Move(kFullWidth, 0);
        font.Shapes.push_back(code.Finish(ShiftJisCode(pair.Char), ShapeName(static_cast<int>(pair.Char))));
    }
    // The square metre: a wide m and a small raised 2.
    TCodeBuilder code(false);
    code.Primitive(primitive('m'), 1, 0, 20, kCell);
    code.Primitive(primitive('2'), 20, half, 10, half);
    code.Break();
    code.PenUp();
    code.Move(kFullWidth, 0);
    font.Shapes.push_back(code.Finish(ShiftJisCode(U'㎡'), ShapeName(0x33A1)));
    return font;
}

}  // namespace

TFontDef TextFont(const std::vector<TGlyph>& AGlyphs, std::string AName, int AFirst, bool AUnicode) {
    const long long last = static_cast<long long>(AFirst) + static_cast<long long>(AGlyphs.size()) - 1;
    if (AFirst < 0 || last > 0xFFFF) throw std::runtime_error("shape numbers beyond 0 to 65535");
    if (AFirst <= kLineFeed && last >= kLineFeed) throw std::runtime_error("shape numbers take 10, the line feed");
    TFontDef font;
    font.Header = AUnicode ? THeader::Unifont : THeader::Shapes;
    font.Name = std::move(AName);
    font.Shapes.push_back(LineFeedShape(kLineSpacing, AUnicode));
    for (size_t i = 0; i < AGlyphs.size(); ++i) {
        const int number = AFirst + static_cast<int>(i);
        font.Shapes.push_back(GlyphShape(static_cast<uint16_t>(number), ShapeName(number), AGlyphs[i],
                                         TextPlacement(AGlyphs[i]), AUnicode));
    }
    return font;
}

// The acknowledgements that the Hershey data's licence asks to travel with
// the font data.
const std::vector<std::string> kAcknowledgement = {
    "Made by Vellumark from the Hershey fonts; see samples/README.md.",
    "",
    "The Hershey Fonts were originally created by Dr. A. V. Hershey while",
    "working at the U. S. National Bureau of Standards.",
    "The format of the Font data in this distribution was originally created by",
    "James Hurt, Cognition, Inc., 900 Technology Park Drive, Billerica, MA 01821",
    "(mit-eddie!ci-dandelion!hurt)",
};

std::vector<TSampleFile> SampleFonts(const std::string& AHersheyDir) {
    TGlyphFiles files(AHersheyDir);
    std::vector<TSampleFile> samples;
    samples.push_back(
        {"hershey-simplex.shp", TextFont(files.Ascii("rowmans.jhf"), "Hershey Simplex", kFirstAscii, false)});
    samples.push_back({"hershey-unicode.shp", TUnicodeFont(files).Build()});
    samples.push_back({"hershey-symbols.shp", SymbolLibrary(files)});
    samples.push_back({"hershey-bigfont.shp", ShiftJisBigFont(files)});
    samples.push_back({"hershey-extfont.shp", ExtendedBigFont(files)});
    for (TSampleFile& sample : samples) sample.Font.Comments = kAcknowledgement;
    return samples;
}

}  // namespace hershey
