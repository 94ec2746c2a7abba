// The import of outline and single-line fonts: the path parser, the fit of
// curves to arcs and lines, the shape limits, each source format read
// from a fixture made here, and the round trips through convert.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <regex>

#include "CliRunner.h"
#include "Errors.h"
#include "Fitting.h"
#include "GlyphSet.h"
#include "Import.h"
#include "Polylines.h"
#include "RunTool.h"
#include "ShapeCodes.h"
#include "ShxBuilder.h"
#include "Sources.h"
#include "SvgPath.h"

using namespace testsupport;
using importer::TPoint;
using importer::TSegment;
using importer::TSourceContour;

namespace {

namespace fs = std::filesystem;

std::string FreshPath(const std::string& AName) {
    const std::string path = TempDir() + "/import-" + AName;
    fs::remove_all(path);
    return path;
}

void WriteText(const fs::path& APath, const std::string& AText) {
    fs::create_directories(APath.parent_path());
    std::ofstream(APath, std::ios::binary) << AText;
}

// The strokes a shape draws, from (0, 0) at scale 1, at a smoothness so
// fine that the arcs' polylines are the arcs; the pen's end in AEndX.
std::vector<output::TPolyline> Strokes(shxfont::TShxFont& AFont, uint16_t ANumber, double* AEndX = nullptr) {
    AFont.SetArcSmoothness(3600);
    const int index = AFont.GetShapeIndex(ANumber);
    EXPECT_GE(index, 0) << ANumber;
    if (index < 0) return {};
    output::TPolylineCollector collector;
    double x = 0, y = 0;
    output::DrawGlyph(*AFont.GetShape(index), 1, collector, x, y);
    if (AEndX) *AEndX = x;
    return collector.TakePolylines();
}

double SegmentDistance(output::TPointD A, output::TPointD B, TPoint P) {
    const double dx = B.X - A.X, dy = B.Y - A.Y, ll = dx * dx + dy * dy;
    const double t = ll > 0 ? std::clamp(((P.X - A.X) * dx + (P.Y - A.Y) * dy) / ll, 0.0, 1.0) : 0.0;
    return std::hypot(P.X - A.X - t * dx, P.Y - A.Y - t * dy);
}

double DistanceToStrokes(const std::vector<output::TPolyline>& ALines, TPoint P) {
    double best = 1e300;
    for (const output::TPolyline& line : ALines)
        for (size_t i = 0; i + 1 < line.Points.size(); ++i)
            best = std::min(best, SegmentDistance(line.Points[i], line.Points[i + 1], P));
    return best;
}

// Points along a source contour, scaled, for measuring.
std::vector<TPoint> SourcePoints(const TSourceContour& AContour, double AScale) {
    std::vector<TPoint> points{{AContour.Start.X * AScale, AContour.Start.Y * AScale}};
    TPoint at = AContour.Start;
    for (const TSegment& s : AContour.Segments) {
        for (int i = 1; i <= 64; ++i) {
            const double t = i / 64.0, u = 1 - t;
            TPoint p = s.End;
            if (s.Kind == TSegment::Line) p = {at.X + t * (s.End.X - at.X), at.Y + t * (s.End.Y - at.Y)};
            if (s.Kind == TSegment::Quad)
                p = {u * u * at.X + 2 * u * t * s.C1.X + t * t * s.End.X, u * u * at.Y + 2 * u * t * s.C1.Y + t * t * s.End.Y};
            if (s.Kind == TSegment::Cubic)
                p = {u * u * u * at.X + 3 * u * u * t * s.C1.X + 3 * u * t * t * s.C2.X + t * t * t * s.End.X,
                     u * u * u * at.Y + 3 * u * u * t * s.C1.Y + 3 * u * t * t * s.C2.Y + t * t * t * s.End.Y};
            points.push_back({p.X * AScale, p.Y * AScale});
        }
        at = s.End;
    }
    return points;
}

// A font of one glyph 'A' with the contours, drawn by the interpreter.
std::unique_ptr<shxfont::TShxFont> OneGlyphFont(std::vector<TSourceContour> AContours, int AAbove, double ATolerance,
                                                importer::TImportReport& AReport, double AAdvance = 500) {
    importer::TSourceFont source;
    source.Family = "Test";
    source.UnitsPerEm = 1000;
    source.CapHeight = 700;
    source.Descender = -200;
    source.Glyphs.push_back({U'A', "A", AAdvance, std::move(AContours)});
    importer::TImportOptions options;
    options.Above = AAbove;
    options.Tolerance = ATolerance;
    return importer::BuildShapeFont(source, options, AReport);
}

TSourceContour Circle(double ACx, double ACy, double AR) {
    // Four cubic quarters, the usual outline of a circle.
    constexpr double k = 0.5522847498;
    TSourceContour c{{ACx + AR, ACy}, {}, true};
    const TPoint q[4][3] = {{{ACx + AR, ACy + k * AR}, {ACx + k * AR, ACy + AR}, {ACx, ACy + AR}},
                            {{ACx - k * AR, ACy + AR}, {ACx - AR, ACy + k * AR}, {ACx - AR, ACy}},
                            {{ACx - AR, ACy - k * AR}, {ACx - k * AR, ACy - AR}, {ACx, ACy - AR}},
                            {{ACx + k * AR, ACy - AR}, {ACx + AR, ACy - k * AR}, {ACx + AR, ACy}}};
    for (const auto& piece : q) c.Segments.push_back({TSegment::Cubic, piece[0], piece[1], piece[2]});
    return c;
}

TSourceContour Wave(double AWidth, double AHeight, int APieces) {
    // Quadratic pieces that alternate up and down, a TrueType S-curve chain.
    TSourceContour c{{0, 0}, {}, false};
    for (int i = 0; i < APieces; ++i) {
        const double x0 = AWidth * i / APieces, x1 = AWidth * (i + 1) / APieces;
        c.Segments.push_back({TSegment::Quad, {(x0 + x1) / 2, i % 2 ? -AHeight : AHeight}, {}, {x1, 0}});
    }
    return c;
}

TSourceContour Tip() {
    // Lines to and from two short, straight curves that meet at a blunt tip.
    return {{0, 700},
            {{TSegment::Line, {}, {}, {800, 470}},
             {TSegment::Quad, {850, 410}, {}, {900, 350}},
             {TSegment::Quad, {850, 290}, {}, {800, 230}},
             {TSegment::Line, {}, {}, {0, 0}}},
            false};
}

// ---- the path parser ----

TEST(SvgPath, CommandsGiveTheirPieces) {
    struct TCase {
        const char* Data;
        size_t Contours;
        std::vector<TSegment::TKind> Kinds;  // of the first contour
        TPoint End;                          // the first contour's last point
        bool Closed;
    };
    const TCase cases[] = {
        {"M0 0L10 0", 1, {TSegment::Line}, {10, 0}, false},
        {"m1,1 h10 v5 z", 1, {TSegment::Line, TSegment::Line, TSegment::Line}, {1, 1}, true},
        {"M0 0 10 0 10 10", 1, {TSegment::Line, TSegment::Line}, {10, 10}, false},  // implicit lines
        {"M0 0Q5 5 10 0T20 0", 1, {TSegment::Quad, TSegment::Quad}, {20, 0}, false},
        {"M0 0C0 5 10 5 10 0S20 -5 20 0", 1, {TSegment::Cubic, TSegment::Cubic}, {20, 0}, false},
        {"M0 0A5 5 0 0 1 10 0", 1, {TSegment::Cubic, TSegment::Cubic}, {10, 0}, false},  // a half ellipse: two quarters
        {"M0 0a5 5 0 1110 0", 1, {TSegment::Cubic, TSegment::Cubic}, {10, 0}, false},    // flags without separators
        {"M-1.5.5l1e1-2", 1, {TSegment::Line}, {8.5, -1.5}, false},
        {"M0 0L1 1M5 5L6 6", 2, {TSegment::Line}, {1, 1}, false},
        {"M3 3", 0, {}, {}, false},  // a lone move draws nothing
    };
    for (const TCase& c : cases) {
        const std::vector<TSourceContour> contours = importer::ParseSvgPath(c.Data);
        ASSERT_EQ(contours.size(), c.Contours) << c.Data;
        if (contours.empty()) continue;
        std::vector<TSegment::TKind> kinds;
        for (const TSegment& s : contours[0].Segments) kinds.push_back(s.Kind);
        EXPECT_EQ(kinds, c.Kinds) << c.Data;
        EXPECT_NEAR(contours[0].Segments.back().End.X, c.End.X, 1e-9) << c.Data;
        EXPECT_NEAR(contours[0].Segments.back().End.Y, c.End.Y, 1e-9) << c.Data;
        EXPECT_EQ(contours[0].Closed, c.Closed) << c.Data;
    }
}

TEST(SvgPath, FaultsNameTheirPlace) {
    const std::pair<const char*, const char*> cases[] = {
        {"M0 0L10", "a number is missing at character 7"},
        {"10 10", "numbers stand without a command at character 0"},
        {"M0 0 X 5", "an unknown command"},
        {"M0 0L1e999 0", "a number is out of range"},
        {"M0 0A5 5 0 2 0 10 0", "an arc flag is not 0 or 1"},
        {"M0 0Z 5 5", "numbers stand without a command"},
    };
    for (const auto& [data, message] : cases) {
        try {
            importer::ParseSvgPath(data);
            ADD_FAILURE() << data << " parsed";
        } catch (const importer::EImportError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << data << ": " << e.what();
        }
    }
}

// A half circle by an arc command ends where it should and bulges the
// right way: its top is at the radius.
TEST(SvgPath, ArcsFollowTheirEllipse) {
    const auto contours = importer::ParseSvgPath("M0 0A10 10 0 0 0 20 0");  // sweep 0: counter-clockwise in y-up terms
    double top = 0, bottom = 0;
    for (const TPoint& p : SourcePoints(contours.at(0), 1)) {
        top = std::max(top, p.Y);
        bottom = std::min(bottom, p.Y);
        EXPECT_NEAR(std::hypot(p.X - 10, p.Y), 10, 0.01);
    }
    EXPECT_NEAR(std::max(top, -bottom), 10, 0.01);
}

// ---- the fit ----

// Curves of several kinds, fitted, drawn by the interpreter: every point
// of the source within the tolerance of the strokes, every point of the
// strokes within it of the source, and the advance rounded.
TEST(ImportFit, DrawnShapesStayWithinTheTolerance) {
    struct TCase {
        const char* What;
        std::vector<TSourceContour> Contours;
        int Above;
        double Tolerance;  // font units
    };
    const TCase cases[] = {
        {"a circle of cubics", {Circle(300, 350, 300)}, 100, 10},
        {"a small circle", {Circle(100, 100, 20)}, 100, 4},
        {"a chain of quadratic waves", {Wave(900, 200, 6)}, 100, 7},
        {"a large circle, beyond one byte's reach", {Circle(600, 600, 600)}, 200, 5},
        {"a fine tolerance on a coarse grid", {Circle(300, 300, 250)}, 20, 10},
        // Two flat curves meeting at a tip, as in a "succeeds" sign: an arc
        // through their few samples must not swing round the tip.
        {"a tip between flat curves", {Tip()}, 50, 20},
    };
    for (const TCase& c : cases) {
        importer::TImportReport report;
        auto font = OneGlyphFont(c.Contours, c.Above, c.Tolerance, report);
        const double scale = c.Above / 700.0, tolerance = c.Tolerance * scale;
        const auto strokes = Strokes(*font, 'A');
        double worst = 0;
        for (const TSourceContour& contour : c.Contours)
            for (const TPoint& p : SourcePoints(contour, scale)) worst = std::max(worst, DistanceToStrokes(strokes, p));
        // Half a grid diagonal is the least a grid can promise.
        const double allowed = std::max(tolerance, 0.71) * 1.01;
        EXPECT_LE(worst, allowed) << c.What;
        EXPECT_LE(report.MaxDeviation * scale, allowed) << c.What;
        // And the other way: no stroke wanders from the source.
        std::vector<output::TPolyline> source;
        for (const TSourceContour& contour : c.Contours) {
            output::TPolyline line;
            for (const TPoint& p : SourcePoints(contour, scale)) line.Points.push_back({p.X, p.Y});
            source.push_back(line);
        }
        for (const auto& line : strokes)
            for (const auto& p : line.Points) EXPECT_LE(DistanceToStrokes(source, {p.X, p.Y}), allowed) << c.What;
    }
}

TEST(ImportFit, ArcsFitCurvesInFewBytes) {
    importer::TImportReport report;
    auto font = OneGlyphFont({Circle(300, 350, 300)}, 100, 10, report);
    const shxfont::TShxShape& shape = *font->GetShape(font->GetShapeIndex('A'));
    // A circle of radius 43 units: a handful of arcs, not a polygon.
    EXPECT_LT(shape.GlyphLength(), 40);
    bool hasArc = false;
    for (int i = 0; i < shape.GlyphLength(); ++i) hasArc = hasArc || shape.GetGlyph(i) == 12 || shape.GetGlyph(i) == 13;
    EXPECT_TRUE(hasArc);
}

// The advance is the glyph's, in shape units, rounded; a glyph without
// contours is just its advance.
TEST(ImportFit, AdvanceIsTheGlyphsRounded) {
    for (double advance : {0.0, 333.0, 1234.0, 5000.0}) {
        importer::TImportReport report;
        auto font = OneGlyphFont({}, 70, 10, report, advance);
        double end = 0;
        Strokes(*font, 'A', &end);
        EXPECT_EQ(end, std::round(advance / 10)) << advance;
    }
}

// Lines are kept as they are, however long: a move beyond one byte's
// reach is split, and the strokes still end on the true corners.
TEST(ImportFit, LongLinesAreSplitAndCornersKept) {
    TSourceContour square{{0, 0}, {}, true};
    for (TPoint p : {TPoint{2000, 0}, TPoint{2000, 1400}, TPoint{0, 1400}, TPoint{0, 0}})
        square.Segments.push_back({TSegment::Line, {}, {}, p});
    importer::TImportReport report;
    auto font = OneGlyphFont({square}, 70, 10, report);  // 200 by 140 units
    const auto strokes = Strokes(*font, 'A');
    ASSERT_EQ(strokes.size(), 1u);
    for (TPoint corner : {TPoint{200, 0}, TPoint{200, 140}, TPoint{0, 140}, TPoint{0, 0}}) {
        bool found = false;
        for (const auto& p : strokes[0].Points) found = found || (p.X == corner.X && p.Y == corner.Y);
        EXPECT_TRUE(found) << corner.X << "," << corner.Y;
    }
    EXPECT_EQ(report.MaxDeviation, 0);
}

// A closed contour that runs out and back over the same points is the
// single-line stroke it stands for; a true outline stays closed.
TEST(ImportFit, RetracedContoursOpen) {
    auto lines = [](std::vector<TPoint> APoints, bool AClosed) {
        TSourceContour c{APoints[0], {}, AClosed};
        for (size_t i = 1; i < APoints.size(); ++i) c.Segments.push_back({TSegment::Line, {}, {}, APoints[i]});
        return c;
    };
    const auto opened = importer::OpenRetracedStrokes(
        {lines({{0, 0}, {10, 0}, {10, 10}, {10, 0}, {0, 0}}, true),       // out to (10,10) and back
         lines({{10, 10}, {10, 0}, {0, 0}, {10, 0}, {10, 10}}, true),     // the same, started at the far end
         lines({{5, 5}, {5, 5}}, true),                                   // a dot
         lines({{0, 0}, {10, 0}, {10, 10}, {0, 0}}, true)});              // a triangle
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_FALSE(opened[0].Closed);
    EXPECT_EQ(opened[0].Segments.size(), 2u);
    EXPECT_FALSE(opened[1].Closed);
    EXPECT_EQ(opened[1].Segments.size(), 2u);
    EXPECT_FALSE(opened[2].Closed);
    EXPECT_TRUE(opened[3].Closed);
    EXPECT_EQ(opened[3].Segments.size(), 3u);
}

// A glyph too long for a shape: curves are fitted again more coarsely and
// the warning says so; lines cannot be, and the glyph is left out with a
// warning that names it while the rest of the font is written.
TEST(ImportFit, ShapeLimitIsKeptAndNamed) {
    importer::TSourceFont source;
    source.Family = "Limits";
    source.CapHeight = 700;
    TSourceContour zigzag{{0, 0}, {}, false};
    for (int i = 1; i <= 1200; ++i) zigzag.Segments.push_back({TSegment::Line, {}, {}, {i * 20.0, i % 2 ? 300.0 : 0.0}});
    std::vector<TSourceContour> waves;
    for (int row = 0; row < 60; ++row) {
        TSourceContour wave = Wave(700, 30, 40);
        wave.Start.Y = row * 10;
        for (TSegment& s : wave.Segments) s.C1.Y += row * 10, s.End.Y += row * 10;
        waves.push_back(wave);
    }
    source.Glyphs = {{U'B', "B", 500, {Circle(300, 300, 200)}}, {U'Z', "zigzag", 500, {zigzag}}, {U'W', "waves", 500, waves}};
    importer::TImportOptions options;
    options.Above = 200;
    options.Tolerance = 0.5;
    importer::TImportReport report;
    auto font = importer::BuildShapeFont(source, options, report);
    EXPECT_GE(font->GetShapeIndex('B'), 0);
    EXPECT_EQ(font->GetShapeIndex('Z'), -1);
    for (int i = 0; i < font->Count(); ++i) EXPECT_LE(font->GetShape(i)->GlyphLength(), importer::kMaxShapeBytes);
    std::string warnings;
    for (const std::string& w : report.Warnings) warnings += w + "\n";
    EXPECT_NE(warnings.find("glyph 'zigzag' (U+005A) needs"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("left out"), std::string::npos) << warnings;
    if (font->GetShapeIndex('W') >= 0) EXPECT_NE(warnings.find("glyph 'waves' (U+0057) fits"), std::string::npos) << warnings;
    else EXPECT_NE(warnings.find("glyph 'waves' (U+0057) needs"), std::string::npos) << warnings;
}

// Each item of the arc codes within its bounds: the displacements and
// bulges of every code 12 and 13 a curve-heavy glyph gets.
TEST(ImportFit, ArcItemsStayWithinTheirBounds) {
    importer::TFittedGlyph glyph = importer::FitContours({Circle(900, 900, 880), Wave(1800, 600, 9)}, 0.14, 0.5);
    for (const auto& contour : glyph.Contours)
        for (const importer::TPiece& p : contour.Pieces) {
            EXPECT_LE(std::abs(p.Dx), 127);
            EXPECT_LE(std::abs(p.Dy), 127);
            EXPECT_LE(std::abs(p.Bulge), 127);
            EXPECT_TRUE(p.Dx != 0 || p.Dy != 0);
        }
    const std::vector<uint8_t> bytes = importer::EncodeShape(glyph, 300);
    shxfont::TShxFont font;
    auto shape = std::make_unique<shxfont::TShxShape>(&font, 65, static_cast<uint16_t>(bytes.size() + 1));
    shape->SetGlyphBytes(bytes.data(), bytes.size());
    font.Add(std::move(shape));
    double x = 0, y = 0;
    font.MeasureShape(0, x, y);  // the interpreter walks it to its end without an error
    // Arcs end on their circle, within rounding of the grid point.
    EXPECT_NEAR(x, 300, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);
}

TEST(ImportOptions, CharRanges) {
    importer::TCharRanges ranges;
    ASSERT_TRUE(importer::ParseCharRanges("32-126,0xA0-0xFF,U+4E2D,65", ranges));
    EXPECT_TRUE(ranges.Holds(U'A'));
    EXPECT_TRUE(ranges.Holds(0xE9));
    EXPECT_TRUE(ranges.Holds(0x4E2D));
    EXPECT_FALSE(ranges.Holds(0x4E2E));
    EXPECT_FALSE(ranges.Holds(0x7F));
    for (const char* bad : {"", "a-z", "10-5", "1,", "0x110000", "5-"}) EXPECT_FALSE(importer::ParseCharRanges(bad, ranges)) << bad;
}

// ---- sources made here ----

// A tiny TrueType (quadratic) or CFF (cubic) font made by fontTools: an
// 'O' ring, an 'I' bar, a space, and with ACjk the character U+4E2D as a
// box with a bar.
std::string MakeFont(const std::string& AName, bool ACff, bool ACjk = false) {
    const std::string path = FreshPath(AName);
    const std::string script = R"(
import sys
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.pens.t2CharStringPen import T2CharStringPen
cff = sys.argv[2] == '1'
cjk = sys.argv[3] == '1'
names = ['.notdef', 'space', 'O', 'I'] + (['uni4E2D'] if cjk else [])
def draw(pen, name):
    if name == 'O':
        pen.moveTo((550, 350)); pen.qCurveTo((550, 700), (300, 700)); pen.qCurveTo((50, 700), (50, 350))
        pen.qCurveTo((50, 0), (300, 0)); pen.qCurveTo((550, 0), (550, 350)); pen.closePath()
        pen.moveTo((450, 350)); pen.qCurveTo((450, 100), (300, 100)); pen.qCurveTo((150, 100), (150, 350))
        pen.qCurveTo((150, 600), (300, 600)); pen.qCurveTo((450, 600), (450, 350)); pen.closePath()
    elif name == 'I':
        pen.moveTo((100, 0)); pen.lineTo((200, 0)); pen.lineTo((200, 700)); pen.lineTo((100, 700)); pen.closePath()
    elif name == 'uni4E2D':
        pen.moveTo((100, 200)); pen.lineTo((900, 200)); pen.lineTo((900, 600)); pen.lineTo((100, 600)); pen.closePath()
        pen.moveTo((450, -100)); pen.lineTo((550, -100)); pen.lineTo((550, 800)); pen.lineTo((450, 800)); pen.closePath()
fb = FontBuilder(1000, isTTF=not cff)
fb.setupGlyphOrder(names)
cmap = {32: 'space', ord('O'): 'O', ord('I'): 'I'}
if cjk: cmap[0x4E2D] = 'uni4E2D'
fb.setupCharacterMap(cmap)
adv = {'.notdef': 500, 'space': 250, 'O': 600, 'I': 300, 'uni4E2D': 1000}
if cff:
    cs = {}
    for n in names:
        pen = T2CharStringPen(adv[n], None)
        if n == 'O':
            # the same ring in cubic pieces
            k = 0.5523
            pen.moveTo((550, 350)); pen.curveTo((550, 350 + k*350), (300 + k*250, 700), (300, 700))
            pen.curveTo((300 - k*250, 700), (50, 350 + k*350), (50, 350)); pen.curveTo((50, 350 - k*350), (300 - k*250, 0), (300, 0))
            pen.curveTo((300 + k*250, 0), (550, 350 - k*350), (550, 350)); pen.closePath()
            pen.moveTo((450, 350)); pen.curveTo((450, 350 - k*250), (300 + k*150, 100), (300, 100))
            pen.curveTo((300 - k*150, 100), (150, 350 - k*250), (150, 350)); pen.curveTo((150, 350 + k*250), (300 - k*150, 600), (300, 600))
            pen.curveTo((300 + k*150, 600), (450, 350 + k*250), (450, 350)); pen.closePath()
        else:
            draw(pen, n)
        cs[n] = pen.getCharString()
    fb.setupCFF('Tiny', {'FullName': 'Tiny'}, cs, {})
    lsb = {n: 0 for n in names}
else:
    glyphs = {}
    for n in names:
        pen = TTGlyphPen(None); draw(pen, n); glyphs[n] = pen.glyph()
    fb.setupGlyf(glyphs)
    lsb = {n: getattr(glyphs[n], 'xMin', 0) for n in names}
fb.setupHorizontalMetrics({n: (adv[n], lsb[n]) for n in names})
fb.setupHorizontalHeader(ascent=800, descent=-200)
fb.setupNameTable({'familyName': 'Tiny', 'styleName': 'Regular'})
fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200, sCapHeight=700, version=2)
fb.setupPost()
fb.save(sys.argv[1])
)";
    const TToolResult made = RunTool("/usr/bin/python3", {"-c", script, path, ACff ? "1" : "0", ACjk ? "1" : "0"});
    EXPECT_EQ(made.ExitCode, 0) << made.Err;
    return path;
}

