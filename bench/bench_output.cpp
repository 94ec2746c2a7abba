// Speed of the output writers: the specimen sheet of the largest real font.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "Font.h"
#include "HostileFonts.h"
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

// The amplifying font of 121 KB: shape 1 is 20000 full circles over each
// other, shape 2 calls it 30000 times, 100 tiny shapes call shape 2. Each
// format pays the same whole-font allowance; the raster one also strokes
// what the allowance let through into one cell.
void BM_SheetOfACostlyFont(benchmark::State& AState, const char* AExtension) {
    shxfont::TShxFont font;
    testsupport::AddAmplifyingShapes(font, 100);
    const std::string path =
        (std::filesystem::temp_directory_path() / (std::string("vellumark-bench-costly.") + AExtension)).string();
    int failed = 0;
    for (auto _ : AState) failed = output::WriteSheet(font, path, {});
    AState.counters["failed"] = failed;
    std::filesystem::remove(path);
}
BENCHMARK_CAPTURE(BM_SheetOfACostlyFont, pdf, "pdf")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SheetOfACostlyFont, png, "png")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
