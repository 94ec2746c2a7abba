// hershey2shp: Hershey .jhf fonts as .shp shape source files.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "AtomicFile.h"
#include "Jhf.h"
#include "Samples.h"
#include "ShpFile.h"

namespace {

constexpr const char* kUsage =
    "Usage: hershey2shp --samples HERSHEY_DIR OUT_DIR\n"
    "       hershey2shp FONT.jhf OUT.shp [--name NAME] [--first N] [--unifont]\n\n"
    "The first form writes the .shp sources of the sample fonts from the Hershey\n"
    "fonts in HERSHEY_DIR. The second converts one font: glyph i becomes shape\n"
    "N + i (N is 32 unless given), with a header shape named NAME and the line\n"
    "feed shape 10, in the shapes layout or, with --unifont, the Unicode layout.\n";

// Returns the exit status 2, so callers can report and leave in one statement.
int Usage(const std::string& AMessage) {
    std::fprintf(stderr, "hershey2shp: %s\n%s", AMessage.c_str(), kUsage);
    return 2;
}

void Write(const std::string& APath, const hershey::TFontDef& AFont) {
    shxfont::WriteFileAtomically(APath, hershey::ShpFileText(AFont));
}

// AArgs[0] is still "--samples", hence three arguments. SampleFonts builds the whole set before
// the loop starts, so an unreadable source font stops the run before the first Write.
int RunSamples(const std::vector<std::string>& AArgs) {
    if (AArgs.size() != 3) return Usage("--samples takes HERSHEY_DIR and OUT_DIR");
    for (const hershey::TSampleFile& sample : hershey::SampleFonts(AArgs[1]))
        Write(AArgs[2] + "/" + sample.FileName, sample.Font);
    return 0;
}

// AValue changes only on success. The empty check is needed because strtol stops at the terminator
// there too; "0x20" fails at the 'x' in base 10, and an overflowing number comes back as a limit
// of long, outside the range.
bool ParseNumber(const std::string& AText, int& AValue) {
    char* end = nullptr;
    const long value = std::strtol(AText.c_str(), &end, 10);
    if (AText.empty() || *end != '\0' || value < 0 || value > 0xFFFF) return false;
    AValue = static_cast<int>(value);
    return true;
}

int RunConvert(const std::vector<std::string>& AArgs) {
    if (AArgs.size() < 2) return Usage("give FONT.jhf and OUT.shp");
    std::string name = "Hershey";
    int first = 32;
    bool unifont = false;
    // The two paths come first, options after them; a repeated option overrides the earlier one. A
    // missing value or a number ParseNumber refuses falls through to the last branch with i
    // unmoved, so the message names the option itself.
    for (size_t i = 2; i < AArgs.size(); ++i) {
        const bool hasValue = i + 1 < AArgs.size();
        if (AArgs[i] == "--name" && hasValue)
            name = AArgs[++i];
        else if (AArgs[i] == "--first" && hasValue && ParseNumber(AArgs[i + 1], first))
            ++i;
        else if (AArgs[i] == "--unifont")
            unifont = true;
        else
            return Usage("unknown or incomplete option '" + AArgs[i] + "'");
    }
    // Loading and conversion finish before Write runs. TextFont throws if the numbers would cover
    // 10: --first 5 with 96 glyphs spans 5 to 100 and ends with status 1.
    Write(AArgs[1], hershey::TextFont(hershey::LoadJhfFile(AArgs[0]), name, first, unifont));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Must precede the tests below, which read args[0].
    if (args.empty()) return Usage("no arguments");
    if (args[0] == "--help" || args[0] == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Exceptions from either form end here as status 1, apart from the 2 for wrong usage.
    try {
        return args[0] == "--samples" ? RunSamples(args) : RunConvert(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hershey2shp: %s\n", e.what());
        return 1;
    }
}
