#include "UfoWriter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <mutex>
#include <set>
#include <thread>

#include "FolderWriter.h"
#include "Outlines.h"

namespace output {

namespace {

constexpr const char* kPlistHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\r\n"
    "<plist version=\"1.0\">\r\n";

std::string Plist(const std::string& ABody) { return kPlistHead + ABody + "</plist>\r\n"; }

std::string Key(const std::string& AKey) { return "  <key>" + EscapeXml(AKey) + "</key>\r\n"; }
std::string StringEntry(const std::string& AKey, const std::string& AValue) {
    return Key(AKey) + "  <string>" + EscapeXml(AValue) + "</string>\r\n";
}
std::string IntegerEntry(const std::string& AKey, long long AValue) {
    return Key(AKey) + "  <integer>" + std::to_string(AValue) + "</integer>\r\n";
}

// The PostScript name: printable ASCII without the characters PostScript
// reserves, at most 63 bytes.
std::string PostScriptName(const std::string& AFamily) {
    std::string name;
    for (char c : AFamily) {
        if (c >= 33 && c <= 126 && !std::strchr("[](){}<>/%", c)) name += c;
    }
    if (name.empty()) name = "Untitled";
    if (name.size() > 55) name.resize(55);
    return name + "-Regular";
}

// The vertical extent of all contours, for the Windows metrics: Windows
// cuts off ink above the ascent and below the descent they give.
struct TInkExtent {
    double Top = 0;
    double Bottom = 0;
    void Add(const std::vector<TContour>& AContours) {
        for (const TContour& contour : AContours)
            for (const TPointD& p : contour) {
                Top = std::fmax(Top, p.Y);
                Bottom = std::fmin(Bottom, p.Y);
            }
    }
};

// The Windows ascent and descent: the usual line spacing of 1.2 em, or
// more where the ink reaches further.
std::string FontInfo(const TFontMetrics& AMetrics, const TInkExtent& AInk) {
    const long long lineTop = std::llround(1.2 * AMetrics.UnitsPerEm) + AMetrics.Descender;
    const long long winAscent = std::max(lineTop, static_cast<long long>(std::ceil(AInk.Top)));
    const long long winDescent = std::max<long long>(-AMetrics.Descender, static_cast<long long>(std::ceil(-AInk.Bottom)));
    return Plist("<dict>\r\n" + StringEntry("familyName", AMetrics.FamilyName) + StringEntry("styleName", "Regular") +
                 IntegerEntry("unitsPerEm", AMetrics.UnitsPerEm) + IntegerEntry("ascender", AMetrics.Ascender) +
                 IntegerEntry("descender", AMetrics.Descender) + IntegerEntry("openTypeOS2WinAscent", winAscent) +
                 IntegerEntry("openTypeOS2WinDescent", winDescent) +
                 IntegerEntry("versionMajor", 1) + IntegerEntry("versionMinor", 0) +
                 StringEntry("postscriptFontName", PostScriptName(AMetrics.FamilyName)) + "</dict>\r\n");
}

// A name Windows keeps for a device, whatever follows it after a dot.
bool IsDeviceName(const std::string& APart) {
    static const std::set<std::string> kDevices = {"con",  "prn",  "aux",  "nul",  "com1", "com2", "com3", "com4",
                                                   "com5", "com6", "com7", "com8", "com9", "lpt1", "lpt2", "lpt3",
                                                   "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"};
    return kDevices.count(APart) != 0;
}

// The file name of a glyph, after the UFO's own convention: a capital
// letter takes a '_' after it, so that names differing in case only stay
// apart on file systems that ignore case; a part between dots that names
// a device takes a '_' before it; a clash that remains takes a number.
std::string GlyphFileName(const std::string& AName, std::set<std::string>& ATaken) {
    std::string base;
    std::string part, partFile;  // the part since the last dot, as the name and as the file name have it
    const auto endPart = [&] {
        if (IsDeviceName(part)) base += '_';
        base += partFile;
        part.clear();
        partFile.clear();
    };
    for (size_t i = 0; i < AName.size(); ++i) {
        const char c = AName[i];
        if (i == 0 && c == '.') {
            base += '_';
            continue;
        }
        if (c == '.') {
            endPart();
            base += c;
            continue;
        }
        part += c;
        partFile += c;
        if (c >= 'A' && c <= 'Z') partFile += '_';
    }
    endPart();
    std::string name = base;
    for (int n = 1;; ++n) {
        std::string folded = name;
        for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ATaken.insert(folded).second) break;
        name = base + "." + std::to_string(n);
    }
    return name + ".glif";
}

void AppendContours(std::string& AOut, const std::vector<TContour>& AContours) {
    for (const TContour& contour : AContours) {
        AOut += "    <contour>\r\n";
        for (const TPointD& p : contour)
            AOut += "      <point x=\"" + FormatNumber(p.X) + "\" y=\"" + FormatNumber(p.Y) + "\" type=\"line\"/>\r\n";
        AOut += "    </contour>\r\n";
    }
}

std::string Glif(const std::string& AName, int AAdvance, char32_t ACharacter, const std::vector<TContour>& AContours) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<glyph name=\"" + EscapeXml(AName) +
                      "\" format=\"2\">\r\n  <advance width=\"" + std::to_string(AAdvance) + "\"/>\r\n";
    if (ACharacter) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(ACharacter));
        out += std::string("  <unicode hex=\"") + hex + "\"/>\r\n";
    }
    out += "  <outline>\r\n";
    AppendContours(out, AContours);
    return out + "  </outline>\r\n</glyph>\r\n";
}

