// Text in a code page: a mixed Japanese, Latin and Cyrillic text encoded
// into Shift-JIS codes, and the same text measured with a big font and a
// primary font.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchSupport.h"
#include "CodePage.h"
#include "Font.h"

using namespace shxfont;

namespace {

// 1000 characters: full-width letters, kanji, Greek, Cyrillic, ASCII and
// a character Shift-JIS lacks.
std::u16string SampleText() {
    const std::u16string piece = u"Ｖｅｌｌｕｍａｒｋ 亜中 Ωμεγα Шрифт ab한, ";
    std::u16string text;
    while (text.size() < 1000) text += piece;
    text.resize(1000);
    return text;
}

const std::vector<TEscapeRange> kShiftJis = {{0x81, 0x9F}, {0xE0, 0xFC}};

void AddShape(TShxFont& AFont, uint16_t ANumber) {
    static const uint8_t glyph[] = {1, 0x44, 2, 8, 8, 0xFC, 0};
    auto shape = std::make_unique<TShxShape>(&AFont, ANumber, static_cast<uint16_t>(sizeof glyph + 1));
    shape->SetGlyphBytes(glyph, sizeof glyph);
    AFont.Add(std::move(shape));
}

void BM_EncodeTextInShiftJis(benchmark::State& AState) {
    const std::u16string text = SampleText();
    for (auto _ : AState) benchmark::DoNotOptimize(TextToCodes(text, "CP932", kShiftJis));
    AState.SetItemsProcessed(AState.iterations() * static_cast<int64_t>(text.size()));
}

// Every two-byte code of the text in the big font, ASCII and '?' in the
// primary font.
void BM_MeasureTextWithBigAndPrimaryFont(benchmark::State& AState) {
    const std::u16string text = SampleText();
    TShxFont big, primary;
    const uint8_t record[] = {21, 7, 0, 0};
    big.SetBigFontHeader(kShiftJis, 211, record, sizeof record);
    for (const TTextCode& code : TextToCodes(text, "CP932", kShiftJis))
        if (code.Bytes == 2 && big.GetShapeIndex(code.Code) < 0) AddShape(big, code.Code);
    primary.SetFontKind(fkShpFont);
    for (uint16_t number = 32; number < 127; ++number) AddShape(primary, number);
    for (auto _ : AState) big.DrawBigFontText(nullptr, &primary, text, 0, 0, {}, "CP932");
    AState.SetItemsProcessed(AState.iterations() * static_cast<int64_t>(text.size()));
}

}  // namespace

BENCHMARK(BM_EncodeTextInShiftJis);
BENCHMARK(BM_MeasureTextWithBigAndPrimaryFont);

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
