// sheet FONT -o OUT.pdf|svg|png [--columns N] [--cell MM] [--bigfont FILE]
// [--smoothness N]: a printable grid of every glyph.
#include <cstdio>

#include "Command.h"
#include "DrawingCommands.h"
#include "Errors.h"
#include "Font.h"
#include "Options.h"
#include "OutputMessages.h"
#include "Sheet.h"

namespace cli {

// Reads the options, loads one or two fonts and lets WriteSheet draw the pages. Usage errors
// return before any font is opened.
int RunSheet(const std::vector<std::string>& AArgs) {
    std::string file, output, bigFontFile, format = "png";
    output::TSheetOptions options;
    // Starts from the sheet's own default, so that copying it back after the loop changes nothing
    // when --smoothness is not given.
    int32_t smoothness = options.Smoothness;
    for (size_t i = 0; i < AArgs.size(); ++i) {
        const std::string& arg = AArgs[i];
        if (!arg.starts_with("-")) {
            if (!file.empty()) return UsageError("sheet takes one FONT");
            file = arg;
            continue;
        }
        // Each option of this command takes a value, so one test serves them all, and a value such
        // as "-" is never looked at as an option.
        if (i + 1 == AArgs.size()) return UsageError(arg + " needs a value");
        const std::string& value = AArgs[++i];
        long long number = 0;
        double mm = 0;
        if (arg == "-o") {
            output = value;
        } else if (arg == "--format") {
            if (value != "pdf" && value != "svg" && value != "png") return UsageError("--format takes pdf, svg or png");
            format = value;
        } else if (arg == "--bigfont") {
            bigFontFile = value;
        } else if (arg == "--columns") {
            if (!ParseInteger(value, 1, 100, number)) return UsageError("--columns takes an integer 1 to 100");
            options.Columns = static_cast<int>(number);
        } else if (arg == "--cell") {
            if (!ParseNumber(value, mm) || mm < 4 || mm > 150) return UsageError("--cell takes millimetres 4 to 150");
            options.CellMm = mm;
        } else if (arg == "--smoothness") {
            if (!ParseSmoothness(value, smoothness)) return UsageError(SmoothnessUsage());
        } else {
            return UsageError("sheet: unknown option '" + arg + "'");
        }
    }
    if (file.empty()) return UsageError("sheet takes a FONT");
    if (output.empty()) return UsageError("sheet needs -o OUT.pdf, OUT.svg or OUT.png");
    shxfont::TShxFont font;
    LoadFont(font, file);
    // Declared outside the if because options keeps a pointer to it that WriteSheet uses later.
    shxfont::TShxFont bigFont;
    if (!bigFontFile.empty()) {
        LoadFont(bigFont, bigFontFile);
        options.BigFont = &bigFont;
    }
    options.Smoothness = smoothness;
    std::vector<std::string> files;
    int failed = 0;
    // The format serves only "-", as the scratch file's ending; for a named file WriteSheet gets
    // the path as given. The lambda fills failed and files, which the checks below read.
    WriteOutputThrough(output, "." + format,
                       [&](const std::string& APath) { failed = output::WriteSheet(font, APath, options, &files); });
    // Pages are files of their own: the standard output can take one image only.
    if (files.size() > 1 && IsStdStream(output))
        return Failure(shxfont::FormatMessage(output::msg::SheetPagesNotToStdout, files.size()));
    // This goes to the standard error and is no failure: the run still ends well if every glyph
    // was drawn.
    if (files.size() > 1)
        std::fprintf(stderr, output::msg::SheetPngPages, output.c_str(), files.size(), files.front().c_str(),
                     files.back().c_str());
    // Checked last, so the sheet is already written when failed glyphs turn the run into a
    // failure.
    if (failed > 0) return Failure(shxfont::FormatMessage(output::msg::SheetGlyphsFailed, output.c_str(), failed));
    return kExitOk;
}

}  // namespace cli
