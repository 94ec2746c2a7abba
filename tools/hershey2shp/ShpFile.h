// A whole .shp source file: the header lines and the shape definitions.
#pragma once

#include <string>
#include <vector>

#include "ShapeCode.h"

namespace hershey {

enum class THeader {
    None,     // a shape library: no header shape
    Shapes,   // "*0,4,name" and Above, Below, Modes, 0
    Unifont,  // "*UNIFONT,6,name" and Above, Below, Modes, encoding, type, 0
    BigFont,  // "*BIGFONT count,ranges,..." then "*0,4,name" and Above, Below, Modes, 0
    ExtendedBigFont,  // "*BIGFONT ..." then "*0,5,name" and height, 0, Modes, width, 0
};

// Lead bytes of a big font's two-byte codes, both ends included.
struct TLeadRange {
    int First = 0;
    int Last = 0;
};

struct TFontDef {
    THeader Header = THeader::Shapes;
    std::string Name;
    int Above = 21;
    int Below = 7;
    int Modes = 0;
    int Encoding = 0;
    int Type = 0;
    std::vector<TLeadRange> Ranges;  // big fonts
    int CharHeight = 0;              // extended big fonts: the cell that
    int CharWidth = 0;               // 7,0 boxes map the primitives from
    std::vector<std::string> Comments;  // lines written first, each after "; "
    std::vector<TShapeDef> Shapes;
};

// The file's text with CR LF line ends: the comments, header lines, then every shape as
// its head line "*number,code bytes,name" and its code lines, in ascending
// number order, then an empty line. Big fonts write their numbers in hex
// ("*08260"). Raises std::runtime_error for a number defined twice.
std::string ShpFileText(const TFontDef& AFont);

}  // namespace hershey
