// Text conversions: 8-bit shape names, UTF-16 names and UTF-8 output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace shxfont {

// Shape names are 8-bit text in Windows-1252. Its five unassigned bytes
// (81h, 8Dh, 8Fh, 90h, 9Dh) map to the code points of the same value, so
// every byte has a character and a name round-trips byte for byte.
std::u16string DecodeAnsi(const uint8_t* ABytes, size_t ACount);
std::u16string DecodeAnsi(std::string_view ABytes);

// The inverse of DecodeAnsi; a character with no byte becomes '?'.
std::string EncodeAnsi(std::u16string_view AText);

// UTF-16 to UTF-8. A lone surrogate becomes U+FFFD. With
// AReplaceControls, control characters (below 20h, 7Fh to 9Fh) become
// U+FFFD too, for output to a terminal.
std::string Utf16ToUtf8(std::u16string_view AText, bool AReplaceControls = false);

// UTF-8 to UTF-16. A malformed sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view AText);

// The character at AText[AIndex], AIndex moved past it: a surrogate pair
// is one character, a lone surrogate U+FFFD.
char32_t NextChar(std::u16string_view AText, size_t& AIndex);

// Appends ACode (at most U+10FFFF, no surrogate) as UTF-16: above U+FFFF
// a surrogate pair.
void AppendUtf16(std::u16string& AOut, char32_t ACode);

// A file name with its extension removed and its folder left in place.
std::string WithoutExtension(const std::string& AFileName);

}  // namespace shxfont
