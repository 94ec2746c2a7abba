// compile IN.shp OUT.shx: .shp source text compiled into a .shx file.
#include <cstdio>

#include "Command.h"
#include "Errors.h"
#include "Options.h"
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
    shxfont::TShpReadResult source;
    try {
        source = IsStdStream(AArgs[0]) ? shxfont::ReadShpText(ReadStandardInput()) : shxfont::ReadShpFile(AArgs[0]);
    } catch (const shxfont::EShxError& e) {
        throw shxfont::ELoadError(AArgs[0], e.what());
    }
    ReportWarnings(AArgs[0], source.Warnings);
    WriteOutputThrough(AArgs[1], ".shx", [&](const std::string& APath) { source.Font->SaveToShxFile(APath); });
    return kExitOk;
}

}  // namespace

TCommand CompileCommand() {
    return {"compile", "IN.shp OUT.shx",
            "compile .shp source text into a .shx file (shapes layout, Unicode layout for "
            "a *UNIFONT source, big-font layout for a *BIGFONT source); '-' reads the source "
            "from the standard input, or writes the .shx to the standard output",
            RunCompile};
}

}  // namespace cli
