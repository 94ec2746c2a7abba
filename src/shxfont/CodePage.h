// Code pages of big fonts: which one a font's codes are numbered in, and
// characters to and from those codes (through glibc's iconv).
#pragma once

#include <cstdint>
#include <string>

namespace shxfont {

class TShxFont;

// The iconv name of the code page a big font is numbered in ("CP936",
// "CP950", "CP932", "CP949"), from its file name or its lead-byte ranges;
// "" when nothing suggests one.
std::string CodePageOfFont(const TShxFont& AFont);

// The character a one- or two-byte code stands for in the code page, or 0
// when it stands for none.
char32_t CodeToChar(uint16_t ACode, const std::string& ACodePage);

// The one- or two-byte code of a character in the code page; false when the
// code page has none for it.
bool CharToCode(char32_t AChar, const std::string& ACodePage, uint16_t& ACode);

}  // namespace shxfont
