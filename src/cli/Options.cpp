#include "Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace cli {

bool ParseInteger(const std::string& AText, long long AMin, long long AMax, long long& AValue) {
    if (AText.empty() || std::isspace(static_cast<unsigned char>(AText[0]))) return false;
    errno = 0;
    char* end = nullptr;
    const bool hex = AText.size() > 2 && AText[0] == '0' && (AText[1] == 'x' || AText[1] == 'X');
    const long long value = std::strtoll(AText.c_str(), &end, hex ? 16 : 10);
    if (errno != 0 || *end != '\0' || value < AMin || value > AMax) return false;
    AValue = value;
    return true;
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

}  // namespace cli