std::unique_ptr<shxfont::TShxFont> LoadShx(const std::string& APath) {
    auto font = std::make_unique<shxfont::TShxFont>();
    font->LoadFromFile(APath, shxfont::TLoadOptions{true});
    return font;
}

// The shape and the source glyph, both ways within the tolerance (in
// shape units, with the grid's half diagonal as the least).
void ExpectFollows(shxfont::TShxFont& AFont, const importer::TSourceGlyph& AGlyph, double AScale, double ATolerance) {
    const auto strokes = Strokes(AFont, static_cast<uint16_t>(AGlyph.Char));
    ASSERT_EQ(strokes.empty(), AGlyph.Contours.empty()) << AGlyph.Name;
    std::vector<output::TPolyline> source;
    for (const TSourceContour& contour : AGlyph.Contours) {
        output::TPolyline line;
        for (const TPoint& p : SourcePoints(contour, AScale)) line.Points.push_back({p.X, p.Y});
        source.push_back(line);
        for (const TPoint& p : SourcePoints(contour, AScale)) EXPECT_LE(DistanceToStrokes(strokes, p), ATolerance) << AGlyph.Name;
    }
    for (const auto& line : strokes)
        for (const auto& p : line.Points) EXPECT_LE(DistanceToStrokes(source, {p.X, p.Y}), ATolerance) << AGlyph.Name;
}

