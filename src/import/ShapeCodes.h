// Fitted pieces written as shape code bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "Fitting.h"

namespace importer {

// The code bytes of a glyph: for each contour pen up, a move to its start,
// pen down and its pieces; then pen up and a move to (AAdvance, 0), and
// the end code. Lines go as vector bytes where one says it exactly, else
// as codes 8 and 9; arcs as code 12 alone and 13 in runs, with the lines
// between them as straight items. Moves longer than one byte reaches are
// split.
std::vector<uint8_t> EncodeShape(const TFittedGlyph& AGlyph, int AAdvance);

}  // namespace importer
