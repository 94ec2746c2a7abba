// The Python module over the shared binding: the same calls as the npm
// package, arrays as numpy arrays that own their data, the library's
// failures as vellumark.Error (a ValueError) with its message.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstring>
#include <memory>
#include <mutex>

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

// A font the Python object owns.
class TPyFont {
public:
    TPyFont(py::bytes AData, const std::string& AName) {
        const std::string data = AData;
        FFont = std::make_unique<TFont>(reinterpret_cast<const uint8_t*>(data.data()), data.size(), AName);
    }

    TFont& Font() { return *FFont; }

private:
    std::unique_ptr<TFont> FFont;
};

// Drawing changes the drawn font's state and the saved positions that
// every drawing of the process shares, so one drawing runs at a time:
// without the GIL (other Python threads go on meanwhile), under this lock,
// taken only once the GIL is let go so that the two never wait on each
// other.
std::mutex DrawingLock;

template <typename TCall>
auto Drawing(TCall&& ACall) {
    py::gil_scoped_release release;
    const std::lock_guard<std::mutex> lock(DrawingLock);
    return ACall();
}

py::dict Info(TPyFont& AFont) {
    const vellumark::TFontInfo info = Drawing([&] { return AFont.Font().Info(); });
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
                return DrawingDict(Drawing([&] { return self.Font().Glyph(number, scale); }));
            },
            py::arg("number"), py::arg("scale") = 1.0, "The first shape of the number, drawn on its own from (0, 0).")
        .def(
            "all_glyphs",
            [](TPyFont& self, double scale) {
                vellumark::TAllDrawings all = Drawing([&] { return self.Font().AllGlyphs(scale); });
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
                return DrawingDict(Drawing([&] { return self.Font().Text(text, big, codePage, height); }));
            },
            py::arg("text"), py::arg("big_font") = nullptr, py::arg("code_page") = "", py::arg("height") = 1.0,
            "A text from (0, 0), as a text style draws it.")
        .def(
            "definition", [](TPyFont& self, int number) { return Drawing([&] { return self.Font().Definition(number); }); },
            py::arg("number"), "The shape's .shp definition text, lines ending in CR LF.");
}
