// What drawing may cost. Every code executed and every point plotted
// costs one unit of work; one drawing has a limit, and a pass over the
// whole font an allowance that grows with what the font's own codes ask
// for at the smoothness in force.
#pragma once

#include <cstdint>

#include "Font.h"

namespace shxfont {

// The work one drawing may do (one character, or a shape drawn on its
// own), subshapes included: codes executed plus points plotted. Real
// characters need a few thousand, with arcs at the finest smoothness up
// to some 40000; a whole 65534-byte shape of full circles at that
// smoothness needs far more and ends with an error instead of running for
// minutes (at most some 2 s).
inline constexpr int64_t kMaxDrawingWork = int64_t{1} << 23;

// What the shape's own codes ask for, its subshapes left out: two per
// code byte (a code and a point), and for each arc the segments it is
// plotted in at ASmoothness and its two framing moves, as the drawing
// pays for them (or a little more). One drawing's limit at most.
int64_t OwnWork(const TShxShape& AShape, int32_t ASmoothness);

// The allowance of a pass over the whole font, all its drawings
// together: the limit of one drawing, plus for each shape sixteen times
// its own work, counted once, not multiplied by the calls of other
// shapes, and at most one drawing's limit. Real fonts need about their
// own work: each shape drawn once, a letter or two again by the shapes
// that call it. Without arcs it is 32 per code byte. A shape that alone
// asks for more than a drawing may do (20000 full circles) adds one
// drawing's limit only, so that fonts of such shapes stay as bounded as
// before. The allowance stays within the message's number.
int64_t WholeFontAllowance(const TShxFont& AFont);
// A floor of WholeFontAllowance from the shapes' sizes alone (their codes
// without arcs): quick, and never above it.
int64_t WholeFontAllowanceFloor(const TShxFont& AFont);

}  // namespace shxfont
