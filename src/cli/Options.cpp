/*
 * Turns command line words into checked values and carries the commands' input and output.
 * CheckCommandLine goes first, taking the known options from a command's usage text; the command's
 * own function then reads the values with the parsers here. The number parsers return false and
 * leave the target unchanged on bad input, so a default set by the caller survives. The text
 * options are gathered one at a time by TakeTextOption, checked together by CheckTextOptions once
 * all are read, and copied into the library's style by ApplyTo. In the output functions a path
 * that means the standard stream is treated apart from a real file.
 */
#include "Options.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>

#include "AtomicFile.h"
#include "Command.h"
#include "Font.h"
#include "FolderWriter.h"

namespace cli {

// Accepts a whole word as a decimal or 0x number within AMin to AMax. With AClampAbove a number
// that is too large becomes AMax, but one below AMin is still refused.
bool ParseInteger(const std::string& AText, long long AMin, long long AMax, long long& AValue, bool AClampAbove) {
    // strtoll would skip leading blanks, so " 5" is refused here.
    if (AText.empty() || std::isspace(static_cast<unsigned char>(AText[0]))) return false;
    errno = 0;
    char* end = nullptr;
    // The base is chosen by hand because base 0 would read a leading zero as octal: "010" is 10
    // here, and "0x10" is 16.
    const bool hex = AText.size() > 2 && AText[0] == '0' && (AText[1] == 'x' || AText[1] == 'X');
    long long value = std::strtoll(AText.c_str(), &end, hex ? 16 : 10);
    if (*end != '\0' || end == AText.c_str()) return false;
    // On overflow strtoll returns LLONG_MAX and sets ERANGE. The second test tells this apart from
    // an overflow downwards, and matters when AMax is itself LLONG_MAX.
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

// Builds the range from the same constants that ParseSmoothness checks, so message and check
// agree.
std::string SmoothnessUsage() {
    return "--smoothness takes an integer " + std::to_string(shxfont::kMinArcSmoothness) + " to " +
           std::to_string(shxfont::kMaxArcSmoothness);
}

bool ParseNumber(const std::string& AText, double& AValue) {
    if (AText.empty() || std::isspace(static_cast<unsigned char>(AText[0]))) return false;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(AText.c_str(), &end);
    // strtod also reads "inf" and "nan", which isfinite refuses; ERANGE catches numbers such as
    // 1e999. For a word without a number end stays at its start, so the test of *end refuses it.
    if (errno != 0 || *end != '\0' || !std::isfinite(value)) return false;
    AValue = value;
    return true;
}

// Splits at the first separator: with ',' the text "3,4" gives 3 and 4, while "1,2,3" fails
// because "2,3" is no number. AFirst may already be set when the second half fails.
bool ParsePair(const std::string& AText, char ASeparator, long long AMin, long long AMax, long long& AFirst,
               long long& ASecond) {
    const size_t at = AText.find(ASeparator);
    if (at == std::string::npos) return false;
    return ParseInteger(AText.substr(0, at), AMin, AMax, AFirst) &&
           ParseInteger(AText.substr(at + 1), AMin, AMax, ASecond);
}

// Takes the option and its value out of AArgs, so that the caller can count what is left as files.
// Without the option it returns true and AValue keeps the caller's default; false means a missing
// or bad value.
bool TakeMaxStrLen(std::vector<std::string>& AArgs, uint8_t& AValue) {
    for (size_t i = 0; i < AArgs.size(); ++i) {
        if (AArgs[i] != "--max-str-len") continue;
        long long value = 0;
        // Numbers above 255 are clamped, so 300 gives 255 and the cast below loses nothing; a
        // negative number is refused.
        if (i + 1 == AArgs.size() || !ParseInteger(AArgs[i + 1], 0, 255, value, true)) return false;
        AValue = static_cast<uint8_t>(value);
        AArgs.erase(AArgs.begin() + static_cast<std::ptrdiff_t>(i), AArgs.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        return true;
    }
    return true;
}

namespace {

// An option as the usage text shows it, with whether a value follows.
struct TOptionSpec {
    std::string Name;
    bool TakesValue = false;
};

bool IsSeparator(char AChar) {
    return AChar == ' ' || AChar == '[' || AChar == ']' || AChar == '(' || AChar == ')' || AChar == '|';
}

// Splits a usage text into words and single brackets or bars, then picks the words that begin with
// a dash. From "OUT.shp [--max-str-len N]" come OUT.shp, [, --max-str-len, N and ], which gives
// one option that takes a value.
std::vector<TOptionSpec> OptionsOfUsage(std::string_view AUsage) {
    std::vector<std::string> tokens;
    std::string word;
    for (char c : AUsage) {
        if (!IsSeparator(c)) {
            word += c;
            continue;
        }
        if (!word.empty()) tokens.push_back(std::move(word));
        word.clear();
        // Brackets and bars are kept as tokens of their own because they end an option; blanks
        // only part words.
        if (c != ' ') tokens.emplace_back(1, c);
    }
    if (!word.empty()) tokens.push_back(word);
    std::vector<TOptionSpec> options;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].size() < 2 || tokens[i][0] != '-') continue;
        // An option takes a value when a plain word comes right after it. A bracket, a bar,
        // another option or the end of the text means a bare switch.
        const bool value = i + 1 < tokens.size() && !IsSeparator(tokens[i + 1][0]) && tokens[i + 1][0] != '-';
        options.push_back({tokens[i], value});
    }
    return options;
}

}  // namespace

