#include "FontNames.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Text.h"

namespace output {

namespace {

// Spaces, tabs and dashes at either end go; runs of spaces become one.
std::string Tidy(const std::string& AText) {
    std::string out;
    for (char c : AText) {
        const bool space = c == ' ' || c == '\t';
        if (space && (out.empty() || out.back() == ' ')) continue;
        out += space ? ' ' : c;
    }
    const size_t first = out.find_first_not_of(" -");
    if (first == std::string::npos) return "";
    return out.substr(first, out.find_last_not_of(" -") - first + 1);
}

size_t FindNoCase(const std::string& AText, const char* AWord) {
    const size_t n = std::strlen(AWord);
    for (size_t i = 0; i + n <= AText.size(); ++i) {
        size_t k = 0;
        while (k < n && std::tolower(static_cast<unsigned char>(AText[i + k])) == static_cast<unsigned char>(AWord[k])) ++k;
        if (k == n) return i;
    }
    return std::string::npos;
}

// Letters or digits: a name worth keeping.
bool HasLetters(const std::string& AText) {
    for (unsigned char c : AText)
        if (std::isalnum(c) || c >= 0x80) return true;
    return false;
}

bool IsAscii(const std::string& AText) {
    for (unsigned char c : AText)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

// The printable ASCII of a name, its other characters dropped.
std::string AsciiPart(const std::string& AText) {
    std::string out;
    for (char c : AText)
        if (c >= 0x20 && c <= 0x7E) out += c;
    return Tidy(out);
}

// What a PostScript name may hold: printable ASCII without spaces and the
// characters PostScript reserves.
std::string PostScriptPart(const std::string& AText) {
    std::string out;
    for (char c : AText)
        if (c >= 33 && c <= 126 && !std::strchr("[](){}<>/%", c)) out += c;
    return out;
}

std::string FileStem(std::string AName) {
    if (const size_t slash = AName.find_last_of('/'); slash != std::string::npos) AName.erase(0, slash + 1);
    if (const size_t dot = AName.find_last_of('.'); dot != std::string::npos && dot > 0) AName.erase(dot);
    return AName;
}

}  // namespace

TNameRecord SplitNameRecord(const std::string& AUtf8) {
    size_t notice = std::string::npos;
    for (const char* marker : {"copyright", "(c)", "\xC2\xA9"}) notice = std::min(notice, FindNoCase(AUtf8, marker));
    const size_t end = std::min(notice, AUtf8.find(','));
    TNameRecord record;
    record.Family = Tidy(AUtf8.substr(0, end));
    if (notice != std::string::npos) record.Copyright = Tidy(AUtf8.substr(notice));
    return record;
}

int WeightOfStroke(double AShare) {
    // Thin strokes are about 2% of the em, black ones 20% and more. The
    // default pen, a tenth of Above, is 6.7% to 10% of the em as Below is
    // half of Above or nothing: Regular, whatever the font.
    static constexpr double kBounds[] = {0.025, 0.04, 0.06, 0.105, 0.12, 0.135, 0.16, 0.19};
    int weight = 100;
    for (double bound : kBounds)
        if (AShare >= bound) weight += 100;
    return weight;
}

std::string StyleOfWeight(int AWeight) {
    static const char* const kStyles[] = {"Thin", "ExtraLight", "Light", "Regular", "Medium",
                                          "SemiBold", "Bold", "ExtraBold", "Black"};
    const int step = std::clamp((AWeight + 50) / 100, 1, 9);
    return kStyles[step - 1];
}

TFontNames NamesOf(const std::u16string& ARecord, const std::string& AFileName, const TNameChoices& AChoices) {
    // Control characters in a name record are noise: they read as spaces.
    std::u16string record = ARecord;
    for (char16_t& c : record)
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) c = u' ';
    TFontNames names;
    names.Record = Tidy(shxfont::Utf16ToUtf8(record));
    const TNameRecord split = SplitNameRecord(names.Record);
    names.Copyright = split.Copyright;
    const std::string stem = Tidy(shxfont::Utf16ToUtf8(shxfont::Utf8ToUtf16(FileStem(AFileName)), true));
    std::string family = AChoices.Family.empty() ? split.Family : SplitNameRecord(AChoices.Family).Family;
    if (!HasLetters(family)) family = HasLetters(stem) ? stem : "Untitled";
    if (AChoices.SingleLine && AChoices.Family.empty()) family += " Single Line";
    names.Family = family;
    if (names.Record == names.Family) names.Record.clear();
    names.Weight = AChoices.Weight ? *AChoices.Weight : AChoices.SingleLine ? 400 : WeightOfStroke(AChoices.StrokeShare);
    std::string style = Tidy(AChoices.Style);
    if (style.empty()) style = AChoices.Retraced ? "Retraced" : StyleOfWeight(names.Weight);
    names.Style = style;
    names.AsciiFamily = IsAscii(family) ? family : AsciiPart(family);
    if (!HasLetters(names.AsciiFamily)) {
        names.AsciiFamily = HasLetters(AsciiPart(stem)) ? AsciiPart(stem) : "Untitled";
        if (AChoices.SingleLine && AChoices.Family.empty()) names.AsciiFamily += " Single Line";
    }
    names.AsciiStyle = IsAscii(style) ? style : AsciiPart(style);
    if (!HasLetters(names.AsciiStyle)) names.AsciiStyle = StyleOfWeight(names.Weight);
    // A family in letters PostScript does not have keeps the file's name,
    // so that the font still has a name of its own.
    std::string psFamily = PostScriptPart(family);
    if (psFamily.empty() || !HasLetters(psFamily)) psFamily = PostScriptPart(stem);
    if (AChoices.SingleLine && AChoices.Family.empty() && psFamily.find("SingleLine") == std::string::npos)
        psFamily += "SingleLine";
    if (psFamily.empty()) psFamily = "Untitled";
    std::string psStyle = PostScriptPart(style);
    if (psStyle.empty()) psStyle = StyleOfWeight(names.Weight);
    if (psStyle.size() > 29) psStyle.resize(29);
    if (psFamily.size() + 1 + psStyle.size() > 63) psFamily.resize(63 - 1 - psStyle.size());
    names.PostScriptName = psFamily;
    names.PostScriptName += '-';
    names.PostScriptName += psStyle;
    return names;
}

}  // namespace output
