/*
 * Reduces glyph boxes to a band that ignores a few outliers, then divides the cell's size by that
 * band to get one scale.
 */
#include "CellScale.h"

#include <algorithm>
#include <cmath>

namespace output {

namespace {

// The value that all but the highest 2 % of the values stay below.
double Percentile98(std::vector<double>& AValues) {
    std::sort(AValues.begin(), AValues.end());
    // Needs at least one value. Of 100 values this takes index 98; of 50 or fewer, the largest, so
    // nothing is cut off.
    return AValues[std::min(AValues.size() - 1, AValues.size() * 98 / 100)];
}

}  // namespace

TInkBand InkBandOf(const std::vector<TInkBox>& ABoxes) {
    std::vector<double> depths, tops, widths;
    for (const TInkBox& box : ABoxes) {
        // Negated so that NaN coordinates are skipped too.
        if (!(box.Xmin <= box.Xmax && box.Ymin <= box.Ymax)) continue;
        if (!std::isfinite(box.Xmax - box.Xmin) || !std::isfinite(box.Ymax - box.Ymin)) continue;
        // Sign flipped so the high percentile drops the deepest glyphs.
        depths.push_back(-box.Ymin);
        tops.push_back(box.Ymax);
        widths.push_back(box.Xmax - box.Xmin);
    }
    TInkBand band;
    if (tops.empty()) return band;
    band.Bottom = std::min(0.0, -Percentile98(depths));
    band.Top = std::max(0.0, Percentile98(tops));
    band.Width = Percentile98(widths);
    // Ink flat on the baseline has height 0, which CellScale would divide by.
    if (!(band.Height() > 0) || !std::isfinite(band.Height())) band.Bottom = 0, band.Top = 1;
    return band;
}

double CellScale(const TInkBand& ABand, double AWidth, double AHeight) {
    double scale = AHeight / ABand.Height();
    if (ABand.Width > 0) scale = std::min(scale, AWidth / ABand.Width);
    return scale;
}

}  // namespace output
