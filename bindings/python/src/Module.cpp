// The Python module over the shared binding: the same calls as the npm
// package, arrays as numpy arrays that own their data, the library's
// failures as vellumark.Error (a ValueError) with its message.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "Errors.h"
#include "FontBinding.h"

namespace py = pybind11;
using vellumark::TFont;

namespace {

// The vector's elements in a numpy array of its own (OWNDATA): no view
// into memory that something else frees.
template <typename T>
py::array_t<T> Own(std::vector<T>&& AValues, std::vector<py::ssize_t> AShape) {
    py::array_t<T> array(AShape);
    if (!AValues.empty()) std::memcpy(array.mutable_data(), AValues.data(), AValues.size() * sizeof(T));
    std::vector<T>().swap(AValues);
    return array;
}

py::ssize_t Size(size_t ACount) { return static_cast<py::ssize_t>(ACount); }

py::dict DrawingDict(vellumark::TDrawing&& ADrawing) {
    py::dict out;
    const size_t points = ADrawing.Lines.Points.size() / 2;
    const size_t starts = ADrawing.Lines.Starts.size();
    out["points"] = Own(std::move(ADrawing.Lines.Points), {Size(points), 2});
    out["starts"] = Own(std::move(ADrawing.Lines.Starts), {Size(starts)});
    out["end"] = py::make_tuple(ADrawing.EndX, ADrawing.EndY);
    out["bounds"] = py::make_tuple(ADrawing.Xmin, ADrawing.Ymin, ADrawing.Xmax, ADrawing.Ymax);
    return out;
}

// A font the Python object owns, with the lock its drawings take.
class TPyFont {
public:
    TPyFont(py::bytes AData, const std::string& AName) {
        const std::string data = AData;
        FFont = std::make_unique<TFont>(reinterpret_cast<const uint8_t*>(data.data()), data.size(), AName);
    }

    TFont& Font() { return *FFont; }
    std::mutex& Lock() { return FLock; }

private:
    std::unique_ptr<TFont> FFont;
    std::mutex FLock;
};

// A call runs without the GIL, so that other Python threads go on
// meanwhile. The font's own drawing calls leave their results on the font
// (its box and scale), so one font draws one call at a time, under its
// lock (a text's big font too, both taken at once so that two calls never
// wait on each other); the positions a drawing saves go on a stack of the
// call's own, so that drawings of different fonts run together. The locks
// are taken only once the GIL is let go.
template <typename TCall>
auto Drawing(TPyFont& AFont, TPyFont* AOther, TCall&& ACall) {
    py::gil_scoped_release release;
    const shxfont::TThreadPositionStack stack;
    if (!AOther || AOther == &AFont) {
        const std::lock_guard<std::mutex> lock(AFont.Lock());
        return ACall();
    }
    const std::scoped_lock lock(AFont.Lock(), AOther->Lock());
    return ACall();
}

py::tuple Pair(double AX, double AY) { return py::make_tuple(AX, AY); }

py::dict MetricsDict(const shxfont::TTextMetrics& AMetrics) {
    py::dict out;
    out["ink"] = AMetrics.HasInk ? py::object(py::make_tuple(AMetrics.Ink.Xmin, AMetrics.Ink.Ymin, AMetrics.Ink.Xmax,
                                                             AMetrics.Ink.Ymax))
                                 : py::object(py::none());
    out["start"] = Pair(AMetrics.StartX, AMetrics.StartY);
    out["end"] = Pair(AMetrics.EndX, AMetrics.EndY);
    out["advance"] = Pair(AMetrics.AdvanceX, AMetrics.AdvanceY);
    out["height"] = AMetrics.Height;
    out["width_factor"] = AMetrics.WidthFactor;
    return out;
}

// styled_text (ADraw: the points and the metrics) and measure_text (the
// metrics alone), from the keyword arguments both take.
template <bool ADraw>
py::dict StyledText(TPyFont& AFont, const std::string& AText, TPyFont* ABigFont, const std::string& ACodePage,
                    double AHeight, double AWidthFactor, double AOblique, bool ABackwards, bool AUpsideDown,
                    bool AVertical, const std::string& AAlign, std::pair<double, double> AAt,
                    std::optional<std::pair<double, double>> ATo) {
    const auto [toX, toY] = ATo.value_or(std::pair<double, double>{0, 0});
    const vellumark::TStyleOptions options{.BigFont = ABigFont ? &ABigFont->Font() : nullptr, .CodePage = ACodePage,
                                           .Height = AHeight, .WidthFactor = AWidthFactor, .Oblique = AOblique,
                                           .Backwards = ABackwards, .UpsideDown = AUpsideDown, .Vertical = AVertical,
                                           .Align = AAlign, .X = AAt.first, .Y = AAt.second,
                                           .HasTo = ATo.has_value(), .ToX = toX, .ToY = toY};
    vellumark::TStyledDrawing drawing =
        Drawing(AFont, ABigFont, [&] { return AFont.Font().StyledText(AText, options, ADraw); });
    py::dict out = MetricsDict(drawing.Metrics);
    if (ADraw) {
        const size_t points = drawing.Lines.Points.size() / 2, starts = drawing.Lines.Starts.size();
        out["points"] = Own(std::move(drawing.Lines.Points), {Size(points), 2});
        out["starts"] = Own(std::move(drawing.Lines.Starts), {Size(starts)});
    }
    return out;
}

py::dict Info(TPyFont& AFont) {
    const vellumark::TFontInfo info = Drawing(AFont, nullptr, [&] { return AFont.Font().Info(); });
    py::dict out;
    out["name"] = info.Name;
    out["kind"] = info.Kind;
    out["above"] = info.Above;
    out["below"] = info.Below;
    out["modes"] = info.Modes;
    out["ranges"] = info.Ranges;
    out["code_page"] = info.CodePage;
    out["extended"] = info.Extended;
    out["warnings"] = AFont.Font().Warnings();
    py::list shapes;
    for (const vellumark::TShapeEntry& shape : info.Shapes) shapes.append(py::make_tuple(shape.Number, shape.Name));
    out["shapes"] = shapes;
    return out;
}

}  // namespace

