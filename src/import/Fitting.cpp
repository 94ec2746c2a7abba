#include "Fitting.h"

#include <algorithm>
#include <cmath>

#include "ImportMessages.h"

namespace importer {

namespace {

// A piece's reach in one byte of displacement.
constexpr int kMaxStep = 127;
constexpr double kBulgeBase = 127;
// Curves are sampled this much finer than the tolerance, and no sample
// step is longer than kStepPerTolerance tolerances (nor kMaxSampleStep
// units), so that an arc that passes the samples and the points between
// them cannot swing far from the curve between those.
constexpr double kSampleShare = 0.25;
constexpr double kStepPerTolerance = 4;
constexpr double kMaxSampleStep = 32;
constexpr int kMaxSamplesPerPiece = 512;
// The samples of one glyph's fit: hundreds of times what a real glyph
// takes, and a bound on the memory a broken one can ask for (64 MiB).
constexpr size_t kMaxGlyphSamples = size_t{1} << 22;

TPoint Sub(TPoint A, TPoint B) { return {A.X - B.X, A.Y - B.Y}; }
double Cross(TPoint A, TPoint B) { return A.X * B.Y - A.Y * B.X; }
double Dot(TPoint A, TPoint B) { return A.X * B.X + A.Y * B.Y; }
double Length(TPoint A) { return std::hypot(A.X, A.Y); }

double SegmentDistance(TPoint A, TPoint B, TPoint D) {
    const TPoint ab = Sub(B, A), ad = Sub(D, A);
    const double ll = Dot(ab, ab);
    const double t = ll > 0 ? std::clamp(Dot(ad, ab) / ll, 0.0, 1.0) : 0.0;
    return Length(Sub(D, {A.X + t * ab.X, A.Y + t * ab.Y}));
}

// The distance from D to the piece drawn from A to B with the bulge byte:
// the arc the shape code draws, counter-clockwise for a positive bulge.
double PieceDistance(TPoint A, TPoint B, int ABulge, TPoint D) {
    if (ABulge == 0) return SegmentDistance(A, B, D);
    const double beta = ABulge / kBulgeBase;
    const TPoint chord = Sub(B, A);
    const double d = Length(chord);
    const double offset = d * (1 - beta * beta) / (4 * beta) / d;  // along the chord's left normal, per unit of chord
    const TPoint centre{(A.X + B.X) / 2 - chord.Y * offset, (A.Y + B.Y) / 2 + chord.X * offset};
    const double radius = d * (1 + beta * beta) / (4 * std::fabs(beta));
    const TPoint v = Sub(D, centre), a = Sub(A, centre), b = Sub(B, centre);
    const bool inside = beta > 0 ? Cross(a, v) >= 0 && Cross(v, b) >= 0 : Cross(a, v) <= 0 && Cross(v, b) <= 0;
    if (inside) return std::fabs(Length(v) - radius);
    return std::min(Length(Sub(D, A)), Length(Sub(D, B)));
}

// The bulge of the arc from A through M to B: tan of a quarter of its
// sweep, positive when it turns counter-clockwise (M right of A->B).
double BulgeThrough(TPoint A, TPoint M, TPoint B) {
    const TPoint ma = Sub(A, M), mb = Sub(B, M);
    const double angle = std::atan2(std::fabs(Cross(ma, mb)), Dot(ma, mb));  // the inscribed angle A M B
    const double beta = 1 / std::tan(angle / 2);
    return Cross(Sub(B, A), Sub(M, A)) < 0 ? beta : -beta;
}

TPoint Bezier(const TPoint& P0, const TSegment& S, double t) {
    const double u = 1 - t;
    if (S.Kind == TSegment::Quad)
        return {u * u * P0.X + 2 * u * t * S.C1.X + t * t * S.End.X, u * u * P0.Y + 2 * u * t * S.C1.Y + t * t * S.End.Y};
    return {u * u * u * P0.X + 3 * u * u * t * S.C1.X + 3 * u * t * t * S.C2.X + t * t * t * S.End.X,
            u * u * u * P0.Y + 3 * u * u * t * S.C1.Y + 3 * u * t * t * S.C2.Y + t * t * t * S.End.Y};
}

// Samples of a curve after P0 (P0 itself left out), so many that the
// chords stay within AFlatness of the curve; AMids gets the curve's point
// halfway (in the parameter) before each sample, for measuring.
void SampleCurve(TPoint P0, const TSegment& S, double AFlatness, double AStep, std::vector<TPoint>& AOut,
                 std::vector<TPoint>& AMids) {
    double bend = 0, reach = 0;
    if (S.Kind == TSegment::Quad) {
        bend = Length({P0.X - 2 * S.C1.X + S.End.X, P0.Y - 2 * S.C1.Y + S.End.Y}) / 4;
        reach = Length(Sub(S.C1, P0)) + Length(Sub(S.End, S.C1));
    } else {
        bend = 3 * std::max(Length({P0.X - 2 * S.C1.X + S.C2.X, P0.Y - 2 * S.C1.Y + S.C2.Y}),
                            Length({S.C1.X - 2 * S.C2.X + S.End.X, S.C1.Y - 2 * S.C2.Y + S.End.Y})) / 4;
        reach = Length(Sub(S.C1, P0)) + Length(Sub(S.C2, S.C1)) + Length(Sub(S.End, S.C2));
    }
    const double byBend = std::ceil(std::sqrt(bend / AFlatness)), byReach = std::ceil(reach / AStep);
    const int n = static_cast<int>(std::clamp(std::max(byBend, byReach), 1.0, double(kMaxSamplesPerPiece)));
    for (int i = 1; i <= n; ++i) {
        AMids.push_back(Bezier(P0, S, (i - 0.5) / n));
        AOut.push_back(i == n ? S.End : Bezier(P0, S, static_cast<double>(i) / n));
    }
}

class TFitter {
public:
    TFitter(double ATolerance, TFittedGlyph& AOut) : FTolerance(ATolerance), FOut(AOut) {}

