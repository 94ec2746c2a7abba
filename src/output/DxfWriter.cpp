#include "DxfWriter.h"

#include "FontMetrics.h"

namespace output {

namespace {

// One group: its code on a line, its value on the next.
void Group(std::string& AOut, int ACode, const std::string& AValue) {
    AOut += std::to_string(ACode);
    AOut += "\r\n";
    AOut += AValue;
    AOut += "\r\n";
}

void Point(std::string& AOut, double AX, double AY) {
    Group(AOut, 10, FormatNumber(AX));
    Group(AOut, 20, FormatNumber(AY));
    Group(AOut, 30, "0");
}

void Header(std::string& AOut) {
    Group(AOut, 0, "SECTION");
    Group(AOut, 2, "HEADER");
    Group(AOut, 9, "$ACADVER");
    Group(AOut, 1, "AC1009");
    Group(AOut, 9, "$INSUNITS");  // millimetres
    Group(AOut, 70, "4");
    Group(AOut, 9, "$MEASUREMENT");  // metric
    Group(AOut, 70, "1");
    Group(AOut, 0, "ENDSEC");
}

void Table(std::string& AOut, const std::string& AName, const std::string& AEntry) {
    Group(AOut, 0, "TABLE");
    Group(AOut, 2, AName);
    Group(AOut, 70, "1");
    AOut += AEntry;
    Group(AOut, 0, "ENDTAB");
}

void Tables(std::string& AOut) {
    Group(AOut, 0, "SECTION");
    Group(AOut, 2, "TABLES");
    std::string ltype;
    Group(ltype, 0, "LTYPE");
    Group(ltype, 2, "CONTINUOUS");
    Group(ltype, 70, "0");
    Group(ltype, 3, "Solid line");
    Group(ltype, 72, "65");
    Group(ltype, 73, "0");
    Group(ltype, 40, "0");
    Table(AOut, "LTYPE", ltype);
    std::string layer;
    Group(layer, 0, "LAYER");
    Group(layer, 2, "0");
    Group(layer, 70, "0");
    Group(layer, 62, "7");
    Group(layer, 6, "CONTINUOUS");
    Table(AOut, "LAYER", layer);
    Group(AOut, 0, "ENDSEC");
}

void Polyline(std::string& AOut, const TPolyline& ALine) {
    Group(AOut, 0, "POLYLINE");
    Group(AOut, 8, "0");
    Group(AOut, 66, "1");
    Point(AOut, 0, 0);
    Group(AOut, 70, "0");
    for (const TPointD& p : ALine.Points) {
        Group(AOut, 0, "VERTEX");
        Group(AOut, 8, "0");
        Point(AOut, p.X, p.Y);
    }
    Group(AOut, 0, "SEQEND");
    Group(AOut, 8, "0");
}

std::string BlockName(const TGlyph& AGlyph) { return "SHAPE_" + std::to_string(AGlyph.Number); }

}  // namespace

std::string DxfGlyphsText(const std::vector<TGlyph>& AGlyphs, double ACellWidth, double ACellHeight) {
    std::string out;
    Header(out);
    Tables(out);
    Group(out, 0, "SECTION");
    Group(out, 2, "BLOCKS");
    for (const TGlyph& glyph : AGlyphs) {
        Group(out, 0, "BLOCK");
        Group(out, 8, "0");
        Group(out, 2, BlockName(glyph));
        Group(out, 70, "0");
        Point(out, 0, 0);
        Group(out, 3, BlockName(glyph));
        for (const TPolyline& line : glyph.Lines) Polyline(out, line);
        Group(out, 0, "ENDBLK");
        Group(out, 8, "0");
    }
    Group(out, 0, "ENDSEC");
    Group(out, 0, "SECTION");
    Group(out, 2, "ENTITIES");
    for (size_t i = 0; i < AGlyphs.size(); ++i) {
        Group(out, 0, "INSERT");
        Group(out, 8, "0");
        Group(out, 2, BlockName(AGlyphs[i]));
        Point(out, static_cast<double>(i % 16) * ACellWidth, -static_cast<double>(i / 16) * ACellHeight);
    }
    Group(out, 0, "ENDSEC");
    Group(out, 0, "EOF");
    return out;
}

std::string DxfPolylinesText(const std::vector<TPolyline>& ALines) {
    std::string out;
    Header(out);
    Tables(out);
    Group(out, 0, "SECTION");
    Group(out, 2, "ENTITIES");
    for (const TPolyline& line : ALines) Polyline(out, line);
    Group(out, 0, "ENDSEC");
    Group(out, 0, "EOF");
    return out;
}

}  // namespace output
