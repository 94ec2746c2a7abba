// Code pages of big fonts: which one a font is numbered in, and its texts
// as codes. The conversions themselves sit behind CodePageConversion.h.
#include "CodePage.h"

#include "CodePageConversion.h"
#include "Font.h"
#include "Text.h"

namespace shxfont {

namespace {

constexpr char32_t kLastChar = 0x10FFFF;
constexpr char32_t kReplacement = 0xFFFD;

// Only ASCII letters change, whatever the locale, so the bytes of a non-ASCII file name pass
// through as they are.
std::string Lower(std::string AText) {
    for (char& c : AText)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return AText;
}

// The file's name without folder and extension, lower case, without the
// '@' of a vertical variant.
std::string BaseName(const std::string& AFileName) {
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
    // kept.
    std::string name = AFileName.substr(AFileName.find_last_of("/\\") + 1);
    const size_t dot = name.find_last_of('.');
    // A dot in first place is no extension: cutting there would leave an empty name.
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    name = Lower(std::move(name));
    if (name.starts_with('@')) name.erase(0, 1);
    return name;
}

// Both ends are included. The counter is an int because a uint8_t could never pass an ALast of
// 0xFF and the loop would not end.
bool HasLeadIn(const std::vector<TEscapeRange>& ARanges, int AFirst, int ALast) {
    for (int b = AFirst; b <= ALast; ++b)
        if (IsLeadByte(ARanges, static_cast<uint8_t>(b))) return true;
    return false;
}

int HexDigit(char16_t AChar) {
    if (AChar >= u'0' && AChar <= u'9') return AChar - u'0';
    if (AChar >= u'A' && AChar <= u'F') return AChar - u'A' + 10;
    if (AChar >= u'a' && AChar <= u'f') return AChar - u'a' + 10;
    return -1;
}

// Four hex digits at APos, or -1.
int Hex4(std::u16string_view AText, size_t APos) {
    if (APos + 4 > AText.size()) return -1;
    int value = 0;
    for (size_t i = APos; i < APos + 4; ++i) {
        const int digit = HexDigit(AText[i]);
        if (digit < 0) return -1;
        value = value << 4 | digit;
    }
    return value;
}

bool IsSurrogate(char32_t AChar) { return AChar >= 0xD800 && AChar <= 0xDFFF; }

// Collects the bytes of encoded characters and splits them into codes
// whenever something that is not a byte of the run comes.
class TCodeCollector {
public:
    // Both arguments are kept by reference, so they must outlive the collector.
    TCodeCollector(const std::string& ACodePage, const std::vector<TEscapeRange>& ARanges)
        : FCodePage(ACodePage), FRanges(ARanges) {}

    // The character's bytes only join the run; the font's ranges, not the code page, decide later
    // how they pair. A character encoded as 0xB0A1 becomes one two-byte code if 0xB0 is a lead
    // byte of the font, else the two codes 0xB0 and 0xA1. A character the page lacks becomes an
    // item of length 0 that carries the character itself.
    void AddChar(char32_t AChar) {
        uint16_t code = 0;
        if (!CharToCode(AChar, FCodePage, code)) return AddItem({0, 0, AChar});
        if (code > 0xFF) FRun += static_cast<char>(code >> 8);
        FRun += static_cast<char>(code & 0xFF);
    }

    // The run is flushed first: its codes come before this one in the text, and a lead byte at its
    // end must not pair with bytes that follow the item.
    void AddItem(const TTextCode& ACode) {
        Flush();
        FCodes.push_back(ACode);
    }

    // The codes are moved out, so this is the last call on a collector. Without the flush, text
    // ending in ordinary characters would lose its last run.
    std::vector<TTextCode> Finish() {
        Flush();
        return std::move(FCodes);
    }

private:
    void Flush() {
        for (const TTextCode& code : SplitCodes(FRun, FRanges)) FCodes.push_back(code);
        FRun.clear();
    }

