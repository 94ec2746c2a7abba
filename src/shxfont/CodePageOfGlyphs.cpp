// Which code page a big font is numbered in, told by its glyphs: for a font
// whose file name is not one of the well-known ones (a Big5 font copied
// under another name), the lead-byte ranges cannot tell GBK from Big5.
// The glyphs can: under the right code page most of the font's codes are
// valid two-byte codes, and the common characters of its script land on
// glyphs. Only the public conversion calls are asked.
#include <algorithm>
#include <string_view>

#include "CodePage.h"
#include "Font.h"

namespace shxfont {

namespace {

// Two-byte codes looked at, at most, spread over the font.
constexpr int kSampledCodes = 512;

struct TScript {
    const char* CodePage;
    // Common characters of the script, the first ones of a frequency list.
    std::u32string_view Common;
};

constexpr TScript kScripts[] = {
    {"CP950", U"的一是不了人我在有他這個們中來上大為和國地到以說時要就出會可也你對生能而子那得於著下自之年過發後作裡"},
    {"CP936", U"的一是不了人我在有他这个们中来上大为和国地到以说时要就出会可也你对生能而子那得于着下自之年过发后作里"},
    {"CP932", U"のにはをたがでてとしれさあいうかるなこもきくけすそつ日本人年大一出中上見行事方"},
    {"CP949", U"이의가는을에고한하다로서지기도사어리자나대아수일부시그국정인제"},
};

}  // namespace

std::string CodePageOfGlyphs(const TShxFont& AFont) {
    std::vector<uint16_t> codes;
    for (int i = 0; i < AFont.Count(); ++i)
        if (AFont.GetShape(i)->Number() > 0xFF) codes.push_back(AFont.GetShape(i)->Number());
    if (codes.empty()) return "";
    const size_t step = std::max<size_t>(1, codes.size() / kSampledCodes);
    std::string best;
    double bestScore = 0;
    for (const TScript& script : kScripts) {
        int sampled = 0, valid = 0;
        for (size_t i = 0; i < codes.size(); i += step, ++sampled) valid += CodeToChar(codes[i], script.CodePage) != 0;
        // Most of the font's codes must be codes of the code page at all.
        if (valid * 2 < sampled) continue;
        int found = 0;
        for (const char32_t c : script.Common) {
            uint16_t code = 0;
            if (CharToCode(c, script.CodePage, code) && code > 0xFF && AFont.GetShapeIndex(code) >= 0) ++found;
        }
        const double score = static_cast<double>(found) / static_cast<double>(script.Common.size());
        if (score > bestScore) best = script.CodePage, bestScore = score;
    }
    // A font of a few symbols says nothing: its ranges decide.
    return bestScore >= 0.5 ? best : "";
}

}  // namespace shxfont
