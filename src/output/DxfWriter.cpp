#include "DxfWriter.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "FontMetrics.h"

namespace output {

namespace {

// Writes the file's text in pieces. Every object has a handle of its own,
// numbered from 1, which readers use to tie a polyline's vertices and end
// to it. The header, which comes first, names the next free handle: a
// first pass of the same writer counts the handles and writes nothing.
class TDxfBuilder {
public:
    explicit TDxfBuilder(const shxfont::TByteSink* ASink) : FSink(ASink) {}
    ~TDxfBuilder() = default;

    void Group(int ACode, const std::string& AValue) {
        if (!FSink) return;
        FOut += std::to_string(ACode);
        FOut += "\r\n";
        FOut += AValue;
        FOut += "\r\n";
        if (FOut.size() >= kPiece) Flush();
    }
    // An object's start: its type, its handle and, for entities, its layer.
    void Object(const char* AType, const char* ALayer = "0") {
        const unsigned handle = FNextHandle++;
        if (!FSink) return;
        Group(0, AType);
        char text[16];
        std::snprintf(text, sizeof text, "%X", handle);
        Group(5, text);
        if (*ALayer) Group(8, ALayer);
    }
    void Point(double AX, double AY, int ACode = 10) {
        if (!FSink) return;
        Group(ACode, FormatNumber(AX));
        Group(ACode + 10, FormatNumber(AY));
        Group(ACode + 20, "0");
    }
    void BeginSection(const char* AName) {
        Group(0, "SECTION");
        Group(2, AName);
    }
    void EndSection() { Group(0, "ENDSEC"); }

    void Header(unsigned AHandSeed) {
        BeginSection("HEADER");
        Group(9, "$ACADVER");
        Group(1, "AC1009");
        char seed[16];
        std::snprintf(seed, sizeof seed, "%X", AHandSeed);
        Group(9, "$HANDSEED");
        Group(5, seed);
        Group(9, "$INSUNITS");  // millimetres
        Group(70, "4");
        Group(9, "$MEASUREMENT");  // metric
        Group(70, "1");
        EndSection();
    }

    // The line type, layer 0 and the text style of the numbers.
    void Tables() {
        BeginSection("TABLES");
        BeginTable("LTYPE");
        Object("LTYPE", "");
        Group(2, "CONTINUOUS");
        Group(70, "0");
        Group(3, "Solid line");
        Group(72, "65");
        Group(73, "0");
        Group(40, "0");
        Group(0, "ENDTAB");
        BeginTable("LAYER");
        Object("LAYER", "");
        Group(2, "0");
        Group(70, "0");
        Group(62, "7");
        Group(6, "CONTINUOUS");
        Group(0, "ENDTAB");
        BeginTable("STYLE");
        Object("STYLE", "");
        Group(2, "STANDARD");
        Group(70, "0");
        Group(40, "0");
        Group(41, "1");
        Group(50, "0");
        Group(71, "0");
        Group(42, "2.5");
        Group(3, "txt");
        Group(4, "");
        Group(0, "ENDTAB");
        EndSection();
    }

    // The polyline's points moved by (ADx, ADy).
    void Polyline(const TPolyline& ALine, double ADx = 0, double ADy = 0) {
        Object("POLYLINE");
        Group(66, "1");
        Point(0, 0);
        Group(70, "0");
        for (size_t i = 0; i < ALine.Points.size(); ++i) {
            Object("VERTEX");
            Point(ALine.Points[i].X + ADx, ALine.Points[i].Y + ADy);
            // A vertex's bulge bends the segment that starts there: the
            // tangent of a quarter of its turn.
            if (FSink && i + 1 < ALine.Points.size() && !ALine.Turns.empty() && ALine.Turns[i] != 0)
                Group(42, FormatNumber(std::tan(ALine.Turns[i] / 4)));
        }
        Object("SEQEND");
    }