    const std::string& FCodePage;
    const std::vector<TEscapeRange>& FRanges;
    std::string FRun;
    std::vector<TTextCode> FCodes;
};

// "\U+XXXX" at APos (the backslash): the character (a surrogate as
// U+FFFD), or -1 when it is none.
long UnicodeEscape(std::u16string_view AText, size_t APos) {
    if (AText.substr(APos, 3) != u"\\U+") return -1;
    const int value = Hex4(AText, APos + 3);
    if (value < 0) return -1;
    // A surrogate half is no character of its own, and CharToCode would refuse it.
    return IsSurrogate(value) ? static_cast<long>(kReplacement) : value;
}

// "\M+cXXXX" at APos (the backslash): the code page of the digit c and
// the code XXXX; false when it is none.
bool MultibyteEscape(std::u16string_view AText, size_t APos, std::string& ASource, int& ACode) {
    // The escape is eight units long: three of prefix, the digit and four of code. The length is
    // tested before the digit is read. ASource and ACode may be written even when the result is
    // false.
    if (AText.substr(APos, 3) != u"\\M+" || APos + 8 > AText.size()) return false;
    ASource = CodePageOfDigit(AText[APos + 3]);
    ACode = Hex4(AText, APos + 4);
    return !ASource.empty() && ACode >= 0;
}

// "\M+cXXXX" at APos (the backslash): true when it is one, with the code
// added as the font's code page has it.
bool TakeMultibyteEscape(std::u16string_view AText, size_t APos, const std::string& ACodePage,
                         TCodeCollector& ACollector) {
    std::string source;
    int code = 0;
    if (!MultibyteEscape(AText, APos, source, code)) return false;
    // In the font's own page, or with no page known, the number is taken directly and not split by
    // the ranges: "\M+5B0A1" in a CP936 font gives the code 0xB0A1 of two bytes, "\M+50041" the
    // code 0x41 of one.
    if (ACodePage.empty() || Lower(ACodePage) == Lower(source)) {
        ACollector.AddItem({static_cast<uint16_t>(code), static_cast<uint8_t>(code > 0xFF ? 2 : 1), 0});
        return true;
    }
    // Another page's code goes through its Unicode character to the font's page. With no such
    // character an all-zero item still stands in its place, and the escape counts as taken.
    const char32_t character = CodeToChar(static_cast<uint16_t>(code), source);
    if (character == 0)
        ACollector.AddItem({0, 0, 0});
    else
        ACollector.AddChar(character);
    return true;
}

}  // namespace

// ---- file names ----

TCodePageNames TCodePageNames::WellKnown() {
    TCodePageNames names;
    for (const char* name : {"gbcbig", "hztxt", "hzfs", "hzdx", "hztxts", "gbhzfs", "tssdchn"})
        names.Set(name, "CP936");
    for (const char* name : {"chineset", "big5"}) names.Set(name, "CP950");
    for (const char* name : {"bigfont", "extfont", "extfont2"}) names.Set(name, "CP932");
    for (const char* name : {"whgtxt", "whgdtxt", "whtgtxt", "whtmtxt"}) names.Set(name, "CP949");
    // Families of Chinese (hz..., gb...) and Korean (whg..., wht...) fonts
    // that follow the same naming.
    names.FPrefixes = {{"hz", "CP936"}, {"gb", "CP936"}, {"whg", "CP949"}, {"wht", "CP949"}};
    return names;
}

// An empty code page removes the exact name only; Find may still answer by prefix, so "hztxt"
// without its entry is CP936 through "hz".
void TCodePageNames::Set(const std::string& AName, const std::string& ACodePage) {
    const std::string name = BaseName(AName);
    if (ACodePage.empty())
        FNames.erase(name);
    else
        FNames[name] = ACodePage;
}

// An exact name wins over the prefixes, and among these the longest match wins, whatever their
// order in the list. Empty when nothing matches.
std::string TCodePageNames::Find(const std::string& AFileName) const {
    const std::string name = BaseName(AFileName);
    if (const auto it = FNames.find(name); it != FNames.end()) return it->second;
    std::string found;
    size_t longest = 0;
    for (const auto& [prefix, codePage] : FPrefixes)
        if (name.starts_with(prefix) && prefix.size() > longest) {
            found = codePage;
            longest = prefix.size();
        }
    return found;
}

// ---- which code page ----

std::string CodePageOfRanges(const std::vector<TEscapeRange>& ARanges) {
    if (ARanges.empty()) return "";
    bool allSingle = true;
    for (const TEscapeRange& range : ARanges) {
        if (range.First < 0x80) return "";
        if (range.First != range.Last) allSingle = false;
    }
    if (allSingle) return "";  // escape characters, not a CJK code page
    // The order of the tests matters. Ranges 0x81-0x9F with 0xE0-0xFC give CP932, whose bytes
    // 0xA1-0xDF are single. A range 0xB0-0xC8 gives CP949, as the Hangul syllables of its basic
    // set end at lead byte 0xC8. The rest, such as 0xA1-0xFE, falls to CP936; CP950 is never the
    // answer here.
    if (HasLeadIn(ARanges, 0x81, 0x9F) && !HasLeadIn(ARanges, 0xA1, 0xDF)) return "CP932";
    if (!HasLeadIn(ARanges, 0x80, 0xA0) && !HasLeadIn(ARanges, 0xC9, 0xFF)) return "CP949";
    return "CP936";
}

// The surest sign comes first: a listed name, then the glyphs, and the escape ranges only when
// both say nothing. An empty result means no code page, as for every font that is not a big font.
std::string CodePageOfFont(const TShxFont& AFont, const TCodePageNames& ANames) {
    if (AFont.FontKind() != fkBigFont) return "";
    std::string byName = ANames.Find(AFont.FontFileName());
    if (!byName.empty()) return byName;
    std::string byGlyphs = CodePageOfGlyphs(AFont);
    return byGlyphs.empty() ? CodePageOfRanges(AFont.EscapeRanges()) : byGlyphs;
}

std::string CodePageOfFont(const TShxFont& AFont) {
    // Built on the first call and shared by the later ones.
    static const TCodePageNames names = TCodePageNames::WellKnown();
    return CodePageOfFont(AFont, names);
}

bool IsKnownCodePage(const std::string& ACodePage) {
    // The empty name counts as known: CodeToChar and CharToCode then take codes up to 0xFF as the
    // characters of the same number.
    return ACodePage.empty() || FindConversion(ACodePage) != nullptr;
}

std::string CodePageOfDigit(char16_t ADigit) {
    switch (ADigit) {
        case u'1': return "CP932";
        case u'2': return "CP950";
        case u'3': return "CP949";
        case u'4': return "JOHAB";
        case u'5': return "CP936";
        default: return "";
    }
}

// ---- characters and codes ----

char32_t CodeToChar(uint16_t ACode, const std::string& ACodePage) {
    // 0 stands for no character, here and for an unknown page.
    if (ACodePage.empty()) return ACode <= 0xFF ? ACode : 0;
    const TCodePageConversion* conversion = FindConversion(ACodePage);
    return conversion ? conversion->ToChar(ACode) : 0;
}

bool CharToCode(char32_t AChar, const std::string& ACodePage, uint16_t& ACode) {
    if (AChar > kLastChar || IsSurrogate(AChar)) return false;
    if (ACodePage.empty()) {
        if (AChar > 0xFF) return false;
        ACode = static_cast<uint16_t>(AChar);
        return true;
    }
    const TCodePageConversion* conversion = FindConversion(ACodePage);
    return conversion && conversion->ToCode(AChar, ACode);
}

// ---- text ----

bool IsLeadByte(const std::vector<TEscapeRange>& ARanges, uint8_t AByte) {
    for (const TEscapeRange& range : ARanges)
        if (AByte >= range.First && AByte <= range.Last) return true;
    return false;
}

// A lead byte takes the next byte whatever its value; as the last byte it stands alone. With lead
// bytes 0xB0-0xF7, the bytes 41 B0 A1 B0 give 0x41, 0xB0A1 and 0xB0.
std::vector<TTextCode> SplitCodes(std::string_view ABytes, const std::vector<TEscapeRange>& ARanges) {
    std::vector<TTextCode> codes;
    for (size_t i = 0; i < ABytes.size();) {
        const auto b = static_cast<uint8_t>(ABytes[i]);
        if (IsLeadByte(ARanges, b) && i + 1 < ABytes.size()) {
            codes.push_back({static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(ABytes[i + 1])), 2, 0});
            i += 2;
        } else {
            codes.push_back({b, 1, 0});
            i += 1;
        }
    }
    return codes;
}

