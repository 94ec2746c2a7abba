#include "Sheet.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "AtomicFile.h"
#include "CellScale.h"
#include "Errors.h"
#include "FileNames.h"
#include "FontInfo.h"
#include "GlyphSet.h"
#include "OutputMessages.h"
#include "Polylines.h"
#include "Text.h"
#include "WholeFont.h"

namespace output {

namespace {

// Millimetres: the page, its margins, the bands above and below the grid.
constexpr double kPageWidth = 210, kPageHeight = 297;  // A4
constexpr double kMargin = 12;
constexpr double kHeaderHeight = 16;
constexpr double kFooterHeight = 6;
constexpr double kDefaultCell = 15;
constexpr double kMinCell = 4, kMaxCell = 150;
constexpr double kStroke = 0.2;
constexpr double kPointsPerMm = 72 / 25.4;
constexpr size_t kSegmentsPerStroke = 256;
// A PNG sheet is drawn at this resolution, or less where it would exceed
// the largest image cairo makes, but not below the least at which a cell's
// number still reads (a 15 mm cell is 44 pixels there); a sheet taller
// than that is written as numbered pages.
constexpr double kPngDpi = 150;
constexpr double kMinPngDpi = 75;
constexpr int kMaxPngSide = 32767;

enum class TFormat { Pdf, Svg, Png };

TFormat FormatOf(const std::string& APath) {
    if (EndsWithNoCase(APath, ".pdf")) return TFormat::Pdf;
    if (EndsWithNoCase(APath, ".svg")) return TFormat::Svg;
    if (EndsWithNoCase(APath, ".png")) return TFormat::Png;
    shxfont::RaiseError(msg::SheetUnknownFormat, APath.c_str());
}

// A glyph's strokes at scale 1 and its box, or the message of the error
// that ended its drawing.
struct TGlyphStrokes {
    std::vector<TPolyline> Lines;
    double Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0;
    std::string Error;  // empty when the glyph drew
};

// The glyph drawn alone: its box is its own, whatever the font drew
// before. The cell shows the drawing's own message, short enough for it.
TGlyphStrokes GlyphStrokes(const shxfont::TShxShape& AShape, shxfont::TDrawing& ADrawing) {
    TGlyphStrokes strokes;
    auto& collector = static_cast<TPolylineCollector&>(*ADrawing.Canvas());
    collector.Clear();
    ADrawing.Bounds().Clear();
    try {
        double x = 0, y = 0;
        ADrawing.DrawShape(AShape, x, y, 1.0);
        ADrawing.Bounds().Get(strokes.Xmin, strokes.Xmax, strokes.Ymin, strokes.Ymax);
        strokes.Lines = collector.TakePolylines();
    } catch (const shxfont::EShxError& e) {
        strokes.Error = e.what();
    }
    return strokes;
}

struct TCell {
    std::string Number;     // as the font's kind numbers its shapes
    std::string Character;  // UTF-8, empty when the number stands for none
    TGlyphStrokes Strokes;
};

// One font's part of the sheet: its head lines and cells, and the one
// scale and baseline that all its glyphs are drawn at.
struct TSection {
    std::vector<std::string> Head;
    std::vector<TCell> Cells;
    double Scale = 1;    // millimetres per font unit
    double Descent = 0;  // font units below the baseline in the cell
};

std::string HexNumber(unsigned AValue, int ADigits) {
    return shxfont::FormatMessage("%0*X", ADigits, AValue);
}

std::string CharacterLabel(const shxfont::TShxFont& AFont, uint16_t ANumber, const std::string& ACodePage) {
    const char32_t c = LabelCharacter(AFont, ANumber, ACodePage);
    if (c == 0) return {};
    std::u16string units;
    if (c > 0xFFFF) {
        units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        units += static_cast<char16_t>(c);
    }
    return shxfont::Utf16ToUtf8(units);
}

TSection MakeSection(shxfont::TShxFont& AFont, double AGlyphWidth, double AGlyphHeight) {
    TSection section;
    for (const auto& line : shxfont::FontInfoLines(AFont)) {
        // The kind in the reader's words, not the window's panel's.
        if (line.starts_with(u"FontKind: "))
            section.Head.push_back(std::string("Kind: ") + FontKindWords(AFont.FontKind()));
        else
            section.Head.push_back(shxfont::Utf16ToUtf8(line, true));
    }
    section.Head.push_back("Shapes: " + std::to_string(AFont.Count()));
    section.Cells.reserve(static_cast<size_t>(AFont.Count()));
    std::vector<TInkBox> boxes;
    const std::string codePage = CharacterCodePage(AFont);
    // Every shape once, on every core: a pass over the whole font, whose
    // work is bounded by the font's size.
    std::vector<TGlyphStrokes> drawn(static_cast<size_t>(AFont.Count()));
    shxfont::DrawEveryShape(
        AFont, shxfont::PositionStack(), 0, [] { return std::make_unique<TPolylineCollector>(); },
        [&](int AIndex, shxfont::TDrawing& ADrawing) {
            drawn[static_cast<size_t>(AIndex)] = GlyphStrokes(*AFont.GetShape(AIndex), ADrawing);
        });
    for (int i = 0; i < AFont.Count(); ++i) {
        const uint16_t number = AFont.GetShape(i)->Number();
        TCell cell{NumberLabel(AFont, number), CharacterLabel(AFont, number, codePage),
                   std::move(drawn[static_cast<size_t>(i)])};
        if (cell.Strokes.Error.empty())
            boxes.push_back({cell.Strokes.Xmin, cell.Strokes.Xmax, cell.Strokes.Ymin, cell.Strokes.Ymax});
        section.Cells.push_back(std::move(cell));
    }
    // One scale for the whole font, so that sizes compare: the band most
    // glyphs' ink lies in fills the glyph area, as in the glyph map.
    const TInkBand band = InkBandOf(boxes);
    section.Scale = CellScale(band, AGlyphWidth, AGlyphHeight);
    section.Descent = -band.Bottom;
    return section;
}

// Geometry of the grid in millimetres.
struct TLayout {
    int Columns = 0;
    double Cell = kDefaultCell;
    double Width = kPageWidth;
    double RowsTop = 0;  // where the first row of a page or section starts below its header
    int RowsPerPage = 0;  // PDF only
    double Strip() const { return Cell * 0.2; }
    double Pad() const { return Cell * 0.08; }
};

TLayout MakeLayout(const TSheetOptions& AOptions, TFormat AFormat) {
    TLayout layout;
    const double usable = kPageWidth - 2 * kMargin;
    if (AOptions.CellMm != 0 && !(AOptions.CellMm >= kMinCell && AOptions.CellMm <= kMaxCell))
        shxfont::RaiseError(msg::SheetCellOutOfRange, AOptions.CellMm, kMinCell, kMaxCell);
    if (AOptions.Columns < 0) shxfont::RaiseError(msg::SheetColumnsOutOfRange, AOptions.Columns);
    if (AOptions.Columns > 0 && AOptions.CellMm > 0) {
        layout.Columns = AOptions.Columns, layout.Cell = AOptions.CellMm;
    } else if (AOptions.Columns > 0) {
        layout.Columns = AOptions.Columns;
        layout.Cell = usable / AOptions.Columns;
    } else {
        layout.Cell = AOptions.CellMm > 0 ? AOptions.CellMm : kDefaultCell;
        layout.Columns = std::max(1, static_cast<int>(usable / layout.Cell));
    }
    if (layout.Cell < kMinCell) shxfont::RaiseError(msg::SheetColumnsOutOfRange, AOptions.Columns);
    const double gridWidth = layout.Columns * layout.Cell;
    if (AFormat == TFormat::Pdf) {
        if (gridWidth > usable + 1e-9) shxfont::RaiseError(msg::SheetTooWide, gridWidth, usable);
        layout.RowsPerPage =
            static_cast<int>((kPageHeight - 2 * kMargin - kHeaderHeight - kFooterHeight) / layout.Cell + 1e-9);
        if (layout.RowsPerPage < 1) shxfont::RaiseError(msg::SheetCellOutOfRange, layout.Cell, kMinCell, kMaxCell);
    } else {
        layout.Width = gridWidth + 2 * kMargin;
    }
    return layout;
}

void SetFont(cairo_t* ACr, double ASize, bool ABold = false) {
    cairo_select_font_face(ACr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           ABold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(ACr, ASize);
}

// The label's face: the sheet's own, or the CJK face where the sheet's
// lacks a character of the text (cairo's text takes one face, without
// falling back glyph by glyph).
void SetLabelFont(cairo_t* ACr, double ASize, const std::string& AText) {
    SetFont(ACr, ASize);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    bool missing = false;
    if (cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(ACr), 0, 0, AText.c_str(), -1, &glyphs, &count, nullptr,
                                         nullptr, nullptr) == CAIRO_STATUS_SUCCESS) {
        for (int i = 0; i < count; ++i) missing = missing || glyphs[i].index == 0;
        cairo_glyph_free(glyphs);
    }
    if (!missing) return;
    cairo_select_font_face(ACr, "WenQuanYi Micro Hei", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(ACr, ASize);
}

void ShowText(cairo_t* ACr, double AX, double AY, const std::string& AText) {
    cairo_move_to(ACr, AX, AY);
    cairo_show_text(ACr, AText.c_str());
}

// The items in lines no wider than AWidth, broken between items only.
std::vector<std::string> WrapItems(cairo_t* ACr, const std::vector<std::string>& AItems, double AWidth) {
    std::vector<std::string> lines;
    for (const std::string& item : AItems) {
        if (!lines.empty()) {
            const std::string longer = lines.back() + "    " + item;
            cairo_text_extents_t extents;
            cairo_text_extents(ACr, longer.c_str(), &extents);
            if (extents.x_advance <= AWidth) {
                lines.back() = longer;
                continue;
            }
        }
        lines.push_back(item);
    }
    return lines;
}

// The font's name in bold, the other information lines beneath: on two
// lines within the sheet's width, smaller where they need it.
void DrawHead(cairo_t* ACr, const TSection& ASection, double ATop, double AWidth, const std::string& APage) {
    cairo_set_source_rgb(ACr, 0, 0, 0);
    SetFont(ACr, 4.2, true);
    ShowText(ACr, kMargin, ATop + 5, ASection.Head.front());
    if (!APage.empty()) {
        SetFont(ACr, 2.8);
        cairo_text_extents_t extents;
        cairo_text_extents(ACr, APage.c_str(), &extents);
        ShowText(ACr, AWidth - kMargin - extents.x_advance, ATop + 5, APage);
    }
    const std::vector<std::string> items(ASection.Head.begin() + 1, ASection.Head.end());
    double size = 2.8;
    std::vector<std::string> lines;
    for (int attempt = 0; attempt < 6; ++attempt, size *= 0.85) {
        SetFont(ACr, size);
        lines = WrapItems(ACr, items, AWidth - 2 * kMargin);
        if (lines.size() <= 2) break;
    }
    for (size_t i = 0; i < lines.size(); ++i)
        ShowText(ACr, kMargin, ATop + 10.5 + static_cast<double>(i) * size * 1.25, lines[i]);
}

void DrawCell(cairo_t* ACr, const TSection& ASection, const TCell& ACell, const TLayout& ALayout, double ALeft,
              double ATop) {
    const double cell = ALayout.Cell, strip = ALayout.Strip(), pad = ALayout.Pad();
    cairo_save(ACr);
    cairo_rectangle(ACr, ALeft, ATop, cell, cell);
    cairo_clip_preserve(ACr);
    cairo_set_source_rgb(ACr, 0.7, 0.7, 0.7);
    cairo_set_line_width(ACr, 0.1);
    cairo_stroke(ACr);
    cairo_move_to(ACr, ALeft, ATop + strip);
    cairo_line_to(ACr, ALeft + cell, ATop + strip);
    cairo_set_source_rgb(ACr, 0.88, 0.88, 0.88);
    cairo_stroke(ACr);

    const double labelSize = strip * 0.62;
    SetFont(ACr, labelSize);
    cairo_set_source_rgb(ACr, 0.25, 0.25, 0.25);
    ShowText(ACr, ALeft + pad * 0.6, ATop + strip * 0.74, ACell.Number);
    if (!ACell.Character.empty()) {
        SetLabelFont(ACr, labelSize, ACell.Character);
        cairo_text_extents_t extents;
        cairo_text_extents(ACr, ACell.Character.c_str(), &extents);
        ShowText(ACr, ALeft + cell - pad * 0.6 - extents.x_advance, ATop + strip * 0.74, ACell.Character);
    }

    const TGlyphStrokes& glyph = ACell.Strokes;
    if (!glyph.Error.empty()) {
        cairo_set_source_rgb(ACr, 0.75, 0, 0);
        SetFont(ACr, labelSize * 0.8);
        ShowText(ACr, ALeft + pad * 0.6, ATop + strip + (cell - strip) / 2, glyph.Error);
        cairo_restore(ACr);
        return;
    }
    // Font units to millimetres: Y up, the baseline above the cell's foot
    // by the font's descent, the glyph's box centred across.
    const double scale = ASection.Scale;
    const double baseline = ATop + cell - pad - ASection.Descent * scale;
    const double centre = ALeft + cell / 2 - (glyph.Xmin + glyph.Xmax) / 2 * scale;
    cairo_set_source_rgb(ACr, 0, 0, 0);
    cairo_set_line_width(ACr, kStroke);
    cairo_set_line_cap(ACr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(ACr, CAIRO_LINE_JOIN_ROUND);
    // Stroked a few hundred segments at a time: a rasterizer given one path
    // of many crossing segments (a glyph of thousands of circles drawn over
    // each other) spends time that grows with the crossings, far beyond
    // the segments' count; opaque pieces with round ends look the same.
    size_t segments = 0;
    for (const TPolyline& line : glyph.Lines) {
        const std::vector<TPointD>& points = line.Points;
        cairo_move_to(ACr, centre + points.front().X * scale, baseline - points.front().Y * scale);
        for (size_t i = 1; i < points.size(); ++i) {
            cairo_line_to(ACr, centre + points[i].X * scale, baseline - points[i].Y * scale);
            if (++segments % kSegmentsPerStroke == 0 && i + 1 < points.size()) {
                cairo_stroke(ACr);
                cairo_move_to(ACr, centre + points[i].X * scale, baseline - points[i].Y * scale);
            }
        }
    }
    cairo_stroke(ACr);
    cairo_restore(ACr);
}

void DrawRows(cairo_t* ACr, const TSection& ASection, const TLayout& ALayout, size_t AFirst, size_t AEnd,
              double ATop) {
    for (size_t i = AFirst; i < AEnd; ++i) {
        const size_t k = i - AFirst;
        const double left = kMargin + static_cast<double>(k % static_cast<size_t>(ALayout.Columns)) * ALayout.Cell;
        const double top = ATop + static_cast<double>(k / static_cast<size_t>(ALayout.Columns)) * ALayout.Cell;
        DrawCell(ACr, ASection, ASection.Cells[i], ALayout, left, top);
    }
}

// One page of a sheet: a run of one section's cells.
struct TPage {
    const TSection* Section;
    size_t First, End;
};

// The pages: each section's cells in runs of APerPage, and at least one
// page for each section. Both the page loop and the "Page k of n" of every
// head take their count from here.
std::vector<TPage> PlanPages(const std::vector<TSection>& ASections, size_t APerPage) {
    std::vector<TPage> pages;
    for (const TSection& section : ASections) {
        size_t first = 0;
        do {
            const size_t end = std::min(section.Cells.size(), first + APerPage);
            pages.push_back({&section, first, end});
            first = end;
        } while (first < section.Cells.size());
    }
    return pages;
}

std::string PageLabel(size_t AIndex, size_t ATotal) { return shxfont::FormatMessage("Page %zu of %zu", AIndex + 1, ATotal); }

size_t Rows(size_t ACells, int AColumns) { return (ACells + static_cast<size_t>(AColumns) - 1) / static_cast<size_t>(AColumns); }

cairo_status_t AppendBytes(void* AOut, const unsigned char* AData, unsigned int ALength) {
    static_cast<std::string*>(AOut)->append(reinterpret_cast<const char*>(AData), ALength);
    return CAIRO_STATUS_SUCCESS;
}

void CheckStatus(cairo_status_t AStatus, const std::string& APath) {
    if (AStatus != CAIRO_STATUS_SUCCESS) shxfont::RaiseError(msg::SheetCairoError, APath.c_str(), cairo_status_to_string(AStatus));
}

using TSurface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using TContext = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// The creation time a PDF carries: SOURCE_DATE_EPOCH's, as reproducible
// builds set it, or none, so that two runs write the same bytes.
void SetCreationDate(cairo_surface_t* ASurface) {
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    long long seconds = 0;
    const char* end = epoch ? epoch + std::strlen(epoch) : nullptr;
    std::string date;  // cairo leaves out a date it cannot read
    if (epoch && *epoch && std::from_chars(epoch, end, seconds).ptr == end && seconds >= 0) {
        const time_t time = static_cast<time_t>(seconds);
        tm utc{};
        char text[32];
        if (gmtime_r(&time, &utc) && std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc) > 0) date = text;
    }
    cairo_pdf_surface_set_metadata(ASurface, CAIRO_PDF_METADATA_CREATE_DATE, date.c_str());
}

// A4 pages, each with the head of its font and its page number.
void WritePdf(const std::vector<TSection>& ASections, const TLayout& ALayout, std::string& AOut, const std::string& APath) {
    TSurface surface(cairo_pdf_surface_create_for_stream(AppendBytes, &AOut, kPageWidth * kPointsPerMm,
                                                         kPageHeight * kPointsPerMm),
                     cairo_surface_destroy);
    SetCreationDate(surface.get());
    TContext cr(cairo_create(surface.get()), cairo_destroy);
    cairo_scale(cr.get(), kPointsPerMm, kPointsPerMm);
    const size_t perPage = static_cast<size_t>(ALayout.RowsPerPage) * static_cast<size_t>(ALayout.Columns);
    const std::vector<TPage> pages = PlanPages(ASections, perPage);
    for (size_t k = 0; k < pages.size(); ++k) {
        const TPage& page = pages[k];
        DrawHead(cr.get(), *page.Section, kMargin, kPageWidth, PageLabel(k, pages.size()));
        DrawRows(cr.get(), *page.Section, ALayout, page.First, page.End, kMargin + kHeaderHeight);
        cairo_show_page(cr.get());
    }
    cr.reset();
    cairo_surface_finish(surface.get());
    CheckStatus(cairo_surface_status(surface.get()), APath);
}

// Every section whole, one under the other: the one tall page of an SVG
// or PNG sheet.
std::vector<TPage> TallPage(const std::vector<TSection>& ASections) {
    std::vector<TPage> whole;
    for (const TSection& section : ASections) whole.push_back({&section, 0, section.Cells.size()});
    return whole;
}

double StackHeight(const std::vector<TPage>& APages, const TLayout& ALayout) {
    double height = kMargin;
    for (const TPage& page : APages)
        height += kHeaderHeight + static_cast<double>(Rows(page.End - page.First, ALayout.Columns)) * ALayout.Cell + kMargin;
    return height;
}

// The runs of cells one under the other, each under its font's head;
// APageLabel, when not empty, stands in the heads.
void DrawStack(cairo_t* ACr, const std::vector<TPage>& APages, const TLayout& ALayout, const std::string& APageLabel) {
    double top = kMargin;
    for (const TPage& page : APages) {
        DrawHead(ACr, *page.Section, top, ALayout.Width, APageLabel);
        DrawRows(ACr, *page.Section, ALayout, page.First, page.End, top + kHeaderHeight);
        top += kHeaderHeight + static_cast<double>(Rows(page.End - page.First, ALayout.Columns)) * ALayout.Cell + kMargin;
    }
}

void WriteSvg(const std::vector<TSection>& ASections, const TLayout& ALayout, std::string& AOut, const std::string& APath) {
    const std::vector<TPage> pages = TallPage(ASections);
    // In millimetres: the document's unit is the drawing's.
    TSurface surface(cairo_svg_surface_create_for_stream(AppendBytes, &AOut, ALayout.Width, StackHeight(pages, ALayout)),
                     cairo_surface_destroy);
    cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_MM);
    TContext cr(cairo_create(surface.get()), cairo_destroy);
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    DrawStack(cr.get(), pages, ALayout, "");
    cr.reset();
    cairo_surface_finish(surface.get());
    CheckStatus(cairo_surface_status(surface.get()), APath);
}

// One PNG image of the runs given at APixelsPerMm.
std::string PngImage(const std::vector<TPage>& APages, const TLayout& ALayout, double APixelsPerMm,
                     const std::string& APageLabel, const std::string& APath) {
    // Rounding may not take a side past the largest image.
    const auto pixels = [&](double AMm) { return std::min(kMaxPngSide, static_cast<int>(std::ceil(AMm * APixelsPerMm))); };
    TSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels(ALayout.Width),
                                                pixels(StackHeight(APages, ALayout))),
                     cairo_surface_destroy);
    CheckStatus(cairo_surface_status(surface.get()), APath);
    TContext cr(cairo_create(surface.get()), cairo_destroy);
    cairo_scale(cr.get(), APixelsPerMm, APixelsPerMm);
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    DrawStack(cr.get(), APages, ALayout, APageLabel);
    cr.reset();
    cairo_surface_flush(surface.get());
    std::string bytes;
    CheckStatus(cairo_surface_write_to_png_stream(surface.get(), AppendBytes, &bytes), APath);
    return bytes;
}