// A box with a hole, half an em wide, for characters the font lacks.
std::vector<TContour> NotdefBox(const TFontMetrics& AMetrics) {
    const double w = AMetrics.UnitsPerEm / 2.0, h = AMetrics.Ascender, t = AMetrics.UnitsPerEm / 20.0;
    const double x0 = t, x1 = w - t;
    return {{{x0, 0}, {x1, 0}, {x1, h}, {x0, h}},
            {{x0 + t, t}, {x0 + t, h - t}, {x1 - t, h - t}, {x1 - t, t}}};
}

// Every glyph's file text. Joining the strokes is most of a large font's
// work, and each glyph's is its own, so it is shared among the cores.
std::vector<std::string> GlifsOf(const std::vector<TGlyph>& AGlyphs, const TUfoOptions& AOptions, TInkExtent& AInk) {
    std::vector<std::string> glifs(AGlyphs.size());
    std::vector<TInkExtent> inks(AGlyphs.size());
    std::atomic<size_t> next{0};
    std::mutex failing;
    std::exception_ptr failure;
    auto work = [&] {
        try {
            for (size_t i; (i = next++) < AGlyphs.size();) {
                const TGlyph& glyph = AGlyphs[i];
                const std::vector<TContour> contours = AOptions.SingleLine
                                                           ? SingleLineContours(glyph.Lines)
                                                           : StrokeOutlines(glyph.Lines, AOptions.StrokeWidth);
                inks[i].Add(contours);
                glifs[i] = Glif(glyph.Name, AdvanceOf(glyph), glyph.Character, contours);
            }
        } catch (...) {  // the first failure ends the work and is raised once all threads stop
            next = AGlyphs.size();
            const std::lock_guard<std::mutex> lock(failing);
            if (!failure) failure = std::current_exception();
        }
    };
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads && t * 64 < AGlyphs.size(); ++t) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();
    if (failure) std::rethrow_exception(failure);
    for (const TInkExtent& ink : inks) {
        AInk.Top = std::fmax(AInk.Top, ink.Top);
        AInk.Bottom = std::fmin(AInk.Bottom, ink.Bottom);
    }
    return glifs;
}

}  // namespace

int AdvanceOf(const TGlyph& AGlyph) {
    const double advance = std::nearbyint(AGlyph.EndX);
    return advance > 0 ? static_cast<int>(std::fmin(advance, 65535)) : 0;
}

void WriteUfo(const std::string& AFolder, const TFontMetrics& AMetrics, const std::vector<TGlyph>& AGlyphs,
              const TUfoOptions& AOptions) {
    const std::string glyphsFolder = AFolder + "/glyphs";
    MakeNewFolder(glyphsFolder);
    std::set<std::string> takenFiles;
    std::string contents = "<dict>\r\n";
    std::string order = "<dict>\r\n" + Key("public.glyphOrder") + "  <array>\r\n";
    auto add = [&](const std::string& AName, const std::string& AGlif) {
        const std::string file = GlyphFileName(AName, takenFiles);
        WriteNewFile(glyphsFolder + "/" + file, AGlif);
        contents += StringEntry(AName, file);
        order += "    <string>" + EscapeXml(AName) + "</string>\r\n";
    };
    add(".notdef", Glif(".notdef", AMetrics.UnitsPerEm / 2, 0, NotdefBox(AMetrics)));
    TInkExtent ink;
    const std::vector<std::string> glifs = GlifsOf(AGlyphs, AOptions, ink);
    for (size_t i = 0; i < AGlyphs.size(); ++i) add(AGlyphs[i].Name, glifs[i]);
    WriteNewFile(glyphsFolder + "/contents.plist", Plist(contents + "</dict>\r\n"));
    WriteNewFile(AFolder + "/lib.plist", Plist(order + "  </array>\r\n</dict>\r\n"));
    WriteNewFile(AFolder + "/fontinfo.plist", FontInfo(AMetrics, ink));
    WriteNewFile(AFolder + "/layercontents.plist",
                                 Plist("<array>\r\n  <array>\r\n    <string>public.default</string>\r\n"
                                       "    <string>glyphs</string>\r\n  </array>\r\n</array>\r\n"));
    WriteNewFile(AFolder + "/metainfo.plist",
                                 Plist("<dict>\r\n" + StringEntry("creator", "org.vellumark") +
                                       IntegerEntry("formatVersion", 3) + "</dict>\r\n"));
}

}  // namespace output
