// The texts of the output writers, in one place.
#pragma once

namespace output::msg {

// Specimen sheets
inline constexpr const char* SheetUnknownFormat = "Unknown Sheet Format \"%s\": use .pdf, .svg or .png!";
inline constexpr const char* SheetCellOutOfRange = "Sheet Cell %g mm Outside %g..%g mm!";
inline constexpr const char* SheetColumnsOutOfRange = "Sheet Columns %d Leave No Room for a Cell!";
inline constexpr const char* SheetTooWide = "Sheet Grid %g mm Wider Than the Page's %g mm!";
inline constexpr const char* SheetTooLargeForPng = "Sheet \"%s\" Too Large for a PNG: write a PDF or SVG!";
inline constexpr const char* SheetCairoError = "Error Drawing Sheet \"%s\": %s!";

}  // namespace output::msg
