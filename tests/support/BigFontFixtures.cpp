/*
 * Builds one worked big font as a spec and as source text that must change together, and offers
 * helpers for loading font bytes and comparing them.
 */
#include "BigFontFixtures.h"

#include "TestFont.h"

namespace testsupport {

TBigFontSpec WorkedBigFont() {
    TBigFontSpec spec;
    spec.Ranges = {{0x81, 0x9F}, {0xE0, 0xFC}};
    spec.Shapes = {HeaderShape("demo", {8, 0, 0, 0}), Shape(0x8140, "", {2, 0x80, 0}),
                   Shape(0x8141, "", {1, 0x44, 2, 0x8C, 0x10, 0}), Shape(0x41, "", {1, 0x84, 2, 0})};
    // Seven slots make the index probe: 8140h hashes to slot 0, which shape 0 holds, and moves to
    // 1; 41h hashes to 1 and moves to 2; 8141h gets its own slot 4.
    spec.Slots = 7;
    return spec;
}

std::string WorkedBigFontSource() {
    return "*BIGFONT 4,2,081,09F,0E0,0FC\r\n"
           "*0,4,demo\r\n"
           "8,0,0,0\r\n"
           "*08140,3\r\n"
           "2,080,0\r\n"
           "*08141,6\r\n"
           "1,044,2,08C,010,0\r\n"
           "*65,4\r\n"
           "1,084,2,0\r\n"
           "\r\n";
}

std::string LoadBigFontError(shxfont::TShxFont& AFont, const std::string& ABytes) {
    return ErrorOf([&] {
        AFont.LoadFromBytes(reinterpret_cast<const uint8_t*>(ABytes.data()), ABytes.size(), "dir/demo.shx",
                            shxfont::TLoadOptions{true});
    });
}

std::vector<uint8_t> Codes(const shxfont::TShxShape& AShape) {
    return std::vector<uint8_t>(AShape.GlyphData(), AShape.GlyphData() + AShape.GlyphLength());
}

std::string HexOf(const std::string& ABytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    // Unsigned, so that a byte such as 8Ch gives indexes 8 and 12, not a negative one.
    for (unsigned char c : ABytes) {
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

}  // namespace testsupport
