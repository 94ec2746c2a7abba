// render FILE (--shape N | --text T) -o OUT.png|OUT.svg [options]: draws
// like the preview, black on white with the origin at the centre, and
// writes a PNG or an SVG. A text is drawn by a text style: its special
// codes read, stretched, slanted, mirrored or vertical, and placed.
#include <optional>

#include "AtomicFile.h"
#include "CliMessages.h"
#include "CodePage.h"
#include "Command.h"
#include "DrawingCommands.h"
#include "Errors.h"
#include "FileNames.h"
#include "Font.h"
#include "Options.h"
#include "PngWriter.h"
#include "RasterCanvas.h"
#include "SvgCanvas.h"
#include "Text.h"
#include "TextStyle.h"

namespace cli {

namespace {

// At this limit a bitmap has 268,435,456 pixels, 1 GiB at four bytes each, and EncodePng's RGB
// copy takes 768 MiB more. The text of the --size error repeats the number.
constexpr long long kMaxSide = 16384;

// ParseArgs leaves exactly one of Shape and Text set, and Format as "png" or "svg". The numbers
// are long long because the integer parsers write that type; their ranges are checked on parsing,
// so the later casts to 32 bits lose nothing.
struct TRenderOptions {
    std::string File;
    std::optional<uint16_t> Shape;
    std::optional<std::u16string> Text;
    std::string Output;
    double Height = 50.0;
    long long Dpi = 96;
    int32_t Smoothness = shxfont::kDefaultArcSmoothness;
    long long Width = 521, HeightPx = 505;
    std::optional<std::pair<long long, long long>> Origin;
    std::string BigFont;                  // drawn first, FILE as the primary font
    std::optional<std::string> Encoding;  // the big font's code page, when given
    TTextOptions Style;
    std::string Format;  // png or svg: from -o's ending, or --format for the standard output
};

// One option with its value; returns an error text, empty when it parsed.
std::string ParseOption(const std::string& AName, const std::string& AValue, TRenderOptions& AOptions) {
    long long a = 0, b = 0;
    if (AName == "--shape") {
        if (!ParseInteger(AValue, 0, 65535, a)) return "--shape takes a shape number 0 to 65535";
        AOptions.Shape = static_cast<uint16_t>(a);
    } else if (AName == "--text") {
        AOptions.Text = shxfont::Utf8ToUtf16(AValue);
    } else if (AName == "-o") {
        AOptions.Output = AValue;
    } else if (AName == "--height") {
        if (!ParseNumber(AValue, AOptions.Height)) return "--height takes a number of millimetres";
    } else if (AName == "--dpi") {
        if (!ParseInteger(AValue, 1, 100000, AOptions.Dpi)) return "--dpi takes an integer 1 to 100000";
    } else if (AName == "--smoothness") {
        if (!ParseSmoothness(AValue, AOptions.Smoothness)) return SmoothnessUsage();
    } else if (AName == "--size") {
        if (!ParsePair(AValue, 'x', 1, kMaxSide, AOptions.Width, AOptions.HeightPx)) return "--size takes WxH, 1 to 16384 each";
    } else if (AName == "--bigfont") {
        AOptions.BigFont = AValue;
    } else if (AName == "--encoding") {
        if (AValue.empty() || !shxfont::IsKnownCodePage(AValue))
            return "--encoding takes a code page iconv knows, such as CP932, CP936, CP949 or CP950";
        AOptions.Encoding = AValue;
    } else if (AName == "--format") {
        if (AValue != "png" && AValue != "svg") return "--format takes png or svg";
        AOptions.Format = AValue;
    } else if (AName == "--origin") {
        // The bound of 2^30 either way fits an int32_t, to which Draw narrows both numbers.
        if (!ParsePair(AValue, ',', -(1LL << 30), 1LL << 30, a, b)) return "--origin takes X,Y in pixels";
        AOptions.Origin = {a, b};
    } else {
        return "render: unknown option '" + AName + "'";
    }
    return "";
}

// Fills AOptions from the arguments, then checks what can be judged without opening a font; the
// first error text ends it. The rules that depend on the kind of a font wait for RunRender.
std::string ParseArgs(const std::vector<std::string>& AArgs, TRenderOptions& AOptions) {
    for (size_t i = 0; i < AArgs.size(); ++i) {
        const std::string& arg = AArgs[i];
        if (!arg.starts_with("-")) {
            if (!AOptions.File.empty()) return "render takes one FILE";
            AOptions.File = arg;
            continue;
        }
        std::string error;
        // The text options go first because some are flags: a closing --vertical would otherwise
        // fail the test for a value below. True with an error text means the option was known but
        // its value was wrong.
        if (TakeTextOption(AArgs, i, AOptions.Style, error)) {
            if (!error.empty()) return error;
            continue;
        }
        if (i + 1 == AArgs.size()) return arg + " needs a value";
        // The value is consumed here whatever it begins with, so "-o -" and "--origin -5,10" are
        // not taken for further options.
        error = ParseOption(arg, AArgs[++i], AOptions);
        if (!error.empty()) return error;
    }
    if (AOptions.File.empty()) return "render takes a FILE";
    // Equal means both given or neither. An empty --text still counts as given, since the optional
    // is set.
    if (AOptions.Shape.has_value() == AOptions.Text.has_value()) return "render takes one of --shape N and --text T";
    if (!AOptions.Text && !AOptions.BigFont.empty()) return "--bigfont goes with --text";
    if (IsStdStream(AOptions.Output)) {
        if (AOptions.Format.empty()) AOptions.Format = "png";
    } else if (output::EndsWithNoCase(AOptions.Output, ".png") || output::EndsWithNoCase(AOptions.Output, ".svg")) {
        // A file's ending overrides --format, which therefore matters for "-" alone. "OUT.SVG"
        // gives "SVG", lowered to the "svg" that RunRender compares with; both endings have four
        // characters, so the subtraction cannot wrap.
        AOptions.Format = AOptions.Output.substr(AOptions.Output.size() - 3);
        for (char& c : AOptions.Format) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
        return "render needs -o OUT.png, -o OUT.svg or -o - (the standard output)";
    }
    // The test is against the defaults in TTextOptions, not for the option's presence, so
    // "--width-factor 1" passes with --shape. A new style field needs its own term here.
    if (AOptions.Shape && (AOptions.Style.Vertical || AOptions.Style.To || AOptions.Style.WidthFactor != 1 ||
                           AOptions.Style.Oblique != 0 || AOptions.Style.Backwards || AOptions.Style.UpsideDown ||
                           AOptions.Style.Align != shxfont::TTextAlign::Left))
        return "the text style options go with --text";
    return CheckTextOptions(AOptions.Style);
}

// White background, black solid pen, Y up with the origin where asked.
// With a big font the text is drawn in its code page, FILE's font as the
// primary font; a big font as FILE draws its text alone. The text's
// insertion point is the origin; its height and --to are millimetres.
void Draw(shxfont::TShxFont& AFont, shxfont::TShxFont* ABigFont, shxfont::TCanvas& ACanvas,
          const TRenderOptions& AOptions) {
    const int32_t width = static_cast<int32_t>(AOptions.Width), height = static_cast<int32_t>(AOptions.HeightPx);
    ACanvas.SetBrushColor(shxfont::clWhite);
    ACanvas.FillRect(0, 0, width, height);
    ACanvas.SetPenColor(shxfont::clBlack);
    ACanvas.SetPenStyle(shxfont::TPenStyle::psSolid);
    ACanvas.SetPixelsPerInchX(static_cast<int>(AOptions.Dpi));
    // Integer halves: the default 521x505 puts the origin at 260,252.
    const auto origin = AOptions.Origin.value_or(std::pair<long long, long long>{width / 2, height / 2});
    // Equal sizes on both sides keep one unit to one pixel, and the negated height turns Y
    // upwards.
    const shxfont::TMapInfo mapping{width, height, width, -height, static_cast<int32_t>(origin.first),
                                    static_cast<int32_t>(origin.second)};
    // DrawChar takes the mapping as an argument and no height: a shape's height is the one
    // RunRender set on the font, while a text gets its own through the style below.
    if (AOptions.Shape) return AFont.DrawChar(&ACanvas, *AOptions.Shape, 0, 0, mapping);
    shxfont::SetMapInfo(ACanvas, mapping);
    ACanvas.SetPenWidth(1);
    // Pixels per millimetre: 96 dpi gives about 3.78, so the default height of 50 mm becomes about
    // 189 pixels. ApplyTo gets the same factor, which keeps --to in step with the height.
    const double pixelsPerMm = static_cast<double>(static_cast<long double>(AOptions.Dpi) / 25.4L);
    shxfont::TTextStyle style;
    style.Font = &AFont;
    style.BigFont = ABigFont;
    style.BigFontCodePage = AOptions.Encoding;
    style.Height = AOptions.Height * pixelsPerMm;
    shxfont::TTextPlacement placement;
    AOptions.Style.ApplyTo(style, placement, pixelsPerMm);
    shxfont::DrawStyledText(&ACanvas, style, *AOptions.Text, placement);
}

}  // namespace

// Loads and checks the fonts, then draws on the canvas the format asks for. Nothing is written
// until the drawing, and for a PNG the encoding too, has finished, so an exception before that
// leaves an existing output file as it was.
int RunRender(const std::vector<std::string>& AArgs) {
    TRenderOptions options;
    const std::string error = ParseArgs(AArgs, options);
    if (!error.empty()) return UsageError(error);
    shxfont::TShxFont font;
    LoadFont(font, options.File);
    if (options.Shape && font.GetShapeIndex(*options.Shape) < 0)
        return Failure(shxfont::FormatMessage(msg::ShapeNotFound, static_cast<int>(*options.Shape)));
    font.SetTextHeight(options.Height);
    font.SetArcSmoothness(options.Smoothness);
    // Stays empty without --bigfont. It is declared at this level because the pointer taken from
    // it below must hold until Draw returns.
    std::optional<shxfont::TShxFont> bigFont;
    if (!options.BigFont.empty()) {
        bigFont.emplace();
        // The kind is known only once FILE is loaded. Testing it before the second load reports a
        // wrong pairing without reading the other font.
        if (font.FontKind() == shxfont::fkBigFont)
            return Failure(options.File + " is a big font: --bigfont pairs a big font with a shapes or Unicode FILE");
        LoadFont(*bigFont, options.BigFont);
        if (bigFont->FontKind() != shxfont::fkBigFont) return Failure(options.BigFont + " is not a big font");
        bigFont->SetTextHeight(options.Height);
        bigFont->SetArcSmoothness(options.Smoothness);
    }
    shxfont::TShxFont* big = bigFont ? &*bigFont : nullptr;
    // A code page has a use only where a big font takes part, and FILE may itself be one, so this
    // cannot be settled in ParseArgs.
    if (options.Encoding && !big && font.FontKind() != shxfont::fkBigFont)
        return UsageError("--encoding goes with a big font, as FILE or --bigfont");
    const int width = static_cast<int>(options.Width), height = static_cast<int>(options.HeightPx);
    // Draw sees only the TCanvas base, so both formats go through the same drawing steps.
    if (options.Format == "svg") {
        shxfont::TSvgCanvas canvas(width, height);
        Draw(font, big, canvas, options);
        WriteOutput(options.Output, canvas.Svg());
    } else {
        shxfont::TRasterBitmap bitmap(width, height);
        Draw(font, big, bitmap, options);
        WriteOutput(options.Output, EncodePng(bitmap));
    }
    return kExitOk;
}

}  // namespace cli
