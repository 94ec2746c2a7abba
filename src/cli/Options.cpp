#include "Options.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "Command.h"
#include "Font.h"

namespace cli {

bool ParseInteger(const std::string& AText, long long AMin, long long AMax, long long& AValue, bool AClampAbove) {
    if (AText.empty() || std::isspace(static_cast<unsigned char>(AText[0]))) return false;
    errno = 0;
    char* end = nullptr;
    const bool hex = AText.size() > 2 && AText[0] == '0' && (AText[1] == 'x' || AText[1] == 'X');
    long long value = std::strtoll(AText.c_str(), &end, hex ? 16 : 10);
    if (*end != '\0' || end == AText.c_str()) return false;
    const bool above = value > AMax || (errno == ERANGE && value == LLONG_MAX);
    if (above && AClampAbove) value = AMax;
    else if (errno != 0 || value < AMin || value > AMax) return false;
    AValue = value;
    return true;
}

bool ParseSmoothness(const std::string& AText, int32_t& AValue) {
    long long value = 0;
    if (!ParseInteger(AText, shxfont::kMinArcSmoothness, shxfont::kMaxArcSmoothness, value)) return false;
    AValue = static_cast<int32_t>(value);
    return true;
}

std::string SmoothnessUsage() {
    return "--smoothness takes an integer " + std::to_string(shxfont::kMinArcSmoothness) + " to " +
           std::to_string(shxfont::kMaxArcSmoothness);
}

bool ParseNumber(const std::string& AText, double& AValue) {
    if (AText.empty() || std::isspace(static_cast<unsigned char>(AText[0]))) return false;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(AText.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(value)) return false;
    AValue = value;
    return true;
}

bool ParsePair(const std::string& AText, char ASeparator, long long AMin, long long AMax, long long& AFirst,
               long long& ASecond) {
    const size_t at = AText.find(ASeparator);
    if (at == std::string::npos) return false;
    return ParseInteger(AText.substr(0, at), AMin, AMax, AFirst) &&
           ParseInteger(AText.substr(at + 1), AMin, AMax, ASecond);
}

bool TakeMaxStrLen(std::vector<std::string>& AArgs, uint8_t& AValue) {
    for (size_t i = 0; i < AArgs.size(); ++i) {
        if (AArgs[i] != "--max-str-len") continue;
        long long value = 0;
        if (i + 1 == AArgs.size() || !ParseInteger(AArgs[i + 1], 0, 255, value, true)) return false;
        AValue = static_cast<uint8_t>(value);
        AArgs.erase(AArgs.begin() + static_cast<std::ptrdiff_t>(i), AArgs.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        return true;
    }
    return true;
}

}  // namespace cli
