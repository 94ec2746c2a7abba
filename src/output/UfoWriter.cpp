#include "UfoWriter.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <set>

#include "FolderWriter.h"
#include "Errors.h"
#include "Outlines.h"
#include "OutputMessages.h"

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

std::string FontInfo(const TFontMetrics& AMetrics) {
    return Plist("<dict>\r\n" + StringEntry("familyName", AMetrics.FamilyName) + StringEntry("styleName", "Regular") +
                 IntegerEntry("unitsPerEm", AMetrics.UnitsPerEm) + IntegerEntry("ascender", AMetrics.Ascender) +
                 IntegerEntry("descender", AMetrics.Descender) + IntegerEntry("capHeight", AMetrics.Ascender) +
                 IntegerEntry("versionMajor", 1) + IntegerEntry("versionMinor", 0) +
                 StringEntry("postscriptFontName", PostScriptName(AMetrics.FamilyName)) + "</dict>\r\n");
}

// The file name of a glyph, after the UFO's own convention: a capital
// letter takes a '_' after it, so that names differing in case only stay
// apart on file systems that ignore case; a clash that remains takes a
// number.
std::string GlyphFileName(const std::string& AName, std::set<std::string>& ATaken) {
    std::string base;
    for (size_t i = 0; i < AName.size(); ++i) {
        const char c = AName[i];
        if (i == 0 && c == '.') {
            base += '_';
            continue;
        }
        base += c;
        if (c >= 'A' && c <= 'Z') base += '_';
    }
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

void MakeFolder(const std::string& APath) {
    if (mkdir(APath.c_str(), 0777) != 0) shxfont::RaiseError(msg::FolderError, APath.c_str(), std::strerror(errno));
}

}  // namespace

int AdvanceOf(const TGlyph& AGlyph) {
    const double advance = std::nearbyint(AGlyph.EndX);
    return advance > 0 ? static_cast<int>(std::fmin(advance, 65535)) : 0;
}

void WriteUfo(const std::string& AFolder, const TFontMetrics& AMetrics, const std::vector<TGlyph>& AGlyphs,
              const TUfoOptions& AOptions) {
    const std::string glyphsFolder = AFolder + "/glyphs";
    MakeFolder(glyphsFolder);
    std::set<std::string> takenFiles;
    std::string contents = "<dict>\r\n";
    std::string order = "<dict>\r\n" + Key("public.glyphOrder") + "  <array>\r\n";
    auto add = [&](const std::string& AName, int AAdvance, char32_t AChar, const std::vector<TContour>& AContours) {
        const std::string file = GlyphFileName(AName, takenFiles);
        WriteNewFile(glyphsFolder + "/" + file, Glif(AName, AAdvance, AChar, AContours));
        contents += StringEntry(AName, file);
        order += "    <string>" + EscapeXml(AName) + "</string>\r\n";
    };
    add(".notdef", AMetrics.UnitsPerEm / 2, 0, NotdefBox(AMetrics));
    for (const TGlyph& glyph : AGlyphs) {
        add(glyph.Name, AdvanceOf(glyph), glyph.Character,
            AOptions.SingleLine ? SingleLineContours(glyph.Lines) : StrokeOutlines(glyph.Lines, AOptions.StrokeWidth));
    }
    WriteNewFile(glyphsFolder + "/contents.plist", Plist(contents + "</dict>\r\n"));
    WriteNewFile(AFolder + "/lib.plist", Plist(order + "  </array>\r\n</dict>\r\n"));
    WriteNewFile(AFolder + "/fontinfo.plist", FontInfo(AMetrics));
    WriteNewFile(AFolder + "/layercontents.plist",
                                 Plist("<array>\r\n  <array>\r\n    <string>public.default</string>\r\n"
                                       "    <string>glyphs</string>\r\n  </array>\r\n</array>\r\n"));
    WriteNewFile(AFolder + "/metainfo.plist",
                                 Plist("<dict>\r\n" + StringEntry("creator", "org.vellumark") +
                                       IntegerEntry("formatVersion", 3) + "</dict>\r\n"));
}

}  // namespace output