// Checks only that options are known and have their values; what the values mean and how many
// files there are is left to the command. Returns an empty string when all is well or when help is
// asked for.
std::string CheckCommandLine(const TCommand& ACommand, const std::vector<std::string>& AArgs, bool& AHelp) {
    const std::vector<TOptionSpec> options = OptionsOfUsage(ACommand.Usage);
    AHelp = false;
    for (size_t i = 0; i < AArgs.size(); ++i) {
        const std::string& arg = AArgs[i];
        // A lone "-" stands for a standard stream and passes as a file.
        if (arg.size() < 2 || arg[0] != '-') continue;
        if (arg == "-h" || arg == "--help") {
            AHelp = true;
            return "";
        }
        const auto known = std::find_if(options.begin(), options.end(),
                                        [&](const TOptionSpec& AOption) { return AOption.Name == arg; });
        if (known == options.end()) return std::string(ACommand.Name) + ": unknown option '" + arg + "'";
        // Steps over the value, so a value such as -5 or even -h is not taken for an option.
        if (known->TakesValue && ++i == AArgs.size()) return arg + " needs a value";
    }
    return "";
}

void WriteOutput(const std::string& APath, std::string_view ABytes) {
    if (!IsStdStream(APath)) return shxfont::WriteFileAtomically(APath, ABytes);
    std::fwrite(ABytes.data(), 1, ABytes.size(), stdout);
}

