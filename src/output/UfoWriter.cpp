#include "UfoWriter.h"

#include <sched.h>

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

// A name record for Windows in English, which every system reads.
std::string NameRecord(int AId, const std::string& AText) {
    return "  <dict>\r\n  <key>nameID</key><integer>" + std::to_string(AId) +
           "</integer>\r\n  <key>platformID</key><integer>3</integer>\r\n"
           "  <key>encodingID</key><integer>1</integer>\r\n  <key>languageID</key><integer>1033</integer>\r\n"
           "  <key>string</key><string>" + EscapeXml(AText) + "</string>\r\n  </dict>\r\n";
}

// The Windows ascent and descent: the usual line spacing of 1.2 em, or
// more where the ink of a character reaches further (Windows cuts off ink
// beyond them). Cap height from H, else the tallest capital; x-height from
// x; without them the compiler's defaults stand.
std::string FontInfo(const TFontMetrics& AMetrics, const TGlyphInk& AInk) {
    const TFontNames& names = AMetrics.Names;
    const long long lineTop = std::llround(1.2 * AMetrics.UnitsPerEm) + AMetrics.Descender;
    const long long winAscent = std::max(lineTop, static_cast<long long>(std::ceil(AInk.Top)));
    const long long winDescent = std::max<long long>(-AMetrics.Descender, static_cast<long long>(std::ceil(-AInk.Bottom)));
    std::string body = StringEntry("familyName", names.Family) + StringEntry("styleName", names.Style);
    if (names.AsciiFamily != names.Family || names.AsciiStyle != names.Style) {
        // A CFF font's family and full name are ASCII strings: they take
        // the ASCII names, and the name table keeps the true ones.
        const bool mapped = names.Style == "Regular" || names.Style == "Bold";
        body += StringEntry("styleMapFamilyName", mapped ? names.Family : names.Family + " " + names.Style) +
                StringEntry("openTypeNamePreferredFamilyName", names.AsciiFamily) +
                StringEntry("openTypeNamePreferredSubfamilyName", names.AsciiStyle) +
                StringEntry("postscriptFullName", names.AsciiFamily + " " + names.AsciiStyle) +
                Key("openTypeNameRecords") + "  <array>\r\n" + NameRecord(4, names.Family + " " + names.Style) +
                NameRecord(16, names.Family) + NameRecord(17, names.Style) + "  </array>\r\n";
    }
    if (!names.Copyright.empty()) body += StringEntry("copyright", names.Copyright);
    if (!names.Record.empty()) body += StringEntry("openTypeNameDescription", names.Record);
    body += IntegerEntry("unitsPerEm", AMetrics.UnitsPerEm) + IntegerEntry("ascender", AMetrics.Ascender) +
            IntegerEntry("descender", AMetrics.Descender);
    if (AInk.CapHeight) body += IntegerEntry("capHeight", std::llround(*AInk.CapHeight));
    if (AInk.XHeight) body += IntegerEntry("xHeight", std::llround(*AInk.XHeight));
    body += IntegerEntry("openTypeOS2WinAscent", winAscent) + IntegerEntry("openTypeOS2WinDescent", winDescent) +
            IntegerEntry("openTypeOS2WeightClass", names.Weight) +
            // fsType 0: installable, as the user's own fonts are.
            Key("openTypeOS2Type") + "  <array/>\r\n" + IntegerEntry("versionMajor", 1) +
            IntegerEntry("versionMinor", 0) + StringEntry("postscriptFontName", names.PostScriptName);
    return Plist("<dict>\r\n" + body + "</dict>\r\n");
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

// An open contour starts with a move: the pen goes down there and the
// contour does not close.
void AppendContours(std::string& AOut, const std::vector<TContour>& AContours, bool AOpen, double ADx) {
    for (const TContour& contour : AContours) {
        AOut += "    <contour>\r\n";
        for (size_t i = 0; i < contour.size(); ++i) {
            AOut += "      <point x=\"";
            AppendNumber(AOut, contour[i].X + ADx);
            AOut += "\" y=\"";
            AppendNumber(AOut, contour[i].Y);
            AOut += AOpen && i == 0 ? "\" type=\"move\"/>\r\n" : "\" type=\"line\"/>\r\n";
        }
        AOut += "    </contour>\r\n";
    }
}

std::string Glif(const std::string& AName, int AAdvance, char32_t ACharacter, const std::vector<TContour>& AContours,
                 bool AOpen = false, double ADx = 0) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<glyph name=\"" + EscapeXml(AName) +
                      "\" format=\"2\">\r\n  <advance width=\"" + std::to_string(AAdvance) + "\"/>\r\n";
    if (ACharacter) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(ACharacter));
        out += std::string("  <unicode hex=\"") + hex + "\"/>\r\n";
    }
    size_t points = 0;
    for (const TContour& contour : AContours) points += contour.size();
    out.reserve(out.size() + 64 * points + 40 * AContours.size() + 64);
    out += "  <outline>\r\n";
    AppendContours(out, AContours, AOpen, ADx);
    return out + "  </outline>\r\n</glyph>\r\n";
}

