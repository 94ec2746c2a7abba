// The one small interface behind the code pages: a conversion of single
// characters and codes, from glibc's iconv where the build has it and
// from tables of our own where it does not (WebAssembly, whose C library
// lacks the CJK code pages and silently turns what it cannot map into '*').
#pragma once

#include <cstdint>
#include <string>

namespace shxfont {

class TCodePageConversion {
public:
    virtual ~TCodePageConversion() = default;
    // The character a one- or two-byte code stands for, 0 for none.
    virtual char32_t ToChar(uint16_t ACode) const = 0;
    // The one- or two-byte code of a character; false for none.
    virtual bool ToCode(char32_t AChar, uint16_t& ACode) const = 0;
};

// The conversion this build uses for a code page name (any case), or
// nullptr when it knows no such code page. The object lives as long as
// the calling thread.
const TCodePageConversion* FindConversion(const std::string& ACodePage);

// The tables of our own (CP932, CP936, CP949, CP950, JOHAB and the names
// glibc gives the same tables), or nullptr for another name.
const TCodePageConversion* TableConversion(const std::string& ACodePage);

#ifndef VELLUMARK_CODEPAGE_TABLES
// glibc's iconv for any name it takes, or nullptr.
const TCodePageConversion* IconvConversion(const std::string& ACodePage);
#endif

}  // namespace shxfont
