// The layout of the generated code-page tables (CodePageData.cpp, made by
// tools/codepagetables from glibc's iconv).
#pragma once

#include <cstddef>
#include <cstdint>

namespace shxfont::codepage_data {

// Codes Code .. Code + Count - 1 in a row, each standing for a character:
// with kSequential in Value, the characters (Value & ~kSequential) onward
// in a row; otherwise Chars[Value ..] one by one.
struct TRun {
    uint16_t Code;
    uint16_t Count;
    uint32_t Value;
};
inline constexpr uint32_t kSequential = 0x80000000u;

// Where encoding a character differs from the first code that decodes to
// it: its code (HasCode) or none.
struct TReverse {
    uint32_t Char;
    uint16_t Code;
    uint8_t HasCode;
};

struct TTable {
    const char* Names;  // the names, '|' between them, upper case
    const TRun* Runs;   // in ascending code order
    size_t RunCount;
    // Chars[i] is CharsHigh[i] * 256 + CharsLow[i].
    const uint8_t* CharsHigh;
    const uint8_t* CharsLow;
    const TReverse* Reverse;  // in ascending character order
    size_t ReverseCount;
};

extern const TTable kTables[];
extern const size_t kTableCount;

}  // namespace shxfont::codepage_data
