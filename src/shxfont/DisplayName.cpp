// A font's name as a reader of its text sees it: a big font's name is text
// in its code page (a Chinese font's "工程汉字字符集"), held as 8-bit text so
// that it is written back byte for byte.
#include "CodePage.h"
#include "Font.h"
#include "Text.h"

namespace shxfont {

std::u16string TShxFont::DisplayName() const {
    if (FFontKind != fkBigFont) return FFontName;
    const std::string codePage = CodePageOfFont(*this);
    const std::string bytes = EncodeAnsi(FFontName);
    // A name that is no 8-bit text (one set by a caller) is shown as it is.
    if (codePage.empty() || DecodeAnsi(bytes) != FFontName) return FFontName;
    std::u16string name;
    const auto byte = [&](size_t AAt) { return static_cast<uint8_t>(bytes[AAt]); };
    for (size_t i = 0; i < bytes.size();) {
        if (byte(i) >= 0x80 && i + 1 < bytes.size()) {
            if (const char32_t c = CodeToChar(static_cast<uint16_t>(byte(i) << 8 | byte(i + 1)), codePage)) {
                AppendUtf16(name, c);
                i += 2;
                continue;
            }
        }
        // A byte the code page gives no character stays as it reads in 8-bit text.
        const char32_t c = CodeToChar(byte(i), codePage);
        if (c != 0)
            AppendUtf16(name, c);
        else
            name += DecodeAnsi(bytes.substr(i, 1));
        ++i;
    }
    return name;
}

}  // namespace shxfont
