// Fonts drawn with arcs, generated to the profile of real ones: shapes of
// many small octant arcs, fractional arcs and bulges among short lines
// (200 to 1,500 code bytes), and big fonts of thousands of such glyphs.
// They use the font library only, so that the benchmarks build them too.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Font.h"

namespace testsupport {

struct TArcFontProfile {
    bool BigFont = false;
    int Shapes = 100;     // glyphs, beside the header or font record
    int MinBytes = 200;   // code bytes of a glyph, the end byte included
    int MaxBytes = 500;
    unsigned Seed = 1;
    // Every so many glyphs of a shapes font call an earlier one as their
    // base (an accented letter), as real fonts reuse their letters.
    int CompositeEvery = 10;
    // Of every hundred codes, how many are arcs (octant arcs, fractional
    // arcs and bulges, in the shares 6 : 2 : 3); the rest are lines.
    int ArcPercent = 55;
};

// The profiles of the real fonts that the whole-font allowance refused:
// a shapes font of 103 shapes in 88 KB and one of 107 in 35 KB; a big
// font of 5,887 glyphs in 665 KB and one of 1,533 in 224 KB.
TArcFontProfile ArcShapesFont88K();
TArcFontProfile ArcShapesFont35K();
TArcFontProfile ArcBigFont665K();
TArcFontProfile ArcBigFont224K();

// The code bytes of one glyph of about ABytes bytes that stays within a
// cell AHeight units high (a shapes font's glyphs from -AHeight/3 up).
std::vector<uint8_t> ArcGlyphCode(unsigned& ASeed, int ABytes, int AHeight, bool ABigFont, int AArcPercent = 55);

// The font of the profile, in memory: a shapes font (Above 21, Below 7)
// or a big font (font record 0, 64, 2, 0: 8 units tall, Big5 codes).
std::unique_ptr<shxfont::TShxFont> MakeArcFont(const TArcFontProfile& AProfile);

// What the font's glyphs hold: code bytes, and arcs of each kind.
struct TArcFontCensus {
    int64_t Bytes = 0;
    int64_t OctantArcs = 0, FractionalArcs = 0, Bulges = 0;
};
TArcFontCensus CensusOf(const shxfont::TShxFont& AFont);

}  // namespace testsupport