// A box with a hole, half an em wide, for characters the font lacks.
std::vector<TContour> NotdefBox(const TFontMetrics& AMetrics) {
    const double w = AMetrics.UnitsPerEm / 2.0, h = AMetrics.Ascender, t = AMetrics.UnitsPerEm / 20.0;
    const double x0 = t, x1 = w - t;
    return {{{x0, 0}, {x1, 0}, {x1, h}, {x0, h}},
            {{x0 + t, t}, {x0 + t, h - t}, {x1 - t, h - t}, {x1 - t, t}}};
}

// The cores this process may run on (taskset and container limits give
// fewer than the machine has): more threads than that only wait on each
// other.
size_t UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<size_t>(CPU_COUNT(&set));
    return std::max<size_t>(std::thread::hardware_concurrency(), 1);
}

// Writes every glyph's file (AFiles[i] for AGlyphs[i]). Joining the
// strokes and writing the files is most of a large font's work, and each
// glyph's is its own, so it is shared among the cores; each glyph's text
// depends on that glyph alone, so the files are the same whatever the
// number of cores.
TGlyphInk WriteGlifs(const std::string& AFolder, const std::vector<TGlyph>& AGlyphs,
                     const std::vector<std::string>& AFiles, const TUfoOptions& AOptions) {
    std::vector<TInkSpan> spans(AGlyphs.size());
    std::atomic<size_t> next{0};
    std::mutex failing;
    std::exception_ptr failure;
    auto work = [&] {
        try {
            for (size_t i; (i = next++) < AGlyphs.size();) {
                const TGlyph& glyph = AGlyphs[i];
                const std::vector<TContour> contours = !AOptions.SingleLine ? StrokeOutlines(glyph.Lines, AOptions.StrokeWidth)
                                                       : AOptions.OpenPaths ? OpenContours(glyph.Lines)
                                                                            : SingleLineContours(glyph.Lines);
                for (const TContour& contour : contours) spans[i].Add(contour);
                // Room on either side, so that strokes never meet across
                // glyphs; a glyph without an advance draws over the next
                // one and keeps its place.
                const int advance = AdvanceOf(glyph);
                const int bearing = advance > 0 ? AOptions.Bearing : 0;
                WriteNewFile(AFolder + "/" + AFiles[i],
                             Glif(glyph.Name, std::min(advance + 2 * bearing, 65535), glyph.Character, contours,
                                  AOptions.SingleLine && AOptions.OpenPaths, bearing));
            }
        } catch (...) {  // the first failure ends the work and is raised once all threads stop
            next = AGlyphs.size();
            const std::lock_guard<std::mutex> lock(failing);
            if (!failure) failure = std::current_exception();
        }
    };
    const size_t threads = UsableCores();
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads && t * 64 < AGlyphs.size(); ++t) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();
    if (failure) std::rethrow_exception(failure);
    return InkOf(AGlyphs, spans);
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
    // The files' names first, in the glyphs' order, as a clash takes the
    // next number.
    std::set<std::string> takenFiles;
    std::string contents = "<dict>\r\n";
    std::string order = "<dict>\r\n" + Key("public.glyphOrder") + "  <array>\r\n";
    auto add = [&](const std::string& AName) {
        std::string file = GlyphFileName(AName, takenFiles);
        contents += StringEntry(AName, file);
        order += "    <string>" + EscapeXml(AName) + "</string>\r\n";
        return file;
    };
    WriteNewFile(glyphsFolder + "/" + add(".notdef"), Glif(".notdef", AMetrics.UnitsPerEm / 2, 0, NotdefBox(AMetrics)));
    std::vector<std::string> files;
    files.reserve(AGlyphs.size());
    for (const TGlyph& glyph : AGlyphs) files.push_back(add(glyph.Name));
    const TGlyphInk ink = WriteGlifs(glyphsFolder, AGlyphs, files, AOptions);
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
