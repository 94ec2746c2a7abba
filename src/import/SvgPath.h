// Path data of SVG ("M 10 20 L 30 40 Q ... Z") as contours.
#pragma once

#include <string_view>
#include <vector>

#include "SourceFont.h"

namespace importer {

// Every command of the path grammar, absolute and relative: M L H V C S Q
// T A Z. Elliptical arcs become cubic curves; a subpath closed by Z is a
// closed contour (with a closing line when its end is not its start),
// one left open stays open. Raises EImportError naming the place of the
// first fault: a malformed number, a command without its numbers, a
// number that is not finite, more than kMaxSourcePoints pieces.
std::vector<TSourceContour> ParseSvgPath(std::string_view AData);

}  // namespace importer
