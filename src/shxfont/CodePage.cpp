// Code pages of big fonts, through glibc's iconv: characters are converted
// one at a time between UTF-32 and the code page, so that each one's code
// (or its absence) is known on its own.
#include "CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

#include "Font.h"
#include "Text.h"

namespace shxfont {

namespace {

constexpr char kUtf32[] = "UTF-32LE";
constexpr char32_t kLastChar = 0x10FFFF;
constexpr char32_t kReplacement = 0xFFFD;

// One open conversion. iconv descriptors are costly to open and hold
// state, so each thread keeps one per code page and direction.
class TConverter {
public:
    TConverter(const std::string& ATo, const std::string& AFrom) : FHandle(iconv_open(ATo.c_str(), AFrom.c_str())) {}
    ~TConverter() {
        if (Valid()) iconv_close(FHandle);
    }
    TConverter(const TConverter&) = delete;
    TConverter& operator=(const TConverter&) = delete;

    bool Valid() const { return FHandle != reinterpret_cast<iconv_t>(-1); }

    // Converts all of AIn; false when iconv refuses any of it or the
    // output passes ACapacity bytes.
    bool Convert(const char* AIn, size_t ACount, char* AOut, size_t ACapacity, size_t& AWritten) {
        if (!Valid()) return false;
        iconv(FHandle, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        char* in = const_cast<char*>(AIn);
        char* out = AOut;
        size_t inLeft = ACount, outLeft = ACapacity;
        if (iconv(FHandle, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return false;
        // A stateful code page may still have a shift sequence to write.
        if (iconv(FHandle, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1)) return false;
        AWritten = ACapacity - outLeft;
        return true;
    }

private:
    iconv_t FHandle;
};

TConverter& Converter(const std::string& ATo, const std::string& AFrom) {
    thread_local std::map<std::pair<std::string, std::string>, std::unique_ptr<TConverter>> converters;
    std::unique_ptr<TConverter>& converter = converters[{ATo, AFrom}];
    if (!converter) converter = std::make_unique<TConverter>(ATo, AFrom);
    return *converter;
}

std::string Lower(std::string AText) {
    for (char& c : AText)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return AText;
}

// The file's name without folder and extension, lower case, without the
// '@' of a vertical variant.
std::string BaseName(const std::string& AFileName) {
    std::string name = AFileName.substr(AFileName.find_last_of("/\\") + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    name = Lower(std::move(name));
    if (name.starts_with('@')) name.erase(0, 1);
    return name;
}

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
    TCodeCollector(const std::string& ACodePage, const std::vector<TEscapeRange>& ARanges)
        : FCodePage(ACodePage), FRanges(ARanges) {}

    void AddChar(char32_t AChar) {
        uint16_t code = 0;
        if (!CharToCode(AChar, FCodePage, code)) return AddItem({0, 0, AChar});
        if (code > 0xFF) FRun += static_cast<char>(code >> 8);
        FRun += static_cast<char>(code & 0xFF);
    }

    void AddItem(const TTextCode& ACode) {
        Flush();
        FCodes.push_back(ACode);
    }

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

// "\M+cXXXX" at APos (the backslash): true when it is one, with the code
// added as the font's code page has it.
bool TakeMultibyteEscape(std::u16string_view AText, size_t APos, const std::string& ACodePage,
                         TCodeCollector& ACollector) {
    if (AText.substr(APos, 3) != u"\\M+" || APos + 8 > AText.size()) return false;
    const std::string source = CodePageOfDigit(AText[APos + 3]);
    const int code = Hex4(AText, APos + 4);
    if (source.empty() || code < 0) return false;
    if (ACodePage.empty() || Lower(ACodePage) == Lower(source)) {
        ACollector.AddItem({static_cast<uint16_t>(code), static_cast<uint8_t>(code > 0xFF ? 2 : 1), 0});
        return true;
    }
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

void TCodePageNames::Set(const std::string& AName, const std::string& ACodePage) {
    const std::string name = BaseName(AName);
    if (ACodePage.empty())
        FNames.erase(name);
    else
        FNames[name] = ACodePage;
}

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
    if (HasLeadIn(ARanges, 0x81, 0x9F) && !HasLeadIn(ARanges, 0xA1, 0xDF)) return "CP932";
    if (!HasLeadIn(ARanges, 0x80, 0xA0) && !HasLeadIn(ARanges, 0xC9, 0xFF)) return "CP949";
    return "CP936";
}

std::string CodePageOfFont(const TShxFont& AFont, const TCodePageNames& ANames) {
    if (AFont.FontKind() != fkBigFont) return "";
    std::string byName = ANames.Find(AFont.FontFileName());
    if (!byName.empty()) return byName;
    std::string byGlyphs = CodePageOfGlyphs(AFont);
    return byGlyphs.empty() ? CodePageOfRanges(AFont.EscapeRanges()) : byGlyphs;
}

std::string CodePageOfFont(const TShxFont& AFont) {
    static const TCodePageNames names = TCodePageNames::WellKnown();
    return CodePageOfFont(AFont, names);
}

bool IsKnownCodePage(const std::string& ACodePage) {
    return ACodePage.empty() || (Converter(ACodePage, kUtf32).Valid() && Converter(kUtf32, ACodePage).Valid());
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
    if (ACodePage.empty()) return ACode <= 0xFF ? ACode : 0;
    char in[2];
    size_t count = 0;
    if (ACode > 0xFF) in[count++] = static_cast<char>(ACode >> 8);
    in[count++] = static_cast<char>(ACode & 0xFF);
    unsigned char out[8];
    size_t written = 0;
    if (!Converter(kUtf32, ACodePage).Convert(in, count, reinterpret_cast<char*>(out), sizeof out, written) ||
        written != 4)
        return 0;
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24);
}

bool CharToCode(char32_t AChar, const std::string& ACodePage, uint16_t& ACode) {
    if (AChar > kLastChar || IsSurrogate(AChar)) return false;
    if (ACodePage.empty()) {
        if (AChar > 0xFF) return false;
        ACode = static_cast<uint16_t>(AChar);
        return true;
    }
    const char in[4] = {static_cast<char>(AChar & 0xFF), static_cast<char>(AChar >> 8 & 0xFF),
                        static_cast<char>(AChar >> 16 & 0xFF), 0};
    unsigned char out[8];
    size_t written = 0;
    // Codes of more than two bytes (as GB18030 has) are no shape numbers.
    if (!Converter(ACodePage, kUtf32).Convert(in, sizeof in, reinterpret_cast<char*>(out), sizeof out, written) ||
        written == 0 || written > 2)
        return false;
    ACode = written == 1 ? out[0] : static_cast<uint16_t>(out[0] << 8 | out[1]);
    return true;
}

// ---- text ----

bool IsLeadByte(const std::vector<TEscapeRange>& ARanges, uint8_t AByte) {
    for (const TEscapeRange& range : ARanges)
        if (AByte >= range.First && AByte <= range.Last) return true;
    return false;
}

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
        if (AText[i] == u'\\') {
            if (TakeMultibyteEscape(AText, i, ACodePage, collector)) {
                i += 8;
                continue;
            }
            if (AText.substr(i, 3) == u"\\U+") {
                if (const int value = Hex4(AText, i + 3); value >= 0) {
                    collector.AddChar(IsSurrogate(value) ? kReplacement : static_cast<char32_t>(value));
                    i += 7;
                    continue;
                }
            }
        }
        collector.AddChar(NextChar(AText, i));
    }
    return collector.Finish();
}

}  // namespace shxfont