    void Finish() {
        Group(0, "EOF");
        Flush();
    }
    unsigned NextHandle() const { return FNextHandle; }

private:
    static constexpr size_t kPiece = 1 << 16;

    void BeginTable(const char* AName) {
        Group(0, "TABLE");
        Group(2, AName);
        Group(70, "1");
    }
    void Flush() {
        if (FSink && !FOut.empty()) (*FSink)(FOut);
        FOut.clear();
    }

    const shxfont::TByteSink* FSink;  // null: handles are counted only
    std::string FOut;
    unsigned FNextHandle = 1;
};

// Each glyph's block, named by its shape number. A font and its big font
// may both have a shape of one number: the later glyph's block takes a
// count after the number, as a drawing names each block once.
std::vector<std::string> BlockNames(const std::vector<TGlyph>& AGlyphs) {
    std::vector<std::string> blocks;
    std::set<std::string> taken;
    for (const TGlyph& glyph : AGlyphs) {
        const std::string base = "SHAPE_" + std::to_string(glyph.Number);
        std::string name = base;
        for (int n = 2; !taken.insert(name).second; ++n) name = base + "_" + std::to_string(n);
        blocks.push_back(name);
    }
    return blocks;
}

void GlyphsBody(TDxfBuilder& ADxf, const std::vector<TGlyph>& AGlyphs, const std::vector<std::string>& ABlocks,
                const TDxfGrid& AGrid) {
    ADxf.Tables();
    ADxf.BeginSection("BLOCKS");
    for (size_t i = 0; i < AGlyphs.size(); ++i) {
        ADxf.Object("BLOCK");
        ADxf.Group(2, ABlocks[i]);
        ADxf.Group(70, "0");
        ADxf.Point(0, 0);
        ADxf.Group(3, ABlocks[i]);
        for (const TPolyline& line : AGlyphs[i].Lines) ADxf.Polyline(line);
        ADxf.Object("ENDBLK");
    }
    ADxf.EndSection();
    ADxf.BeginSection("ENTITIES");
    for (size_t i = 0; i < AGlyphs.size(); ++i) {
        const double x = static_cast<double>(i % 16) * AGrid.CellWidth, y = -static_cast<double>(i / 16) * AGrid.CellHeight;
        ADxf.Object("INSERT");
        ADxf.Group(2, ABlocks[i]);
        ADxf.Point(x, y);
        ADxf.Object("TEXT");
        ADxf.Point(x, y - AGrid.LabelDrop);
        ADxf.Group(40, FormatNumber(AGrid.LabelHeight));
        ADxf.Group(1, std::to_string(AGlyphs[i].Number));
    }
    ADxf.EndSection();
}

void PolylinesBody(TDxfBuilder& ADxf, const std::vector<TPolyline>& ALines) {
    ADxf.Tables();
    ADxf.BeginSection("ENTITIES");
    for (const TPolyline& line : ALines) ADxf.Polyline(line);
    ADxf.EndSection();
}

// Counts the handles, then writes the header and the body.
template <typename TBody>
void WriteDxf(const shxfont::TByteSink& ASink, const TBody& ABody) {
    TDxfBuilder counting(nullptr);
    ABody(counting);
    TDxfBuilder dxf(&ASink);
    dxf.Header(counting.NextHandle());
    ABody(dxf);
    dxf.Finish();
}

}  // namespace

void WriteDxfGlyphs(const shxfont::TByteSink& ASink, const std::vector<TGlyph>& AGlyphs, const TDxfGrid& AGrid) {
    const std::vector<std::string> blocks = BlockNames(AGlyphs);
    WriteDxf(ASink, [&](TDxfBuilder& ADxf) { GlyphsBody(ADxf, AGlyphs, blocks, AGrid); });
}

void WriteDxfPolylines(const shxfont::TByteSink& ASink, const std::vector<TPolyline>& ALines) {
    WriteDxf(ASink, [&](TDxfBuilder& ADxf) { PolylinesBody(ADxf, ALines); });
}

}  // namespace output
