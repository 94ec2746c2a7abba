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

#include "BenchSupport.h"
#include "BigFontBench.h"
#include "Font.h"

namespace {

// Heap bytes in use, counted by the replaced global allocator below.
std::atomic<long long> gHeapBytes{0};

// The heap figure is the growth of gHeapBytes across one load. Each iteration overwrites it, so
// the counters report the last load.
void BM_Load(benchmark::State& AState, const std::string& APath) {
    if (!bench::Exists(APath)) return AState.SkipWithError("corpus file absent");
    long long fontBytes = 0;
    bench::RunAgainstFloor(AState, bench::ReadFloorSeconds(APath), [&] {
        const long long before = gHeapBytes.load();
        shxfont::TShxFont font;
        font.LoadFromFile(APath, shxfont::TLoadOptions{true});
        // Read while the font is still alive: its destructor runs at the end of the lambda and
        // gives the bytes back.
        fontBytes = gHeapBytes.load() - before;
        benchmark::DoNotOptimize(font.Count());
    });
    // Opened at the end, so tellg gives the file's size.
    std::ifstream file(APath, std::ios::binary | std::ios::ate);
    const auto fileBytes = static_cast<double>(file.tellg());
    AState.counters["font_bytes"] = static_cast<double>(fontBytes);
    AState.counters["font_per_file_byte"] = static_cast<double>(fontBytes) / fileBytes;
}

// A Unicode font with the largest count the layout holds: the header and
// shapes 1 to 65534, each a short stroke "name\0" + 5 code bytes.
std::string GeneratedFontPath() {
    // The static makes the file once per process, however often the benchmark function is called
    // again.
    static const std::string path = [] {
        std::string bytes = "AutoCAD-86 unifont 1.0\r\n\x1a";
        // Low byte first: 258 goes out as 02 01.
        auto u16 = [&](unsigned AValue) {
            bytes += static_cast<char>(AValue & 0xFF);
            bytes += static_cast<char>(AValue >> 8);
        };
        // The count includes the header as shape 0: 1 + 65534 = 65535, the most 16 bits hold.
        u16(65535);
        u16(0);
        // The explicit lengths keep the zero bytes, at which a plain C string would end.
        const std::string header = std::string("big\0", 4) + std::string("\x08\x02\x00\x00\x00\x00", 6);
        u16(static_cast<unsigned>(header.size()));
        bytes += header;
        for (unsigned number = 1; number < 65535; ++number) {
            // Seven bytes, eleven with number and size, so the file is 41 + 65534 * 11 = 720915
            // bytes.
            const std::string record = std::string("s\0\x02\x14\x01\x24\x00", 7);
            u16(number);
            u16(static_cast<unsigned>(record.size()));
            bytes += record;
        }
        const std::string file = "/tmp/vellumark-bench-65535.shx";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }();
    return path;
}

BENCHMARK_CAPTURE(BM_Load, generated65535, GeneratedFontPath())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Load, kst32b, bench::Corpus("kst32b.shx"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Load, iso3098, bench::Corpus("iso3098.shx"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Load, ISO3098B, bench::Corpus("ISO3098B.SHX"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Load, generatedBigFont900k, bench::GeneratedBigFontPath())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Load, generatedBigFont900kScaled, bench::GeneratedScaledBigFontPath())->Unit(benchmark::kMicrosecond);

// Every font named in VELLUMARK_BENCH_FONTS, timed the same way.
const bool kExtraFonts = [] {
    for (const std::string& path : bench::ExtraFonts())
        benchmark::RegisterBenchmark(("BM_Load/" + bench::BaseName(path)).c_str(),
                                     [path](benchmark::State& AState) { BM_Load(AState, path); })
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace

// Counts the usable size, not the requested one, so that delete can subtract the same amount from
// the pointer alone. Zero becomes 1 because malloc(0) may return null, which would look like a
// failure here.
void* operator new(size_t ASize) {
    void* p = std::malloc(ASize ? ASize : 1);
    if (!p) throw std::bad_alloc();
    gHeapBytes += static_cast<long long>(malloc_usable_size(p));
    return p;
}
void operator delete(void* APointer) noexcept {
    if (!APointer) return;
    // The size must be read before free, while the block is still valid.
    gHeapBytes -= static_cast<long long>(malloc_usable_size(APointer));
    std::free(APointer);
}
void operator delete(void* APointer, size_t) noexcept { operator delete(APointer); }

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
