// Pieces the readers of every layout share: records split into name and
// code bytes, and a font's name from its file name.
#pragma once

#include <cstring>
#include <string>

#include "Font.h"
#include "Text.h"

namespace shxfont {

// The file name with its extension removed and its folder left in place.
inline std::string WithoutExtension(const std::string& AFileName) {
    const size_t slash = AFileName.find_last_of('/');
    const size_t dot = AFileName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return AFileName;
    return AFileName.substr(0, dot);
}

// Where a shape's code bytes lie in the file.
struct TCodePlace {
    size_t Offset = 0;
    size_t Length = 0;
};

// Splits one record into the shape's name and the place of its code bytes.
// A record without a NUL is all name and has no code bytes.
inline TCodePlace SplitRecord(TShxShape& AShape, const uint8_t* ARecord, size_t AOffset, size_t ALength) {
    const void* nul = ALength ? std::memchr(ARecord, 0, ALength) : nullptr;
    const size_t nameLength = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - ARecord) : ALength;
    if (nameLength) AShape.SetName(DecodeAnsi(ARecord, nameLength));
    if (!nul) return {};
    return {AOffset + nameLength + 1, ALength - nameLength - 1};
}

}  // namespace shxfont
