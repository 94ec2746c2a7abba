// Writing a whole file so that it is either completely replaced or left
// exactly as it was.
#pragma once

#include <string>
#include <string_view>

namespace shxfont {

// Writes ABytes to a temporary file in APath's folder, flushes it to the
// disk and renames it over APath. On any failure the old file stays byte
// for byte, no temporary file is left behind, and an EShxError carries the
// path and the system's error text. A new file gets the usual permissions;
// a replaced one keeps its own.
void WriteFileAtomically(const std::string& APath, std::string_view ABytes);

}  // namespace shxfont
