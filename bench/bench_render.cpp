// Drawing speed on the largest real font: every shape measured without a
// surface, and every shape drawn at 50 mm into one preview-sized bitmap.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "BigFontBench.h"
#include "Font.h"
#include "RasterCanvas.h"

using namespace shxfont;

namespace {

// The font, loaded once (big fonts too); empty when the file is absent.
TShxFont* LoadFont(const std::string& APath) {
    // The library may call a benchmark function several times while it settles the iteration
    // count, so the fonts outlive a call and are parsed once per path.
    static std::map<std::string, std::unique_ptr<TShxFont>> fonts;
    // Indexing inserts a null slot for a path not seen before, so null means no load was tried
    // yet. The map keeps ownership of the font; callers only borrow the pointer.
    auto& slot = fonts[APath];
    if (!slot) {
        slot = std::make_unique<TShxFont>();
        std::error_code ec;
        // The error_code overload answers false on a failed lookup instead of throwing. The slot
        // then keeps a font without shapes, so callers get a non-null pointer and tell an absent
        // file by Count() being 0.
        if (std::filesystem::exists(APath, ec)) slot->LoadFromFile(APath, TLoadOptions{true});
    }
    return slot.get();
}

TShxFont* LoadCorpusFont(const char* AName) { return LoadFont(std::string(VELLUMARK_CORPUS_DIR) + "/" + AName); }

void MeasureFont(benchmark::State& AState, TShxFont& AFont) { bench::MeasureEveryShape(AState, AFont); }

void MeasureAll(benchmark::State& AState, const char* AName) { MeasureFont(AState, *LoadCorpusFont(AName)); }

void BM_MeasureEveryShapeKst32b(benchmark::State& AState) { MeasureAll(AState, "kst32b.shx"); }
void BM_MeasureEveryShapeGeneratedBigFont900k(benchmark::State& AState) {
    MeasureFont(AState, *LoadFont(bench::GeneratedBigFontPath()));
}
void BM_MeasureEveryShapeGeneratedBigFont900kScaled(benchmark::State& AState) {
    MeasureFont(AState, *LoadFont(bench::GeneratedScaledBigFontPath()));
}
void BM_MeasureEveryShapeIso3098B(benchmark::State& AState) { MeasureAll(AState, "ISO3098B.SHX"); }

void BM_RenderEveryShapeKst32b(benchmark::State& AState) {
    TShxFont& font = *LoadCorpusFont("kst32b.shx");
    if (font.Count() == 0) return AState.SkipWithError("corpus font absent");
    TRasterBitmap bitmap(521, 505);
    const TMapInfo preview{521, 505, 521, -505, 100, 300};
    for (auto _ : AState) {
        // Each pass starts from white again, as the shapes are drawn over one another at the same
        // origin. The fill is inside the loop, so its time counts too.
        bitmap.SetBrushColor(clWhite);
        bitmap.SetBrushStyle(TBrushStyle::bsSolid);
        bitmap.FillRect(0, 0, bitmap.Width(), bitmap.Height());
        for (int i = 0; i < font.Count(); ++i) font.DrawChar(&bitmap, font.Shapes(i)->Number(), 0, 0, preview);
        benchmark::DoNotOptimize(bitmap.Pixels());
    }
    // Items are shapes, so the report gives shapes per second: 3 passes over 6721 shapes count as
    // 20163 items.
    AState.SetItemsProcessed(AState.iterations() * font.Count());
}

void BM_RenderOneGlyph(benchmark::State& AState) {
    TShxFont& font = *LoadCorpusFont("kst32b.shx");
    if (font.Count() == 0) return AState.SkipWithError("corpus font absent");
    TRasterBitmap bitmap(521, 505);
    const TMapInfo preview{521, 505, 521, -505, 100, 300};
    // Nothing is cleared between passes, so the time is that of DrawChar alone.
    for (auto _ : AState) font.DrawChar(&bitmap, 0x6F22, 0, 0, preview);  // a busy kanji
}

}  // namespace

BENCHMARK(BM_MeasureEveryShapeKst32b)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureEveryShapeIso3098B)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderEveryShapeKst32b)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderOneGlyph)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeasureEveryShapeGeneratedBigFont900k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureEveryShapeGeneratedBigFont900kScaled)->Unit(benchmark::kMillisecond);

// Every font named in VELLUMARK_BENCH_FONTS, measured the same way.
int main(int argc, char** argv) {
    // Registration has to come before the run below. The lambda copies the path because it is
    // called after the loop variable is gone, and the font is read only when its benchmark first
    // runs.
    for (const std::string& path : bench::ExtraFonts())
        benchmark::RegisterBenchmark(("BM_MeasureEveryShape/" + bench::BaseName(path)).c_str(),
                                     [path](benchmark::State& AState) { MeasureFont(AState, *LoadFont(path)); })
            ->Unit(benchmark::kMillisecond);
    return bench::RunBenchmarks(argc, argv);
}
