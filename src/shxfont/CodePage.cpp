// Code pages of big fonts (still to come: the answers below stand for "none").
#include "CodePage.h"

namespace shxfont {

std::string CodePageOfFont(const TShxFont&) { return {}; }

char32_t CodeToChar(uint16_t, const std::string&) { return 0; }

bool CharToCode(char32_t, const std::string&, uint16_t&) { return false; }

}  // namespace shxfont