TEST(ImportSources, TrueTypeAndCffBecomeShapesFonts) {
    for (bool cff : {false, true}) {
        const std::string ttf = MakeFont(cff ? "tiny.otf" : "tiny.ttf", cff);
        const std::string out = FreshPath(cff ? "tiny-cff.shx" : "tiny.shx");
        const TCliResult run = RunCli({"import", ttf, out, "--above", "70"});
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_NE(run.Out.find("shapes font of 3 glyphs, Above 70, Below 20"), std::string::npos) << run.Out;
        auto font = LoadShx(out);
        EXPECT_EQ(font->FontKind(), shxfont::fkShpFont);
        EXPECT_EQ(font->FontName(), u"Tiny");
        EXPECT_EQ(font->Above(), 70);
        EXPECT_EQ(font->Below(), 20);
        const importer::TSourceFont source = importer::ReadOutlineFont(ttf, {});
        ASSERT_EQ(source.Glyphs.size(), 3u);
        for (const auto& glyph : source.Glyphs) ExpectFollows(*font, glyph, 0.1, 1.0 * 1.01);
        double end = 0;
        const auto bar = Strokes(*font, 'I', &end);
        EXPECT_EQ(end, 30);
        ASSERT_EQ(bar.size(), 1u);
        EXPECT_EQ(bar[0].Points.front().X, bar[0].Points.back().X);  // closed outline
        Strokes(*font, ' ', &end);
        EXPECT_EQ(end, 25);
    }
}