// Serves writers that can only write to a named file: for the standard output they write into a
// scratch folder, and the bytes are then copied to stdout. The scratch file ends in AExtension.
void WriteOutputThrough(const std::string& APath, const std::string& AExtension,
                        const std::function<void(const std::string&)>& AWrite) {
    if (!IsStdStream(APath)) return AWrite(APath);
    const output::TScratchFolder scratch("vellumark-cli-out" + AExtension);
    const std::string path = scratch.Path() + "/out" + AExtension;
    AWrite(path);  // may change what APath refers to
    // Opened only after AWrite has returned, and as binary, so the bytes pass through unchanged.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

std::string ReadStandardInput() {
    // The buffer iterators read up to the end of input and, unlike istream_iterator, keep blanks
    // and line ends.
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
}

// ---- styled text ----

void TTextOptions::ApplyTo(shxfont::TTextStyle& AStyle, shxfont::TTextPlacement& APlacement, double AUnit) const {
    AStyle.WidthFactor = WidthFactor;
    AStyle.ObliqueDegrees = Oblique;
    AStyle.Backwards = Backwards;
    AStyle.UpsideDown = UpsideDown;
    AStyle.Vertical = Vertical;
    APlacement.Align = Align;
    // Only the --to point is scaled by AUnit: 10,5 with a unit of 2 becomes 20,10. Without --to
    // the placement's own point is left alone.
    if (To) {
        APlacement.ToX = To->first * AUnit;
        APlacement.ToY = To->second * AUnit;
    }
}

// Returns false, with nothing changed, when the argument is not a text style option. Otherwise it
// returns true and leaves AIndex on the last word used, so the caller's loop goes on from there. A
// bad value also returns true, with AError set; the options may then hold a useless number and
// must not be used.
bool TakeTextOption(const std::vector<std::string>& AArgs, size_t& AIndex, TTextOptions& AOptions,
                    std::string& AError) {
    const std::string& name = AArgs[AIndex];
    // The assignment's own value, true, is the result.
    if (name == "--backwards") return AOptions.Backwards = true;
    if (name == "--upside-down") return AOptions.UpsideDown = true;
    if (name == "--vertical") return AOptions.Vertical = true;
    if (name != "--width-factor" && name != "--oblique" && name != "--align" && name != "--to") return false;
    if (AIndex + 1 == AArgs.size()) {
        AError = name + " needs a value";
        return true;
    }
    const std::string& value = AArgs[++AIndex];
    double number = 0;
    if (name == "--width-factor") {
        if (!ParseNumber(value, number) || number <= 0 || number > 1000)
            AError = "--width-factor takes a number above 0 and at most 1000";
        AOptions.WidthFactor = number;
    } else if (name == "--oblique") {
        if (!ParseNumber(value, number) || std::fabs(number) > 85) AError = "--oblique takes degrees -85 to 85";
        AOptions.Oblique = number;
    } else if (name == "--align") {
        static const std::pair<const char*, shxfont::TTextAlign> kAligns[] = {
            {"left", shxfont::TTextAlign::Left},       {"center", shxfont::TTextAlign::Center},
            {"right", shxfont::TTextAlign::Right},     {"middle", shxfont::TTextAlign::Middle},
            {"aligned", shxfont::TTextAlign::Aligned}, {"fit", shxfont::TTextAlign::Fit}};
        const auto it = std::find_if(std::begin(kAligns), std::end(kAligns),
                                     [&](const auto& AAlign) { return value == AAlign.first; });
        if (it == std::end(kAligns))
            AError = "--align takes left, center, right, middle, aligned or fit";
        else
            AOptions.Align = it->second;
    } else {
        // Splits at the first comma; "1,2,3" is refused because "2,3" is not a number.
        const size_t comma = value.find(',');
        double x = 0, y = 0;
        if (comma == std::string::npos || !ParseNumber(value.substr(0, comma), x) ||
            !ParseNumber(value.substr(comma + 1), y))
            AError = "--to takes X,Y";
        AOptions.To = std::pair{x, y};
    }
    return true;
}

// Holds the rules between options, so it must run after the last one is read: --to may come before
// --align.
std::string CheckTextOptions(const TTextOptions& AOptions) {
    const bool between = AOptions.Align == shxfont::TTextAlign::Aligned || AOptions.Align == shxfont::TTextAlign::Fit;
    if (between && !AOptions.To) return "--align aligned and fit need --to X,Y";
    if (!between && AOptions.To) return "--to goes with --align aligned or fit";
    if (between && AOptions.Vertical) return "--align aligned and fit take horizontal text";
    // The text begins at 0,0 in these coordinates, so a second point there would give it neither a
    // length nor a direction.
    if (between && AOptions.To->first == 0 && AOptions.To->second == 0)
        return "--to needs a point other than the insertion point";
    return "";
}

}  // namespace cli
