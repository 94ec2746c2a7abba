// polylines FILE [--scale S] [--smoothness N]: every glyph's exact points,
// for programs that compare or reuse them.
#include <charconv>

#include "Command.h"
#include "Font.h"
#include "GlyphSet.h"
#include "Options.h"

namespace cli {

namespace {

// The shortest form of a double takes at most 24 characters, so the buffer cannot run out.
// to_chars writes no terminating zero, hence the append up to result.ptr.
void AppendNumber(std::string& ALine, double AValue) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, AValue);  // shortest exact form
    ALine.append(buffer, result.ptr);
}

int RunPolylines(const std::vector<std::string>& AArgs) {
    std::string file;
    int32_t smoothness = shxfont::kDefaultArcSmoothness;
    double scale = 1;
    for (size_t i = 0; i < AArgs.size(); ++i) {
        if (AArgs[i] == "--smoothness") {
            // The end test comes first, so that a trailing --smoothness gives the usage error and
            // AArgs[i] is not read past the end.
            if (++i == AArgs.size() || !ParseSmoothness(AArgs[i], smoothness)) return UsageError(SmoothnessUsage());
        } else if (AArgs[i] == "--scale") {
            const char* end = nullptr;
            if (++i < AArgs.size()) end = AArgs[i].data() + AArgs[i].size();
            // end stays null when --scale is the last argument. Text left over, as in "2x", stops
            // the parse before end and is refused. !(scale > 0) also catches NaN, which from_chars
            // accepts and scale <= 0 would let through.
            if (!end || std::from_chars(AArgs[i].data(), end, scale).ptr != end || !(scale > 0) ||
                scale > shxfont::kMaxDouble)
                return UsageError("--scale takes a positive number");
        } else if (file.empty() && !AArgs[i].starts_with("--")) {
            file = AArgs[i];
        } else {
            return UsageError("polylines: unexpected argument '" + AArgs[i] + "'");
        }
    }
    if (file.empty()) return UsageError("polylines takes a FILE");
    shxfont::TShxFont font;
    font.LoadFromFile(file, kEveryLayout);
    ReportWarnings(file, font.LoadWarnings());
    font.SetArcSmoothness(smoothness);
    std::string line;
    for (const output::TGlyph& glyph : output::DrawGlyphs(font, scale, "")) {
        // The count tells a reader how many lines belong to this glyph; a glyph with no polylines
        // gives 0 and its header stands alone.
        line = "shape " + std::to_string(glyph.Number) + ' ' + std::to_string(glyph.Lines.size());
        for (double value : {glyph.EndX, glyph.EndY}) {
            line += ' ';
            AppendNumber(line, value);
        }
        PrintLine(line);
        for (const output::TPolyline& polyline : glyph.Lines) {
            line.clear();
            for (const output::TPointD& point : polyline.Points) {
                if (!line.empty()) line += ' ';
                AppendNumber(line, point.X);
                line += ' ';
                AppendNumber(line, point.Y);
            }
            PrintLine(line);
        }
    }
    return kExitOk;
}

}  // namespace

// CheckCommandLine reads the usage text as its table of options, so the placeholder words S and N
// are what make both options take a value.
TCommand PolylinesCommand() {
    return {"polylines", "FILE [--scale S] [--smoothness N]",
            "print every glyph's polylines as exact points: a line \"shape NUMBER POLYLINES ENDX ENDY\", "
            "then one line \"x y x y ...\" per polyline",
            RunPolylines};
}

}  // namespace cli