// The big font: two-byte numbers of the code page, its lead bytes as the
// ranges, every record found through the hash-placed index.
TEST(ImportSources, BigFontInACodePage) {
    const std::string ttf = MakeFont("tiny-cjk.ttf", false, true);
    const std::string out = FreshPath("tiny-cjk.shx");
    const TCliResult run = RunCli({"import", ttf, out, "--kind", "bigfont", "--encoding", "CP936"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    auto font = LoadShx(out);
    EXPECT_EQ(font->FontKind(), shxfont::fkBigFont);
    EXPECT_GE(font->GetShapeIndex(0xD6D0), 0);  // U+4E2D in CP936
    EXPECT_GE(font->GetShapeIndex('O'), 0);
    ASSERT_FALSE(font->EscapeRanges().empty());
    EXPECT_TRUE(font->IsLeadByte(0xD6));
    EXPECT_FALSE(font->IsLeadByte('O'));
    EXPECT_GT(font->IndexSize(), font->Count());
    EXPECT_EQ(RunCli({"import", ttf, out, "--kind", "bigfont"}).Status, 2);
}

TEST(ImportSources, CharsChooseTheKind) {
    const std::string ttf = MakeFont("tiny-kinds.ttf", false, true);
    const std::string out = FreshPath("kinds.shx");
    // With U+4E2D the font has a character Windows-1252 lacks: a Unicode font.
    ASSERT_EQ(RunCli({"import", ttf, out}).Status, 0);
    EXPECT_EQ(LoadShx(out)->FontKind(), shxfont::fkUniFont);
    EXPECT_GE(LoadShx(out)->GetShapeIndex(0x4E2D), 0);
    ASSERT_EQ(RunCli({"import", ttf, out, "--chars", "32-126"}).Status, 0);
    EXPECT_EQ(LoadShx(out)->FontKind(), shxfont::fkShpFont);
    const TCliResult shapes = RunCli({"import", ttf, out, "--kind", "shapes"});
    ASSERT_EQ(shapes.Status, 0);
    EXPECT_NE(shapes.Err.find("1 characters are not in CP1252: left out"), std::string::npos) << shapes.Err;
}

// A UFO source: cubic and quadratic contours, an open contour that stays
// a stroke, and a component drawn in.
TEST(ImportSources, UfoWithOpenContoursAndComponents) {
    const fs::path ufo = FreshPath("hand.ufo");
    WriteText(ufo / "metainfo.plist", R"(<?xml version="1.0"?><plist version="1.0"><dict><key>formatVersion</key><integer>3</integer></dict></plist>)");
    WriteText(ufo / "fontinfo.plist", R"(<?xml version="1.0"?><plist version="1.0"><dict>
<key>familyName</key><string>Hand</string><key>unitsPerEm</key><integer>1000</integer>
<key>capHeight</key><integer>700</integer><key>descender</key><integer>-250</integer></dict></plist>)");
    WriteText(ufo / "glyphs/contents.plist", R"(<?xml version="1.0"?><plist version="1.0"><dict>
<key>L</key><string>L_.glif</string><key>C</key><string>C_.glif</string><key>dot</key><string>dot.glif</string>
<key>evil</key><string>../../escape.glif</string></dict></plist>)");
    WriteText(ufo / "glyphs/L_.glif", R"(<?xml version="1.0"?><glyph name="L" format="2"><advance width="400"/><unicode hex="004C"/>
<outline><contour><point x="100" y="700" type="move"/><point x="100" y="0" type="line"/><point x="400" y="0" type="line"/></contour>
<component base="dot" xOffset="300" yOffset="600"/></outline></glyph>)");
    WriteText(ufo / "glyphs/C_.glif", R"(<?xml version="1.0"?><glyph name="C" format="2"><advance width="600"/><unicode hex="0043"/>
<outline><contour><point x="500" y="600" type="move"/><point x="400" y="700"/><point x="100" y="700"/><point x="100" y="350" type="curve"/>
<point x="100" y="0"/><point x="500" y="0" type="qcurve"/></contour></outline></glyph>)");
    WriteText(ufo / "glyphs/dot.glif", R"(<?xml version="1.0"?><glyph name="dot" format="2"><advance width="100"/>
<outline><contour><point x="0" y="0" type="line"/><point x="50" y="0" type="line"/><point x="50" y="50" type="line"/></contour></outline></glyph>)");
    const std::string out = FreshPath("hand.shx");
    const TCliResult run = RunCli({"import", ufo.string(), out, "--above", "70"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    auto font = LoadShx(out);
    EXPECT_EQ(font->FontName(), u"Hand");
    EXPECT_EQ(font->Count(), 2);  // the component-only glyph has no character
    const auto l = Strokes(*font, 'L');
    ASSERT_EQ(l.size(), 2u);
    // The open stroke: from (10, 70) down and right, not back.
    EXPECT_EQ(l[0].Points.front().X, 10);
    EXPECT_EQ(l[0].Points.front().Y, 70);
    EXPECT_EQ(l[0].Points.back().X, 40);
    EXPECT_EQ(l[0].Points.back().Y, 0);
    // The component's triangle, moved and closed.
    EXPECT_EQ(l[1].Points.front().X, 30);
    EXPECT_EQ(l[1].Points.front().Y, 60);
    EXPECT_EQ(l[1].Points.back().X, 30);
    EXPECT_EQ(l[1].Points.back().Y, 60);
    const auto c = Strokes(*font, 'C');
    ASSERT_EQ(c.size(), 1u);
    EXPECT_NEAR(c[0].Points.back().X, 50, 1e-9);
    EXPECT_NEAR(c[0].Points.back().Y, 0, 1e-9);
}

// An SVG font like the single-line fonts of engravers: open strokes in
// font units, Y up, with the font's default advance.
TEST(ImportSources, SvgFontOfStrokes) {
    const std::string svg = R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg"><defs>
<font id="f" horiz-adv-x="500"><font-face font-family="Strokes" units-per-em="1000" ascent="800" descent="-200" cap-height="500"/>
<missing-glyph/><glyph unicode="V" glyph-name="V" d="M0 500L250 0L500 500"/>
<glyph unicode="o" glyph-name="o" horiz-adv-x="400" d="M200 0A150 150 0 1 1 200 300A150 150 0 1 1 200 0Z"/>
<glyph unicode="fi" d="M0 0L1 1"/></font></defs></svg>)";
    const importer::TSourceFont font = importer::ParseSvgFont(svg, "strokes.svg", {});
    ASSERT_EQ(font.Glyphs.size(), 2u);  // the ligature stands for no one character
    EXPECT_EQ(font.Family, "Strokes");
    EXPECT_EQ(font.Glyphs[0].Advance, 500);
    EXPECT_EQ(font.Glyphs[1].Advance, 400);
    importer::TImportOptions options;
    options.Above = 50;
    importer::TImportReport report;
    auto shapes = importer::BuildShapeFont(font, options, report);
    const auto v = Strokes(*shapes, 'V');
    ASSERT_EQ(v.size(), 1u);
    ASSERT_EQ(v[0].Points.size(), 3u);
    EXPECT_EQ(v[0].Points[1].X, 25);
    EXPECT_EQ(v[0].Points[1].Y, 0);
    const auto o = Strokes(*shapes, 'o');
    ASSERT_FALSE(o.empty());
    for (const auto& p : o[0].Points) EXPECT_NEAR(std::hypot(p.X - 20, p.Y - 15), 15, 1.0);
    EXPECT_THROW(importer::ParseSvgFont("<svg><font><glyph unicode='x' d='M0 0L'/></font></svg>", "bad.svg", {}),
                 importer::EImportError);
    EXPECT_THROW(importer::ParseSvgFont("<svg", "bad.svg", {}), importer::EImportError);
}

TEST(ImportCli, RefusalsAreNamed) {
    const std::string out = FreshPath("never.shx");
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"import", "/nonexistent/font.ttf", out}, "cannot be opened"},
        {{"import", "a.ttf", out, "--kind", "odd"}, "--kind takes shapes, unifont or bigfont"},
        {{"import", "a.ttf", out, "--above", "0"}, "--above takes shape units, 1 to 255"},
        {{"import", "a.ttf", out, "--tolerance", "-1"}, "--tolerance takes font units"},
        {{"import", "a.ttf", out, "--chars", "z"}, "--chars takes"},
        {{"import", "a.ttf", out, "--bogus", "1"}, "unknown option '--bogus'"},
        {{"import", "a.ttf"}, "import takes FONT and OUT.shx or OUT.shp"},
    };
    for (const auto& [args, message] : cases) {
        const TCliResult run = RunCli(args);
        EXPECT_NE(run.Status, 0) << args[2];
        EXPECT_NE(run.Err.find(message), std::string::npos) << run.Err;
    }
    EXPECT_FALSE(fs::exists(out));
}

