// Speed of the output writers: the specimen sheet of the largest real font.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchSupport.h"
#include "Font.h"
#include "Sheet.h"

namespace {

// The whole command's work after loading: every glyph walked, laid out,
// drawn into a PDF of A4 pages and written.
void BM_SheetPdf(benchmark::State& AState, const char* AFontName) {
    shxfont::TShxFont font;
    try {
        font.LoadFromFile(bench::Corpus(AFontName));
    } catch (const std::exception&) {
        return AState.SkipWithError("corpus absent");
    }
    font.SetArcSmoothness(36);
    const std::string path = (std::filesystem::temp_directory_path() / "vellumark-bench-sheet.pdf").string();
    for (auto _ : AState) output::WriteSheet(font, path, {});
    AState.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK_CAPTURE(BM_SheetPdf, kst32b, "kst32b.shx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SheetPdf, iso3098, "iso3098.shx")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
