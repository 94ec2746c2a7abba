// The worst drawings a file can ask for, each ending at the work limit:
// the longest shape of full circles at the finest smoothness, subshapes
// multiplying down to the nesting limit, and the longest lines across a
// bitmap, again and again; and the worst font for a command that measures
// every shape, as `vellumark-cli measure` does.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Errors.h"
#include "Font.h"
#include "HostileFonts.h"
#include "RasterCanvas.h"

namespace {

using namespace shxfont;

void AddShape(TShxFont& AFont, uint16_t ANumber, const std::vector<uint8_t>& ACode) {
    auto shape = std::make_unique<TShxShape>(&AFont, ANumber, static_cast<uint16_t>(ACode.size() + 1));
    shape->SetGlyphBytes(ACode.data(), ACode.size());
    AFont.Add(std::move(shape));
}

// 10,(255,000) filling the largest code list: 21844 full circles.
std::vector<uint8_t> Circles() {
    std::vector<uint8_t> code;
    while (code.size() + 3 < 65534) code.insert(code.end(), {10, 255, 0x00});
    code.push_back(0);
    return code;
}

// Shapes 1 to 64, each calling the next 32767 times; shape 65 is AShape.
void FanOut(TShxFont& AFont, const std::vector<uint8_t>& AShape) {
    for (int level = 1; level <= 64; ++level) {
        std::vector<uint8_t> code;
        while (code.size() + 2 < 65534) code.insert(code.end(), {7, static_cast<uint8_t>(level + 1)});
        code.push_back(0);
        AddShape(AFont, static_cast<uint16_t>(level), code);
    }
    AddShape(AFont, 65, AShape);
}

// Zigzag of the longest displacements: 8,(127,127),8,(-127,-127),...
std::vector<uint8_t> LongLines() {
    std::vector<uint8_t> code;
    while (code.size() + 6 < 65534) code.insert(code.end(), {8, 127, 127, 8, 0x81, 0x81});
    code.push_back(0);
    return code;
}

void Run(benchmark::State& AState, TShxFont& AFont, TCanvas* ACanvas, uint16_t ANumber) {
    const TMapInfo map{521, 505, 521, -505, 260, 252};
    for (auto _ : AState) {
        try {
            AFont.DrawChar(ACanvas, ANumber, 0, 0, map);
        } catch (const EShxError&) {
        }
    }
}

void BM_CirclesAtSmoothness20000Measure(benchmark::State& AState) {
    TShxFont font;
    AddShape(font, 65, Circles());
    font.SetArcSmoothness(20000);
    Run(AState, font, nullptr, 65);
}

void BM_CirclesAtSmoothness20000Render(benchmark::State& AState) {
    TShxFont font;
    AddShape(font, 65, Circles());
    font.SetArcSmoothness(20000);
    TRasterBitmap bitmap(521, 505);
    Run(AState, font, &bitmap, 65);
}

void BM_SubshapesAtTheNestingLimitRender(benchmark::State& AState) {
    TShxFont font;
    FanOut(font, {0x14, 0});
    TRasterBitmap bitmap(521, 505);
    Run(AState, font, &bitmap, 1);
}

// Shape 1 calls the shape of long lines 100 times: the budget lets 63 of
// the calls draw, each 21844 lines across the whole bitmap at 50 mm.
void BM_LongLinesRepeatedRender(benchmark::State& AState) {
    TShxFont font;
    std::vector<uint8_t> calls;
    for (int i = 0; i < 100; ++i) calls.insert(calls.end(), {7, 2});
    calls.push_back(0);
    AddShape(font, 1, calls);
    AddShape(font, 2, LongLines());
    TRasterBitmap bitmap(521, 505);
    Run(AState, font, &bitmap, 1);
}

// Every shape measured once, failures counted, as the measure command does.
void BM_WholeFontMeasureAtSmoothness20000(benchmark::State& AState) {
    TShxFont font;
    testsupport::AddAmplifyingShapes(font, static_cast<int>(AState.range(0)));
    font.SetArcSmoothness(20000);
    int failed = 0;
    for (auto _ : AState) {
        failed = 0;
        const TShxFont::TWholeFontWork pass(font);
        for (int i = 0; i < font.Count(); ++i) {
            double x = 0, y = 0;
            try {
                font.MeasureShape(i, x, y);
            } catch (const EShxError&) {
                ++failed;
            }
        }
    }
    AState.counters["shapes"] = font.Count();
    AState.counters["failed"] = failed;
}

BENCHMARK(BM_CirclesAtSmoothness20000Measure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CirclesAtSmoothness20000Render)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubshapesAtTheNestingLimitRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongLinesRepeatedRender)->Unit(benchmark::kMillisecond);
// 102 shapes (a 121 KB file) and 65535 shapes.
BENCHMARK(BM_WholeFontMeasureAtSmoothness20000)->Arg(100)->Arg(65533)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
