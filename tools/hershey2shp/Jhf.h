// The Hershey fonts' .jhf text: one glyph per entry, each a left and right
// bound and strokes of points, coordinates as letters offset from 'R'.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hershey {

struct TPoint {
    int X = 0;
    int Y = 0;  // grows downwards, as in the source data
    bool operator==(const TPoint&) const = default;
};

using TStroke = std::vector<TPoint>;

struct TGlyph {
    int Left = 0;   // the glyph's left bound, relative to its centre
    int Right = 0;  // its right bound: the advance is Right - Left
    std::vector<TStroke> Strokes;
    int Line = 0;  // line of the entry in the file, for messages
};

// A malformed entry; the message names the line.
class EJhfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The glyphs of a .jhf file in file order. An entry is a five-column glyph
// number (not used), a three-column count of coordinate pairs (the bounds
// pair included) and the pairs, which may go on over the following lines;
// the pair " R" lifts the pen. Raises EJhfError for an entry that is cut
// short, has a bad count, or holds a character outside ' ' to '~'.
std::vector<TGlyph> ParseJhf(std::string_view AText);

}  // namespace hershey

namespace hershey {

// Reads and parses a .jhf file; messages start with the file's path.
std::vector<TGlyph> LoadJhfFile(const std::string& APath);

}  // namespace hershey
