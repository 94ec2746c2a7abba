// Drawing every shape of a font as a viewer or an exporter does: at scale
// 1 and smoothness 36, onto a canvas that takes the drawing's exact points
// and collects a fresh list of polylines for each glyph; and every glyph
// into one set of flat arrays, as the JavaScript and Python packages give
// them (the bindings' shared code, natively). The fonts are the largest
// real one and a font of arcs built here, which also gives the measuring
// figure of an arc-heavy font.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "CodeTable.h"
#include "Font.h"
#include "FontBinding.h"

namespace {

using namespace shxfont;

struct TPoint {
    double X, Y;
};

// The polylines of one glyph: their points one after the other, and where
// each polyline starts. A pen-up point starts a polyline; a polyline of a
// lone point gives way to the next one.
class TPolylineCanvas : public TCanvas {
public:
    // Room for a busy glyph from the start, as a collector that knows its
    // glyphs keeps it.
    TPolylineCanvas() {
        FTakesExactPoints = true;
        FPoints.reserve(256);
        FStarts.reserve(32);
    }
    void PlotExact(double AX, double AY, bool APenDown) override {
        if (!APenDown || FStarts.empty()) {
            if (!FStarts.empty() && FStarts.back() + 1 == FPoints.size())
                FPoints.pop_back();
            else
                FStarts.push_back(FPoints.size());
        }
        FPoints.push_back({AX, AY});
    }
    void MoveTo(int32_t, int32_t) override {}
    void LineTo(int32_t, int32_t) override {}
    void SetPixel(int32_t, int32_t, TColor) override {}
    void FillRect(int32_t, int32_t, int32_t, int32_t) override {}
    const std::vector<TPoint>& Points() const { return FPoints; }
    const std::vector<size_t>& Starts() const { return FStarts; }

private:
    std::vector<TPoint> FPoints;
    std::vector<size_t> FStarts;
};

void AddShape(TShxFont& AFont, uint16_t ANumber, const std::vector<uint8_t>& ACode) {
    auto shape = std::make_unique<TShxShape>(&AFont, ANumber, static_cast<uint16_t>(ACode.size() + 1));
    shape->SetGlyphBytes(ACode.data(), ACode.size());
    AFont.Add(std::move(shape));
}

// A stroke font of rounded letters: 256 shapes, each a pen-up move and a
// run of octant arcs (the common radii and octant bytes of such fonts),
// with now and then a fractional arc, a bulge or a run of bulges, and
// vectors between them. The same shapes every run.
void BuildArcFont(TShxFont& AFont) {
    AFont.SetFontKind(fkShpFont);
    AFont.SetHeader(true, 21, 7, 0, 2, 0);
    static const uint8_t kOctants[] = {0x04, 0x00, 0x02, 0x42, 0x24, 0x62, 0x14, 0x01, 0x84, 0xA2, 0xC4, 0xE2};
    static const uint8_t kBulges[] = {127, 0x81, 64, 0xC0, 90};
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t AOver) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % AOver;
    };
    for (uint16_t number = 33; number < 33 + 256; ++number) {
        std::vector<uint8_t> code = {2, 8, static_cast<uint8_t>(next(9)), static_cast<uint8_t>(next(13)), 1};
        for (int item = 0; item < 24; ++item) {
            switch (next(10)) {
                case 0:  // 11, start offset, end offset, radius high, radius low, octant byte
                    code.insert(code.end(), {11, static_cast<uint8_t>(next(256)), static_cast<uint8_t>(next(256)), 0,
                                             static_cast<uint8_t>(2 + next(9)), kOctants[next(12)]});
                    break;
                case 1:  // 12, dx, dy, bulge
                    code.insert(code.end(), {12, static_cast<uint8_t>(next(9)), static_cast<uint8_t>(next(9)),
                                             kBulges[next(5)]});
                    break;
                case 2:  // 13, two items, (0, 0)
                    code.insert(code.end(), {13, 4, 0, kBulges[next(5)], 0, 4, kBulges[next(5)], 0, 0});
                    break;
                case 3: code.push_back(static_cast<uint8_t>(0x10 | next(16))); break;
                default: code.insert(code.end(), {10, static_cast<uint8_t>(1 + next(6)), kOctants[next(12)]}); break;
            }
        }
        code.insert(code.end(), {2, 8, 12, 0, 0});
        AddShape(AFont, number, code);
    }
}

TShxFont& Kst32b() {
    static TShxFont font;
    static const bool loaded = [] {
        const std::string path = bench::Corpus("kst32b.shx");
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) font.LoadFromFile(path);
        return true;
    }();
    (void)loaded;
    return font;
}

TShxFont& ArcFont() {
    static TShxFont font;
    static const bool built = [] {
        BuildArcFont(font);
        return true;
    }();
    (void)built;
    return font;
}

