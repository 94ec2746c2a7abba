// export FILE OUT.shp: the whole font as .shp source text.
#include "Command.h"
#include "Font.h"
#include "CliMessages.h"
#include "Options.h"

namespace cli {

namespace {

int RunExport(const std::vector<std::string>& AArgs) {
    std::vector<std::string> args = AArgs;
    shxfont::TShxFont font;
    uint8_t budget = font.MaxStrLen();
    if (!TakeMaxStrLen(args, budget)) return UsageError("--max-str-len needs a number");
    if (args.size() != 2) return UsageError("export takes FILE and OUT.shp");
    LoadFont(font, args[0]);
    font.SetMaxStrLen(budget);
    // The export itself writes nothing for a font without shapes; a caller
    // expecting the file needs to hear so.
    if (font.Count() == 0) return Failure(msg::NothingToExport);
    if (IsStdStream(args[1]))
        WriteOutput(args[1], font.GetShpFileText());
    else
        font.ExportToShpFile(args[1]);
    return kExitOk;
}

}  // namespace

TCommand ExportCommand() {
    return {"export", "FILE OUT.shp [--max-str-len N]",
            "write a .shx file's font as .shp source text (lines of N code bytes, default 10; OUT '-' "
            "is the standard output)",
            RunExport};
}

}  // namespace cli
