// Parsing of option values on the command line.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TextStyle.h"

namespace cli {

struct TCommand;

// The command line as every command takes it, before the command reads
// it: -h or --help asks for the command's usage (AHelp set); an option
// its usage does not name, and an option without its value, give the
// error text. The usage is the table of options: an option followed by a
// placeholder word ("--height MM", "-o OUT.png|OUT.svg") takes a value,
// one followed by nothing or a bracket is a flag. "-" alone is no option:
// it stands for the standard input or output.
std::string CheckCommandLine(const TCommand& ACommand, const std::vector<std::string>& AArgs, bool& AHelp);

// "-" as a file name: the standard input or output.
inline bool IsStdStream(const std::string& AName) { return AName == "-"; }

// Writes the bytes to APath, replacing it whole, or to the standard output
// for "-".
void WriteOutput(const std::string& APath, std::string_view ABytes);
// Runs AWrite with the path to write. For "-" that is a scratch file
// ending in AExtension, whose bytes then go to the standard output: for
// writers that take a path and choose the format by its ending.
void WriteOutputThrough(const std::string& APath, const std::string& AExtension,
                        const std::function<void(const std::string&)>& AWrite);
// The whole standard input.
std::string ReadStandardInput();

// The options of a styled text, shared by render, measure and convert; a
// literal, so that a command's usage can take it in.
#define VELLUMARK_TEXT_STYLE_USAGE                                                \
    "[--width-factor F] [--oblique DEG] [--backwards] [--upside-down] [--vertical] " \
    "[--align left|center|right|middle|aligned|fit] [--to X,Y]"
struct TTextOptions {
    double WidthFactor = 1;
    double Oblique = 0;
    bool Backwards = false, UpsideDown = false, Vertical = false;
    shxfont::TTextAlign Align = shxfont::TTextAlign::Left;
    std::optional<std::pair<double, double>> To;  // in the height's units

    // The style's and the placement's share of these; --to in units of AUnit.
    void ApplyTo(shxfont::TTextStyle& AStyle, shxfont::TTextPlacement& APlacement, double AUnit) const;
};
// Takes the flag AName, or the option AName with the value at AArgs[AIndex
// + 1] (AIndex then moved past it), into AOptions. False when AName is no
// text option; AError holds what is wrong with its value.
bool TakeTextOption(const std::vector<std::string>& AArgs, size_t& AIndex, TTextOptions& AOptions,
                    std::string& AError);
// What is wrong with the options together, "" when nothing.
std::string CheckTextOptions(const TTextOptions& AOptions);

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
