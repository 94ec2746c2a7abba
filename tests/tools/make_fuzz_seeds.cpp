// Writes the seed inputs of the fuzz targets: the test builder's fixtures,
// well-formed and broken, and the sample fonts, one folder per target.
//   make_fuzz_seeds OUTDIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ShxBuilder.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

void Write(const fs::path& ADir, const std::string& AName, const std::string& ABytes) {
    fs::create_directories(ADir);
    std::ofstream(ADir / AName, std::ios::binary) << ABytes;
}

// Fonts that use every kind of code: vectors, pen, scale, stack,
// subshapes, displacements, arcs and bulges, the vertical-only prefix.
std::vector<TShapeSpec> EveryCode() {
    return {
        HeaderShape("SEED", {21, 7, 0, 0, 0, 0}),
        {65, "vectors", {1, 0x14, 0x2A, 0x3C, 2, 0x40, 0x0F, 0}},
        {66, "scale", {3, 2, 4, 3, 0x18, 0}},
        {67, "stack", {5, 0x24, 6, 5, 5, 6, 6, 6, 0}},
        {68, "sub", {7, 65, 7, 66, 0x11, 0}},
        {69, "disp", {8, 0xFE, 5, 9, 1, 2, 0x80, 0x7F, 0, 0, 0}},
        {70, "arcs", {10, 3, 0x43, 10, 1, 0xC0, 11, 10, 20, 0, 3, 0x12, 0}},
        {71, "bulge", {12, 5, 5, 127, 12, 5, 0, 0x80, 13, 1, 1, 1, 2, 2, 0, 0, 0, 0}},
        {72, "vert", {14, 8, 1, 1, 14, 9, 1, 1, 0, 0, 14, 2, 0x14, 0}},
        {10, "lf", {2, 8, 0, 0xF0, 0}},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds OUTDIR\n");
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path reader = out / "reader";
    const std::vector<TShapeSpec> shapes = EveryCode();
    std::vector<TShapeSpec> library(shapes.begin() + 1, shapes.end());
    Write(reader, "shapes10.shx", BuildShx(TLayout::Shapes10, shapes));
    Write(reader, "shapes11-library.shx", BuildShx(TLayout::Shapes11, library));
    Write(reader, "unifont.shx", BuildShx(TLayout::Unifont, shapes));
    Write(reader, "bigfont.shx", BuildShx(TLayout::Bigfont, {}) + std::string(40, '\0'));
    Write(reader, "count-too-large.shx", BuildShx(TLayout::Shapes10, shapes, {.Count = 300, .TruncateTo = {}}));
    Write(reader, "cut-index.shx", BuildShx(TLayout::Shapes10, shapes, {.Count = {}, .TruncateTo = 40}));
    Write(reader, "cut-record.shx", BuildShx(TLayout::Unifont, shapes, {.Count = {}, .TruncateTo = 60}));
    Write(reader, "no-nul.shx", BuildShx(TLayout::Shapes10, {{65, "ABC", {}, true}, {66, "", {}, true}}));
    Write(reader, "short-header.shx", BuildShx(TLayout::Unifont, {HeaderShape("X", {8, 2})}));
    for (const char* folder : {"samples"}) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(fs::path(VELLUMARK_SOURCE_DIR) / folder, ec))
            if (entry.path().extension() == ".shx") fs::copy_file(entry.path(), reader / entry.path().filename(),
                                                                  fs::copy_options::overwrite_existing, ec);
    }
    return 0;
}
