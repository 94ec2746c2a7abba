// Writing output files whole: a failure never leaves a truncated file.
#pragma once

#include <string>

namespace cli {

// Writes the bytes to a temporary file beside APath and renames it over
// APath when complete. Raises std::runtime_error with the system's reason.
void WriteFileReplacing(const std::string& APath, const std::string& ABytes);

}  // namespace cli