// ---- round trips ----

// The strokes of every glyph of an SVG font that convert wrote, by
// character, as point lists.
// AAscent is the font's ascent: Above in its units.
std::map<char32_t, std::vector<std::vector<TPoint>>> SvgStrokes(const std::string& APath, double& AUnitsPerEm,
                                                                std::map<char32_t, double>& AAdvances) {
    const importer::TSourceFont font = importer::ReadSvgFont(APath, {});
    AUnitsPerEm = font.Ascender;
    std::map<char32_t, std::vector<std::vector<TPoint>>> strokes;
    for (const auto& glyph : font.Glyphs) {
        AAdvances[glyph.Char] = glyph.Advance;
        for (const auto& contour : glyph.Contours) {
            std::vector<TPoint> points{contour.Start};
            for (const auto& s : contour.Segments) points.push_back(s.End);
            strokes[glyph.Char].push_back(points);
        }
    }
    return strokes;
}

// A shape font with lines and arcs, the sample of the round trips.
std::string SampleFont() {
    return WriteTempFile("import-sample.shx",
                         BuildShx(TLayout::Shapes11,
                                  {HeaderShape("Sample", {20, 6, 0, 0}),
                                   Shape('A', "", {0x1, 0x8, 6, 20, 0x8, 6, -20 & 0xFF, 0x2, 0x8, -9 & 0xFF, 8, 0x1, 0x60, 0x2, 0x8, 5, -8 & 0xFF, 0}),
                                   Shape('o', "", {0x2, 0x8, 8, 0, 0x1, 0x0C, 0, 10, 127, 0x0C, 0, -10 & 0xFF, 127, 0x2, 0x8, 6, 0, 0}),
                                   Shape('.', "", {0x2, 0x42, 0x1, 0x0F, 0x2, 0x42, 0})}));
}

