// The sheet is drawn with cairo, which writes the SVG.
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <memory>

#include "Errors.h"
#include "SvgWriter.h"

namespace output {

namespace {

constexpr int kColumns = 16;
constexpr double kEmPixels = 48;  // an em's height in the picture
constexpr double kCell = 72;      // a cell's width; its height is kCell + kLabel
constexpr double kLabel = 14;
constexpr double kMargin = 8;

// Cairo may call this many times, each with the next piece of the SVG; AOut must be the
// std::string given when the surface was created.
cairo_status_t AppendBytes(void* AOut, const unsigned char* AData, unsigned int ALength) {
    static_cast<std::string*>(AOut)->append(reinterpret_cast<const char*>(AData), ALength);
    return CAIRO_STATUS_SUCCESS;
}

void DrawGlyphCell(cairo_t* ACairo, const TFontMetrics& AMetrics, const TGlyph& AGlyph, double ALeft, double ATop) {
    const double scale = kEmPixels / AMetrics.UnitsPerEm;
    // The baseline lies the ascender below the top margin, and Y is subtracted from it because
    // cairo's Y runs down. With 1000 units per em and an ascender of 800, it is 8 + 38.4 below the
    // cell's top.
    const double originX = ALeft + kMargin, originY = ATop + kMargin + AMetrics.Ascender * scale;
    cairo_save(ACairo);
    // Ink beyond the cell is cut off. The restore at the end lifts the clip; otherwise the next
    // cell would be clipped to its overlap with this one.
    cairo_rectangle(ACairo, ALeft, ATop, kCell, kCell + kLabel);
    cairo_clip(ACairo);
    for (const TPolyline& line : AGlyph.Lines) {
        for (size_t i = 0; i < line.Points.size(); ++i) {
            const double x = originX + line.Points[i].X * scale, y = originY - line.Points[i].Y * scale;
            if (i == 0)
                cairo_move_to(ACairo, x, y);
            else
                cairo_line_to(ACairo, x, y);
        }
    }
    cairo_set_source_rgb(ACairo, 0, 0, 0);
    cairo_stroke(ACairo);
    const std::string label = std::to_string(AGlyph.Number);
    cairo_move_to(ACairo, ALeft + kMargin, ATop + kCell + kLabel - 3);
    cairo_set_source_rgb(ACairo, 0.3, 0.3, 0.3);
    cairo_show_text(ACairo, label.c_str());
    cairo_restore(ACairo);
}

}  // namespace

std::string SvgSheetText(const TFontMetrics& AMetrics, const std::vector<TGlyph>& AGlyphs) {
    // Rounds up, so 17 glyphs take 2 rows; no glyphs still give one blank row, not a picture of
    // zero height.
    const int rows = std::max<int>(1, static_cast<int>((AGlyphs.size() + kColumns - 1) / kColumns));
    const double width = kColumns * kCell, height = rows * (kCell + kLabel);
    std::string out;
    // Declared after the string it writes to, so it is destroyed first.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_svg_surface_create_for_stream(AppendBytes, &out, width, height), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cairo(cairo_create(surface.get()), cairo_destroy);
    cairo_t* cr = cairo.get();
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // Points are scaled by hand, not by cairo's matrix, so the pen stays 1 wide whatever the units
    // per em.
    cairo_set_line_width(cr, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    for (size_t i = 0; i < AGlyphs.size(); ++i) {
        const double left = static_cast<double>(i % kColumns) * kCell;
        const double top = static_cast<double>(i / kColumns) * (kCell + kLabel);
        DrawGlyphCell(cr, AMetrics, AGlyphs[i], left, top);
    }
    cairo.reset();
    // Finishing writes out what cairo still holds, so the text is complete only from here on.
    cairo_surface_finish(surface.get());
    const cairo_status_t status = cairo_surface_status(surface.get());
    // A surface keeps its first error, so this one check also covers a failed creation.
    if (status != CAIRO_STATUS_SUCCESS) shxfont::RaiseError("SVG sheet: %s", cairo_status_to_string(status));
    return out;
}

}  // namespace output
