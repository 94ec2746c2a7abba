// UFO sources and SVG fonts through libxml2.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "ImportMessages.h"
#include "Sources.h"
#include "SvgPath.h"

namespace importer {

namespace {

namespace fs = std::filesystem;

// A document is read with no network and no entity expansion, so that a
// file cannot make the reader fetch or grow without bound.
constexpr int kXmlOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
// Files of a source that are read whole: far larger than any real glyph.
constexpr std::uintmax_t kMaxXmlFile = 64u << 20;
// Components inside components: real fonts nest two or three deep.
constexpr int kMaxComponentDepth = 16;

// Lets TDoc free the whole libxml2 tree. Node pointers taken from a document are valid only while
// its TDoc lives.
struct TDocDeleter {
    void operator()(xmlDoc* ADoc) const { xmlFreeDoc(ADoc); }
};
using TDoc = std::unique_ptr<xmlDoc, TDocDeleter>;

// Gives a document that has a root element, or throws, so callers use the root without a check.
// The size limit also keeps the cast to int in range, and it is repeated here because text may
// arrive without passing through ReadFile.
TDoc ParseXml(const std::string& AText, const std::string& AName) {
    if (AText.size() > kMaxXmlFile) throw EImportError(FormatMessage(msg::XmlFault, AName.c_str()));
    xmlDoc* doc = xmlReadMemory(AText.data(), static_cast<int>(AText.size()), nullptr, nullptr, kXmlOptions);
    if (!doc || !xmlDocGetRootElement(doc)) {
        // The document can be null here or parsed but without a root; xmlFreeDoc takes both.
        xmlFreeDoc(doc);
        throw EImportError(FormatMessage(msg::XmlFault, AName.c_str()));
    }
    return TDoc(doc);
}

std::string ReadFile(const fs::path& APath) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(APath, ec);
    if (ec || size > kMaxXmlFile) throw EImportError(FormatMessage(msg::CannotOpen, APath.string().c_str(), "unreadable or too large"));
    std::ifstream in(APath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened has the fail bit set without the end bit, and is caught here
    // rather than read as empty text.
    if (!in && !in.eof()) throw EImportError(FormatMessage(msg::CannotOpen, APath.string().c_str(), "unreadable"));
    return text.str();
}

// The type is tested first because text and comment nodes stand among the elements too. The
// namespace is not compared.
bool IsElement(const xmlNode* ANode, const char* AName) {
    return ANode->type == XML_ELEMENT_NODE && xmlStrcmp(ANode->name, reinterpret_cast<const xmlChar*>(AName)) == 0;
}

// An absent attribute and an empty one both come back as "". libxml2 hands out an allocated copy,
// which has to go back through xmlFree.
std::string Attribute(const xmlNode* ANode, const char* AName) {
    xmlChar* value = xmlGetProp(ANode, reinterpret_cast<const xmlChar*>(AName));
    if (!value) return {};
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

std::string Content(const xmlNode* ANode) {
    xmlChar* value = xmlNodeGetContent(ANode);
    if (!value) return {};
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

// A number attribute; ADefault when it is absent. A value that is not a
// finite number is refused, not read as 0.
double NumberOf(const std::string& AText, double ADefault, const std::string& AFile) {
    // from_chars takes neither leading blanks nor a plus sign, so both are stepped over first. "
    // +12.5 " reads as 12.5, text of blanks alone counts as absent, and "12px" throws because
    // something other than blanks follows the number.
    size_t begin = AText.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return ADefault;
    if (AText[begin] == '+') ++begin;
    double value = 0;
    const char* end = AText.data() + AText.size();
    const auto result = std::from_chars(AText.data() + begin, end, value);
    if (result.ec != std::errc() || !std::isfinite(value) || std::string_view(result.ptr, end).find_first_not_of(" \t\r\n") != std::string_view::npos)
        throw EImportError(FormatMessage(msg::BadNumber, AFile.c_str(), AText.c_str()));
    return value;
}

// The one character of a UTF-8 text, or 0 when it holds none or several.
char32_t SingleChar(const std::string& AText) {
    if (AText.empty()) return 0;
    const auto* s = reinterpret_cast<const unsigned char*>(AText.data());
    const size_t n = AText.size();
    char32_t c = 0;
    size_t length = 0;
    if (s[0] < 0x80) { c = s[0]; length = 1; }
    else if ((s[0] & 0xE0) == 0xC0) { c = s[0] & 0x1F; length = 2; }
    else if ((s[0] & 0xF0) == 0xE0) { c = s[0] & 0x0F; length = 3; }
    else if ((s[0] & 0xF8) == 0xF0) { c = s[0] & 0x07; length = 4; }
    else return 0;
    // One test refuses both a text of several characters and a sequence cut short. The ligature
    // text "fi" has length 1 against 2 bytes and gives 0.
    if (length != n) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        // Each following byte adds six bits: C3 A9 starts as 3 and becomes 3 << 6 | 0x29, which is
        // 0xE9.
        c = c << 6 | (s[i] & 0x3F);
    }
    // A four-byte form can spell values beyond the end of Unicode, so the range is tested last.
    return c <= 0x10FFFF ? c : 0;
}

// ---- property lists ----

// The entries of a plist's top dictionary: key and value element.
std::map<std::string, const xmlNode*> DictEntries(const xmlDoc* ADoc) {
    // The map borrows its nodes from ADoc, so the document has to stay alive while the entries are
    // in use. A root without a dict gives an empty map.
    std::map<std::string, const xmlNode*> entries;
    const xmlNode* root = xmlDocGetRootElement(const_cast<xmlDoc*>(ADoc));
    const xmlNode* dict = nullptr;
    for (const xmlNode* n = root->children; n && !dict; n = n->next)
        if (IsElement(n, "dict")) dict = n;
    if (!dict) return entries;
    std::string key;
    // Keys and values alternate as siblings, so the last key is held until the next element that
    // is not a key. Nested dictionaries are not entered; they are just values. If a key occurs
    // twice, emplace keeps the first.
    for (const xmlNode* n = dict->children; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        if (IsElement(n, "key")) key = Content(n);
        else if (!key.empty()) entries.emplace(key, n), key.clear();
    }
    return entries;
}

// ---- UFO ----

struct TComponent {
    std::string Base;
    // The first letter is the axis a factor reads and the second the axis it adds to, so Xy is the
    // share of x that goes into y. The defaults are the identity, which ReadUfo relies on to start
    // a glyph.
    double Xx = 1, Xy = 0, Yx = 0, Yy = 1, Dx = 0, Dy = 0;
};

// One glyph file as read, with components still as references. Chars may be empty: such a glyph
// makes no output of its own but can be the base of others.
struct TGlif {
    double Advance = 0;
    std::vector<char32_t> Chars;
    std::vector<TSourceContour> Contours;
    std::vector<TComponent> Components;
};

struct TGlifPoint {
    TPoint At;
    std::string Type;  // "", "move", "line", "curve", "qcurve", "offcurve"
};

TPoint Mid(TPoint A, TPoint B) { return {(A.X + B.X) / 2, (A.Y + B.Y) / 2}; }

// The pieces from the pending off-curve points to an on-curve point.
void AddCurve(TSourceContour& AContour, std::vector<TPoint>& AOff, const std::string& AType, TPoint ATo) {
    // A line ignores pending controls. A single control makes a quadratic piece even for type
    // "curve", and two controls of a "curve" make one cubic.
    if (AOff.empty() || AType == "line") {
        AContour.Segments.push_back({TSegment::Line, {}, {}, ATo});
    } else if (AType == "qcurve" || AOff.size() == 1) {
        // TrueType's implied on-curve points lie halfway between two controls.
        for (size_t i = 0; i + 1 < AOff.size(); ++i)
            AContour.Segments.push_back({TSegment::Quad, AOff[i], {}, Mid(AOff[i], AOff[i + 1])});
        // With controls (0, 10) and (10, 10) and the end (10, 0), the loop has added a piece to
        // (5, 10), and this one goes from there to the end.
        AContour.Segments.push_back({TSegment::Quad, AOff.back(), {}, ATo});
    } else {
        AContour.Segments.push_back({TSegment::Cubic, AOff.front(), AOff.back(), ATo});
    }
    // The list belongs to the caller and is used again for the next piece; controls left in it
    // would bend that piece as well.
    AOff.clear();
}

// Needs at least one point, which ParseGlif makes sure of. A first point of type "move" makes the
// contour open; otherwise it is closed and may begin in the middle of a curve.
TSourceContour GlifContour(const std::vector<TGlifPoint>& APoints) {
    TSourceContour contour;
    std::vector<TPoint> off;
    const size_t n = APoints.size();
    if (APoints.front().Type == "move") {
        contour.Start = APoints.front().At;
        for (size_t i = 1; i < n; ++i) {
            if (APoints[i].Type == "offcurve") off.push_back(APoints[i].At);
            else AddCurve(contour, off, APoints[i].Type, APoints[i].At);
        }
        return contour;
    }
    contour.Closed = true;
    size_t first = n;
    for (size_t i = 0; i < n && first == n; ++i)
        if (APoints[i].Type != "offcurve") first = i;
    if (first == n) {  // only controls: a closed quadratic spline
        // The start is the implied point between the last and first controls. Four controls thus
        // give four quadratic pieces, the last one ending back at Start.
        contour.Start = Mid(APoints[n - 1].At, APoints[0].At);
        for (size_t i = 0; i < n; ++i) off.push_back(APoints[i].At);
        AddCurve(contour, off, "qcurve", contour.Start);
        return contour;
    }
    contour.Start = APoints[first].At;
    // Walks once round from the point after the first on-curve one and back to it, so controls
    // listed before it land in the closing piece. With n = 4 and first = 1 the order is 2, 3, 0,
    // 1. The step at k == n adds the piece that ends at Start.
    for (size_t k = 1; k <= n; ++k) {
        const TGlifPoint& p = APoints[(first + k) % n];
        if (p.Type == "offcurve") off.push_back(p.At);
        else AddCurve(contour, off, p.Type, p.At);
    }
    return contour;
}

// APoints is a running total that the caller keeps across glyph files, so the limit bounds the
// whole source, not one file.
TGlif ParseGlif(const std::string& AText, const std::string& AFile, size_t& APoints) {
    TDoc doc = ParseXml(AText, AFile);
    TGlif glif;
    for (const xmlNode* n = xmlDocGetRootElement(doc.get())->children; n; n = n->next) {
        if (IsElement(n, "advance")) glif.Advance = NumberOf(Attribute(n, "width"), 0, AFile);
        if (IsElement(n, "unicode")) {
            unsigned long value = 0;
            const std::string hex = Attribute(n, "hex");
            const auto result = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
            // An unusable code value is passed over without an error. The glyph stays available
            // under its name and keeps its other code points.
            if (result.ec == std::errc() && value > 0 && value <= 0x10FFFF) glif.Chars.push_back(static_cast<char32_t>(value));
        }
        if (!IsElement(n, "outline")) continue;
        for (const xmlNode* part = n->children; part; part = part->next) {
            if (IsElement(part, "component")) {
                TComponent c{Attribute(part, "base")};
                c.Xx = NumberOf(Attribute(part, "xScale"), 1, AFile);
                c.Xy = NumberOf(Attribute(part, "xyScale"), 0, AFile);
                c.Yx = NumberOf(Attribute(part, "yxScale"), 0, AFile);
                c.Yy = NumberOf(Attribute(part, "yScale"), 1, AFile);
                c.Dx = NumberOf(Attribute(part, "xOffset"), 0, AFile);
                c.Dy = NumberOf(Attribute(part, "yOffset"), 0, AFile);
                glif.Components.push_back(std::move(c));
            }
            if (!IsElement(part, "contour")) continue;
            std::vector<TGlifPoint> points;
            for (const xmlNode* p = part->children; p; p = p->next) {
                if (!IsElement(p, "point")) continue;
                if (++APoints > kMaxSourcePoints)
                    throw EImportError(FormatMessage(msg::TooManyPoints, AFile.c_str(), "", static_cast<unsigned long>(kMaxSourcePoints)));
                std::string type = Attribute(p, "type");
                // A point without a type is a control point. Giving it one name here lets
                // GlifContour test for "offcurve" alone.
                if (type.empty()) type = "offcurve";
                points.push_back({{NumberOf(Attribute(p, "x"), 0, AFile), NumberOf(Attribute(p, "y"), 0, AFile)}, type});
            }
            // Keeps empty contours away from GlifContour, which reads the first point unchecked. A
            // single "move" point draws nothing and is left out.
            if (points.size() >= 2 || (points.size() == 1 && points[0].Type != "move")) {
                TSourceContour contour = GlifContour(points);
                // A move followed only by control points yields no pieces, so there is nothing to
                // keep.
                if (!contour.Segments.empty()) glif.Contours.push_back(std::move(contour));
            }
        }
    }
    return glif;
}

// With Xx = 0, Xy = 1, Yx = -1, Yy = 0 and Dx = 100, a quarter turn and a shift, the point (10, 0)
// becomes (100, 10).
TPoint Apply(const TComponent& AC, TPoint AP) {
    return {AC.Xx * AP.X + AC.Yx * AP.Y + AC.Dx, AC.Xy * AP.X + AC.Yy * AP.Y + AC.Dy};
}

// Flattens a glyph into AOut: its own contours under ATransform first, then each component by
// recursion with the two transforms merged. AName stays that of the outermost glyph, so messages
// name the glyph being built and not the part it uses.
void AddOutline(const std::map<std::string, TGlif>& AGlifs, const TGlif& AGlif, const TComponent& ATransform,
                int ADepth, const std::string& AName, const std::string& AFile, std::vector<TSourceContour>& AOut,
                size_t& APoints) {
    // The glyph itself is at depth 0, so sixteen levels of components pass and the next one
    // throws. This is also what ends a component that refers back to itself, since no list of
    // visited glyphs is kept.
    if (ADepth > kMaxComponentDepth)
        throw EImportError(FormatMessage(msg::ComponentDepth, AFile.c_str(), AName.c_str(), kMaxComponentDepth));
    // Taken by value on purpose: the glyph in the map may be drawn again by other glyphs under
    // other transforms and must stay unchanged.
    for (TSourceContour contour : AGlif.Contours) {
        APoints += contour.Segments.size();
        if (APoints > kMaxSourcePoints)
            throw EImportError(FormatMessage(msg::TooManyPoints, AFile.c_str(), AName.c_str(), static_cast<unsigned long>(kMaxSourcePoints)));
        contour.Start = Apply(ATransform, contour.Start);
        for (TSegment& s : contour.Segments) {
            s.C1 = Apply(ATransform, s.C1);
            s.C2 = Apply(ATransform, s.C2);
            s.End = Apply(ATransform, s.End);
        }
        AOut.push_back(std::move(contour));
    }
    for (const TComponent& c : AGlif.Components) {
        const auto base = AGlifs.find(c.Base);
        // Each use counts, so that components used many times over at
        // each level cannot multiply the work without bound.
        if (++APoints > kMaxSourcePoints)
            throw EImportError(FormatMessage(msg::TooManyPoints, AFile.c_str(), AName.c_str(), static_cast<unsigned long>(kMaxSourcePoints)));
        // A reference to a glyph that was not read is left out, and the rest of the outline is
        // still drawn.
        if (base == AGlifs.end()) continue;
        // The component's transform, then the one it sits in.
        TComponent combined;
        // The columns of the component's matrix go through the outer matrix. The order matters:
        // swapping the two would turn or scale in the wrong frame.
        combined.Xx = ATransform.Xx * c.Xx + ATransform.Yx * c.Xy;
        combined.Xy = ATransform.Xy * c.Xx + ATransform.Yy * c.Xy;
        combined.Yx = ATransform.Xx * c.Yx + ATransform.Yx * c.Yy;
        combined.Yy = ATransform.Xy * c.Yx + ATransform.Yy * c.Yy;
        // The offset is moved as a point, so the outer scale and shift both act on it. An outer
        // scale of 2 with shift (100, 0) turns a component offset of (10, 0) into (120, 0).
        const TPoint offset = Apply(ATransform, {c.Dx, c.Dy});
        combined.Dx = offset.X;
        combined.Dy = offset.Y;
        AddOutline(AGlifs, base->second, combined, ADepth + 1, AName, AFile, AOut, APoints);
    }
}

double DictNumber(const std::map<std::string, const xmlNode*>& AEntries, const char* AKey, double ADefault,
                  const std::string& AFile) {
    const auto found = AEntries.find(AKey);
    // A missing key or a value of another type gives the default, while an integer or real element
    // with malformed text throws in NumberOf.
    if (found == AEntries.end() || !(IsElement(found->second, "integer") || IsElement(found->second, "real"))) return ADefault;
    return NumberOf(Content(found->second), ADefault, AFile);
}

}  // namespace

TSourceFont ReadUfo(const std::string& AFolder, const TCharRanges& AChars) {
    const fs::path folder(AFolder);
    TSourceFont font;
    const fs::path infoPath = folder / "fontinfo.plist";
    // The info file is optional. Without it the defaults of TSourceFont stand: 1000 units per em
    // and zero for the three heights.
    if (fs::is_regular_file(infoPath)) {
        const TDoc info = ParseXml(ReadFile(infoPath), infoPath.string());
        const auto entries = DictEntries(info.get());
        font.UnitsPerEm = DictNumber(entries, "unitsPerEm", 1000, infoPath.string());
        // Read after UnitsPerEm because the fallbacks depend on it: 1000 units give an ascender of
        // 750 and a descender of -250.
        font.Ascender = DictNumber(entries, "ascender", font.UnitsPerEm * 0.75, infoPath.string());
        font.Descender = DictNumber(entries, "descender", -font.UnitsPerEm * 0.25, infoPath.string());
        font.CapHeight = DictNumber(entries, "capHeight", 0, infoPath.string());
        if (const auto family = entries.find("familyName"); family != entries.end()) font.Family = Content(family->second);
    }
    const fs::path glyphs = folder / "glyphs";
    const fs::path contentsPath = glyphs / "contents.plist";
    if (!fs::is_regular_file(contentsPath))
        throw EImportError(FormatMessage(msg::CannotOpen, AFolder.c_str(), "no glyphs/contents.plist"));
    const TDoc contents = ParseXml(ReadFile(contentsPath), contentsPath.string());
    // All glyph files are read before any outline is built, since a component may name a glyph
    // that comes later, has no code point or lies outside the requested characters.
    std::map<std::string, TGlif> glifs;
    size_t points = 0;
    for (const auto& [name, node] : DictEntries(contents.get())) {
        const std::string file = Content(node);
        // A glyph file is a name inside the glyphs folder, never a path
        // that leads out of it.
        if (file.empty() || file.find('/') != std::string::npos || file.find('\\') != std::string::npos || file == "." || file == "..")
            continue;
        if (glifs.size() >= kMaxSourceGlyphs)
            throw EImportError(FormatMessage(msg::TooManyGlyphs, AFolder.c_str(), static_cast<unsigned long>(kMaxSourceGlyphs)));
        const fs::path path = glyphs / file;
        // A listed glyph whose file is not there is skipped; components that name it are then
        // passed over in AddOutline.
        if (!fs::is_regular_file(path)) continue;
        glifs.emplace(name, ParseGlif(ReadFile(path), path.string(), points));
    }
    for (const auto& [name, glif] : glifs) {
        // A glyph with several code points becomes one output glyph for each that was asked for,
        // all with the same name and outline.
        for (char32_t c : glif.Chars) {
            if (!AChars.Holds(c)) continue;
            TSourceGlyph glyph{c, name, glif.Advance, {}};
            // Counted afresh for each output glyph, apart from the total of the reading pass,
            // because components can expand a small file into a large outline.
            size_t glyphPoints = 0;
            AddOutline(glifs, glif, TComponent{}, 0, name, AFolder, glyph.Contours, glyphPoints);
            font.Glyphs.push_back(std::move(glyph));
        }
    }
    if (font.Family.empty()) font.Family = folder.stem().string();
    return font;
}

TSourceFont ParseSvgFont(const std::string& AText, const std::string& AName, const TCharRanges& AChars) {
    const TDoc doc = ParseXml(AText, AName);
    // The first <font> element, wherever it sits (usually svg/defs/font).
    const xmlNode* fontNode = nullptr;
    // The search keeps its own stack instead of recursing, so deeply nested elements do not use up
    // the call stack.
    std::vector<const xmlNode*> pending{xmlDocGetRootElement(doc.get())};
    size_t visited = 0;
    // The visit count bounds the search at about half a million elements; a <font> not found by
    // then is reported as absent.
    while (!pending.empty() && !fontNode && ++visited < 4 * kMaxSourceGlyphs) {
        const xmlNode* n = pending.back();
        pending.pop_back();
        if (IsElement(n, "font")) { fontNode = n; break; }
        // Children are pushed from last to first so that the first is popped next. This gives
        // document order, and with it the first <font> of the file.
        for (const xmlNode* c = n->last; c; c = c->prev)
            if (c->type == XML_ELEMENT_NODE) pending.push_back(c);
    }
    if (!fontNode) throw EImportError(FormatMessage(msg::CannotOpen, AName.c_str(), "no <font> element"));
    TSourceFont font;
    // The font's own advance stands in for glyphs that give none, and is 0 when the font is silent
    // too.
    const double defaultAdvance = NumberOf(Attribute(fontNode, "horiz-adv-x"), 0, AName);
    size_t points = 0;
    for (const xmlNode* n = fontNode->children; n; n = n->next) {
        if (IsElement(n, "font-face")) {
            font.UnitsPerEm = NumberOf(Attribute(n, "units-per-em"), 1000, AName);
            font.Ascender = NumberOf(Attribute(n, "ascent"), font.UnitsPerEm * 0.75, AName);
            font.Descender = NumberOf(Attribute(n, "descent"), -font.UnitsPerEm * 0.25, AName);
            // SVG fonts give the descent as a length below the baseline or,
            // as many writers do, as a negative number: both mean below.
            if (font.Descender > 0) font.Descender = -font.Descender;
            font.CapHeight = NumberOf(Attribute(n, "cap-height"), 0, AName);
            font.Family = Attribute(n, "font-family");
        }
        if (!IsElement(n, "glyph")) continue;
        const char32_t c = SingleChar(Attribute(n, "unicode"));
        // Glyphs without a character, or for a ligature, give 0 and are dropped here with those
        // not asked for. Their paths are not parsed, so a fault in one does not stop the import.
        if (c == 0 || !AChars.Holds(c)) continue;
        if (font.Glyphs.size() >= kMaxSourceGlyphs)
            throw EImportError(FormatMessage(msg::TooManyGlyphs, AName.c_str(), static_cast<unsigned long>(kMaxSourceGlyphs)));
        TSourceGlyph glyph{c, Attribute(n, "glyph-name"), NumberOf(Attribute(n, "horiz-adv-x"), defaultAdvance, AName), {}};
        if (glyph.Name.empty()) glyph.Name = FormatMessage("uni%04X", static_cast<unsigned>(c));
        // A glyph without path data, such as a space, gets no contours but is kept for its
        // advance.
        glyph.Contours = ParseSvgPath(Attribute(n, "d"));
        // The sum runs over all glyphs kept so far, so the limit holds for the font, while
        // ParseSvgPath bounds a single path by itself.
        for (const TSourceContour& contour : glyph.Contours) points += contour.Segments.size();
        if (points > kMaxSourcePoints)
            throw EImportError(FormatMessage(msg::TooManyPoints, AName.c_str(), glyph.Name.c_str(), static_cast<unsigned long>(kMaxSourcePoints)));
        font.Glyphs.push_back(std::move(glyph));
    }
    // A zero or negative value from the file is replaced, so the font returned has an em size
    // above zero.
    if (!(font.UnitsPerEm > 0)) font.UnitsPerEm = 1000;
    return font;
}

TSourceFont ReadSvgFont(const std::string& AFileName, const TCharRanges& AChars) {
    TSourceFont font = ParseSvgFont(ReadFile(AFileName), AFileName, AChars);
    // The fallback to the file name sits here because ParseSvgFont has only a display name; a
    // caller using that directly may get an empty family.
    if (font.Family.empty()) font.Family = fs::path(AFileName).stem().string();
    return font;
}

TSourceFont ReadSourceFont(const std::string& APath, const TCharRanges& AChars) {
    std::error_code ec;
    // With the error code a path that cannot be examined counts as no folder instead of throwing,
    // and the open below then reports it.
    if (fs::is_directory(APath, ec)) return ReadUfo(APath, AChars);
    std::ifstream in(APath, std::ios::binary);
    if (!in) throw EImportError(FormatMessage(msg::CannotOpen, APath.c_str(), "cannot be opened"));
    char head[64] = {};
    in.read(head, sizeof head);
    // A file shorter than 64 bytes sets the fail bit, but gcount still tells how many bytes
    // arrived, so only those are looked at.
    const std::string start(head, static_cast<size_t>(in.gcount()));
    // Skips blanks and the bytes of a UTF-8 byte order mark, either of which may stand before the
    // first "<".
    const size_t first = start.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (first != std::string::npos && start[first] == '<') return ReadSvgFont(APath, AChars);
    // Empty or blank files come here as well, so it is the outline reader that deals with them.
    return ReadOutlineFont(APath, AChars);
}

}  // namespace importer
