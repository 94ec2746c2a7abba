// Loading fonts: the reader against the floor of reading the file into
// memory and touching each byte once, and the memory a loaded font takes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "Font.h"

namespace {

// Heap bytes in use, counted by the replaced global allocator below.
std::atomic<long long> gHeapBytes{0};

std::string Corpus(const char* AName) { return std::string(VELLUMARK_CORPUS_DIR) + "/" + AName; }

bool Exists(const std::string& APath) { return std::ifstream(APath).good(); }

void BM_Floor(benchmark::State& AState, const std::string& APath) {
    if (!Exists(APath)) return AState.SkipWithError("corpus file absent");
    std::vector<unsigned char> buffer;
    for (auto _ : AState) {
        std::FILE* file = std::fopen(APath.c_str(), "rb");
        std::fseek(file, 0, SEEK_END);
        const long size = std::ftell(file);
        std::fseek(file, 0, SEEK_SET);
        buffer.resize(static_cast<size_t>(size));
        const size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
        std::fclose(file);
        unsigned sum = 0;
        for (size_t i = 0; i < got; ++i) sum += buffer[i];
        benchmark::DoNotOptimize(sum);
    }
    AState.SetBytesProcessed(static_cast<int64_t>(AState.iterations()) * static_cast<int64_t>(buffer.size()));
}

void BM_Load(benchmark::State& AState, const std::string& APath) {
    if (!Exists(APath)) return AState.SkipWithError("corpus file absent");
    long long fontBytes = 0;
    for (auto _ : AState) {
        const long long before = gHeapBytes.load();
        shxfont::TShxFont font;
        font.LoadFromFile(APath);
        fontBytes = gHeapBytes.load() - before;
        benchmark::DoNotOptimize(font.Count());
    }
    std::ifstream file(APath, std::ios::binary | std::ios::ate);
    const auto fileBytes = static_cast<double>(file.tellg());
    AState.counters["font_bytes"] = static_cast<double>(fontBytes);
    AState.counters["font_per_file_byte"] = static_cast<double>(fontBytes) / fileBytes;
    AState.SetBytesProcessed(static_cast<int64_t>(AState.iterations()) * static_cast<int64_t>(fileBytes));
}

BENCHMARK_CAPTURE(BM_Floor, kst32b, Corpus("kst32b.shx"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Load, kst32b, Corpus("kst32b.shx"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Floor, iso3098, Corpus("iso3098.shx"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Load, iso3098, Corpus("iso3098.shx"))->Unit(benchmark::kMicrosecond);

}  // namespace

void* operator new(size_t ASize) {
    void* p = std::malloc(ASize ? ASize : 1);
    if (!p) throw std::bad_alloc();
    gHeapBytes += static_cast<long long>(malloc_usable_size(p));
    return p;
}
void operator delete(void* APointer) noexcept {
    if (!APointer) return;
    gHeapBytes -= static_cast<long long>(malloc_usable_size(APointer));
    std::free(APointer);
}
void operator delete(void* APointer, size_t) noexcept { operator delete(APointer); }

BENCHMARK_MAIN();