// The keyword arguments of styled_text and measure_text.
#define STYLE_ARGS                                                                                                  \
    py::arg("text"), py::kw_only(), py::arg("big_font") = nullptr, py::arg("code_page") = "",                      \
        py::arg("height") = 1.0, py::arg("width_factor") = 1.0, py::arg("oblique") = 0.0,                          \
        py::arg("backwards") = false, py::arg("upside_down") = false, py::arg("vertical") = false,                 \
        py::arg("align") = "left", py::arg("at") = std::pair<double, double>{0, 0}, py::arg("to") = py::none()

PYBIND11_MODULE(_vellumark, m) {
    m.doc() = "Compiled vector shape fonts (.shx): every kind read, glyphs and texts drawn as polylines";
    static py::exception<shxfont::EShxError> error(m, "Error", PyExc_ValueError);
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p) std::rethrow_exception(p);
        } catch (const shxfont::EShxError& e) {
            error(e.what());
        }
    });

    py::class_<TPyFont>(m, "Font")
        .def(py::init<py::bytes, const std::string&>(), py::arg("data"), py::arg("name") = "font.shx",
             "Reads a .shx font of any kind from its bytes; name stands for its file name.")
        .def_property_readonly("info", &Info)
        .def(
            "glyph",
            [](TPyFont& self, int number, double scale) {
                return DrawingDict(Drawing(self, nullptr, [&] { return self.Font().Glyph(number, scale); }));
            },
            py::arg("number"), py::arg("scale") = 1.0, "The first shape of the number, drawn on its own from (0, 0).")
        .def(
            "all_glyphs",
            [](TPyFont& self, double scale) {
                vellumark::TAllDrawings all = Drawing(self, nullptr, [&] { return self.Font().AllGlyphs(scale); });
                py::dict out;
                const size_t glyphs = all.Numbers.size(), points = all.Lines.Points.size() / 2;
                const size_t starts = all.Lines.Starts.size(), glyphStarts = all.GlyphStarts.size();
                out["numbers"] = Own(std::move(all.Numbers), {Size(glyphs)});
                out["points"] = Own(std::move(all.Lines.Points), {Size(points), 2});
                out["starts"] = Own(std::move(all.Lines.Starts), {Size(starts)});
                out["glyph_starts"] = Own(std::move(all.GlyphStarts), {Size(glyphStarts)});
                out["ends"] = Own(std::move(all.Ends), {Size(glyphs), 2});
                out["bounds"] = Own(std::move(all.Bounds), {Size(glyphs), 4});
                return out;
            },
            py::arg("scale") = 1.0, "Every shape that is a glyph, in file order, in one call.")
        .def(
            "text",
            [](TPyFont& self, const std::string& text, TPyFont* bigFont, const std::string& codePage, double height) {
                TFont* big = bigFont ? &bigFont->Font() : nullptr;
                return DrawingDict(Drawing(self, bigFont, [&] { return self.Font().Text(text, big, codePage, height); }));
            },
            py::arg("text"), py::arg("big_font") = nullptr, py::arg("code_page") = "", py::arg("height") = 1.0,
            "A text from (0, 0), as a text style draws it.")
        .def("styled_text", &StyledText<true>, STYLE_ARGS,
             "A text as a text style draws it: special codes (%%c %%d %%p %%nnn %%% %%u %%o, \\U+XXXX, \\M+cXXXX) "
             "read, width factor, slant, mirrors, vertical stacking, placed by its alignment: its points and starts "
             "with the metrics of measure_text.")
        .def("measure_text", &StyledText<false>, STYLE_ARGS,
             "A styled text's metrics without drawing it: ink (xmin, ymin, xmax, ymax) or None, start, end, advance "
             "(in the text's own frame), height and width_factor as drawn.")
        .def(
            "definition",
            [](TPyFont& self, int number) { return Drawing(self, nullptr, [&] { return self.Font().Definition(number); }); },
            py::arg("number"), "The shape's .shp definition text, lines ending in CR LF.");
}
