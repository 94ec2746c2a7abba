// convert FONT.shx OUT [options]: the font as a UFO, OpenType, SVG or DXF
// file, the format chosen by OUT's extension.
#include <cstdio>

#include "Command.h"
#include "DrawingCommands.h"
#include "Convert.h"
#include "Options.h"
#include "Text.h"

namespace cli {

namespace {

// One option with its value; returns an error text, empty when it parsed.
std::string ParseValueOption(const std::string& AName, const std::string& AValue, output::TConvertOptions& AOptions) {
    // Each branch writes to AOptions only after its value has passed the check, so a refused value
    // leaves that option as it was. The caller stops at the first text returned.
    double number = 0;
    long long integer = 0;
    if (AName == "--bigfont") {
        AOptions.BigFontFile = AValue;
    } else if (AName == "--encoding") {
        if (AValue.empty()) return "--encoding takes a code page name";
        AOptions.Encoding = AValue;
    } else if (AName == "--stroke") {
        // ParseNumber has to come first: the range tests read the number it stores, and || skips
        // them when the parse fails. Zero is refused and 1000 is still taken.
        if (!ParseNumber(AValue, number) || number <= 0 || number > 1000)
            return "--stroke takes a width in shape units, above 0 and at most 1000";
        AOptions.StrokeWidth = number;
    } else if (AName == "--family") {
        // The search finds nothing in an empty value as well as in one of blanks alone, so both
        // are refused. A name with blanks around it passes and keeps them.
        if (AValue.find_first_not_of(" \t") == std::string::npos) return "--family takes a family name";
        AOptions.Family = AValue;
    } else if (AName == "--style") {
        if (AValue.find_first_not_of(" \t") == std::string::npos) return "--style takes a style name";
        AOptions.Style = AValue;
    } else if (AName == "--weight") {
        if (!ParseInteger(AValue, 1, 1000, integer)) return "--weight takes a weight class 1 to 1000";
        AOptions.Weight = static_cast<int>(integer);
    } else if (AName == "--bearing") {
        if (!ParseNumber(AValue, number) || number < 0 || number > 1000)
            return "--bearing takes shape units, 0 to 1000";
        AOptions.Bearing = number;
    } else if (AName == "--text") {
        AOptions.Text = shxfont::Utf8ToUtf16(AValue);
    } else if (AName == "--height") {
        if (!ParseNumber(AValue, number) || number <= 0 || number > 1e6)
            return "--height takes millimetres, above 0 and at most 1000000";
        AOptions.HeightMm = number;
    } else if (AName == "--smoothness") {
        int32_t smoothness = 0;
        if (!ParseSmoothness(AValue, smoothness)) return SmoothnessUsage();
        AOptions.Smoothness = smoothness;
    } else {
        // ParseArgs sends every "--" option it does not know itself here, with the value already
        // taken, so this is where a misspelt name ends up.
        return "convert: unknown option '" + AName + "'";
    }
    return "";
}

// Returns an error text, empty when the line is right. It works in two stages: the loop sorts the
// arguments into options and file names, then the format is settled and the options that depend on
// it are checked. Those checks cannot move into the loop, since OUT, --text and --format may come
// in any order.
std::string ParseArgs(const std::vector<std::string>& AArgs, output::TConvertOptions& AOptions, TTextOptions& AText,
                      std::string& AFormat) {
    std::vector<std::string> files;
    for (size_t i = 0; i < AArgs.size(); ++i) {
        const std::string& arg = AArgs[i];
        std::string error;
        // A true result means the argument was a text style option, even a malformed one, so the
        // error is looked at inside the branch and not taken for an unknown option.
        if (TakeTextOption(AArgs, i, AText, error)) {
            if (!error.empty()) return error;
        } else if (arg == "--format") {
            // Steps to the value before testing for the end: with --format as the last of three
            // arguments, i goes from 2 to 3, equals the size, and nothing is read past the list.
            if (++i == AArgs.size()) return "--format needs a value";
            if (AArgs[i] != "svg" && AArgs[i] != "dxf") return "--format takes svg or dxf";
            AFormat = AArgs[i];
        } else if (arg == "--single-line") {
            AOptions.SingleLine = true;
        } else if (arg == "--sheet") {
            AOptions.Sheet = true;
        } else if (arg.starts_with("--")) {
            // Whatever still starts with "--" is taken to have a value, so flags without one must
            // be matched above. An unknown option at the end of the line is therefore told that it
            // needs a value. A lone "-" does not start with "--" and counts as a file name.
            if (i + 1 == AArgs.size()) return arg + " needs a value";
            const std::string error = ParseValueOption(arg, AArgs[++i], AOptions);
            if (!error.empty()) return error;
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2) return "convert takes FONT.shx and OUT";
    AOptions.FontFile = files[0];
    AOptions.Output = files[1];
    // The standard output has no extension to go by, so --format decides, or else the presence of
    // --text. For a named OUT the next line drops --format again: "--format dxf" with out.svg
    // still gives SVG.
    if (IsStdStream(AOptions.Output) && AFormat.empty()) AFormat = AOptions.Text ? "dxf" : "svg";
    if (!IsStdStream(AOptions.Output)) AFormat.clear();
    // FormatOfName takes a file name, so a bare format is dressed up as one: "dxf" becomes
    // "-.dxf".
    const output::TOutputFormat format = output::FormatOfName(AFormat.empty() ? AOptions.Output : "-." + AFormat);
    if (format == output::TOutputFormat::Unknown) return "convert: OUT must end in .ufo, .otf, .ttf, .svg or .dxf";
    if (AOptions.Text && format != output::TOutputFormat::Dxf) return "convert: --text needs OUT.dxf";
    // With '-' these checks also see the default: --sheet together with --text and no --format
    // gives dxf, and is refused here.
    if (AOptions.Sheet && format != output::TOutputFormat::Svg) return "convert: --sheet needs OUT.svg";
    if (const std::string error = CheckTextOptions(AText); !error.empty()) return error;
    return "";
}

}  // namespace

int RunConvert(const std::vector<std::string>& AArgs) {
    output::TConvertOptions options;
    TTextOptions text;
    std::string format;
    const std::string error = ParseArgs(AArgs, options, text, format);
    if (!error.empty()) return UsageError(error);
    text.ApplyTo(options.TextStyle, options.TextPlacement, 1);
    // Progress goes to stderr because with OUT '-' the converted font itself goes to the standard
    // output.
    options.Progress = [](const std::string& AWhat) { std::fprintf(stderr, "vellumark-cli: %s\n", AWhat.c_str()); };
    // ParseArgs leaves format empty for a named OUT, so the suffix names a type, such as ".dxf",
    // only for the standard output.
    WriteOutputThrough(options.Output, "." + format, [&](const std::string& APath) {
        options.Output = APath;
        output::Convert(options);
    });
    return kExitOk;
}

}  // namespace cli
