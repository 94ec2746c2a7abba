// Reading .shp shape source text into a font.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Font.h"

namespace shxfont {

// A head line whose byte count differs from the code bytes that follow it.
struct TShpWarning {
    int Line = 0;         // the head line
    uint16_t Number = 0;  // the shape's number, 0 for the header
    int DeclaredBytes = 0;
    int ActualBytes = 0;
    std::string Message;  // the whole warning, its line included
};

struct TShpReadResult {
    std::unique_ptr<TShxFont> Font;
    std::vector<TShpWarning> Warnings;
};

// Reads .shp text: an optional header ("*0,4,name" or "*UNIFONT,6,name"
// and its values), then shape definitions "*number,bytes,name" with their
// code bytes. Numbers are decimal, or hexadecimal after a leading 0;
// negative ones are two's-complement bytes, except in the octant place of
// codes 10 and 11, where a minus marks a clockwise arc. In a Unicode font
// the number after code 7 is one 16-bit value, written high byte first.
// Parentheses group, ';' starts a comment (except in a head line's name,
// which runs to the end of the line), and lines end with LF, CR LF or CR.
// Names are 8-bit text, or UTF-8 after a UTF-8 byte-order mark. Raises
// EShxError naming the line and column of the first fault.
TShpReadResult ReadShpText(std::string_view AText);

// The same from a file; the font's FontFileName is AFileName.
TShpReadResult ReadShpFile(const std::string& AFileName);

}  // namespace shxfont
