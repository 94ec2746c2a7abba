// Writes the generated arc fonts of the real fonts' profiles as .shx
// files, for timing the commands on them, and prints their profile.
//   make_arc_fonts OUTDIR [ARC_PERCENT]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ArcFonts.h"
#include "Errors.h"

using namespace testsupport;

int main(int AArgc, char** AArgv) {
    if (AArgc != 2 && AArgc != 3) {
        std::fprintf(stderr, "usage: make_arc_fonts OUTDIR [ARC_PERCENT]\n");
        return 2;
    }
    const std::filesystem::path dir = AArgv[1];
    std::filesystem::create_directories(dir);
    // The ARC_PERCENT argument, when given, replaces the ArcPercent of each of these profiles;
    // without it the profiles are used as they come from ArcFonts.h.
    const std::pair<const char*, TArcFontProfile> fonts[] = {
        {"arcs88k.shx", ArcShapesFont88K()},
        {"arcs35k.shx", ArcShapesFont35K()},
        {"arcbig665k.shx", ArcBigFont665K()},
        {"arcbig224k.shx", ArcBigFont224K()},
    };
    try {
        // The binding copies the pair, so the override below changes the copy and the const table
        // keeps its own value.
        for (auto [name, profile] : fonts) {
            if (AArgc == 3) profile.ArcPercent = std::atoi(AArgv[2]);
            const auto font = MakeArcFont(profile);
            font->SaveToShxFile((dir / name).string());
            const TArcFontCensus census = CensusOf(*font);
            // The file size is read back from disk, so this must follow SaveToShxFile. Arcs per
            // shape adds the three arc kinds and divides by the shape count: 30 octant, 10
            // fractional and 20 bulges over 40 shapes print 1.5.
            std::printf("%s: %lld bytes on disk, %d shapes, %lld code bytes, arcs per shape %.1f "
                        "(octant %lld, fractional %lld, bulges %lld)\n",
                        name, static_cast<long long>(std::filesystem::file_size(dir / name)), font->Count(),
                        static_cast<long long>(census.Bytes),
                        static_cast<double>(census.OctantArcs + census.FractionalArcs + census.Bulges) / font->Count(),
                        static_cast<long long>(census.OctantArcs), static_cast<long long>(census.FractionalArcs),
                        static_cast<long long>(census.Bulges));
        }
    } catch (const shxfont::EShxError& e) {
        // The run ends at the first font that fails; files saved before it stay in OUTDIR.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
