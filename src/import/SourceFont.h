// A font as it is read from an outline or single-line source, before it
// becomes shapes: contours of lines and curves in the source's own units.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace importer {

// Every failure of the import: the text as the user sees it.
class EImportError : public std::runtime_error {
public:
    explicit EImportError(const std::string& AMessage) : std::runtime_error(AMessage) {}
};

struct TPoint {
    double X = 0;
    double Y = 0;
    bool operator==(const TPoint&) const = default;
};

// One piece of a contour from the end of the piece before it: a line, a
// quadratic curve (one control point) or a cubic curve (two).
struct TSegment {
    enum TKind : uint8_t { Line, Quad, Cubic };
    TKind Kind = Line;
    TPoint C1, C2;
    TPoint End;
};

struct TSourceContour {
    TPoint Start;
    std::vector<TSegment> Segments;
    // A closed contour's last piece ends at Start (the reader adds the
    // closing line); an open one is a single-line stroke.
    bool Closed = false;
};

struct TSourceGlyph {
    char32_t Char = 0;
    std::string Name;  // UTF-8, for messages
    double Advance = 0;
    std::vector<TSourceContour> Contours;
};

struct TSourceFont {
    std::string Family;  // UTF-8
    double UnitsPerEm = 1000;
    double Ascender = 0;
    double Descender = 0;  // negative: below the baseline
    double CapHeight = 0;  // 0 when the source does not tell
    std::vector<TSourceGlyph> Glyphs;
};

// The characters asked for: every one when empty.
struct TCharRanges {
    std::vector<std::pair<char32_t, char32_t>> Ranges;
    bool Holds(char32_t AChar) const {
        if (Ranges.empty()) return true;
        for (const auto& [first, last] : Ranges)
            if (AChar >= first && AChar <= last) return true;
        return false;
    }
};

// What a reader takes in bounds: points a glyph may hold, and glyphs.
inline constexpr size_t kMaxSourcePoints = 1 << 20;
inline constexpr size_t kMaxSourceGlyphs = 1 << 17;

}  // namespace importer
