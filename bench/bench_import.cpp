// The import of DejaVu Sans (Debian fonts-dejavu-core), the whole font:
// read through FreeType, every curve fitted, every shape encoded and the
// .shx bytes made. Counters: the glyphs, the .shx size and the largest
// deviation from the outlines, in font units (2048 to the em).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "Import.h"
#include "ShxWriter.h"
#include "Sources.h"

namespace {

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool HasDejaVu(benchmark::State& AState) {
    std::error_code ec;
    if (std::filesystem::exists(kDejaVu, ec)) return true;
    AState.SkipWithError("fonts-dejavu-core is not installed");
    return false;
}

// Reading, fitting and writing the file's bytes, as the command does.
void BM_ImportDejaVuSans(benchmark::State& AState) {
    if (!HasDejaVu(AState)) return;
    size_t bytes = 0;
    importer::TImportReport last;
    for (auto _ : AState) {
        importer::TImportReport report;
        const importer::TSourceFont source = importer::ReadSourceFont(kDejaVu, {});
        const auto font = importer::BuildShapeFont(source, {}, report);
        const std::string file = shxfont::ShxFileBytes(*font, font->FontKind());
        bytes = file.size();
        last = report;
        benchmark::DoNotOptimize(file.data());
    }
    AState.counters["glyphs"] = last.Glyphs;
    AState.counters["shx_bytes"] = static_cast<double>(bytes);
    AState.counters["max_deviation"] = last.MaxDeviation;
    AState.counters["tolerance"] = last.Tolerance;
}

// The fit alone, the outlines read once.
void BM_FitDejaVuSans(benchmark::State& AState) {
    if (!HasDejaVu(AState)) return;
    const importer::TSourceFont source = importer::ReadSourceFont(kDejaVu, {});
    for (auto _ : AState) {
        importer::TImportReport report;
        benchmark::DoNotOptimize(importer::BuildShapeFont(source, {}, report));
    }
}

}  // namespace

BENCHMARK(BM_ImportDejaVuSans)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitDejaVuSans)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
