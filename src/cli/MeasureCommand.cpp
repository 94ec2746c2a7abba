// measure FILE [--smoothness N]: every shape's end point and box, drawn
// without a surface from (0, 0) at scale 1; with --text, a styled text's
// ink box and advance instead.
#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "CodePage.h"
#include "Command.h"
#include "Errors.h"
#include "Font.h"
#include "Interpreter.h"
#include "Options.h"
#include "Text.h"
#include "TextStyle.h"
#include "WholeFont.h"

namespace cli {

namespace {

// The digits printf's %.17g gives, without a formatting call.
void AppendNumber(std::string& ALine, double AValue) {
    // 17 significant digits bring back the same double when read again; 0.1 becomes
    // 0.10000000000000001. The longest result has 24 characters, as in -1.2345678901234567e-308,
    // so the buffer suffices. to_chars writes no closing zero, hence the append by length.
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
    // The drawing is used for one shape after another, so the box of the one before must go first.
    ADrawing.Bounds().Clear();
    try {
        // x and y go in as the starting point and come back as the pen's end, which is printed
        // below.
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

// What the command line says about a text to measure. Text is optional so that an empty text,
// --text "", still differs from no --text at all, which measures the shapes instead. An empty
// BigFont means that none was given.
struct TTextMeasure {
    std::optional<std::u16string> Text;
    std::string BigFont;
    std::optional<std::string> Encoding;
    std::optional<double> Height;
    TTextOptions Style;
};

// "bounds Xmin Xmax Ymin Ymax" (or "bounds none" without ink), "advance X
// Y" in the text's own frame, "end X Y": where the pen ends, in the
// height's units; shape units of FILE's font without --height.
int MeasureText(const std::string& AFile, int32_t ASmoothness, const TTextMeasure& AText) {
    // Both fonts are declared before the style, which keeps only pointers to them, and must live
    // until the measuring is done.
    shxfont::TShxFont font, bigFont;
    LoadFont(font, AFile);
    font.SetArcSmoothness(ASmoothness);
    shxfont::TTextStyle style;
    style.Font = &font;
    if (!AText.BigFont.empty()) {
        LoadFont(bigFont, AText.BigFont);
        // Checked after loading, since the kind is known only from the font itself.
        if (bigFont.FontKind() != shxfont::fkBigFont) return Failure(AText.BigFont + " is not a big font");
        bigFont.SetArcSmoothness(ASmoothness);
        style.BigFont = &bigFont;
    }
    style.BigFontCodePage = AText.Encoding;
    // A height equal to the font's Above is scale 1, which makes the results shape units. A font
    // whose Above is 0 gets height 1, so the height is never 0.
    style.Height = AText.Height.value_or(font.Above() ? font.Above() : 1);
    shxfont::TTextPlacement placement;
    // Unit 1 leaves the --to point in the units of the height, the same as the results.
    AText.Style.ApplyTo(style, placement, 1);
    // Text is read without a check here; RunMeasure calls this only when --text was given.
    const shxfont::TTextMetrics metrics = shxfont::MeasureStyledText(style, *AText.Text, placement);
    std::string line = "bounds";
    if (!metrics.HasInk) line += " none";
    for (double value : {metrics.Ink.Xmin, metrics.Ink.Xmax, metrics.Ink.Ymin, metrics.Ink.Ymax}) {
        if (!metrics.HasInk) break;
        line += ' ';
        AppendNumber(line, value);
    }
    PrintLine(line);
    line = "advance";
    for (double value : {metrics.AdvanceX, metrics.AdvanceY}) {
        line += ' ';
        AppendNumber(line, value);
    }
    PrintLine(line);
    line = "end";
    for (double value : {metrics.EndX, metrics.EndY}) {
        line += ' ';
        AppendNumber(line, value);
    }
    PrintLine(line);
    return kExitOk;
}

// Reads the arguments in any order, then checks how they go together, and only then loads a font.
// With --text it hands over to MeasureText; without it, every shape gets a line of its own.
int RunMeasure(const std::vector<std::string>& AArgs) {
    std::string file;
    int32_t smoothness = shxfont::kDefaultArcSmoothness;
    TTextMeasure text;
    for (size_t i = 0; i < AArgs.size(); ++i) {
        std::string error;
        double number = 0;
        // A true result means the argument was a style option, valid or not, and that i already
        // stands on its last word; the error text tells whether the value was good.
        if (TakeTextOption(AArgs, i, text.Style, error)) {
            if (!error.empty()) return UsageError(error);
        } else if (AArgs[i] == "--text" || AArgs[i] == "--bigfont" || AArgs[i] == "--encoding" ||
                   AArgs[i] == "--height") {
            // The name refers to the element and not to the index, so it still names the option
            // after i moves on to the value.
            const std::string& name = AArgs[i];
            if (++i == AArgs.size()) return UsageError(name + " needs a value");
            if (name == "--text") text.Text = shxfont::Utf8ToUtf16(AArgs[i]);
            if (name == "--bigfont") text.BigFont = AArgs[i];
            if (name == "--encoding") {
                if (AArgs[i].empty() || !shxfont::IsKnownCodePage(AArgs[i]))
                    return UsageError("--encoding takes a code page iconv knows");
                text.Encoding = AArgs[i];
            }
            if (name == "--height") {
                if (!ParseNumber(AArgs[i], number) || number <= 0) return UsageError("--height takes a number above 0");
                text.Height = number;
            }
        } else if (AArgs[i] == "--smoothness") {
            // Both a missing and a wrong value give the same message, which states the range.
            if (++i == AArgs.size() || !ParseSmoothness(AArgs[i], smoothness)) return UsageError(SmoothnessUsage());
        } else if (file.empty() && !AArgs[i].starts_with("--")) {
            // The first plain argument is the file; a second one falls through to the error below.
            file = AArgs[i];
        } else {
            return UsageError("measure: unexpected argument '" + AArgs[i] + "'");
        }
    }
    if (file.empty()) return UsageError("measure takes a FILE");
    // True when some text option differs from its default. It is worked out after the loop because
    // --text may come after the options that need it.
    const bool textOptions = !text.BigFont.empty() || text.Encoding || text.Height || text.Style.Vertical ||
                             text.Style.To || text.Style.WidthFactor != 1 || text.Style.Oblique != 0 ||
                             text.Style.Backwards || text.Style.UpsideDown ||
                             text.Style.Align != shxfont::TTextAlign::Left;
    if (!text.Text && textOptions) return UsageError("the text options go with --text");
    if (const std::string error = CheckTextOptions(text.Style); !error.empty()) return UsageError(error);
    if (text.Text) return MeasureText(file, smoothness, text);
    shxfont::TShxFont font;
    LoadFont(font, file);
    font.SetArcSmoothness(smoothness);
    // Every shape on every core, printed in list order.
    std::vector<std::string> lines(static_cast<size_t>(font.Count()));
    // One char for each shape and not vector<bool>, which packs neighbours into shared bytes:
    // shapes drawn at the same time must not write to the same byte.
    std::vector<char> drawn(lines.size());
    // Each call writes only to the slots of its own index in vectors sized beforehand, so no lock
    // is needed and the order in which shapes finish doesn't matter.
    shxfont::DrawEveryShape(font, shxfont::PositionStack(), 0, nullptr, [&](int AIndex, shxfont::TDrawing& ADrawing) {
        const auto at = static_cast<size_t>(AIndex);
        drawn[at] = MeasureLine(*font.GetShape(AIndex), ADrawing, lines[at]);
    });
    for (const std::string& line : lines) PrintLine(line);
    // A failed shape still has its line with the message, and the others are printed too; only the
    // exit status tells of the failure. A font without shapes prints nothing and succeeds.
    return std::all_of(drawn.begin(), drawn.end(), [](char ADrawn) { return ADrawn; }) ? kExitOk : kExitFailure;
}

}  // namespace

// CheckCommandLine reads the allowed options from this usage text, so an option added to
// RunMeasure must be named here too, followed by a word if it takes a value.
TCommand MeasureCommand() {
    return {"measure",
            "FILE [--smoothness N] [--text T [--bigfont BIG.shx] [--encoding NAME] [--height H] "
            VELLUMARK_TEXT_STYLE_USAGE "]",
            "print each shape's number, end X, end Y, Xmin, Xmax, Ymin, Ymax in shape units "
            "(exit status 1 when a shape fails); with --text, the styled text's ink as 'bounds "
            "Xmin Xmax Ymin Ymax', its advance in its own frame and its pen's end, in the units "
            "of --height (shape units of FILE's font without it), the text and its options as "
            "render takes them",
            RunMeasure};
}

}  // namespace cli
