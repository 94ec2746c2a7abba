// Drawing speed on the largest real font: every shape measured without a
// surface, and every shape drawn at 50 mm into one preview-sized bitmap.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "Font.h"
#include "RasterCanvas.h"

using namespace shxfont;

namespace {

// The font, loaded once; empty when the corpus is absent.
TShxFont* LoadCorpusFont(const char* AName) {
    static std::map<std::string, std::unique_ptr<TShxFont>> fonts;
    auto& slot = fonts[AName];
    if (!slot) {
        slot = std::make_unique<TShxFont>();
        const std::string path = std::string(VELLUMARK_CORPUS_DIR) + "/" + AName;
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) slot->LoadFromFile(path);
    }
    return slot.get();
}

void MeasureAll(benchmark::State& AState, const char* AName) { bench::MeasureEveryShape(AState, *LoadCorpusFont(AName)); }

void BM_MeasureEveryShapeKst32b(benchmark::State& AState) { MeasureAll(AState, "kst32b.shx"); }
void BM_MeasureEveryShapeIso3098B(benchmark::State& AState) { MeasureAll(AState, "ISO3098B.SHX"); }

void BM_RenderEveryShapeKst32b(benchmark::State& AState) {
    TShxFont& font = *LoadCorpusFont("kst32b.shx");
    if (font.Count() == 0) return AState.SkipWithError("corpus font absent");
    TRasterBitmap bitmap(521, 505);
    const TMapInfo preview{521, 505, 521, -505, 100, 300};
    for (auto _ : AState) {
        bitmap.SetBrushColor(clWhite);
        bitmap.SetBrushStyle(TBrushStyle::bsSolid);
        bitmap.FillRect(0, 0, bitmap.Width(), bitmap.Height());
        for (int i = 0; i < font.Count(); ++i) font.DrawChar(&bitmap, font.Shapes(i)->Number(), 0, 0, preview);
        benchmark::DoNotOptimize(bitmap.Pixels());
    }
    AState.SetItemsProcessed(AState.iterations() * font.Count());
}

void BM_RenderOneGlyph(benchmark::State& AState) {
    TShxFont& font = *LoadCorpusFont("kst32b.shx");
    if (font.Count() == 0) return AState.SkipWithError("corpus font absent");
    TRasterBitmap bitmap(521, 505);
    const TMapInfo preview{521, 505, 521, -505, 100, 300};
    for (auto _ : AState) font.DrawChar(&bitmap, 0x6F22, 0, 0, preview);  // a busy kanji
}

}  // namespace

BENCHMARK(BM_MeasureEveryShapeKst32b)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureEveryShapeIso3098B)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderEveryShapeKst32b)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderOneGlyph)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
