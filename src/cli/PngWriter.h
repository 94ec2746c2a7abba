// PNG output of a raster bitmap, through libpng.
#pragma once

#include <string>

#include "RasterCanvas.h"

namespace cli {

// The bitmap as the bytes of an 8-bit RGB PNG file. Raises
// std::runtime_error with libpng's message when encoding fails.
std::string EncodePng(const shxfont::TRasterBitmap& ABitmap);

}  // namespace cli
