// The .shx writer on a large real font: kst32b, 6721 shapes in the Unicode
// layout, and the same shapes in the shapes layout.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "Font.h"
#include "ShxWriter.h"

namespace {

const std::string kLargeFont = std::string(VELLUMARK_CORPUS_DIR) + "/kst32b.shx";

void WriteLargeFont(benchmark::State& AState, shxfont::TShxFontKind AKind) {
    std::error_code ec;
    if (!std::filesystem::exists(kLargeFont, ec)) {
        AState.SkipWithError("corpus font kst32b.shx absent");
        return;
    }
    shxfont::TShxFont font;
    // Loaded ahead of the loop, so that only the writing is timed and each pass writes the same
    // font.
    font.LoadFromFile(kLargeFont);
    size_t bytes = 0;
    for (auto _ : AState) {
        const std::string file = shxfont::ShxFileBytes(font, AKind);
        // Kept outside the loop's scope for the byte rate below, which takes the last size as the
        // size of each pass.
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    AState.SetBytesProcessed(static_cast<int64_t>(AState.iterations() * bytes));
    AState.counters["shapes"] = font.Count();
}

// The layout goes to the writer as an argument; the font itself is loaded the same way for both
// benchmarks, so their times differ by the layout written.
void BM_ShxFileBytesUnifont(benchmark::State& AState) { WriteLargeFont(AState, shxfont::fkUniFont); }
void BM_ShxFileBytesShapes(benchmark::State& AState) { WriteLargeFont(AState, shxfont::fkShpFont); }

}  // namespace

BENCHMARK(BM_ShxFileBytesUnifont)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShxFileBytesShapes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