std::vector<TTextCode> TextToCodes(std::u16string_view AText, const std::string& ACodePage,
                                   const std::vector<TEscapeRange>& ARanges) {
    TCodeCollector collector(ACodePage, ARanges);
    for (size_t i = 0; i < AText.size();) {
        // A backslash that starts neither escape falls through and is added as an ordinary
        // character.
        if (AText[i] == u'\\') {
            if (TakeMultibyteEscape(AText, i, ACodePage, collector)) {
                i += 8;
                continue;
            }
            if (const long value = UnicodeEscape(AText, i); value >= 0) {
                collector.AddChar(static_cast<char32_t>(value));
                i += 7;
                continue;
            }
        }
        // NextChar moves i on past what it read; the loop has no other step here.
        collector.AddChar(NextChar(AText, i));
    }
    return collector.Finish();
}

// No font is involved, so a multibyte escape is always converted from its own page. One without a
// character there adds a 0 to the result instead of vanishing.
std::u32string TextToChars(std::u16string_view AText) {
    std::u32string chars;
    for (size_t i = 0; i < AText.size();) {
        std::string source;
        int code = 0;
        if (const long value = UnicodeEscape(AText, i); value >= 0) {
            chars += static_cast<char32_t>(value);
            i += 7;
        } else if (MultibyteEscape(AText, i, source, code)) {
            chars += CodeToChar(static_cast<uint16_t>(code), source);
            i += 8;
        } else {
            chars += NextChar(AText, i);
        }
    }
    return chars;
}

}  // namespace shxfont
