// Speed of vellumark-cli convert: the largest real font to a UFO (the
// target: under 2 s), with outlines and single-line, and to DXF and SVG.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchSupport.h"
#include "Convert.h"

namespace {

// Converts kst32b.shx into a fresh file or folder in the temporary folder.
void ConvertKst32b(benchmark::State& AState, const char* AName, bool ASingleLine) {
    const std::string font = bench::Corpus("kst32b.shx");
    if (!bench::Exists(font)) return AState.SkipWithError("corpus absent");
    const std::string out = (std::filesystem::temp_directory_path() / AName).string();
    output::TConvertOptions options;
    options.FontFile = font;
    options.Output = out;
    options.SingleLine = ASingleLine;
    for (auto _ : AState) {
        AState.PauseTiming();
        std::filesystem::remove_all(out);
        AState.ResumeTiming();
        output::Convert(options);
    }
    std::filesystem::remove_all(out);
}

void BM_ConvertKst32bToUfo(benchmark::State& AState) { ConvertKst32b(AState, "vellumark-bench-kst32b.ufo", false); }
BENCHMARK(BM_ConvertKst32bToUfo)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ConvertKst32bToSingleLineUfo(benchmark::State& AState) {
    ConvertKst32b(AState, "vellumark-bench-kst32b-single.ufo", true);
}
BENCHMARK(BM_ConvertKst32bToSingleLineUfo)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ConvertKst32bToDxf(benchmark::State& AState) { ConvertKst32b(AState, "vellumark-bench-kst32b.dxf", false); }
BENCHMARK(BM_ConvertKst32bToDxf)->Unit(benchmark::kMillisecond);

void BM_ConvertKst32bToSvgFont(benchmark::State& AState) { ConvertKst32b(AState, "vellumark-bench-kst32b.svg", false); }
BENCHMARK(BM_ConvertKst32bToSvgFont)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
