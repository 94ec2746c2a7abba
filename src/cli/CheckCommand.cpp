// check PATH...: a sweep over fonts. For every .shx file (folders are
// searched, subfolders included) it loads the font, measures and renders
// every shape at smoothness 8 and 20000, writes every definition, exports
// the font and reads the export back, and prints one line per file and a
// summary. The program's own messages are results; anything else, or a
// round trip that differs, makes the exit status 1.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Command.h"
#include "Definition.h"
#include "Errors.h"
#include "Font.h"
#include "Interpreter.h"
#include "RasterCanvas.h"
#include "ShpReader.h"
#include "Text.h"
#include "WholeFont.h"

namespace cli {

namespace {

namespace fs = std::filesystem;
using shxfont::EShxError;
using shxfont::TShxFont;

struct TFileReport {
    bool Loaded = false;
    int Shapes = 0;
    std::map<std::string, int> Failures;  // the program's own messages, counted
    std::vector<std::string> Faults;      // anything else: a fault of ours
};

bool IsShx(const fs::path& APath) {
    std::string extension = APath.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".shx";
}

std::vector<fs::path> CollectFonts(const std::vector<std::string>& APaths, std::vector<std::string>& AMissing) {
    std::vector<fs::path> fonts;
    for (const std::string& path : APaths) {
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            std::vector<fs::path> found;
            for (auto it = fs::recursive_directory_iterator(path, fs::directory_options::skip_permission_denied, ec);
                 !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
                if (it->is_regular_file(ec) && IsShx(it->path())) found.push_back(it->path());
            std::sort(found.begin(), found.end());
            fonts.insert(fonts.end(), found.begin(), found.end());
        } else if (fs::exists(path, ec)) {
            fonts.emplace_back(path);
        } else {
            AMissing.push_back(path);
        }
    }
    return fonts;
}

// Runs one step; the program's own message is counted, anything else is a fault.
template <typename TStep>
void Step(TFileReport& AReport, const char* AWhat, TStep AStep) {
    try {
        AStep();
    } catch (const EShxError& e) {
        ++AReport.Failures[e.what()];
    } catch (const std::exception& e) {
        AReport.Faults.push_back(std::string(AWhat) + ": " + e.what());
    }
}

// Every shape drawn as the preview draws the character of its number.
void DrawEveryShape(TShxFont& AFont, TFileReport& AReport) {
    const shxfont::TMapInfo map{521, 505, 521, -505, 260, 252};
    AFont.SetTextHeight(50.0);
    // Measuring every shape is one pass over the font, rendering them
    // another, each on every core; the reports are counted in list order.
    auto pass = [&](const char* AWhat, bool ARender) {
        std::vector<TFileReport> reports(static_cast<size_t>(AFont.Count()));
        const auto makeBitmap = [] { return std::make_unique<shxfont::TRasterBitmap>(521, 505); };
        shxfont::DrawEveryShape(
            AFont, shxfont::PositionStack(), 0,
            ARender ? std::function<std::unique_ptr<shxfont::TCanvas>()>(makeBitmap) : nullptr,
            [&](int AIndex, shxfont::TDrawing& ADrawing) {
                TFileReport& report = reports[static_cast<size_t>(AIndex)] = {};
                shxfont::TCanvas* canvas = ADrawing.Canvas();
                Step(report, AWhat, [&] {
                    if (canvas) SetMapInfo(*canvas, map);
                    const double scale = AFont.ScaleFor(canvas, AFont.TextHeight());
                    ADrawing.Bounds().Clear();
                    if (canvas) canvas->SetPenWidth(1);
                    double x = 0, y = 0;
                    ADrawing.DrawChar(AFont.GetShape(AIndex)->Number(), x, y, scale, map);
                });
            });
        for (const TFileReport& report : reports) {
            for (const auto& [message, count] : report.Failures) AReport.Failures[message] += count;
            AReport.Faults.insert(AReport.Faults.end(), report.Faults.begin(), report.Faults.end());
        }
    };
    for (int32_t smoothness : {shxfont::kMinArcSmoothness, shxfont::kMaxArcSmoothness}) {
        AFont.SetArcSmoothness(smoothness);
        pass("measure", false);
        pass("render", true);
    }
}

// A name as the export writes it and the reader gives it back: its line
// breaks as spaces.
std::u16string AsExported(const std::u16string& AName) { return shxfont::DecodeAnsi(shxfont::EncodeShpName(AName)); }

// The export read back must give the same shapes; where code bytes differ
// only in what the text leaves out, the text exported again is the same.
void CheckRoundTrip(TShxFont& AFont, TFileReport& AReport) {
    const std::string text = AFont.GetShpFileText();
    const shxfont::TShpReadResult back = shxfont::ReadShpText(text);
    const TShxFont& copy = *back.Font;
    bool same = copy.Count() == AFont.Count() && copy.FontKind() == AFont.FontKind() &&
                copy.IsFont() == AFont.IsFont() && copy.FontName() == AsExported(AFont.ShpHeaderName()) &&
                copy.Above() == AFont.Above() &&
                copy.Below() == AFont.Below() && copy.Modes() == AFont.Modes() &&
                copy.IsExtended() == AFont.IsExtended() && copy.CharHeight() == AFont.CharHeight() &&
                copy.CharWidth() == AFont.CharWidth() && copy.EscapeRanges().size() == AFont.EscapeRanges().size();
    for (size_t i = 0; same && i < AFont.EscapeRanges().size(); ++i)
        same = copy.EscapeRanges()[i].First == AFont.EscapeRanges()[i].First &&
               copy.EscapeRanges()[i].Last == AFont.EscapeRanges()[i].Last;
    bool sameBytes = same;
    for (int i = 0; same && i < AFont.Count(); ++i) {
        const shxfont::TShxShape& a = *AFont.GetShape(i);
        const shxfont::TShxShape& b = *copy.GetShape(i);
        same = a.Number() == b.Number() && AsExported(a.Name()) == b.Name() && a.GlyphLength() == b.GlyphLength();
        for (int k = 0; same && sameBytes && k < a.GlyphLength(); ++k) sameBytes = a.GetGlyph(k) == b.GetGlyph(k);
    }
    if (same && !sameBytes) {
        back.Font->SetMaxStrLen(AFont.MaxStrLen());
        same = back.Font->GetShpFileText() == text;
    }
    if (!same) AReport.Faults.push_back("the exported .shp reads back to another font");
}

TFileReport CheckFont(const fs::path& APath) {
    TFileReport report;
    // Positions one font left on the shared stack are none of the next one's.
    shxfont::PositionStack().Clear();
    TShxFont font;
    bool loaded = false;
    Step(report, "load", [&] { loaded = font.LoadFromFile(APath.string(), kEveryLayout); });
    if (!loaded) return report;
    report.Loaded = true;
    report.Shapes = font.Count();
    DrawEveryShape(font, report);
    bool written = true;
    for (int i = 0; i < font.Count(); ++i) {
        bool done = false;
        Step(report, "definition", [&] {
            font.GetShape(i)->GetGlyphDefinition(font.MaxStrLen());
            done = true;
        });
        written = written && done;
    }
    if (written) Step(report, "export", [&] { CheckRoundTrip(font, report); });
    return report;
}

std::string Describe(const TFileReport& AReport) {
    int failures = 0;
    std::string detail;
    for (const auto& [message, count] : AReport.Failures) {
        failures += count;
        detail += (detail.empty() ? "" : "; ") + message + " x" + std::to_string(count);
    }
    std::string line = std::to_string(AReport.Shapes) + " shapes, " + std::to_string(failures) + " failures";
    if (!detail.empty()) line += " (" + detail + ")";
    for (const std::string& fault : AReport.Faults) line += "; FAULT " + fault;
    return line;
}

int RunCheck(const std::vector<std::string>& AArgs) {
    if (AArgs.empty()) return UsageError("check takes one or more files or folders");
    std::vector<std::string> missing;
    const std::vector<fs::path> fonts = CollectFonts(AArgs, missing);
    for (const std::string& path : missing) std::fprintf(stderr, "%s: no such file or folder\n", path.c_str());
    // A sweep over nothing checked nothing: that is no success.
    if (fonts.empty()) return Failure("check: no .shx font found");
    int shapes = 0, failures = 0, faults = 0, unread = 0;
    const auto started = std::chrono::steady_clock::now();
    for (const fs::path& path : fonts) {
        const auto start = std::chrono::steady_clock::now();
        const TFileReport report = CheckFont(path);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        PrintLine(path.string() + ": " + Describe(report) + ", " + std::to_string(static_cast<long>(ms + 0.5)) + " ms");
        shapes += report.Shapes;
        for (const auto& entry : report.Failures) failures += entry.second;
        faults += static_cast<int>(report.Faults.size());
        unread += report.Loaded ? 0 : 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("checked %zu files, %d shapes: %d failures with the program's own messages, %d faults, %.2f s\n",
                fonts.size(), shapes, failures, faults, seconds);
    // A file that is no font it can read fails, as the help says; shapes
    // that do not draw are results of a font that was read.
    if (unread > 0)
        std::fprintf(stderr, "check: %d of %zu files could not be read as fonts\n", unread, fonts.size());
    return faults == 0 && missing.empty() && unread == 0 ? kExitOk : kExitFailure;
}

}  // namespace

TCommand CheckCommand() {
    return {"check", "PATH...",
            "load, measure, render, define and export every .shx font in the files and folders, "
            "and read each export back",
            RunCheck};
}

}  // namespace cli
