// Parsing of option values on the command line.
#pragma once

#include <cstdint>
#include <string>

namespace cli {

// A whole decimal integer (or 0x hexadecimal) within [AMin, AMax]: every
// number option of the tool is read by it. With AClampAbove, a number above
// AMax, however long, gives AMax.
bool ParseInteger(const std::string& AText, long long AMin, long long AMax, long long& AValue,
                  bool AClampAbove = false);
// --smoothness N: arc segments per full circle, within the library's
// range; every command that draws arcs takes it so, or refuses it with
// SmoothnessUsage().
bool ParseSmoothness(const std::string& AText, int32_t& AValue);
std::string SmoothnessUsage();
// A finite decimal number.
bool ParseNumber(const std::string& AText, double& AValue);
// Two integers within [AMin, AMax] joined by ASeparator, as "521x505" or "10,-4".
bool ParsePair(const std::string& AText, char ASeparator, long long AMin, long long AMax, long long& AFirst,
               long long& ASecond);

}  // namespace cli
