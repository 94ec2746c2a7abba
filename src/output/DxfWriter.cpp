#include "DxfWriter.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "FontMetrics.h"

namespace output {

namespace {

// Builds the file's text. Every object has a handle of its own, numbered
// from 1, which readers use to tie a polyline's vertices and end to it.
class TDxfBuilder {
public:
    void Group(int ACode, const std::string& AValue) {
        FOut += std::to_string(ACode);
        FOut += "\r\n";
        FOut += AValue;
        FOut += "\r\n";
    }
    // An object's start: its type, its handle and, for entities, its layer.
    void Object(const char* AType, const std::string& ALayer = "0") {
        Group(0, AType);
        char handle[16];
        std::snprintf(handle, sizeof handle, "%X", FNextHandle++);
        Group(5, handle);
        if (!ALayer.empty()) Group(8, ALayer);
    }
    void Point(double AX, double AY) {
        Group(10, FormatNumber(AX));
        Group(20, FormatNumber(AY));
        Group(30, "0");
    }
    void BeginSection(const char* AName) {
        Group(0, "SECTION");
        Group(2, AName);
    }
    void EndSection() { Group(0, "ENDSEC"); }

    // The line type and the layers: "0" and those named.
    void Tables(const std::vector<std::string>& ALayers) {
        BeginSection("TABLES");
        BeginTable("LTYPE", 1);
        Object("LTYPE", "");
        Group(2, "CONTINUOUS");
        Group(70, "0");
        Group(3, "Solid line");
        Group(72, "65");
        Group(73, "0");
        Group(40, "0");
        Group(0, "ENDTAB");
        BeginTable("LAYER", ALayers.size() + 1);
        Layer("0");
        for (const std::string& layer : ALayers) Layer(layer);
        Group(0, "ENDTAB");
        EndSection();
    }

    // The polyline's points moved by (ADx, ADy).
    void Polyline(const TPolyline& ALine, const std::string& ALayer = "0", double ADx = 0, double ADy = 0) {
        Object("POLYLINE", ALayer);
        Group(66, "1");
        Point(0, 0);
        Group(70, "0");
        for (size_t i = 0; i < ALine.Points.size(); ++i) {
            Object("VERTEX", ALayer);
            Point(ALine.Points[i].X + ADx, ALine.Points[i].Y + ADy);
            // A vertex's bulge bends the segment that starts there: the
            // tangent of a quarter of its turn.
            if (i + 1 < ALine.Points.size() && !ALine.Turns.empty() && ALine.Turns[i] != 0)
                Group(42, FormatNumber(std::tan(ALine.Turns[i] / 4)));
        }
        Object("SEQEND", ALayer);
    }

    // The header comes last to be built, when the handles are all known.
    std::string Finish() {
        Group(0, "EOF");
        std::string header;
        std::swap(header, FOut);
        BeginSection("HEADER");
        Group(9, "$ACADVER");
        Group(1, "AC1009");
        char seed[16];
        std::snprintf(seed, sizeof seed, "%X", FNextHandle);
        Group(9, "$HANDSEED");
        Group(5, seed);
        Group(9, "$INSUNITS");  // millimetres
        Group(70, "4");
        Group(9, "$MEASUREMENT");  // metric
        Group(70, "1");
        EndSection();
        return FOut + header;
    }

private:
    void BeginTable(const char* AName, size_t ACount) {
        Group(0, "TABLE");
        Group(2, AName);
        Group(70, std::to_string(ACount));
    }
    void Layer(const std::string& AName) {
        Object("LAYER", "");
        Group(2, AName);
        Group(70, "0");
        Group(62, "7");
        Group(6, "CONTINUOUS");
    }

    std::string FOut;
    unsigned FNextHandle = 1;
};

// Each glyph's layer, named by its shape number. A font and its big font
// may both have a shape of one number: the later glyph's layer takes a
// count after the number, as a layer table names each layer once.
std::vector<std::string> LayerNames(const std::vector<TGlyph>& AGlyphs) {
    std::vector<std::string> layers;
    std::set<std::string> taken;
    for (const TGlyph& glyph : AGlyphs) {
        const std::string base = "SHAPE_" + std::to_string(glyph.Number);
        std::string name = base;
        for (int n = 2; !taken.insert(name).second; ++n) name = base + "_" + std::to_string(n);
        layers.push_back(name);
    }
    return layers;
}

}  // namespace

std::string DxfGlyphsText(const std::vector<TGlyph>& AGlyphs, double ACellWidth, double ACellHeight) {
    const std::vector<std::string> layers = LayerNames(AGlyphs);
    TDxfBuilder dxf;
    dxf.Tables(layers);
    dxf.BeginSection("ENTITIES");
    for (size_t i = 0; i < AGlyphs.size(); ++i) {
        const double x = static_cast<double>(i % 16) * ACellWidth, y = -static_cast<double>(i / 16) * ACellHeight;
        dxf.Object("POINT", layers[i]);
        dxf.Point(x, y);
        for (const TPolyline& line : AGlyphs[i].Lines) dxf.Polyline(line, layers[i], x, y);
    }
    dxf.EndSection();
    return dxf.Finish();
}

std::string DxfPolylinesText(const std::vector<TPolyline>& ALines) {
    TDxfBuilder dxf;
    dxf.Tables({});
    dxf.BeginSection("ENTITIES");
    for (const TPolyline& line : ALines) dxf.Polyline(line);
    dxf.EndSection();
    return dxf.Finish();
}

}  // namespace output
