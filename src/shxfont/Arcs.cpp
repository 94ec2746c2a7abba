// Arcs of the codes 10 to 13, in two parts: the pure geometry declared in
// Arcs.h, and the interpreter's drawing of the arcs (TShapeRun's members,
// declared in Interpreter.h), which uses it. Arithmetic runs in extended
// precision; every named value is stored as a double, which is what
// decides the segment count of an arc.
#include "Arcs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "ArcExtremes.h"
#include "FloatChecks.h"
#include "Interpreter.h"

namespace shxfont {

using fp::Store;

namespace {

constexpr int kCosSinBits = 12;

struct TCosSinEntry {
    uint64_t Angle;  // the angle's bits
    TCosSin Value;
};

// Every entry starts as the angle NaN with its results, so that a lookup
// never needs to tell an empty entry from a full one.
struct TCosSinTable {
    std::array<TCosSinEntry, size_t{1} << kCosSinBits> Entries;
    TCosSinTable() {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const long double value = nan;
        Entries.fill({fp::DoubleBits(nan), {std::cos(value), std::sin(value)}});
    }
};

}  // namespace

TCosSin CosSin(double AAngle) {
    thread_local std::unique_ptr<TCosSinTable> table;
    if (!table) [[unlikely]]
        table = std::make_unique<TCosSinTable>();
    const uint64_t bits = fp::DoubleBits(AAngle);
    TCosSinEntry& entry = table->Entries[(bits * 0x9E3779B97F4A7C15u) >> (64 - kCosSinBits)];
    if (entry.Angle != bits) {
        const long double angle = AAngle;
        entry.Value = {std::cos(angle), std::sin(angle)};
        entry.Angle = bits;
    }
    return entry.Value;
}

TOctantSpec DecodeOctantSpec(uint8_t AOctantSpec) {
    return {(AOctantSpec & 0x70) >> 4, AOctantSpec & 7, (AOctantSpec & 0x80) != 0};
}

TArcGeometry CalcOctantArc(int AStartOctant, int AOctantCount, bool AClockwise, double APenX, double APenY,
                           double ARadius) {
    int start = AStartOctant * 45;
    // The angle goes through single precision, so the centre of a quarter
    // octant lies off the axis by the rounding of a float.
    const float theta = static_cast<float>(static_cast<float>(start) * fp::kDegToRad);
    const TCosSin direction = CosSin(theta);
    const double centerX = Store(APenX - ARadius * direction.Cos);
    const double centerY = Store(APenY - ARadius * direction.Sin);
    const int sweep = AOctantCount == 0 ? 360 : AOctantCount * 45;
    if (AClockwise) start = 360 - start;
    return {centerX, centerY, static_cast<double>(start), static_cast<double>(sweep)};
}

namespace {

// Start and sweep of a fractional arc, counter-clockwise from the start
// octant; the sweep is not wrapped.
void CounterClockwiseSpan(int AS, int AQ, double ASO, double AEO, bool AEndOnOctant, double& AStart, double& ASweep) {
    AStart = Store(AS * 45 + static_cast<long double>(ASO));
    if (AQ == 0) {
        ASweep = Store(315 + static_cast<long double>(AEO) - ASO);
        return;
    }
    const double end = Store((AEndOnOctant ? AS + AQ : AS + AQ - 1) * 45 + static_cast<long double>(AEO));
    ASweep = Store(static_cast<long double>(end) - AStart);
}

// The same in the frame mirrored about the X axis, where the offsets run
// clockwise; the start is the mirrored one.
void ClockwiseSpan(int AS, int AQ, double ASO, double AEO, bool AEndOnOctant, double& AStart, double& ASweep) {
    const int m = (8 - AS) % 8;
    AStart = Store(m * 45 + static_cast<long double>(ASO));
    const int endOctants = AQ == 0 ? m - 1 : AEndOnOctant ? m + AQ : m + AQ - 1;
    double end = Store(endOctants * 45 + static_cast<long double>(AEO));
    if (end > 360) end = Store(end - 360.0L);
    ASweep = Store(end >= AStart ? static_cast<long double>(end) - AStart : 360 + static_cast<long double>(end) - AStart);
}

}  // namespace

TArcGeometry CalcFractionalArc(int AStartOctant, int AOctantCount, uint8_t AStartOffset, double APenX, double APenY,
                               double ARadius, uint8_t AEndOffset, bool AClockwise) {
    const double so = Store(AStartOffset * 45 / 256.0L);
    const double eo = Store(AEndOffset * 45 / 256.0L);
    double start = 0, sweep = 0;
    if (AClockwise)
        ClockwiseSpan(AStartOctant, AOctantCount, so, eo, AEndOffset == 0, start, sweep);
    else
        CounterClockwiseSpan(AStartOctant, AOctantCount, so, eo, AEndOffset == 0, start, sweep);
    // The centre's angle A is a named value: stored as a double.
    const TCosSin a = CosSin(Store((AClockwise ? 360 - static_cast<long double>(start) : start) * fp::kDegToRad));
    return {Store(APenX - ARadius * a.Cos), Store(APenY - ARadius * a.Sin), start, sweep};
}

TBulgeArc CalcBulgeArc(double APenX, double APenY, double ADx, double ADy, int ABulge, int ABulgeBase) {
    const bool clockwise = ABulge < 0;
    const long double bulge = std::abs(ABulge);
    const double x1 = Store(APenX + static_cast<long double>(ADx));
    const double y1 = Store(APenY + static_cast<long double>(ADy));
    const long double ex = static_cast<long double>(x1) - APenX, ey = static_cast<long double>(y1) - APenY;
    const double chord = Store(std::sqrt(ex * ex + ey * ey));
    const double sweep = Store(4 * std::atan(bulge / ABulgeBase));
    const double sweepDegrees = Store(sweep * fp::kRadToDeg);
    if (chord == 0) return {APenX, APenY, 0, clockwise, 0, sweepDegrees};
    const double half = Store(chord / 2.0L);
    const double sagitta = Store(bulge * chord / 2 / ABulgeBase);
    const double radius = Store(fp::Div(fp::Div(static_cast<long double>(half) * half +
                                                    static_cast<long double>(sagitta) * sagitta, sagitta), 2));
    // Only a bulge past the base (-128) sweeps more than a half circle and
    // puts the centre on the chord's other side.
    const int side = (!clockwise && sweep < fp::kPi) || (clockwise && sweep >= fp::kPi) ? 1 : -1;
    // R >= H exactly; at a half circle the rounding may leave R a hair
    // below H, which is a distance of 0, not a square root of a negative.
    const long double offset =
        side * std::sqrt(std::max(static_cast<long double>(radius) * radius - static_cast<long double>(half) * half, 0.0L));
    const double centerX = Store((APenX + static_cast<long double>(x1)) / 2 + offset * (APenY - static_cast<long double>(y1)) / chord);
    const double centerY = Store((APenY + static_cast<long double>(y1)) / 2 + offset * (x1 - static_cast<long double>(APenX)) / chord);
    double start = Store(std::atan2(static_cast<long double>(APenY) - centerY, static_cast<long double>(APenX) - centerX));
    if (start < 0)
        start = clockwise ? -start : Store(start + fp::kTwoPi);
    else if (clockwise)
        start = Store(fp::kTwoPi - start);
    return {centerX, centerY, radius, clockwise, Store(start * fp::kRadToDeg), sweepDegrees};
}

int ArcSegmentCount(double ALength, double ASweepAngle, int ASmoothness) {
    const long double wanted = static_cast<long double>(ASmoothness) * ASweepAngle / 360;
    const long double segments = wanted > 3 ? wanted : 3;
    const double segment = Store(fp::Div(ALength, segments));
    // The quotient is the segment count give or take the rounding of the
    // segment length; the cap only guards against absurd arguments.
    const long double count = std::ceil(fp::Div(ALength, segment));
    return static_cast<int>(std::min(count, 1e7L));
}

// ---- drawing (TShapeRun) ----

namespace {

// Measuring an arc plots only the vertices that can hold its box, in the
// order of the full walk, the end vertex last. Returns false when the arc
// is left for the full walk.
template <typename TPlot>
bool PlotArcExtremes(double AAngle, double ASweep, int ACount, TPlot&& APlot) {
    int vertices[kMaxArcExtremes];
    const int n = ArcExtremeVertices(AAngle, ASweep, ACount, vertices);
    for (int i = 0; i < n; ++i) APlot(vertices[i]);
    return n > 0;
}

bool IsNegativeZero(double AValue) { return AValue == 0 && std::signbit(AValue); }

}  // namespace

void TShapeRun::DrawArc(bool AClockwise, double ACenterX, double ACenterY, double ARadius,
                        double AStartAngle, double ASweepAngle) {
    const double sweep = Store(ASweepAngle * fp::kDegToRad);
    const double length = Store(ARadius * static_cast<long double>(sweep));
    if (length == 0) return;  // a zero-length arc draws nothing and leaves the pen in place
    double angle = Store(AStartAngle * fp::kDegToRad);
    double farX = 0, farY = 0;
    if (AClockwise) {
        // Drawn counter-clockwise from its clockwise end point back to the
        // pen, between two pen-up moves to that end point.
        angle = Store(fp::kTwoPi - angle - sweep);
        const TCosSin far = CosSin(angle);
        farX = Store(ACenterX + ARadius * far.Cos);
        farY = Store(ACenterY + ARadius * far.Sin);
        MovePenUp(farX, farY);
    }
    const int count = ArcSegmentCount(length, ASweepAngle, FDrawing.Font().ArcSmoothness());
    SpendWork(count + 2);  // the segments and the framing moves
    // A canvas of exact points hears of each circular arc and its turn per
    // segment; an arc stretched unevenly (an ellipse) is only its points.
    const bool exact = FCanvas && FCanvas->TakesExactPoints() && !(FArcStretched && FStretchX != FStretchY);
    if (exact) FCanvas->ExactArc(static_cast<double>(sweep / static_cast<long double>(count)));
    const auto plot = [&](int AVertex) {
        const TCosSin at = CosSin(Store(angle + static_cast<long double>(AVertex) * sweep / count));
        const double x = Store(ACenterX + ARadius * at.Cos);
        const double y = Store(ACenterY + ARadius * at.Sin);
        MovePen(x, y);
    };
    // A vertex is -0 only where the centre (or the stretch's anchor) is:
    // -0 and +0 would tie in the box, and the first plotted would stay, so
    // such an arc is plotted whole.
    const bool negativeZero = IsNegativeZero(ACenterX) || IsNegativeZero(ACenterY) ||
                              (FArcStretched && (IsNegativeZero(FArcX) || IsNegativeZero(FArcY)));
    if (FCanvas || negativeZero || !PlotArcExtremes(angle, sweep, count, plot))
        for (int i = 1; i <= count; ++i) plot(i);
    if (exact) FCanvas->ExactArc(0);
    if (AClockwise) MovePenUp(farX, farY);
}

void TShapeRun::DrawOctantArc(uint8_t ARadius, uint8_t AOctantSpec) {
    const double radius = Store(static_cast<long double>(ARadius) * FGlyphScale);
    const TOctantSpec spec = DecodeOctantSpec(AOctantSpec);
    const TArcGeometry arc = CalcOctantArc(spec.StartOctant, spec.OctantCount, spec.Clockwise, FX, FY, radius);
    DrawArc(spec.Clockwise, arc.CenterX, arc.CenterY, radius, arc.StartAngle, arc.SweepAngle);
}

void TShapeRun::DrawFractionalArc(uint8_t AStartOffset, uint8_t AEndOffset, uint8_t ARadiusHigh,
                                  uint8_t ARadiusLow, uint8_t AOctantSpec) {
    const double radius = Store(static_cast<long double>(ARadiusHigh * 256 + ARadiusLow) * FGlyphScale);
    const TOctantSpec spec = DecodeOctantSpec(AOctantSpec);
    const TArcGeometry arc = CalcFractionalArc(spec.StartOctant, spec.OctantCount, AStartOffset, FX, FY, radius,
                                               AEndOffset, spec.Clockwise);
    DrawArc(spec.Clockwise, arc.CenterX, arc.CenterY, radius, arc.StartAngle, arc.SweepAngle);
}

void TShapeRun::DrawBulge(uint8_t ADx, uint8_t ADy, uint8_t ABulge) {
    const double dx = Store(static_cast<int8_t>(ADx) * static_cast<long double>(FGlyphScale));
    const double dy = Store(static_cast<int8_t>(ADy) * static_cast<long double>(FGlyphScale));
    const int bulge = static_cast<int8_t>(ABulge);
    if (bulge == 0) {  // a straight move, as code 8
        const double x = Store(FX + static_cast<long double>(dx));
        const double y = Store(FY + static_cast<long double>(dy));
        MovePen(x, y);
        return;
    }
    const TBulgeArc arc = CalcBulgeArc(FX, FY, dx, dy, bulge, 127);
    DrawArc(arc.Clockwise, arc.CenterX, arc.CenterY, arc.Radius, arc.StartAngle, arc.SweepAngle);
}

}  // namespace shxfont
