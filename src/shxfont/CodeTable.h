// The one table of shape codes, shared by the interpreter and the
// definition-text writer so that the two walks over code bytes agree.
#pragma once

#include <cstdint>

namespace shxfont {

enum : uint8_t {
    scEnd = 0,             // end of shape; before the last byte a mere step
    scPenDown = 1,
    scPenUp = 2,
    scDivideScale = 3,     // 3, factor
    scMultiplyScale = 4,   // 4, factor
    scPushPosition = 5,
    scPopPosition = 6,
    scSubshape = 7,        // 7, number (Unicode fonts: high byte, low byte)
    scDisplacement = 8,    // 8, dx, dy
    scDisplacements = 9,   // 9, (dx, dy)... (0, 0)
    scOctantArc = 10,      // 10, radius, octant byte
    scFractionalArc = 11,  // 11, start offset, end offset, radius high, radius low, octant byte
    scBulgeArc = 12,       // 12, dx, dy, bulge
    scBulgeArcs = 13,      // 13, (dx, dy, bulge)... (0, 0)
    scVerticalOnly = 14,   // the next code acts in vertical text only
    scFirstVector = 15,    // 15 to 255: length in the high nibble, direction in the low one
};

inline constexpr int kVariableArgs = -1;

// The step of a vector byte of length 1, indexed by its low four bits
// (direction 0 east, counter-clockwise). The in-between directions step 1
// and 0.5, not unit vectors.
inline constexpr double kVectorSteps[16][2] = {
    {1, 0},  {1, 0.5},  {1, 1},   {0.5, 1},  {0, 1},  {-0.5, 1}, {-1, 1}, {-1, 0.5},
    {-1, 0}, {-1, -0.5}, {-1, -1}, {-0.5, -1}, {0, -1}, {0.5, -1}, {1, -1}, {1, -0.5},
};

struct TShapeCodeInfo {
    const char* Name;
    int8_t ArgBytes;  // argument bytes after the code byte, or kVariableArgs
};

inline constexpr TShapeCodeInfo ShapeCodes[15] = {
    {"end", 0},
    {"pen down", 0},
    {"pen up", 0},
    {"divide scale", 1},
    {"multiply scale", 1},
    {"push position", 0},
    {"pop position", 0},
    {"subshape", 1},
    {"displacement", 2},
    {"displacements", kVariableArgs},
    {"octant arc", 2},
    {"fractional arc", 5},
    {"bulge arc", 3},
    {"bulge arcs", kVariableArgs},
    {"vertical only", 0},
};

// Argument bytes of a fixed-length code; a vector byte has none. A
// subshape number takes two bytes in a Unicode font.
constexpr int CodeArgBytes(uint8_t ACode, bool AUniFont) {
    if (ACode >= scFirstVector) return 0;
    if (ACode == scSubshape && AUniFont) return 2;
    return ShapeCodes[ACode].ArgBytes;
}

// The length in bytes of the big-font code at AIndex of a record of ASize
// code bytes, or 0 when the record ends inside it. Code 7 takes one byte,
// or 0 and a two-byte number, and in an extended font a box of four more;
// sequences of codes 9 and 13 run to their (0, 0) pair.
constexpr int BigFontCodeLength(const uint8_t* AGlyph, int AIndex, int ASize, bool AExtended) {
    const uint8_t code = AGlyph[AIndex];
    int length = 1;
    if (code == scDisplacements || code == scBulgeArcs) {
        const int item = code == scDisplacements ? 2 : 3;
        for (int at = AIndex + 1;; at += item) {
            if (at + 1 >= ASize) return 0;
            if (AGlyph[at] == 0 && AGlyph[at + 1] == 0) return at + 2 - AIndex;
            if (at + item > ASize) return 0;
        }
    }
    if (code == scSubshape)
        length = AIndex + 1 >= ASize ? 0 : AGlyph[AIndex + 1] != 0 ? 2 : AExtended ? 8 : 4;
    else if (code < scFirstVector)
        length = 1 + ShapeCodes[code].ArgBytes;
    return length > 0 && AIndex + length <= ASize ? length : 0;
}

}  // namespace shxfont