void Polylines(benchmark::State& AState, TShxFont& (*AGetFont)()) {
    TShxFont& font = AGetFont();
    if (font.Count() == 0) return AState.SkipWithError("corpus font absent");
    font.SetArcSmoothness(36);
    size_t points = 0;
    for (auto _ : AState) {
        points = 0;
        for (int i = 0; i < font.Count(); ++i) {
            TPolylineCanvas canvas;
            double x = 0, y = 0;
            font.GetShape(i)->DrawToCanvas(&canvas, x, y, 1.0);
            points += canvas.Points().size();
            benchmark::DoNotOptimize(canvas.Starts().data());
        }
    }
    AState.counters["points"] = static_cast<double>(points);
    AState.SetItemsProcessed(AState.iterations() * font.Count());
}

// The font loaded as the packages load it, from the file's bytes.
void AllGlyphs(benchmark::State& AState) {
    const std::string path = bench::Corpus("kst32b.shx");
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return AState.SkipWithError("corpus font absent");
    std::vector<unsigned char> bytes;
    bench::ReadAndTouch(path, bytes);
    vellumark::TFont font(bytes.data(), bytes.size(), "kst32b.shx");
    size_t points = 0, glyphs = 0;
    for (auto _ : AState) {
        const vellumark::TAllDrawings all = font.AllGlyphs(1.0);
        points = all.Lines.Points.size() / 2;
        glyphs = all.Numbers.size();
        benchmark::DoNotOptimize(all.Lines.Starts.data());
    }
    AState.counters["points"] = static_cast<double>(points);
    AState.SetItemsProcessed(AState.iterations() * static_cast<int64_t>(glyphs));
}

// A reference, not the library: the least a walk of kst32b's codes can
// do. It knows only the codes that font uses (1, 2, 8, 9, 14, vectors),
// checks nothing, spends no work, sums in doubles and stores each point
// with its pen and each glyph's box. What the library's walk costs beyond
// this is its checks, its exact sums and its bookkeeping.
void UncheckedWalkFloor(benchmark::State& AState) {
    TShxFont& font = Kst32b();
    if (font.Count() == 0) return AState.SkipWithError("corpus font absent");
    std::vector<double> out(4 * 1024 * 1024);
    size_t values = 0;
    for (auto _ : AState) {
        double* o = out.data();
        for (int s = 0; s < font.Count(); ++s) {
            const TShxShape* shape = font.GetShape(s);
            const uint8_t* b = shape->GlyphData();
            const int high = shape->GlyphLength() - 1;
            double x = 0, y = 0, xmin = 0, xmax = 0, ymin = 0, ymax = 0;
            bool down = false, vertical = false;
            const auto plot = [&](double ADx, double ADy) {
                x += ADx;
                y += ADy;
                o[0] = x;
                o[1] = y;
                o[2] = down;
                o += 3;
                xmin = std::min(xmin, x);
                xmax = std::max(xmax, x);
                ymin = std::min(ymin, y);
                ymax = std::max(ymax, y);
            };
            for (int i = 0; i < high;) {
                const uint8_t code = b[i];
                if (code >= scFirstVector) {
                    ++i;
                    if (!vertical) plot((code >> 4) * kVectorSteps[code & 15][0], (code >> 4) * kVectorSteps[code & 15][1]);
                    vertical = false;
                    continue;
                }
                switch (code) {
                    case 1: down = true; ++i; continue;
                    case 2: down = false; ++i; continue;
                    case 14: vertical = true; ++i; continue;
                    case 8:
                        if (!vertical) plot(static_cast<int8_t>(b[i + 1]), static_cast<int8_t>(b[i + 2]));
                        vertical = false;
                        i += 3;
                        continue;
                    case 9: {
                        int q = i + 1;
                        for (; b[q] != 0 || b[q + 1] != 0; q += 2)
                            if (!vertical) plot(static_cast<int8_t>(b[q]), static_cast<int8_t>(b[q + 1]));
                        vertical = false;
                        i = q + 2;
                        continue;
                    }
                    default: ++i; continue;
                }
            }
            o[0] = xmin + xmax + ymin + ymax;
            ++o;
        }
        values = static_cast<size_t>(o - out.data());
        benchmark::DoNotOptimize(out.data());
    }
    AState.counters["values"] = static_cast<double>(values);
    AState.SetItemsProcessed(AState.iterations() * font.Count());
}

void Measure(benchmark::State& AState, TShxFont& (*AGetFont)()) {
    TShxFont& font = AGetFont();
    font.SetArcSmoothness(36);
    bench::MeasureEveryShape(AState, font);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("BM_PolylinesEveryShape/kst32b", Polylines, &Kst32b)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_AllGlyphsFlat/kst32b", AllGlyphs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_UncheckedWalkFloor/kst32b", UncheckedWalkFloor)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PolylinesEveryShape/arcs", Polylines, &ArcFont)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_MeasureEveryShape/arcs", Measure, &ArcFont)->Unit(benchmark::kMillisecond);
    return bench::RunBenchmarks(argc, argv);
}
