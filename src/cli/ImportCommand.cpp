// import FONT OUT.shx|OUT.shp [options]: a TrueType, OpenType, UFO or SVG
// font compiled into a shape font.
#include <cstdio>

#include "Command.h"
#include "DrawingCommands.h"
#include "Import.h"
#include "Options.h"

namespace cli {

namespace {

// One option with its value; returns an error text, empty when it parsed.
std::string ParseValueOption(const std::string& AName, const std::string& AValue, importer::TImportOptions& AOptions) {
    long long integer = 0;
    double number = 0;
    if (AName == "--kind") {
        if (AValue == "shapes") AOptions.Kind = importer::TImportKind::Shapes;
        else if (AValue == "unifont") AOptions.Kind = importer::TImportKind::Unifont;
        else if (AValue == "bigfont") AOptions.Kind = importer::TImportKind::BigFont;
        else return "--kind takes shapes, unifont or bigfont";
    } else if (AName == "--encoding") {
        if (AValue.empty()) return "--encoding takes a code page name";
        AOptions.Encoding = AValue;
    } else if (AName == "--above") {
        // The range check comes before the cast, so the value fits an int; 0 and 256 are both
        // refused.
        if (!ParseInteger(AValue, 1, 255, integer)) return "--above takes shape units, 1 to 255";
        AOptions.Above = static_cast<int>(integer);
    } else if (AName == "--tolerance") {
        // ParseNumber has already refused infinities and NaN, so these comparisons see a finite
        // number.
        if (!ParseNumber(AValue, number) || number <= 0 || number > 1e6)
            return "--tolerance takes font units, above 0 and at most 1000000";
        AOptions.Tolerance = number;
    } else if (AName == "--chars") {
        if (!importer::ParseCharRanges(AValue, AOptions.Chars))
            return "--chars takes characters and ranges, as 32-126,0xA0-0xFF,U+4E00-U+9FFF";
    } else {
        return "import: unknown option '" + AName + "'";
    }
    return "";
}

// Sorts the arguments into options and files and returns the first error found, or an empty
// string. On an error AOptions and AFiles may be partly filled, so the caller must not use them.
std::string ParseArgs(const std::vector<std::string>& AArgs, importer::TImportOptions& AOptions,
                      std::vector<std::string>& AFiles) {
    for (size_t i = 0; i < AArgs.size(); ++i) {
        const std::string& arg = AArgs[i];
        if (arg.starts_with("--")) {
            if (i + 1 == AArgs.size()) return arg + " needs a value";
            // The increment takes the value along with its option, so a value that itself begins
            // with "--" is not read as another option. Options may stand before, between or after
            // the files, and a repeated one overrides the earlier.
            const std::string error = ParseValueOption(arg, AArgs[++i], AOptions);
            if (!error.empty()) return error;
        } else {
            AFiles.push_back(arg);
        }
    }
    if (AFiles.size() != 2) return "import takes FONT and OUT.shx or OUT.shp";
    // This waits until the loop is done because --encoding may follow --kind on the command line.
    if (AOptions.Kind == importer::TImportKind::BigFont && AOptions.Encoding.empty())
        return "import: --kind bigfont needs --encoding (CP936, CP950, CP932, CP949, ...)";
    return "";
}

// The words for the summary line; a kind without a case of its own is called just "font".
const char* KindName(shxfont::TShxFontKind AKind) {
    switch (AKind) {
        case shxfont::fkShpFont: return "shapes font";
        case shxfont::fkUniFont: return "Unicode font";
        case shxfont::fkBigFont: return "big font";
        default: return "font";
    }
}

}  // namespace

// Stands outside the unnamed namespace because the drawing module's entry calls it by name through
// the command list in DrawingCommands.h.
int RunImport(const std::vector<std::string>& AArgs) {
    importer::TImportOptions options;
    std::vector<std::string> files;
    const std::string error = ParseArgs(AArgs, options, files);
    if (!error.empty()) return UsageError(error);
    const importer::TImportReport report = importer::ImportFont(files[0], files[1], options);
    // Warnings are reported under the source font's name, while the summary below names the file
    // written.
    ReportWarnings(files[0], report.Warnings);
    std::printf("%s: %s of %d glyphs, Above %d, Below %d, %zu bytes; tolerance %g font units, largest deviation %g "
                "(%s)\n",
                files[1].c_str(), KindName(report.Kind), report.Glyphs, report.Above, report.Below, report.Bytes,
                report.Tolerance, report.MaxDeviation, report.WorstGlyph.c_str());
    return kExitOk;
}

}  // namespace cli
