#include "WorkAllowance.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "Arcs.h"
#include "CodeTable.h"

namespace shxfont {

namespace {

constexpr int64_t kOwnWorkFactor = 16;
constexpr int64_t kMaxFontWork = INT32_MAX;

// An arc of the sweep (degrees) at the smoothness: ArcSegmentCount's
// count is the larger of smoothness * sweep / 360 and 3, give or take
// one for the rounding of its segment length; two framing moves more.
int64_t ArcWork(long double ASweep, int32_t ASmoothness) {
    const long double wanted = std::max<long double>(ASmoothness * std::fabs(ASweep) / 360, 3);
    return static_cast<int64_t>(std::ceil(std::min<long double>(wanted, 1e7L))) + 4;
}

long double FractionalSweep(const uint8_t* AArgs) {
    const TOctantSpec spec = DecodeOctantSpec(AArgs[4]);
    return CalcFractionalArc(spec.StartOctant, spec.OctantCount, AArgs[0], 0, 0, 1, AArgs[1], spec.Clockwise).SweepAngle;
}

// By the bulge's size, 0 to 128: fonts hold thousands of bulges, and an
// arctangent in long double is slow where it is done in software (wasm).
long double BulgeSweep(uint8_t ABulge) {
    static const auto kSweeps = [] {
        std::array<long double, 129> sweeps{};
        for (int bulge = 0; bulge <= 128; ++bulge)
            sweeps[bulge] = 4 * std::atan(bulge / 127.0L) * (180 / 3.141592653589793238462643383279502884L);
        return sweeps;
    }();
    return kSweeps[std::abs(static_cast<int8_t>(ABulge))];
}

}  // namespace

int64_t OwnWork(const TShxShape& AShape, int32_t ASmoothness) {
    const uint8_t* b = AShape.GlyphData();
    const int size = AShape.GlyphLength();
    const TShxFont* font = AShape.Font();
    const bool bigFont = font && font->FontKind() == fkBigFont;
    const bool wide = font && font->FontKind() == fkUniFont;
    const bool extended = font && font->IsExtended();
    int64_t work = 2 * static_cast<int64_t>(size);
    // Every arc code wherever it stands, a skipped one too: the walk here
    // only needs to count, never to fail.
    for (int i = 0; i < size && work < kMaxDrawingWork;) {
        const uint8_t code = b[i];
        if (code == scDisplacements || code == scBulgeArcs) {
            const int item = code == scDisplacements ? 2 : 3;
            int at = i + 1;
            for (; at + 1 < size && (b[at] != 0 || b[at + 1] != 0); at += item)
                if (code == scBulgeArcs && at + 2 < size && b[at + 2] != 0) work += ArcWork(BulgeSweep(b[at + 2]), ASmoothness);
            i = at + 2;
            continue;
        }
        const int length = bigFont ? BigFontCodeLength(b, i, size, extended) : 1 + CodeArgBytes(code, wide);
        if (length == 0 || i + length > size) break;
        if (code == scOctantArc) {
            const int octants = b[i + 2] & 7;
            work += ArcWork(octants == 0 ? 360 : 45 * octants, ASmoothness);
        } else if (code == scFractionalArc) {
            work += ArcWork(FractionalSweep(b + i + 1), ASmoothness);
        } else if (code == scBulgeArc && b[i + 3] != 0) {
            work += ArcWork(BulgeSweep(b[i + 3]), ASmoothness);
        }
        i += length;
    }
    return std::min(work, kMaxDrawingWork);
}

int64_t WholeFontAllowance(const TShxFont& AFont) {
    int64_t allowance = kMaxDrawingWork;
    for (int i = 0; i < AFont.Count(); ++i)
        allowance += std::min(kOwnWorkFactor * OwnWork(*AFont.GetShape(i), AFont.ArcSmoothness()), kMaxDrawingWork);
    return std::min(allowance, kMaxFontWork);
}

int64_t WholeFontAllowanceFloor(const TShxFont& AFont) {
    int64_t allowance = kMaxDrawingWork;
    for (int i = 0; i < AFont.Count(); ++i) {
        const int64_t own = std::min(2 * static_cast<int64_t>(AFont.GetShape(i)->GlyphLength()), kMaxDrawingWork);
        allowance += std::min(kOwnWorkFactor * own, kMaxDrawingWork);
    }
    return std::min(allowance, kMaxFontWork);
}

}  // namespace shxfont
