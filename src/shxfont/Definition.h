// Helpers of the .shp definition text shared with the .shp reader and writer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace shxfont {

// The octant byte of codes 10 and 11 as text: "0" then the start octant
// and the octant count as one hexadecimal digit each, with a leading minus
// when the arc runs clockwise (bit 7). Bit 3 carries nothing and is not
// written: 43h and 4Bh both give "043", C3h gives "-043".
std::string OctantSpecToStr(uint8_t AOctant);

// A name as the 8-bit text of a .shp head line, where it runs to the line
// end: a CR or LF in it (a damaged record's) would end the line early and
// make the rest a line of codes, so each is written as a space. Every
// other name is its bytes unchanged.
std::string EncodeShpName(std::u16string_view AName);

}  // namespace shxfont
