// Code pages of big fonts: which one a font's codes are numbered in, and
// characters to and from those codes (glibc's iconv, or the library's own
// tables where there is none: CodePageConversion.h).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace shxfont {

class TShxFont;
struct TEscapeRange;

// The iconv name of the code page a big font is numbered in ("CP936",
// "CP950", "CP932", "CP949"), from its file name, its glyphs or its
// lead-byte ranges; "" when nothing suggests one.
std::string CodePageOfFont(const TShxFont& AFont);

// The character a one- or two-byte code stands for in the code page, or 0
// when it stands for none.
char32_t CodeToChar(uint16_t ACode, const std::string& ACodePage);

// The one- or two-byte code of a character in the code page; false when the
// code page has none for it.
bool CharToCode(char32_t AChar, const std::string& ACodePage, uint16_t& ACode);

// In all three, the code page "" stands for no code page: a one-byte code
// stands for the character of the same number (U+0000 to U+00FF), so that
// every byte of an escape-character font can still be reached.

// File names of big fonts (without folder and extension, any case, a
// leading '@' of a vertical variant dropped) and their code pages. The
// well-known names come first; a caller may add or replace names.
class TCodePageNames {
public:
    // The big fonts that CAD drawings name most: the Chinese, Japanese and
    // Korean fonts and their code pages.
    static TCodePageNames WellKnown();

    // Names the code page of fonts called AName; "" takes the name out.
    void Set(const std::string& AName, const std::string& ACodePage);
    // The code page for a font file's path, or "" for a name not held.
    std::string Find(const std::string& AFileName) const;

private:
    std::map<std::string, std::string> FNames;       // exact names
    std::map<std::string, std::string> FPrefixes;    // families named by their start
};

// CodePageOfFont with a table of names of the caller's: its file name
// first, then its glyphs, then its lead-byte ranges. Fonts other than big
// fonts have none.
std::string CodePageOfFont(const TShxFont& AFont, const TCodePageNames& ANames);

// The code page a big font's glyphs suggest: the one of CP950, CP936,
// CP932 and CP949 under which most of its two-byte codes are valid and
// the most of the common characters of its script land on glyphs (at
// least half of them); "" when none does.
std::string CodePageOfGlyphs(const TShxFont& AFont);

// The code page a lead-byte range set suggests when neither the file name
// nor the glyphs tell: "" for ranges inside ASCII (escape-character fonts) or none,
// CP932 for leads in 81h-9Fh but none in A1h-DFh (where Shift-JIS keeps
// its one-byte katakana), CP949 for leads within A1h-C8h (the Korean
// syllable rows), CP936 otherwise.
std::string CodePageOfRanges(const std::vector<TEscapeRange>& ARanges);

// Whether the build's conversions know the code page: natively any name
// iconv takes ("GBK", "BIG5", "SHIFT_JIS", "EUC-KR", "CP936", ...), with
// the tables only theirs; "" is always known.
bool IsKnownCodePage(const std::string& ACodePage);

// The code page of the digit c of a "\M+cXXXX" escape: 1 CP932, 2 CP950,
// 3 CP949, 4 JOHAB, 5 CP936; "" for any other digit.
std::string CodePageOfDigit(char16_t ADigit);

// One piece of a text drawn with a big font.
struct TTextCode {
    uint16_t Code = 0;   // a one-byte code, or lead << 8 | trail
    uint8_t Bytes = 0;   // 1 or 2; 0 for a character the code page lacks
    char32_t Char = 0;   // that character (only when Bytes is 0)
    bool operator==(const TTextCode&) const = default;
};

// Whether AByte lies in one of the lead-byte ranges, both ends included.
bool IsLeadByte(const std::vector<TEscapeRange>& ARanges, uint8_t AByte);

// A byte string as codes: a lead byte of the ranges and the byte after it
// make one two-byte code, whatever that byte is; every other byte, and a
// lead byte at the end, is a one-byte code.
std::vector<TTextCode> SplitCodes(std::string_view ABytes, const std::vector<TEscapeRange>& ARanges);

// A text as the codes of a big font: each character encoded in the code
// page, the bytes split as SplitCodes does. "\U+XXXX" stands for the
// character U+XXXX and "\M+cXXXX" for the two-byte code XXXX of code page
// c (converted when the font's code page is another one); any other
// backslash is text. A character the code page lacks, and a lone
// surrogate (as U+FFFD), comes as a code of 0 bytes.
std::vector<TTextCode> TextToCodes(std::u16string_view AText, const std::string& ACodePage,
                                   const std::vector<TEscapeRange>& ARanges);

// A text's characters, "\U+XXXX" as the character U+XXXX (a surrogate as
// U+FFFD) and "\M+cXXXX" as the character the code XXXX stands for in code
// page c (0 where it stands for none); any other backslash is text.
std::u32string TextToChars(std::u16string_view AText);

}  // namespace shxfont
