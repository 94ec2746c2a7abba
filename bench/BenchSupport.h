// Shared pieces of the benchmarks: the corpus, the floors the work is
// compared with, and the ratio to a floor as a counter.
#pragma once

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Font.h"

namespace bench {

inline std::string Corpus(const char* AName) { return std::string(VELLUMARK_CORPUS_DIR) + "/" + AName; }

inline bool Exists(const std::string& APath) { return std::ifstream(APath).good(); }

// The font files named in VELLUMARK_BENCH_FONTS, a colon-separated list,
// so that any font can be timed as the corpus fonts are.
inline std::vector<std::string> ExtraFonts() {
    std::vector<std::string> paths;
    const char* list = std::getenv("VELLUMARK_BENCH_FONTS");
    std::string rest = list ? list : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        if (colon != 0) paths.push_back(rest.substr(0, colon));
        if (colon == std::string::npos) break;
        rest.erase(0, colon + 1);
    }
    return paths;
}

inline std::string BaseName(const std::string& APath) { return APath.substr(APath.find_last_of('/') + 1); }

// Large blocks come from the heap and freed memory stays mapped, so that
// every run, floors included, measures the work and not the kernel's page
// faults, whatever glibc's adaptive thresholds would make of the order in
// which the benchmarks run.
inline void KeepHeapMapped() {
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
}

inline double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The best of many runs of AWork, in seconds.
template <typename TWork>
double BestSeconds(TWork AWork, int ARuns = 50) {
    double best = 1e9;
    for (int i = 0; i < ARuns; ++i) {
        const double start = Now();
        AWork();
        best = std::min(best, Now() - start);
    }
    return best;
}

// Reading the file into memory and touching each byte once.
inline void ReadAndTouch(const std::string& APath, std::vector<unsigned char>& ABuffer) {
    std::FILE* file = std::fopen(APath.c_str(), "rb");
    if (!file) return;
    std::fseek(file, 0, SEEK_END);
    ABuffer.resize(static_cast<size_t>(std::ftell(file)));
    std::fseek(file, 0, SEEK_SET);
    const size_t got = std::fread(ABuffer.data(), 1, ABuffer.size(), file);
    std::fclose(file);
    unsigned sum = 0;
    for (size_t i = 0; i < got; ++i) sum += ABuffer[i];
    benchmark::DoNotOptimize(sum);
}

inline double ReadFloorSeconds(const std::string& APath) {
    std::vector<unsigned char> buffer;
    return BestSeconds([&] { ReadAndTouch(APath, buffer); });
}

// Copying ABytes output bytes once.
inline double CopyFloorSeconds(size_t ABytes) {
    std::vector<char> from(ABytes, 'x'), to(ABytes);
    return BestSeconds([&] {
        std::memcpy(to.data(), from.data(), ABytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    });
}

// Runs the benchmark loop over AWork, timing it itself, and reports the
// time per iteration as a multiple of the floor.
template <typename TWork>
void RunAgainstFloor(benchmark::State& AState, double AFloorSeconds, TWork AWork) {
    const double start = Now();
    for (auto _ : AState) AWork();
    const double perIteration = (Now() - start) / static_cast<double>(std::max<int64_t>(AState.iterations(), 1));
    AState.counters["floor_us"] = AFloorSeconds * 1e6;
    AState.counters["x_floor"] = perIteration / AFloorSeconds;
}

// Every shape of the font measured once per iteration, as the measure
// command does.
inline void MeasureEveryShape(benchmark::State& AState, shxfont::TShxFont& AFont) {
    if (AFont.Count() == 0) return AState.SkipWithError("corpus font absent");
    for (auto _ : AState) {
        for (int i = 0; i < AFont.Count(); ++i) {
            double x = 0, y = 0;
            AFont.MeasureShape(i, x, y);
            benchmark::DoNotOptimize(x);
        }
    }
    AState.SetItemsProcessed(AState.iterations() * AFont.Count());
}

// The benchmark programs' main: the heap kept mapped, then every benchmark.
inline int RunBenchmarks(int argc, char** argv) {
    KeepHeapMapped();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
