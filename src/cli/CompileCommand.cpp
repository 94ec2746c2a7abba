// compile IN.shp OUT.shx: .shp source text compiled into a .shx file.
#include <cstdio>

#include "Command.h"
#include "Font.h"
#include "ShpReader.h"

namespace cli {

namespace {

// Head lines whose byte count differs from the code that follows are
// compiled as the code stands; the source is told about, not trusted.
void ReportWarnings(const std::string& ASource, const std::vector<shxfont::TShpWarning>& AWarnings) {
    for (const shxfont::TShpWarning& warning : AWarnings)
        std::fprintf(stderr, "%s: warning: %s\n", ASource.c_str(), warning.Message.c_str());
}

int RunCompile(const std::vector<std::string>& AArgs) {
    if (AArgs.size() != 2) return UsageError("compile takes IN.shp and OUT.shx");
    shxfont::TShpReadResult source = shxfont::ReadShpFile(AArgs[0]);
    ReportWarnings(AArgs[0], source.Warnings);
    source.Font->SaveToShxFile(AArgs[1]);
    return kExitOk;
}

}  // namespace

TCommand CompileCommand() {
    return {"compile", "IN.shp OUT.shx",
            "compile .shp source text into a .shx file (shapes layout, Unicode layout for "
            "a *UNIFONT source, big-font layout for a *BIGFONT source)",
            RunCompile};
}

}  // namespace cli
