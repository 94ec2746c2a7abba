// measure FILE [--smoothness N]: every shape's end point and box, drawn
// without a surface from (0, 0) at scale 1.
#include <algorithm>
#include <charconv>
#include <vector>

#include "Command.h"
#include "Errors.h"
#include "Font.h"
#include "Interpreter.h"
#include "Options.h"
#include "WholeFont.h"

namespace cli {

namespace {

// The digits printf's %.17g gives, without a formatting call.
void AppendNumber(std::string& ALine, double AValue) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, AValue, std::chars_format::general, 17);
    ALine.append(buffer, result.ptr);
}

// "number endX endY Xmin Xmax Ymin Ymax", or "number message" when the
// drawing fails: the shape drawn from (0, 0) at scale 1, its box alone.
// Returns false for a failed shape.
bool MeasureLine(const shxfont::TShxShape& AShape, shxfont::TDrawing& ADrawing, std::string& ALine) {
    ALine = std::to_string(AShape.Number());
    double x = 0, y = 0;
    ADrawing.Bounds().Clear();
    try {
        ADrawing.DrawShape(AShape, x, y, 1.0);
    } catch (const shxfont::EShxError& e) {
        ALine += ' ';
        ALine += e.what();
        return false;
    }
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    ADrawing.Bounds().Get(xmin, xmax, ymin, ymax);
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
    // Every shape on every core, printed in list order.
    std::vector<std::string> lines(static_cast<size_t>(font.Count()));
    std::vector<char> drawn(lines.size());
    shxfont::DrawEveryShape(font, shxfont::PositionStack(), 0, nullptr, [&](int AIndex, shxfont::TDrawing& ADrawing) {
        const auto at = static_cast<size_t>(AIndex);
        drawn[at] = MeasureLine(*font.GetShape(AIndex), ADrawing, lines[at]);
    });
    for (const std::string& line : lines) PrintLine(line);
    return std::all_of(drawn.begin(), drawn.end(), [](char ADrawn) { return ADrawn; }) ? kExitOk : kExitFailure;
}

}  // namespace

TCommand MeasureCommand() {
    return {"measure", "FILE [--smoothness N]",
            "print each shape's number, end X, end Y, Xmin, Xmax, Ymin, Ymax in shape units "
            "(exit status 1 when a shape fails)",
            RunMeasure};
}

}  // namespace cli
