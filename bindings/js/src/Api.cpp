// The WebAssembly side of the npm package: plain C calls over the shared
// binding. A call that fails returns 0 (or null) and keeps the library's
// message for vm_error, which the JavaScript side throws as an Error.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <string>

#include "FontBinding.h"

using vellumark::TFont;

namespace {

std::string Error;
// The last drawing, until the JavaScript side has copied its arrays.
vellumark::TAllDrawings Result;
std::string Text;
// The last styled text's metrics: ink Xmin, Ymin, Xmax, Ymax, whether
// there is ink, start X, Y, end X, Y, advance X, Y, height, width factor.
double Metrics[13];

template <typename TCall>
int Guard(TCall&& ACall) {
    try {
        ACall();
        return 1;
    } catch (const std::exception& e) {
        Error = e.what();
    } catch (...) {
        Error = "Unknown failure";
    }
    return 0;
}

void Escape(std::string& AOut, const std::string& AText) {
    AOut += '"';
    for (const char c : AText) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            AOut += '\\';
            AOut += c;
        } else if (b < 0x20) {
            static const char kHex[] = "0123456789abcdef";
            AOut += "\\u00";
            AOut += kHex[b >> 4];
            AOut += kHex[b & 15];
        } else {
            AOut += c;
        }
    }
    AOut += '"';
}

// One drawing as the result, the glyph arrays empty.
void Keep(vellumark::TDrawing&& ADrawing) {
    Result = {};
    Result.Lines = std::move(ADrawing.Lines);
    Result.Ends = {ADrawing.EndX, ADrawing.EndY};
    Result.Bounds = {ADrawing.Xmin, ADrawing.Ymin, ADrawing.Xmax, ADrawing.Ymax};
}

void KeepMetrics(const shxfont::TTextMetrics& AMetrics) {
    const double values[] = {AMetrics.Ink.Xmin, AMetrics.Ink.Ymin, AMetrics.Ink.Xmax,   AMetrics.Ink.Ymax,
                             AMetrics.HasInk ? 1.0 : 0.0, AMetrics.StartX, AMetrics.StartY, AMetrics.EndX,
                             AMetrics.EndY, AMetrics.AdvanceX, AMetrics.AdvanceY, AMetrics.Height,
                             AMetrics.WidthFactor};
    static_assert(sizeof values == sizeof Metrics);
    std::copy(std::begin(values), std::end(values), Metrics);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* vm_error() { return Error.c_str(); }

EMSCRIPTEN_KEEPALIVE TFont* vm_load(const uint8_t* ABytes, size_t ACount, const char* AName) {
    TFont* font = nullptr;
    Guard([&] { font = new TFont(ABytes, ACount, AName); });
    return font;
}

EMSCRIPTEN_KEEPALIVE void vm_free(TFont* AFont) { delete AFont; }

// The font's information and its warnings as JSON text.
EMSCRIPTEN_KEEPALIVE const char* vm_info(TFont* AFont) {
    const vellumark::TFontInfo info = AFont->Info();
    std::string& out = Text;
    out = "{\"name\":";
    Escape(out, info.Name);
    out += ",\"kind\":";
    Escape(out, info.Kind);
    out += ",\"above\":" + std::to_string(info.Above) + ",\"below\":" + std::to_string(info.Below) +
           ",\"modes\":" + std::to_string(info.Modes) + ",\"ranges\":[";
    for (size_t i = 0; i < info.Ranges.size(); ++i)
        out += (i ? ",[" : "[") + std::to_string(info.Ranges[i].first) + "," + std::to_string(info.Ranges[i].second) + "]";
    out += "],\"codePage\":";
    Escape(out, info.CodePage);
    out += info.Extended ? ",\"extended\":true" : ",\"extended\":false";
    out += ",\"warnings\":[";
    for (size_t i = 0; i < AFont->Warnings().size(); ++i) {
        if (i) out += ',';
        Escape(out, AFont->Warnings()[i]);
    }
    out += "],\"shapes\":[";
    for (size_t i = 0; i < info.Shapes.size(); ++i) {
        out += i ? ",{\"number\":" : "{\"number\":";
        out += std::to_string(info.Shapes[i].Number) + ",\"name\":";
        Escape(out, info.Shapes[i].Name);
        out += '}';
    }
    out += "]}";
    return out.c_str();
}

EMSCRIPTEN_KEEPALIVE int vm_glyph(TFont* AFont, int ANumber, double AScale) {
    return Guard([&] { Keep(AFont->Glyph(ANumber, AScale)); });
}

EMSCRIPTEN_KEEPALIVE int vm_all_glyphs(TFont* AFont, double AScale) {
    return Guard([&] { Result = AFont->AllGlyphs(AScale); });
}

EMSCRIPTEN_KEEPALIVE int vm_text(TFont* AFont, const char* AText, TFont* ABigFont, const char* ACodePage,
                                 double AHeight) {
    return Guard([&] { Keep(AFont->Text(AText, ABigFont, ACodePage, AHeight)); });
}

// Flags of a styled text: 1 backwards, 2 upside down, 4 vertical, 8 a
// second point given; 16 draws it (else it is only measured).
EMSCRIPTEN_KEEPALIVE int vm_styled_text(TFont* AFont, const char* AText, TFont* ABigFont, const char* ACodePage,
                                        const char* AAlign, double AHeight, double AWidthFactor, double AOblique,
                                        int AFlags, double AX, double AY, double AToX, double AToY) {
    return Guard([&] {
        const vellumark::TStyleOptions options{.BigFont = ABigFont, .CodePage = ACodePage, .Height = AHeight,
                                               .WidthFactor = AWidthFactor, .Oblique = AOblique,
                                               .Backwards = (AFlags & 1) != 0, .UpsideDown = (AFlags & 2) != 0,
                                               .Vertical = (AFlags & 4) != 0, .Align = AAlign, .X = AX, .Y = AY,
                                               .HasTo = (AFlags & 8) != 0, .ToX = AToX, .ToY = AToY};
        vellumark::TStyledDrawing drawing = AFont->StyledText(AText, options, AFlags & 16);
        Result = {};
        Result.Lines = std::move(drawing.Lines);
        KeepMetrics(drawing.Metrics);
    });
}

EMSCRIPTEN_KEEPALIVE const double* vm_metrics() { return Metrics; }

EMSCRIPTEN_KEEPALIVE const char* vm_definition(TFont* AFont, int ANumber) {
    return Guard([&] { Text = AFont->Definition(ANumber); }) ? Text.c_str() : nullptr;
}

// The result's arrays: 0 points, 1 polyline starts, 2 glyph starts, 3 pen
// ends, 4 bounds, 5 shape numbers.
EMSCRIPTEN_KEEPALIVE const void* vm_array(int AWhich) {
    switch (AWhich) {
        case 0: return Result.Lines.Points.data();
        case 1: return Result.Lines.Starts.data();
        case 2: return Result.GlyphStarts.data();
        case 3: return Result.Ends.data();
        case 4: return Result.Bounds.data();
        default: return Result.Numbers.data();
    }
}

EMSCRIPTEN_KEEPALIVE size_t vm_array_length(int AWhich) {
    switch (AWhich) {
        case 0: return Result.Lines.Points.size();
        case 1: return Result.Lines.Starts.size();
        case 2: return Result.GlyphStarts.size();
        case 3: return Result.Ends.size();
        case 4: return Result.Bounds.size();
        default: return Result.Numbers.size();
    }
}

// Gives the result's memory back once it is copied.
EMSCRIPTEN_KEEPALIVE void vm_release() { Result = {}; }

}  // extern "C"
