#include "Outlines.h"

#include <clipper.hpp>
#include <cmath>

namespace output {

namespace {

constexpr double kGrid = 16;  // Clipper's integer points per font unit

// Clipper works on integers; points beyond its exact range do not occur
// for font units but are clamped all the same.
ClipperLib::cInt ToGrid(double AValue) {
    constexpr double kLimit = 1e15;
    const double scaled = std::nearbyint(AValue * kGrid);
    return static_cast<ClipperLib::cInt>(scaled > kLimit ? kLimit : scaled < -kLimit ? -kLimit : scaled);
}

}  // namespace

std::vector<TContour> StrokeOutlines(const std::vector<TPolyline>& ALines, double AWidth) {
    ClipperLib::ClipperOffset offset(2.0, kGrid / 2);
    for (const TPolyline& line : ALines) {
        ClipperLib::Path path;
        path.reserve(line.Points.size());
        for (const TPointD& p : line.Points) path.push_back({ToGrid(p.X), ToGrid(p.Y)});
        offset.AddPath(path, ClipperLib::jtRound, ClipperLib::etOpenRound);
    }
    // The offset's result is the union of every stroke, filled by the
    // non-zero rule: no two contours overlap.
    ClipperLib::Paths solution;
    offset.Execute(solution, AWidth / 2 * kGrid);
    ClipperLib::CleanPolygons(solution);
    std::vector<TContour> contours;
    contours.reserve(solution.size());
    for (const ClipperLib::Path& path : solution) {
        if (path.size() < 3) continue;
        TContour contour;
        contour.reserve(path.size());
        for (const ClipperLib::IntPoint& p : path)
            contour.push_back({static_cast<double>(p.X) / kGrid, static_cast<double>(p.Y) / kGrid});
        contours.push_back(std::move(contour));
    }
    return contours;
}

std::vector<TContour> SingleLineContours(const std::vector<TPolyline>& ALines) {
    std::vector<TContour> contours;
    contours.reserve(ALines.size());
    for (const TPolyline& line : ALines) {
        TContour contour = line.Points;
        for (size_t i = line.Points.size() - 1; i-- > 1;) contour.push_back(line.Points[i]);
        contours.push_back(std::move(contour));
    }
    return contours;
}

std::vector<TContour> OpenContours(const std::vector<TPolyline>& ALines) {
    std::vector<TContour> contours;
    contours.reserve(ALines.size());
    for (const TPolyline& line : ALines) contours.push_back(line.Points);
    return contours;
}

}  // namespace output
