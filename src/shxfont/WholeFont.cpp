#include "WholeFont.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace shxfont {

namespace {

// Below this many shapes a thread costs more than it saves; the shapes are
// handed out in runs of this many.
constexpr int kShapesPerRun = 64;
// More threads than this only wait for the memory.
constexpr unsigned kMaxThreads = 64;

void DrawInTurn(const TShxFont& AFont, TPositionStack& AStack,
                const std::function<std::unique_ptr<TCanvas>()>& AMakeCanvas,
                const std::function<void(int, TDrawing&)>& ADraw) {
    const std::unique_ptr<TCanvas> canvas = AMakeCanvas ? AMakeCanvas() : nullptr;
    TFontWork work(AFont);
    for (int i = 0; i < AFont.Count(); ++i) {
        TDrawing drawing(AFont, canvas.get(), AStack, &work);
        ADraw(i, drawing);
    }
}

// Each thread draws on a stack of its own, which is the shared stack's
// state only while no drawing leaves a position on it or takes one it did
// not save. False when some drawing did, or the allowance ran out.
bool DrawOnThreads(const TShxFont& AFont, int AThreads, const std::function<std::unique_ptr<TCanvas>()>& AMakeCanvas,
                   const std::function<void(int, TDrawing&)>& ADraw) {
    const int count = AFont.Count();
    TFontWork work(AFont);
    std::atomic<int> next{0};
    std::atomic<bool> apart{true};
    const auto run = [&] {
        try {
            const std::unique_ptr<TCanvas> canvas = AMakeCanvas ? AMakeCanvas() : nullptr;
            TPositionStack stack;
            TFontWork share(work);
            for (int first; apart.load(std::memory_order_relaxed) && (first = next.fetch_add(kShapesPerRun)) < count;) {
                for (int i = first; i < std::min(first + kShapesPerRun, count); ++i) {
                    TDrawing drawing(AFont, canvas.get(), stack, &share);
                    ADraw(i, drawing);
                    if (drawing.MetOtherDrawings() || stack.Count() > 0) apart = false;
                }
            }
        } catch (...) {
            apart = false;  // drawn in turn, the failure comes where it belongs
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(AThreads - 1));
    for (int t = 1; t < AThreads; ++t) threads.emplace_back(run);
    run();
    for (std::thread& thread : threads) thread.join();
    return apart && !work.Overdrawn();
}

}  // namespace

int DefaultPassThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores, 1u, kMaxThreads));
}

void DrawEveryShape(const TShxFont& AFont, TPositionStack& AStack, int AThreads,
                    const std::function<std::unique_ptr<TCanvas>()>& AMakeCanvas,
                    const std::function<void(int, TDrawing&)>& ADraw) {
    // The lookup by number is built here, before any thread reads it.
    (void)AFont.GetShapeIndex(0);
    const int threads = std::min(AThreads > 0 ? AThreads : DefaultPassThreads(), AFont.Count() / kShapesPerRun);
    // Positions already saved belong to the first shape that takes them.
    if (threads >= 2 && AStack.Count() == 0 && DrawOnThreads(AFont, threads, AMakeCanvas, ADraw)) return;
    DrawInTurn(AFont, AStack, AMakeCanvas, ADraw);
}

}  // namespace shxfont
