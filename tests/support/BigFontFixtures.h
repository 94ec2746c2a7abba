// Big fonts the tests share, described once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Font.h"
#include "ShxBuilder.h"

namespace testsupport {

// Lead bytes 81-9F and E0-FC; shapes 0, 8140h, 8141h and 41h in that
// order in 7 slots (its source is WorkedBigFontSource()).
TBigFontSpec WorkedBigFont();
std::string WorkedBigFontSource();

// Loads big-font bytes into AFont; "" or the reader's message.
std::string LoadBigFontError(shxfont::TShxFont& AFont, const std::string& ABytes);

// The shape's code bytes.
std::vector<uint8_t> Codes(const shxfont::TShxShape& AShape);

std::string HexOf(const std::string& ABytes);

}  // namespace testsupport
