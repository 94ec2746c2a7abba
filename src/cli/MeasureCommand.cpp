// measure FILE [--smoothness N]: every shape's end point and box, drawn
// without a surface from (0, 0) at scale 1.
#include <charconv>

#include "Command.h"
#include "Errors.h"
#include "Font.h"
#include "Options.h"

namespace cli {

namespace {

// The digits printf's %.17g gives, without a formatting call.
void AppendNumber(std::string& ALine, double AValue) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, AValue, std::chars_format::general, 17);
    ALine.append(buffer, result.ptr);
}

// "number endX endY Xmin Xmax Ymin Ymax", or "number message" when the
// drawing fails. Returns false for a failed shape.
bool MeasureLine(shxfont::TShxFont& AFont, int AIndex, std::string& ALine) {
    ALine = std::to_string(AFont.Shapes(AIndex)->Number());
    double x = 0, y = 0;
    try {
        AFont.MeasureShape(AIndex, x, y);
    } catch (const shxfont::EShxError& e) {
        ALine += ' ';
        ALine += e.what();
        return false;
    }
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    AFont.GetBounds(xmin, xmax, ymin, ymax);
    for (double value : {x, y, xmin, xmax, ymin, ymax}) {
        ALine += ' ';
        AppendNumber(ALine, value);
    }
    return true;
}

int RunMeasure(const std::vector<std::string>& AArgs) {
    std::string file;
    int32_t smoothness = shxfont::kDefaultArcSmoothness;
    for (size_t i = 0; i < AArgs.size(); ++i) {
        if (AArgs[i] == "--smoothness") {
            if (++i == AArgs.size() || !ParseSmoothness(AArgs[i], smoothness)) return UsageError(SmoothnessUsage());
        } else if (file.empty() && !AArgs[i].starts_with("--")) {
            file = AArgs[i];
        } else {
            return UsageError("measure: unexpected argument '" + AArgs[i] + "'");
        }
    }
    if (file.empty()) return UsageError("measure takes a FILE");
    shxfont::TShxFont font;
    font.LoadFromFile(file, kEveryLayout);
    ReportWarnings(file, font.LoadWarnings());
    font.SetArcSmoothness(smoothness);
    bool allDrawn = true;
    std::string line;
    const shxfont::TShxFont::TWholeFontWork pass(font);
    for (int i = 0; i < font.Count(); ++i) {
        allDrawn = MeasureLine(font, i, line) && allDrawn;
        PrintLine(line);
    }
    return allDrawn ? kExitOk : kExitFailure;
}

}  // namespace

TCommand MeasureCommand() {
    return {"measure", "FILE [--smoothness N]",
            "print each shape's number, end X, end Y, Xmin, Xmax, Ymin, Ymax in shape units "
            "(exit status 1 when a shape fails)",
            RunMeasure};
}

}  // namespace cli