    void Begin(TPoint AStart) {
        FPen = Grid(AStart);
        FOut.Contours.push_back({static_cast<int>(FPen.X), static_cast<int>(FPen.Y), {}});
        Note(Length(Sub(AStart, FPen)));
    }
    void LineTo(TPoint ATo);
    void CurveRun(const std::vector<TPoint>& ASamples, const std::vector<TPoint>& AMids);

private:
    static TPoint Grid(TPoint A) { return {std::nearbyint(A.X), std::nearbyint(A.Y)}; }
    void Note(double ADeviation) { FOut.Deviation = std::max(FOut.Deviation, ADeviation); }
    void Emit(TPoint ATo, int ABulge) {
        FOut.Contours.back().Pieces.push_back(
            {static_cast<int>(ATo.X - FPen.X), static_cast<int>(ATo.Y - FPen.Y), ABulge});
        FPen = ATo;
    }
    // The piece from the pen to ASamples[AEnd]'s grid point that covers the
    // samples after AFrom up to AEnd; false when none does.
    bool Fit(const std::vector<TPoint>& ASamples, const std::vector<TPoint>& AMids, size_t AFrom, size_t AEnd, int& ABulge,
             double& ADeviation) const;
    // The farthest of the samples and the points between them.
    double Covered(const std::vector<TPoint>& ASamples, const std::vector<TPoint>& AMids, size_t AFrom, size_t AEnd,
                   TPoint ATo, int ABulge) const {
        const double samples = Deviation(ASamples, AFrom, AEnd, ATo, ABulge);
        return samples > FTolerance ? samples : std::max(samples, Deviation(AMids, AFrom, AEnd, ATo, ABulge));
    }
    double Deviation(const std::vector<TPoint>& ASamples, size_t AFrom, size_t AEnd, TPoint ATo, int ABulge,
                     bool AWhole = false) const;

