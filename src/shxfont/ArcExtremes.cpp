#include "ArcExtremes.h"

#include <algorithm>
#include <cmath>

#include "FloatChecks.h"

namespace shxfont {

namespace {

// Plotting a few dozen vertices costs what looking for the extremes does.
constexpr int kFewestVertices = 48;
constexpr long double kQuarterTurn = fp::kPi / 2;

}  // namespace

int ArcExtremeVertices(double AAngle, double ASweep, int ACount, int (&AOut)[kMaxArcExtremes]) {
    if (ACount < kFewestVertices || !(ASweep != 0) || !std::isfinite(AAngle) || !std::isfinite(ASweep)) return 0;
    const long double lo = std::min<long double>(AAngle, static_cast<long double>(AAngle) + ASweep);
    const long double hi = std::max<long double>(AAngle, static_cast<long double>(AAngle) + ASweep);
    const long double first = std::ceil(lo / kQuarterTurn), last = std::floor(hi / kQuarterTurn);
    // Each quarter turn takes a window of six vertices, the ends four.
    if (last - first + 1 > (kMaxArcExtremes - 4) / 6) return 0;
    int n = 0;
    const auto add = [&](long double AVertex) {
        if (AVertex >= 1 && AVertex <= ACount) AOut[n++] = static_cast<int>(AVertex);
    };
    add(1), add(2), add(ACount - 1), add(ACount);
    // Near a quarter turn the cosine or sine is flat: neighbours differ by
    // about the square of a segment's turn, which is still far above the
    // rounding of the functions, so the extreme is one of the two vertices
    // on either side of the turn; two more on each side leave room for
    // the rounding of the angles themselves. Away from the turns the
    // values go one way between the window and the arc's ends.
    for (long double k = first; k <= last; ++k) {
        const long double at = std::floor((k * kQuarterTurn - AAngle) * ACount / ASweep);
        for (int d = -2; d <= 3; ++d) add(at + d);
    }
    std::sort(AOut, AOut + n);
    return static_cast<int>(std::unique(AOut, AOut + n) - AOut);
}

}  // namespace shxfont
