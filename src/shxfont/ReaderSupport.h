// Pieces the readers of every layout share: little-endian numbers, records
// split into name and code bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <string>

#include "Font.h"
#include "Text.h"

namespace shxfont {

inline uint16_t U16(const uint8_t* ABytes) { return static_cast<uint16_t>(ABytes[0] | (ABytes[1] << 8)); }

// Where a shape's code bytes lie in the file.
struct TCodePlace {
    size_t Offset = 0;
    size_t Length = 0;
};

// Splits one record into the shape's name and the place of its code bytes.
// A record without a NUL is all name and has no code bytes.
// The name goes into ANames, which the font keeps with the shapes.
inline TCodePlace SplitRecord(TShxShape& AShape, const uint8_t* ARecord, size_t AOffset, size_t ALength,
                              std::deque<std::u16string>& ANames) {
    // Most shapes have no name: their record starts with the NUL.
    const void* nul = ALength == 0 ? nullptr : ARecord[0] == 0 ? ARecord : std::memchr(ARecord, 0, ALength);
    const size_t nameLength = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - ARecord) : ALength;
    if (nameLength) AShape.SetKeptName(&ANames.emplace_back(DecodeAnsi(ARecord, nameLength)));
    if (!nul) return {};
    return {AOffset + nameLength + 1, ALength - nameLength - 1};
}

}  // namespace shxfont