// The name of page AIndex of a PNG sheet: "x.png" gives "x-1.png".
std::string PngPageName(const std::string& APath, size_t AIndex) {
    const size_t dot = APath.size() - 4;
    return APath.substr(0, dot) + "-" + std::to_string(AIndex + 1) + APath.substr(dot);
}

// One tall image, at a lower resolution where 150 dpi would exceed the
// largest image; a sheet too tall even at the least resolution becomes
// pages of one font's cells each, as tall as an image may be.
std::vector<std::pair<std::string, std::string>> WritePng(const std::vector<TSection>& ASections, const TLayout& ALayout,
                                                          const std::string& APath) {
    const std::vector<TPage> whole = TallPage(ASections);
    const double longest = std::max(StackHeight(whole, ALayout), ALayout.Width) / 25.4;
    const double dpi = std::min(kPngDpi, kMaxPngSide / longest);
    if (dpi >= kMinPngDpi) return {{APath, PngImage(whole, ALayout, dpi / 25.4, "", APath)}};
    const double pixelsPerMm = kMinPngDpi / 25.4;
    const double tallest = kMaxPngSide / pixelsPerMm;
    const int rows = static_cast<int>((tallest - 2 * kMargin - kHeaderHeight) / ALayout.Cell);
    if (ALayout.Width * pixelsPerMm > kMaxPngSide || rows < 1) shxfont::RaiseError(msg::SheetTooLargeForPng, APath.c_str());
    const std::vector<TPage> pages = PlanPages(ASections, static_cast<size_t>(rows) * static_cast<size_t>(ALayout.Columns));
    std::vector<std::pair<std::string, std::string>> files;
    for (size_t k = 0; k < pages.size(); ++k) {
        const std::string name = PngPageName(APath, k);
        files.emplace_back(name, PngImage({pages[k]}, ALayout, pixelsPerMm, PageLabel(k, pages.size()), name));
    }
    return files;
}

}  // namespace