// convert --single-line writes an SVG font of strokes; importing it on
// the same grid gives the same strokes back: lines point for point, the
// points of arcs (which the font drew off the grid) within half a grid
// diagonal.
TEST(ImportRoundTrip, SingleLineSvgGivesTheSameStrokes) {
    const std::string first = FreshPath("sample.svg"), shx = FreshPath("sample-back.shx"), second = FreshPath("sample-back.svg");
    ASSERT_EQ(RunCli({"convert", SampleFont(), first, "--single-line", "--smoothness", "8"}).Status, 0);
    const TCliResult run = RunCli({"import", first, shx, "--above", "20"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    ASSERT_EQ(RunCli({"convert", shx, second, "--single-line", "--smoothness", "8"}).Status, 0);
    double emA = 0, emB = 0;
    std::map<char32_t, double> advA, advB;
    const auto a = SvgStrokes(first, emA, advA), b = SvgStrokes(second, emB, advB);
    EXPECT_EQ(emA, emB);
    EXPECT_EQ(advA, advB);
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [c, strokes] : a) {
        ASSERT_TRUE(b.count(c)) << static_cast<int>(c);
        ASSERT_EQ(b.at(c).size(), strokes.size()) << static_cast<int>(c);
        for (size_t i = 0; i < strokes.size(); ++i) {
            if (c != U'o') {
                EXPECT_EQ(b.at(c)[i], strokes[i]) << static_cast<int>(c) << " stroke " << i;
                continue;
            }
            ASSERT_EQ(b.at(c)[i].size(), strokes[i].size());
            const double unit = emA / 20;  // font units per shape unit
            for (size_t k = 0; k < strokes[i].size(); ++k)
                EXPECT_LE(std::hypot(b.at(c)[i][k].X - strokes[i][k].X, b.at(c)[i][k].Y - strokes[i][k].Y), 0.71 * unit);
        }
    }
}

// convert to TrueType (single-line: strokes out and back), import, and
// convert again: every glyph within the tolerance of the first, the
// advances equal (no bearing added, so that the glyphs start where they did).
TEST(ImportRoundTrip, TrueTypeOfASampleComesBackWithinTheTolerance) {
    const std::string ttf = FreshPath("sample.ttf"), shx = FreshPath("sample-ttf.shx");
    const std::string first = FreshPath("sample-first.svg"), second = FreshPath("sample-second.svg");
    const TCliResult made = RunCli({"convert", SampleFont(), ttf, "--single-line", "--smoothness", "64", "--bearing", "0"});
    if (made.Status != 0) GTEST_SKIP() << "convert to .ttf failed (fontmake): " << made.Err;
    const TCliResult run = RunCli({"import", ttf, shx, "--tolerance", "10"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    ASSERT_EQ(RunCli({"convert", SampleFont(), first, "--single-line", "--smoothness", "64"}).Status, 0);
    ASSERT_EQ(RunCli({"convert", shx, second, "--single-line", "--smoothness", "64"}).Status, 0);
    double ascentA = 0, emB = 0;
    std::map<char32_t, double> advA, advB;
    const auto a = SvgStrokes(first, ascentA, advA), b = SvgStrokes(second, emB, advB);
    // Both in units of the height the import made Above: the TrueType
    // font's capitals (in the units the first SVG font shares with it),
    // and the second font's Above (its ascent).
    const double emA = importer::ReadOutlineFont(ttf, {}).CapHeight;
    std::smatch above;
    ASSERT_TRUE(std::regex_search(run.Out, above, std::regex("Above ([0-9]+)"))) << run.Out;
    const double aboveB = std::stod(above[1]);
    const double tolerance = 10.0 / emA * 1.02;
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [c, strokes] : a) {
        ASSERT_TRUE(b.count(c));
        EXPECT_NEAR(advA[c] / emA, advB[c] / emB, 0.5 / aboveB + 1e-9) << static_cast<int>(c);
        auto distance = [](const std::vector<std::vector<TPoint>>& AFrom, double AFromEm,
                           const std::vector<std::vector<TPoint>>& ATo, double AToEm) {
            std::vector<output::TPolyline> to;
            for (const auto& s : ATo) {
                output::TPolyline line;
                for (const TPoint& p : s) line.Points.push_back({p.X / AToEm, p.Y / AToEm});
                to.push_back(line);
            }
            double worst = 0;
            for (const auto& s : AFrom)
                for (const TPoint& p : s) worst = std::max(worst, DistanceToStrokes(to, {p.X / AFromEm, p.Y / AFromEm}));
            return worst;
        };
        EXPECT_LE(distance(strokes, emA, b.at(c), emB), tolerance) << static_cast<int>(c);
        EXPECT_LE(distance(b.at(c), emB, strokes, emA), tolerance) << static_cast<int>(c);
    }
}

// DejaVu Sans imports whole, and the check of the result finds no fault.
TEST(ImportRoundTrip, DejaVuSansImportsWholeAndChecks) {
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!fs::exists(dejavu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    const std::string out = FreshPath("dejavu.shx");
    const TCliResult run = RunCli({"import", dejavu, out});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("Unicode font of"), std::string::npos) << run.Out;
    // Every character of the map below U+10000 is there, none left out for its size.
    EXPECT_EQ(run.Err.find("needs"), std::string::npos) << run.Err;
    auto font = LoadShx(out);
    EXPECT_GT(font->Count(), 3000);
    const TCliResult check = RunCli({"check", out});
    EXPECT_EQ(check.Status, 0) << check.Out << check.Err;
    EXPECT_NE(check.Out.find(" 0 faults"), std::string::npos) << check.Out.substr(0, 400);
}

// ezdxf's shape-file reader reads the imported font, where it is installed.
TEST(ImportPeers, EzdxfReadsTheShapes) {
    // The reader moved from ezdxf.shapefile (0.18) to ezdxf.fonts.shapefile.
    const std::string reader = "try:\n    from ezdxf.fonts import shapefile\nexcept ImportError:\n"
                               "    from ezdxf import shapefile\n";
    const TToolResult has = RunTool("/usr/bin/python3", {"-c", reader});
    if (has.ExitCode != 0) GTEST_SKIP() << "ezdxf has no shape-file reader here";
    const std::string ttf = MakeFont("tiny-ezdxf.ttf", false);
    const std::string out = FreshPath("tiny-ezdxf.shx");
    ASSERT_EQ(RunCli({"import", ttf, out, "--above", "70"}).Status, 0);
    const TToolResult read = RunTool("/usr/bin/python3",
                                     {"-c",
                                      "import sys\n" + reader +
                                      "f = shapefile.readfile(sys.argv[1])\n"
                                      // ezdxf 0.18 leaves a shapes font's name empty (bytes).
                                      "name = f.name if isinstance(f.name, str) else bytes(f.name).decode()\n"
                                      "print(name in ('Tiny', ''), f.above, f.below, sorted(f.shapes.keys()))\n"
                                      "for number in sorted(f.shapes.keys()): f.render_shape(number)\n",
                                      out});
    EXPECT_EQ(read.ExitCode, 0) << read.Err;
    EXPECT_EQ(read.Out, "True 70 20 [32, 73, 79]\n");
}

}  // namespace
