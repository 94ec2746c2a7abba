// The commands that draw to files (PNG, PDF, SVG, fonts) need cairo,
// Clipper, libpng, FreeType and libxml2; they run from a module of their
// own, opened on first use, so that the other commands start without
// loading those libraries.
#pragma once

#include <string>
#include <vector>

// The module's file, beside the program in the build tree or in the
// program's library folder when installed.
#define VELLUMARK_DRAWING_MODULE "vellumark-cli-draw.so"
// Its one entry: runs the command of that name on its arguments (the
// command line already checked) and returns the exit status.
#define VELLUMARK_DRAWING_ENTRY "vellumark_cli_run_drawing"
extern "C" {
typedef int TVellumarkDrawingEntry(const char* AName, const std::vector<std::string>* AArgs);
}

// The commands in the module, each with the function of its file that runs it.
#define VELLUMARK_DRAWING_COMMANDS(COMMAND) \
    COMMAND("render", RunRender)            \
    COMMAND("sheet", RunSheet)              \
    COMMAND("convert", RunConvert)          \
    COMMAND("import", RunImport)

namespace cli {

#define VELLUMARK_DECLARE_DRAWING(NAME, RUN) int RUN(const std::vector<std::string>& AArgs);
VELLUMARK_DRAWING_COMMANDS(VELLUMARK_DECLARE_DRAWING)
#undef VELLUMARK_DECLARE_DRAWING

// In the program: opens the module (once) and runs the command there. A
// module that is missing or broken is reported, naming the file, with
// exit status 1.
int RunDrawingCommand(const char* AName, const std::vector<std::string>& AArgs);

// Runs a command, reporting what it throws as the program does; the
// program and the module share it.
int RunReporting(int (*ARun)(const std::vector<std::string>&), const std::vector<std::string>& AArgs);
// The command being run, for the hint after a wrong command line.
void SetCommandName(const std::string& AName);

}  // namespace cli