std::string CharacterCodePage(const shxfont::TShxFont& AFont) {
    if (AFont.FontKind() != shxfont::fkBigFont) return {};
    try {
        return ResolveEncoding(AFont, "");
    } catch (const shxfont::EShxError&) {
        return {};  // a code page iconv does not know: numbers only
    }
}

const char* FontKindWords(shxfont::TShxFontKind AKind) {
    switch (AKind) {
        case shxfont::fkShpFont: return "Shapes";
        case shxfont::fkUniFont: return "Unicode";
        case shxfont::fkBigFont: return "Big font";
        default: return "Unknown";
    }
}

std::string NumberLabel(const shxfont::TShxFont& AFont, uint16_t ANumber) {
    switch (AFont.FontKind()) {
        case shxfont::fkUniFont: return "U+" + HexNumber(ANumber, 4);
        case shxfont::fkBigFont: return "0x" + HexNumber(ANumber, ANumber > 0xFF ? 4 : 2);
        default: return std::to_string(ANumber) + " 0x" + HexNumber(ANumber, 2);
    }
}

char32_t LabelCharacter(const shxfont::TShxFont& AFont, uint16_t ANumber, const std::string& ACodePage) {
    if (ANumber == 0) return 0;
    switch (AFont.FontKind()) {
        case shxfont::fkUniFont: return ShapeCharacter(AFont, ANumber, "");
        case shxfont::fkBigFont: {
            const char32_t c = ShapeCharacter(AFont, ANumber, ACodePage);
            return c == 0 && ANumber < 0x80 ? ShapeCharacter(AFont, ANumber, "") : c;
        }
        default: break;
    }
    if (!AFont.IsFont()) return 0;
    if (ANumber <= 0xFF) return ShapeCharacter(AFont, ANumber, "");
    // Past one byte, text draws the shape of the character's own number.
    return IsCharacter(ANumber) ? ANumber : 0;
}