    double FTolerance;
    TFittedGlyph& FOut;
    TPoint FPen;
};

// A line longer than one byte reaches goes in equal steps, each ending on
// the grid point nearest the true line.
void TFitter::LineTo(TPoint ATo) {
    const TPoint to = Grid(ATo), from = FPen;
    Note(Length(Sub(ATo, to)));
    const TPoint delta = Sub(to, from);
    const double longest = std::max(std::fabs(delta.X), std::fabs(delta.Y));
    if (longest == 0) return;
    const int steps = static_cast<int>(std::ceil(longest / kMaxStep));
    for (int k = 1; k <= steps; ++k) {
        const TPoint exact{from.X + delta.X * k / steps, from.Y + delta.Y * k / steps};
        const TPoint step = k == steps ? to : Grid(exact);
        Note(Length(Sub(exact, step)));
        Emit(step, 0);
    }
}

// The farthest sample after AFrom up to AEnd from the piece; it stops at
// the first beyond the tolerance unless AWhole asks for the true maximum.
double TFitter::Deviation(const std::vector<TPoint>& ASamples, size_t AFrom, size_t AEnd, TPoint ATo, int ABulge,
                          bool AWhole) const {
    double worst = 0;
    for (size_t k = AFrom + 1; k <= AEnd && (AWhole || worst <= FTolerance); ++k)
        worst = std::max(worst, ATo == FPen ? Length(Sub(ASamples[k], FPen)) : PieceDistance(FPen, ATo, ABulge, ASamples[k]));
    return worst;
}

bool TFitter::Fit(const std::vector<TPoint>& ASamples, const std::vector<TPoint>& AMids, size_t AFrom, size_t AEnd,
                  int& ABulge, double& ADeviation) const {
    const TPoint to = Grid(ASamples[AEnd]);
    if (std::fabs(to.X - FPen.X) > kMaxStep || std::fabs(to.Y - FPen.Y) > kMaxStep) return false;
    ABulge = 0;
    if (!(to == FPen) && AEnd > AFrom + 1) {
        const double beta = BulgeThrough(FPen, ASamples[(AFrom + AEnd + 1) / 2], to);
        if (!(std::fabs(beta) <= 1)) return false;  // more than a half circle, or no arc at all
        ABulge = static_cast<int>(std::lround(beta * kBulgeBase));
    }
    ADeviation = Covered(ASamples, AMids, AFrom, AEnd, to, ABulge);
    if (ADeviation <= FTolerance) return true;
    // The byte's rounding may have cost the fit: the neighbours may not.
    for (int other : {ABulge - 1, ABulge + 1}) {
        if (other < -kMaxStep || other > kMaxStep || to == FPen || AEnd == AFrom + 1) continue;
        const double deviation = Covered(ASamples, AMids, AFrom, AEnd, to, other);
        if (deviation <= FTolerance) {
            ABulge = other;
            ADeviation = deviation;
            return true;
        }
    }
    return false;
}

// Greedy: each piece reaches as far along the samples as the tolerance
// lets it, found by doubling and then halving the reach.
void TFitter::CurveRun(const std::vector<TPoint>& ASamples, const std::vector<TPoint>& AMids) {
    const size_t last = ASamples.size() - 1;
    size_t from = 0;
    while (from < last) {
        int bulge = 0;
        double deviation = 0;
        size_t best = from + 1;
        if (!Fit(ASamples, AMids, from, best, bulge, deviation)) {
            // Nothing fits one sample: its grid point, as near as it comes.
            Note(Deviation(AMids, from, best, Grid(ASamples[best]), 0, true));
            LineTo(ASamples[best]);
            from = best;
            continue;
        }
        size_t fail = 0, step = 1;
        while (best < last) {
            const size_t next = std::min(last, best + step);
            int b = 0;
            double d = 0;
            if (!Fit(ASamples, AMids, from, next, b, d)) {
                fail = next;
                break;
            }
            best = next, bulge = b, deviation = d, step *= 2;
        }
        while (fail > best + 1) {
            const size_t mid = best + (fail - best) / 2;
            int b = 0;
            double d = 0;
            if (Fit(ASamples, AMids, from, mid, b, d)) best = mid, bulge = b, deviation = d;
            else fail = mid;
        }
        const TPoint to = Grid(ASamples[best]);
        Note(std::max(deviation, Deviation(AMids, from, best, to, bulge, true)));
        if (!(to == FPen)) Emit(to, bulge);
        from = best;
    }
}

TPoint Scaled(TPoint A, double AScale) { return {A.X * AScale, A.Y * AScale}; }

TSegment Scaled(const TSegment& S, double AScale) {
    return {S.Kind, Scaled(S.C1, AScale), Scaled(S.C2, AScale), Scaled(S.End, AScale)};
}

// The rotation of a cyclic point list that reads the same forwards and
// backwards from it, or -1.
long RetraceStart(const std::vector<TPoint>& APoints) {
    const size_t m = APoints.size();
    if (m < 2 || m % 2) return -1;
    for (size_t k = 0; k < m / 2; ++k) {
        bool mirrored = true;
        for (size_t j = 1; j < m / 2 && mirrored; ++j) mirrored = APoints[(k + j) % m] == APoints[(k + m - j) % m];
        if (mirrored) return static_cast<long>(k);
    }
    return -1;
}

}  // namespace

std::vector<TSourceContour> OpenRetracedStrokes(std::vector<TSourceContour> AContours) {
    for (TSourceContour& contour : AContours) {
        if (!contour.Closed || contour.Segments.empty()) continue;
        if (!std::all_of(contour.Segments.begin(), contour.Segments.end(), [](const TSegment& s) { return s.Kind == TSegment::Line; }))
            continue;
        std::vector<TPoint> points{contour.Start};
        for (const TSegment& s : contour.Segments) points.push_back(s.End);
        if (points.back() == points.front()) points.pop_back();
        if (points.size() == 1) points.push_back(points.front());  // a dot: its point out and back
        const long k = RetraceStart(points);
        if (k < 0) continue;
        const size_t m = points.size();
        TSourceContour stroke{points[static_cast<size_t>(k)], {}, false};
        for (size_t j = 1; j <= m / 2; ++j) stroke.Segments.push_back({TSegment::Line, {}, {}, points[(static_cast<size_t>(k) + j) % m]});
        contour = std::move(stroke);
    }
    return AContours;
}

TFittedGlyph FitContours(const std::vector<TSourceContour>& AContours, double AScale, double ATolerance) {
    TFittedGlyph glyph;
    // The samples' own chords take their share; the pieces keep to the rest.
    const double flatness = std::max(ATolerance * kSampleShare, 1e-3);
    const double step = std::clamp(ATolerance * kStepPerTolerance, 1.0, kMaxSampleStep);
    TFitter fitter(ATolerance - flatness, glyph);
    std::vector<TPoint> samples, mids;
    size_t total = 0;
    for (const TSourceContour& contour : AContours) {
        TPoint at = Scaled(contour.Start, AScale);
        fitter.Begin(at);
        for (size_t i = 0; i < contour.Segments.size();) {
            if (contour.Segments[i].Kind == TSegment::Line) {
                at = Scaled(contour.Segments[i++].End, AScale);
                fitter.LineTo(at);
                continue;
            }
            // A run of curves one after the other is fitted as one.
            samples.assign(1, at);
            mids.assign(1, at);
            for (; i < contour.Segments.size() && contour.Segments[i].Kind != TSegment::Line; ++i) {
                SampleCurve(at, Scaled(contour.Segments[i], AScale), flatness, step, samples, mids);
                at = samples.back();
                total += kMaxSamplesPerPiece;  // counted ahead, so that one glyph's run cannot pass the bound
                if (total > kMaxGlyphSamples) throw EImportError(msg::GlyphTooManySamples);
            }
            fitter.CurveRun(samples, mids);
        }
        if (glyph.Contours.back().Pieces.empty() && contour.Closed) glyph.Contours.pop_back();  // a closed contour that rounds to a point draws nothing
    }
    return glyph;
}

}  // namespace importer
