// The command-line tool's own texts, beside the library's message table.
#pragma once

namespace cli::msg {

inline constexpr const char* ShapeNotFound = "Shape %d not found!";
inline constexpr const char* NothingToExport = "The font holds no shapes: nothing written!";

}  // namespace cli::msg
