// convert FONT.shx OUT [options]: the font as a UFO, OpenType, SVG or DXF
// file, the format chosen by OUT's extension.
#include <cstdio>

#include "Command.h"
#include "Convert.h"
#include "Options.h"
#include "Text.h"

namespace cli {

namespace {

// One option with its value; returns an error text, empty when it parsed.
std::string ParseValueOption(const std::string& AName, const std::string& AValue, output::TConvertOptions& AOptions) {
    double number = 0;
    long long integer = 0;
    if (AName == "--bigfont") {
        AOptions.BigFontFile = AValue;
    } else if (AName == "--encoding") {
        if (AValue.empty()) return "--encoding takes a code page name";
        AOptions.Encoding = AValue;
    } else if (AName == "--stroke") {
        if (!ParseNumber(AValue, number) || number <= 0 || number > 1000)
            return "--stroke takes a width in shape units, above 0 and at most 1000";
        AOptions.StrokeWidth = number;
    } else if (AName == "--text") {
        AOptions.Text = shxfont::Utf8ToUtf16(AValue);
    } else if (AName == "--height") {
        if (!ParseNumber(AValue, number) || number <= 0 || number > 1e6)
            return "--height takes millimetres, above 0 and at most 1000000";
        AOptions.HeightMm = number;
    } else if (AName == "--smoothness") {
        if (!ParseInteger(AValue, 8, 20000, integer)) return "--smoothness takes an integer 8 to 20000";
        AOptions.Smoothness = static_cast<int>(integer);
    } else {
        return "convert: unknown option '" + AName + "'";
    }
    return "";
}

std::string ParseArgs(const std::vector<std::string>& AArgs, output::TConvertOptions& AOptions) {
    std::vector<std::string> files;
    for (size_t i = 0; i < AArgs.size(); ++i) {
        const std::string& arg = AArgs[i];
        if (arg == "--single-line") {
            AOptions.SingleLine = true;
        } else if (arg == "--sheet") {
            AOptions.Sheet = true;
        } else if (arg.starts_with("--")) {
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
    if (output::FormatOfName(AOptions.Output) == output::TOutputFormat::Unknown)
        return "convert: OUT must end in .ufo, .otf, .ttf, .svg or .dxf";
    return "";
}

int RunConvert(const std::vector<std::string>& AArgs) {
    output::TConvertOptions options;
    const std::string error = ParseArgs(AArgs, options);
    if (!error.empty()) return UsageError(error);
    options.Progress = [](const std::string& AWhat) { std::fprintf(stderr, "vellumark-cli: %s\n", AWhat.c_str()); };
    output::Convert(options);
    return kExitOk;
}

const TRegisterCommand kConvert({"convert",
                                 "FONT.shx OUT.ufo|OUT.otf|OUT.ttf|OUT.svg|OUT.dxf [--bigfont FILE] [--encoding NAME] "
                                 "[--stroke WIDTH] [--single-line] [--sheet] [--text T] [--height MM] "
                                 "[--smoothness N]",
                                 "write the font as a UFO font source, an OpenType font (through fontmake), a "
                                 "single-line SVG font (--sheet: a picture of every glyph) or DXF polylines "
                                 "(--text: one text, --height MM, default 10)",
                                 RunConvert});

}  // namespace

}  // namespace cli