int WriteSheet(shxfont::TShxFont& AFont, const std::string& APath, const TSheetOptions& AOptions,
               std::vector<std::string>* AFiles) {
    const TFormat format = FormatOf(APath);
    const TLayout layout = MakeLayout(AOptions, format);
    const double glyphWidth = layout.Cell - 2 * layout.Pad();
    const double glyphHeight = layout.Cell - layout.Strip() - 2 * layout.Pad();
    std::vector<TSection> sections;
    const auto section = [&](shxfont::TShxFont& AOf) {
        const int32_t own = AOf.ArcSmoothness();
        AOf.SetArcSmoothness(AOptions.Smoothness);
        try {
            sections.push_back(MakeSection(AOf, glyphWidth, glyphHeight));
        } catch (...) {
            AOf.SetArcSmoothness(own);
            throw;
        }
        AOf.SetArcSmoothness(own);
    };
    section(AFont);
    if (AOptions.BigFont) section(*AOptions.BigFont);
    std::vector<std::pair<std::string, std::string>> files(1, {APath, std::string()});
    switch (format) {
        case TFormat::Pdf: WritePdf(sections, layout, files.front().second, APath); break;
        case TFormat::Svg: WriteSvg(sections, layout, files.front().second, APath); break;
        case TFormat::Png: files = WritePng(sections, layout, APath); break;
    }
    if (AFiles) AFiles->clear();
    for (const auto& [name, bytes] : files) {
        shxfont::WriteFileAtomically(name, bytes);
        if (AFiles) AFiles->push_back(name);
    }
    int failed = 0;
    for (const TSection& section : sections)
        for (const TCell& cell : section.Cells) failed += cell.Strokes.Error.empty() ? 0 : 1;
    return failed;
}

}  // namespace output
