// The one rule by which a font's glyphs fill the cells of a sheet and of
// the glyph map: from the ink the glyphs have, not from the header's
// heights, which big fonts and some shapes fonts give far from their ink
// (a big font's "below" of 64 under glyphs 8 units tall).
#pragma once

#include <vector>

namespace output {

// A glyph's box in font units, as drawn from (0, 0) at scale 1.
struct TInkBox {
    double Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0;
};

// Where most of a font's glyphs lie, in font units: the band from the
// level all but the lowest 2 % of glyphs stay above to the level all but
// the highest 2 % stay below (the baseline always inside), and the width
// all but the widest 2 % fit in. A text font's band runs from its
// descenders to its ascenders.
struct TInkBand {
    double Bottom = 0;
    double Top = 1;
    double Width = 0;
    double Height() const { return Top - Bottom; }
};

// The band of the boxes; boxes that are empty or not finite are left out,
// and no box at all gives the band from 0 to 1.
TInkBand InkBandOf(const std::vector<TInkBox>& ABoxes);

// Units per font unit that fit the band's height into AHeight and its
// width into AWidth: the few tallest and widest glyphs may reach past
// their cell rather than shrink the rest.
double CellScale(const TInkBand& ABand, double AWidth, double AHeight);

}  // namespace output
