// Speed of the .shp side: the export of the largest real font, the
// definition text of every shape, and reading the font's source back.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "BenchSupport.h"
#include "Font.h"
#include "ShpReader.h"

namespace {

using bench::Corpus;

// kst32b.shx loaded once; null when the corpus is absent.
shxfont::TShxFont* Kst32b() {
    static std::unique_ptr<shxfont::TShxFont> font = [] {
        auto loaded = std::make_unique<shxfont::TShxFont>();
        try {
            loaded->LoadFromFile(Corpus("kst32b.shx"));
        } catch (const std::exception&) {
            loaded.reset();
        }
        return loaded;
    }();
    return font.get();
}

// The whole export as the user runs it: text, temporary file, flush to the
// disk, rename.
void BM_ExportKst32bToShp(benchmark::State& AState) {
    shxfont::TShxFont* font = Kst32b();
    if (!font) return AState.SkipWithError("corpus absent");
    const std::string path = (std::filesystem::temp_directory_path() / "vellumark-bench-kst32b.shp").string();
    const double floor = bench::CopyFloorSeconds(font->GetShpFileText().size());
    bench::RunAgainstFloor(AState, floor, [&] { font->ExportToShpFile(path); });
    AState.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ExportKst32bToShp)->Unit(benchmark::kMillisecond);

// The text alone, without the file system.
void BM_ShpTextKst32b(benchmark::State& AState) {
    shxfont::TShxFont* font = Kst32b();
    if (!font) return AState.SkipWithError("corpus absent");
    const double floor = bench::CopyFloorSeconds(font->GetShpFileText().size());
    bench::RunAgainstFloor(AState, floor, [&] { benchmark::DoNotOptimize(font->GetShpFileText()); });
}
BENCHMARK(BM_ShpTextKst32b)->Unit(benchmark::kMillisecond);

// What the window shows: one shape's text at a time, for all 6721.
void BM_DefinitionEveryShapeKst32b(benchmark::State& AState) {
    shxfont::TShxFont* font = Kst32b();
    if (!font) return AState.SkipWithError("corpus absent");
    size_t bytes = 0;
    for (int i = 0; i < font->Count(); ++i) bytes += font->GetShape(i)->GetGlyphDefinition(10).size() * sizeof(char16_t);
    bench::RunAgainstFloor(AState, bench::CopyFloorSeconds(bytes), [&] {
        for (int i = 0; i < font->Count(); ++i) benchmark::DoNotOptimize(font->GetShape(i)->GetGlyphDefinition(10));
    });
    AState.counters["per_shape_ns"] = benchmark::Counter(static_cast<double>(AState.iterations() * font->Count()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DefinitionEveryShapeKst32b)->Unit(benchmark::kMillisecond);

// The authors' kst32b.shp (2.5 MB), from memory.
void BM_ReadShpKst32b(benchmark::State& AState) {
    std::ifstream in(Corpus("kst32b.shp"), std::ios::binary);
    if (!in) return AState.SkipWithError("corpus absent");
    std::ostringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    // The floor: touching each byte of the text once.
    const double floor = bench::BestSeconds([&] {
        unsigned sum = 0;
        for (char c : source) sum += static_cast<unsigned char>(c);
        benchmark::DoNotOptimize(sum);
    });
    bench::RunAgainstFloor(AState, floor, [&] { benchmark::DoNotOptimize(shxfont::ReadShpText(source)); });
    AState.SetBytesProcessed(static_cast<int64_t>(AState.iterations() * source.size()));
}
BENCHMARK(BM_ReadShpKst32b)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
