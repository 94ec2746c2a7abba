// Output formats are chosen by how the file's name ends.
#pragma once

#include <cctype>
#include <string_view>

namespace output {

// Whether AName ends in AEnd (written in lower case), in any letter case:
// "Font.SVG" ends in ".svg".
inline bool EndsWithNoCase(std::string_view AName, std::string_view AEnd) {
    if (AName.size() < AEnd.size()) return false;
    const std::string_view end = AName.substr(AName.size() - AEnd.size());
    for (size_t i = 0; i < AEnd.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(end[i])) != AEnd[i]) return false;
    return true;
}

}  // namespace output
