/*
 * Converts text between Windows-1252 bytes, UTF-16 and UTF-8, and cuts extensions off file names.
 * The two Unicode directions meet at single code points: NextChar reads one from UTF-16 for
 * AppendUtf8, and Utf8ToUtf16 decodes one for AppendUtf16. Input that cannot be converted raises
 * no error but leaves a replacement character in the result.
 */
#include "Text.h"

namespace shxfont {

namespace {

// Windows-1252 bytes 80h to 9Fh. The five unassigned ones keep their own
// value as code point.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Only 80h to 9Fh need the table, so 80h gives U+20AC while E9h stays U+00E9.
char16_t DecodeByte(uint8_t AByte) {
    return (AByte >= 0x80 && AByte < 0xA0) ? kCp1252High[AByte - 0x80] : static_cast<char16_t>(AByte);
}

bool EncodeChar(char16_t AChar, uint8_t& AByte) {
    // U+0080 to U+009F must go through the table: U+0081 has a byte there, but U+0080 has none and
    // fails, leaving AByte unset.
    if (AChar < 0x80 || (AChar >= 0xA0 && AChar <= 0xFF)) {
        AByte = static_cast<uint8_t>(AChar);
        return true;
    }
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == AChar) {
            AByte = static_cast<uint8_t>(0x80 + i);
            return true;
        }
    return false;
}

// The lead byte tells the length and each further byte carries six bits: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& AOut, char32_t ACode) {
    if (ACode < 0x80) {
        AOut += static_cast<char>(ACode);
    } else if (ACode < 0x800) {
        AOut += static_cast<char>(0xC0 | (ACode >> 6));
        AOut += static_cast<char>(0x80 | (ACode & 0x3F));
    } else if (ACode < 0x10000) {
        AOut += static_cast<char>(0xE0 | (ACode >> 12));
        AOut += static_cast<char>(0x80 | ((ACode >> 6) & 0x3F));
        AOut += static_cast<char>(0x80 | (ACode & 0x3F));
    } else {
        AOut += static_cast<char>(0xF0 | (ACode >> 18));
        AOut += static_cast<char>(0x80 | ((ACode >> 12) & 0x3F));
        AOut += static_cast<char>(0x80 | ((ACode >> 6) & 0x3F));
        AOut += static_cast<char>(0x80 | (ACode & 0x3F));
    }
}

bool IsControl(char32_t ACode) { return ACode < 0x20 || (ACode >= 0x7F && ACode < 0xA0); }

}  // namespace

std::u16string DecodeAnsi(const uint8_t* ABytes, size_t ACount) {
    std::u16string result(ACount, u'\0');
    for (size_t i = 0; i < ACount; ++i) result[i] = DecodeByte(ABytes[i]);
    return result;
}

std::u16string DecodeAnsi(std::string_view ABytes) {
    return DecodeAnsi(reinterpret_cast<const uint8_t*>(ABytes.data()), ABytes.size());
}

std::string EncodeAnsi(std::u16string_view AText) {
    std::string result;
    result.reserve(AText.size());
    // Works by UTF-16 unit, so a surrogate pair becomes two question marks.
    for (char16_t c : AText) {
        uint8_t byte;
        result += EncodeChar(c, byte) ? static_cast<char>(byte) : '?';
    }
    return result;
}

// AIndex must be below the text's size on entry; it is not checked.
char32_t NextChar(std::u16string_view AText, size_t& AIndex) {
    const char32_t code = AText[AIndex++];
    // D83D DE00 gives 10000h + (3Dh << 10) + 200h = U+1F600. A high surrogate without its partner
    // takes up one unit only, so the unit after it is still read as a character of its own.
    if (code >= 0xD800 && code < 0xDC00 && AIndex < AText.size() && AText[AIndex] >= 0xDC00 && AText[AIndex] < 0xE000)
        return 0x10000 + ((code - 0xD800) << 10) + (AText[AIndex++] - 0xDC00);
    return code >= 0xD800 && code < 0xE000 ? 0xFFFD : code;
}

void AppendUtf16(std::u16string& AOut, char32_t ACode) {
    if (ACode < 0x10000) {
        AOut += static_cast<char16_t>(ACode);
        return;
    }
    // The reverse of NextChar: U+1F600 less 10000h is F600h, whose upper bits 3Dh give D83D and
    // lower ten bits 200h give DE00.
    AOut += static_cast<char16_t>(0xD800 + ((ACode - 0x10000) >> 10));
    AOut += static_cast<char16_t>(0xDC00 + ((ACode - 0x10000) & 0x3FF));
}

std::string Utf16ToUtf8(std::u16string_view AText, bool AReplaceControls) {
    std::string result;
    result.reserve(AText.size());
    for (size_t i = 0; i < AText.size();) {
        char32_t code = NextChar(AText, i);
        // Tabs and line breaks count as controls too and are replaced.
        if (AReplaceControls && IsControl(code)) code = 0xFFFD;
        AppendUtf8(result, code);
    }
    return result;
}

std::u16string Utf8ToUtf16(std::string_view AText) {
    std::u16string result;
    result.reserve(AText.size());
    size_t i = 0;
    while (i < AText.size()) {
        const auto lead = static_cast<uint8_t>(AText[i]);
        // Counts the continuation bytes the lead byte announces; -1 marks a byte that cannot start
        // a character, such as 80h to BFh.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        char32_t code = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
        // The last announced byte must lie inside the text, so the loop below never reads past its
        // end.
        bool valid = extra >= 0 && i + static_cast<size_t>(extra) < AText.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<uint8_t>(AText[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) valid = false;
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        // Refuses values written longer than needed (C0 AF would be 2Fh, below the two-byte
        // minimum of 80h), surrogates and values above U+10FFFF. Testing valid first keeps an
        // extra of -1 from indexing kMin.
        if (valid && (code < kMin[extra] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))) valid = false;
        if (!valid) {
            result += u'\xFFFD';
            // Skipping one byte, not the announced length, keeps good text after a broken
            // sequence: E2 82 41 gives two U+FFFD and then 'A'.
            ++i;
            continue;
        }
        AppendUtf16(result, code);
        i += static_cast<size_t>(extra) + 1;
    }
    return result;
}

std::string WithoutExtension(const std::string& AFileName) {
    const size_t slash = AFileName.find_last_of('/');
    const size_t dot = AFileName.find_last_of('.');
    // A dot before the last slash belongs to a folder, so "a.b/font" comes back unchanged.
    // Otherwise only the last extension goes: "a.b.shx" becomes "a.b".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return AFileName;
    return AFileName.substr(0, dot);
}

}  // namespace shxfont
